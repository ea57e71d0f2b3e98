#include "result_texts.h"

#include "figure_text.h"

#include <algorithm>
#include <cmath>

namespace ohmpair {

namespace {

const QChar MinusSign(0x2212);

struct Prefixed {
    double Scaled;
    QString Prefix;
};

// The largest prefix that leaves at least one digit before the point, from milli to giga.
Prefixed WithPrefix(double value) {
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e9)
        return {value / 1e9, QStringLiteral("G")};
    if (magnitude >= 1e6)
        return {value / 1e6, QStringLiteral("M")};
    if (magnitude >= 1e4)
        return {value / 1e3, QStringLiteral("k")};
    if (magnitude >= 1 || magnitude == 0)
        return {value, QString()};
    return {value * 1e3, QStringLiteral("m")};
}

// Digits after the point that leave `significant` significant digits in `value`.
int DecimalsFor(double value, int significant) {
    const double magnitude = std::fabs(value);
    if (magnitude == 0 || !std::isfinite(magnitude))
        return significant - 1;
    const int integerDigits = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    return std::max(0, significant - integerDigits);
}

// QString::number always writes '.', never the locale's decimal comma.
QString Fixed(double value, int significant) {
    const int decimals = DecimalsFor(value, significant);
    const QString text = QString::number(std::fabs(value), 'f', decimals);
    // Rounding can carry into a new digit (9.99996 -> 10.0000); the rounded value decides.
    const int carried = DecimalsFor(text.toDouble(), significant);
    return carried < decimals ? QString::number(std::fabs(value), 'f', carried) : text;
}

// Whether a figure is written plainly, by the rule the command line's tables follow: from
// 10^-5 up to below 10^12 once rounded. Past that a plain figure runs to hundreds of digits.
bool IsPlain(double value, int significant) { return FormOf(value, significant) == FigureForm::Plain; }

// The magnitude in exponent form, its trailing zeros kept as the plain form keeps them.
QString Exponent(double value, int significant) {
    return QString::fromStdString(ExponentTextKeepingZeros(std::fabs(value), significant));
}

// The magnitude with `significant` digits, plainly where it can be.
QString Magnitude(double value, int significant) {
    return IsPlain(value, significant) ? Fixed(value, significant) : Exponent(value, significant);
}

QString Signed(double value, const QString& magnitude) {
    return value < 0 ? MinusSign + magnitude : magnitude;
}

// A quantity whose prefixed figure is written plainly, or the whole value in exponent form
// with no prefix when `plain` is false: "1.00000e+100 V", never "1.00000e+91 GV".
QString Quantity(double value, const QString& unit, bool plain) {
    if (!plain)
        return Signed(value, Exponent(value, 6)) + QLatin1Char(' ') + unit;
    const Prefixed prefixed = WithPrefix(value);
    return Signed(prefixed.Scaled, Fixed(prefixed.Scaled, 6)) + QLatin1Char(' ') + prefixed.Prefix + unit;
}

bool QuantityIsPlain(double value) { return IsPlain(WithPrefix(value).Scaled, 6); }

const QString NoFigure = QStringLiteral("—");

} // namespace

QString PlainText(double value) {
    if (!std::isfinite(value))
        return NoFigure;
    return Signed(value, Magnitude(value, 6));
}

QString QuantityText(double value, const QString& unit) {
    if (!std::isfinite(value))
        return NoFigure;
    if (unit.isEmpty())
        return PlainText(value);
    return Quantity(value, unit, QuantityIsPlain(value));
}

QString ErrorText(double percent) {
    if (percent == 0)
        return QStringLiteral("exact");
    if (!std::isfinite(percent))
        return NoFigure;
    return (percent < 0 ? MinusSign : QStringLiteral("+")) + Magnitude(percent, 2) + QStringLiteral(" %");
}

QString PercentText(double percent) {
    if (!std::isfinite(percent))
        return NoFigure;
    return Magnitude(percent, 2) + QStringLiteral(" %");
}

QString BandText(double low, double high, const QString& unit) {
    const QString between = QStringLiteral(" … ");
    if (!std::isfinite(low) || !std::isfinite(high))
        return QuantityText(low, unit) + between + QuantityText(high, unit);
    // Both ends in one form, so a band never reads as two kinds of number.
    if (unit.isEmpty()) {
        const bool plain = IsPlain(low, 6) && IsPlain(high, 6);
        const auto end = [plain](double value) {
            return Signed(value, plain ? Fixed(value, 6) : Exponent(value, 6));
        };
        return end(low) + between + end(high);
    }
    const bool plain = QuantityIsPlain(low) && QuantityIsPlain(high);
    return Quantity(low, unit, plain) + between + Quantity(high, unit, plain);
}

} // namespace ohmpair
