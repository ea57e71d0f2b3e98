#include "result_texts.h"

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

} // namespace

QString PlainText(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("—");
    const QString text = Fixed(value, 6);
    return value < 0 ? MinusSign + text : text;
}

QString QuantityText(double value, const QString& unit) {
    if (!std::isfinite(value))
        return QStringLiteral("—");
    if (unit.isEmpty())
        return PlainText(value);
    const Prefixed prefixed = WithPrefix(value);
    QString text = Fixed(prefixed.Scaled, 6);
    if (prefixed.Scaled < 0)
        text.prepend(MinusSign);
    return text + QLatin1Char(' ') + prefixed.Prefix + unit;
}

QString ErrorText(double percent) {
    if (percent == 0)
        return QStringLiteral("exact");
    QString text = Fixed(percent, 2);
    text.prepend(percent < 0 ? MinusSign : QLatin1Char('+'));
    return text + QStringLiteral(" %");
}

QString PercentText(double percent) { return Fixed(percent, 2) + QStringLiteral(" %"); }

QString BandText(double low, double high, const QString& unit) {
    return QuantityText(low, unit) + QStringLiteral(" … ") + QuantityText(high, unit);
}

} // namespace ohmpair
