/*
 * Turns search results into table rows, keeping the order they come in. Each row carries the same
 * divider three times: as short cells for the screen, as one line of text, and as separate figures
 * under the CSV headings. The cells go through the display formatters, while the figures go
 * through ShortestText without units.
 */
#include "divider_rows.h"

#include "network_rows.h"
#include "network_text.h"
#include "result_texts.h"
#include "shortest_text.h"

namespace ohmpair {

namespace {

const QString Volts = QStringLiteral("V");

// A missing voltage becomes an empty text, so the later figures of the row keep their columns.
QString Optional(const std::optional<double>& value) {
    return value ? ToQString(ShortestText(*value)) : QString();
}

} // namespace

// The order has to match that of Cells in DividerTable. The tab also builds its model from these
// headings before there are any results.
QStringList DividerHeaders() {
    return {QStringLiteral("#"),     QStringLiteral("Rtop"),  QStringLiteral("Rbottom"),
            QStringLiteral("Ratio"), QStringLiteral("Error"), QStringLiteral("Vout"),
            QStringLiteral("Band"),  QStringLiteral("Total")};
}

QString DividerLine(const DividerResult& result) {
    const DividerFigures& f = result.Figures;
    QString line = QStringLiteral("Rtop %1, Rbottom %2: ratio %3 (%4)")
                       .arg(ToQString(NetworkText(result.Top)), ToQString(NetworkText(result.Bottom)),
                            PlainText(f.Ratio), ErrorText(f.ErrorPercent));
    // Without voltages the line ends after the error.
    if (f.Vout)
        line += QStringLiteral(", Vout ") + QuantityText(*f.Vout, Volts);
    return line;
}

ResultTable DividerTable(const std::vector<DividerResult>& results) {
    ResultTable table;
    table.Headers = DividerHeaders();
    // Columns 1 and 2 are Rtop and Rbottom, whose cells hold network texts such as 4k7 and not
    // plain numbers.
    table.TextColumns = {1, 2};
    // Eleven headings for the eleven entries of Numbers, in the same order; adding a figure to one
    // means adding it to the other.
    table.CsvHeaders = {
        QStringLiteral("rank"),        QStringLiteral("rtop"),          QStringLiteral("rbottom"),
        QStringLiteral("ratio"),       QStringLiteral("error_percent"), QStringLiteral("ratio_low"),
        QStringLiteral("ratio_high"),  QStringLiteral("vout_v"),        QStringLiteral("vout_low_v"),
        QStringLiteral("vout_high_v"), QStringLiteral("total_ohm")};
    int rank = 0;
    for (const DividerResult& result : results) {
        // The rank is just the position in the list, counted from 1, so the caller must pass the
        // best divider first.
        ++rank;
        const DividerFigures& f = result.Figures;
        const QString top = ToQString(NetworkText(result.Top));
        const QString bottom = ToQString(NetworkText(result.Bottom));
        // With voltages the band is Vout's; without, the ratio's.
        const QString band = f.Vout && f.VoutLow && f.VoutHigh ? BandText(*f.VoutLow, *f.VoutHigh, Volts)
                                                               : BandText(f.WorstLow, f.WorstHigh, QString());
        ResultRow row;
        row.Cells = {QString::number(rank),
                     top,
                     bottom,
                     PlainText(f.Ratio),
                     ErrorText(f.ErrorPercent),
                     f.Vout ? QuantityText(*f.Vout, Volts) : QStringLiteral("—"),
                     band,
                     OhmsText(f.Total)};
        row.Line = DividerLine(result);
        // The single Band cell is split into low and high here. The ratio's bounds are written
        // even when the cell shows the voltage band, and the voltage figures stay empty for a
        // search by ratio.
        row.Numbers = {QString::number(rank),
                       top,
                       bottom,
                       ToQString(ShortestText(f.Ratio)),
                       ToQString(ShortestText(f.ErrorPercent)),
                       ToQString(ShortestText(f.WorstLow)),
                       ToQString(ShortestText(f.WorstHigh)),
                       Optional(f.Vout),
                       Optional(f.VoutLow),
                       Optional(f.VoutHigh),
                       ToQString(ShortestText(f.Total))};
        // Compared with exactly 0: a divider whose error merely rounds to zero on screen is not
        // marked.
        row.Exact = f.ErrorPercent == 0;
        table.Rows.push_back(std::move(row));
    }
    return table;
}

} // namespace ohmpair
