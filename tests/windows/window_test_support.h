// What the window tests share: a program whose beeps are counted and whose end is recorded,
// an offscreen platform when none is set, a guard that fails a test instead of letting it
// hang on a modal window the program must never open, a title-bar close, a count of the
// top-level windows of a name, and a click where the user would click.
#pragma once

#include "alert_sink.h"
#include "fonts.h"
#include "program.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <initializer_list>
#include <memory>

namespace ohmpair::testing {

class CountingAlert final : public AlertSink {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

// A whole program as the desktop program builds it, with the beep and the end observed.
struct ProgramUnderTest {
    CountingAlert alert;
    int quits = 0;
    Program program{alert, [this] { ++quits; }};
};

// Nothing in the program is modal: a modal window appearing is a fault, reported and closed.
class ModalGuard {
public:
    ModalGuard() {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen_ = true;
                modal->close();
            }
        });
        timer_.start();
    }
    bool SawModal() const { return seen_; }

private:
    QTimer timer_;
    bool seen_ = false;
};

// Lets deferred deletions (a window closed from its title bar) and queued calls run.
inline void ProcessPendingEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// What the window manager does when the user clicks the close box.
inline void CloseFromTitleBar(QWidget* window) {
    window->windowHandle()->close();
    ProcessPendingEvents();
}

// How many top-level widgets carry the name: one for a window that exists once.
inline int TopLevelsNamed(const QString& name) {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name)
            ++count;
    return count;
}

// The windows of the program on the desktop, whether shown or not: their names are Form1 ... Form5.
inline int ProgramWindowCount() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += widget->objectName().startsWith(QStringLiteral("Form")) ? 1 : 0;
    return count;
}

// How often each spy saw its signal, in the order given.
inline QList<int> SignalCounts(std::initializer_list<const QSignalSpy*> spies) {
    QList<int> counts;
    for (const QSignalSpy* spy : spies)
        counts << static_cast<int>(spy->count());
    return counts;
}

// A left click where the user would click: at the centre of `control`, delivered to its window,
// so the click reaches whatever lies on top there, as it does on screen.
inline void ClickAsUser(QWidget* control) {
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::KeyboardModifiers(),
                      control->mapTo(window, control->rect().center()));
}

} // namespace ohmpair::testing

// Like QTEST_MAIN, with the offscreen platform when none is set and the program's fonts.
#define OHMPAIR_WINDOW_TEST_MAIN(TestClass)                                                                  \
    int main(int argc, char** argv) {                                                                        \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                  \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                         \
        QApplication app(argc, argv);                                                                        \
        QApplication::setQuitOnLastWindowClosed(false);                                                      \
        ohmpair::InstallFontSubstitutions();                                                                 \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
