// The two-unknown window as a user drives it: typed targets to shown results in each
// tolerance class, the range-error report, keys, focus, the busy pointer and navigation.
#include "calculator_test_support.h"
#include "window_test_support.h"

#include "about_window.h"
#include "menu_window.h"
#include "range_error_window.h"
#include "two_unknown_window.h"

#include <QGroupBox>
#include <QSignalSpy>

#include <memory>

using namespace ohmpair;
using namespace ohmpair::testing;

namespace {

// Results for the target 1234 in each class, and for the exact hit 4700.
const QStringList At10For1234 = {"1231.579", "1800", "3900", "-0.1961955", "-4.705098"};
// Each list holds the pair's parallel value, the two resistors, the error in percent and a
// tolerance case. Here 1300 and 24000 in parallel give 31200000 / 25300 = 1233.202, which is
// 0.0647% under 1234. The last figure fits the first resistor 5% low and the second 5% high: 1235
// with 25200 gives about 1177.30, or -4.5946%.
const QStringList At5For1234 = {"1233.202", "1300", "24000", "-0.0647017", "-4.594582"};
// The error comes from the unrounded value: 1240 with 255000 gives about 1233.999376, hence
// -5.06E-05 percent. Worked out from the displayed 1233.999 it would be about -8.1E-05.
const QStringList At1For1234 = {"1233.999", "1240", "255000", "-5.060086E-05", "-0.9905601"};
// A target that is itself a standard value needs no second resistor, so "None" takes its place and
// both percentages are 0.
const QStringList ExactHit4700 = {"4700", "4700", "None", "0", "0"};
// Five entries, as in the lists above, because string lists of different lengths never compare
// equal.
const QStringList NothingShown = {"", "", "", "", ""};

// A program with its two-unknown window shown, active and found.
struct Session : CalculatorSession {
    // Returns a bool instead of checking here: QVERIFY only leaves the function it stands in, so
    // each test has to wrap this call itself to stop on failure.
    bool Open() { return Opened(*run.program.Show(WindowKind::TwoUnknown)); }
};

} // namespace

// Qt Test runs every private slot as a test, except init and cleanup, which run around each one,
// and the slots ending in _data, which supply the rows for the slot of the same name. Each test
// builds its own session, so no text, option or result carries over from one row to the next.
class TwoUnknownWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each row, so the guard is already in place when the test body builds its
    // session.
    void init() { guard_ = std::make_unique<ModalGuard>(); }
    // The session is a local of the test body and is gone by now. If the check fails, it returns
    // at once and the guard stays until the next init replaces it.
    void cleanup() {
        QVERIFY2(!guard_->SawModal(), "a modal window appeared");
        guard_.reset();
        ProcessPendingEvents();
    }

    void opens_empty_on_five_percent_with_the_focus_in_the_target_box() {
        Session s;
        QVERIFY(s.Open());

        QCOMPARE(s.form.Text1->text(), QString());
        // Option2 is the 5% class, Option1 the 1% class and Option3 the 10% class; the tests below
        // rely on this mapping and on 5% being the default.
        QVERIFY(s.form.Option2->isChecked());
        QVERIFY(!s.form.Option1->isChecked() && !s.form.Option3->isChecked());
        QCOMPARE(s.form.Results(), NothingShown);
        // Several tests type into whatever has the focus right after opening, so they depend on
        // this.
        QCOMPARE(Focused(), s.form.Text1);
    }

    void shows_the_pair_for_a_typed_target_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        // The options are clicked in the order listed, and an empty list leaves the 5% default in
        // force.
        QTest::newRow("5% as opened") << QStringList{} << "1234" << At5For1234;
        QTest::newRow("10%") << QStringList{"Option3"} << "1234" << At10For1234;
        QTest::newRow("back to 5% after 10%") << QStringList{"Option3", "Option2"} << "1234" << At5For1234;
        QTest::newRow("1%") << QStringList{"Option1(0)"} << "1234" << At1For1234;
        QTest::newRow("1% after 10%") << QStringList{"Option3", "Option1(0)"} << "1234" << At1For1234;
        QTest::newRow("exact hit") << QStringList{} << "4700" << ExactHit4700;
        QTest::newRow("blanks are skipped") << QStringList{} << " 12 34" << At5For1234;
        QTest::newRow("exponent") << QStringList{} << "1.234E3" << At5For1234;
        // The expected results are those of plain 1234, so the k is no multiplier and the 5 after
        // it is not read.
        QTest::newRow("a letter ends the number") << QStringList{"Option3"} << "1234k5" << At10For1234;
        // The comma is no decimal sign: 4700.5 would not be an exact hit.
        QTest::newRow("a comma ends the number") << QStringList{} << "4700,5" << ExactHit4700;
    }
    void shows_the_pair_for_a_typed_target() {
        QFETCH(QStringList, options);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        Session s;
        QVERIFY(s.Open());

        for (const QString& name : options)
            ClickOption(s.form.Option(name));
        Retype(s.form.Text1, typed);
        Click(s.form.Command5);

        QCOMPARE(s.form.Results(), expected);
        // Calculating reads the box without rewriting it, so blanks and trailing letters stay as
        // typed.
        QCOMPARE(s.form.Text1->text(), typed);
        QCOMPARE(s.run.alert.beeps, 0);
    }

    void keeps_results_when_the_tolerance_changes_and_uses_the_new_bank_next() {
        Session s;
        QVERIFY(s.Open());
        Retype(s.form.Text1, QStringLiteral("1234"));

        // The expected lists go in the order 5%, 1%, 10%. They share one type, so a swapped pair
        // would still compile.
        CheckToleranceChanges(s.form, At5For1234, At1For1234, At10For1234);
    }

    void uses_the_bank_of_the_checked_option_however_it_was_checked_data() { AddCheckingWayRows(); }

    // A screen reader's toggle action checks an option as a click does; the next calculation
    // must use that option's bank, not the one of the option checked before.
    void uses_the_bank_of_the_checked_option_however_it_was_checked() {
        QFETCH(QString, way);
        Session s;
        QVERIFY(s.Open());
        Retype(s.form.Text1, QStringLiteral("1234"));

        CheckBankFollowsCheckedOption(s.form, way, At5For1234, At1For1234, At10For1234);
    }

    void arrow_keys_select_and_click_the_option_reached_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("reached");
        QTest::addColumn<QStringList>("expected");
        // The keys start from Option2, the 5% default in the middle of the group: down or right
        // leads to Option3, up or left to Option1.
        QTest::newRow("down") << QList<int>{Qt::Key_Down} << "Option3" << At10For1234;
        QTest::newRow("right") << QList<int>{Qt::Key_Right} << "Option3" << At10For1234;
        QTest::newRow("up") << QList<int>{Qt::Key_Up} << "Option1(0)" << At1For1234;
        QTest::newRow("left") << QList<int>{Qt::Key_Left} << "Option1(0)" << At1For1234;
        // From Option2 the first press reaches Option3 and the second wraps round to Option1.
        QTest::newRow("down past the last comes round")
            << QList<int>{Qt::Key_Down, Qt::Key_Down} << "Option1(0)" << At1For1234;
        QTest::newRow("up and back down") << QList<int>{Qt::Key_Up, Qt::Key_Down} << "Option2" << At5For1234;
    }
    void arrow_keys_select_and_click_the_option_reached() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, reached);
        QFETCH(QStringList, expected);
        Session s;
        QVERIFY(s.Open());
        QTest::keyClicks(Focused(), QStringLiteral("1234"));
        QVERIFY(TabTo(s.form.Option2));
        // Watching starts before the first key, so clicks caused by the arrows are counted.
        QSignalSpy clicks(s.form.Option(reached), &QRadioButton::clicked);

        for (const int key : keys)
            Press(static_cast<Qt::Key>(key));
        // Enter on an option runs "Calculate =>", with the bank the keys chose.
        Press(Qt::Key_Return);

        QVERIFY(s.form.Option(reached)->isChecked());
        QCOMPARE(Focused(), s.form.Option(reached));
        // Exactly one click, although Return was pressed on the option too: the arrow clicks it,
        // and Return calculates without clicking it again.
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(s.form.Results(), expected);
    }

    void tab_visits_each_control_once_round_data() { AddOptionTabStopRows(); }
    void tab_visits_each_control_once_round() {
        QFETCH(QString, selected);
        QFETCH(QString, optionStop);
        Session s;
        QVERIFY(s.Open());
        if (!selected.isEmpty()) {
            ClickOption(s.form.Option(selected));
            // Choosing an option can take the focus away from the target box; this click puts it
            // back, so the round starts at the same place in every row.
            QTest::mouseClick(s.form.Text1, Qt::LeftButton);
        }
        QCOMPARE(Focused(), s.form.Text1);

        // The list starts with the stop after the target box and ends with the box itself, which
        // closes the round. Only one option is in it, since the group takes a single tab stop.
        WalkTabRound({s.form.Option(optionStop), s.form.Command2, s.form.Command3, s.form.Command4,
                      s.form.Command5, s.form.Text1});
    }

    void enter_and_clicks_work_each_button_data() {
        AddEnterOrClickColumns();
        QTest::newRow("Enter in the target box") << "Text1" << true << true << false << true << false << 0;
        AddEnterOrClickRowsForTheOptionAndButtons();
    }
    void enter_and_clicks_work_each_button() {
        Session s;
        QVERIFY(s.Open());
        QTest::keyClicks(s.form.Text1, QStringLiteral("1234"));

        EnterOrClickAndCheck(s, At5For1234, NothingShown);
    }

    void keypad_enter_calculates_too() {
        Session s;
        QVERIFY(s.Open());
        QTest::keyClicks(Focused(), QStringLiteral("1234"));

        // Qt reports the keypad key as Key_Enter and the main one as Key_Return, so a handler for
        // one does not cover the other.
        Press(Qt::Key_Enter, Qt::KeypadModifier);

        QCOMPARE(s.form.Results(), At5For1234);
    }

    void reports_a_target_out_of_range_and_keeps_the_results_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("zero") << "0";
        QTest::newRow("zero with decimals") << "0.000";
        QTest::newRow("minus zero") << "-0";
        QTest::newRow("not a number") << "abc";
        QTest::newRow("letter first") << "k5";
        // The smallest single-precision value is about 1.4e-45; 1e-46 is less than half of that
        // and rounds to zero.
        QTest::newRow("narrows to zero") << "1e-46";
        // Single precision ends near 3.4e38, so 1e39 does not fit.
        QTest::newRow("beyond single precision") << "1e39";
        // Reported for its size, not its sign: a negative target that fits, such as -50, is not
        // reported, as a later test checks.
        QTest::newRow("negative beyond single precision") << "-1e39";
    }
    void reports_a_target_out_of_range_and_keeps_the_results() {
        QFETCH(QString, typed);
        Session s;
        QVERIFY(s.Open());
        Retype(s.form.Text1, QStringLiteral("1234"));
        Click(s.form.Command5);
        QCOMPARE(s.form.Results(), At5For1234);
        // With no report window before the bad target, one found afterwards must come from that
        // target.
        QVERIFY(!s.run.program.Window(WindowKind::RangeError));

        Retype(s.form.Text1, typed);

        CheckReportKeepsResults(s, At5For1234);
    }

    void a_new_window_reports_an_empty_target_and_shows_nothing() {
        Session s;
        QVERIFY(s.Open());

        Press(Qt::Key_Return);

        CheckFirstReport(s, NothingShown);
    }

    void calculates_again_after_a_range_error_while_the_report_stays() {
        Session s;
        QVERIFY(s.Open());
        Click(s.form.Command5);
        QVERIFY(s.Shown(s.run.program.Window(WindowKind::RangeError)));

        // The report leaves this window usable: the user clicks back into the box.
        Retype(s.form.Text1, QStringLiteral("4700"));
        Click(s.form.Command5);

        QCOMPARE(s.form.Results(), ExactHit4700);
        QVERIFY(s.Shown(s.run.program.Window(WindowKind::RangeError)));
        // Both beeps belong to the first, failed calculation; a successful one is silent, as the
        // typed-target test checks.
        QCOMPARE(s.run.alert.beeps, 2);
    }

    void a_negative_target_is_not_reported_and_leaves_the_results_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("on a new window") << QString() << NothingShown;
        QTest::newRow("after 1234") << "1234" << At5For1234;
    }
    void a_negative_target_is_not_reported_and_leaves_the_results() {
        QFETCH(QString, before);
        QFETCH(QStringList, shown);
        Session s;
        QVERIFY(s.Open());
        if (!before.isEmpty()) {
            Retype(s.form.Text1, before);
            Click(s.form.Command5);
        }

        // -50 fits single precision and is not zero, so it passes the range check, yet no pair can
        // match it and the results stay as they were.
        Retype(s.form.Text1, QStringLiteral("-50"));

        CheckNoPairLeavesResults(s, shown);
    }

    void the_target_box_holds_at_most_eight_characters_data() {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("entered");
        // A ninth character taken in would make the target 12345, with other results.
        QTest::newRow("typed") << false << "000012345";
        QTest::newRow("pasted") << true << "000012345678";
    }
    void the_target_box_holds_at_most_eight_characters() {
        QFETCH(bool, paste);
        QFETCH(QString, entered);
        Session s;
        QVERIFY(s.Open());

        if (paste)
            PasteInto(s.form.Text1, entered);
        else
            Retype(s.form.Text1, entered);
        Click(s.form.Command5);

        // Both inputs begin with these eight characters. The leading zeros do not change the
        // value, so the cut text is still the target 1234 and its known 5% results apply.
        QCOMPARE(s.form.Text1->text(), QStringLiteral("00001234"));
        QCOMPARE(s.form.Results(), At5For1234);
    }

    void calculate_shows_the_hourglass_while_it_runs_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("reported");
        QTest::newRow("a calculation") << "4700"
                                       << "4700" << false;
        // The session is new, so no earlier results exist that a failed calculation could leave on
        // show.
        QTest::newRow("a range error") << "0" << QString() << true;
        QTest::newRow("a value beyond single precision") << "1e39" << QString() << true;
    }
    void calculate_shows_the_hourglass_while_it_runs() {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(bool, reported);
        Session s;
        QVERIFY(s.Open());
        Retype(s.form.Text1, typed);

        CheckHourglass(s, after, reported);
    }

    void keeps_everything_across_return_to_menu() {
        Session s;
        QVERIFY(s.Open());
        // The 1% class is not the default, so a window rebuilt on return would show up by being
        // back on 5%.
        ClickOption(s.form.Option1);
        Retype(s.form.Text1, QStringLiteral("1234"));
        Click(s.form.Command5);
        // Set up after the window was opened, so its own creation is not counted. The session has
        // not shown the menu yet, so returning to it creates one window.
        QSignalSpy created(&s.run.program, &Program::WindowCreated);

        Click(s.form.Command3);
        QVERIFY(!s.form.window->isVisible());
        QVERIFY(s.Shown(s.run.program.Window(WindowKind::Menu)));
        QWidget* again = s.run.program.Show(WindowKind::TwoUnknown);

        QCOMPARE(again, s.form.window);
        QCOMPARE(created.count(), 1); // the menu, and no second two-unknown window
        QCOMPARE(s.form.Text1->text(), QStringLiteral("1234"));
        QVERIFY(s.form.Option1->isChecked());
        QCOMPARE(s.form.Results(), At1For1234);
        // The bank came back with the window: calculating again gives the 1% results again.
        Click(s.form.Command5);
        QCOMPARE(s.form.Results(), At1For1234);
    }

    void the_target_box_lies_over_its_frame_and_every_text_shows() {
        Session s;
        QVERIFY(s.Open());
        auto* frame = s.form.window->findChild<QGroupBox*>(QStringLiteral("Frame1"));
        QVERIFY(frame);

        // The box is the window's, not the frame's, and it is on top where the two overlap.
        QCOMPARE(s.form.Text1->parentWidget(), s.form.window);
        // QWidget::geometry() is relative to the parent, so this comparison needs the box and the
        // frame to share one, which is why the box's parent is checked first.
        QVERIFY(frame->geometry().contains(s.form.Text1->geometry()));
        // childAt returns the visible child a mouse click at that point would reach, so it tells
        // which of two overlapping widgets is on top.
        QCOMPARE(s.form.window->childAt(s.form.Text1->geometry().center()), s.form.Text1);
        // Nothing else covers a button: a click at its middle reaches it.
        for (QPushButton* button : {s.form.Command5, s.form.Command4, s.form.Command3, s.form.Command2})
            QCOMPARE(s.form.window->childAt(button->geometry().center()), button);

        // The window has a fixed size, every text fits its control, and the ohm signs show.
        QCOMPARE(s.form.window->minimumSize(), s.form.window->maximumSize());
        // The helper returns a list instead of stopping at the first hit, so the failure message
        // names every text that does not fit.
        const QStringList clipped = ClippedTexts(s.form.window);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u' ')));
        const QStringList missing = MissingOhmSigns(s.form.window, {0, 1, 2, 3});
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
    }

    void states_what_the_user_asks_for_as_a_signal_data() { AddWindowAloneRows(); }

    // Built on its own, the window works with no program around it.
    void states_what_the_user_asks_for_as_a_signal() {
        QFETCH(QString, button);
        QFETCH(int, signal);

        CheckWindowAloneStatesIntent<TwoUnknownWindow>(button, signal);
    }

private:
    // Set only between init and cleanup, which uses it without a null check.
    std::unique_ptr<ModalGuard> guard_;
};

// The class is declared in a .cpp file, so its moc output has to be included here, after the full
// definition.
OHMPAIR_WINDOW_TEST_MAIN(TwoUnknownWindowTest)
#include "two_unknown_window_test.moc"
