// The menu window: the start-up window and the hub of the program. It shows the banner and
// the credit line and offers "2 PICKED", "1 PICKED", "About..." and "Exit", each a signal
// that Program answers.
#pragma once

#include "program_window.h"

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ohmpair {

class MenuWindow : public ProgramWindow {
    Q_OBJECT
public:
    MenuWindow();

signals:
    void TwoUnknownChosen(); // "2 PICKED"
    void OneKnownChosen();   // "1 PICKED"
    void AboutRequested();
    void ExitRequested();

private:
    void Command1_Click(int index);
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QFrame* Shape2 = nullptr;
    std::array<QPushButton*, 1> Command1{};
    std::array<QLabel*, 1> Label1{};
    std::array<QFrame*, 1> Shape1{};
    QLabel* Label4 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
};

} // namespace ohmpair
