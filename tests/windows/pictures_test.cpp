// The pictures compiled into the program: the window icon every window carries and the warning
// picture of the range-error window, as the program loads them from its resources.

#include "pictures.h"
#include "window_test_support.h"

#include <QColor>
#include <QImage>
#include <QSet>
#include <QTest>

namespace ohmpair {
namespace {

// The standard 16-colour palette.
const QSet<QRgb> StandardPalette = {
    qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00), qRgb(0x80, 0x80, 0x00),
    qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80), qRgb(0x00, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0),
    qRgb(0x80, 0x80, 0x80), qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00), qRgb(0xFF, 0xFF, 0x00),
    qRgb(0x00, 0x00, 0xFF), qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF), qRgb(0xFF, 0xFF, 0xFF)};

const QRgb Blue = qRgb(0x00, 0x00, 0xFF);
const QRgb Teal = qRgb(0x00, 0x80, 0x80);
const QRgb Yellow = qRgb(0xFF, 0xFF, 0x00);
const QRgb DarkYellow = qRgb(0x80, 0x80, 0x00);
const QRgb Magenta = qRgb(0xFF, 0x00, 0xFF);
const QRgb Red = qRgb(0xFF, 0x00, 0x00);
const QRgb Black = qRgb(0x00, 0x00, 0x00);

QImage WindowIconImage() {
    return WindowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage WarningImage(int size) {
    return WarningIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The colours met walking along row `y` from left to right, each run counted once.
QList<QRgb> ColourRuns(const QImage& image, int y) {
    QList<QRgb> runs;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb colour = image.pixel(x, y);
        if (runs.isEmpty() || runs.last() != colour) {
            runs << colour;
        }
    }
    return runs;
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void window_icon_is_opaque_32_by_32_in_the_standard_palette() {
        const QImage icon = WindowIconImage();

        QCOMPARE(WindowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
        QCOMPARE(icon.size(), QSize(32, 32));
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb pixel = icon.pixel(x, y);
                QCOMPARE(qAlpha(pixel), 255);
                QVERIFY2(StandardPalette.contains(pixel),
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
    }

    // Across the middle, from the left edge: lead, outlined body with its four bands, lead, one
    // pixel of ground.
    void window_icon_shows_the_resistor_across_the_middle() {
        const QImage icon = WindowIconImage();

        const QList<QRgb> expected = {Teal, DarkYellow, Yellow, DarkYellow, Yellow,     Magenta, Yellow,
                                      Blue, Yellow,     Red,    Yellow,     DarkYellow, Teal,    Blue};
        QCOMPARE(ColourRuns(icon, 15), expected);
        QCOMPARE(ColourRuns(icon, 16), expected);
        QCOMPARE(icon.pixel(0, 0), Blue);
        QCOMPARE(icon.pixel(31, 31), Blue);
    }

    void window_icon_has_red_letters_above_left_and_below_right() {
        const QImage icon = WindowIconImage();

        int aboveLeft = 0;
        int belowRight = 0;
        int elsewhere = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (icon.pixel(x, y) != Red || (y >= 12 && y <= 19)) {
                    continue; // the body's red band is not a letter
                }
                if (y < 12 && x < 16) {
                    ++aboveLeft;
                } else if (y > 19 && x >= 16) {
                    ++belowRight;
                } else {
                    ++elsewhere;
                }
            }
        }
        QVERIFY(aboveLeft >= 40);
        QVERIFY(belowRight >= 40);
        QCOMPARE(elsewhere, 0);
    }

    void warning_picture_is_a_yellow_disc_with_a_black_mark_data() {
        QTest::addColumn<int>("size");

        QTest::newRow("32 x 32") << 32;
        QTest::newRow("16 x 16") << 16;
    }
    void warning_picture_is_a_yellow_disc_with_a_black_mark() {
        QFETCH(int, size);

        const QImage image = WarningImage(size);

        QCOMPARE(image.size(), QSize(size, size));
        const int last = size - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        }
        // The outline at the edges' middles, yellow inside it, black in the middle column for the bar
        // and the dot with yellow between them.
        QCOMPARE(image.pixel(0, size / 2), Black);
        QCOMPARE(image.pixel(last, size / 2), Black);
        QCOMPARE(image.pixel(size / 2, 0), Black);
        QCOMPARE(image.pixel(size / 4, size / 2), Yellow);
        QCOMPARE(ColourRuns(image, size / 2).size(), qsizetype(5)); // outline, yellow, bar, yellow, outline
        QList<QRgb> column;
        for (int y = 0; y < size; ++y) {
            const QRgb colour = image.pixel(size / 2, y);
            if (column.isEmpty() || column.last() != colour) {
                column << colour;
            }
        }
        const QList<QRgb> expected = {Black, Yellow, Black, Yellow, Black, Yellow, Black};
        QCOMPARE(column, expected);
    }

    void warning_picture_is_the_32_by_32_image() {
        QCOMPARE(WarningPicture().size(), QSize(32, 32));
        QCOMPARE(WarningPicture().toImage().convertToFormat(QImage::Format_ARGB32), WarningImage(32));
    }
};

} // namespace ohmpair

OHMPAIR_WINDOW_TEST_MAIN(ohmpair::PicturesTest)
#include "pictures_test.moc"
