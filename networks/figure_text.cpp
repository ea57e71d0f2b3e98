/*
 * Turns a double into text in two stages: the magnitude is first rounded to a digit string with a
 * decimal exponent, then laid out plainly or in exponent form. The form is chosen from the
 * exponent after rounding. A column keeps one form for its rows, so its figures must be fitted
 * before the first is written. Sign and zero are handled before rounding, which takes positive
 * magnitudes.
 */
#include "figure_text.h"

#include "exact_number.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace ohmpair {
namespace {

// Plain from 10^LowestPlain up to below 10^(HighestPlain + 1): at most 12 whole digits, or
// four zeros after the point before the first digit.
constexpr int LowestPlain = -5;
constexpr int HighestPlain = 11;

using Rounded = RoundedDigits;

// The magnitude rounded to digits significant digits ("%.*e" rounds as printf's %g does).
Rounded RoundedTo(double magnitude, int digits) {
#ifdef __EMSCRIPTEN__
    return RoundedDigitsByIntegers(magnitude, digits);
#else
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, magnitude);
    // The point is dropped and the exponent read apart: "1.05e+13" becomes Digits "105" and
    // Exponent 13.
    Rounded rounded;
    const char* c = buffer;
    for (; *c != 'e'; ++c)
        if (*c != '.')
            rounded.Digits += *c;
    rounded.Exponent = std::atoi(c + 1);
    return rounded;
#endif
}

void DropTrailingZeros(std::string& fraction) {
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
}

// The exponent places the point. Digits "950000" with exponent 6 needs seven whole digits, so one
// zero is appended: 9500000. Digits "363000" with exponent -5 gets four leading zeros and loses
// its last three: 0.0000363.
std::string PlainText(const Rounded& r) {
    const auto count = static_cast<int>(r.Digits.size());
    std::string whole;
    std::string fraction;
    if (r.Exponent >= 0) {
        const int wholeDigits = r.Exponent + 1;
        whole = r.Digits.substr(0, static_cast<std::size_t>(std::min(wholeDigits, count)));
        if (wholeDigits > count)
            whole.append(static_cast<std::size_t>(wholeDigits - count), '0');
        else
            fraction = r.Digits.substr(static_cast<std::size_t>(wholeDigits));
    } else {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-r.Exponent - 1), '0') + r.Digits;
    }
    // Only the fraction is trimmed; zeros in the whole part carry place value.
    DropTrailingZeros(fraction);
    return fraction.empty() ? whole : whole + "." + fraction;
}

std::string ExponentText(const Rounded& r, bool keepZeros = false) {
    std::string fraction = r.Digits.substr(1);
    if (!keepZeros)
        DropTrailingZeros(fraction);
    std::string text(1, r.Digits[0]);
    if (!fraction.empty())
        text += "." + fraction;
    const int power = std::abs(r.Exponent);
    text += r.Exponent < 0 ? "e-" : "e+";
    // At least two exponent digits, as printf writes them: e+05, but e-300.
    if (power < 10)
        text += '0';
    return text + std::to_string(power);
}

std::string Written(double value, int digits, FigureForm form, bool plusSign) {
    std::string sign;
    if (std::signbit(value))
        sign = "-";
    else if (plusSign)
        sign = "+";
    // Zero has no leading digit to round. The sign bit is kept, so negative zero gives "-0" here.
    if (value == 0)
        return sign + "0";
    const Rounded rounded = RoundedTo(std::fabs(value), digits);
    return sign + (form == FigureForm::Plain ? PlainText(rounded) : ExponentText(rounded));
}

} // namespace

FigureForm FormOf(double value, int digits) {
    if (value == 0)
        return FigureForm::Plain;
    // Rounding can move a figure across the boundary: 999999999999.9 at 6 digits becomes
    // 1.00000e+12, so it takes exponent form.
    const int exponent = RoundedTo(std::fabs(value), digits).Exponent;
    return exponent >= LowestPlain && exponent <= HighestPlain ? FigureForm::Plain : FigureForm::Exponent;
}

// The change goes one way: a later ordinary figure does not bring the column back to plain.
void FigureColumn::Fit(double value) {
    if (FormOf(value, Digits) == FigureForm::Exponent)
        Form = FigureForm::Exponent;
}

std::string FigureColumn::Text(double value) const { return Written(value, Digits, Form, false); }

std::string FigureColumn::SignedText(double value) const {
    return value == 0 ? std::string("0") : Written(value, Digits, Form, true);
}

std::string FigureColumn::BandText(double low, double high) const { return Text(low) + " .. " + Text(high); }

RoundedDigits RoundedDigitsByIntegers(double magnitude, int digits) {
    // magnitude = mantissa 2^binary exactly.
    int binary = 0;
    // The fraction lies in [0.5, 1), so scaling it by 2^53 gives a whole number with no bit lost.
    const double fraction = std::frexp(magnitude, &binary);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    binary -= 53;
    // A first guess of the decimal exponent, put right below if it is one off.
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    // A right exponent leaves a quotient of exactly digits digits, from smallest up to below
    // beyond.
    const BigUnsigned smallest = BigUnsigned::PowerOfTen(static_cast<unsigned>(digits - 1));
    const BigUnsigned beyond = BigUnsigned::PowerOfTen(static_cast<unsigned>(digits));
    for (;;) {
        // magnitude 10^(digits - 1 - exponent) = numerator / denominator, exactly.
        BigUnsigned numerator(mantissa);
        BigUnsigned denominator(1);
        if (binary >= 0)
            numerator <<= static_cast<unsigned>(binary);
        else
            denominator <<= static_cast<unsigned>(-binary);
        const int scale = digits - 1 - exponent;
        if (scale >= 0)
            numerator = numerator * BigUnsigned::PowerOfTen(static_cast<unsigned>(scale));
        else
            denominator = denominator * BigUnsigned::PowerOfTen(static_cast<unsigned>(-scale));
        BigUnsigned quotient;
        BigUnsigned remainder;
        DivideWithRemainder(numerator, denominator, quotient, remainder);
        // Too few digits means the guessed exponent was too high; the fraction is then rebuilt
        // from the mantissa with the corrected one.
        if (quotient < smallest) {
            --exponent;
            continue;
        }
        if (quotient >= beyond) {
            ++exponent;
            continue;
        }
        // Doubling the remainder compares it with half the denominator without dividing. At one
        // digit, 2.5 is a tie on an even 2 and stays 2, while 3.5 goes to 4.
        const BigUnsigned twice = remainder + remainder;
        if (twice > denominator || (twice == denominator && quotient.IsOdd()))
            quotient += BigUnsigned(1);
        RoundedDigits rounded;
        if (quotient == beyond) {
            // 9.99… rounded up to 10.0…: one place more.
            quotient = smallest;
            ++exponent;
        }
        rounded.Digits = quotient.ToDecimal();
        rounded.Exponent = exponent;
        return rounded;
    }
}

std::string FigureText(double value, int digits) {
    return Written(value, digits, FormOf(value, digits), false);
}

std::string ExponentTextKeepingZeros(double value, int digits) {
    const std::string sign = std::signbit(value) ? "-" : "";
    // Zero bypasses the rounding, whose logarithm has no finite value there; two digits give
    // "0.0e+00".
    const Rounded rounded = value == 0 ? Rounded{std::string(static_cast<std::size_t>(digits), '0'), 0}
                                       : RoundedTo(std::fabs(value), digits);
    return sign + ExponentText(rounded, true);
}

} // namespace ohmpair
