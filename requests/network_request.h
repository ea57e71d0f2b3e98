// A network request: the best networks of one to four standard resistors for a target, from
// the exact search in networks/. Its texts are read into a BestRequest; the caller reads the
// stock list and hands its text to PrepareBest, which builds the value set once for every
// target of a batch; the results become the table's cells, the plain table and the JSON that
// ohmpair-cli best prints and the page shows.
#pragma once

#include "exact_value.h"
#include "figure_text.h"
#include "named_texts.h"
#include "network_search.h"
#include "value_options.h"
#include "value_set.h"
#include "value_texts.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair::requests {

// The value options (value_options.h) and the best command's own.
struct BestRequest : ValueOptions {
    std::string TargetText; // as typed; empty with --batch
    ExactDecimal Target;
    int Parts = 2;
    TopologyFilter Topologies = TopologyFilter::Any;
    bool Json = false;
    bool Batch = false;
};

// The request the texts describe, when they describe one.
struct NetworkReading : TextsReading {
    std::optional<BestRequest> Request;
};

// Reads the texts of a network request: target, parts, topology, the value options, and the
// flags json, batch and list-values. Each text's problem is noted; what the texts say
// together is checked once each reads well.
NetworkReading ReadNetworkTexts(const NamedTexts& texts);

// The targets best takes, both ends included: 10^-6 Ω (1 µΩ) to 10^15 Ω (1 PΩ).
inline constexpr int LowestTargetExponent = -6;
inline constexpr int HighestTargetExponent = 15;

// A target as typed: a resistance from 1 µΩ to 1 PΩ in the value forms, a unit allowed
// ("4k7", "4.7 kΩ"). Nothing, with the reason in error, otherwise.
std::optional<ExactDecimal> ReadTarget(std::string_view text, std::string& error);

// What every target of a run shares.
struct BestSetup {
    ValueSet Set;
    NetworkRequest Search;   // everything but the target
    std::string SeriesLabel; // "E24", or "stock"
};

// The search settings of the request over values already prepared.
BestSetup MakeBestSetup(const BestRequest& request, PreparedValues values);

// Why the request cannot be searched, in a line without the program's name; empty when it
// can: four resistors take at most MostValuesForFourParts values.
std::string FourPartsProblem(const BestRequest& request, const PreparedValues& values);

// The value set and search settings of the request; stockText is the stock file's content
// when the request names one. Nothing, with a one-line error, on a bad stock line.
std::optional<BestSetup> PrepareBest(const BestRequest& request, const std::string* stockText,
                                     std::string& error);

// The figure columns of the ranked table, each in one form over all its rows (figure_text.h).
struct BestColumns {
    FigureColumn Value{10};
    FigureColumn Error{4};
    FigureColumn Worst{7}; // both ends of every band
    FigureColumn Spread{3};
};
BestColumns BestTableColumns(const std::vector<NetworkResult>& results);

// The cells of the ranked table: rank, network, value, error %, worst case, spread; the
// web page shows the same cells.
std::vector<std::string> BestTableHeading();
std::vector<std::string> BestTableRow(std::size_t rank, const NetworkResult& result,
                                      const BestColumns& columns);

// The ranked table a person reads, with a heading line.
std::string BestTable(std::string_view targetText, const BestSetup& setup,
                      const std::vector<NetworkResult>& results);

// One JSON object on one line, with its line feed.
std::string BestJson(std::string_view targetText, const ExactDecimal& target, const BestSetup& setup,
                     const std::vector<NetworkResult>& results);

// The JSON lines of a batch: what every line writes alike (the settings, the texts of the
// set's values) is worked out once.
class BestJsonLines {
public:
    explicit BestJsonLines(const BestSetup& setup);

    // BestJson(targetText, target, setup, results).
    std::string Line(std::string_view targetText, const ExactDecimal& target,
                     const std::vector<NetworkResult>& results) const;

private:
    std::string settings_; // from the series to the opening of the results
    ValueTexts texts_;
};

} // namespace ohmpair::requests
