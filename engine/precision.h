// The engine's figures are exact to the last shown digit only on IEEE 754 arithmetic with
// no excess precision: single is binary32, double is binary64, and every operation rounds
// to its own type, and with no fused multiply-add. This header refuses to build anywhere else;
// the engine target passes -ffp-contract=off and -fno-fast-math on to whatever links it, since
// much of the arithmetic is inline in the headers and is compiled by the caller.
#pragma once

#include <cfloat>
#include <limits>

namespace ohmpair {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24,
              "float must be IEEE 754 binary32");
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "double must be IEEE 754 binary64");
static_assert(FLT_EVAL_METHOD == 0, "floating-point expressions must be evaluated in their own type");
#ifdef __FAST_MATH__
#error "the engine's figures need IEEE arithmetic: compile without -ffast-math"
#endif

// Rounds a double figure to the nearest single-precision number (IEEE round to nearest;
// beyond the single range it gives an infinity, which the callers reject).
constexpr float Narrow(double value) { return static_cast<float>(value); }

// True when a double figure can be narrowed without leaving the single-precision range.
constexpr bool FitsSingle(double value) {
    return value >= -static_cast<double>(std::numeric_limits<float>::max()) &&
           value <= static_cast<double>(std::numeric_limits<float>::max());
}

} // namespace ohmpair
