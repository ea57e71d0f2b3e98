// The range-error window as the calculator windows raise it through Program::ReportRangeError:
// how many beeps each report sounds, that there is only ever one such window, what dismisses it
// ("OK" and Enter) and what does not (Escape), and how it looks.
#include "window_test_support.h"

#include "about_window.h"
#include "menu_window.h"
#include "pictures.h"
#include "range_error_window.h"
#include "twips.h"
#include "two_unknown_window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>

namespace ohmpair {
namespace {

using namespace testing;

QPushButton* OkButton(QWidget* window) { return window->findChild<QPushButton*>(QStringLiteral("Command1")); }

} // namespace

class RangeErrorWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<QWidget*>(); }

    void beeps_and_shows_one_window_as_reports_follow_each_other_data() {
        // R: a report; O: "OK" clicked; E: Enter; X: Escape; C: closed from the title bar.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<int>("created");
        QTest::addColumn<bool>("shown");
        QTest::newRow("first report: the report's beep and the creation's") << "R" << 2 << 1 << true;
        QTest::newRow("OK, then a report: one beep, the same window") << "ROR" << 3 << 1 << true;
        QTest::newRow("Enter, then a report") << "RER" << 3 << 1 << true;
        QTest::newRow("a report while shown: one beep") << "RR" << 3 << 1 << true;
        QTest::newRow("many reports, one window") << "RRRORR" << 6 << 1 << true;
        QTest::newRow("OK dismisses") << "RO" << 2 << 1 << false;
        QTest::newRow("Enter dismisses") << "RE" << 2 << 1 << false;
        QTest::newRow("Escape does not") << "RX" << 2 << 1 << true;
        QTest::newRow("title-bar close, then a report: two beeps again") << "RCR" << 4 << 2 << true;
        QTest::newRow("OK, title-bar close of the hidden one, a report") << "ROCR" << 4 << 2 << true;
    }

    void beeps_and_shows_one_window_as_reports_follow_each_other() {
        QFETCH(QString, steps);
        QFETCH(int, beeps);
        QFETCH(int, created);
        QFETCH(bool, shown);

        // State: the menu up, as in a running program
        ProgramUnderTest run;
        run.program.Start();
        QSignalSpy creations(&run.program, &Program::WindowCreated);
        creations.clear();

        // Action
        for (const QChar step : steps) {
            QWidget* window = run.program.Window(WindowKind::RangeError);
            switch (step.toLatin1()) {
            case 'R':
                run.program.ReportRangeError();
                QVERIFY(QTest::qWaitForWindowActive(run.program.Window(WindowKind::RangeError)));
                break;
            case 'O':
                ClickAsUser(OkButton(window));
                break;
            case 'E':
                QTest::keyClick(window->focusWidget(), Qt::Key_Return);
                break;
            case 'X':
                QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
                break;
            case 'C':
                CloseFromTitleBar(window);
                break;
            default:
                QFAIL("unknown step");
            }
        }
        ProcessPendingEvents();

        // Expected
        QCOMPARE(run.alert.beeps, beeps);
        QCOMPARE(creations.count(), created);
        QWidget* window = run.program.Window(WindowKind::RangeError);
        QVERIFY(window);
        QCOMPARE(window->isVisible(), shown);
        QCOMPARE(TopLevelsNamed(QStringLiteral("Form5")), 1);
        QVERIFY(run.program.Window(WindowKind::Menu)->isVisible());
        QCOMPARE(run.quits, 0);
    }

    // The report returns at once with the window up in front; creation, beep included, is
    // over before the window becomes visible.
    void comes_up_in_front_without_holding_up_the_caller() {
        // State
        ProgramUnderTest run;
        testing::ModalGuard guard;
        run.program.Start();
        QVERIFY(QTest::qWaitForWindowActive(run.program.Window(WindowKind::Menu)));
        int beepsAtCreation = -1;
        bool visibleAtCreation = true;
        connect(&run.program, &Program::WindowCreated, this, [&](QWidget* window) {
            beepsAtCreation = run.alert.beeps;
            visibleAtCreation = window->isVisible();
        });

        // Action
        run.program.ReportRangeError();

        // Expected
        QWidget* window = run.program.Window(WindowKind::RangeError);
        QVERIFY(window);
        QCOMPARE(beepsAtCreation, 2);
        QVERIFY(!visibleAtCreation);
        QVERIFY(window->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(!guard.SawModal());
        QVERIFY(run.program.Window(WindowKind::Menu)->isVisible());
    }

    void shows_the_message_the_picture_and_ok() {
        // Action
        ProgramUnderTest run;
        run.program.ReportRangeError();
        QWidget* window = run.program.Window(WindowKind::RangeError);
        QVERIFY(QTest::qWaitForWindowActive(window));

        // Expected: the texts, the places, and the title bar with a close box only
        QCOMPARE(window->windowTitle(), QStringLiteral("Error !"));
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

        auto* message = window->findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(message);
        QCOMPARE(message->text(), QStringLiteral("Value(s) Supplied Out of Range"));
        QCOMPARE(message->geometry(), twips(855, 360, 2400, 300));
        QVERIFY(message->fontMetrics().horizontalAdvance(message->text()) <= message->width());
        QVERIFY(!message->font().bold());

        QPushButton* ok = OkButton(window);
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(ok->geometry(), twips(990, 885, 1335, 465));
        QVERIFY(ok->isDefault());
        QVERIFY(!ok->font().bold());
        QCOMPARE(window->focusWidget(), ok);

        auto* picture = window->findChild<QLabel*>(QStringLiteral("Picture1"));
        QVERIFY(picture);
        QCOMPARE(picture->geometry(), twips(195, 240, 570, 555));
        QCOMPARE(picture->frameShape(), QFrame::NoFrame);
    }

    // The 32 x 32 image is drawn at the box's top-left corner, over the window's background.
    void draws_the_warning_picture_at_the_top_left_of_its_box() {
        ProgramUnderTest run;
        run.program.ReportRangeError();
        QWidget* window = run.program.Window(WindowKind::RangeError);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* picture = window->findChild<QLabel*>(QStringLiteral("Picture1"));
        QVERIFY(picture);

        const QPixmap warning = WarningPicture();
        QCOMPARE(warning.size(), QSize(32, 32));
        QImage expected(picture->size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(window->palette().color(QPalette::Window));
        {
            QPainter painter(&expected);
            painter.drawPixmap(0, 0, warning);
        }
        const QImage drawn = picture->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(drawn, expected);
    }

    // Only its own "OK" (or a title-bar close) puts it away: moving between the other windows
    // leaves it on screen.
    void stays_up_while_the_user_moves_between_the_other_windows() {
        // State
        ProgramUnderTest run;
        run.program.Start();
        QWidget* menu = run.program.Window(WindowKind::Menu);
        run.program.ReportRangeError();
        QWidget* window = run.program.Window(WindowKind::RangeError);
        QVERIFY(QTest::qWaitForWindowActive(window));
        const int beeps = run.alert.beeps;

        // Action: "About...", "Return", "2 PICKED", back to the menu, "1 PICKED"
        ClickAsUser(menu->findChild<QPushButton*>(QStringLiteral("Command3")));
        QWidget* about = run.program.Window(WindowKind::About);
        QVERIFY(QTest::qWaitForWindowActive(about));
        ClickAsUser(about->findChild<QPushButton*>(QStringLiteral("Command2")));
        ClickAsUser(menu->findChild<QPushButton*>(QStringLiteral("Command1(0)")));
        run.program.Hide(WindowKind::TwoUnknown);
        run.program.Show(WindowKind::Menu);
        QVERIFY(QTest::qWaitForWindowActive(menu));
        ClickAsUser(menu->findChild<QPushButton*>(QStringLiteral("Command2")));
        ProcessPendingEvents();

        // Expected
        QCOMPARE(run.program.Window(WindowKind::RangeError), window);
        QVERIFY(window->isVisible());
        QCOMPARE(run.alert.beeps, beeps);
        QVERIFY(!menu->isVisible());
    }

    // Tab stays on "OK": neither the message nor the picture takes the focus.
    void keeps_the_focus_on_ok() {
        ProgramUnderTest run;
        run.program.ReportRangeError();
        QWidget* window = run.program.Window(WindowKind::RangeError);
        QVERIFY(QTest::qWaitForWindowActive(window));

        for (const auto key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Tab}) {
            QTest::keyClick(window->focusWidget(), key);
            QCOMPARE(window->focusWidget(), OkButton(window));
        }
    }

    // Built on its own with an alert sink, it beeps once at its creation, and "OK" hides it.
    void beeps_through_the_sink_it_is_given() {
        CountingAlert alert;

        RangeErrorWindow window(alert);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QCOMPARE(alert.beeps, 1);
        ClickAsUser(OkButton(&window));
        QVERIFY(!window.isVisible());
        QCOMPARE(alert.beeps, 1);
    }
};

} // namespace ohmpair

OHMPAIR_WINDOW_TEST_MAIN(ohmpair::RangeErrorWindowTest)
#include "range_error_window_test.moc"
