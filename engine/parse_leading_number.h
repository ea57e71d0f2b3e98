// The number that the start of a typed text spells, as a calculator window reads its boxes.
#pragma once

#include <cmath>
#include <string_view>

namespace ohmpair {

// Blanks (spaces, tabs, line feeds, carriage returns) are skipped wherever they stand; then
// the longest leading decimal number is taken: an optional sign, digits with at most one
// ".", and an exponent E or e with an optional sign and at least one digit. Reading stops at
// the first character that cannot continue it ("1k" is 1, "4,7" is 4, "1 2" is 12). A text
// that does not start with a number, a lone sign or point, "inf" and "nan" give 0. The
// decimal point is "." whatever the locale. Values beyond the double range give an infinity
// of their sign, values too small for it a zero.
double ParseLeadingNumber(std::string_view text);

// A typed value, narrowed to single precision, that no calculation takes: 0 (which covers a
// text with no number and a value too small for single precision) or one too large for it.
inline bool IsOutOfRange(float typedValue) { return typedValue == 0 || !std::isfinite(typedValue); }

} // namespace ohmpair
