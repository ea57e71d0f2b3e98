// Writes the finder's icon as PNG files for the desktop: DIR/32/ID.png, DIR/128/ID.png and
// DIR/256/ID.png. Run at build time, offscreen.
#include "finder_icon.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: ohmpair_finder_export_icon DIR\n", stderr);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    for (int size : {32, 128, 256}) {
        const QString folder = dir + QStringLiteral("/%1").arg(size);
        if (!QDir().mkpath(folder) || !ohmpair::FinderIconImage(size).save(
                                          folder + QStringLiteral("/io.github.ohmpair.OhmpairFinder.png"))) {
            std::fprintf(stderr, "cannot write the icon under %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
