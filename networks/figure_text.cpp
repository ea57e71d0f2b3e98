#include "figure_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ohmpair {
namespace {

// Plain from 10^LowestPlain up to below 10^(HighestPlain + 1): at most 12 whole digits, or
// four zeros after the point before the first digit.
constexpr int LowestPlain = -5;
constexpr int HighestPlain = 11;

// The magnitude rounded to digits significant digits: its digits without the point, and the
// decimal exponent of the first ("%.*e" rounds as printf's %g does).
struct Rounded {
    std::string Digits;
    int Exponent = 0;
};

Rounded RoundedTo(double magnitude, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, magnitude);
    Rounded rounded;
    const char* c = buffer;
    for (; *c != 'e'; ++c)
        if (*c != '.')
            rounded.Digits += *c;
    rounded.Exponent = std::atoi(c + 1);
    return rounded;
}

void DropTrailingZeros(std::string& fraction) {
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
}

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
    DropTrailingZeros(fraction);
    return fraction.empty() ? whole : whole + "." + fraction;
}

std::string ExponentText(const Rounded& r) {
    std::string fraction = r.Digits.substr(1);
    DropTrailingZeros(fraction);
    std::string text(1, r.Digits[0]);
    if (!fraction.empty())
        text += "." + fraction;
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", r.Exponent < 0 ? '-' : '+', std::abs(r.Exponent));
    return text + exponent;
}

std::string Written(double value, int digits, FigureForm form, bool plusSign) {
    std::string sign;
    if (std::signbit(value))
        sign = "-";
    else if (plusSign)
        sign = "+";
    if (value == 0)
        return sign + "0";
    const Rounded rounded = RoundedTo(std::fabs(value), digits);
    return sign + (form == FigureForm::Plain ? PlainText(rounded) : ExponentText(rounded));
}

} // namespace

FigureForm FormOf(double value, int digits) {
    if (value == 0)
        return FigureForm::Plain;
    const int exponent = RoundedTo(std::fabs(value), digits).Exponent;
    return exponent >= LowestPlain && exponent <= HighestPlain ? FigureForm::Plain : FigureForm::Exponent;
}

void FigureColumn::Fit(double value) {
    if (FormOf(value, Digits) == FigureForm::Exponent)
        Form = FigureForm::Exponent;
}

std::string FigureColumn::Text(double value) const { return Written(value, Digits, Form, false); }

std::string FigureColumn::SignedText(double value) const {
    return value == 0 ? std::string("0") : Written(value, Digits, Form, true);
}

std::string FigureColumn::BandText(double low, double high) const { return Text(low) + " .. " + Text(high); }

std::string FigureText(double value, int digits) {
    return Written(value, digits, FormOf(value, digits), false);
}

} // namespace ohmpair
