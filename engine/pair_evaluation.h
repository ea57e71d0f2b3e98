// One resistor pair in parallel against the target: its parallel value, the strict
// improvement test against the best pair so far, and for an improving pair its error
// figures. Every narrowing point and operand order is fixed: the last shown digit depends
// on them, and the two modes narrow at different points.
#pragma once

#include "precision.h"
#include "value_bank.h"

#include <cmath>
#include <optional>

namespace ohmpair {

// TwoUnknown: R1 is a candidate value (double). OneKnown: R1 is the user's single-precision
// KnownR, and products with a whole-number entry are narrowed.
enum class Mode { TwoUnknown, OneKnown };

struct PairFigures {
    double ParallelValue = 0; // R1 and R2 in parallel, ohms
    float MinError = 0;       // deviation of ParallelValue from Target, percent
    float HighLowValue = 0;   // R1 at its upper limit with R2 at its lower limit, ohms
    float LowHighValue = 0;   // R1 at its lower limit with R2 at its upper limit, ohms
    float MaxError = 0;       // deviation of the farther mixed extreme, percent, signed
};

// R1 x entry. In one-known mode a whole-number entry keeps the single-precision operand
// single, so the product is narrowed before it is scaled by the power of ten.
inline double EntryProduct(Mode mode, double r1, double entry) {
    if (mode == Mode::OneKnown && IsWholeEntry(entry))
        return Narrow(r1 * entry); // single x whole number stays single
    return r1 * entry;
}

// numerator (R1 x entry) x 10^k over R1 + (entry x 10^k), left to right. The mirrored pair
// forms its numerator in another order and may differ in the last binary digits.
inline double ParallelValueOf(Mode mode, double r1, double entry, double power) {
    const double numerator = EntryProduct(mode, r1, entry) * power;
    const double denominator = r1 + entry * power;
    return numerator / denominator;
}

// The improvement test, strict: an equally close pair does not replace the best so far.
inline bool Improves(double parallelValue, float target, double bestValue) {
    const double t = target;
    return std::fabs(bestValue - t) > std::fabs(parallelValue - t);
}

// The error figures of a pair whose ParallelValue passed the improvement test. Empty when a
// figure cannot be held in single precision (possible only with a negative or huge KnownR).
std::optional<PairFigures> FiguresOf(Mode mode, double r1, float tolerance, double entry, double power,
                                     float target, double parallelValue);

// Evaluates R1 with the partner Values[m] x 10^k. Returns the pair's figures when it comes
// strictly closer to Target than BestValue, and nothing otherwise. In one-known mode R1 must
// hold a single-precision value; a pair dividing by zero or leaving the single range fails.
inline std::optional<PairFigures> EvaluatePair(Mode mode, double r1, const ValueBank& bank, int m, int k,
                                               float target, double bestValue) {
    const double entry = Entry(bank, m);
    const double power = PowerOfTen(k);
    const double parallelValue = ParallelValueOf(mode, r1, entry, power);
    // A NaN or infinite parallel value never compares as closer, so a zero denominator fails here.
    if (!Improves(parallelValue, target, bestValue) || !std::isfinite(parallelValue))
        return std::nullopt;
    return FiguresOf(mode, r1, bank.Tolerance, entry, power, target, parallelValue);
}

} // namespace ohmpair
