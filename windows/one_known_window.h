// The one-known calculator window: the user types a target and the resistor R1 already at
// hand, picks a tolerance class, and the program picks the partner R2 to put in parallel.
// The window holds the two typed values and its bank, and shows what the engine's
// ResultView says; it never writes into the user's two boxes.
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

class OneKnownWindow : public CalculatorWindow {
    Q_OBJECT
public:
    OneKnownWindow();

private:
    void Form_Load();
    void Text1_Change();
    void Text2_Change();
    void Command5_Click();

    // The typed target and R1, narrowed to single precision.
    float Target = 0;
    float KnownR = 0;

    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* Shape1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* Text1 = nullptr;
    std::array<QLabel*, 7> Label10{};
    QLabel* Label9 = nullptr;
    std::array<QRadioButton*, 1> Option1{};
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QPushButton* Command5 = nullptr;
    QLabel* Label4 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    // No Label1(1): the R1 row holds the user's own box, Text2.
    std::array<QLabel*, 5> Label1{};
    QPushButton* Command4 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
};

} // namespace ohmpair
