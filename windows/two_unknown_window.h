// Placeholder until the window is built.
#pragma once

#include "program_window.h"

namespace ohmpair {

class TwoUnknownWindow : public ProgramWindow {
    Q_OBJECT
public:
    explicit TwoUnknownWindow(Program& program);
};

} // namespace ohmpair
