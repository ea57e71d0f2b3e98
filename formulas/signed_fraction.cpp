/*
 * Exact signed arithmetic on fractions by cross-multiplication, with the sign held apart from two
 * unsigned magnitudes. Arithmetic results are left unreduced, so bit lengths grow with each step
 * until a caller asks for Reduced. Results in big numbers pass through one normalising step that
 * keeps zero unsigned, which Sign and Compare complement by testing the numerator first. A second
 * form in 128-bit words serves values that fit; WideOf and SignedOf convert between the two, and
 * comparing its magnitudes goes through a 256-bit product.
 */
#include "signed_fraction.h"

namespace ohmpair {
namespace {

// Opposite signs can cancel and Negated flips the flag even on zero, so a zero may arrive here
// marked negative. Clearing the flag matters because NearestDouble reads it without looking at the
// numerator and would return -0.0.
SignedFraction Normalised(SignedFraction value) {
    if (value.Numerator.IsZero())
        value.Negative = false;
    return value;
}

// x - y of two magnitudes with their signs: the sum of signed x and signed y.
void SignedAdd(bool xNegative, const BigUnsigned& x, bool yNegative, const BigUnsigned& y, bool& negative,
               BigUnsigned& magnitude) {
    // With unlike signs the smaller magnitude is taken from the larger, so the unsigned
    // subtraction cannot go below zero: -3 and 5 give 5 - 3 = 2 with the sign of 5. Equal
    // magnitudes give zero with x's sign, which callers must normalise or test for.
    if (xNegative == yNegative) {
        magnitude = x + y;
        negative = xNegative;
    } else if (x >= y) {
        magnitude = x - y;
        negative = xNegative;
    } else {
        magnitude = y - x;
        negative = yNegative;
    }
}

} // namespace

SignedFraction FractionOf(const ExactDecimal& value) {
    SignedFraction fraction;
    fraction.Numerator = BigUnsigned::FromDecimal(value.Digits);
    // Digits 47 with exponent -1 become 47/10, and 47 with exponent 2 become 4700/1. Nothing here
    // limits the exponent, so the caller must keep the power of ten within BigUnsigned's capacity.
    if (value.Exponent >= 0)
        fraction.Numerator =
            fraction.Numerator * BigUnsigned::PowerOfTen(static_cast<unsigned>(value.Exponent));
    else
        fraction.Denominator = BigUnsigned::PowerOfTen(static_cast<unsigned>(-value.Exponent));
    fraction.Negative = value.Negative;
    return Normalised(fraction);
}

int Sign(const SignedFraction& value) {
    if (value.Numerator.IsZero())
        return 0;
    return value.Negative ? -1 : 1;
}

SignedFraction Negated(SignedFraction value) {
    value.Negative = !value.Negative;
    return Normalised(value);
}

SignedFraction Sum(const SignedFraction& a, const SignedFraction& b) {
    SignedFraction sum;
    SignedAdd(a.Negative, a.Numerator * b.Denominator, b.Negative, b.Numerator * a.Denominator, sum.Negative,
              sum.Numerator);
    // The product is used even for equal denominators: 1/4 + 1/4 gives 8/16.
    sum.Denominator = a.Denominator * b.Denominator;
    return Normalised(sum);
}

SignedFraction Difference(const SignedFraction& a, const SignedFraction& b) { return Sum(a, Negated(b)); }

SignedFraction Product(const SignedFraction& a, const SignedFraction& b) {
    SignedFraction product;
    product.Numerator = a.Numerator * b.Numerator;
    product.Denominator = a.Denominator * b.Denominator;
    product.Negative = a.Negative != b.Negative;
    return Normalised(product);
}

std::optional<SignedFraction> Quotient(const SignedFraction& a, const SignedFraction& b) {
    // The numerator of b becomes part of the new denominator, which must not be zero.
    if (b.Numerator.IsZero())
        return std::nullopt;
    SignedFraction quotient;
    quotient.Numerator = a.Numerator * b.Denominator;
    quotient.Denominator = a.Denominator * b.Numerator;
    quotient.Negative = a.Negative != b.Negative;
    return Normalised(quotient);
}

std::optional<SignedFraction> ParallelOf(const SignedFraction& a, const SignedFraction& b) {
    // p/q ‖ r/s = p r / (p s + r q): smaller than the quotient of the product and the sum.
    bool sumNegative = false;
    BigUnsigned sum;
    SignedAdd(a.Negative, a.Numerator * b.Denominator, b.Negative, b.Numerator * a.Denominator, sumNegative,
              sum);
    // Zero when b = -a, which includes both being zero. A single zero operand passes and gives
    // zero.
    if (sum.IsZero())
        return std::nullopt;
    SignedFraction result;
    result.Numerator = a.Numerator * b.Numerator;
    result.Denominator = sum;
    // The sign of the product, flipped when the sum is negative: -2 ‖ -3 is 6 / -5, hence -6/5.
    result.Negative = (a.Negative != b.Negative) != sumNegative;
    return Normalised(result);
}

SignedFraction Reduced(const SignedFraction& value) {
    // In machine words where they hold it.
    if (const std::optional<WideFraction> wide = WideOf(value)) {
        const WideFraction reduced = Reduced(*wide);
        // An unchanged denominator means the divisor was 1, so the value is returned without
        // converting back.
        return reduced.Denominator == wide->Denominator ? value : Normalised(SignedOf(reduced));
    }
    const BigUnsigned divisor = Gcd(value.Numerator, value.Denominator);
    if (divisor == BigUnsigned(1))
        return value;
    SignedFraction reduced;
    BigUnsigned remainder;
    DivideWithRemainder(value.Numerator, divisor, reduced.Numerator, remainder);
    DivideWithRemainder(value.Denominator, divisor, reduced.Denominator, remainder);
    reduced.Negative = value.Negative;
    return Normalised(reduced);
}

int Compare(const SignedFraction& a, const SignedFraction& b) {
    const int signA = Sign(a);
    const int signB = Sign(b);
    if (signA != signB)
        return signA < signB ? -1 : 1;
    if (signA == 0)
        return 0;
    const int magnitude = CompareFractions(a.Numerator, a.Denominator, b.Numerator, b.Denominator);
    // Signs are equal here, and for two negatives the larger magnitude is the smaller value: -3
    // against -2 compares as 1 in magnitude and returns -1.
    return signA * magnitude;
}

double NearestDouble(const SignedFraction& value) {
    const double magnitude = NearestDouble(Fraction{value.Numerator, value.Denominator});
    return value.Negative ? -magnitude : magnitude;
}

std::string SignedFractionText(const SignedFraction& value) {
    const std::string magnitude = FractionText(Fraction{value.Numerator, value.Denominator});
    return Sign(value) < 0 ? std::string("-").append(magnitude) : magnitude;
}

std::optional<WideFraction> WideOf(const SignedFraction& value) {
    // The numbers are tested as they stand, so a fraction that would fit only after reduction
    // still gives nothing.
    if (value.Numerator.BitLength() > 128 || value.Denominator.BitLength() > 128)
        return std::nullopt;
    return WideFraction{value.Negative, ToWide(value.Numerator), ToWide(value.Denominator)};
}

SignedFraction SignedOf(const WideFraction& value) {
    return {value.Negative, FromWide(value.Numerator), FromWide(value.Denominator)};
}

WideFraction Reduced(const WideFraction& value) {
    const WideUnsigned divisor = WideGcd(value.Numerator, value.Denominator);
    return {value.Negative, value.Numerator / divisor, value.Denominator / divisor};
}

double NearestDouble(const WideFraction& value) {
    const double magnitude = NearestDouble(value.Numerator, value.Denominator);
    return value.Negative ? -magnitude : magnitude;
}

namespace {

// The 256-bit product of two 128-bit numbers, as its high and low halves.
struct Product256 {
    WideUnsigned High = 0;
    WideUnsigned Low = 0;
};

// Long multiplication in 64-bit halves. One factor of each partial product is widened first, since
// a product of two 64-bit operands would lose its upper half.
Product256 Multiply(WideUnsigned a, WideUnsigned b) {
    const auto aLow = static_cast<std::uint64_t>(a);
    const auto aHigh = static_cast<std::uint64_t>(a >> 64);
    const auto bLow = static_cast<std::uint64_t>(b);
    const auto bHigh = static_cast<std::uint64_t>(b >> 64);
    const WideUnsigned lowLow = static_cast<WideUnsigned>(aLow) * bLow;
    const WideUnsigned lowHigh = static_cast<WideUnsigned>(aLow) * bHigh;
    const WideUnsigned highLow = static_cast<WideUnsigned>(aHigh) * bLow;
    const WideUnsigned highHigh = static_cast<WideUnsigned>(aHigh) * bHigh;
    // The middle terms and the carry out of the low half, each below 2^66.
    const WideUnsigned middle =
        (lowLow >> 64) + static_cast<std::uint64_t>(lowHigh) + static_cast<std::uint64_t>(highLow);
    Product256 product;
    product.Low = (middle << 64) | static_cast<std::uint64_t>(lowLow);
    // The shift into Low drops the part of middle above 64 bits, so it is carried here. For a = b
    // = 2^128 - 1, middle is 2^64, Low is 1 and High is 2^128 - 2.
    product.High = highHigh + (lowHigh >> 64) + (highLow >> 64) + (middle >> 64);
    return product;
}

} // namespace

int CompareMagnitudes(const WideFraction& a, const WideFraction& b) {
    // Cross products order the fractions because both denominators are positive; signs are
    // ignored, so -3/2 against 1 compares 3 with 2 and returns 1.
    const Product256 left = Multiply(a.Numerator, b.Denominator);
    const Product256 right = Multiply(b.Numerator, a.Denominator);
    if (left.High != right.High)
        return left.High < right.High ? -1 : 1;
    if (left.Low != right.Low)
        return left.Low < right.Low ? -1 : 1;
    return 0;
}

} // namespace ohmpair
