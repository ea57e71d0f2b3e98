// ohmpair-finder's start-up as main.cpp does it, ended once its window is exposed. The
// settings file is the one given (or none), so a run is repeatable.
#include "exit_on_expose.h"

#include "file_chooser.h"
#include "finder_icon.h"
#include "finder_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ohmpair-finder"));
    QApplication::setWindowIcon(ohmpair::FinderIcon());
    ohmpair::DialogFileChooser files;
    ohmpair::FinderWindow window(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), files);
    ExitOnExpose exit(window);
    window.show();
    return QApplication::exec();
}
