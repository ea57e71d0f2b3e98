// The window model: each of the five windows is created on its first show (its Form_Load
// runs before it becomes visible), shown non-modally in front, hidden with all its state,
// destroyed when closed from its title bar and made anew at its next show. "Exit" ends the
// program at once, and so does any hide or title-bar close that leaves no window of the
// program visible: the program never runs on unseen.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

namespace ohmpair {

class AlertSink;
class Program;
class MenuWindow;
class TwoUnknownWindow;
class OneKnownWindow;
class AboutWindow;
class RangeErrorWindow;

// One window of the program: at most one exists at a time.
template <class Window> class WindowSlot {
public:
    explicit WindowSlot(Program& program) : program_(program) {}
    WindowSlot(const WindowSlot&) = delete;
    WindowSlot& operator=(const WindowSlot&) = delete;
    ~WindowSlot() { delete window_.data(); }

    // Creates the window on its first show, then shows it non-modally, in front and active.
    Window& Show();
    void Hide() {
        if (window_)
            window_->hide();
    }
    Window* Get() const { return window_.data(); }

private:
    Program& program_;
    QPointer<Window> window_;
};

class Program : public QObject {
    Q_OBJECT
public:
    // quit ends the event loop; the desktop program passes QCoreApplication::exit.
    Program(AlertSink& alert, std::function<void()> quit);
    ~Program() override;

    // Start-up: the menu window and nothing else.
    void Start();

    // Beep, then show the range-error window (whose creation beeps once more).
    void ReportRangeError();

    // Every window vanishes at once; the event loop ends, and no further handler runs.
    void End();

    AlertSink& Alert() const { return alert_; }
    // The windows that exist now; null where a window is not created.
    std::array<QWidget*, 5> Windows() const;
    bool HasEnded() const { return ended_; }

    WindowSlot<MenuWindow> Menu;
    WindowSlot<TwoUnknownWindow> TwoUnknown;
    WindowSlot<OneKnownWindow> OneKnown;
    WindowSlot<AboutWindow> About;
    WindowSlot<RangeErrorWindow> RangeError;

signals:
    // A window was created, after its Form_Load and before it is shown.
    void WindowCreated(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class Window> friend class WindowSlot;
    void Adopt(QWidget* window);
    void EndIfNothingShown();

    AlertSink& alert_;
    std::function<void()> quit_;
    bool ended_ = false;
};

template <class Window> Window& WindowSlot<Window>::Show() {
    if (!window_) {
        window_ = new Window(program_);
        program_.Adopt(window_);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    return *window_;
}

} // namespace ohmpair
