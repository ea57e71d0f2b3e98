#include "one_known_window.h"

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

#include <cmath>

namespace ohmpair {

// The window has no font of its own: the boxes, the buttons and Frame2 use the platform's.
// Resizing it moves and scales nothing; every control keeps its place.
OneKnownWindow::OneKnownWindow()
    : CalculatorWindow({"Form3", "Ohmpair, ONE KNOWN RESISTOR, ONE UNKNOWN RESISTOR",
                        QRect(255, 2505, 8145, 5415), Border::Resizable}) {
    Shape1 = AddOutline(this, "Shape1", twips(150, 1575, 7785, 2910));
    Label2 = AddBanner(this, 675, 435);
    Label3 = AddLabel(this, "Label3", QStringLiteral("ONE KNOWN RESISTOR, ONE UNKNOWN RESISTOR"),
                      twips(1110, 1170, 6015, 300), FontSpec{"MS Sans Serif", 9.75, true, true});

    const TargetFrame target = AddTargetFrame(this, 285, 1725);
    Frame1 = target.frame;
    Label10[0] = target.ohmSign;
    Label9 = target.heading;
    Option1[0] = target.onePercent;
    Option2 = target.fivePercent;
    Option3 = target.tenPercent;
    Text1 = AddTextBox(this, "Text1", twips(765, 2085, 1095, 285), std::nullopt,
                       QStringLiteral("Target Resistance"));

    Command5 = AddButton(this, "Command5", QStringLiteral("Calculate =>"), twips(2760, 2415, 1485, 465),
                         std::nullopt);

    // Row by row, so that a screen reader meets each caption just before its figure or box.
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    Label4 = AddLabel(this, "Label4", QStringLiteral("Resulting R:"), twips(4485, 2085, 1335, 300),
                      CaptionFont, right);
    Label1[0] = AddLabel(this, "Label1(0)", QString(), twips(6165, 2100, 1245, 270), ResultFont);
    Label10[1] = AddLabel(this, "Label10(1)", OhmSign(), twips(7530, 2100, 375, 375), UnitFont);

    // The R1 row: a frame of its own holding the caption and the ohm sign, with the user's box
    // lying over it. Label10(2) lies on the window's surface beneath the frame and never shows.
    Label10[2] = AddLabel(this, "Label10(2)", OhmSign(), twips(7470, 2445, 375, 375), UnitFont);
    Frame2 = AddFrame(this, "Frame2", QString(), twips(4500, 2310, 3270, 480));
    Frame2->setAutoFillBackground(true);
    Label10[2]->stackUnder(Frame2);
    Label5 = AddLabel(Frame2, "Label5", QStringLiteral("Resistor R1:"), twips(30, 150, 1290, 255),
                      CaptionFont, right);
    Text2 =
        AddTextBox(this, "Text2", twips(6120, 2445, 1305, 285), std::nullopt, QStringLiteral("Resistor R1"));
    Label10[3] = AddLabel(Frame2, "Label10(3)", OhmSign(), twips(3030, 180, 195, 225), UnitFont);

    Label6 = AddLabel(this, "Label6", QStringLiteral("Resistor R2:"), twips(4485, 2805, 1335, 255),
                      CaptionFont, right);
    Label1[2] = AddLabel(this, "Label1(2)", QString(), twips(6165, 2820, 1260, 255), ResultFont);
    Label10[6] = AddLabel(this, "Label10(6)", OhmSign(), twips(7530, 2835, 285, 270), UnitFont);
    Label7 = AddLabel(this, "Label7", QStringLiteral("Min. Error:"), twips(4365, 3165, 1455, 255),
                      CaptionFont, right);
    Label1[3] = AddLabel(this, "Label1(3)", QString(), twips(6165, 3180, 1260, 255), ResultFont);
    Label10[4] = AddLabel(this, "Label10(4)", QStringLiteral("%"), twips(7530, 3165, 375, 375), UnitFont);
    Label8 = AddLabel(this, "Label8", QStringLiteral("Max. Error:"), twips(4245, 3525, 1575, 255),
                      CaptionFont, right);
    Label1[4] = AddLabel(this, "Label1(4)", QString(), twips(6165, 3540, 1275, 255), ResultFont);
    Label10[5] = AddLabel(this, "Label10(5)", QStringLiteral("%"), twips(7530, 3540, 375, 375), UnitFont);
    DescribeResultRows({Label4, nullptr, Label6, Label7, Label8}, Label1);

    Command4 =
        AddButton(this, "Command4", QStringLiteral("About..."), twips(3225, 4740, 1440, 480), std::nullopt);
    Command3 = AddButton(this, "Command3", QStringLiteral("Return to Menu"), twips(4860, 4740, 1440, 495),
                         std::nullopt);
    Command2 =
        AddButton(this, "Command2", QStringLiteral("Exit"), twips(6495, 4725, 1455, 495), std::nullopt);

    ChainFocus({Command5, Command4, Command3, Command2, Text1, Option3, Option2, Option1[0], Text2});
    SetDefaultButton(Command5);
    Command5->setFocus();

    connect(Text1, &QLineEdit::textChanged, this, &OneKnownWindow::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &OneKnownWindow::Text2_Change);
    connect(Command5, &QPushButton::clicked, this, &OneKnownWindow::Command5_Click);
    ConnectAlikeControls(target, Command4, Command3, Command2);

    Form_Load();
}

void OneKnownWindow::Form_Load() {
    Bank = SelectBank("5%");
    Target = 0;
    KnownR = 0;
}

// Every change re-reads the whole text; nothing is checked or calculated until "Calculate =>".
void OneKnownWindow::Text1_Change() { Target = TypedValue(*Text1); }

void OneKnownWindow::Text2_Change() { KnownR = TypedValue(*Text2); }

// A zero target or R1 is reported and the search still runs; it finds nothing for a zero
// input, so the results on view stay. A value too large for single precision is reported
// too, and then nothing is searched. A search that finds no pair writes nothing.
void OneKnownWindow::Command5_Click() {
    const BusyPointer busy(*Command5);
    if (IsOutOfRange(Target) || IsOutOfRange(KnownR))
        emit RangeErrorToReport();
    if (!std::isfinite(Target) || !std::isfinite(KnownR))
        return;
    ShowResults(MakeResultView(Mode::OneKnown, SearchOneKnown(Target, KnownR, Bank)), Label1);
}

} // namespace ohmpair
