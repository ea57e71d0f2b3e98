// Placeholder until the window is built.
#pragma once

#include "program_window.h"

namespace ohmpair {

class OneKnownWindow : public ProgramWindow {
    Q_OBJECT
public:
    explicit OneKnownWindow(Program& program);
};

} // namespace ohmpair
