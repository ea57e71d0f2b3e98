// The window model: each of the five windows is created on its first show (its Form_Load
// runs before it becomes visible), shown non-modally in front, hidden with all its state,
// destroyed when closed from its title bar and made anew at its next show. "Exit" ends the
// program at once, and so does any hide or title-bar close that leaves no window of the
// program visible: the program never runs on unseen.
//
// The windows know nothing of each other. Each states what the user asks for as a signal
// ("About...", "Return to Menu", a calculator chosen, "Exit", a value out of range); Program
// answers them all, and it alone decides which window shows and hides, and in which order.
#pragma once

#include <QObject>

#include <array>
#include <functional>
#include <memory>

class QEvent;
class QWidget;

namespace ohmpair {

class AlertSink;

// The five windows, in the order of Program::Windows().
enum class WindowKind { Menu, TwoUnknown, OneKnown, About, RangeError };

class Program : public QObject {
    Q_OBJECT
public:
    // quit ends the event loop; the desktop program passes QCoreApplication::exit.
    Program(AlertSink& alert, std::function<void()> quit);
    ~Program() override;

    // Start-up: the menu window and nothing else.
    void Start();

    // Creates the window on its first show, then shows it non-modally, in front and active.
    QWidget* Show(WindowKind kind);
    // Makes the window invisible, keeping it and all its state; nothing when it does not exist.
    void Hide(WindowKind kind);
    // The window, or null when it is not created.
    QWidget* Window(WindowKind kind) const;
    // The windows that exist now; null where a window is not created.
    std::array<QWidget*, 5> Windows() const;

    // Beep, then show the range-error window (whose creation beeps once more).
    void ReportRangeError();

    // Every window vanishes at once; the event loop ends, and no further handler runs.
    void End();
    bool HasEnded() const { return ended_; }

signals:
    // A window was created, after its Form_Load and before it is shown.
    void WindowCreated(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Slots;

    void Adopt(QWidget* window);
    void EndIfNothingShown();

    AlertSink& alert_;
    std::function<void()> quit_;
    bool ended_ = false;
    std::unique_ptr<Slots> slots_;
};

} // namespace ohmpair
