/*
 * Lays out the menu once, in the constructor, and turns each button click into a signal. The
 * handlers only emit: they show, hide and end nothing themselves. The buttons must exist before
 * the focus order and the connections are set, since both use their pointers.
 */
#include "menu_window.h"

#include "controls.h"
#include "twips.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace ohmpair {

MenuWindow::MenuWindow()
    : ProgramWindow({"Form2", "Ohmpair", QRect(1725, 2280, 6570, 5505), Border::Resizable}) {
    Label3 = AddLabel(this, "Label3", QStringLiteral("by the Ohmpair authors"), twips(2970, 900, 3015, 255),
                      FontSpec{"System", 9.75, true});
    PaintBackground(Label3, QColor(0, 192, 192));

    // Created after Label3, so it is stacked above it: the banner ends at 555 + 375 = 930 twips
    // and covers the top 30 of the credit line, which starts at 900.
    Label2 = AddBanner(this, 585, 555);

    Frame1 = AddFrame(this, "Frame1", QStringLiteral("MENU"), twips(405, 1620, 5715, 3450));

    // Each row's outline lies beneath the row and lets every click through to its button.
    Shape2 = AddOutline(Frame1, "Shape2", twips(540, 465, 4605, 795));
    // Places here count from the frame's corner, not the window's: 3390, 600 in Frame1 is 3795,
    // 2220 in the window.
    Command1[0] = AddButton(Frame1, "Command1(0)", QStringLiteral("2 PICKED"), twips(3390, 600, 1455, 525));
    Label1[0] = AddLabel(Frame1, "Label1(0)",
                         QStringLiteral("Calculate a resulting R using two resistors picked by the program"),
                         twips(705, 645, 2460, 480));
    // Without wrapping the sentence would stay on one line and be cut at the label's fixed width.
    Label1[0]->setWordWrap(true);

    Shape1[0] = AddOutline(Frame1, "Shape1(0)", twips(555, 1365, 4605, 900));
    Label4 = AddLabel(Frame1, "Label4",
                      QStringLiteral("Calculate a resulting R using one user-entered resistor and one "
                                     "resistor picked by the program"),
                      twips(720, 1455, 2430, 735));
    Label4->setWordWrap(true);
    Command2 = AddButton(Frame1, "Command2", QStringLiteral("1 PICKED"), twips(3390, 1545, 1440, 525));

    Command3 = AddButton(Frame1, "Command3", QStringLiteral("About..."), twips(1950, 2640, 1440, 525));
    Command4 = AddButton(Frame1, "Command4", QStringLiteral("Exit"), twips(3720, 2640, 1455, 525));

    // No button of the menu is the default: Enter only activates the focused one.
    for (QPushButton* button : {Command1[0], Command2, Command3, Command4})
        button->setAutoDefault(false);

    ChainFocus({Command1[0], Command2, Command3, Command4});
    // The window is not shown yet; Qt gives the button the focus once the window becomes active.
    Command1[0]->setFocus();

    // The lambda supplies index 0; connected directly, the handler would get the click's checked
    // flag as its index.
    connect(Command1[0], &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(Command2, &QPushButton::clicked, this, &MenuWindow::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &MenuWindow::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &MenuWindow::Command4_Click);
}

// Where each choice leads, and in which order the windows show and hide, is Program's.
void MenuWindow::Command1_Click(int /*index*/) { emit TwoUnknownChosen(); }

void MenuWindow::Command2_Click() { emit OneKnownChosen(); }

void MenuWindow::Command3_Click() { emit AboutRequested(); }

void MenuWindow::Command4_Click() { emit ExitRequested(); }

} // namespace ohmpair
