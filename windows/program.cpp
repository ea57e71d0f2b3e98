#include "program.h"

#include "about_window.h"
#include "alert_sink.h"
#include "menu_window.h"
#include "one_known_window.h"
#include "range_error_window.h"
#include "two_unknown_window.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace ohmpair {

void PlatformAlert::Beep() { QApplication::beep(); }

namespace {

// One window of the program: at most one exists at a time. `create` builds it with its
// signals connected; its constructor runs Form_Load.
template <class Window> class WindowSlot {
public:
    explicit WindowSlot(std::function<Window*()> create) : create_(std::move(create)) {}
    WindowSlot(const WindowSlot&) = delete;
    WindowSlot& operator=(const WindowSlot&) = delete;
    ~WindowSlot() { delete window_.data(); }

    // The window, made first when it does not exist; true in `created` when it was made now.
    Window& Get(bool& created) {
        created = !window_;
        if (created)
            window_ = create_();
        return *window_;
    }
    Window* Existing() const { return window_.data(); }

private:
    std::function<Window*()> create_;
    QPointer<Window> window_;
};

// The menu, its four choices answered.
MenuWindow* MakeMenu(Program& program) {
    auto* menu = new MenuWindow;
    // "2 PICKED" shows first and hides second: the menu stays on screen while the two-unknown
    // window is created.
    QObject::connect(menu, &MenuWindow::TwoUnknownChosen, &program, [&program] {
        program.Show(WindowKind::TwoUnknown);
        program.Hide(WindowKind::Menu);
    });
    // "1 PICKED" hides first; the one-known window then comes up in front on its own.
    QObject::connect(menu, &MenuWindow::OneKnownChosen, &program, [&program] {
        program.Hide(WindowKind::Menu);
        program.Show(WindowKind::OneKnown);
    });
    // The About window opens beside the menu, which stays shown.
    QObject::connect(menu, &MenuWindow::AboutRequested, &program,
                     [&program] { program.Show(WindowKind::About); });
    QObject::connect(menu, &MenuWindow::ExitRequested, &program, &Program::End);
    return menu;
}

// A calculator window, what it asks for answered alike for both.
template <class Calculator> Calculator* MakeCalculator(Program& program, WindowKind self) {
    auto* window = new Calculator;
    // The About window opens beside the calculator, which stays shown and usable.
    QObject::connect(window, &CalculatorWindow::AboutRequested, &program,
                     [&program] { program.Show(WindowKind::About); });
    // "Return to Menu" hides the calculator first, then shows the menu.
    QObject::connect(window, &CalculatorWindow::MenuRequested, &program, [&program, self] {
        program.Hide(self);
        program.Show(WindowKind::Menu);
    });
    QObject::connect(window, &CalculatorWindow::ExitRequested, &program, &Program::End);
    // Made at once, inside the calculation: the one-known window still searches after it.
    QObject::connect(window, &CalculatorWindow::RangeErrorToReport, &program, &Program::ReportRangeError);
    return window;
}

} // namespace

struct Program::Slots {
    Slots(Program& program, AlertSink& alert)
        : Menu([&program] { return MakeMenu(program); }), TwoUnknown([&program] {
              return MakeCalculator<TwoUnknownWindow>(program, WindowKind::TwoUnknown);
          }),
          OneKnown([&program] { return MakeCalculator<OneKnownWindow>(program, WindowKind::OneKnown); }),
          About([] { return new AboutWindow; }),
          RangeError([&alert] { return new RangeErrorWindow(alert); }) {}

    std::array<QWidget*, 5> Windows() const {
        return {Menu.Existing(), TwoUnknown.Existing(), OneKnown.Existing(), About.Existing(),
                RangeError.Existing()};
    }

    WindowSlot<MenuWindow> Menu;
    WindowSlot<TwoUnknownWindow> TwoUnknown;
    WindowSlot<OneKnownWindow> OneKnown;
    WindowSlot<AboutWindow> About;
    WindowSlot<RangeErrorWindow> RangeError;
};

Program::Program(AlertSink& alert, std::function<void()> quit)
    : alert_(alert), quit_(std::move(quit)), slots_(std::make_unique<Slots>(*this, alert)) {}

Program::~Program() {
    // The windows go with the program; their destruction is no title-bar close.
    ended_ = true;
}

std::array<QWidget*, 5> Program::Windows() const { return slots_->Windows(); }

QWidget* Program::Window(WindowKind kind) const { return Windows()[static_cast<std::size_t>(kind)]; }

QWidget* Program::Show(WindowKind kind) {
    bool created = false;
    QWidget* window = nullptr;
    switch (kind) {
    case WindowKind::Menu:
        window = &slots_->Menu.Get(created);
        break;
    case WindowKind::TwoUnknown:
        window = &slots_->TwoUnknown.Get(created);
        break;
    case WindowKind::OneKnown:
        window = &slots_->OneKnown.Get(created);
        break;
    case WindowKind::About:
        window = &slots_->About.Get(created);
        break;
    case WindowKind::RangeError:
        window = &slots_->RangeError.Get(created);
        break;
    }
    if (created)
        Adopt(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void Program::Hide(WindowKind kind) {
    if (QWidget* window = Window(kind))
        window->hide();
}

void Program::Start() { Show(WindowKind::Menu); }

void Program::ReportRangeError() {
    alert_.Beep();
    Show(WindowKind::RangeError);
}

void Program::End() {
    if (ended_)
        return;
    ended_ = true;
    for (QWidget* window : Windows())
        if (window)
            window->hide();
    quit_();
}

void Program::Adopt(QWidget* window) {
    // Queued: the check waits until the handler that hid or closed the window is over, so that
    // "1 PICKED" or "Return to Menu", which hide one window and then show another, are judged
    // by what they leave on screen; and a window being destroyed is then wholly gone.
    connect(window, &QObject::destroyed, this, &Program::EndIfNothingShown, Qt::QueuedConnection);
    window->installEventFilter(this);
    emit WindowCreated(window);
}

bool Program::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide)
        QMetaObject::invokeMethod(this, &Program::EndIfNothingShown, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

// A window hidden by its own button ("OK", "Return") or closed from its title bar may leave
// nothing of the program on screen; hidden windows would then run on unseen with no way back.
// End the program as "Exit" does. A minimized window still counts as shown.
void Program::EndIfNothingShown() {
    if (ended_)
        return;
    for (QWidget* window : Windows())
        if (window && window->isVisible())
            return;
    End();
}

} // namespace ohmpair
