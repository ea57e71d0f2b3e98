// The finder's pieces below the window: figure texts, field readings, the schematic's own
// reading of what it draws, the CSV and tab-separated forms, and the newest-only runner.
#include "latest_only_runner.h"
#include "network_text.h"
#include "result_table.h"
#include "result_texts.h"
#include "schematic.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cmath>

using namespace ohmpair;

namespace {

// Expected texts use the true minus sign U+2212, not the ASCII hyphen. The figure functions must
// therefore write that character before a negative number; the minus inside an exponent such as
// 1.00000e-300 stays a plain hyphen.
const QString Minus = QString(QChar(0x2212));

// Takes whole ohms in spite of the parameter type and scales each by MicroOhmsPerOhm, so
// Net(Topology::Single, 4700) holds 4700 * MicroOhmsPerOhm in its first place. Places a topology
// does not use stay zero. Passing a value already in micro-ohms would scale it twice.
Network Net(Topology kind, MicroOhms a, MicroOhms b = 0, MicroOhms c = 0, MicroOhms d = 0) {
    return {kind, {a * MicroOhmsPerOhm, b * MicroOhmsPerOhm, c * MicroOhmsPerOhm, d * MicroOhmsPerOhm}};
}

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the table for
// the slot of the same name without the suffix, which then runs once per row. A new slot without
// such a table runs once.
class FinderTextsTest : public QObject {
    Q_OBJECT

private slots:
    void quantities_keep_six_digits_with_a_prefix_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("ohms with a kept zero") << 1233.2016 << "1233.20 Ω";
        // The larger prefix starts at ten thousand rather than one thousand: 1233.2016 stays in
        // ohms, while 47000 is divided by 1000 and padded to six digits as 47.0000.
        QTest::newRow("kilo-ohms from ten thousand") << 47000.0 << "47.0000 kΩ";
        QTest::newRow("mega-ohms") << 2.2e6 << "2.20000 MΩ";
        QTest::newRow("giga-ohms") << 1e9 << "1.00000 GΩ";
        QTest::newRow("milli-ohms below one") << 0.47 << "470.000 mΩ";
        // At six digits 9999.996 rounds up to 10000.0. The text keeps the plain ohm unit although
        // the rounded figure has reached ten thousand, and drops one decimal so that six digits
        // remain.
        QTest::newRow("rounding that carries a digit") << 9999.996 << "10000.0 Ω";
        QTest::newRow("zero") << 0.0 << "0.00000 Ω";
        QTest::newRow("negative") << -12.5 << Minus + "12.5000 Ω";
        QTest::newRow("not a number") << std::nan("") << "—";
        // There is no prefix above giga, so 1e15 becomes 1e15 / 1e9 = 1000000 GΩ. Whole digits are
        // written out even when there are more than six of them.
        QTest::newRow("a peta-ohm stays plain") << 1e15 << "1000000 GΩ";
        QTest::newRow("a micro-ohm stays plain") << 1e-6 << "0.00100000 mΩ";
        QTest::newRow("huge in exponent form without a prefix") << 1e100 << "1.00000e+100 Ω";
        QTest::newRow("tiny in exponent form without a prefix") << 1e-300 << "1.00000e-300 Ω";
        // Scaled to giga this is 1e12, which needs thirteen whole digits, so the text turns to
        // exponent form. The prefix goes as well, and the exponent then counts plain ohms.
        QTest::newRow("the first giga figure past twelve digits") << 1e21 << "1.00000e+21 Ω";
        QTest::newRow("negative and huge") << -2.5e40 << Minus + "2.50000e+40 Ω";
        QTest::newRow("infinite") << HUGE_VAL << "—";
    }
    void quantities_keep_six_digits_with_a_prefix() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(OhmsText(value), text);
    }

    // Errors are rounded to two significant digits, not two decimals: -0.0647017 becomes 0.065 and
    // 5.06e-5 becomes 0.000051. The sign is written for positive errors too, and zero is a word
    // instead of a number.
    void errors_have_two_digits_and_a_sign_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("text");
        QTest::newRow("small negative") << -0.0647017 << Minus + "0.065 %";
        QTest::newRow("positive") << 1.234 << "+1.2 %";
        QTest::newRow("two whole digits") << 12.4 << "+12 %";
        QTest::newRow("tiny") << 5.06e-5 << "+0.000051 %";
        QTest::newRow("exact hit") << 0.0 << "exact";
        QTest::newRow("a target far below the values") << 5.000000000000000381e18 << "+5.0e+18 %";
        QTest::newRow("largest plain") << 990000000000.0 << "+990000000000 %";
        // The choice of form has to look at the rounded figure. With two digits 999999999999
        // becomes 1.0e+12, past the twelve-digit limit, whereas 990000000000 in the row above is
        // unchanged by rounding and stays plain.
        QTest::newRow("rounding out of the plain range") << 999999999999.0 << "+1.0e+12 %";
        QTest::newRow("below the plain range") << -1.04e-9 << Minus + "1.0e-09 %";
        QTest::newRow("infinite") << HUGE_VAL << "—";
        QTest::newRow("minus infinity") << -HUGE_VAL << "—";
        QTest::newRow("not a number") << std::nan("") << "—";
    }
    void errors_have_two_digits_and_a_sign() {
        QFETCH(double, percent);
        QFETCH(QString, text);
        QCOMPARE(ErrorText(percent), text);
    }

    // The rows call PercentText, PlainText and BandText while the table is being built, so one
    // test body can compare the output of three functions with different parameters.
    void figures_without_a_sign_stay_compact_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("spread") << PercentText(2.6) << "2.6 %";
        QTest::newRow("huge spread") << PercentText(3.3e20) << "3.3e+20 %";
        QTest::newRow("infinite spread") << PercentText(HUGE_VAL) << "—";
        QTest::newRow("ratio") << PlainText(0.3197281) << "0.319728";
        QTest::newRow("tiny ratio") << PlainText(2.5e-300) << "2.50000e-300";
        QTest::newRow("ordinary band")
            << BandText(1171.54, 1294.86, QStringLiteral("Ω")) << "1171.54 Ω … 1294.86 Ω";
        QTest::newRow("band of a huge supply")
            << BandText(4.95e99, 5.05e99, QStringLiteral("V")) << "4.95000e+99 V … 5.05000e+99 V";
        // Both ends of a band share one form. The upper end 2e21 needs an exponent, so 5e20 is
        // written with one too.
        QTest::newRow("band with one end past the plain range")
            << BandText(5e20, 2e21, QStringLiteral("Ω")) << "5.00000e+20 Ω … 2.00000e+21 Ω";
        QTest::newRow("ratio band with one end past the plain range")
            << BandText(9.99e-6, 1.001e-5, QString()) << "9.99000e-06 … 1.00100e-05";
        // An infinite end becomes a dash without a unit, and it does not push the finite end into
        // exponent form: 1 stays 1.00000 V.
        QTest::newRow("band with an infinite end")
            << BandText(1, HUGE_VAL, QStringLiteral("V")) << "1.00000 V … —";
    }
    void figures_without_a_sign_stay_compact() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // A German default locale would give a decimal comma, 4,70000. The old default is put back
    // before the comparison because QCOMPARE returns from the test on failure, which would leave
    // the German locale set for the tests that follow.
    void texts_ignore_the_desktop_locale() {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = OhmsText(4.7);
        QLocale::setDefault(before);
        QCOMPARE(text, QStringLiteral("4.70000 Ω"));
    }

    // The topology travels as an int and is cast back in the test. Values are whole ohms, as Net
    // expects, and unused places are zero.
    void schematic_reads_as_the_network_it_draws_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qlonglong>("a");
        QTest::addColumn<qlonglong>("b");
        QTest::addColumn<qlonglong>("c");
        QTest::addColumn<qlonglong>("d");
        QTest::newRow("single") << int(Topology::Single) << 4700LL << 0LL << 0LL << 0LL;
        QTest::newRow("series") << int(Topology::Series) << 20LL << 4300LL << 0LL << 0LL;
        QTest::newRow("parallel") << int(Topology::Parallel) << 1300LL << 24000LL << 0LL << 0LL;
        QTest::newRow("three in series") << int(Topology::Series3) << 1000LL << 2000LL << 3000LL << 0LL;
        QTest::newRow("three in parallel") << int(Topology::Parallel3) << 1000LL << 2000LL << 3000LL << 0LL;
        QTest::newRow("series of a parallel pair")
            << int(Topology::SeriesParallel) << 1000LL << 2200LL << 4700LL << 0LL;
        QTest::newRow("parallel of a series pair")
            << int(Topology::ParallelSeries) << 1000LL << 2200LL << 4700LL << 0LL;
        QTest::newRow("four in series") << int(Topology::Series4) << 1LL << 120LL << 1500LL << 2700LL;
        QTest::newRow("four in parallel") << int(Topology::Parallel4) << 1000LL << 2000LL << 3000LL << 4000LL;
        QTest::newRow("two in series with a parallel pair")
            << int(Topology::Series2Parallel) << 10LL << 22LL << 47LL << 100LL;
        QTest::newRow("two in parallel with a series pair")
            << int(Topology::Parallel2Series) << 10LL << 22LL << 47LL << 100LL;
        QTest::newRow("parallel pairs in series")
            << int(Topology::ParallelPairs) << 10LL << 22LL << 47LL << 100LL;
        QTest::newRow("series pairs in parallel")
            << int(Topology::SeriesPairs) << 10LL << 22LL << 47LL << 100LL;
        QTest::newRow("one in series with three in parallel")
            << int(Topology::SeriesParallel3) << 10LL << 22LL << 47LL << 100LL;
        QTest::newRow("one in parallel with three in series")
            << int(Topology::ParallelSeries3) << 10LL << 22LL << 47LL << 100LL;
        QTest::newRow("series, parallel, series")
            << int(Topology::SeriesParallelSeries) << 10LL << 22LL << 47LL << 100LL;
        QTest::newRow("parallel, series, parallel")
            << int(Topology::ParallelSeriesParallel) << 4700LL << 10LL << 22LL << 47LL;
    }
    // Compares two routes to the same text: what the widget reads back from its drawing, and what
    // NetworkText makes directly from the network. A part drawn in the wrong branch changes the
    // first but not the second.
    void schematic_reads_as_the_network_it_draws() {
        QFETCH(int, kind);
        QFETCH(qlonglong, a);
        QFETCH(qlonglong, b);
        QFETCH(qlonglong, c);
        QFETCH(qlonglong, d);
        const Network net = Net(static_cast<Topology>(kind), a, b, c, d);
        SchematicWidget widget;
        widget.SetSchematic(NetworkSchematic(net));
        QCOMPARE(widget.Drawn(), QString::fromStdString(NetworkText(net)));
        // The number of drawn values must match the parts of the topology, so an unused zero place
        // must not show up as a resistor.
        QCOMPARE(widget.DrawnValues().size(), PartCount(net.Kind));
        QCOMPARE(widget.accessibleDescription(), widget.Drawn());
        // Every network is drawn at full size in the room the widget asks for, and its text
        // stays legible in the least room it accepts.
        widget.resize(widget.sizeHint());
        QCOMPARE(widget.TextScale(), 1.0);
        widget.resize(widget.minimumSizeHint());
        QVERIFY2(widget.TextScale() >= 0.75, qPrintable(QString::number(widget.TextScale())));
        // The image takes the widget's minimum size and is used again after the widget shrinks to
        // 20 by 10. Its pixels are not compared; the two renders only exercise the paint code.
        QImage image(widget.size(), QImage::Format_ARGB32);
        widget.render(&image); // paints without fault at this size and a tiny one
        widget.resize(20, 10);
        widget.render(&image);
    }

    // Works on the schematic data without a widget. The first network lies between Vin and Vout
    // and the second between Vout and ground, so swapping the arguments would change the text.
    void divider_schematic_names_its_terminals() {
        const QString drawn = SchematicText(
            DividerSchematic(Net(Topology::Single, 10000), Net(Topology::Parallel, 4700, 4700)));
        QCOMPARE(drawn, QStringLiteral("Vin, 10k, Vout, 4k7 ‖ 4k7, ground"));
    }

    void tables_copy_as_tab_separated_and_csv() {
        ResultTable table;
        table.Headers = {QStringLiteral("#"), QStringLiteral("Network")};
        table.CsvHeaders = {QStringLiteral("rank"), QStringLiteral("network")};
        // The first list of a row feeds the tab-separated form and the third the CSV form. They
        // differ here, so taking the wrong one fails the comparison.
        table.Rows.push_back({{QStringLiteral("1"), QStringLiteral("1k ‖ 2k")},
                              {},
                              {QStringLiteral("1"), QStringLiteral("a,\"b\"")},
                              false});
        QCOMPARE(TabSeparated(table), QStringLiteral("#\tNetwork\n1\t1k ‖ 2k\n"));
        // CSV lines end in CR LF, and a field with a comma or a quote is enclosed in quotes with
        // inner quotes doubled: a,"b" becomes "a,""b""". The tab-separated form above ends its
        // lines in LF alone.
        QCOMPARE(CommaSeparated(table), QStringLiteral("rank,network\r\n1,\"a,\"\"b\"\"\"\r\n"));
    }

    // The semaphore fixes the order of events: the first job blocks inside the runner while two
    // more arrive, so the third displaces the waiting second. The first job still runs to its end,
    // but its result is dropped because a newer request exists.
    void runner_shows_only_the_newest_request() {
        LatestOnlyRunner runner;
        QSemaphore release;
        // Atomic because the jobs count here away from the test's own thread, which reads the
        // total at the end.
        std::atomic<int> ran{0};
        QStringList shown;
        const auto job = [&](const QString& name, bool wait) {
            return [&, name, wait] {
                if (wait)
                    release.acquire();
                ++ran;
                // A job does not touch the list itself; it hands back a closure, and the runner
                // decides whether to call it. The name is captured by value so that the closure
                // keeps its own copy once the job is over.
                return LatestOnlyRunner::Show([&, name] { shown << name; });
            };
        };
        // The spy is connected before the first Submit so that no signal can slip past it.
        QSignalSpy settled(&runner, &LatestOnlyRunner::Settled);
        runner.Submit(job(QStringLiteral("first"), true));
        runner.Submit(job(QStringLiteral("second"), false));
        runner.Submit(job(QStringLiteral("third"), false));
        QVERIFY(runner.Busy());
        // One permit is enough, since only the first job waits. Busy is checked before this line,
        // while that job cannot have finished.
        release.release();
        QVERIFY(settled.wait(5000));
        QCOMPARE(shown, QStringList{QStringLiteral("third")});
        QCOMPARE(ran.load(), 2); // the second never started
        QVERIFY(!runner.Busy());
    }
};

// Supplies main() with the application object that the schematic widget needs. The moc output is
// included below because a class with Q_OBJECT is defined in this source file itself.
QTEST_MAIN(FinderTextsTest)
#include "finder_texts_test.moc"
