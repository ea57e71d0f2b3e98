#include "divider_query.h"

#include <QRegularExpression>

namespace ohmpair {

namespace {

const ExactDecimal One{false, "1", 0};

QString RatioProblemText(RatioProblem problem) {
    switch (problem) {
    case RatioProblem::None:
        return {};
    case RatioProblem::NotPositive:
        return QStringLiteral("Must be above 0");
    case RatioProblem::NotBelowOne:
        return QStringLiteral("Vout must be below Vin: the ratio lies between 0 and 1");
    case RatioProblem::TooSmall:
        return QStringLiteral("Too small for any divider");
    case RatioProblem::TooLong:
        return QStringLiteral("Too many digits");
    }
    return {};
}

// A plain decimal number, no unit and no multiplier letter.
FieldReading<ExactDecimal> ReadPlain(const QString& text) {
    static const QRegularExpression plain(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?$"));
    const ExactReading reading = ReadExactValue(text.toStdString(), Quantity::Resistance);
    if (!plain.match(text).hasMatch() || reading.Problem != ReadProblem::None)
        return {{}, QStringLiteral("“%1” is not a ratio (like 0.33 or 1/3)").arg(text)};
    return {reading.Value, {}};
}

} // namespace

FieldReading<Fraction> ReadRatio(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const qsizetype slash = trimmed.indexOf(QLatin1Char('/'));
    const FieldReading<ExactDecimal> part = ReadPlain(slash < 0 ? trimmed : trimmed.left(slash).trimmed());
    const FieldReading<ExactDecimal> whole =
        slash < 0 ? FieldReading<ExactDecimal>{One, {}} : ReadPlain(trimmed.mid(slash + 1).trimmed());
    if (!part.Value || !whole.Value)
        return {{}, QStringLiteral("“%1” is not a ratio (like 0.33 or 1/3)").arg(trimmed)};
    const RatioReading ratio = DividerRatio(*part.Value, *whole.Value);
    if (ratio.Problem != RatioProblem::None)
        return {{},
                ratio.Problem == RatioProblem::NotBelowOne ? QStringLiteral("Must lie between 0 and 1")
                                                           : RatioProblemText(ratio.Problem)};
    return {ratio.Value, {}};
}

DividerQuery ReadDividerForm(const DividerForm& form) {
    DividerQuery query;
    DividerRequest& request = query.Request;
    std::optional<Fraction> ratio;
    const auto voltage = [](const QString& text, QString& problem) {
        FieldReading<ExactDecimal> reading = ReadPositive(text, Quantity::Voltage);
        problem = reading.Problem;
        return reading.Value;
    };
    switch (form.Given) {
    case DividerGiven::Ratio: {
        const FieldReading<Fraction> reading = ReadRatio(form.Ratio);
        query.RatioProblem = reading.Problem;
        ratio = reading.Value;
        break;
    }
    case DividerGiven::VinVout:
    case DividerGiven::VrefVout: {
        const bool feedback = form.Given == DividerGiven::VrefVout;
        QString firstProblem;
        const std::optional<ExactDecimal> first = voltage(feedback ? form.Vref : form.Vin, firstProblem);
        (feedback ? query.VrefProblem : query.VinProblem) = firstProblem;
        const std::optional<ExactDecimal> vout = voltage(form.Vout, query.VoutProblem);
        if (first && vout) {
            const RatioReading reading = feedback ? DividerRatio(*first, *vout) : DividerRatio(*vout, *first);
            if (reading.Problem == RatioProblem::NotBelowOne)
                query.VoutProblem = feedback ? QStringLiteral("Vout must be above Vref")
                                             : QStringLiteral("Vout must be below Vin");
            else
                query.VoutProblem = RatioProblemText(reading.Problem);
            if (reading.Problem == RatioProblem::None)
                ratio = reading.Value;
            (feedback ? request.Vref : request.Vin) = *first;
            query.TargetVout = NearestDouble(*vout);
        }
        break;
    }
    }

    if (form.Limit == DividerLimit::Total) {
        const FieldReading<ExactDecimal> low = ReadPositive(form.TotalMin, Quantity::Resistance);
        const FieldReading<ExactDecimal> high = ReadPositive(form.TotalMax, Quantity::Resistance);
        query.TotalMinProblem = low.Problem;
        query.TotalMaxProblem = high.Problem;
        request.TotalMin = low.Value ? *low.Value : ExactDecimal{false, "1", 3};
        request.TotalMax = high.Value ? *high.Value : ExactDecimal{false, "1", 6};
        if (query.TotalMinProblem.isEmpty() && query.TotalMaxProblem.isEmpty() &&
            Compare(request.TotalMin, *request.TotalMax) > 0)
            query.TotalMaxProblem = QStringLiteral("Must not be below the minimum");
    } else {
        const FieldReading<ExactDecimal> current = ReadPositive(form.MaxCurrent, Quantity::Current);
        query.CurrentProblem = current.Problem;
        if (current.Value && form.Given != DividerGiven::VinVout)
            query.CurrentProblem = QStringLiteral("A current limit needs Vin and Vout");
        request.MaxCurrent = current.Value;
        request.TotalMin = ExactDecimal{};
        request.TotalMax.reset();
    }

    const FieldReading<ExactDecimal> tolerance = ReadTolerance(form.Tolerance);
    query.ToleranceProblem = tolerance.Problem;

    request.PartsPerLeg = form.PartsPerLeg;
    request.Top = static_cast<std::size_t>(std::max(1, form.Top));
    request.Tolerance = tolerance.Value          ? *tolerance.Value
                        : form.Source.FromSeries ? SeriesTolerance(*form.Source.FromSeries)
                                                 : StockTolerance();
    query.Set = SourceValues(form.Source, ValueRange{}, {});
    if (form.PartsPerLeg == 2 && query.Set.Values.size() > MaxValuesForPairs)
        query.SetProblem =
            QStringLiteral("Two resistors a leg need a set of at most %1 values; this one has %2")
                .arg(MaxValuesForPairs)
                .arg(query.Set.Values.size());
    query.Given = ratio.has_value();
    if (ratio)
        request.Ratio = *ratio;
    return query;
}

} // namespace ohmpair
