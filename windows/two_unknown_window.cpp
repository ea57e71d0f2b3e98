#include "two_unknown_window.h"

#include "calculator_parts.h"
#include "calculator_window.h"
#include "controls.h"
#include "twips.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ohmpair {

TwoUnknownWindow::TwoUnknownWindow()
    : CalculatorWindow(
          {"Form1", "Ohmpair, TWO UNKNOWN RESISTORS", QRect(255, 1920, 8055, 5460), Border::Fixed}) {
    // The window font is the mode title's; every other control sets its own. The window's blue
    // text colour is left out: nothing is drawn on the window itself, and a palette set here
    // would turn every label blue.
    setFont(DefinitionFont({"System", 9.75, true, true}));

    Shape1 = AddOutline(this, "Shape1", twips(105, 1575, 7830, 2910));
    Label2 = AddBanner(this, 630, 435);
    Label3 = AddLabel(this, "Label3", QStringLiteral("TWO UNKNOWN RESISTORS"), twips(2430, 1155, 3015, 300),
                      std::nullopt);

    const TargetFrame target = AddTargetFrame(this, 240, 1725);
    Frame1 = target.frame;
    Label10[0] = target.ohmSign;
    Label9 = target.heading;
    Option1[0] = target.onePercent;
    Option2 = target.fivePercent;
    Option3 = target.tenPercent;
    Text1 = AddTextBox(this, "Text1", twips(720, 2085, 1095, 285), ButtonFont,
                       QStringLiteral("Target Resistance"));

    Command5 =
        AddButton(this, "Command5", QStringLiteral("Calculate =>"), twips(2715, 2415, 1485, 465), ButtonFont);

    // Row by row, so that a screen reader meets each caption just before its figure.
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    Label4 = AddLabel(this, "Label4", QStringLiteral("Resulting R:"), twips(4440, 2085, 1335, 255),
                      CaptionFont, right);
    Label1[0] = AddLabel(this, "Label1(0)", QString(), twips(6120, 2100, 1365, 270), ResultFont);
    Label10[1] = AddLabel(this, "Label10(1)", OhmSign(), twips(7545, 2100, 375, 375), UnitFont);
    Label5 = AddLabel(this, "Label5", QStringLiteral("Resistor R1:"), twips(4440, 2445, 1335, 255),
                      CaptionFont, right);
    Label1[1] = AddLabel(this, "Label1(1)", QString(), twips(6120, 2475, 1335, 255), ResultFont);
    Label10[2] = AddLabel(this, "Label10(2)", OhmSign(), twips(7545, 2445, 375, 375), UnitFont);
    Label6 = AddLabel(this, "Label6", QStringLiteral("Resistor R2:"), twips(4440, 2805, 1335, 255),
                      CaptionFont, right);
    Label1[2] = AddLabel(this, "Label1(2)", QString(), twips(6120, 2820, 1335, 255), ResultFont);
    Label10[3] = AddLabel(this, "Label10(3)", OhmSign(), twips(7545, 2805, 375, 375), UnitFont);
    Label7 = AddLabel(this, "Label7", QStringLiteral("Min. Error:"), twips(4320, 3165, 1455, 255),
                      CaptionFont, right);
    Label1[3] = AddLabel(this, "Label1(3)", QString(), twips(6120, 3180, 1335, 255), ResultFont);
    Label10[4] = AddLabel(this, "Label10(4)", QStringLiteral("%"), twips(7545, 3165, 375, 375), UnitFont);
    Label8 = AddLabel(this, "Label8", QStringLiteral("Max. Error:"), twips(4200, 3525, 1575, 255),
                      CaptionFont, right);
    Label1[4] = AddLabel(this, "Label1(4)", QString(), twips(6120, 3540, 1335, 255), ResultFont);
    Label10[5] = AddLabel(this, "Label10(5)", QStringLiteral("%"), twips(7545, 3540, 375, 375), UnitFont);
    DescribeResultRows({Label4, Label5, Label6, Label7, Label8}, Label1);

    Command4 =
        AddButton(this, "Command4", QStringLiteral("About..."), twips(3225, 4740, 1440, 480), ButtonFont);
    Command3 = AddButton(this, "Command3", QStringLiteral("Return to Menu"), twips(4860, 4740, 1440, 495),
                         ButtonFont);
    Command2 = AddButton(this, "Command2", QStringLiteral("Exit"), twips(6495, 4725, 1455, 495), ButtonFont);

    ChainFocus({Text1, Option1[0], Option2, Option3, Command2, Command3, Command4, Command5});
    SetDefaultButton(Command5);
    Text1->setFocus();

    connect(Text1, &QLineEdit::textChanged, this, &TwoUnknownWindow::Text1_Change);
    connect(Command5, &QPushButton::clicked, this, &TwoUnknownWindow::Command5_Click);
    ConnectAlikeControls(target, Command4, Command3, Command2);

    Form_Load();
}

void TwoUnknownWindow::Form_Load() {
    Bank = SelectBank("5%");
    Target = 0;
}

// Every change re-reads the whole text; nothing is checked or calculated until "Calculate =>".
void TwoUnknownWindow::Text1_Change() { Target = TypedValue(*Text1); }

// A target of 0, or one too large for single precision, is out of range: the report is all
// that happens. Otherwise the search's texts replace the results; a search that finds no
// pair (a negative target) writes nothing, so the earlier results stay on view.
void TwoUnknownWindow::Command5_Click() {
    const BusyPointer busy(*Command5);
    if (IsOutOfRange(Target)) {
        emit RangeErrorToReport();
        return;
    }
    ShowResults(MakeResultView(Mode::TwoUnknown, SearchTwoUnknown(Target, Bank)), Label1);
}

} // namespace ohmpair
