#include "range_error_window.h"

namespace ohmpair {

RangeErrorWindow::RangeErrorWindow(Program& program)
    : ProgramWindow(program, {"Form5", "Error !", QRect(4260, 4110, 3390, 1590), Border::Dialog}) {}

} // namespace ohmpair
