// The standard resistor values: one bank per tolerance class (E12, E24, E96 with a closing
// 10), and the candidate values they give over the seven decades from 1 ohm to 10 megohms.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace ohmpair {

struct ValueBank {
    // One decade of standard values from 1 up, then the closing 10, which the searches visit.
    std::span<const double> Values;
    float Count = 0;     // entries in Values, the closing 10 included: 13, 25 or 97
    float Tolerance = 0; // 0.1, 0.05 or 0.01, held in single precision
};

// Decades run from 0 (1 ohm) to 6 (the 10 megohm closing entry).
inline constexpr int LastDecade = 6;

// The bank for the option caption "10%", "5%" or "1%"; any other text gives the 5% bank.
ValueBank SelectBank(std::string_view option);

// True for the option captions SelectBank knows.
bool IsBankOption(std::string_view option);

// The position of the closing 10, taken from the single-precision Count as the walks do.
inline int LastPosition(const ValueBank& bank) { return static_cast<int>(bank.Count - 1.0f); }

// The exact double power of ten for decades 0 to 6.
inline double PowerOfTen(int decade) {
    constexpr double powers[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};
    return powers[static_cast<std::size_t>(decade)];
}

// The entry at position j (0 to Count - 1).
inline double Entry(const ValueBank& bank, int j) { return bank.Values[static_cast<std::size_t>(j)]; }

// Values[j] x 10^k as the double product: 2.2 x 100 is 220.00000000000003, not 220.
inline double CandidateValue(const ValueBank& bank, int j, int k) { return Entry(bank, j) * PowerOfTen(k); }

// The whole-number entries (1, 2, 3, 10) narrow a product with a single-precision figure.
inline bool IsWholeEntry(double entry) { return entry == static_cast<double>(static_cast<int>(entry)); }

} // namespace ohmpair
