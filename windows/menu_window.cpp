#include "menu_window.h"

#include "about_window.h"
#include "fonts.h"
#include "one_known_window.h"
#include "program.h"
#include "twips.h"
#include "two_unknown_window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace ohmpair {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void PaintBackground(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

// A plain outline in the window-text colour, no fill. It lies beneath the row it outlines
// and lets every click through to the button inside it.
QFrame* MakeOutline(QWidget* parent, const char* name, const QRect& place) {
    auto* shape = new QFrame(parent);
    shape->setObjectName(QString::fromLatin1(name));
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape->setLineWidth(1);
    shape->setGeometry(place);
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    shape->lower();
    return shape;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    // No button of the menu is the default: Enter only activates the focused one.
    button->setAutoDefault(false);
    return button;
}

} // namespace

MenuWindow::MenuWindow(Program& program)
    : ProgramWindow(program, {"Form2", "Ohmpair", QRect(1725, 2280, 6570, 5505), Border::Resizable}) {
    // The window lists no font: it takes the classic default for windows, whose narrow metrics
    // the fixed layout was drawn for, so both explanations fit their rows.
    setFont(DefinitionFont({"MS Sans Serif", 8.25}));

    Label3 = MakeLabel(this, "Label3", QStringLiteral("by the Ohmpair authors"), twips(2970, 900, 3015, 255));
    Label3->setFont(DefinitionFont({"System", 9.75, true}));
    PaintBackground(Label3, QColor(0, 192, 192));

    Label2 = MakeLabel(this, "Label2", QStringLiteral(" OHMPAIR    Ver. 1.0"), twips(585, 555, 3765, 375));
    Label2->setFont(DefinitionFont({"Century Gothic", 14.25, true, true, 600}));
    PaintBackground(Label2, QColor(255, 128, 128));

    Frame1 = new QGroupBox(QStringLiteral("MENU"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips(405, 1620, 5715, 3450));

    Shape2 = MakeOutline(Frame1, "Shape2", twips(540, 465, 4605, 795));
    Command1[0] = MakeButton(Frame1, "Command1(0)", QStringLiteral("2 PICKED"), twips(3390, 600, 1455, 525));
    Label1[0] = MakeLabel(Frame1, "Label1(0)",
                          QStringLiteral("Calculate a resulting R using two resistors picked by the program"),
                          twips(705, 645, 2460, 480));
    Label1[0]->setWordWrap(true);

    Shape1[0] = MakeOutline(Frame1, "Shape1(0)", twips(555, 1365, 4605, 900));
    Label4 = MakeLabel(Frame1, "Label4",
                       QStringLiteral("Calculate a resulting R using one user-entered resistor and one "
                                      "resistor picked by the program"),
                       twips(720, 1455, 2430, 735));
    Label4->setWordWrap(true);
    Command2 = MakeButton(Frame1, "Command2", QStringLiteral("1 PICKED"), twips(3390, 1545, 1440, 525));

    Command3 = MakeButton(Frame1, "Command3", QStringLiteral("About..."), twips(1950, 2640, 1440, 525));
    Command4 = MakeButton(Frame1, "Command4", QStringLiteral("Exit"), twips(3720, 2640, 1455, 525));

    setTabOrder(Command1[0], Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    Command1[0]->setFocus();

    connect(Command1[0], &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(Command2, &QPushButton::clicked, this, &MenuWindow::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &MenuWindow::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &MenuWindow::Command4_Click);
}

// "2 PICKED" shows first and hides second: the menu stays on screen while the two-unknown
// window is created, so no moment passes with no window of the program visible.
void MenuWindow::Command1_Click(int /*index*/) {
    program().TwoUnknown.Show();
    hide();
}

// "1 PICKED" hides first; the one-known window then comes up in front on its own.
void MenuWindow::Command2_Click() {
    hide();
    program().OneKnown.Show();
}

// The About window opens beside the menu, which stays shown.
void MenuWindow::Command3_Click() { program().About.Show(); }

void MenuWindow::Command4_Click() { program().End(); }

} // namespace ohmpair
