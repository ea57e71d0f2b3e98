// The Divider tab as a user drives it with the keyboard: a ratio or two voltages to the
// engine's ranking, the fields each way of giving the ratio shows, problems marked at their
// fields while the results stay, and the divider drawn between Vin, Vout and ground.
#include "finder_test_support.h"

#include "band_bar.h"
#include "divider_tab.h"
#include "network_text.h"
#include "schematic.h"
#include "value_field.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QTabWidget>
#include <QTableView>

using namespace ohmpair;
using namespace ohmpair::testing;

namespace {

// Takes the value without looking at whether the text could be read, so it is meant for literals
// that are known to be good. It reads voltages as resistances too, which works because the callers
// pass plain numbers without a unit.
ExactDecimal Exact(const char* text) { return ReadExactValue(text, Quantity::Resistance).Value; }

// The dividers the engine ranks over E24 with the tab's first settings.
QStringList EngineRanking(const DividerRequest& given) {
    // The caller sets the ratio and, where needed, Vin or Vref. The copy adds what the tab starts
    // with: a total from 1000 to 1000000, ten results and the tolerance of E24. If the first
    // settings of the tab change, these lines have to change with them.
    DividerRequest request = given;
    request.TotalMin = Exact("1000");
    request.TotalMax = Exact("1000000");
    request.Top = 10;
    request.Tolerance = SeriesTolerance(Series::E24);
    QStringList rows;
    for (const DividerResult& result : SearchBestDividers(request, SeriesValues(Series::E24, {})))
        rows << QString::fromStdString(NetworkText(result.Top) + " / " + NetworkText(result.Bottom));
    return rows;
}

// Joins columns 1 and 2, the top and the bottom leg, in the same form as EngineRanking, so that
// the two lists can be compared row by row including their order.
QStringList ShownDividers(const DividerTab& tab) {
    QStringList rows;
    for (int row = 0; row < tab.Model().rowCount(); ++row)
        rows << tab.Model().index(row, 1).data().toString() + QStringLiteral(" / ") +
                    tab.Model().index(row, 2).data().toString();
    return rows;
}

// A window on its Divider tab, reached by the tab's access key.
DividerTab& OpenDivider(FinderSession& session) {
    // The key goes to the window and not to the tab, as the access key has to work from wherever
    // the focus is.
    QTest::keyClick(session.window.get(), Qt::Key_D, Qt::AltModifier);
    return *session.window->Divider();
}

} // namespace

// Each test opens a session of its own, so no text, mode or result carries over from one test to
// the next. After typing, a test waits for the results before it reads the table.
class DividerTabTest : public QObject {
    Q_OBJECT

private slots:
    // The two rows give the ratio once as a decimal and once as a fraction. 1/3 has no finite
    // decimal form, so it is handed on as the part 1 and the whole 3 and not as a rounded number.
    void typing_a_ratio_shows_the_engines_ranking_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("whole");
        QTest::newRow("decimal") << "0.33"
                                 << "0.33"
                                 << "1";
        QTest::newRow("fraction") << "1/3"
                                  << "1"
                                  << "3";
    }
    void typing_a_ratio_shows_the_engines_ranking() {
        QFETCH(QString, typed);
        QFETCH(QString, part);
        QFETCH(QString, whole);
        FinderSession session;
        QVERIFY(session.Open());
        DividerTab& tab = OpenDivider(session);
        QCOMPARE(session.window->Tabs()->currentWidget(), &tab);
        TypeInto(tab.Ratio()->Edit(), typed);
        QVERIFY(WaitForResults(tab));
        DividerRequest request;
        // The expected ratio is built from the two exact numbers of the row and does not go
        // through the text that was typed, so a misread ratio in the tab shows up as a different
        // ranking.
        request.Ratio =
            DividerRatio(Exact(part.toLatin1().constData()), Exact(whole.toLatin1().constData())).Value;
        const QStringList expected = EngineRanking(request);
        // Two empty lists would compare equal, so the expected ranking has to hold something
        // before the comparison means anything.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(ShownDividers(tab), expected);
        QCOMPARE(tab.Model().index(0, 5).data().toString(), QStringLiteral("—")); // no voltage given
        // The first row is the one drawn without any selection being made, so the drawing is
        // checked against its two legs.
        const QString top = tab.Model().index(0, 1).data().toString();
        const QString bottom = tab.Model().index(0, 2).data().toString();
        QCOMPARE(tab.Schematic()->Drawn(), QStringLiteral("Vin, %1, Vout, %2, ground").arg(top, bottom));
    }

    void vin_and_vout_give_the_ratio_and_the_output_band() {
        FinderSession session;
        QVERIFY(session.Open());
        DividerTab& tab = OpenDivider(session);
        QVERIFY(!tab.Vin()->isVisibleTo(&tab));
        tab.GivenBox()->setFocus(Qt::TabFocusReason);
        // One step down from Ratio selects Vin and Vout, which swaps the visible fields.
        QTest::keyClick(tab.GivenBox(), Qt::Key_Down);
        QVERIFY(tab.Vin()->isVisibleTo(&tab));
        QVERIFY(tab.Vout()->isVisibleTo(&tab));
        QVERIFY(!tab.Ratio()->isVisibleTo(&tab));
        // Tab from the mode goes on to Vin, then Vout.
        QTest::keyClick(tab.GivenBox(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tab.Vin()->Edit());
        TypeText(tab.Vin()->Edit(), QStringLiteral("12 V"));
        QTest::keyClick(tab.Vin()->Edit(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tab.Vout()->Edit());
        TypeText(tab.Vout()->Edit(), QStringLiteral("3.3"));
        QVERIFY(WaitForResults(tab));

        DividerRequest request;
        // The ratio of a divider is the output over the input, here 3.3 / 12 = 0.275.
        request.Ratio = DividerRatio(Exact("3.3"), Exact("12")).Value;
        // Vin does not change the ratio, but with it the request describes the same divider as the
        // tab does, whose voltage columns can then be filled.
        request.Vin = Exact("12");
        QCOMPARE(ShownDividers(tab), EngineRanking(request));
        QVERIFY2(tab.Model().index(0, 5).data().toString().endsWith(QStringLiteral(" V")),
                 qPrintable(tab.Model().index(0, 5).data().toString()));
        // Only the start is compared, because the value after it depends on the divider that ranks
        // first.
        QVERIFY2(tab.Band()->Drawn().startsWith(QStringLiteral("target 3.30000 V, value ")),
                 qPrintable(tab.Band()->Drawn()));
        QCOMPARE(tab.Vin()->Edit()->accessibleName(), QStringLiteral("Vin"));
        QCOMPARE(tab.Vout()->Edit()->accessibleName(), QStringLiteral("Vout"));
    }

    void vout_not_below_vin_is_marked_and_the_results_stay() {
        FinderSession session;
        QVERIFY(session.Open());
        DividerTab& tab = OpenDivider(session);
        tab.GivenBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tab.GivenBox(), Qt::Key_Down);
        TypeInto(tab.Vin()->Edit(), QStringLiteral("5"));
        TypeInto(tab.Vout()->Edit(), QStringLiteral("3"));
        QVERIFY(WaitForResults(tab));
        const QStringList before = ShownDividers(tab);
        QVERIFY(!before.isEmpty());
        // The key is added to the 3 already in the box, which makes 30.
        QTest::keyClick(tab.Vout()->Edit(), Qt::Key_0); // 30 V out of 5 V
        QVERIFY(WaitForResults(tab));
        QCOMPARE(tab.Vout()->Problem(), QStringLiteral("'30' is not below Vin '5'"));
        QCOMPARE(QAccessible::queryAccessibleInterface(tab.Vout()->Edit())->text(QAccessible::Description),
                 QStringLiteral("Invalid entry: ") + tab.Vout()->Problem());
        // The table must be the one for 3 V out of 5 V, not an empty one and not a ranking for the
        // bad entry.
        QCOMPARE(ShownDividers(tab), before);
        // A resistance where a voltage belongs.
        QTest::keyClick(tab.Vout()->Edit(), Qt::Key_Backspace);
        // After the backspace the box holds 3 again, so the whole text becomes "3 ohm".
        TypeText(tab.Vout()->Edit(), QStringLiteral(" ohm"));
        // The problem is read without waiting for results, so the mark has to be there as soon as
        // the text has changed.
        QVERIFY2(tab.Vout()->Problem().contains(QStringLiteral("is not a voltage")),
                 qPrintable(tab.Vout()->Problem()));
        QCOMPARE(ShownDividers(tab), before);
    }

    void results_kept_for_an_unreadable_input_name_the_input_they_answer_data() {
        // The number of key presses selects the way of giving the ratio: 0 stays at Ratio, 1 is
        // Vin and Vout, 2 is Vref and Vout. The typed texts have to follow the order in which Tab
        // reaches the fields of that mode.
        QTest::addColumn<int>("downs"); // from Ratio in the Given box
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("answered");
        QTest::newRow("a ratio") << 0 << QStringList{"1/3"} << "ratio 1/3";
        QTest::newRow("Vin and Vout") << 1 << QStringList{"12", "3.3"} << "12 V → 3.3 V";
        QTest::newRow("Vref and Vout") << 2 << QStringList{"0.8 V", "3.3"} << "Vref 0.8 V, Vout 3.3 V";
    }
    void results_kept_for_an_unreadable_input_name_the_input_they_answer() {
        QFETCH(int, downs);
        QFETCH(QStringList, typed);
        QFETCH(QString, answered);
        FinderSession session;
        QVERIFY(session.Open());
        DividerTab& tab = OpenDivider(session);
        tab.GivenBox()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(tab.GivenBox(), Qt::Key_Down);
        // Tab moves from the mode to the first field and then on to the next one, so the loop
        // needs no field names and also proves the tab order. It ends with the focus in the last
        // field, which the keys further down depend on.
        for (const QString& text : typed) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            TypeText(QApplication::focusWidget(), text);
        }
        QVERIFY(WaitForResults(tab));
        const int rows = tab.Model().rowCount();
        QVERIFY(rows > 0);
        // Remembered before the entry is spoiled, so that the end of the test can prove that the
        // normal colour comes back.
        const QColor text = tab.Table()->palette().color(QPalette::Text);
        // Action: a letter that makes the last box unreadable.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        QVERIFY(WaitForResults(tab));
        // Expected: the results stay, dimmed, named by the input they answer.
        QCOMPARE(tab.Model().rowCount(), rows);
        QCOMPARE(tab.StaleFor(), answered);
        QCOMPARE(session.window->Status(),
                 QStringLiteral("%1 best dividers for %2, the last input that could be read")
                     .arg(rows)
                     .arg(answered));
        // Table and drawing are dimmed by giving their normal text colour the value of the
        // disabled one. The widgets themselves are not checked for being disabled.
        QCOMPARE(tab.Table()->palette().color(QPalette::Text),
                 tab.Table()->palette().color(QPalette::Disabled, QPalette::Text));
        QCOMPARE(tab.Schematic()->palette().color(QPalette::WindowText),
                 tab.Schematic()->palette().color(QPalette::Disabled, QPalette::WindowText));
        // The dimming is only visible, so the same fact has to be in the description that a screen
        // reader gets.
        QCOMPARE(QAccessible::queryAccessibleInterface(tab.Table())->text(QAccessible::Description),
                 QStringLiteral("Results for %1, the last input that could be read").arg(answered));
        // Mending it takes the mark away.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QVERIFY(WaitForResults(tab));
        // An empty text means that the results answer the present input.
        QCOMPARE(tab.StaleFor(), QString());
        QCOMPARE(tab.Table()->palette().color(QPalette::Text), text);
        QVERIFY(session.window->Status().endsWith(QStringLiteral("best dividers, best first")));
        QCOMPARE(QAccessible::queryAccessibleInterface(tab.Table())->text(QAccessible::Description),
                 QStringLiteral("Results for %1").arg(answered));
    }

    void a_feedback_divider_takes_vref_and_vout() {
        FinderSession session;
        QVERIFY(session.Open());
        DividerTab& tab = OpenDivider(session);
        tab.GivenBox()->setFocus(Qt::TabFocusReason);
        // End jumps to the last way of giving the ratio, which is Vref and Vout.
        QTest::keyClick(tab.GivenBox(), Qt::Key_End);
        QVERIFY(tab.Vref()->isVisibleTo(&tab));
        QVERIFY(!tab.Vin()->isVisibleTo(&tab));
        TypeInto(tab.Vref()->Edit(), QStringLiteral("0.8"));
        TypeInto(tab.Vout()->Edit(), QStringLiteral("3.3"));
        QVERIFY(WaitForResults(tab));
        DividerRequest request;
        // In a feedback divider the midpoint is held at Vref, so the ratio is Vref over Vout: 0.8
        // / 3.3, about 0.242. Vout is the whole here, while in the mode with Vin it is the part.
        request.Ratio = DividerRatio(Exact("0.8"), Exact("3.3")).Value;
        request.Vref = Exact("0.8");
        QCOMPARE(ShownDividers(tab), EngineRanking(request));
    }

    void a_current_limit_needs_vin() {
        FinderSession session;
        QVERIFY(session.Open());
        DividerTab& tab = OpenDivider(session);
        // A ratio alone says nothing about a voltage, and without one no current through the
        // divider can be worked out.
        TypeInto(tab.Ratio()->Edit(), QStringLiteral("0.5"));
        tab.LimitBox()->setFocus(Qt::TabFocusReason);
        // One step down changes the limit from a total resistance to a current, and the fields
        // change places with it.
        QTest::keyClick(tab.LimitBox(), Qt::Key_Down);
        QVERIFY(tab.MaxCurrent()->isVisibleTo(&tab));
        QVERIFY(!tab.TotalMin()->isVisibleTo(&tab));
        TypeInto(tab.MaxCurrent()->Edit(), QStringLiteral("1 mA"));
        // The problem comes in the words of the command line options, although the user never
        // typed any.
        QCOMPARE(tab.MaxCurrent()->Problem(), QStringLiteral("--max-current needs --vin"));
    }

    void a_huge_supply_shows_compact_figures() {
        FinderSession session;
        QVERIFY(session.Open());
        DividerTab& tab = OpenDivider(session);
        tab.GivenBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tab.GivenBox(), Qt::Key_Down);
        // The two voltages give a ratio of 0.5, so the legs can be equal and the output is exactly
        // 5e98. Written out in plain digits it would take 99 of them.
        TypeInto(tab.Vin()->Edit(), QStringLiteral("1e99"));
        TypeInto(tab.Vout()->Edit(), QStringLiteral("5e98"));
        QVERIFY(WaitForResults(tab));
        QVERIFY(tab.Model().rowCount() > 0);
        // Vout, its band, the copied line and the band drawn: exponent form, a line's worth.
        tab.Table()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tab.Table(), Qt::Key_C, Qt::ControlModifier);
        // The four places make their texts separately, so each is checked: the voltage column, its
        // band column, the copied line and the drawn bar.
        const QStringList shown = {tab.Model().index(0, 5).data().toString(),
                                   tab.Model().index(0, 6).data().toString(),
                                   QApplication::clipboard()->text(), tab.Band()->Drawn()};
        for (const QString& text : shown) {
            QVERIFY2(text.contains(QStringLiteral("e+98 V")), qPrintable(text));
            // The limit of 120 characters would be passed as soon as two such figures in one text
            // were written out in full.
            QVERIFY2(text.size() < 120, qPrintable(text));
        }
        QCOMPARE(tab.Model().index(0, 5).data().toString(), QStringLiteral("5.00000e+98 V"));
    }

    void ctrl_c_copies_the_selected_divider() {
        FinderSession session;
        QVERIFY(session.Open());
        DividerTab& tab = OpenDivider(session);
        // A ratio of one half is chosen because two equal resistors meet it without any error, so
        // the end of the copied line is known.
        TypeInto(tab.Ratio()->Edit(), QStringLiteral("0.5"));
        QVERIFY(WaitForResults(tab));
        // The copy key acts on the table, so the table needs the focus, and no row is picked
        // first: the best divider must already be selected.
        tab.Table()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tab.Table(), Qt::Key_C, Qt::ControlModifier);
        // Equal legs make an exact half.
        QVERIFY2(QApplication::clipboard()->text().endsWith(QStringLiteral(": ratio 0.500000 (exact)")),
                 qPrintable(QApplication::clipboard()->text()));
        // Only the start and the end are fixed, so the test does not depend on which pair of equal
        // resistors ranks first.
        QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Rtop ")));
    }
};

QTEST_MAIN(DividerTabTest)
#include "divider_tab_test.moc"
