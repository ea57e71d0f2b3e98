// Start-up measurement: the program ends as soon as its window is first on screen (exposed),
// so an outside timer (hyperfine) measures start to visible window, and /usr/bin/time -v the
// peak memory up to then. Not part of any shipped program.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

class ExitOnExpose final : public QObject {
public:
    explicit ExitOnExpose(QWidget& window) {
        window.winId(); // the native window exists from here
        window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window->isExposed())
            // After this expose is painted and flushed, not before.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return false;
    }
};
