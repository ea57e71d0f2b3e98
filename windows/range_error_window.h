// The range-error window: tells the user that a value supplied for a calculation is out of
// range. The calculator windows never open it themselves: they ask for a report, which Program
// makes, so there is one such window however often a zero is reported.
#pragma once

#include "program_window.h"

class QLabel;
class QPushButton;

namespace ohmpair {

class AlertSink;

class RangeErrorWindow : public ProgramWindow {
    Q_OBJECT
public:
    // Its creation beeps through alert.
    explicit RangeErrorWindow(AlertSink& alert);

private:
    void Form_Load();
    void Command1_Click();

    AlertSink& alert_;
    QLabel* Label1 = nullptr;
    QLabel* Picture1 = nullptr;
    QPushButton* Command1 = nullptr;
};

} // namespace ohmpair
