#include "menu_window.h"

namespace ohmpair {

MenuWindow::MenuWindow(Program& program)
    : ProgramWindow(program, {"Form2", "Ohmpair", QRect(1725, 2280, 6570, 5505), Border::Resizable}) {}

} // namespace ohmpair
