// What every window of the program shares: its definition (name, caption, place and client
// size in twips, border), the window icon, destruction when closed from the title bar, and
// Enter, which activates the focused button or else the window's default button. A window
// knows no other window: it states what the user asks for as a signal, and Program acts on it.
#pragma once

#include <QWidget>

class QPushButton;

namespace ohmpair {

enum class Border {
    Fixed,     // fixed single: not resizable, no maximize box
    Resizable, // the platform's default: resizable, minimize and maximize boxes
    Dialog,    // resizable, close box only
};

struct WindowDefinition {
    const char* name; // Form1 ... Form5
    const char* caption;
    QRect placeTwips; // left, top from the screen's corner; client width and height
    Border border;
};

class ProgramWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgramWindow(const WindowDefinition& definition);

    // The button that Enter activates when no button has the focus; null for none.
    QPushButton* DefaultButton() const { return defaultButton_; }

protected:
    void SetDefaultButton(QPushButton* button);

private:
    void ActivateByEnter();

    QPushButton* defaultButton_ = nullptr;
};

} // namespace ohmpair
