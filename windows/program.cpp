#include "program.h"

#include "about_window.h"
#include "alert_sink.h"
#include "menu_window.h"
#include "one_known_window.h"
#include "range_error_window.h"
#include "two_unknown_window.h"

#include <QApplication>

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
    connect(window, &QObject::destroyed, this, &Program::WindowGone, Qt::QueuedConnection);
    emit WindowCreated(window);
}

// A window closed from its title bar is gone. Where that leaves nothing of the program on
// screen, hidden windows would run on unseen: end the program as "Exit" does.
void Program::WindowGone() {
    if (ended_)
        return;
    for (QWidget* window : Windows())
        if (window && window->isVisible())
            return;
    End();
}

} // namespace ohmpair
