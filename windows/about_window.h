// Placeholder until the window is built.
#pragma once

#include "program_window.h"

namespace ohmpair {

class AboutWindow : public ProgramWindow {
    Q_OBJECT
public:
    explicit AboutWindow(Program& program);
};

} // namespace ohmpair
