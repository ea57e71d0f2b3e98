// The two-unknown calculator window: the user types a target and picks a tolerance class,
// and the program picks both resistors of the closest parallel pair. The window holds the
// typed target and its bank, and shows what the engine's ResultView says.
#pragma once

#include "calculator_window.h"

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ohmpair {

class TwoUnknownWindow : public CalculatorWindow {
    Q_OBJECT
public:
    TwoUnknownWindow();

private:
    void Form_Load();
    void Text1_Change();
    void Command5_Click();

    // The typed target, narrowed to single precision.
    float Target = 0;

    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* Shape1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* Text1 = nullptr;
    std::array<QLabel*, 6> Label10{};
    QLabel* Label9 = nullptr;
    std::array<QRadioButton*, 1> Option1{};
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QPushButton* Command5 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    std::array<QLabel*, 5> Label1{};
    QPushButton* Command4 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
};

} // namespace ohmpair
