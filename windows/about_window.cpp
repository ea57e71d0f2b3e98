#include "about_window.h"

#include "about_document.h"
#include "controls.h"
#include "twips.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>

namespace ohmpair {

AboutWindow::AboutWindow()
    : ProgramWindow({"Form4", "Form4", QRect(3225, 2055, 5940, 6150), Border::Resizable}) {
    RichTextBox1 = new QTextBrowser(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setGeometry(twips(240, 240, 5460, 5010));
    RichTextBox1->setAccessibleName(QStringLiteral("About Ohmpair"));
    // The guide is read, never edited; the keyboard still scrolls and selects in it.
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichTextBox1->setOpenLinks(false);
    // Tab leaves the viewer for "Return" instead of being typed into the document.
    RichTextBox1->setTabChangesFocus(true);
    RichTextBox1->setFocusPolicy(Qt::StrongFocus);
    LoadAboutDocument(*RichTextBox1->document());
    RichTextBox1->moveCursor(QTextCursor::Start);

    Command2 = AddButton(this, "Command2", QStringLiteral("Return"), twips(4125, 5460, 1455, 495));
    // Enter reaches "Return" from the viewer as well: the viewer is read-only and takes no Enter.
    SetDefaultButton(Command2);
    connect(Command2, &QPushButton::clicked, this, &AboutWindow::Command2_Click);

    ChainFocus({RichTextBox1, Command2});
    RichTextBox1->setFocus();
}

// Hidden, not destroyed: shown again, the viewer is where the user left it.
void AboutWindow::Command2_Click() { hide(); }

} // namespace ohmpair
