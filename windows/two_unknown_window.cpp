#include "two_unknown_window.h"

namespace ohmpair {

TwoUnknownWindow::TwoUnknownWindow(Program& program)
    : ProgramWindow(program, {"Form1", "Ohmpair, TWO UNKNOWN RESISTORS", QRect(255, 1920, 8055, 5460), Border::Fixed}) {}

} // namespace ohmpair
