#include "program.h"

#include "about_window.h"
#include "alert_sink.h"
#include "menu_window.h"
#include "one_known_window.h"
#include "range_error_window.h"
#include "two_unknown_window.h"

#include <QApplication>
#include <QEvent>

namespace ohmpair {

void PlatformAlert::Beep() { QApplication::beep(); }

Program::Program(AlertSink& alert, std::function<void()> quit)
    : Menu(*this), TwoUnknown(*this), OneKnown(*this), About(*this), RangeError(*this), alert_(alert),
      quit_(std::move(quit)) {}

Program::~Program() {
    // The windows go with the program; their destruction is no title-bar close.
    ended_ = true;
}

std::array<QWidget*, 5> Program::Windows() const {
    return {Menu.Get(), TwoUnknown.Get(), OneKnown.Get(), About.Get(), RangeError.Get()};
}

void Program::Start() { Menu.Show(); }

void Program::ReportRangeError() {
    alert_.Beep();
    RangeError.Show();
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
