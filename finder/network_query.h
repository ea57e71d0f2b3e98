// The Network tab's typed texts read into one search request over one value set, or the
// problem of each field that cannot be read. No Qt widgets: plain values in, plain values out.
#pragma once

#include "network_search.h"
#include "value_reading.h"
#include "value_set.h"

#include <QString>

#include <optional>

namespace ohmpair {

// Where the values come from: a series, or the entries of a stock list already read.
struct ValueSource {
    std::optional<Series> FromSeries = Series::E24;
    std::vector<StockEntry> Stock; // used when FromSeries is empty
};

struct NetworkForm {
    QString Target;
    ValueSource Source;
    int MaxParts = 2;
    TopologyFilter Topologies = TopologyFilter::Any;
    QString Min;       // empty: 1 Ω
    QString Max;       // empty: 10 MΩ
    QString Tolerance; // empty: the series' own class, or StockTolerance for a stock list
    QString Excluded;
    int Top = 10;
};

// The tolerance assumed for a stock list when none is typed: 1 %, the common metal film.
ExactDecimal StockTolerance();

// The tolerance used when the box is empty, as the box's hint shows it: "5 %".
QString DefaultToleranceText(const ValueSource& source);

struct NetworkQuery {
    NetworkRequest Request;
    ValueSet Set;
    bool TargetGiven = false; // false: nothing to search, the results empty
    QString TargetProblem, MinProblem, MaxProblem, ToleranceProblem, ExcludedProblem;
    bool Ok() const {
        return TargetProblem.isEmpty() && MinProblem.isEmpty() && MaxProblem.isEmpty() &&
               ToleranceProblem.isEmpty() && ExcludedProblem.isEmpty();
    }
};

NetworkQuery ReadNetworkForm(const NetworkForm& form);

// The value set of a source over a range, without the excluded values. Shared with dividers.
ValueSet SourceValues(const ValueSource& source, ValueRange range, const std::vector<MicroOhms>& excluded);

// The range of two typed ends, or its problems set on min/max.
struct RangeReading {
    ValueRange Range;
    QString MinProblem, MaxProblem;
};
RangeReading ReadRange(const QString& min, const QString& max);

} // namespace ohmpair
