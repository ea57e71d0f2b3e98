#include "one_known_window.h"

namespace ohmpair {

OneKnownWindow::OneKnownWindow(Program& program)
    : ProgramWindow(program, {"Form3", "Ohmpair, ONE KNOWN RESISTOR, ONE UNKNOWN RESISTOR", QRect(255, 2505, 8145, 5415), Border::Resizable}) {}

} // namespace ohmpair
