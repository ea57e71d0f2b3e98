#include "calculator_window.h"

#include <QPushButton>
#include <QRadioButton>

namespace ohmpair {

void CalculatorWindow::ConnectAlikeControls(const TargetFrame& target, QPushButton* about,
                                            QPushButton* returnToMenu, QPushButton* exit) {
    // The bank follows the checked option however it became checked: a click, an arrow key, a
    // screen reader's toggle action or code. A click on the option already checked changes nothing.
    connect(target.onePercent, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            Option1_Click(0);
    });
    connect(target.fivePercent, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            Option2_Click();
    });
    connect(target.tenPercent, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            Option3_Click();
    });
    connect(about, &QPushButton::clicked, this, &CalculatorWindow::Command4_Click);
    connect(returnToMenu, &QPushButton::clicked, this, &CalculatorWindow::Command3_Click);
    connect(exit, &QPushButton::clicked, this, &CalculatorWindow::Command2_Click);
}

void CalculatorWindow::Option1_Click(int /*index*/) { Bank = SelectBank("1%"); }

void CalculatorWindow::Option2_Click() { Bank = SelectBank("5%"); }

void CalculatorWindow::Option3_Click() { Bank = SelectBank("10%"); }

void CalculatorWindow::Command4_Click() { emit AboutRequested(); }

void CalculatorWindow::Command3_Click() { emit MenuRequested(); }

void CalculatorWindow::Command2_Click() { emit ExitRequested(); }

} // namespace ohmpair
