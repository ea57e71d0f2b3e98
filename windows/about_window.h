// The About window: the built-in user guide in a read-only rich-text viewer, and "Return",
// which only hides the window, so the viewer keeps its place until a title-bar close.
#pragma once

#include "program_window.h"

class QPushButton;
class QTextBrowser;

namespace ohmpair {

class AboutWindow : public ProgramWindow {
    Q_OBJECT
public:
    AboutWindow();

private:
    void Command2_Click();

    QTextBrowser* RichTextBox1 = nullptr;
    QPushButton* Command2 = nullptr;
};

} // namespace ohmpair
