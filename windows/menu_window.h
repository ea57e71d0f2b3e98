// Placeholder until the window is built.
#pragma once

#include "program_window.h"

namespace ohmpair {

class MenuWindow : public ProgramWindow {
    Q_OBJECT
public:
    explicit MenuWindow(Program& program);
};

} // namespace ohmpair
