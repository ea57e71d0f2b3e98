// The finder window around its tabs: copying a result and the table, CSV export and its
// failures, and the settings file that brings the inputs back, ignored when damaged.
#include "finder_test_support.h"

#include "divider_tab.h"
#include "problem_label.h"
#include "schematic.h"
#include "value_field.h"
#include "value_set_chooser.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace ohmpair;
using namespace ohmpair::testing;

namespace {

// A file that cannot be opened gives a marker text instead of an empty array, so a failed
// comparison tells it apart from a file that exists but is empty.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A window with results for 1234 on view.
bool OpenWith1234(FinderSession& session) {
    // The helper reports failure through its result because QVERIFY inside it would return only
    // from the helper and let the test run on. Callers wrap the call in QVERIFY.
    if (!session.Open())
        return false;
    TypeInto(session.Network().Target()->Edit(), QStringLiteral("1234"));
    // The wait comes first in the chain, so the row count and the status text are read only after
    // the search has ended.
    return WaitForResults(session.Network()) && session.Network().Model().rowCount() == 10 &&
           session.window->Status() == QStringLiteral("10 best networks, best first");
}

// A window that chose a stock file at the path, closed so its settings remember it.
bool ChooseStockAndClose(FinderSession& session, const QString& stock) {
    // The answer of the file dialog has to be in place before the End key below, because choosing
    // the last item asks for the file at once.
    session.files.stockPath = stock;
    if (!WriteFile(stock, "1k\n2k2\n") || !session.Open())
        return false;
    session.Network().ValueSet()->SeriesBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(session.Network().ValueSet()->SeriesBox(), Qt::Key_End);
    // Closing and then destroying the window stands for the end of a run. The session keeps its
    // folder and settings file, so the next Open() builds a new window that reads what this one
    // stored.
    session.window->close();
    session.window.reset();
    return true;
}

} // namespace

// Each test owns a FinderSession and with it a fresh temporary folder, so settings do not leak
// from one test to the next. A restart is played by closing and resetting the window and calling
// Open() on the same session; pointers and references into the old window are dead after the
// reset. The clipboard is shared by the tests.
class FinderWindowTest : public QObject {
    Q_OBJECT

private slots:
    void the_status_line_is_readable_through_accessibility() {
        FinderSession session;
        QVERIFY(OpenWith1234(session));
        // What a screen reader finds in the status bar: the message, not only its name.
        const auto statusText = [&] {
            // Gathers the accessible name of each direct child of the status bar. The interface is
            // asked for anew on each call, and if there is none the list stays empty, so the
            // checks below fail instead of crashing.
            QStringList texts;
            QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(session.window->statusBar());
            for (int i = 0; bar && i < bar->childCount(); ++i)
                texts << bar->child(i)->text(QAccessible::Name);
            return texts;
        };
        QVERIFY2(statusText().contains(QStringLiteral("10 best networks, best first")),
                 qPrintable(statusText().join(QLatin1Char('|'))));
        QTableView* table = session.Network().Table();
        table->setFocus(Qt::TabFocusReason);
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        // The first row is copied without moving the selection. Its figures follow from 1300 *
        // 24000 / 25300 = 1233.2016, which is 0.0647 % below 1234.
        QVERIFY2(statusText().contains(QStringLiteral("Copied: 1k3 ‖ 24k = 1233.20 Ω (−0.065 %)")),
                 qPrintable(statusText().join(QLatin1Char('|'))));
        QCOMPARE(session.window->Status(), QStringLiteral("Copied: 1k3 ‖ 24k = 1233.20 Ω (−0.065 %)"));
    }

    void a_long_status_message_leaves_the_window_as_wide_as_it_was() {
        FinderSession session;
        QVERIFY(OpenWith1234(session));
        const int width = session.window->width();
        // A folder name of 300 letters that does not exist does two jobs: it makes the export
        // fail, and it makes a path long enough to stretch the window if a label asked for its
        // full width.
        session.files.csvPath = session.Path(QString(300, QLatin1Char('n')) + QStringLiteral("/out.csv"));
        QTest::keyClick(session.window.get(), Qt::Key_E, Qt::ControlModifier);
        QVERIFY(session.window->Status().startsWith(QStringLiteral("Could not write ")));
        // Lets the event loop run so that pending layout requests take effect before the width is
        // read.
        QTest::qWait(1);
        QCOMPARE(session.window->width(), width);
        // The width alone could stay the same while the layout already demanded more, so the
        // minimum must also remain below it.
        QVERIFY(session.window->minimumSizeHint().width() < width);
    }

    void every_combo_box_is_labelled_by_its_form_label() {
        FinderSession session;
        QVERIFY(session.Open());
        // Called for its effect: the Divider tab is built on demand, and its four combo boxes must
        // exist before the search for children. With the three of the Network tab that makes
        // seven.
        session.window->Divider();
        const QList<QComboBox*> boxes = session.window->findChildren<QComboBox*>();
        QCOMPARE(boxes.size(), 7); // value set, resistors, topology; given, value set, per leg, limit
        for (QComboBox* box : boxes) {
            // Qt names a combo box on this desktop by its value; its label comes by the relation.
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
            QVERIFY(face);
            // The relation is followed from the box to its label, and the label must in turn have
            // this box as its buddy. A label tied to a neighbouring box would fail the second
            // check.
            const auto labels = face->relations(QAccessible::Label);
            QVERIFY2(labels.size() == 1, qPrintable(box->accessibleName()));
            auto* label = qobject_cast<QLabel*>(labels[0].first->object());
            QVERIFY(label && label->buddy() == box);
            const QString name = labels[0].first->text(QAccessible::Name);
            QCOMPARE(name, box->accessibleName() + QLatin1Char(':'));
            // Keeps the label from merely repeating the selected value, which would satisfy the
            // check above if the accessible name were that value too.
            QVERIFY(name != box->currentText() + QLatin1Char(':'));
        }
    }

    void ctrl_c_copies_the_selected_result_as_one_line() {
        FinderSession session;
        QVERIFY(OpenWith1234(session));
        QTableView* table = session.Network().Table();
        table->setFocus(Qt::TabFocusReason);
        // Emptied first so that a text left by an earlier copy cannot pass for the result of this
        // one.
        QApplication::clipboard()->clear();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1k3 ‖ 24k = 1233.20 Ω (−0.065 %)"));
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        // Row 1, column 1 is the network of the second result. Only the start of the line is
        // compared, so the test does not depend on that result's figures.
        QVERIFY(QApplication::clipboard()->text().startsWith(
            session.Network().Model().index(1, 1).data().toString() + QStringLiteral(" = ")));
    }

    // The same keys mean different things by focus: in the table they copy a result line, in a
    // line edit the selected text. Select-all comes first because a line edit copies nothing
    // without a selection.
    void ctrl_c_in_a_box_copies_the_box_text() {
        FinderSession session;
        QVERIFY(OpenWith1234(session));
        QLineEdit* box = session.Network().Target()->Edit();
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1234"));
    }

    void copy_table_puts_every_row_under_a_header() {
        FinderSession session;
        QVERIFY(OpenWith1234(session));
        QTest::keyClick(session.Network().Table(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        // The text ends in a line break, and skipping empty parts drops the piece after it,
        // leaving one header and ten rows, eleven lines.
        const QStringList lines =
            QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines[0], QStringLiteral("#\tNetwork\tValue\tError\tWorst-case band\tSpread"));
        // Fixed up to the error column; the band and spread that follow are left open.
        QVERIFY2(lines[1].startsWith(QStringLiteral("1\t1k3 ‖ 24k\t1233.20 Ω\t−0.065 %\t")),
                 qPrintable(lines[1]));
    }

    void export_writes_csv_to_the_chosen_file() {
        FinderSession session;
        QVERIFY(OpenWith1234(session));
        session.files.csvPath = session.Path(QStringLiteral("out.csv"));
        // The shortcut asks the fake chooser for a path and gets csvPath at once, so no dialog
        // blocks the test.
        QTest::keyClick(session.window.get(), Qt::Key_E, Qt::ControlModifier);
        const QList<QByteArray> lines = ReadAll(session.files.csvPath).split('\n');
        // Splitting at LF leaves the CR on each line, hence the one at the end of the expected
        // header. The exact comparison also means that the file starts with no byte order mark.
        QCOMPARE(
            lines[0],
            QByteArray("rank,network,value_ohm,error_percent,worst_low_ohm,worst_high_ohm,spread_percent\r"));
        // The CSV carries far more digits than the table: 1233.201581027668 here against 1233.20 Ω
        // on screen. The network is written as UTF-8 bytes.
        QVERIFY2(lines[1].startsWith("1,1k3 ‖ 24k,1233.201581027668,"), lines[1].constData());
        QCOMPARE(lines.size(), 12); // ten rows and the empty piece after the last line end
        QVERIFY(session.window->Status().startsWith(QStringLiteral("Wrote ")));
    }

    void a_failed_export_is_reported_and_leaves_no_file() {
        FinderSession session;
        QVERIFY(OpenWith1234(session));
        const QString path = session.Path(QStringLiteral("no such folder/out.csv"));
        // Calls WriteCsv directly, so the result of the write can be checked as well as the status
        // text. The missing parent folder makes the write fail, and it must not be created on the
        // way.
        QVERIFY(!session.window->WriteCsv(path));
        QVERIFY2(session.window->Status().startsWith(QStringLiteral("Could not write ")),
                 qPrintable(session.window->Status()));
        QVERIFY(!QFile::exists(path));
        // A file already there is not touched by a failed write either: a folder in the way.
        const QString folder = session.Path(QStringLiteral("taken.csv"));
        // A folder with the target's own name blocks the write in a different way: the parent
        // exists, but the path cannot be opened as a file.
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!session.window->WriteCsv(folder));
        QVERIFY(QFileInfo(folder).isDir());
    }

    void the_menu_overflow_button_has_its_arrow() {
        // Shown only when the menus do not fit; its icon is drawn then.
        FinderSession session;
        QVERIFY(session.Open());
        // The button is a child of the menu bar even while hidden, so it can be found without
        // squeezing the window.
        auto* more = session.window->menuBar()->findChild<QToolButton*>();
        QVERIFY(more != nullptr);
        const QImage arrow = more->icon().pixmap(QSize(16, 16)).toImage();
        QVERIFY(!arrow.isNull());
        // A pixmap can have a size and still be fully transparent, so isNull is not enough. The
        // scan stops at the first pixel with any opacity.
        bool drawn = false;
        for (int y = 0; y < arrow.height() && !drawn; ++y)
            for (int x = 0; x < arrow.width() && !drawn; ++x)
                drawn = qAlpha(arrow.pixel(x, y)) != 0;
        QVERIFY(drawn);
    }

    void settings_bring_back_inputs_tab_and_geometry() {
        FinderSession session;
        QVERIFY(session.Open());
        // This reference belongs to the first window and must not be used after the reset below;
        // the second window is read through its own reference.
        NetworkTab& tab = session.Network();
        TypeInto(tab.Target()->Edit(), QStringLiteral("4k7"));
        tab.Parts()->setFocus(Qt::TabFocusReason);
        // One step down from the starting value 2 gives 3. Each input is moved off its default, so
        // a window that restored nothing could not pass.
        QTest::keyClick(tab.Parts(), Qt::Key_Down);
        TypeInto(tab.Excluded()->Edit(), QStringLiteral("4k7"));
        tab.ValueSet()->SeriesBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tab.ValueSet()->SeriesBox(), Qt::Key_Down); // E48
        session.window->resize(760, 640);                           // within the test screen
        QVERIFY(WaitForResults(tab));
        session.window->close();
        session.window.reset();

        QVERIFY(session.Open());
        NetworkTab& again = session.Network();
        QCOMPARE(again.Target()->Text(), QStringLiteral("4k7"));
        QCOMPARE(again.Parts()->currentText(), QStringLiteral("3"));
        QCOMPARE(again.Excluded()->Text(), QStringLiteral("4k7"));
        QCOMPARE(again.ValueSet()->SeriesBox()->currentText(), QStringLiteral("E48"));
        QCOMPARE(session.window->size(), QSize(760, 640));
        QVERIFY(WaitForResults(again));
        QVERIFY(again.Model().rowCount() > 0);
        QVERIFY(!again.Model().index(0, 1).data().toString().contains(QStringLiteral("4k7 ")));
    }

    void settings_bring_back_the_divider_tab_and_its_inputs() {
        FinderSession session;
        QVERIFY(session.Open());
        // Alt+D brings the Divider tab to the front as a user would, and that choice must itself
        // be restored later.
        QTest::keyClick(session.window.get(), Qt::Key_D, Qt::AltModifier);
        DividerTab& tab = *session.window->Divider();
        tab.GivenBox()->setFocus(Qt::TabFocusReason);
        // Switches to the Vin and Vout form before the two voltages are typed.
        QTest::keyClick(tab.GivenBox(), Qt::Key_Down);
        TypeInto(tab.Vin()->Edit(), QStringLiteral("12"));
        TypeInto(tab.Vout()->Edit(), QStringLiteral("5"));
        tab.Parts()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tab.Parts(), Qt::Key_Down);
        QVERIFY(WaitForResults(tab));
        session.window->close();
        session.window.reset();

        QVERIFY(session.Open());
        DividerTab& again = *session.window->Divider();
        // Compares the widgets themselves, so this checks that the new window came up on the
        // Divider tab and not merely that the tab exists.
        QCOMPARE(session.window->Tabs()->currentWidget(), &again);
        QCOMPARE(again.GivenBox()->currentText(), QStringLiteral("Vin and Vout"));
        QCOMPARE(again.Vin()->Text(), QStringLiteral("12"));
        QCOMPARE(again.Vout()->Text(), QStringLiteral("5"));
        QCOMPARE(again.Parts()->currentText(), QStringLiteral("2"));
        // Asks whether the box would show whenever its tab does. It fails if the texts came back
        // but the form was left in its other mode.
        QVERIFY(again.Vin()->isVisibleTo(&again));
        QVERIFY(WaitForResults(again));
        QCOMPARE(again.Model().rowCount(), 10);
    }

    void divider_inputs_wait_for_the_tab_and_survive_a_run_without_it() {
        FinderSession session;
        QVERIFY(session.Open());
        QTest::keyClick(session.window.get(), Qt::Key_D, Qt::AltModifier);
        TypeInto(session.window->Divider()->Ratio()->Edit(), QStringLiteral("1/3"));
        // Back to the Network tab before closing, so that the next run starts there and has no
        // reason to build the Divider tab.
        QTest::keyClick(session.window.get(), Qt::Key_N, Qt::AltModifier);
        session.window->close();
        session.window.reset();

        // A run that never opens the Divider tab keeps what was stored for it.
        QVERIFY(session.Open());
        // The second run deliberately does not call Divider(), since that call would build the tab
        // and spoil the case. The stored inputs have to survive this run's own saving of settings.
        QCOMPARE(session.window->Tabs()->currentWidget(), &session.Network());
        session.window->close();
        session.window.reset();

        QVERIFY(session.Open());
        QTest::keyClick(session.window.get(), Qt::Key_D, Qt::AltModifier);
        DividerTab& tab = *session.window->Divider();
        QCOMPARE(session.window->Tabs()->currentWidget(), &tab);
        // The ratio comes back as typed, 1/3, not as a rounded decimal.
        QCOMPARE(tab.Ratio()->Text(), QStringLiteral("1/3"));
        QVERIFY(WaitForResults(tab));
        QCOMPARE(tab.Model().rowCount(), 10);
    }

    void a_stock_file_is_remembered() {
        FinderSession session;
        const QString stock = session.Path(QStringLiteral("stock.txt"));
        QVERIFY(ChooseStockAndClose(session, stock));
        // Should the window ask for a file again, it would get an empty path, and the remembered
        // one would not appear.
        session.files.stockPath.clear();
        QVERIFY(session.Open());
        QCOMPARE(session.Network().ValueSet()->StockPath(), stock);
        // The counter lives in the session and spans both windows. The one opening it shows is
        // from ChooseStockAndClose.
        QCOMPARE(session.files.opened, 1); // no dialog at start-up
        QCOMPARE(session.Network().ValueSet()->SeriesBox()->currentText(), QStringLiteral("Stock file"));
    }

    void a_missing_stock_file_at_start_leaves_the_chooser_on_the_set_in_use() {
        FinderSession session;
        const QString stock = session.Path(QStringLiteral("stock.txt"));
        QVERIFY(ChooseStockAndClose(session, stock));
        // Removed only after the first window has closed, so the settings name a file that was
        // good when it was stored.
        QVERIFY(QFile::remove(stock));
        QVERIFY(session.Open());
        const ValueSetChooser& chooser = *session.Network().ValueSet();
        // The box must show the set the search really uses. Had it stayed on the stock item, the
        // results would not match what is displayed.
        QCOMPARE(chooser.SeriesBox()->currentText(), QStringLiteral("E24"));
        QVERIFY2(chooser.Problem().startsWith(QStringLiteral("Cannot read")), qPrintable(chooser.Problem()));
        QVERIFY2(chooser.Problem().endsWith(QStringLiteral("; still using E24")),
                 qPrintable(chooser.Problem()));
    }

    void long_unreadable_text_never_changes_the_window_size_data() {
        QTest::addColumn<bool>("target");
        QTest::addColumn<int>("length");
        QTest::newRow("150 characters in Target") << true << 150;
        QTest::newRow("100,000 characters in Target") << true << 100000;
        QTest::newRow("150 characters in Exclude") << false << 150;
    }
    void long_unreadable_text_never_changes_the_window_size() {
        QFETCH(bool, target);
        QFETCH(int, length);
        FinderSession session;
        QVERIFY(session.Open());
        const QSize before = session.window->size();
        ValueField* field = target ? session.Network().Target() : session.Network().Excluded();
        // Action: paste a long text that does not read.
        QApplication::clipboard()->setText(QString(length, u'x'));
        field->Edit()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field->Edit(), Qt::Key_V, Qt::ControlModifier);
        // Confirms that the field rejected the text, since without a message the size checks below
        // would prove nothing.
        QVERIFY(!field->Problem().isEmpty());
        QTest::qWait(50); // the layouts settle
        // Expected: the window keeps its size and needs no more room; the message is cut.
        QCOMPARE(session.window->size(), before);
        // An unchanged size is not enough, because a larger minimum would enlarge the window at a
        // later layout. Both directions are checked: a long message could push sideways or, when
        // wrapped, downwards.
        QVERIFY(session.window->minimumSizeHint().width() <= before.width());
        QVERIFY(session.window->minimumSizeHint().height() <= before.height());
        const auto* message = field->findChild<ProblemLabel*>();
        QVERIFY(message != nullptr);
        // Asks the label how it breaks its message at its present width. At most three lines are
        // allowed, and the last must end in an ellipsis, which shows that the rest was cut and not
        // lost silently.
        const std::vector<QString> lines = message->Lines(message->width());
        QVERIFY(!lines.empty() && lines.size() <= 3);
        QVERIFY2(lines.back().endsWith(QChar(0x2026)), qPrintable(lines.back()));
    }

    void a_restored_size_is_brought_within_the_screen() {
        FinderSession session;
        QVERIFY(session.Open());
        const QRect room = session.window->screen()->availableGeometry();
        // A resize from code may exceed the screen: with 800 by 600 available, this asks for 2800
        // by 1500. That oversized window is what the settings then store.
        session.window->resize(room.width() + 2000, room.height() + 900);
        session.window->close();
        session.window.reset();
        QVERIFY(session.Open());
        QVERIFY(session.window->width() <= room.width());
        QVERIFY(session.window->height() <= room.height());
        // The frame geometry includes title bar and borders. Requiring it to lie inside the
        // available area checks the position as well, since a window of fitting size could still
        // hang over an edge.
        const QRect shown = session.window->frameGeometry();
        QVERIFY2(room.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(shown.x())
                                                      .arg(shown.y())
                                                      .arg(shown.width())
                                                      .arg(shown.height())));
    }

    void damaged_or_foreign_settings_are_ignored_data() {
        QTest::addColumn<QByteArray>("content");
        // The length is given because the first byte is zero, which would otherwise end the string
        // and leave nothing to test. It counts all 24 bytes.
        QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe[[[\x01network/target=\x80\x81", 24);
        // Well-formed and with the same key names, but without the finder section that carries the
        // format number. Its target 999 and parts 3 must therefore not be taken over.
        QTest::newRow("a foreign program's file") << QByteArray("[network]\ntarget=999\nparts=3\n");
        // This one has the format entry, so the file counts as the finder's own and each value
        // must be refused by itself: text where a number belongs, a negative count, and topology
        // 99 and tab 42 beyond the choices there are.
        QTest::newRow("ours with wrong types") << QByteArray(
            "[finder]\nformat=1\n[network]\ntarget=@Variant(\\0\\0\\0\\x7f\\0\\0)\nparts=banana\n"
            "topology=99\ncount=-5\n[window]\ngeometry=@ByteArray(junk)\ntab=42\n");
    }
    void damaged_or_foreign_settings_are_ignored() {
        QFETCH(QByteArray, content);
        FinderSession session;
        // Written before Open() because the window reads its settings while it is being set up.
        QVERIFY(WriteFile(session.SettingsPath(), content));
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        // With nothing usable in the file, the inputs stand at their defaults: no target, two
        // parts, the first topology and the first tab.
        QCOMPARE(tab.Target()->Text(), QString());
        QCOMPARE(tab.Parts()->currentText(), QStringLiteral("2"));
        QCOMPARE(tab.Topologies()->currentIndex(), 0);
        QCOMPARE(session.window->Tabs()->currentIndex(), 0);
        // It still works, and its own settings replace the damaged file.
        TypeInto(tab.Target()->Edit(), QStringLiteral("1234"));
        QVERIFY(WaitForResults(tab));
        QCOMPARE(tab.Model().rowCount(), 10);
        session.window->close();
        session.window.reset();
        QVERIFY(session.Open());
        // A further run reads back 1234, so the bad content did not stop the window from saving.
        QCOMPARE(session.Network().Target()->Text(), QStringLiteral("1234"));
    }
};

// The windows, clipboard and accessibility calls above need the application object that this
// main() creates before the first test.
QTEST_MAIN(FinderWindowTest)
#include "finder_window_test.moc"
