// The Formula tab and designs as value sets, as a user drives them: a preset fills a real
// circuit in and its ranking is the exact search's; constant fields follow the formula's
// names; a bad formula is marked at its field while the results stay; a design's values feed
// the search, are listed at the chooser, and a design that cannot be read leaves the last
// good set in use.
#include "finder_test_support.h"

#include "band_bar.h"
#include "design_reader.h"
#include "formula_request.h"
#include "formula_tab.h"
#include "network_text.h"
#include "value_field.h"
#include "value_options.h"
#include "value_set_chooser.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>

using namespace ohmpair;
using namespace ohmpair::testing;

namespace {

// The tests append names such as "/amplifier.kicad_sch", so the macro has to be a string literal
// that names a directory without a closing slash. The settings test compares the restored path
// with the very text built here, so its spelling must survive saving and loading.
const QString Fixtures = QStringLiteral(OHMPAIR_DESIGN_FIXTURES);
// This path lies outside the source tree and exists only where KiCad's demo projects are
// installed. The row that uses it looks for the file first and skips itself when there is none.
const QString DemoDesign =
    QStringLiteral("/usr/share/kicad/demos/complex_hierarchy/complex_hierarchy.kicad_sch");

// Alt+A goes to the window as a user's access key would, so the tab is brought to the front and
// not merely fetched. The session must be open already. The reference belongs to the present
// window: a test that opens the session a second time has to ask for the tab again.
FormulaTab& OpenFormula(FinderSession& session) {
    QTest::keyClick(session.window.get(), Qt::Key_A, Qt::AltModifier);
    return *session.window->Formula();
}

// The variables' values of every row on view: "10k 1k" per row.
QStringList ShownValues(const FormulaTab& tab, int variables) {
    QStringList rows;
    for (int row = 0; row < tab.Model().rowCount(); ++row) {
        QStringList cells;
        // The variables start at column 1. A table has five columns besides them, column 0 among
        // these, so the tests can take the number of variables from columnCount() - 5: seven
        // columns mean two variables, eight mean three.
        for (int column = 1; column <= variables; ++column)
            cells << tab.Model().index(row, column).data().toString();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// The ranking of the exact search called directly for the same texts, over prepared values.
QStringList SearchedValues(const requests::NamedTexts& texts, const std::vector<DesignReading>* designs) {
    // The expectation starts from texts like those a user types and goes through reading,
    // preparing and searching without the tab. A difference from ShownValues therefore points at
    // what the tab did with its fields.
    const requests::FormulaReading reading = requests::ReadFormulaTexts(texts);
    // Texts that cannot be read give a one-line marker, which shows up in the failed comparison.
    // Going on would dereference an empty request.
    if (!reading.Request)
        return {QStringLiteral("request not read")};
    const requests::SolveRequest& request = *reading.Request;
    std::string error;
    // A list of designs, when given, takes the place of the series. Without one, PrepareValues
    // builds the set, and value() stops the test if there is none. Either way the tolerance comes
    // with the set, which is why the search below takes it from values and not from the request.
    const requests::PreparedValues values = designs != nullptr
                                                ? requests::PrepareDesignValues(request, *designs)
                                                : requests::PrepareValues(request, nullptr, error).value();
    FormulaRequest search;
    search.Target = request.Target;
    search.Top = request.Top;
    search.Tolerance = values.Tolerance;
    QStringList rows;
    // The results keep the order of the search, and each becomes one line joined by spaces, as in
    // ShownValues. Comparing the two lists thus checks the ranking as well as the choice of
    // values.
    for (const FormulaResult& result : SearchFormula(request.Formula, search, values.Set)) {
        QStringList cells;
        for (const MicroOhms value : result.Values)
            cells << QString::fromStdString(ResistorText(value));
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// Reads a design straight from the disk, past the window, as the measure for what the chooser
// shows. A failed reading is returned too, with the reason in Error, so a caller has to look at
// Error before it relies on the values.
DesignReading ReadOnDisk(const QString& path) {
    const std::string name = path.toStdString();
    return ReadDesign(name, DiskFiles(name));
}

// The field is found by the name a screen reader says, because the chooser also has a line edit
// for the stock file's path. The result is null when no field carries the name.
QLineEdit* DesignField(ValueSetChooser* chooser) {
    for (QLineEdit* edit : chooser->findChildren<QLineEdit*>())
        if (edit->accessibleName() == QStringLiteral("Design"))
            return edit;
    return nullptr;
}

// The name must match in full. It is the accessible name and not the button's caption, so a change
// of caption or access key does not disturb the tests, while a change of the spoken name does.
QPushButton* Button(ValueSetChooser* chooser, const QString& name) {
    for (QPushButton* button : chooser->findChildren<QPushButton*>())
        if (button->accessibleName() == name)
            return button;
    return nullptr;
}

} // namespace

// Qt Test runs each private slot, and a slot ending in _data fills the table for its namesake,
// which then runs once per row. The tests that need a window open a FinderSession of their own
// inside the body, so no typed text or chosen file passes from one row to the next.
class FormulaTabTest : public QObject {
    Q_OBJECT

private slots:
    void the_constants_are_the_names_not_of_resistors_in_order_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("regulator") << "Vref*(1 + R2/R1) + Iadj*R2" << QStringList{"Vref", "Iadj"};
        // Iadj stands first and again at the end. It is listed once, at its first use, so it comes
        // before Vref although the regulator formula above gives the opposite order.
        QTest::newRow("first use decides")
            << "Iadj*R2 + Vref*(1 + R2/R1) + Iadj" << QStringList{"Iadj", "Vref"};
        // Rb and Rt count as resistors and are left out. The other names are found inside the
        // parallel operator, the sum and the product alike, from left to right.
        QTest::newRow("inside parallel") << "(Rb ‖ k)/(Rt + g*x)" << QStringList{"k", "g", "x"};
        QTest::newRow("resistors only") << "1 + Rf/Rg" << QStringList();
        // The closing bracket is missing, so the formula cannot be read and no name is given, not
        // even Vref, which stands before the fault.
        QTest::newRow("bad formula") << "Vref*(R1" << QStringList();
    }
    void the_constants_are_the_names_not_of_resistors_in_order() {
        QFETCH(QString, formula);
        QFETCH(QStringList, names);
        QStringList found;
        for (const std::string& name : requests::FormulaConstantNames(formula.toStdString()))
            found << QString::fromStdString(name);
        QCOMPARE(found, names);
    }

    void a_preset_fills_the_circuit_and_ranks_as_the_search_data() {
        // The preset number is how many times Down is pressed from the first entry. The columns
        // constants and values run in parallel: the value at an index belongs to the constant at
        // the same index, so both lists must have the same length.
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QStringList>("constants");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("target");
        QTest::newRow("non-inverting gain") << 1 << "1 + Rf/Rg" << QStringList() << QStringList() << "11";
        QTest::newRow("inverting gain") << 2 << "Rf/Rin" << QStringList() << QStringList() << "4.7";
        QTest::newRow("regulator") << 3 << "Vref*(1 + R2/R1) + Iadj*R2" << QStringList{"Vref", "Iadj"}
                                   << QStringList{"1.25", "50u"} << "5";
        // RL is spelled like a resistor but appears among the constants, because this preset gives
        // it a value. That leaves Rb and Rt to search for. The test of the emptied fixed resistor
        // starts from this same preset.
        QTest::newRow("loaded divider")
            << 4 << "(Rb ‖ RL)/(Rt + (Rb ‖ RL))" << QStringList{"RL"} << QStringList{"10k"} << "0.33";
        // The capacitance is written into the formula as a number, so there is no constant to fill
        // in, and R1 is the single variable. It is the row where a result has just one value.
        QTest::newRow("time constant") << 5 << "R1*100n" << QStringList() << QStringList() << "1m";
    }
    void a_preset_fills_the_circuit_and_ranks_as_the_search() {
        QFETCH(int, preset);
        QFETCH(QString, formula);
        QFETCH(QStringList, constants);
        QFETCH(QStringList, values);
        QFETCH(QString, target);
        FinderSession session;
        QVERIFY(session.Open());
        FormulaTab& tab = OpenFormula(session);
        QCOMPARE(session.window->Tabs()->currentWidget(), &tab);
        tab.Presets()->setFocus(Qt::TabFocusReason);
        // Each Down selects the next entry, so a later row passes through all the earlier presets
        // on its way. The checks below then also prove that nothing of those, such as the constant
        // fields of the regulator, is left behind.
        for (int press = 0; press < preset; ++press)
            QTest::keyClick(tab.Presets(), Qt::Key_Down);
        QVERIFY(WaitForResults(tab));

        QCOMPARE(tab.Formula()->Text(), formula);
        QCOMPARE(tab.Target()->Text(), target);
        QCOMPARE(tab.ConstantNames(), constants);
        // The request is put together from the row's own texts and not from the tab's fields. Each
        // constant becomes a "let" entry of the form name=value, for example "Vref=1.25", and the
        // name "let" may occur repeatedly.
        requests::NamedTexts texts{{"formula", formula.toStdString()}, {"target", target.toStdString()}};
        for (qsizetype c = 0; c < constants.size(); ++c) {
            QCOMPARE(tab.Constant(constants[c])->Text(), values[c]);
            texts.push_back({"let", (constants[c] + QLatin1Char('=') + values[c]).toStdString()});
        }
        texts.push_back({"series", "E24"});
        texts.push_back({"top", "10"});
        const QStringList expected = SearchedValues(texts, nullptr);
        // Ten rows are the ones asked for with "top". The check also makes sure that the list is
        // not empty before first() is called, and rules out the one-line marker of an unread
        // request.
        QCOMPARE(expected.size(), 10);
        // Values are joined by single spaces, so the spaces in a row plus one give the number of
        // variables: none for the time constant, which makes one, and one for the gain circuits,
        // which makes two.
        const int variables = static_cast<int>(expected.first().count(QLatin1Char(' ')) + 1);
        QCOMPARE(ShownValues(tab, variables), expected);
        QVERIFY2(tab.Summary()->text().startsWith(formula + QStringLiteral(" with ")),
                 qPrintable(tab.Summary()->text()));
        QVERIFY(tab.Formula()->Problem().isEmpty());
        QCOMPARE(session.window->Status(), QStringLiteral("10 best assignments, best first"));
    }

    void copy_and_csv_give_the_assignments() {
        FinderSession session;
        QVERIFY(session.Open());
        FormulaTab& tab = OpenFormula(session);
        tab.Presets()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tab.Presets(), Qt::Key_Down);
        QVERIFY(WaitForResults(tab));
        QVERIFY(!tab.Results().empty());
        // The preset asks 1 + Rf/Rg for 11, so any pair with a ratio of ten hits it exactly.
        // Several pairs can do that, so the test takes the winner from the results and does not
        // write its values down. Values[0] is Rf and Values[1] is Rg.
        const FormulaResult& first = tab.Results().front();
        const QString rf = QString::fromStdString(ResistorText(first.Values[0]));
        const QString rg = QString::fromStdString(ResistorText(first.Values[1]));

        // The table needs the focus for Copy to mean the results and not the text of a field. No
        // row is selected by hand: after a search, copying gives the best assignment.
        tab.Table()->setFocus(Qt::TabFocusReason);
        QTest::keySequence(session.window.get(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Rf %1, Rg %2: 11.0000 (exact)").arg(rf, rg));

        const QString csv = session.Path(QStringLiteral("assignments.csv"));
        QVERIFY(session.window->WriteCsv(csv));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One heading and ten assignments. Each line ends in CR LF, and SkipEmptyParts drops the
        // empty piece that the last line end would otherwise leave in the list.
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines[0],
                 QStringLiteral("rank,Rf_ohm,Rg_ohm,value,error,error_percent,worst_low,worst_high"));
        // An exact hit has the value 11 and both errors 0. The comparison stops at the comma after
        // them, so the two worst-case columns, which depend on the tolerance, are not pinned here.
        QVERIFY2(
            lines[1].startsWith(
                QStringLiteral("1,%1,%2,11,0,0,").arg(OhmsOf(first.Values[0])).arg(OhmsOf(first.Values[1]))),
            qPrintable(lines[1]));
    }

    void an_emptied_fixed_resistor_is_searched_again() {
        FinderSession session;
        QVERIFY(session.Open());
        FormulaTab& tab = OpenFormula(session);
        tab.Presets()->setFocus(Qt::TabFocusReason);
        for (int press = 0; press < 4; ++press)
            QTest::keyClick(tab.Presets(), Qt::Key_Down);
        QVERIFY(WaitForResults(tab));
        QCOMPARE(tab.Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Rb"));
        // With RL given, Rb and Rt are the two variables, and the other five columns are the same
        // for any formula.
        QCOMPARE(tab.Model().columnCount(), 2 + 5);
        ValueField* load = tab.Constant(QStringLiteral("RL"));
        QVERIFY(load != nullptr);
        QCOMPARE(load->Edit()->accessibleName(), QStringLiteral("Fixed resistor RL"));

        load->Edit()->setFocus(Qt::MouseFocusReason);
        // Selecting everything and pressing Backspace empties the field in one step, so no
        // half-deleted value such as "1" is searched on the way.
        QTest::keyClick(load->Edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(load->Edit(), Qt::Key_Backspace);
        QVERIFY(WaitForResults(tab));
        // The field of RL remains although RL is now searched for, so a value can be typed into it
        // again. The columns follow the first use in the formula: Rb, then RL, then Rt, which puts
        // RL in column 2.
        QCOMPARE(tab.ConstantNames(), QStringList{QStringLiteral("RL")});
        QCOMPARE(tab.Model().columnCount(), 3 + 5);
        QCOMPARE(tab.Model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("RL"));
        QCOMPARE(tab.Model().rowCount(), 10);
    }

    void constant_fields_follow_the_names_the_formula_needs() {
        FinderSession session;
        QVERIFY(session.Open());
        FormulaTab& tab = OpenFormula(session);
        // The formula is typed and not taken from a preset, so its constants start out empty and
        // have to be asked for.
        TypeInto(tab.Formula()->Edit(), QStringLiteral("Vref*(1 + R2/R1) + Iadj*R2"));
        TypeInto(tab.Target()->Edit(), QStringLiteral("5"));
        QVERIFY(WaitForResults(tab));
        QCOMPARE(tab.ConstantNames(), (QStringList{"Vref", "Iadj"}));
        // Constants not yet given: an unfinished form, not an error.
        QCOMPARE(tab.Model().rowCount(), 0);
        QVERIFY(tab.Formula()->Problem().isEmpty());
        QCOMPARE(tab.Constant(QStringLiteral("Vref"))->Edit()->accessibleName(),
                 QStringLiteral("Constant Vref"));

        // Tab from the formula goes through the constants in its order, then to the target.
        tab.Formula()->Edit()->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(tab.Formula()->Edit(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tab.Constant(QStringLiteral("Vref"))->Edit());
        TypeText(tab.Constant(QStringLiteral("Vref"))->Edit(), QStringLiteral("1.25"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tab.Constant(QStringLiteral("Iadj"))->Edit());
        // The unit letter is wrong on purpose. Tab still leaves the field, so a bad constant does
        // not hold the user there, and the problem is reported at Iadj and not at the formula.
        TypeText(tab.Constant(QStringLiteral("Iadj"))->Edit(), QStringLiteral("50x"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tab.Target()->Edit());
        QVERIFY(WaitForResults(tab));
        QVERIFY2(tab.Constant(QStringLiteral("Iadj"))->Problem().contains(QStringLiteral("'50x'")),
                 qPrintable(tab.Constant(QStringLiteral("Iadj"))->Problem()));
        // Only the last letter is replaced, turning "50x" into "50u". The problem must go as soon
        // as the text can be read again.
        QTest::keyClick(tab.Constant(QStringLiteral("Iadj"))->Edit(), Qt::Key_Backspace);
        QTest::keyClick(tab.Constant(QStringLiteral("Iadj"))->Edit(), Qt::Key_U);
        QVERIFY(WaitForResults(tab));
        QVERIFY(tab.Constant(QStringLiteral("Iadj"))->Problem().isEmpty());
        // No series is named among these texts, so the request falls back on its default, which
        // has to agree with the set the tab starts with for the lists to be equal.
        QCOMPARE(ShownValues(tab, 2), SearchedValues({{"formula", "Vref*(1 + R2/R1) + Iadj*R2"},
                                                      {"target", "5"},
                                                      {"let", "Vref=1.25"},
                                                      {"let", "Iadj=50u"},
                                                      {"top", "10"}},
                                                     nullptr));
    }

    void a_bad_formula_is_marked_at_its_field_and_the_results_stay_data() {
        QTest::addColumn<QString>("formula"); // good: its results are on view
        QTest::addColumn<QString>("typed");   // after it, each key making it bad
        QTest::addColumn<QString>("message");
        // Positions count characters from 1. "1 + Rf/Rg" has nine of them, so the added bracket is
        // the tenth.
        QTest::newRow("unbalanced") << "1 + Rf/Rg"
                                    << ")"
                                    << "unexpected ')' at 10";
        // Rf, Rg and R1 use up the three variables allowed. The good part is twelve characters
        // long and the star is the thirteenth, so R2 begins at 14, where the message points.
        QTest::newRow("four variables") << "1 + Rf/Rg*R1"
                                        << "*R2"
                                        << "more than three resistor variables ('R2') at 14";
        // After nine good characters come a space and a plus, eleven in all. The missing operand
        // is reported at 12, one past the last character.
        QTest::newRow("dangling operator") << "1 + Rf/Rg"
                                           << " +"
                                           << "unexpected end at 12";
    }
    void a_bad_formula_is_marked_at_its_field_and_the_results_stay() {
        QFETCH(QString, formula);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        FinderSession session;
        QVERIFY(session.Open());
        FormulaTab& tab = OpenFormula(session);
        TypeInto(tab.Formula()->Edit(), formula);
        TypeInto(tab.Target()->Edit(), QStringLiteral("11"));
        QVERIFY(WaitForResults(tab));
        // The number of variables is taken while the formula is still good. The same number then
        // reads the table again after the bad keys, so both lists cover the same columns.
        const int variables = tab.Model().columnCount() - 5;
        const QStringList before = ShownValues(tab, variables);
        QCOMPARE(before.size(), 10);

        tab.Formula()->Edit()->setFocus(Qt::MouseFocusReason);
        // End puts the cursor behind the text and drops any selection, so the bad keys are added
        // to the good formula and do not replace it.
        QTest::keyClick(tab.Formula()->Edit(), Qt::Key_End);
        TypeText(tab.Formula()->Edit(), typed);
        QVERIFY(WaitForResults(tab));
        QCOMPARE(tab.Formula()->Problem(), message);
        QCOMPARE(tab.Formula()->Edit()->accessibleDescription(), QStringLiteral("Invalid entry: ") + message);
        QCOMPARE(ShownValues(tab, variables), before);
    }

    void a_formula_too_costly_for_the_set_is_refused_at_the_value_set() {
        FinderSession session;
        QVERIFY(session.Open());
        FormulaTab& tab = OpenFormula(session);
        tab.ValueSet()->SeriesBox()->setFocus(Qt::TabFocusReason);
        // The loop ends only when E192 comes up, so that series has to stay in the list below the
        // entry the tab starts with.
        while (tab.ValueSet()->SeriesBox()->currentText() != QStringLiteral("E192"))
            QTest::keyClick(tab.ValueSet()->SeriesBox(), Qt::Key_Down);
        // One decade of E192 with both ends has 193 values, and three variables make about 7.2
        // million assignments. That is few enough to be searched, so the form has results before
        // the limit is lifted.
        TypeInto(tab.Min()->Edit(), QStringLiteral("10"));
        TypeInto(tab.Max()->Edit(), QStringLiteral("100"));
        // Every variable twice: no variable can be solved for, each assignment must be tried.
        TypeInto(tab.Formula()->Edit(), QStringLiteral("R1*R2/(R1 + R3) + R3/R2"));
        TypeInto(tab.Target()->Edit(), QStringLiteral("7"));
        QVERIFY(WaitForResults(tab));
        QVERIFY(tab.ValueSet()->Problem().isEmpty());
        const QStringList before = ShownValues(tab, 3);
        QCOMPARE(before.size(), 10);

        // Without the upper end: over a thousand values cubed.
        tab.Max()->Edit()->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(tab.Max()->Edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(tab.Max()->Edit(), Qt::Key_Backspace);
        QVERIFY(WaitForResults(tab));
        // The formula itself can be read, so the problem appears at the value set, where the user
        // can do something about it, and ends by saying what.
        const QString problem = tab.ValueSet()->Problem();
        QVERIFY2(problem.startsWith(QStringLiteral("every variable appears more than once")),
                 qPrintable(problem));
        QVERIFY2(
            problem.endsWith(QStringLiteral("narrow the values with Minimum, Maximum or a shorter series")),
            qPrintable(problem));
        QCOMPARE(ShownValues(tab, 3), before); // nothing was searched; the last results stay
    }

    void a_design_gives_the_values_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("fixture schematic") << Fixtures + QStringLiteral("/amplifier.kicad_sch");
        QTest::newRow("fixture bom") << Fixtures + QStringLiteral("/bom_semicolon.csv");
        QTest::newRow("kicad demo") << DemoDesign;
    }
    void a_design_gives_the_values() {
        QFETCH(QString, path);
        // In a test with rows, QSKIP leaves out the current row only, so the two fixture rows
        // still run on a machine without the demos.
        if (!QFile::exists(path))
            QSKIP("KiCad's demo projects are not installed (Debian package kicad-demos)");
        FinderSession session;
        QVERIFY(session.Open());
        FormulaTab& tab = OpenFormula(session);
        TypeInto(tab.Formula()->Edit(), QStringLiteral("R1 + R2"));
        TypeInto(tab.Target()->Edit(), QStringLiteral("12345"));
        ChooseDesign(session, tab.ValueSet(), path);
        QVERIFY(WaitForResults(tab));
        QCOMPARE(session.files.openedDesigns, 1);

        const DesignReading design = ReadOnDisk(path);
        QVERIFY2(design.Error.empty(), design.Error.c_str());
        // The empty request sets no limits, so the count in the field's text is the number of
        // values in the whole design.
        const requests::PreparedValues values = requests::PrepareDesignValues({}, {design});
        QVERIFY(tab.ValueSet()->UsingDesign());
        QVERIFY(tab.ValueSet()->Problem().isEmpty());
        QLineEdit* field = DesignField(tab.ValueSet());
        QVERIFY(field != nullptr);
        QCOMPARE(
            field->text(),
            QStringLiteral("%1: %2 values").arg(QFileInfo(path).fileName()).arg(values.Set.Values.size()));
        // The tooltip lists every value with the references that use it.
        for (const DesignValue& value : ValuesByFile(design)) {
            QVERIFY2(field->toolTip().contains(QString::fromStdString(ResistorText(value.Value))),
                     qPrintable(field->toolTip()));
            // Only the first reference of each value is looked for, which is enough to show that
            // references are listed beside the values.
            QVERIFY(field->toolTip().contains(QString::fromStdString(value.References.front())));
        }
        const std::vector<DesignReading> designs{design};
        const QStringList expected =
            SearchedValues({{"formula", "R1 + R2"}, {"target", "12345"}, {"top", "10"}}, &designs);
        // Two empty lists would compare equal and prove nothing. The count is not fixed at ten,
        // because a small design may not have that many pairs.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(ShownValues(tab, 2), expected);
    }

    void a_design_that_cannot_be_read_leaves_the_last_set_in_use_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << "missing.kicad_sch" << QByteArray();
        QTest::newRow("fifo") << "pipe.kicad_sch" << QByteArray();
        // The literal is split because a hexadecimal escape takes every hex digit that follows,
        // and the E of "ELF" is one. The length is given so that the array has exactly these six
        // bytes.
        QTest::newRow("not a schematic") << "noise.kicad_sch"
                                         << QByteArray("\x7f"
                                                       "ELF\x01\x02",
                                                       6);
        // This table can be read as text, but it has no column of values, so it fails at a later
        // step than the noise above.
        QTest::newRow("bom without values") << "parts.csv" << QByteArray("Reference,Footprint\nR1,0603\n");
    }
    void a_design_that_cannot_be_read_leaves_the_last_set_in_use() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        FinderSession session;
        QVERIFY(session.Open());
        const QString bad = session.Path(name);
        // The "missing" row has empty content and is no pipe, so neither branch runs and nothing
        // exists at the path. The pipe is made readable for its owner, so that its kind and not
        // its permissions is the reason for refusing it.
        if (name.startsWith(QStringLiteral("pipe")))
            QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
        else if (!content.isEmpty())
            QVERIFY(WriteFile(bad, content));
        FormulaTab& tab = OpenFormula(session);
        TypeInto(tab.Formula()->Edit(), QStringLiteral("R1 ‖ R2"));
        TypeInto(tab.Target()->Edit(), QStringLiteral("3000"));
        ChooseDesign(session, tab.ValueSet(), Fixtures + QStringLiteral("/amplifier.kicad_sch"));
        QVERIFY(WaitForResults(tab));
        const QStringList before = ShownValues(tab, 2);
        QVERIFY(!before.isEmpty());
        const QString summary = DesignField(tab.ValueSet())->text();

        // The file dialog answers with this path the next time it is asked. The button has to be
        // pressed for that, since setting the path changes nothing in the window.
        session.files.designPath = bad;
        QTest::mouseClick(Button(tab.ValueSet(), QStringLiteral("Choose design file")), Qt::LeftButton);
        QVERIFY(WaitForResults(tab));
        const QString problem = tab.ValueSet()->Problem();
        QVERIFY2(problem.startsWith(QStringLiteral("design file '%1'").arg(bad)), qPrintable(problem));
        // The problem names both files: the refused one at its beginning and the one still in use
        // at its end. The field keeps its earlier text, so it goes on describing the set the
        // results come from.
        QVERIFY2(problem.endsWith(QStringLiteral("; still using amplifier.kicad_sch")), qPrintable(problem));
        QVERIFY(tab.ValueSet()->UsingDesign());
        QCOMPARE(DesignField(tab.ValueSet())->text(), summary);
        QCOMPARE(ShownValues(tab, 2), before);
        // The set in use still answers new input.
        TypeInto(tab.Target()->Edit(), QStringLiteral("0"));
        QVERIFY(WaitForResults(tab));
        QCOMPARE(tab.ValueSet()->DesignInUsePath(), Fixtures + QStringLiteral("/amplifier.kicad_sch"));
    }

    void the_design_and_the_formula_come_back_with_the_settings() {
        FinderSession session;
        QVERIFY(session.Open());
        FormulaTab& tab = OpenFormula(session);
        tab.Presets()->setFocus(Qt::TabFocusReason);
        for (int press = 0; press < 3; ++press)
            QTest::keyClick(tab.Presets(), Qt::Key_Down);
        const QString path = Fixtures + QStringLiteral("/amplifier.kicad_sch");
        // The design is chosen after the preset, so the saved state combines a formula with
        // constants and a design. Restoring any one of them wrongly would change the rows compared
        // at the end.
        ChooseDesign(session, tab.ValueSet(), path);
        QVERIFY(WaitForResults(tab));
        const QStringList before = ShownValues(tab, 2);
        session.window->SaveSettings();

        // Opening again gives a new window that loads what was just saved. The reference tab is
        // not used from here on, and the restored tab is fetched from the new window.
        QVERIFY(session.Open());
        FormulaTab* restored = session.window->Formula();
        QCOMPARE(session.window->Tabs()->currentWidget(), restored);
        QVERIFY(WaitForResults(*restored));
        QCOMPARE(restored->Formula()->Text(), QStringLiteral("Vref*(1 + R2/R1) + Iadj*R2"));
        QCOMPARE(restored->Presets()->currentIndex(), 3); // the list names the circuit again
        QCOMPARE(restored->Constant(QStringLiteral("Iadj"))->Text(), QStringLiteral("50u"));
        QVERIFY(restored->ValueSet()->UsingDesign());
        QCOMPARE(restored->ValueSet()->DesignPath(), path);
        QCOMPARE(ShownValues(*restored, 2), before);
        QCOMPARE(session.files.openedDesigns, 1); // read again without asking
    }

    void the_network_tab_searches_a_designs_values() {
        FinderSession session;
        QVERIFY(session.Open());
        NetworkTab& tab = session.Network();
        const QString path = Fixtures + QStringLiteral("/bom_kicad.csv");
        ChooseDesign(session, tab.ValueSet(), path);
        TypeInto(tab.Target()->Edit(), QStringLiteral("5k"));
        QVERIFY(WaitForResults(tab));
        const DesignReading design = ReadOnDisk(path);
        const std::vector<DesignReading> designs{design};
        const ValueSet set = DesignValueSet(designs, {});
        QVERIFY(!tab.Results().empty());
        // A network with fewer resistors than there are places has 0 in the unused ones, so 0 is
        // let through. The binary search relies on the set being sorted in ascending order.
        for (const NetworkResult& result : tab.Results())
            for (const MicroOhms value : result.Net.Resistors)
                QVERIFY(value == 0 || std::binary_search(set.Values.begin(), set.Values.end(), value));
        // Nothing was typed into Tolerance, so the box shows in grey the figure that applies with
        // this design.
        QCOMPARE(tab.Tolerance()->Edit()->placeholderText(), QStringLiteral("1 %"));
    }
};

// The macro supplies main() with an application object for the widgets. The class with Q_OBJECT is
// defined in this source file, so the moc output has to be included after it.
QTEST_MAIN(FormulaTabTest)
#include "formula_tab_test.moc"
