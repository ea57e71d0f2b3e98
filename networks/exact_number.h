// Exact arithmetic for the network searches: unsigned integers of up to 2048 bits held in
// place (no heap), and the few operations on fractions the searches need: ordering, the
// nearest double, lowest terms as text.
//
// Sizes: a value is at most 10^15 µΩ (50 bits); the value of a four-resistor network is a
// fraction of at most 200 bits over 152 (three resistors: 150 over 102); a target has at
// most 60 significant digits and, as the search holds it, lies inside the networks' range,
// so it is at most 266 bits over 213. The largest product formed, a cross-multiplied
// distance, stays below 1000 bits, and the exact text of a typed value within the double
// range below 1300. Capacity covers both.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ohmpair {

class BigUnsigned {
public:
    static constexpr std::size_t Capacity = 64; // 32-bit limbs

    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);
    // high x 2^64 + low.
    BigUnsigned(std::uint64_t high, std::uint64_t low);
    // Only the limbs in use are copied.
    BigUnsigned(const BigUnsigned& other);
    BigUnsigned& operator=(const BigUnsigned& other);

    // Decimal digits only, no sign; at most Capacity * 9 of them.
    static BigUnsigned FromDecimal(std::string_view digits);
    static BigUnsigned PowerOfTen(unsigned exponent);

    bool IsZero() const { return size_ == 0; }
    bool IsOdd() const { return size_ > 0 && (limbs_[0] & 1U) != 0; }
    std::size_t BitLength() const;
    std::string ToDecimal() const;
    // The value when it fits 64 bits, else the low 64 bits.
    std::uint64_t Low64() const { return Word64(0); }
    // Bits 64 index to 64 index + 63.
    std::uint64_t Word64(std::size_t index) const {
        return static_cast<std::uint64_t>(Limb(2 * index)) |
               (static_cast<std::uint64_t>(Limb(2 * index + 1)) << 32);
    }

    BigUnsigned& operator+=(const BigUnsigned& other);
    BigUnsigned& operator-=(const BigUnsigned& other); // requires *this >= other
    BigUnsigned& operator<<=(unsigned bits);
    BigUnsigned& operator>>=(unsigned bits);
    // Divides in place by a nonzero small divisor and returns the remainder.
    std::uint32_t DivideSmall(std::uint32_t divisor);

    friend BigUnsigned operator+(BigUnsigned a, const BigUnsigned& b) { return a += b; }
    friend BigUnsigned operator-(BigUnsigned a, const BigUnsigned& b) { return a -= b; }
    friend BigUnsigned operator<<(BigUnsigned a, unsigned bits) { return a <<= bits; }
    friend BigUnsigned operator>>(BigUnsigned a, unsigned bits) { return a >>= bits; }
    friend BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b);
    friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b);
    friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) { return (a <=> b) == 0; }

    // Quotient and remainder; the divisor is nonzero.
    friend void DivideWithRemainder(const BigUnsigned& dividend, const BigUnsigned& divisor,
                                    BigUnsigned& quotient, BigUnsigned& remainder);

private:
    void Trim();
    std::uint32_t Limb(std::size_t i) const { return i < size_ ? limbs_[i] : 0; }
    // Only limbs_[0, size_) hold the number; the rest is never read, so never cleared.
    std::array<std::uint32_t, Capacity> limbs_;
    std::size_t size_ = 0; // limbs in use; the top one is nonzero
};

BigUnsigned Gcd(BigUnsigned a, BigUnsigned b);

// A nonnegative fraction; the denominator is nonzero.
struct Fraction {
    BigUnsigned Numerator;
    BigUnsigned Denominator{1};
};

// -1, 0 or 1 as a / b compares to c / d (denominators nonzero).
int CompareFractions(const BigUnsigned& a, const BigUnsigned& b, const BigUnsigned& c, const BigUnsigned& d);

// The double nearest to the fraction, ties to even; for fractions in the normal double range.
double NearestDouble(const Fraction& value);

// In lowest terms: "4320" when the denominator is 1, else "1234567/1000".
std::string FractionText(const Fraction& value);

// Unsigned integers of 128 bits, native to GCC and Clang: most fractions the searches form
// fit them, and are worked out there without big numbers.
__extension__ using WideUnsigned = unsigned __int128;

// The value when it has 128 bits or fewer (the caller checks BitLength), and back.
WideUnsigned ToWide(const BigUnsigned& value);
BigUnsigned FromWide(WideUnsigned value);

WideUnsigned WideGcd(WideUnsigned a, WideUnsigned b);

// How many bits the value has: 0 for 0, 128 at most.
int BitsOf(WideUnsigned value);

// NearestDouble of numerator / denominator (denominator nonzero).
double NearestDouble(WideUnsigned numerator, WideUnsigned denominator);

// FractionText of numerator / denominator (denominator nonzero).
std::string FractionText(WideUnsigned numerator, WideUnsigned denominator);

} // namespace ohmpair
