// What both calculator windows do alike beyond their own controls: the bank of the checked
// tolerance option, and "About...", "Return to Menu", "Exit" and the range-error report, which
// each window states as a signal for Program to act on. Each window keeps its own controls,
// typed values, Form_Load and "Calculate =>".
#pragma once

#include "calculator_parts.h"
#include "engine.h"
#include "program_window.h"

class QPushButton;

namespace ohmpair {

class CalculatorWindow : public ProgramWindow {
    Q_OBJECT
signals:
    void AboutRequested();
    void MenuRequested(); // "Return to Menu"
    void ExitRequested();
    // A typed value is out of range; the window goes on as soon as the report is made.
    void RangeErrorToReport();

protected:
    using ProgramWindow::ProgramWindow;

    // Connects the target frame's three options and the three buttons to the handlers below.
    void ConnectAlikeControls(const TargetFrame& target, QPushButton* about, QPushButton* returnToMenu,
                              QPushButton* exit);

    // The options only replace the bank; the results on view stay until the next calculation.
    void Option1_Click(int index);
    void Option2_Click();
    void Option3_Click();
    void Command4_Click();
    void Command3_Click();
    void Command2_Click();

    // The bank of the checked option.
    ValueBank Bank;
};

} // namespace ohmpair
