// The Network tab's typed texts read into one search request over one value set, or the
// problem of each field that cannot be read. The texts are read by the request layer, as
// ohmpair-cli and the web page read theirs. No Qt widgets: plain values in, plain values out.
#pragma once

#include "named_texts.h"
#include "network_search.h"
#include "value_options.h"
#include "value_set.h"

#include <QString>

#include <optional>
#include <vector>

namespace ohmpair {

// Where the values come from: a series, or the entries of a stock list already read.
struct ValueSource {
    std::optional<Series> FromSeries = Series::E24;
    std::vector<StockEntry> Stock; // used when FromSeries is empty
    bool FromDesign = false;       // Stock holds a design's values, each unlimited
};

struct NetworkForm {
    QString Target;
    ValueSource Source;
    int MaxParts = 2;
    TopologyFilter Topologies = TopologyFilter::Any;
    QString Min;       // empty: 1 Ω
    QString Max;       // empty: 10 MΩ
    QString Tolerance; // empty: the series' own class, or 1 % for a stock list
    QString Excluded;
    int Top = 10;
};

// The tolerance used when the box is empty, as the box's hint shows it: "5 %".
QString DefaultToleranceText(const ValueSource& source);

struct NetworkQuery {
    NetworkRequest Request;
    ValueSet Set;
    bool TargetGiven = false; // false: nothing to search, the results empty
    QString TargetProblem, MinProblem, MaxProblem, ToleranceProblem, ExcludedProblem;
    QString SetProblem;  // what the value set cannot do (four resistors from too many values)
    QString EmptyReason; // why nothing can be searched: no value left in the range
    bool Ok() const {
        return TargetProblem.isEmpty() && MinProblem.isEmpty() && MaxProblem.isEmpty() &&
               ToleranceProblem.isEmpty() && ExcludedProblem.isEmpty() && SetProblem.isEmpty();
    }
};

NetworkQuery ReadNetworkForm(const NetworkForm& form);

// A form's text as the request layer takes it, and the layer's message as a field shows it.
std::string LayerText(const QString& text);
QString FieldMessage(const requests::TextsReading& reading, std::string_view field);

// The texts that name the value set and the options on it that every tab shares: the series
// or the stock, and the range, tolerance and exclusions typed (empty boxes left out).
void AddValueTexts(requests::NamedTexts& texts, const ValueSource& source, const QString& tolerance,
                   const QString& min = {}, const QString& max = {}, const QString& excluded = {});

// The value set of the source under the options read from the texts (range, exclusions,
// tolerance).
requests::PreparedValues SourceValues(const ValueSource& source, const requests::ValueOptions& options);

} // namespace ohmpair
