#include "value_parser.h"

#include "number_scan.h"
#include "parse_leading_number.h"

#include <string>

namespace ohmpair {

std::optional<double> ParseValue(std::string_view text) {
    const auto parts = detail::ScanNumber(text);
    if (!parts || parts->End != text.size())
        return std::nullopt; // "1e", "1e3k", "4.7k7", "4k7k", "1k5x"
    if (parts->MultiplierExponent < 0)
        return ParseLeadingNumber(text);

    // Spell the same number in plain decimal digits and read it the way a typed number is
    // read, so the one rounding to double happens on the exact decimal value: "0R1" is the
    // double nearest 0.1, not 1 x 0.1 rounded twice.
    std::string decimal(parts->Sign);
    decimal.append(parts->IntegerDigits);
    if (!parts->FractionDigits.empty()) {
        decimal.push_back('.');
        decimal.append(parts->FractionDigits);
    }
    decimal.push_back('e');
    decimal.append(std::to_string(parts->MultiplierExponent));
    return ParseLeadingNumber(decimal);
}

bool LooksLikeValue(std::string_view argument) {
    if (argument.empty() || argument[0] != '-')
        return true;
    return argument.size() > 1 && ((argument[1] >= '0' && argument[1] <= '9') || argument[1] == '.');
}

} // namespace ohmpair
