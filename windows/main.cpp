// Ohmpair, the desktop program.
//
// How a calculation flows:
//   typed text --ParseLeadingNumber--> window state (Target, KnownR as float; the ValueBank
//   of the chosen option) --> SearchTwoUnknown / SearchOneKnown with plain values
//   --> SearchOutcome --MakeResultView--> ResultView texts --> the result labels Label1(0..4).
// Start-up creates the menu window only; Program holds the five windows by the window model.
#include "alert_sink.h"
#include "fonts.h"
#include "program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool startingUp = true;

// Without a display Qt ends with a fatal message and an abort; say it in one line instead.
void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg && startingUp) {
        std::fputs(
            "ohmpair: cannot open a display; run it in a desktop session (DISPLAY or WAYLAND_DISPLAY)\n",
            stderr);
        std::_Exit(1);
    }
    // Before the display opens, Qt's debug, info and warning lines only explain that fatal end;
    // the one line above says it for them.
    if (!startingUp || type == QtCriticalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[]) {
    qInstallMessageHandler(StartupMessages);
    QApplication app(argc, argv);
    startingUp = false;
    qInstallMessageHandler(nullptr);

    // The window model ends the program itself: by "Exit", or when nothing is left on screen.
    QApplication::setQuitOnLastWindowClosed(false);
    ohmpair::InstallFontSubstitutions();

    ohmpair::PlatformAlert alert;
    ohmpair::Program program(alert, [] { QCoreApplication::exit(0); });
    program.Start();
    return QApplication::exec();
}
