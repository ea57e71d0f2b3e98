// The rules every window of the program follows, checked on all five windows of a whole
// program: created at its first show and never copied, shown non-modally in front, hidden with
// its state, opened first at its defined place, destroyed by a title-bar close, and the end of
// the program by "Exit" or by a hide or title-bar close that leaves nothing on screen.
#include "window_test_support.h"

#include "about_window.h"
#include "menu_window.h"
#include "one_known_window.h"
#include "range_error_window.h"
#include "twips.h"
#include "two_unknown_window.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <array>

namespace ohmpair {
namespace {

using namespace testing;

// The windows in the order of Program::Windows().
enum Kind { Menu, TwoUnknown, OneKnown, About, RangeError };
constexpr std::array<Kind, 5> AllKinds = {Menu, TwoUnknown, OneKnown, About, RangeError};
constexpr std::array<const char*, 5> KindNames = {"menu", "two-unknown", "one-known", "About", "range-error"};

QWidget* Show(Program& program, int kind) { return program.Show(static_cast<WindowKind>(kind)); }

void Hide(Program& program, int kind) { program.Hide(static_cast<WindowKind>(kind)); }

QWidget* Existing(const Program& program, int kind) { return program.Window(static_cast<WindowKind>(kind)); }

// Counts the close events that reach the windows it watches.
class CloseCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            ++closes;
        return QObject::eventFilter(watched, event);
    }
    int closes = 0;
};

// A place inside the screen, away from every window's defined place.
QPoint UserPlace(const QWidget* window) { return window->pos() + QPoint(37, 23); }

} // namespace

class WindowModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<QWidget*>(); }

    void creates_nothing_but_the_menu_at_start_up() {
        // State
        ProgramUnderTest run;
        QSignalSpy created(&run.program, &Program::WindowCreated);

        // Action
        run.program.Start();

        // Expected
        QCOMPARE(created.count(), 1);
        QWidget* menu = Existing(run.program, Menu);
        QVERIFY(menu);
        QCOMPARE(created.at(0).at(0).value<QWidget*>(), menu);
        QVERIFY(QTest::qWaitForWindowActive(menu));
        for (Kind other : {TwoUnknown, OneKnown, About, RangeError})
            QVERIFY2(!Existing(run.program, other), "a window was made before its first show");
    }

    void creates_one_window_however_often_it_is_shown_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("creationBeeps");
        QTest::newRow("menu") << int(Menu) << QStringLiteral("Form2") << 0;
        QTest::newRow("two-unknown") << int(TwoUnknown) << QStringLiteral("Form1") << 0;
        QTest::newRow("one-known") << int(OneKnown) << QStringLiteral("Form3") << 0;
        QTest::newRow("About") << int(About) << QStringLiteral("Form4") << 0;
        QTest::newRow("range-error") << int(RangeError) << QStringLiteral("Form5") << 1;
    }

    // Creation, Form_Load included, is over before the window appears; later shows only bring
    // the same window to the front.
    void creates_one_window_however_often_it_is_shown() {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(int, creationBeeps);

        // State
        ProgramUnderTest run;
        QSignalSpy created(&run.program, &Program::WindowCreated);
        bool visibleWhenCreated = true;
        int beepsWhenCreated = -1;
        connect(&run.program, &Program::WindowCreated, this, [&](QWidget* window) {
            visibleWhenCreated = window->isVisible();
            beepsWhenCreated = run.alert.beeps;
        });

        // Action
        QWidget* first = Show(run.program, kind);
        QVERIFY(QTest::qWaitForWindowActive(first));
        QWidget* second = Show(run.program, kind);
        QWidget* third = Show(run.program, kind);

        // Expected
        QCOMPARE(created.count(), 1);
        QVERIFY(!visibleWhenCreated);
        QCOMPARE(beepsWhenCreated, creationBeeps);
        QCOMPARE(run.alert.beeps, creationBeeps);
        QCOMPARE(second, first);
        QCOMPARE(third, first);
        QCOMPARE(first->objectName(), name);
        QCOMPARE(TopLevelsNamed(name), 1);
        QVERIFY(first->isVisible());
        QVERIFY(!first->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void brings_an_already_shown_window_to_the_front_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("other");
        QTest::newRow("About over the menu") << int(About) << int(Menu);
        QTest::newRow("menu over the About window") << int(Menu) << int(About);
        QTest::newRow("range-error over the two-unknown window") << int(RangeError) << int(TwoUnknown);
        QTest::newRow("one-known over the range-error window") << int(OneKnown) << int(RangeError);
    }

    void brings_an_already_shown_window_to_the_front() {
        QFETCH(int, kind);
        QFETCH(int, other);

        // State: both shown, the other one in front
        ProgramUnderTest run;
        QWidget* window = Show(run.program, kind);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget* otherWindow = Show(run.program, other);
        QVERIFY(QTest::qWaitForWindowActive(otherWindow));
        QSignalSpy created(&run.program, &Program::WindowCreated);

        // Action
        QWidget* again = Show(run.program, kind);

        // Expected: the same window is active, and the other stays visible
        QCOMPARE(again, window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(QApplication::activeWindow(), window);
        QVERIFY(otherWindow->isVisible());
        QCOMPARE(created.count(), 0);
    }

    void opens_first_at_its_defined_place_and_client_size_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("definition");
        QTest::newRow("menu") << int(Menu) << QRect(1725, 2280, 6570, 5505);
        QTest::newRow("two-unknown") << int(TwoUnknown) << QRect(255, 1920, 8055, 5460);
        QTest::newRow("one-known") << int(OneKnown) << QRect(255, 2505, 8145, 5415);
        QTest::newRow("About") << int(About) << QRect(3225, 2055, 5940, 6150);
        QTest::newRow("range-error") << int(RangeError) << QRect(4260, 4110, 3390, 1590);
    }

    // The definition's left and top place the window's outer corner; its width and height are
    // those of the client area.
    void opens_first_at_its_defined_place_and_client_size() {
        QFETCH(int, kind);
        QFETCH(QRect, definition);
        const QRect expected = twips(definition.x(), definition.y(), definition.width(), definition.height());

        // Action
        ProgramUnderTest run;
        QWidget* window = Show(run.program, kind);
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // Expected
        QCOMPARE(window->frameGeometry().topLeft(), expected.topLeft());
        QCOMPARE(window->size(), expected.size());
    }

    void keeps_the_window_where_the_user_left_it_across_hide_and_show_data() {
        QTest::addColumn<int>("kind");
        for (Kind kind : AllKinds)
            QTest::newRow(KindNames[kind]) << int(kind);
    }

    // Hiding keeps the window itself: the same object, its place, the focus inside it, and
    // its creation handler does not run again.
    void keeps_the_window_where_the_user_left_it_across_hide_and_show() {
        QFETCH(int, kind);

        // State: shown and moved by the user
        ProgramUnderTest run;
        QWidget* window = Show(run.program, kind);
        QVERIFY(QTest::qWaitForWindowActive(window));
        const QPoint moved = UserPlace(window);
        window->move(moved);
        QWidget* focused = window->focusWidget();
        const int beeps = run.alert.beeps;
        QSignalSpy created(&run.program, &Program::WindowCreated);

        // Action
        Hide(run.program, kind);
        const bool hiddenAfterHide = !window->isVisible();
        QWidget* again = Show(run.program, kind);
        QVERIFY(QTest::qWaitForWindowActive(again));

        // Expected
        QVERIFY(hiddenAfterHide);
        QCOMPARE(again, window);
        QCOMPARE(created.count(), 0);
        QCOMPARE(run.alert.beeps, beeps);
        QCOMPARE(window->pos(), moved);
        QCOMPARE(window->focusWidget(), focused);
    }

    void makes_a_closed_window_anew_at_its_next_show_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("companion"); // keeps something on screen meanwhile
        QTest::newRow("menu") << int(Menu) << int(About);
        QTest::newRow("two-unknown") << int(TwoUnknown) << int(Menu);
        QTest::newRow("one-known") << int(OneKnown) << int(Menu);
        QTest::newRow("About") << int(About) << int(Menu);
        QTest::newRow("range-error") << int(RangeError) << int(Menu);
    }

    void makes_a_closed_window_anew_at_its_next_show() {
        QFETCH(int, kind);
        QFETCH(int, companion);

        // State: the window shown, moved, and its creation counted
        ProgramUnderTest run;
        Show(run.program, companion);
        QPointer<QWidget> window = Show(run.program, kind);
        QVERIFY(QTest::qWaitForWindowActive(window));
        const QPoint defined = window->pos();
        window->move(UserPlace(window));
        const int beepsOfOneCreation = run.alert.beeps;
        QSignalSpy created(&run.program, &Program::WindowCreated);

        // Action
        CloseFromTitleBar(window);

        // Expected: gone with its state, and the program runs on
        QVERIFY(window.isNull());
        QCOMPARE(Existing(run.program, kind), nullptr);
        QCOMPARE(run.quits, 0);

        // Action
        QWidget* fresh = Show(run.program, kind);
        QVERIFY(QTest::qWaitForWindowExposed(fresh));

        // Expected: created from its definition, Form_Load included
        QCOMPARE(created.count(), 1);
        QCOMPARE(fresh->pos(), defined);
        QCOMPARE(run.alert.beeps, 2 * beepsOfOneCreation);
        QCOMPARE(Existing(run.program, kind), fresh);
    }

    void ends_when_a_title_bar_close_leaves_no_window_on_screen_data() {
        QTest::addColumn<QList<int>>("shown"); // in this order
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<int>("closed");
        QTest::addColumn<bool>("ends");

        QTest::newRow("the menu, the only window") << QList<int>{Menu} << QList<int>{} << int(Menu) << true;
        QTest::newRow("the menu, a calculator hidden")
            << QList<int>{Menu, TwoUnknown} << QList<int>{TwoUnknown} << int(Menu) << true;
        QTest::newRow("a calculator, the menu hidden")
            << QList<int>{Menu, OneKnown} << QList<int>{Menu} << int(OneKnown) << true;
        QTest::newRow("the About window, the menu and the range-error window hidden")
            << QList<int>{Menu, RangeError, About} << QList<int>{Menu, RangeError} << int(About) << true;
        QTest::newRow("the menu, the About window still shown")
            << QList<int>{Menu, About} << QList<int>{} << int(Menu) << false;
        QTest::newRow("the About window, the menu still shown")
            << QList<int>{Menu, About} << QList<int>{} << int(About) << false;
        QTest::newRow("the range-error window, a calculator still shown")
            << QList<int>{Menu, TwoUnknown, RangeError} << QList<int>{Menu} << int(RangeError) << false;
    }

    // A program with nothing on screen would run on unseen: it ends as "Exit" ends it.
    void ends_when_a_title_bar_close_leaves_no_window_on_screen() {
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, hidden);
        QFETCH(int, closed);
        QFETCH(bool, ends);

        // State
        ProgramUnderTest run;
        for (int kind : shown)
            QVERIFY(QTest::qWaitForWindowExposed(Show(run.program, kind)));
        for (int kind : hidden)
            Hide(run.program, kind);

        // Action
        CloseFromTitleBar(Existing(run.program, closed));

        // Expected
        QCOMPARE(run.quits, ends ? 1 : 0);
        QCOMPARE(run.program.HasEnded(), ends);
        for (int kind : shown) {
            QWidget* window = Existing(run.program, kind);
            if (kind == closed) {
                QCOMPARE(window, nullptr);
                continue;
            }
            QVERIFY(window);
            const bool shouldShow = !ends && !hidden.contains(kind);
            QCOMPARE(window->isVisible(), shouldShow);
        }
    }

    void ends_when_a_dismissed_window_leaves_nothing_on_screen_data() {
        // Each step clicks a control of a window ("Form2/Command3") or closes a window from its
        // title bar ("close Form3"); the program must not end before the last step.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("ends");
        QTest::newRow("range error, calculator closed, OK")
            << QStringList{"Form2/Command1(0)", "Form1/Command5", "close Form1", "Form5/Command1"} << true;
        QTest::newRow("About, 1 PICKED, calculator closed, Return")
            << QStringList{"Form2/Command3", "Form2/Command2", "close Form3", "Form4/Command2"} << true;
        QTest::newRow("About, menu closed, Return")
            << QStringList{"Form2/Command3", "close Form2", "Form4/Command2"} << true;
        QTest::newRow("range error, Return to Menu, menu closed, OK")
            << QStringList{"Form2/Command1(0)", "Form1/Command5", "Form1/Command3", "close Form2",
                           "Form5/Command1"}
            << true;
        QTest::newRow("About, Return: the menu is still shown")
            << QStringList{"Form2/Command3", "Form4/Command2"} << false;
        QTest::newRow("range error, OK: the calculator is still shown")
            << QStringList{"Form2/Command1(0)", "Form1/Command5", "Form5/Command1"} << false;
        QTest::newRow("1 PICKED hides the menu before the calculator shows")
            << QStringList{"Form2/Command2"} << false;
        QTest::newRow("Return to Menu hides the calculator before the menu shows")
            << QStringList{"Form2/Command2", "Form3/Command3"} << false;
    }

    // "OK" and "Return" end the program as "Exit" does when nothing else is on screen.
    void ends_when_a_dismissed_window_leaves_nothing_on_screen() {
        QFETCH(QStringList, steps);
        QFETCH(bool, ends);
        const auto named = [&](ProgramUnderTest& run, const QString& name) -> QWidget* {
            for (QWidget* window : run.program.Windows())
                if (window && window->objectName() == name)
                    return window;
            return nullptr;
        };

        // State
        ProgramUnderTest run;
        run.program.Start();
        QVERIFY(QTest::qWaitForWindowActive(Existing(run.program, Menu)));

        // Action
        for (qsizetype at = 0; at < steps.size(); ++at) {
            QCOMPARE(run.quits, 0);
            const QString& step = steps[at];
            if (step.startsWith(QStringLiteral("close "))) {
                QWidget* window = named(run, step.mid(6));
                QVERIFY2(window, qPrintable(step));
                CloseFromTitleBar(window);
                continue;
            }
            QWidget* window = named(run, step.section(QLatin1Char('/'), 0, 0));
            QVERIFY2(window && window->isVisible(), qPrintable(step));
            auto* control = window->findChild<QPushButton*>(step.section(QLatin1Char('/'), 1));
            QVERIFY2(control, qPrintable(step));
            ClickAsUser(control);
            ProcessPendingEvents();
        }

        // Expected
        QCOMPARE(run.quits, ends ? 1 : 0);
        QCOMPARE(run.program.HasEnded(), ends);
        bool anyShown = false;
        for (QWidget* window : run.program.Windows())
            anyShown = anyShown || (window && window->isVisible());
        QCOMPARE(anyShown, !ends);
    }

    // "Exit" with the About and the range-error windows up: every window vanishes, the
    // program ends once, and no window hears of it.
    void exit_ends_the_program_at_once_with_no_further_handler() {
        // State
        ProgramUnderTest run;
        testing::ModalGuard guard;
        run.program.Start();
        QWidget* menu = Existing(run.program, Menu);
        QVERIFY(QTest::qWaitForWindowActive(menu));
        run.program.Show(WindowKind::About);
        run.program.ReportRangeError();
        CloseCounter closes;
        std::array<QPointer<QWidget>, 5> before{};
        for (std::size_t i = 0; i < before.size(); ++i) {
            before[i] = run.program.Windows()[i];
            if (before[i])
                before[i]->installEventFilter(&closes);
        }
        const int beeps = run.alert.beeps;
        QSignalSpy created(&run.program, &Program::WindowCreated);
        auto* exitButton = menu->findChild<QPushButton*>(QStringLiteral("Command4"));
        QVERIFY(exitButton);

        // Action
        ClickAsUser(exitButton);
        ProcessPendingEvents();

        // Expected
        QCOMPARE(run.quits, 1);
        QVERIFY(run.program.HasEnded());
        for (const QPointer<QWidget>& window : before)
            if (window)
                QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        QCOMPARE(closes.closes, 0);
        QCOMPARE(created.count(), 0);
        QCOMPARE(run.alert.beeps, beeps);
        QVERIFY(!guard.SawModal());

        // Action: nothing that follows ends it a second time
        run.program.End();
        CloseFromTitleBar(menu);

        // Expected
        QCOMPARE(run.quits, 1);
    }

    // Nothing is modal: with the range-error and About windows up, the menu still answers.
    void keeps_every_window_usable_while_others_are_shown() {
        // State
        ProgramUnderTest run;
        testing::ModalGuard guard;
        run.program.Start();
        QWidget* menu = Existing(run.program, Menu);
        run.program.ReportRangeError();
        QWidget* rangeError = Existing(run.program, RangeError);
        QVERIFY(QTest::qWaitForWindowActive(rangeError));

        // Action
        menu->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(menu));
        ClickAsUser(menu->findChild<QPushButton*>(QStringLiteral("Command3")));

        // Expected
        QWidget* about = Existing(run.program, About);
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowActive(about));
        QVERIFY(rangeError->isVisible());
        QVERIFY(menu->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(!guard.SawModal());
    }
};

} // namespace ohmpair

OHMPAIR_WINDOW_TEST_MAIN(ohmpair::WindowModelTest)
#include "window_model_test.moc"
