// A divider request: the best pair of standard-value legs for a voltage ratio, from the exact
// divider search in networks/. The ratio is a decimal (0.275) or a fraction (11/40), or
// comes from voltages; a feedback divider's ratio is Vref / Vout. The results become the
// table's cells, the plain table and the JSON that ohmpair-cli divider prints and the page
// shows.
#pragma once

#include "divider_search.h"
#include "figure_text.h"
#include "named_texts.h"
#include "value_options.h"
#include "value_texts.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair::requests {

// What a divider search that found nothing says: no pair of legs has its total in the range.
inline constexpr std::string_view NoDividerFits = "No divider fits the total range.";

// The ratio asked for and where it came from.
struct DividerTarget {
    std::string Text; // as typed: "0.275", "11/40"; for voltages "12 V → 3.3 V", "Vref 0.8 V → 3.3 V"
    Fraction Ratio;
    std::optional<ExactDecimal> Vin;
    std::optional<ExactDecimal> Vout;
    std::optional<ExactDecimal> Vref;
};

// The value options (value_options.h) and the divider command's own.
struct DividerCommand : ValueOptions {
    std::optional<DividerTarget> Target; // nothing with --batch
    int PartsPerLeg = 1;
    ExactDecimal TotalMin{false, "1", 3};                  // ohms
    std::optional<ExactDecimal> TotalMax{{false, "1", 6}}; // ohms; nothing for no limit
    bool TotalMinGiven = false;
    bool TotalMaxGiven = false;
    std::optional<ExactDecimal> MaxCurrent; // amps
    bool Json = false;
    bool Batch = false;
};

// The request the texts describe, when they describe one.
struct DividerReading : TextsReading {
    std::optional<DividerCommand> Command;
};

// Reads the texts of a divider request: ratio, or vin and vout, or vref and vout; parts-per-leg,
// total-min, total-max, max-current, the value options, and the flags json, batch and
// list-values. Each text's problem is noted; what the texts say together is checked once each
// reads well (an incomplete pair of voltages is missing, not wrong).
DividerReading ReadDividerTexts(const NamedTexts& texts);

// A ratio as typed: a decimal or a fraction of two, strictly between 0 and 1.
std::optional<Fraction> ReadRatio(std::string_view text, std::string& error);

// One line of a batch: RATIO, or VIN VOUT separated by blanks.
std::optional<DividerTarget> ReadBatchLine(std::string_view text, std::string& error);

// The search request for one target; nothing, with the reason, when the target does not go
// with the options (--max-current without a supply voltage).
std::optional<DividerRequest> MakeDividerRequest(const DividerCommand& command, const DividerTarget& target,
                                                 const PreparedValues& values, std::string& error);

// Why two resistors a leg cannot be searched over the values (a set bigger than the search
// takes), without the program's name; empty when they can.
std::string PairsLimitProblem(const DividerCommand& command, const PreparedValues& values);

// A voltage or a current as typed for option (named in error): positive, from 1e-100 to
// 1e100, its unit allowed ("3.3", "3.3 V", "10 mA").
std::optional<ExactDecimal> ReadQuantity(std::string_view option, std::string_view text, Quantity quantity,
                                         std::string& error);

// The figure columns of the ranked table, each in one form over all its rows (figure_text.h).
struct DividerColumns {
    FigureColumn Ratio{7};
    FigureColumn Error{4};
    FigureColumn Worst{5}; // both ends of every band
    FigureColumn Vout{6};
    FigureColumn VoutBand{5};
    FigureColumn Total{7};
    FigureColumn Current{3};
    FigureColumn TopPower{3};
    FigureColumn BottomPower{3};
};
DividerColumns DividerTableColumns(const std::vector<DividerResult>& results);

// The cells of the ranked table (the Vout columns with a voltage, the current and powers with
// Vin); the web page shows the same cells.
std::vector<std::string> DividerTableHeading(const DividerTarget& target);
std::vector<std::string> DividerTableRow(std::size_t rank, const DividerResult& result,
                                         const DividerTarget& target, const DividerColumns& columns);

// The ranked table a person reads, with a heading line.
std::string DividerTable(const DividerCommand& command, const DividerTarget& target,
                         const PreparedValues& values, const std::vector<DividerResult>& results);

// One JSON object on one line, with its line feed.
std::string DividerJson(const DividerCommand& command, const DividerTarget& target,
                        const PreparedValues& values, const std::vector<DividerResult>& results);

// The JSON lines of a batch: what every line writes alike (the settings, the texts of the
// set's values) is worked out once.
class DividerJsonLines {
public:
    DividerJsonLines(const DividerCommand& command, const PreparedValues& values);

    // DividerJson(command, target, values, results).
    std::string Line(const DividerTarget& target, const std::vector<DividerResult>& results) const;

private:
    std::string settings_; // from the series to the opening of the results
    ValueTexts texts_;
};

} // namespace ohmpair::requests
