// Ohmpair Finder: the best network of one to three standard resistors, or the best divider,
// for what the user types, updated as they type.
//
// How a search flows:
//   typed text --ReadExactValue (value_reading)--> NetworkForm --ReadNetworkForm--> NetworkRequest
//   and ValueSet --SearchBestNetworks, on a pool thread (LatestOnlyRunner)--> NetworkResult list
//   --NetworkTable--> ResultTable texts --> ResultTableModel --> the table; the selected result
//   --NetworkSchematic--> SchematicWidget, and its figures --> BandBar.
#include "file_chooser.h"
#include "finder_icon.h"
#include "finder_window.h"
#include "version.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ohmpair-finder"));
    QApplication::setApplicationVersion(QString::fromLatin1(ohmpair::VersionText));
    QApplication::setDesktopFileName(QStringLiteral("io.github.ohmpair.OhmpairFinder"));
    QApplication::setWindowIcon(ohmpair::FinderIcon());

    ohmpair::DialogFileChooser files;
    ohmpair::FinderWindow window(ohmpair::DefaultSettingsPath(), files);
    window.show();
    return QApplication::exec();
}
