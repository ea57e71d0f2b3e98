// The resistance in the Value field of a resistor as designers write it in schematics and
// bills of materials (10K, 4K7, 2,2K, 0R47, "220 Ω", "100k 1%"), and which references name a
// resistor. A value that is no positive resistance (R, 0 for a jumper, DNP, POT) reads as
// nothing: a reader skips it.
#pragma once

#include "value_set.h"

#include <optional>
#include <string_view>

namespace ohmpair {

// The number forms of ReadExactValue (4700, 4.7e3, 4k7, 4.7k, 0R47, 1k0) with a decimal comma
// in place of the point (2,2K, 3,3), then optionally a unit: Ω, ohm or ohms with a prefix
// (kΩ, "10 kOhm", mΩ) when the number has no multiplier letter, or after a blank a lone
// multiplier (4.7 k, 470 R). "Meg" is mega and a lower-case m alone milli, as in SPICE.
// Whatever follows a blank, or a character other than a letter or '%', is left out
// ("100k 1%", "10k/0.25W", "4k7,1%"). Nothing when the text does not start with such a value,
// when the letters right after the number are no unit ("8x10K", "2K2F", "5%"), or when the
// value is not positive, not a whole number of micro-ohms, or outside 10 mΩ to 1 GΩ.
std::optional<MicroOhms> ReadPartValue(std::string_view text);

// 'R' followed by a digit, then letters, digits, '_' and '.' only: R1, R12, R3A, but not
// RV1, RN2, R?, R or R1-R4.
bool IsResistorReference(std::string_view reference);

} // namespace ohmpair
