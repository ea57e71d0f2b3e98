// The floor to compare with: a bare Qt Widgets window of the same size, ended once exposed.
#include "exit_on_expose.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(1008, 560);
    ExitOnExpose exit(window);
    window.show();
    return QApplication::exec();
}
