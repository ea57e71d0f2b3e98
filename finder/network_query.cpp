#include "network_query.h"

namespace ohmpair {

ExactDecimal StockTolerance() { return ExactDecimal{false, "1", -2}; }

QString DefaultToleranceText(const ValueSource& source) {
    if (!source.FromSeries)
        return QStringLiteral("1 %");
    const ExactDecimal fraction = SeriesTolerance(*source.FromSeries);
    ExactDecimal percent = fraction;
    percent.Exponent += 2;
    return QString::number(NearestDouble(percent)) + QStringLiteral(" %");
}

ValueSet SourceValues(const ValueSource& source, ValueRange range, const std::vector<MicroOhms>& excluded) {
    const ValueSet all =
        source.FromSeries ? SeriesValues(*source.FromSeries, range) : StockValues(source.Stock, range);
    return excluded.empty() ? all : Excluding(all, excluded);
}

RangeReading ReadRange(const QString& min, const QString& max) {
    RangeReading reading;
    const FieldReading<MicroOhms> low = ReadRangeEnd(min, RoundTo::Up);
    const FieldReading<MicroOhms> high = ReadRangeEnd(max, RoundTo::Down);
    reading.MinProblem = low.Problem;
    reading.MaxProblem = high.Problem;
    if (low.Value)
        reading.Range.Min = *low.Value;
    if (high.Value)
        reading.Range.Max = *high.Value;
    if (reading.MinProblem.isEmpty() && reading.MaxProblem.isEmpty() && reading.Range.Min > reading.Range.Max)
        reading.MaxProblem = QStringLiteral("Must not be below the minimum");
    return reading;
}

NetworkQuery ReadNetworkForm(const NetworkForm& form) {
    NetworkQuery query;
    const FieldReading<ExactDecimal> target = ReadPositive(form.Target, Quantity::Resistance);
    query.TargetProblem = target.Problem;
    query.TargetGiven = target.Value.has_value() || !target.Ok();

    const RangeReading range = ReadRange(form.Min, form.Max);
    query.MinProblem = range.MinProblem;
    query.MaxProblem = range.MaxProblem;

    const FieldReading<ExactDecimal> tolerance = ReadTolerance(form.Tolerance);
    query.ToleranceProblem = tolerance.Problem;

    const FieldReading<std::vector<MicroOhms>> excluded = ReadValueList(form.Excluded);
    query.ExcludedProblem = excluded.Problem;

    if (!query.Ok() || !target.Value)
        return query;
    query.Request.Target = *target.Value;
    query.Request.MaxParts = form.MaxParts;
    query.Request.Topologies = form.Topologies;
    query.Request.Top = static_cast<std::size_t>(std::max(1, form.Top));
    query.Request.Tolerance = tolerance.Value          ? *tolerance.Value
                              : form.Source.FromSeries ? SeriesTolerance(*form.Source.FromSeries)
                                                       : StockTolerance();
    query.Set =
        SourceValues(form.Source, range.Range, excluded.Value ? *excluded.Value : std::vector<MicroOhms>{});
    return query;
}

} // namespace ohmpair
