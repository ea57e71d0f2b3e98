/*
 * Turns search results into the table's texts. Each result gives one row in three forms: cells to
 * read, a single line, and plain numbers under the CSV headers. Rows keep the order of the
 * results, so ranking is left to whoever sorted them.
 */
#include "network_rows.h"

#include "network_text.h"
#include "result_texts.h"
#include "shortest_text.h"

namespace ohmpair {

QString ToQString(std::string_view text) {
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList NetworkHeaders() {
    return {QStringLiteral("#"),     QStringLiteral("Network"),         QStringLiteral("Value"),
            QStringLiteral("Error"), QStringLiteral("Worst-case band"), QStringLiteral("Spread")};
}

QString NetworkLine(const NetworkResult& result) {
    // One arg call with all three texts fills the places in a single pass, so a percent sign in
    // one text is never taken for a place.
    return QStringLiteral("%1 = %2 (%3)")
        .arg(ToQString(NetworkText(result.Net)), OhmsText(result.Figures.Value),
             ErrorText(result.Figures.ErrorPercent));
}

ResultTable NetworkTable(const std::vector<NetworkResult>& results) {
    ResultTable table;
    table.Headers = NetworkHeaders();
    // One column more than Headers, as the band splits into low and high; the order must match
    // row.Numbers below.
    table.CsvHeaders = {QStringLiteral("rank"),          QStringLiteral("network"),
                        QStringLiteral("value_ohm"),     QStringLiteral("error_percent"),
                        QStringLiteral("worst_low_ohm"), QStringLiteral("worst_high_ohm"),
                        QStringLiteral("spread_percent")};
    int rank = 0;
    for (const NetworkResult& result : results) {
        ++rank;
        const NetworkFigures& f = result.Figures;
        ResultRow row;
        const QString network = ToQString(NetworkText(result.Net));
        row.Cells = {QString::number(rank),
                     network,
                     OhmsText(f.Value),
                     ErrorText(f.ErrorPercent),
                     BandText(f.WorstLow, f.WorstHigh, QStringLiteral("Ω")),
                     PercentText(f.SpreadPercent)};
        row.Line = NetworkLine(result);
        row.Numbers = {QString::number(rank),
                       network,
                       ToQString(ShortestText(f.Value)),
                       ToQString(ShortestText(f.ErrorPercent)),
                       ToQString(ShortestText(f.WorstLow)),
                       ToQString(ShortestText(f.WorstHigh)),
                       ToQString(ShortestText(f.SpreadPercent))};
        // Compared with zero exactly, so even a tiny error leaves the row not exact.
        row.Exact = f.ErrorPercent == 0;
        table.Rows.push_back(std::move(row));
    }
    return table;
}

} // namespace ohmpair
