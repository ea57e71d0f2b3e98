// How the windows read whatever the desktop's theme and style: the labels on fixed light grounds
// keep dark text in a dark theme while the rest follows the theme, and every frame's caption
// sits on its top border line.
#include "window_test_support.h"

#include "twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <cmath>

namespace ohmpair {
namespace {

using namespace testing;

// The contrast ratio of two colours, as the web's accessibility guidelines define it: 1 to 21.
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& colour) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
               0.0722 * channel(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(32, 32, 32));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    dark.setColor(QPalette::Base, QColor(24, 24, 24));
    dark.setColor(QPalette::Text, QColor(240, 240, 240));
    dark.setColor(QPalette::Button, QColor(48, 48, 48));
    dark.setColor(QPalette::ButtonText, QColor(240, 240, 240));
    return dark;
}

// Restores the application's palette or style when a test is over.
struct AppearanceGuard {
    QPalette palette = QApplication::palette();
    QString style = QApplication::style()->name();
    ~AppearanceGuard() {
        QApplication::setPalette(palette);
        QApplication::setStyle(QStyleFactory::create(style));
    }
};

// The first row from the top, at column x, that differs from the frame's own background.
int FirstLineAt(const QImage& image, int x, const QColor& background) {
    for (int y = 0; y < image.height(); ++y) {
        const QColor pixel = image.pixelColor(x, y);
        if (std::abs(pixel.lightness() - background.lightness()) > 24)
            return y;
    }
    return -1;
}

// Where the definitions put the controls inside a frame, in twips, by name.
using Places = QMap<QString, QRect>;

const Places MenuFramePlaces = {
    {"Shape2", QRect(540, 465, 4605, 795)},     {"Command1(0)", QRect(3390, 600, 1455, 525)},
    {"Label1(0)", QRect(705, 645, 2460, 480)},  {"Shape1(0)", QRect(555, 1365, 4605, 900)},
    {"Label4", QRect(720, 1455, 2430, 735)},    {"Command2", QRect(3390, 1545, 1440, 525)},
    {"Command3", QRect(1950, 2640, 1440, 525)}, {"Command4", QRect(3720, 2640, 1455, 525)},
};

const Places TargetFramePlaces = {
    {"Label10(0)", QRect(1680, 375, 375, 375)}, {"Label9", QRect(240, 960, 1815, 255)},
    {"Option1(0)", QRect(600, 1320, 855, 255)}, {"Option2", QRect(600, 1680, 1455, 255)},
    {"Option3", QRect(600, 2040, 1455, 255)},
};

} // namespace

class LookTest : public QObject {
    Q_OBJECT

private slots:
    void keeps_dark_text_on_fixed_light_grounds_in_every_theme_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("dark");
        for (const bool dark : {false, true}) {
            const char* theme = dark ? "dark theme" : "light theme";
            QTest::addRow("menu banner, %s", theme) << int(WindowKind::Menu) << "Label2" << dark;
            QTest::addRow("menu credit line, %s", theme) << int(WindowKind::Menu) << "Label3" << dark;
            QTest::addRow("two-unknown banner, %s", theme) << int(WindowKind::TwoUnknown) << "Label2" << dark;
            QTest::addRow("one-known banner, %s", theme) << int(WindowKind::OneKnown) << "Label2" << dark;
        }
    }

    // At least 7:1, as the classic dark text gives on these grounds (about 8.6:1 on the banner).
    void keeps_dark_text_on_fixed_light_grounds_in_every_theme() {
        QFETCH(int, window);
        QFETCH(QString, label);
        QFETCH(bool, dark);

        // State
        AppearanceGuard guard;
        if (dark)
            QApplication::setPalette(DarkPalette());
        ProgramUnderTest run;

        // Action
        QWidget* shown = run.program.Show(static_cast<WindowKind>(window));
        QVERIFY(QTest::qWaitForWindowExposed(shown));

        // Expected
        auto* control = shown->findChild<QLabel*>(label);
        QVERIFY(control);
        const QPalette palette = control->palette();
        const double contrast =
            Contrast(palette.color(QPalette::WindowText), palette.color(QPalette::Window));
        QVERIFY2(contrast >= 7.0, qPrintable(QString::number(contrast)));
    }

    // Everything else follows the theme: a dark theme's light text on its dark ground.
    void leaves_every_other_label_to_the_theme() {
        // State
        AppearanceGuard guard;
        QApplication::setPalette(DarkPalette());
        ProgramUnderTest run;

        // Action
        QWidget* menu = run.program.Show(WindowKind::Menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));

        // Expected
        for (const char* name : {"Label1(0)", "Label4"}) {
            auto* label = menu->findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY(label);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(240, 240, 240));
        }
    }

    void draws_each_caption_on_its_frame_top_line_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("window");
        QTest::addColumn<Places>("places");
        for (const QString& style : QStyleFactory::keys()) {
            const QByteArray name = style.toLatin1();
            QTest::addRow("MENU, %s", name.constData()) << style << int(WindowKind::Menu) << MenuFramePlaces;
            QTest::addRow("Target Resistance of the two-unknown window, %s", name.constData())
                << style << int(WindowKind::TwoUnknown) << TargetFramePlaces;
            QTest::addRow("Target Resistance of the one-known window, %s", name.constData())
                << style << int(WindowKind::OneKnown) << TargetFramePlaces;
        }
    }

    // The top line meets the frame's right edge within the caption's height, not below it, and
    // the controls inside keep the places their definitions give them.
    void draws_each_caption_on_its_frame_top_line() {
        QFETCH(QString, style);
        QFETCH(int, window);
        QFETCH(Places, places);

        // State
        AppearanceGuard guard;
        QApplication::setStyle(QStyleFactory::create(style));
        ProgramUnderTest run;
        QWidget* shown = run.program.Show(static_cast<WindowKind>(window));
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        auto* frame = shown->findChild<QGroupBox*>(QStringLiteral("Frame1"));
        QVERIFY(frame);
        QVERIFY(!frame->title().isEmpty());

        // Action
        const QImage drawn = frame->grab().toImage();

        // Expected
        const QFontMetrics metrics = frame->fontMetrics();
        const QColor background = frame->palette().color(frame->backgroundRole());
        const int line = FirstLineAt(drawn, drawn.width() - 8, background);
        QVERIFY2(
            line > 0 && line < metrics.height(),
            qPrintable(QStringLiteral("top line at %1, caption %2 high").arg(line).arg(metrics.height())));
        Places drawnPlaces;
        for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            drawnPlaces.insert(child->objectName(), child->geometry());
        Places defined;
        for (auto place = places.cbegin(); place != places.cend(); ++place)
            defined.insert(place.key(), twips(place->x(), place->y(), place->width(), place->height()));
        QCOMPARE(drawnPlaces, defined);
    }
};

} // namespace ohmpair

OHMPAIR_WINDOW_TEST_MAIN(ohmpair::LookTest)
#include "look_test.moc"
