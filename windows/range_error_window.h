// Placeholder until the window is built.
#pragma once

#include "program_window.h"

namespace ohmpair {

class RangeErrorWindow : public ProgramWindow {
    Q_OBJECT
public:
    explicit RangeErrorWindow(Program& program);
};

} // namespace ohmpair
