// The shortest round-trip digits in integer arithmetic, for standard libraries without a
// floating-point std::to_chars (the WebAssembly build, whose printf and strtod compute in an
// emulated long double and take microseconds a number).
//
// The decimals that read back to a value are those between the two bounds halfway to its
// neighbouring doubles; the bounds themselves read back too when the value's significand is
// even (a tie rounds to even). The shortest text is a multiple of the coarsest power of ten
// that has a multiple within the bounds, and of those multiples the one nearest the value,
// the even one on a tie. The layout then follows std::to_chars without a format: fixed or
// scientific, whichever is shorter, fixed on a tie (a whole number in fixed form written
// exactly).
#include "shortest_text.h"

#include "double_bits.h"
#include "exact_number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace ohmpair {
namespace {

// A positive decimal: Digits x 10^(Exponent - Digits.size() + 1), Digits without a point.
struct Decimal {
    std::string Digits;
    int Exponent = 0;
};

// A positive finite double as Significand x 2^Exponent.
struct Binary {
    std::uint64_t Significand = 0;
    int Exponent = 0;
    bool NarrowBelow = false; // a power of two whose lower neighbour lies half as far
};

Binary BinaryOf(double magnitude) {
    const std::uint64_t bits = DoubleBits(magnitude);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const auto biased = static_cast<int>(bits >> 52);
    if (biased == 0) {
        return {fraction, -1074, false};
    }
    return {fraction | (std::uint64_t{1} << 52), biased - 1075, fraction == 0 && biased > 1};
}

BigUnsigned Shifted(BigUnsigned value, int bits) {
    return bits >= 0 ? value << static_cast<unsigned>(bits) : value >> static_cast<unsigned>(-bits);
}

BigUnsigned TimesPowerOfTen(const BigUnsigned& value, int exponent) {
    return exponent > 0 ? value * BigUnsigned::PowerOfTen(static_cast<unsigned>(exponent)) : value;
}

// x / y: the whole part (below 2^64 wherever it is used here) and the remainder.
struct Quotient {
    std::uint64_t Whole = 0;
    BigUnsigned Remainder;
};

// y is 2^yTwos when yTwos >= 0: then a shift does what a long division would, far faster.
Quotient Divided(const BigUnsigned& x, const BigUnsigned& y, int yTwos) {
    Quotient q;
    BigUnsigned whole;
    if (yTwos >= 0) {
        whole = x >> static_cast<unsigned>(yTwos);
        q.Remainder = x - (whole << static_cast<unsigned>(yTwos));
    } else {
        DivideWithRemainder(x, y, whole, q.Remainder);
    }
    q.Whole = whole.Low64();
    return q;
}

std::uint64_t PowerOfTen64(int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

Decimal ShortestDecimal(const Binary& binary, double magnitude) {
    // Everything in units of 2^(Exponent - 2), where the value and both bounds are whole.
    const std::uint64_t value = 4 * binary.Significand;
    const std::uint64_t below = value - (binary.NarrowBelow ? 1 : 2);
    const std::uint64_t above = value + 2;
    const bool boundsReadBack = binary.Significand % 2 == 0;
    // A grid of 10^grid, fine enough for 17 significant digits (which always read back)
    // and coarse enough for the value's multiples of it to fit 64 bits: log10 is within one
    // of the value's decimal exponent.
    const int grid = static_cast<int>(std::floor(std::log10(magnitude))) - 17;
    const int twos = binary.Exponent - 2;
    const BigUnsigned numerator = TimesPowerOfTen(Shifted(BigUnsigned(1), std::max(twos, 0)), -grid);
    const BigUnsigned denominator = TimesPowerOfTen(Shifted(BigUnsigned(1), std::max(-twos, 0)), grid);
    // Below 10^18 the denominator is a power of two, and a shift divides.
    const int denominatorTwos = grid <= 0 ? std::max(-twos, 0) : -1;
    const Quotient low = Divided(BigUnsigned(below) * numerator, denominator, denominatorTwos);
    const Quotient high = Divided(BigUnsigned(above) * numerator, denominator, denominatorTwos);
    const Quotient at = Divided(BigUnsigned(value) * numerator, denominator, denominatorTwos);
    // The multiples of 10^grid that read back: first to last.
    const std::uint64_t first = low.Whole + (low.Remainder.IsZero() && boundsReadBack ? 0 : 1);
    const std::uint64_t last = high.Whole - (high.Remainder.IsZero() && !boundsReadBack ? 1 : 0);
    const auto hits = [first, last](std::uint64_t step) { return last / step * step >= first; };
    // The coarsest step 10^j with a multiple in [first, last]; 10^19 is the last that fits.
    int j = 0;
    while (j < 19 && hits(PowerOfTen64(j + 1))) {
        ++j;
    }
    const std::uint64_t step = PowerOfTen64(j);
    const std::uint64_t down = at.Whole / step;
    const std::uint64_t past = at.Whole % step;
    // The sign of (value - the midpoint between down and down + 1), in units of the step:
    // past and the fraction left at the grid.
    int side = 0;
    if (j == 0) {
        const auto twice = (at.Remainder << 1) <=> denominator;
        side = twice < 0 ? -1 : (twice > 0 ? 1 : 0);
    } else {
        // The step is even and past whole: a fraction left at the grid tips only a tie.
        const std::uint64_t rest = step - past;
        side = past < rest ? -1 : (past > rest || !at.Remainder.IsZero() ? 1 : 0);
    }
    const auto readsBack = [first, last, step](std::uint64_t multiple) {
        return multiple * step >= first && multiple * step <= last;
    };
    std::uint64_t chosen = side < 0 || (side == 0 && down % 2 == 0) ? down : down + 1;
    if (!readsBack(chosen)) {
        chosen = chosen == down ? down + 1 : down;
    }
    Decimal decimal{std::to_string(chosen), 0};
    decimal.Exponent = grid + j + static_cast<int>(decimal.Digits.size()) - 1;
    return decimal;
}

std::string ScientificText(const Decimal& decimal) {
    std::string text(1, decimal.Digits[0]);
    if (decimal.Digits.size() > 1) {
        text += '.';
        text.append(decimal.Digits, 1);
    }
    text += decimal.Exponent < 0 ? "e-" : "e+";
    const int exponent = std::abs(decimal.Exponent);
    if (exponent < 10) {
        text += '0';
    }
    return text + std::to_string(exponent);
}

// A whole number in fixed form is written exactly, as to_chars does: beyond 2^53 the digits
// after the shortest ones are the value's own, not zeros. It has as many digits either way.
std::string FixedText(const Decimal& decimal, const Binary& binary) {
    const auto count = static_cast<int>(decimal.Digits.size());
    const int exponent = decimal.Exponent;
    if (exponent >= count - 1) {
        return Shifted(BigUnsigned(binary.Significand), binary.Exponent).ToDecimal();
    }
    if (exponent >= 0) {
        const auto whole = static_cast<std::size_t>(exponent + 1);
        return decimal.Digits.substr(0, whole) + "." + decimal.Digits.substr(whole);
    }
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + decimal.Digits;
}

} // namespace

std::string ShortestTextByIntegers(double value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        return sign + "nan";
    }
    if (std::isinf(value)) {
        return sign + "inf";
    }
    if (value == 0) {
        return sign + "0";
    }
    const double magnitude = std::fabs(value);
    const Binary binary = BinaryOf(magnitude);
    const Decimal decimal = ShortestDecimal(binary, magnitude);
    const std::string scientific = ScientificText(decimal);
    if (decimal.Exponent + 1 > static_cast<int>(scientific.size())) {
        return sign + scientific; // spares writing a long whole number only to drop it
    }
    const std::string fixed = FixedText(decimal, binary);
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

} // namespace ohmpair
