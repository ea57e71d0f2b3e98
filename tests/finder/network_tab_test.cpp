// The Network tab as a user drives it with the keyboard: typed targets to the engine's
// ranking, unreadable values marked at their fields while the results stay, stock files,
// the schematic and band of the selected result, reading order and accessible names.
#include "finder_test_support.h"

#include "band_bar.h"
#include "network_text.h"
#include "problem_label.h"
#include "schematic.h"
#include "value_field.h"
#include "value_set_chooser.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>

#include <sys/stat.h>

using namespace ohmpair;
using namespace ohmpair::testing;

namespace {

// The networks the engine ranks for a target over E24 with the tab's first settings.
QStringList EngineRanking(const char* target, int parts = 2, std::size_t top = 10) {
    NetworkRequest request;
    // The target is read by the exact reader as a resistance, so "3141.59" reaches the engine
    // without rounding through a floating-point number. Callers pass texts that can be read; the
    // result is used without looking for an error.
    request.Target = ReadExactValue(target, Quantity::Resistance).Value;
    request.MaxParts = parts;
    request.Top = top;
    // The tolerance is the one that goes with E24, and the empty limits below leave the series
    // whole. A test that changes Minimum, Maximum or the value set cannot use this ranking as its
    // measure.
    request.Tolerance = SeriesTolerance(Series::E24);
    QStringList texts;
    for (const NetworkResult& result : SearchBestNetworks(request, SeriesValues(Series::E24, {})))
        texts << QString::fromStdString(NetworkText(result.Net));
    return texts;
}

// Column 1 holds the network as text, in the same notation as NetworkText, so the list can be
// compared with EngineRanking directly. An empty table gives an empty list, which is why tests
// that compare before and after also check that there was something before.
QStringList ShownNetworks(const NetworkTab& tab) {
    QStringList texts;
    for (int row = 0; row < tab.Model().rowCount(); ++row)
        texts << tab.Model().index(row, 1).data().toString();
    return texts;
}

// The marker tells a widget without an accessible interface from one whose text is empty. The
// interface belongs to Qt's own cache and must not be deleted here.
QString AccessibleText(QObject* object, QAccessible::Text which) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(which) : QStringLiteral("<no interface>");
}

} // namespace

// These tests work through one FinderSession each, opened inside the test. Input goes in as key
// presses, WaitForResults lets the search finish, and only then are the table, the drawing and the
// messages looked at. Reading them earlier could show the results of the previous input.
class NetworkTabTest : public QObject {
    Q_OBJECT

private slots:
    void typing_a_target_shows_the_engines_ranking_data() {
        // All rows spell the same resistance, 1234 ohms, so one expected ranking serves for every
        // one of them and any difference comes from reading the text.
        QTest::addColumn<QString>("typed");
        QTest::newRow("digits") << "1234";
        QTest::newRow("rkm") << "1k234";
        QTest::newRow("prefix letter") << "1.234k";
        QTest::newRow("exponent") << "1.234e3";
        QTest::newRow("prefixed unit") << "1.234 kΩ";
        QTest::newRow("ohm in words") << "1234 ohm";
    }
    void typing_a_target_shows_the_engines_ranking() {
        QFETCH(QString, typed);
        // State: a fresh window, nothing typed.
        FinderSession session;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        // A fresh window has no target and so no rows. This shows that the rows checked below come
        // from the typing.
        QCOMPARE(tab.Model().rowCount(), 0);
        // Action: type the target; no button.
        TypeInto(tab.Target()->Edit(), typed);
        QVERIFY(WaitForResults(tab));
        // Expected: the engine's top ten, best first, the best selected and drawn.
        QCOMPARE(ShownNetworks(tab), EngineRanking("1234"));
        // 1300 × 24000 / 25300 is 1233.20 ohms, 0.80 below the target, and 0.80 / 1234 is 0.065 %.
        // The sign in the cell is the typographic minus, not the hyphen of the keyboard, so the
        // expected text has to use it too.
        QCOMPARE(tab.Model().index(0, 1).data().toString(), QStringLiteral("1k3 ‖ 24k"));
        QCOMPARE(tab.Model().index(0, 2).data().toString(), QStringLiteral("1233.20 Ω"));
        QCOMPARE(tab.Model().index(0, 3).data().toString(), QStringLiteral("−0.065 %"));
        QCOMPARE(tab.Target()->Problem(), QString());
        QCOMPARE(tab.Schematic()->Drawn(), QStringLiteral("1k3 ‖ 24k"));
    }

    void four_resistors_are_ranked_and_drawn() {
        FinderSession session;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        // Action: Resistors up to four, with the keyboard, then a target typed.
        tab.Parts()->setFocus(Qt::TabFocusReason);
        // End selects the last entry. The check after it pins that entry to 4, so a longer list
        // would fail there and not in the ranking.
        QTest::keyClick(tab.Parts(), Qt::Key_End);
        QCOMPARE(tab.Parts()->currentText(), QStringLiteral("4"));
        TypeInto(tab.Target()->Edit(), QStringLiteral("3141.59"));
        QVERIFY(WaitForResults(tab));
        // Expected: the engine's ranking, led by four resistors, the best drawn as it reads.
        const QStringList expected = EngineRanking("3141.59", 4);
        QCOMPARE(ShownNetworks(tab), expected);
        QVERIFY(!expected.isEmpty());
        // The comparison relies on the order of the enumeration: the arrangements of four
        // resistors have to start at Series4 and come last. A new kind with fewer resistors added
        // at the end would pass here by mistake.
        QCOMPARE(tab.Results().front().Net.Kind >= Topology::Series4, true);
        // The drawing is checked both by its number of values and by its text, so a network of
        // four that is drawn with a part missing does not pass.
        QCOMPARE(tab.Schematic()->DrawnValues().size(), 4);
        QCOMPARE(tab.Schematic()->Drawn(), expected.front());
    }

    void limits_reach_the_search() {
        FinderSession session;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        TypeInto(tab.Target()->Edit(), QStringLiteral("1234"));
        // Three resistors, chosen with the keyboard.
        tab.Parts()->setFocus(Qt::TabFocusReason);
        // The list starts at two resistors, so one Down gives three. The target stays as typed,
        // and the changed limit alone has to start a new search.
        QTest::keyClick(tab.Parts(), Qt::Key_Down);
        QCOMPARE(tab.Parts()->currentText(), QStringLiteral("3"));
        QVERIFY(WaitForResults(tab));
        QCOMPARE(ShownNetworks(tab), EngineRanking("1234", 3));
        // Fewer rows.
        tab.Count()->setFocus(Qt::TabFocusReason);
        // Selecting the old number first makes the typed 3 replace it. Without that, the digit
        // would be added to the number already there.
        QTest::keyClick(tab.Count(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(tab.Count(), QStringLiteral("3"));
        QVERIFY(WaitForResults(tab));
        // The limit of three resistors is still set, so the third argument only shortens the
        // ranking to its first three networks.
        QCOMPARE(ShownNetworks(tab), EngineRanking("1234", 3, 3));
    }

    void an_exact_hit_is_marked_exact() {
        FinderSession session;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        // 4k7 is itself a value of E24, so a single resistor meets the target and comes first. The
        // error column then shows a word in bold instead of a percentage.
        TypeInto(tab.Target()->Edit(), QStringLiteral("4k7"));
        QVERIFY(WaitForResults(tab));
        QCOMPARE(tab.Model().index(0, 1).data().toString(), QStringLiteral("4k7"));
        QCOMPARE(tab.Model().index(0, 3).data().toString(), QStringLiteral("exact"));
        QVERIFY(tab.Model().index(0, 3).data(Qt::FontRole).value<QFont>().bold());
    }

    void column_titles_fit_and_stay_plain_when_a_row_is_selected() {
        FinderSession session;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        TypeInto(tab.Target()->Edit(), QStringLiteral("4k7"));
        QVERIFY(WaitForResults(tab));
        // The row is selected explicitly, because a selection is what would make a header
        // highlight its sections with a bold and wider font.
        tab.Table()->selectRow(0);
        QHeaderView* header = tab.Table()->horizontalHeader();
        // Whole rows are selected, so no title turns bold and the plain measure holds.
        QVERIFY(!header->highlightSections());
        for (int column = 0; column < tab.Model().columnCount(); ++column) {
            // The width is measured with the header's own font. A title wider than its section
            // would be cut, and the failure prints which one it was.
            const QString title = tab.Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            QVERIFY2(header->sectionSize(column) >= header->fontMetrics().horizontalAdvance(title),
                     qPrintable(title));
        }
    }

    void an_unreadable_value_marks_its_field_and_keeps_the_results_data() {
        // The field is given by its accessible name, and the typed text is added to what the box
        // holds. Target already has 1234, so its messages quote "1234x" and "1234 V"; the other
        // boxes are empty, so theirs quote the typed text alone.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("target with letters") << "Target"
                                             << "x"
                                             << "'1234x' is not a value";
        QTest::newRow("target as a voltage") << "Target"
                                             << " V"
                                             << "'1234 V' is not a resistance";
        QTest::newRow("minimum") << "Minimum"
                                 << "abc"
                                 << "'abc' is not a value";
        QTest::newRow("tolerance") << "Tolerance"
                                   << "5k"
                                   << "'5k' is not a percentage";
        // The list has one good entry and one bad one. The message quotes only the bad entry, so
        // the user sees which part to mend.
        QTest::newRow("exclusion") << "Exclude"
                                   << "4k7, q"
                                   << "'q' is not a value";
    }
    void an_unreadable_value_marks_its_field_and_keeps_the_results() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // State: results for 1234.
        FinderSession session;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        TypeInto(tab.Target()->Edit(), QStringLiteral("1234"));
        QVERIFY(WaitForResults(tab));
        const QStringList before = ShownNetworks(tab);
        QVERIFY(!before.isEmpty());
        // The row's name is matched against the five fields that take free text. A misspelled name
        // leaves the pointer null, and the check after the loop stops the test before it is used.
        ValueField* box = nullptr;
        for (ValueField* candidate : {tab.Target(), tab.Min(), tab.Max(), tab.Tolerance(), tab.Excluded()})
            if (candidate->Edit()->accessibleName() == field)
                box = candidate;
        QVERIFY(box);
        // The spy is set up before the first bad key, so it counts every announcement from then
        // on. The colour is taken now as well, while the results are current, for the comparison
        // with the dimmed and the restored state.
        QSignalSpy announced(box->findChild<ProblemLabel*>(), &ProblemLabel::Announced);
        const QColor text = tab.Table()->palette().color(QPalette::Text);
        // Action: type the bad text at the end of the field.
        box->Edit()->setFocus(Qt::TabFocusReason);
        // End drops the selection that focus by Tab may have made, so the 1234 in Target is added
        // to and not overwritten.
        QTest::keyClick(box->Edit(), Qt::Key_End);
        TypeText(box->Edit(), typed);
        QVERIFY(WaitForResults(tab));
        // Expected: the message under the field, said with it and announced once as it
        // appeared, not at each key after; the results as they were.
        QVERIFY2(box->Problem().startsWith(message), qPrintable(box->Problem()));
        // The description is what a screen reader says along with the field, so the reason is
        // heard there and is not only visible as a label.
        QCOMPARE(AccessibleText(box->Edit(), QAccessible::Description),
                 QStringLiteral("Invalid entry: ") + box->Problem());
        QVERIFY(box->findChild<QLabel*>()->isVisible());
        // A text such as "abc" is bad after each of its three keys, yet there is one announcement.
        // Repeating it at every key would talk over the typing.
        QCOMPARE(announced.size(), 1);
        QCOMPARE(ShownNetworks(tab), before);
        QVERIFY(!box->Edit()->styleSheet().isEmpty());
        // The results are dimmed and named as those of 1234, on view and to a screen reader.
        QCOMPARE(tab.StaleFor(), QStringLiteral("1234"));
        const QString caption = QStringLiteral("Results for 1234, the last input that could be read");
        QCOMPARE(tab.Table()->palette().color(QPalette::Text),
                 tab.Table()->palette().color(QPalette::Disabled, QPalette::Text));
        // The disabled colour must differ from the earlier one; if the two were the same, the
        // comparison above would pass without any dimming.
        QVERIFY(tab.Table()->palette().color(QPalette::Text) != text);
        QCOMPARE(tab.Band()->palette().color(QPalette::WindowText),
                 tab.Band()->palette().color(QPalette::Disabled, QPalette::WindowText));
        QCOMPARE(AccessibleText(tab.Table(), QAccessible::Description), caption);
        // The caption is found by its text among the visible labels. The pointer is kept, so that
        // the same label can be checked for its plain wording after the text is mended.
        QLabel* shownCaption = nullptr;
        for (QLabel* label : tab.findChildren<QLabel*>())
            if (label->text() == caption && label->isVisible())
                shownCaption = label;
        QVERIFY(shownCaption);
        QCOMPARE(session.window->Status(),
                 QStringLiteral("10 best networks for 1234, the last input that could be read"));
        // Mending the text clears the marks.
        for (qsizetype i = 0; i < typed.size(); ++i)
            QTest::keyClick(box->Edit(), Qt::Key_Backspace);
        // The mark is gone at the last Backspace, before the search has been waited for. The
        // results' own marks are checked after the wait, since they depend on new results.
        QCOMPARE(box->Problem(), QString());
        QCOMPARE(box->Edit()->styleSheet(), QString());
        QVERIFY(WaitForResults(tab));
        QCOMPARE(tab.StaleFor(), QString());
        QCOMPARE(tab.Table()->palette().color(QPalette::Text), text);
        QCOMPARE(shownCaption->text(), QStringLiteral("Results for 1234"));
        QCOMPARE(AccessibleText(tab.Table(), QAccessible::Description), QStringLiteral("Results for 1234"));
        QCOMPARE(session.window->Status(), QStringLiteral("10 best networks, best first"));
        // The count is still one: taking the problem away is not announced.
        QCOMPARE(announced.size(), 1);
    }

    void an_empty_range_says_why_nothing_is_shown() {
        FinderSession session;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        TypeInto(tab.Target()->Edit(), QStringLiteral("1234"));
        QVERIFY(WaitForResults(tab));
        // A range with no E24 value in it: nothing to search, and the status line says why.
        TypeInto(tab.Min()->Edit(), QStringLiteral("1234"));
        TypeInto(tab.Max()->Edit(), QStringLiteral("1234"));
        QVERIFY(WaitForResults(tab));
        QCOMPARE(tab.Model().rowCount(), 0);
        QCOMPARE(session.window->Status(), QStringLiteral("no network: E24 has no values left in the range"));
        // A range upside down is marked at its upper end, as ohmpair-cli and the page say it.
        tab.Min()->Edit()->setFocus(Qt::TabFocusReason);
        // Minimum becomes 2000 ohms while Maximum is still 1234. Although Minimum was the field
        // just edited, the problem is shown at Maximum.
        QTest::keyClick(tab.Min()->Edit(), Qt::Key_A, Qt::ControlModifier);
        TypeText(tab.Min()->Edit(), QStringLiteral("2k"));
        QVERIFY(WaitForResults(tab));
        QCOMPARE(tab.Max()->Problem(), QStringLiteral("--min is above --max"));
    }

    void an_empty_range_of_a_design_names_the_design() {
        FinderSession session;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        TypeInto(tab.Target()->Edit(), QStringLiteral("1234"));
        ChooseDesign(session, tab.ValueSet(), QStringLiteral(OHMPAIR_DESIGN_FIXTURES "/amplifier.kicad_sch"));
        QVERIFY(WaitForResults(tab));
        // The design has to give results first. Otherwise the empty table below could come from a
        // design that was never read.
        QVERIFY(tab.Model().rowCount() > 0);
        // No value of the design between 1234 and 1234: the reason ohmpair-cli gives for --design.
        TypeInto(tab.Min()->Edit(), QStringLiteral("1234"));
        TypeInto(tab.Max()->Edit(), QStringLiteral("1234"));
        QVERIFY(WaitForResults(tab));
        QCOMPARE(tab.Model().rowCount(), 0);
        // The wording differs from that for a series: it speaks of the designs, so the user knows
        // the range was applied to the chosen file's values and not to E24.
        QCOMPARE(session.window->Status(),
                 QStringLiteral("no network: the designs have no values left in the range"));
    }

    void a_stock_file_gives_the_values() {
        FinderSession session;
        const QString path = session.Path(QStringLiteral("drawer.txt"));
        // A line holds a value and, if given, how many there are: two of 1k, one of 470 ohms and
        // no number for 3k3. The first line is a comment and must be passed over.
        QVERIFY(WriteFile(path, "# my drawer\n1k 2\n3k3\n470R 1\n"));
        // The path is set before the window opens, so the file dialog has its answer ready when
        // the last entry of the list asks for it.
        session.files.stockPath = path;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        TypeInto(tab.Target()->Edit(), QStringLiteral("940"));
        // Action: the last entry of the value set opens the (answered) file dialog.
        tab.ValueSet()->SeriesBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tab.ValueSet()->SeriesBox(), Qt::Key_End);
        QCOMPARE(session.files.opened, 1);
        QVERIFY(WaitForResults(tab));
        // Expected: only the drawer's values, each used no more than it holds (one 470 R).
        QCOMPARE(tab.ValueSet()->Problem(), QString());
        // Two resistors of 470 ohms in series would hit 940 exactly, but the drawer has one. The
        // best that is left is a single 1k, 60 ohms off, which shows that the count limits the
        // search.
        QCOMPARE(tab.Model().index(0, 1).data().toString(), QStringLiteral("1k"));
        QCOMPARE(tab.ValueSet()->StockPath(), path);
        for (const QString& network : ShownNetworks(tab))
            QVERIFY2(!network.contains(QStringLiteral("470 + 470")), qPrintable(network));
    }

    void a_stock_file_with_a_bad_line_names_the_line() {
        FinderSession session;
        const QString good = session.Path(QStringLiteral("good.txt"));
        const QString bad = session.Path(QStringLiteral("bad.txt"));
        // The values of the two files differ in 2k2, which only the second has. Its appearance at
        // the end proves that the mended file is in use.
        QVERIFY(WriteFile(good, "1k\n3k3\n"));
        QVERIFY(WriteFile(bad, "1k\n2k2\nbanana\n"));
        session.files.stockPath = good;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        TypeInto(tab.Target()->Edit(), QStringLiteral("1234"));
        tab.ValueSet()->SeriesBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tab.ValueSet()->SeriesBox(), Qt::Key_End);
        QVERIFY(WaitForResults(tab));
        const QStringList before = ShownNetworks(tab);
        // Action: choose the bad file with the Choose button's access key.
        QSignalSpy announced(tab.ValueSet()->findChild<ProblemLabel*>(), &ProblemLabel::Announced);
        session.files.stockPath = bad;
        QTest::keyClick(session.window.get(), Qt::Key_H, Qt::AltModifier);
        QTRY_COMPARE(session.files.opened, 2); // a button pressed by its key clicks after a blink
        QVERIFY(WaitForResults(tab));
        // Expected: the line named in the window and said with the box; the good stock stays.
        QVERIFY2(tab.ValueSet()->Problem().startsWith(QStringLiteral("Line 3:")),
                 qPrintable(tab.ValueSet()->Problem()));
        // The chooser's box carries the whole problem as its description, and the announcement has
        // the same text, so all ways of learning it agree.
        QCOMPARE(AccessibleText(tab.ValueSet()->SeriesBox(), QAccessible::Description),
                 tab.ValueSet()->Problem());
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced[0][0].toString(), tab.ValueSet()->Problem());
        QCOMPARE(ShownNetworks(tab), before);
        // Mending the file and reloading it clears the report.
        QVERIFY(WriteFile(bad, "1k\n2k2\n"));
        // Alt+O reads again the file that was refused, not the good one still in use. The chooser
        // therefore has to remember the path of the last choice even when it could not take its
        // values.
        QTest::keyClick(session.window.get(), Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(tab.ValueSet()->Problem(), QString());
        QVERIFY(WaitForResults(tab));
        // The two parts in series make 3200 ohms and in parallel 687.5, both far from 1234. The
        // test asks only that one of them is listed, since its subject is the values and not their
        // ranking.
        QVERIFY(ShownNetworks(tab).contains(QStringLiteral("1k + 2k2")) ||
                ShownNetworks(tab).contains(QStringLiteral("1k ‖ 2k2")));
    }

    void a_file_that_is_no_readable_stock_list_is_refused_data() {
        // The problem column is a part of the message and not the whole, because the full text
        // also depends on the session's folder.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << QStringLiteral("gone.txt") << QStringLiteral("Cannot read");
        // A FIFO would hold the window until something writes to it; a device may never end.
        QTest::newRow("fifo") << QStringLiteral("fifo") << QStringLiteral("is not a regular file");
        QTest::newRow("device") << QStringLiteral("/dev/zero") << QStringLiteral("is not a regular file");
        // A regular file is read up to the limit of a stock list, no further.
        QTest::newRow("too big") << QStringLiteral("big.txt")
                                 << QStringLiteral("is too big for a stock list");
    }

    void a_file_that_is_no_readable_stock_list_is_refused() {
        QFETCH(QString, file);
        QFETCH(QString, problem);
        FinderSession session;
        // A name that starts with a slash is taken as it stands, for the device; the others are
        // placed in the session's own folder. For "gone.txt" nothing is created there.
        const QString path = file.startsWith(u'/') ? file : session.Path(file);
        if (file == QStringLiteral("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (file == QStringLiteral("big.txt")) {
            // One byte more than the limit is the smallest size that must be refused. Resizing
            // gives the file its length without writing the content, and the inner scope closes it
            // before the window reads it.
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(static_cast<qint64>(LargestStockText) + 1));
        }
        session.files.stockPath = path;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        TypeInto(tab.Target()->Edit(), QStringLiteral("1234"));
        QVERIFY(WaitForResults(tab));
        const QStringList before = ShownNetworks(tab);
        tab.ValueSet()->SeriesBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tab.ValueSet()->SeriesBox(), Qt::Key_End);
        // Expected: the reason at the chooser, which stays on the set the results come from.
        QVERIFY2(tab.ValueSet()->Problem().contains(problem), qPrintable(tab.ValueSet()->Problem()));
        QVERIFY2(tab.ValueSet()->Problem().endsWith(QStringLiteral("; still using E24")),
                 qPrintable(tab.ValueSet()->Problem()));
        // The key moved the list to its last entry, but the file was refused, so the list has to
        // go back to E24. Left where it was, it would name a set the results do not come from.
        QCOMPARE(tab.ValueSet()->SeriesBox()->currentText(), QStringLiteral("E24"));
        QVERIFY(WaitForResults(tab));
        QCOMPARE(ShownNetworks(tab), before);
    }

    void a_cancelled_file_dialog_leaves_the_chooser_on_the_set_in_use() {
        FinderSession session; // the dialog answers nothing: cancelled
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        tab.ValueSet()->SeriesBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tab.ValueSet()->SeriesBox(), Qt::Key_End);
        // The count shows that the dialog was really asked. Without it, a list that ignored the
        // key would also still say E24.
        QCOMPARE(session.files.opened, 1);
        QCOMPARE(tab.ValueSet()->SeriesBox()->currentText(), QStringLiteral("E24"));
        // Cancelling is reported in the same place as a bad file and with the same ending, so the
        // user learns which set applies.
        QCOMPARE(tab.ValueSet()->Problem(), QStringLiteral("No stock file chosen; still using E24"));
    }

    void the_stock_path_shows_the_files_name() {
        FinderSession session;
        const QString folder =
            session.Path(QStringLiteral("a-rather-long-folder-name-for-parts/and-another-level"));
        // Both levels of the folder are made at once. They are long on purpose, so that the path
        // does not fit into the field and has to be shortened.
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/drawer-of-resistors.txt");
        QVERIFY(WriteFile(path, "1k\n2k2\n"));
        session.files.stockPath = path;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        tab.ValueSet()->SeriesBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tab.ValueSet()->SeriesBox(), Qt::Key_End);
        auto* box = tab.ValueSet()->findChild<QLineEdit*>();
        QVERIFY(box != nullptr);
        // The tooltip holds the full path with the separators of the platform, so what is cut from
        // the field can still be read.
        QCOMPARE(box->toolTip(), QDir::toNativeSeparators(path));
        // Cut in the middle: the name of the file stays whole.
        QVERIFY2(box->text().endsWith(QStringLiteral("drawer-of-resistors.txt")),
                 qPrintable(box->text() + QStringLiteral(" width %1").arg(box->width())));
        // The text ending in the file's name is not enough, as the field might be too narrow to
        // show it. The width has to hold the name by itself.
        QVERIFY(box->width() >=
                box->fontMetrics().horizontalAdvance(QStringLiteral("drawer-of-resistors.txt")));
    }

    void arrows_select_and_draw_another_result() {
        FinderSession session;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        TypeInto(tab.Target()->Edit(), QStringLiteral("1234"));
        QVERIFY(WaitForResults(tab));
        tab.Table()->setFocus(Qt::TabFocusReason);
        // The best result is selected after a search, so one Down leads from row 0 to row 1. The
        // drawing and the band must follow the selection without any other action.
        QTest::keyClick(tab.Table(), Qt::Key_Down);
        QCOMPARE(tab.Table()->currentIndex().row(), 1);
        const QString second = tab.Model().index(1, 1).data().toString();
        QCOMPARE(tab.Schematic()->Drawn(), second);
        QCOMPARE(AccessibleText(tab.Schematic(), QAccessible::Description), second);
        QCOMPARE(AccessibleText(tab.Schematic(), QAccessible::Name), QStringLiteral("Schematic"));
        // The band's text starts with the target, which is the same for every row. The value after
        // it depends on the selected network and is left out of the comparison.
        QVERIFY2(tab.Band()->Drawn().startsWith(QStringLiteral("target 1234.00 Ω, value ")),
                 qPrintable(tab.Band()->Drawn()));
        QCOMPARE(AccessibleText(tab.Band(), QAccessible::Description), tab.Band()->Drawn());
    }

    void boxes_take_their_labels_names_and_tab_in_reading_order() {
        FinderSession session;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        // This list is the reading order, and names below runs parallel to it. A new input has to
        // be added to both at the same position, or the walk with Tab at the end fails at the
        // first box after it.
        const QList<QWidget*> order = {tab.Target()->Edit(),
                                       tab.ValueSet()->SeriesBox(),
                                       tab.Parts(),
                                       tab.Topologies(),
                                       tab.Min()->Edit(),
                                       tab.Max()->Edit(),
                                       tab.Tolerance()->Edit(),
                                       tab.Excluded()->Edit(),
                                       tab.Count(),
                                       tab.Table()};
        const QStringList names = {"Target",  "Value set", "Resistors", "Topology", "Minimum",
                                   "Maximum", "Tolerance", "Exclude",   "Show",     "Networks"};
        // Each box is named by its label, whose access key leads to it.
        for (int i = 0; i < order.size(); ++i) {
            QCOMPARE(order[i]->accessibleName(), names[i]);
            // The name a screen reader gets is compared for the line edits only; the other widgets
            // are checked by the property alone.
            if (qobject_cast<QLineEdit*>(order[i]))
                QCOMPARE(AccessibleText(order[i], QAccessible::Name), names[i]);
            if (order[i] == tab.Table())
                continue;
            QStringList labels;
            // A label belongs to a box when the box is its buddy, which is also what makes the
            // access key work. The ampersand that marks the key is removed before comparing, and
            // the colon stays, as in "Target:".
            for (QLabel* label : tab.findChildren<QLabel*>())
                if (label->buddy() == order[i])
                    labels << label->text().remove(QLatin1Char('&'));
            QVERIFY2(labels.contains(names[i] + QLatin1Char(':')), qPrintable(labels.join(QLatin1Char('|'))));
        }
        tab.Target()->Edit()->setFocus(Qt::TabFocusReason);
        for (int i = 1; i < order.size(); ++i) {
            // Each key goes to the widget that has the focus at that moment, so the walk follows
            // the real chain and stops at the first box out of order.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        // An access key on a label moves to its box.
        QTest::keyClick(session.window.get(), Qt::Key_L, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), tab.Tolerance()->Edit());
    }

    void result_cells_are_readable_through_accessibility() {
        FinderSession session;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        TypeInto(tab.Target()->Edit(), QStringLiteral("1234"));
        QVERIFY(WaitForResults(tab));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(tab.Table());
        QVERIFY(table && table->tableInterface());
        // Row 0 and column 1 are numbered as in the model, so this is the best network's text. Its
        // accessible name has to contain what is on view for the results to be readable without
        // seeing them.
        QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 1);
        QVERIFY(cell);
        QVERIFY2(cell->text(QAccessible::Name).contains(QStringLiteral("1k3 ‖ 24k")),
                 qPrintable(cell->text(QAccessible::Name)));
    }

    void clearing_the_target_clears_the_results() {
        FinderSession session;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        // The target is two characters long, so two Backspaces empty it. The text in between, "1",
        // is still a readable target.
        TypeInto(tab.Target()->Edit(), QStringLiteral("12"));
        QVERIFY(WaitForResults(tab));
        QVERIFY(tab.Model().rowCount() > 0);
        QTest::keyClick(tab.Target()->Edit(), Qt::Key_Backspace);
        QTest::keyClick(tab.Target()->Edit(), Qt::Key_Backspace);
        QVERIFY(WaitForResults(tab));
        // An empty target is an unfinished form and not an error: the table and the drawing are
        // emptied, and no problem is shown. Text that cannot be read is treated differently and
        // keeps the last results.
        QCOMPARE(tab.Model().rowCount(), 0);
        QCOMPARE(tab.Schematic()->Drawn(), QString());
        QCOMPARE(tab.Target()->Problem(), QString());
    }
};

// The macro's main() creates the application object that widgets, focus and accessibility need.
// The include after it brings in the moc output for the class, which is defined here and not in a
// header.
QTEST_MAIN(NetworkTabTest)
#include "network_tab_test.moc"
