// The one-known window as a user drives it: a typed target and R1 to the partner shown in
// each tolerance class, the range-error report that still lets the search run, keys,
// focus, the busy pointer, navigation, and its state kept apart from the two-unknown window.
#include "calculator_test_support.h"
#include "window_test_support.h"

#include "about_window.h"
#include "menu_window.h"
#include "one_known_window.h"
#include "range_error_window.h"
#include "two_unknown_window.h"

#include <QGroupBox>
#include <QSignalSpy>

#include <memory>

using namespace ohmpair;
using namespace ohmpair::testing;

namespace {

// Resulting R, R2, Min. Error and Max. Error for the target 1000 with R1 1200.
const QStringList At5For1000With1200 = {"1005.405", "6200", "0.5405405", "3.795801"};
// The first value follows from the second: 1200 x 6040 / (1200 + 6040) = 1001.105, which lies
// 0.1104972 percent above the target.
const QStringList At1For1000With1200 = {"1001.105", "6040", "0.1104972", "0.7741699"};
// Here 1200 x 5600 / 6800 = 988.2353, below the target, so both errors are negative. All four
// values differ between the three classes, so a result from the wrong bank cannot pass for the
// right one.
const QStringList At10For1000With1200 = {"988.2353", "5600", "-1.176471", "-8.110498"};
// When R1 alone meets the target, the window shows the word "None" in place of a partner and both
// errors as zero.
const QStringList ExactHit470 = {"470", "None", "0", "0"};
// Four empty strings, the same length as a list of results, so it can be compared with Results()
// directly.
const QStringList NothingShown = {"", "", "", ""};

// The two-unknown window's results for 1234 at 1%, for the test of separate state.
const QStringList TwoUnknownAt1For1234 = {"1233.999", "1240", "255000", "-5.060086E-05", "-0.9905601"};

// A program with its one-known window shown, active and found, its R1 box included.
struct Session : CalculatorSession {
    // A missing R1 box makes Open() false, so QVERIFY(s.Open()) stops the test before Enter()
    // would use the pointer. The box is looked at after Opened() has run, since that call comes
    // first in the condition.
    bool Open() { return Opened(*run.program.Show(WindowKind::OneKnown)) && form.Text2; }
    // Fills both boxes, replacing what was there, and starts no calculation. The test then presses
    // "Calculate" or Enter itself, which lets it look at the window in between.
    void Enter(const QString& target, const QString& knownR) const {
        Retype(form.Text1, target);
        Retype(form.Text2, knownR);
    }
};

} // namespace

class OneKnownWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every test and every row of a table, so each row
    // has a guard of its own that has seen nothing yet.
    void init() { guard_ = std::make_unique<ModalGuard>(); }
    void cleanup() {
        // Asked before the guard is dropped, because what it has seen goes with it. This applies
        // the ban on modal windows to every test here without a line in each.
        QVERIFY2(!guard_->SawModal(), "a modal window appeared");
        guard_.reset();
        // Runs what the finished test left in the queue, so that it does not arrive in the middle
        // of the next one.
        ProcessPendingEvents();
    }

    void opens_empty_on_five_percent_with_the_focus_on_calculate() {
        Session s;
        QVERIFY(s.Open());

        QCOMPARE(s.form.Text1->text(), QString());
        QCOMPARE(s.form.Text2->text(), QString());
        QVERIFY(s.form.Option2->isChecked());
        QVERIFY(!s.form.Option1->isChecked() && !s.form.Option3->isChecked());
        // Label1 holds null at index 1 here, so code that walks the labels must allow for the gap.
        // Resulting R is at 0, R2 at 2 and the two errors at 3 and 4.
        QVERIFY(!s.form.Label1[1]); // the R1 row is the user's box
        QCOMPARE(s.form.Results(), NothingShown);
        // The focus on "Calculate" is the starting point for the tab round and for the test that
        // presses Enter in a new window.
        QCOMPARE(Focused(), s.form.Command5);
    }

    // The options are clicked in the order given before the boxes are filled. An empty list leaves
    // the window on the 5% choice it opens with.
    void shows_the_partner_for_a_typed_target_and_r1_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("knownR");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("5% as opened") << QStringList{} << "1000"
                                      << "1200" << At5For1000With1200;
        QTest::newRow("1%") << QStringList{"Option1(0)"} << "1000"
                            << "1200" << At1For1000With1200;
        QTest::newRow("10%") << QStringList{"Option3"} << "1000"
                             << "1200" << At10For1000With1200;
        // Two clicks in a row, of which the last must decide the bank. The expected list is the
        // same as for a window left as opened.
        QTest::newRow("back to 5% after 1%") << QStringList{"Option1(0)", "Option2"} << "1000"
                                             << "1200" << At5For1000With1200;
        QTest::newRow("R1 equal to the target") << QStringList{} << "470"
                                                << "470" << ExactHit470;
        // "470.0" and "470" are different texts but the same number, and the exact hit has to be
        // found by the number.
        QTest::newRow("R1 with decimals equal to the target") << QStringList{} << "470"
                                                              << "470.0" << ExactHit470;
        // 1.2E3 is 1200, so the results are those of the plain entry.
        QTest::newRow("R1 with an exponent") << QStringList{} << "1000"
                                             << "1.2E3" << At5For1000With1200;
        // Blanks inside and before the digits drop out: " 1 000" is read as 1000 and "12 00" as
        // 1200.
        QTest::newRow("blanks are skipped") << QStringList{} << " 1 000"
                                            << "12 00" << At5For1000With1200;
        // Reading stops at the letter and keeps the digits before it, so "1000k" counts as 1000
        // and not as a thousand times that.
        QTest::newRow("a letter ends the target") << QStringList{"Option3"} << "1000k"
                                                  << "1200" << At10For1000With1200;
    }
    void shows_the_partner_for_a_typed_target_and_r1() {
        QFETCH(QStringList, options);
        QFETCH(QString, target);
        QFETCH(QString, knownR);
        QFETCH(QStringList, expected);
        Session s;
        QVERIFY(s.Open());

        for (const QString& name : options)
            ClickOption(s.form.Option(name));
        s.Enter(target, knownR);
        Click(s.form.Command5);

        QCOMPARE(s.form.Results(), expected);
        // The window never writes into the user's boxes.
        QCOMPARE(s.form.Text1->text(), target);
        QCOMPARE(s.form.Text2->text(), knownR);
        // No beep means no report was made, so the results come from an ordinary calculation.
        QCOMPARE(s.run.alert.beeps, 0);
    }

    void keeps_results_when_the_tolerance_changes_and_uses_the_new_bank_next() {
        Session s;
        QVERIFY(s.Open());
        s.Enter(QStringLiteral("1000"), QStringLiteral("1200"));

        // The lists go in as 5%, 1%, 10%. They are all of type QStringList, so a swapped pair
        // would still compile and show up as a failing test.
        CheckToleranceChanges(s.form, At5For1000With1200, At1For1000With1200, At10For1000With1200);
    }

    void uses_the_bank_of_the_checked_option_however_it_was_checked_data() { AddCheckingWayRows(); }

    // A screen reader's toggle action checks an option as a click does; the next calculation
    // must use that option's bank, not the one of the option checked before.
    void uses_the_bank_of_the_checked_option_however_it_was_checked() {
        // The row names the way in which an option gets checked; the boxes and the three expected
        // lists stay the same, so the way of checking is the one thing that varies.
        QFETCH(QString, way);
        Session s;
        QVERIFY(s.Open());
        s.Enter(QStringLiteral("1000"), QStringLiteral("1200"));

        CheckBankFollowsCheckedOption(s.form, way, At5For1000With1200, At1For1000With1200,
                                      At10For1000With1200);
    }

    // Both rows start on the 5% option, Option2: one step down is the 10% option and one step up
    // the 1% option.
    void arrow_keys_select_and_click_the_option_reached_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("reached");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("down") << int(Qt::Key_Down) << "Option3" << At10For1000With1200;
        QTest::newRow("up") << int(Qt::Key_Up) << "Option1(0)" << At1For1000With1200;
    }
    void arrow_keys_select_and_click_the_option_reached() {
        QFETCH(int, key);
        QFETCH(QString, reached);
        QFETCH(QStringList, expected);
        Session s;
        QVERIFY(s.Open());
        s.Enter(QStringLiteral("1000"), QStringLiteral("1200"));
        // The window opens with the focus on "Calculate", so the focus has to be brought to the
        // option group before an arrow key can move within it.
        QVERIFY(TabTo(s.form.Option2));
        // Watches the option that should be reached, from before the key, so that a click made by
        // the arrow key itself is counted.
        QSignalSpy clicks(s.form.Option(reached), &QRadioButton::clicked);

        Press(static_cast<Qt::Key>(key));
        // Return is pressed with the focus still on the option, so this also shows that Enter
        // calculates from there.
        Press(Qt::Key_Return);

        QVERIFY(s.form.Option(reached)->isChecked());
        // Exactly one click: none would mean that the option was checked without its click being
        // dealt with, and two that it was dealt with twice.
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(s.form.Results(), expected);
    }

    // Each row gives the option to select, empty for the one checked at opening, and the option
    // where the tab round should then stop.
    void tab_visits_each_control_once_round_data() { AddOptionTabStopRows(); }
    void tab_visits_each_control_once_round() {
        QFETCH(QString, selected);
        QFETCH(QString, optionStop);
        Session s;
        QVERIFY(s.Open());
        // Clicking an option may take the focus with it, so the focus is led back to "Calculate",
        // where the round starts in every row.
        if (!selected.isEmpty()) {
            ClickOption(s.form.Option(selected));
            QVERIFY(TabTo(s.form.Command5));
        }
        QCOMPARE(Focused(), s.form.Command5);

        // Seven stops ending where the round began. The three options count as one stop, at the
        // option the row names, and the R1 box comes after it although the target box comes
        // before.
        WalkTabRound({s.form.Command4, s.form.Command3, s.form.Command2, s.form.Text1,
                      s.form.Option(optionStop), s.form.Text2, s.form.Command5});
    }

    void enter_and_clicks_work_each_button_data() {
        AddEnterOrClickColumns();
        // These values fill the columns that AddEnterOrClickColumns() has set up, so their number
        // and order must follow that function. Just the rows for the two text boxes are added
        // here; the others come from the shared call below.
        QTest::newRow("Enter in the target box") << "Text1" << true << true << false << true << false << 0;
        QTest::newRow("Enter in the R1 box") << "Text2" << true << true << false << true << false << 0;
        AddEnterOrClickRowsForTheOptionAndButtons();
    }
    // The row is not fetched here, so using its columns is left to the shared check. Two lists go
    // with it: the results of a 5% calculation with the values entered, and the blank results of a
    // window that has not calculated yet.
    void enter_and_clicks_work_each_button() {
        Session s;
        QVERIFY(s.Open());
        s.Enter(QStringLiteral("1000"), QStringLiteral("1200"));

        EnterOrClickAndCheck(s, At5For1000With1200, NothingShown);
    }

    void a_new_window_reports_on_enter_and_shows_nothing() {
        Session s;
        QVERIFY(s.Open());

        // Nothing has been typed, so this is a calculation with both boxes empty, started by the
        // key from the button that has the focus at opening.
        Press(Qt::Key_Return);

        CheckFirstReport(s, NothingShown);
    }

    // Each row has at least one input that gives zero, gives no number, or does not fit single
    // precision. The rows cover both boxes, so a check made on just one of them would be noticed.
    void reports_an_input_out_of_range_and_keeps_the_results_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("knownR");
        QTest::newRow("R1 zero") << "1000"
                                 << "0";
        QTest::newRow("R1 empty") << "1000" << QString();
        // The letter comes before any digit, so nothing is left to read, unlike "1000k", where the
        // digits in front of the letter count.
        QTest::newRow("R1 starts with a letter") << "1000"
                                                 << "k5";
        QTest::newRow("target zero") << "0"
                                     << "1200";
        QTest::newRow("target not a number") << "abc"
                                             << "1200";
        // 1e-46 is not zero as typed, but the smallest single-precision value above zero is about
        // 1.4e-45, so it becomes 0 once narrowed. A test for zero made before the narrowing would
        // miss it.
        QTest::newRow("target narrows to zero") << "1e-46"
                                                << "1200";
        QTest::newRow("both empty") << QString() << QString();
        // The largest single-precision value is about 3.4e38, so 1e39 does not fit.
        QTest::newRow("target beyond single precision") << "1e39"
                                                        << "1200";
        // Too large in magnitude on the negative side. The minus sign alone is no reason for a
        // report, as a_negative_r1_is_calculated_without_a_report shows.
        QTest::newRow("R1 beyond single precision") << "1000"
                                                    << "-1e39";
    }
    void reports_an_input_out_of_range_and_keeps_the_results() {
        QFETCH(QString, target);
        QFETCH(QString, knownR);
        Session s;
        QVERIFY(s.Open());
        s.Enter(QStringLiteral("1000"), QStringLiteral("1200"));
        Click(s.form.Command5);
        // Real results have to be on show before the bad input goes in; from a blank window, kept
        // results and cleared ones would look the same.
        QCOMPARE(s.form.Results(), At5For1000With1200);

        s.Enter(target, knownR);

        CheckReportKeepsResults(s, At5For1000With1200);
    }

    // A target of zero is reported but one below zero is not, so the two cases must stay apart.
    // The rows ask for the same silence with blank results and with earlier ones.
    void a_negative_target_is_not_reported_and_leaves_the_results_data() {
        QTest::addColumn<bool>("calculatedBefore");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("on a new window") << false << NothingShown;
        QTest::newRow("after 1000 with 1200") << true << At5For1000With1200;
    }
    void a_negative_target_is_not_reported_and_leaves_the_results() {
        QFETCH(bool, calculatedBefore);
        QFETCH(QStringList, shown);
        Session s;
        QVERIFY(s.Open());
        // The earlier calculation is made with the same R1 as the later one, so the sign and size
        // of the target are all that changes between them.
        if (calculatedBefore) {
            s.Enter(QStringLiteral("1000"), QStringLiteral("1200"));
            Click(s.form.Command5);
        }

        s.Enter(QStringLiteral("-50"), QStringLiteral("1200"));

        // The expected list is what stood there before the negative target: four blanks in the
        // first row, the results for 1000 in the second.
        CheckNoPairLeavesResults(s, shown);
    }

    void a_negative_r1_is_calculated_without_a_report() {
        Session s;
        QVERIFY(s.Open());

        // -1000 against 1000 would divide by zero; 510 makes 1000 x 510 / 490 = 1040.816.
        s.Enter(QStringLiteral("1000"), QStringLiteral("-1000"));
        Click(s.form.Command5);

        // With R2 at 510, R1 x R2 is -510000 and R1 + R2 is -490. The two signs cancel, and the
        // value shown is the positive 1040.816.
        QCOMPARE(s.form.Label1[0]->text(), QStringLiteral("1040.816"));
        QCOMPARE(s.form.Label1[2]->text(), QStringLiteral("510"));
        // The errors need only be present. Their values are left open here, while the resistor and
        // the resulting value are fixed above.
        QVERIFY(!s.form.Label1[3]->text().isEmpty());
        QVERIFY(!s.form.Label1[4]->text().isEmpty());
        QCOMPARE(s.run.alert.beeps, 0);
    }

    // The leading zeros bring each entry past eight characters while its first eight still read as
    // 1000 or 1200. "000010000" is cut to "00001000", so the usual 5% results apply. Typing and
    // pasting each have a row because text can enter by either way.
    void each_box_holds_at_most_eight_characters_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("kept");
        // A ninth character taken in would make the value ten times larger.
        QTest::newRow("target typed") << "Text1" << false << "000010000"
                                      << "00001000";
        QTest::newRow("target pasted") << "Text1" << true << "0000100000000"
                                       << "00001000";
        QTest::newRow("R1 typed") << "Text2" << false << "000012000"
                                  << "00001200";
        QTest::newRow("R1 pasted") << "Text2" << true << "00001200000"
                                   << "00001200";
    }
    void each_box_holds_at_most_eight_characters() {
        QFETCH(QString, box);
        QFETCH(bool, paste);
        QFETCH(QString, entered);
        QFETCH(QString, kept);
        Session s;
        QVERIFY(s.Open());
        // Fills both boxes with good values first, since the row replaces the content of one and
        // the calculation needs the other as well.
        s.Enter(QStringLiteral("1000"), QStringLiteral("1200"));
        auto* edit = box == QLatin1String("Text1") ? s.form.Text1 : s.form.Text2;

        if (paste)
            PasteInto(edit, entered);
        else
            Retype(edit, entered);
        Click(s.form.Command5);

        QCOMPARE(edit->text(), kept);
        // The cut text must also be what is calculated. A target of 10000 from the ninth character
        // would give other results than those for 1000.
        QCOMPARE(s.form.Results(), At5For1000With1200);
    }

    // The after column is the text expected once the calculation is over. It is null where a
    // report is made, because a window that has not calculated before has no earlier result to
    // keep.
    void calculate_shows_the_hourglass_while_it_runs_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("knownR");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("reported");
        QTest::newRow("a calculation") << "470"
                                       << "470"
                                       << "470" << false;
        // R1 is out of range here but the target is good, so the search still runs after the
        // report. The pointer is thus checked on a longer path than in the row below.
        QTest::newRow("a zero R1, searched after the report") << "470"
                                                              << "0" << QString() << true;
        QTest::newRow("a value beyond single precision") << "1e39"
                                                         << "470" << QString() << true;
    }
    void calculate_shows_the_hourglass_while_it_runs() {
        QFETCH(QString, target);
        QFETCH(QString, knownR);
        QFETCH(QString, after);
        QFETCH(bool, reported);
        Session s;
        QVERIFY(s.Open());
        // Just fills the boxes. Starting the calculation is left to CheckHourglass, so that it can
        // watch the pointer from the beginning.
        s.Enter(target, knownR);

        CheckHourglass(s, after, reported);
    }

    void keeps_everything_across_return_to_menu() {
        Session s;
        QVERIFY(s.Open());
        // A choice other than the one at opening, so a window that had fallen back to its 5% state
        // would be noticed.
        ClickOption(s.form.Option3);
        s.Enter(QStringLiteral("1000"), QStringLiteral("1200"));
        Click(s.form.Command5);
        // The session opened the one-known window directly, so the menu does not exist yet and its
        // creation is the one that gets counted.
        QSignalSpy created(&s.run.program, &Program::WindowCreated);

        Click(s.form.Command3);
        QVERIFY(!s.form.window->isVisible());
        QVERIFY(s.Shown(s.run.program.Window(WindowKind::Menu)));
        QWidget* again = s.run.program.Show(WindowKind::OneKnown);

        // The same pointer means the window was hidden and shown again. A new one would have had
        // empty boxes.
        QCOMPARE(again, s.form.window);
        QCOMPARE(created.count(), 1); // the menu, and no second one-known window
        QCOMPARE(s.form.Text1->text(), QStringLiteral("1000"));
        QCOMPARE(s.form.Text2->text(), QStringLiteral("1200"));
        QVERIFY(s.form.Option3->isChecked());
        QCOMPARE(s.form.Results(), At10For1000With1200);
        // Calculating again without touching an option shows that the bank in use was kept too,
        // and not merely the mark on the 10% option.
        Click(s.form.Command5);
        QCOMPARE(s.form.Results(), At10For1000With1200);
    }

    void the_two_calculator_windows_keep_separate_state() {
        // Uses the program directly because a Session holds a single calculator, and here two of
        // them must live in one program.
        ProgramUnderTest run;
        const Calculator two = Calculator::Find(run.program.Show(WindowKind::TwoUnknown));
        QVERIFY(two.Complete());
        QVERIFY(QTest::qWaitForWindowExposed(two.window));
        ClickOption(two.Option1);
        Retype(two.Text1, QStringLiteral("1234"));
        Click(two.Command5);
        // 1240 x 255000 / 256240 = 1233.999, the pair for 1234. These five texts are the reference
        // for the rest of the test.
        QCOMPARE(two.Results(), TwoUnknownAt1For1234);

        const Calculator one = Calculator::Find(run.program.Show(WindowKind::OneKnown));
        QVERIFY(one.Complete());
        QVERIFY(QTest::qWaitForWindowExposed(one.window));
        // The other window already holds 1234 and the 1% option, so an empty box and a checked
        // Option2 here show that nothing was carried over.
        QCOMPARE(one.Text1->text(), QString());
        QVERIFY(one.Option2->isChecked());
        Retype(one.Text1, QStringLiteral("1000"));
        Retype(one.Text2, QStringLiteral("1200"));
        Click(one.Command5);
        QCOMPARE(one.Results(), At5For1000With1200);
        // Changes the bank in this window once more, so a bank shared by the two windows would now
        // be the 10% one when the other calculates.
        ClickOption(one.Option3);
        Click(one.Command5);
        QCOMPARE(one.Results(), At10For1000With1200);

        // The two-unknown window kept its own target, option, bank and results.
        QCOMPARE(two.Text1->text(), QStringLiteral("1234"));
        QVERIFY(two.Option1->isChecked());
        QCOMPARE(two.Results(), TwoUnknownAt1For1234);
        // The texts above could simply have stayed on show. Calculating again without a new entry
        // or click proves that the target and the 1% bank behind them are still in place.
        Click(two.Command5);
        QCOMPARE(two.Results(), TwoUnknownAt1For1234);
    }

    void boxes_lie_over_their_frames_the_hidden_ohm_sign_stays_under_and_every_text_shows() {
        Session s;
        QVERIFY(s.Open());
        auto* frame1 = s.form.window->findChild<QGroupBox*>(QStringLiteral("Frame1"));
        auto* frame2 = s.form.window->findChild<QGroupBox*>(QStringLiteral("Frame2"));
        auto* underFrame = s.form.window->findChild<QLabel*>(QStringLiteral("Label10(2)"));
        auto* r1Sign = s.form.window->findChild<QLabel*>(QStringLiteral("Label10(3)"));
        QVERIFY(frame1 && frame2 && underFrame && r1Sign);

        // Box and frame are separate widgets that overlap, so their stacking decides which one is
        // seen and clicked. childAt() returns the topmost child at a point; if a frame lay above
        // its box, it would be found at the box's centre instead.
        for (auto [box, frame] : {std::pair{s.form.Text1, frame1}, std::pair{s.form.Text2, frame2}}) {
            // The box belongs to the window and not to the frame, so its geometry is in window
            // coordinates, which is what childAt() on the window expects.
            QCOMPARE(box->parentWidget(), s.form.window);
            QVERIFY(frame->geometry().contains(box->geometry()));
            QCOMPARE(s.form.window->childAt(box->geometry().center()), box);
        }
        // Label10(2) is the window's, beneath Frame2: where its sign would be drawn, the frame is.
        QCOMPARE(underFrame->parentWidget(), s.form.window);
        // A point a little inside the label's corner, at 4 and 6 from it. The next two checks ask
        // that Frame2 covers this point and that the label is not what is found there.
        const QPoint signPlace = underFrame->geometry().topLeft() + QPoint(4, 6);
        QVERIFY(frame2->geometry().contains(signPlace));
        QVERIFY(s.form.window->childAt(signPlace) != underFrame);
        // The sign that is meant to be seen is a child of Frame2, so it is drawn on top of the
        // frame and not hidden beneath it like the other.
        QCOMPARE(r1Sign->parentWidget(), frame2);
        // The same topmost-child check for the four buttons: whatever covered a button's centre
        // would take its clicks.
        for (QPushButton* button : {s.form.Command5, s.form.Command4, s.form.Command3, s.form.Command2})
            QCOMPARE(s.form.window->childAt(button->geometry().center()), button);

        const QStringList clipped = ClippedTexts(s.form.window);
        // The list is joined into the message, so one failing run names every clipped text it
        // found.
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u' ')));
        const QStringList missing = MissingOhmSigns(s.form.window, {0, 1, 2, 3, 6});
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
    }

    void resizing_moves_and_scales_nothing() {
        Session s;
        QVERIFY(s.Open());
        // The window must really be resizable. With equal limits resize() would change nothing,
        // and the unchanged children below would prove nothing.
        QVERIFY(s.form.window->maximumWidth() > s.form.window->minimumWidth());
        // Includes children of children, so the contents of the frames are checked too. The list
        // is taken once, and "before" is filled in the same order, so one index fits both.
        const QList<QWidget*> children = s.form.window->findChildren<QWidget*>();
        QList<QRect> before;
        for (const QWidget* child : children)
            before << child->geometry();

        // Both sizes are worked out before the loop starts, from the original size. A window of
        // 600 x 400 is tried at 1200 x 800 and then at 300 x 200, not at half of the enlarged
        // size.
        for (const QSize size : {s.form.window->size() * 2, s.form.window->size() / 2}) {
            s.form.window->resize(size);
            ProcessPendingEvents();

            // Confirms that the new size took effect, neither refused nor limited, before the
            // children are compared.
            QCOMPARE(s.form.window->size(), size);
            for (qsizetype i = 0; i < children.size(); ++i)
                QCOMPARE(children[i]->geometry(), before[i]);
        }
    }

    void states_what_the_user_asks_for_as_a_signal_data() { AddWindowAloneRows(); }

    // Built on its own, the window works with no program around it.
    void states_what_the_user_asks_for_as_a_signal() {
        QFETCH(QString, button);
        QFETCH(int, signal);

        // The window type is given as a template argument, so one check can serve different window
        // classes. The row supplies the button and the number of the signal expected from it.
        CheckWindowAloneStatesIntent<OneKnownWindow>(button, signal);
    }

private:
    // Set in init() and released in cleanup(), so it covers the body of one test or one row at a
    // time.
    std::unique_ptr<ModalGuard> guard_;
};

// Supplies the entry point. The moc output follows at the very end because the class with Q_OBJECT
// is defined in this source file and has to be complete before the generated code is read.
OHMPAIR_WINDOW_TEST_MAIN(OneKnownWindowTest)
#include "one_known_window_test.moc"
