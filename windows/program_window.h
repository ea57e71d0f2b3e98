// What every window of the program shares: its definition (name, caption, place and client
// size in twips, border), the window icon, destruction when closed from the title bar, and
// Enter, which activates the focused button or else the window's default button.
#pragma once

#include <QWidget>

class QPushButton;

namespace ohmpair {

class Program;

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
    ProgramWindow(Program& program, const WindowDefinition& definition);

    // The button that Enter activates when no button has the focus; null for none.
    QPushButton* DefaultButton() const { return defaultButton_; }

protected:
    void SetDefaultButton(QPushButton* button);
    Program& program() const { return program_; }

private:
    void ActivateByEnter();

    Program& program_;
    QPushButton* defaultButton_ = nullptr;
};

} // namespace ohmpair
