// The range-error window: tells the user that a value supplied for a calculation is out of
// range. The calculator windows never open it themselves: they call Program::ReportRangeError,
// so there is one such window however often a zero is reported.
#pragma once

#include "program_window.h"

class QLabel;
class QPushButton;

namespace ohmpair {

class RangeErrorWindow : public ProgramWindow {
    Q_OBJECT
public:
    explicit RangeErrorWindow(Program& program);

private:
    void Form_Load();
    void Command1_Click();

    QLabel* Label1 = nullptr;
    QLabel* Picture1 = nullptr;
    QPushButton* Command1 = nullptr;
};

} // namespace ohmpair
