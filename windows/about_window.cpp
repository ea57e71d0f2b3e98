#include "about_window.h"

namespace ohmpair {

AboutWindow::AboutWindow(Program& program)
    : ProgramWindow(program, {"Form4", "Form4", QRect(3225, 2055, 5940, 6150), Border::Resizable}) {}

} // namespace ohmpair
