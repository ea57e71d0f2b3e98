// Build-time tool: writes the window icon as the files the desktop needs, from the one picture
// compiled into the program: 32 x 32 as drawn, a 128 x 128 rendering with every pixel scaled
// up (the picture stays crisp), and on request a Windows .ico with both sizes.
//
//   ohmpair_export_icons OUT_32.png OUT_128.png [OUT.ico]
#include <QImage>
#include <QImageWriter>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 3 || argc > 4) {
        std::fputs("usage: ohmpair_export_icons OUT_32.png OUT_128.png [OUT.ico]\n", stderr);
        return 2;
    }
    const QImage icon(QStringLiteral(":/ohmpair-icon.xpm"));
    if (icon.isNull() || icon.size() != QSize(32, 32)) {
        std::fputs("ohmpair_export_icons: the window icon is missing from the resources\n", stderr);
        return 1;
    }
    const QImage large = icon.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    bool written = icon.save(QString::fromLocal8Bit(argv[1]), "PNG") &&
                   large.save(QString::fromLocal8Bit(argv[2]), "PNG");
    if (argc == 4)
        written = written && icon.save(QString::fromLocal8Bit(argv[3]), "ICO");
    if (!written) {
        std::fputs("ohmpair_export_icons: cannot write the icon files\n", stderr);
        return 1;
    }
    return 0;
}
