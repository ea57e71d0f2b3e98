// The texts the finder shows for figures: values with their unit, signed percentages, the
// one-line summary that Copy puts on the clipboard. Locale-independent: the decimal point is
// always '.', whatever the desktop's language. Compact whatever the figure: past the range the
// command line's tables write plainly (10^-5 to below 10^12, after the prefix), a figure is in
// exponent form with its digits kept ("+5.0e+18 %", "1.00000e+100 V"); a figure that is not
// finite shows as "—", never as "inf" or "nan".
#pragma once

#include <QString>

namespace ohmpair {

// Six significant digits, trailing zeros kept as a statement of precision, the prefix chosen
// so the number stays readable: "1233.20 Ω", "47.0000 kΩ", "2.20000 MΩ", "470.000 mΩ".
QString QuantityText(double value, const QString& unit);
inline QString OhmsText(double ohms) { return QuantityText(ohms, QStringLiteral("Ω")); }

// A plain number with six significant digits and no unit: "0.319728", for ratios. A unit-less
// QuantityText is the same.
QString PlainText(double value);

// Two significant digits with a true minus sign or a plus: "−0.065 %", "+1.2 %", "+12 %";
// "exact" for 0.
QString ErrorText(double percent);

// An unsigned percentage with two significant digits: "2.6 %".
QString PercentText(double percent);

// "1171.54 Ω … 1294.86 Ω": a band, each end with its unit.
QString BandText(double low, double high, const QString& unit);

} // namespace ohmpair
