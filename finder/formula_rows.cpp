/*
 * Turns a solved request and its ranked results into a table that carries two parallel forms:
 * cells and headers for the screen, and plain numbers with their own headers for CSV. The request
 * supplies the variable names and the results supply a value for each, matched by position. The
 * same pass gives each row the one-line text that stands for it alone. The example circuits at the
 * end are fixed data.
 */
#include "formula_rows.h"

#include "network_rows.h"
#include "network_text.h"
#include "result_texts.h"
#include "shortest_text.h"

#include <algorithm>
#include <cmath>

namespace ohmpair {

namespace {

// The layer's column names as the other tables title theirs: "#", "Value", "Error %".
QString Title(const std::string& heading) {
    if (heading == "rank")
        return QStringLiteral("#");
    // The first letter is changed in place, so the heading must not be empty.
    QString title = ToQString(heading);
    title[0] = title[0].toUpper();
    return title;
}

QString Number(double value) { return ToQString(ShortestText(value)); }

} // namespace

QStringList FormulaHeaders() {
    return {QStringLiteral("#"), QStringLiteral("Value"), QStringLiteral("Error"), QStringLiteral("Error %"),
            QStringLiteral("Worst case")};
}

QString FormulaLine(const requests::SolveRequest& request, const FormulaResult& result) {
    QStringList values;
    for (std::size_t v = 0; v < result.Values.size() && v < request.Formula.Variables.size(); ++v)
        values << ToQString(request.Formula.Variables[v]) + QLatin1Char(' ') +
                      ToQString(ResistorText(result.Values[v]));
    // A percentage is preferred when the result has one. Without it a zero error reads "exact" and
    // any other is given in the formula's own unit, such as "error 0.002".
    const QString error = result.ErrorPercent       ? ErrorText(*result.ErrorPercent)
                          : result.ErrorApprox == 0 ? QStringLiteral("exact")
                                                    : QStringLiteral("error ") + Number(result.ErrorApprox);
    return QStringLiteral("%1: %2 (%3)")
        .arg(values.join(QStringLiteral(", ")), PlainText(result.ValueApprox), error);
}

ResultTable FormulaTable(const requests::SolveRequest& request, const std::vector<FormulaResult>& results) {
    ResultTable table;
    const std::vector<std::string>& variables = request.Formula.Variables;
    table.CsvHeaders << QStringLiteral("rank");
    table.TextColumns.clear();
    for (const std::string& heading : requests::SolveTableHeading(request)) {
        const bool variable = std::find(variables.begin(), variables.end(), heading) != variables.end();
        if (variable) {
            // The size before appending is the index of the column about to be added: for headings
            // rank, Rf, Rg this records 1 and 2.
            table.TextColumns << static_cast<int>(table.Headers.size());
            table.CsvHeaders << ToQString(heading) + QStringLiteral("_ohm");
        }
        table.Headers << (variable ? ToQString(heading) : Title(heading));
    }
    table.CsvHeaders << QStringLiteral("value") << QStringLiteral("error") << QStringLiteral("error_percent")
                     << QStringLiteral("worst_low") << QStringLiteral("worst_high");
    // Taken once from the whole list, so that the rows share one column layout.
    const requests::SolveColumns columns = requests::SolveTableColumns(results);
    std::size_t rank = 0;
    for (const FormulaResult& result : results) {
        ++rank;
        ResultRow row;
        for (const std::string& cell : requests::SolveTableRow(rank, result, columns))
            row.Cells << ToQString(cell);
        row.Line = FormulaLine(request, result);
        row.Numbers << QString::number(rank);
        for (const MicroOhms value : result.Values)
            row.Numbers << Number(OhmsOf(value));
        // An infinite end has no number to write, so its CSV field stays empty; the field itself
        // remains, which keeps Numbers in step with CsvHeaders.
        const auto band = [](double end) { return std::isinf(end) ? QString() : Number(end); };
        row.Numbers << Number(result.ValueApprox) << Number(result.ErrorApprox)
                    << (result.ErrorPercent ? Number(*result.ErrorPercent) : QString())
                    << band(result.WorstLow) << band(result.WorstHigh);
        row.Exact = result.ErrorApprox == 0;
        table.Rows.push_back(std::move(row));
    }
    return table;
}

// The tab lists these in this order and recognises a restored one by its formula text, so each
// formula must differ from the others.
std::vector<FormulaPreset> FormulaPresets() {
    return {
        {QStringLiteral("Non-inverting gain"), QStringLiteral("1 + Rf/Rg"), {}, QStringLiteral("11")},
        {QStringLiteral("Inverting gain"), QStringLiteral("Rf/Rin"), {}, QStringLiteral("4.7")},
        {QStringLiteral("Adjustable regulator"),
         QStringLiteral("Vref*(1 + R2/R1) + Iadj*R2"),
         {{QStringLiteral("Vref"), QStringLiteral("1.25")}, {QStringLiteral("Iadj"), QStringLiteral("50u")}},
         QStringLiteral("5")},
        {QStringLiteral("Divider under load"),
         QStringLiteral("(Rb ‖ RL)/(Rt + (Rb ‖ RL))"),
         {{QStringLiteral("RL"), QStringLiteral("10k")}},
         QStringLiteral("0.33")},
        {QStringLiteral("Time constant (100 nF)"), QStringLiteral("R1*100n"), {}, QStringLiteral("1m")},
    };
}

} // namespace ohmpair
