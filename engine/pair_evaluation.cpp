#include "pair_evaluation.h"

namespace ohmpair {
namespace {

// Percent deviation of a value from the target, in double: ((value - target) / target) x 100.
double PercentOff(double value, float target) {
    const double t = target;
    const double difference = value - t;
    const double ratio = difference / t;
    return ratio * 100.0;
}

// One mixed extreme: r1Limit with the partner scaled by its opposite limit factor.
// ((((r1Limit x entry) x 10^k) x partnerFactor) / (r1Limit + ((entry x 10^k) x partnerFactor))
double MixedExtreme(Mode mode, double r1Limit, double entry, double power, double partnerFactor) {
    const double numerator = (EntryProduct(mode, r1Limit, entry) * power) * partnerFactor;
    const double denominator = r1Limit + (entry * power) * partnerFactor;
    return numerator / denominator;
}

} // namespace

std::optional<PairFigures> FiguresOf(Mode mode, double r1, float tolerance, double entry, double power,
                                     float target, double parallelValue) {
    const double t = tolerance;
    // The factors 1 + t and 1 - t are formed in double and narrowed: for 5%, a is
    // 1.0499999523... and b is 0.9499999880...
    const double a = Narrow(1.0 + t);
    const double b = Narrow(1.0 - t);

    double r1High = 0;
    double r1Low = 0;
    if (mode == Mode::TwoUnknown) {
        r1High = r1 * a;
        r1Low = r1 * b;
    } else {
        // One-known: KnownR x (1 +/- t) with the sums kept in double, the products narrowed.
        const double high = r1 * (1.0 + t);
        const double low = r1 * (1.0 - t);
        if (!FitsSingle(high) || !FitsSingle(low))
            return std::nullopt;
        r1High = Narrow(high);
        r1Low = Narrow(low);
    }

    const double minError = PercentOff(parallelValue, target);
    const double highLow = MixedExtreme(mode, r1High, entry, power, b);
    const double lowHigh = MixedExtreme(mode, r1Low, entry, power, a);
    if (!std::isfinite(highLow) || !std::isfinite(lowHigh) || !FitsSingle(parallelValue) ||
        !FitsSingle(minError) || !FitsSingle(highLow) || !FitsSingle(lowHigh))
        return std::nullopt;

    PairFigures figures;
    figures.ParallelValue = parallelValue;
    figures.MinError = Narrow(minError);
    figures.HighLowValue = Narrow(highLow);
    figures.LowHighValue = Narrow(lowHigh);

    // The farther extreme decides; the distances are narrowed before they are compared, and a
    // tie goes to LowHighValue.
    const double t64 = target;
    const float distanceHigh = Narrow(std::fabs(static_cast<double>(figures.HighLowValue) - t64));
    const float distanceLow = Narrow(std::fabs(static_cast<double>(figures.LowHighValue) - t64));
    const float farther = distanceHigh > distanceLow ? figures.HighLowValue : figures.LowHighValue;
    const double maxError = PercentOff(farther, target);
    if (!FitsSingle(maxError))
        return std::nullopt;
    figures.MaxError = Narrow(maxError);
    return figures;
}

} // namespace ohmpair
