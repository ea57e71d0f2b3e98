#include "exact_number.h"

#include "double_bits.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <optional>

namespace ohmpair {
namespace {

// The sizes in the header keep every number the searches form inside Capacity; a number
// beyond it would be a fault in this file, never the result of input.
void CheckCapacity(std::size_t limbs) {
    if (limbs > BigUnsigned::Capacity)
        std::abort();
}

using Wide = WideUnsigned;

unsigned TrailingZeros(Wide value) {
    const auto low = static_cast<std::uint64_t>(value);
    return low != 0 ? static_cast<unsigned>(std::countr_zero(low))
                    : 64 + static_cast<unsigned>(std::countr_zero(static_cast<std::uint64_t>(value >> 64)));
}

} // namespace

Wide ToWide(const BigUnsigned& value) {
    return (static_cast<Wide>(value.Word64(1)) << 64) | static_cast<Wide>(value.Low64());
}

BigUnsigned FromWide(Wide value) {
    return BigUnsigned(static_cast<std::uint64_t>(value >> 64), static_cast<std::uint64_t>(value));
}

Wide WideGcd(Wide a, Wide b) {
    if (a == 0)
        return b;
    if (b == 0)
        return a;
    const unsigned twos = std::min(TrailingZeros(a), TrailingZeros(b));
    a >>= TrailingZeros(a);
    while (b != 0) {
        b >>= TrailingZeros(b);
        if (a > b)
            std::swap(a, b);
        b -= a;
    }
    return a << twos;
}

BigUnsigned::BigUnsigned(std::uint64_t value) {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    size_ = 2;
    Trim();
}

BigUnsigned::BigUnsigned(std::uint64_t high, std::uint64_t low) {
    limbs_[0] = static_cast<std::uint32_t>(low);
    limbs_[1] = static_cast<std::uint32_t>(low >> 32);
    limbs_[2] = static_cast<std::uint32_t>(high);
    limbs_[3] = static_cast<std::uint32_t>(high >> 32);
    size_ = 4;
    Trim();
}

BigUnsigned::BigUnsigned(const BigUnsigned& other) : size_(other.size_) {
    std::copy(other.limbs_.begin(), other.limbs_.begin() + static_cast<std::ptrdiff_t>(size_),
              limbs_.begin());
}

BigUnsigned& BigUnsigned::operator=(const BigUnsigned& other) {
    size_ = other.size_;
    std::copy(other.limbs_.begin(), other.limbs_.begin() + static_cast<std::ptrdiff_t>(size_),
              limbs_.begin());
    return *this;
}

void BigUnsigned::Trim() {
    while (size_ > 0 && limbs_[size_ - 1] == 0)
        --size_;
}

BigUnsigned BigUnsigned::FromDecimal(std::string_view digits) {
    BigUnsigned value;
    const BigUnsigned ten(10);
    for (const char c : digits) {
        // value = value * 10 + digit, limb by limb.
        std::uint64_t carry = static_cast<std::uint64_t>(c - '0');
        for (std::size_t i = 0; i < value.size_; ++i) {
            const std::uint64_t product = static_cast<std::uint64_t>(value.limbs_[i]) * 10U + carry;
            value.limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            CheckCapacity(value.size_ + 1);
            value.limbs_[value.size_++] = static_cast<std::uint32_t>(carry);
        }
    }
    return value;
}

BigUnsigned BigUnsigned::PowerOfTen(unsigned exponent) {
    // Up to 10^38 in 128 bits at once, the powers searches ask for at every target; beyond,
    // by 10^19 at a time.
    WideUnsigned first = 1;
    for (unsigned i = 0; i < std::min(exponent, 38U); ++i)
        first *= 10;
    BigUnsigned value = FromWide(first);
    const BigUnsigned step(10'000'000'000'000'000'000U);
    for (exponent -= std::min(exponent, 38U); exponent >= 19; exponent -= 19)
        value = value * step;
    std::uint64_t rest = 1;
    for (; exponent > 0; --exponent)
        rest *= 10;
    return rest == 1 ? value : value * BigUnsigned(rest);
}

std::size_t BigUnsigned::BitLength() const {
    if (size_ == 0)
        return 0;
    return (size_ - 1) * 32 + static_cast<std::size_t>(std::bit_width(limbs_[size_ - 1]));
}

std::string BigUnsigned::ToDecimal() const {
    if (size_ == 0)
        return "0";
    BigUnsigned rest = *this;
    std::string reversed;
    while (!rest.IsZero()) {
        std::uint32_t chunk = rest.DivideSmall(1'000'000'000);
        for (int i = 0; i < 9 && (chunk != 0 || !rest.IsZero()); ++i) {
            reversed.push_back(static_cast<char>('0' + chunk % 10));
            chunk /= 10;
        }
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

BigUnsigned& BigUnsigned::operator+=(const BigUnsigned& other) {
    const std::size_t size = std::max(size_, other.size_);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint64_t sum = static_cast<std::uint64_t>(Limb(i)) + other.Limb(i) + carry;
        limbs_[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    size_ = size;
    if (carry != 0) {
        CheckCapacity(size_ + 1);
        limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }
    return *this;
}

BigUnsigned& BigUnsigned::operator-=(const BigUnsigned& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < size_; ++i) {
        const std::uint64_t subtrahend = static_cast<std::uint64_t>(other.Limb(i)) + borrow;
        const std::uint64_t minuend = limbs_[i];
        borrow = minuend < subtrahend ? 1 : 0;
        limbs_[i] = static_cast<std::uint32_t>((minuend | (borrow << 32)) - subtrahend);
    }
    Trim();
    return *this;
}

BigUnsigned& BigUnsigned::operator<<=(unsigned bits) {
    if (size_ == 0)
        return *this;
    const std::size_t limbShift = bits / 32;
    const unsigned bitShift = bits % 32;
    const bool grows = bitShift != 0 && (limbs_[size_ - 1] >> (32 - bitShift)) != 0;
    const std::size_t size = size_ + limbShift + (grows ? 1 : 0);
    CheckCapacity(size);
    // From the top down, so every limb is read before it is overwritten.
    for (std::size_t i = size; i-- > limbShift;) {
        const std::size_t from = i - limbShift;
        std::uint32_t limb = from < size_ ? limbs_[from] << bitShift : 0;
        if (bitShift != 0 && from >= 1 && from - 1 < size_)
            limb |= limbs_[from - 1] >> (32 - bitShift);
        limbs_[i] = limb;
    }
    for (std::size_t i = 0; i < limbShift; ++i)
        limbs_[i] = 0;
    size_ = size;
    Trim();
    return *this;
}

BigUnsigned& BigUnsigned::operator>>=(unsigned bits) {
    const std::size_t limbShift = bits / 32;
    const unsigned bitShift = bits % 32;
    if (limbShift >= size_) {
        size_ = 0;
        return *this;
    }
    const std::size_t size = size_ - limbShift;
    for (std::size_t i = 0; i < size; ++i) {
        std::uint32_t limb = limbs_[i + limbShift] >> bitShift;
        if (bitShift != 0 && i + limbShift + 1 < size_)
            limb |= limbs_[i + limbShift + 1] << (32 - bitShift);
        limbs_[i] = limb;
    }
    size_ = size;
    Trim();
    return *this;
}

std::uint32_t BigUnsigned::DivideSmall(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = size_; i-- > 0;) {
        const std::uint64_t current = (remainder << 32) | limbs_[i];
        limbs_[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
}

BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b) {
    BigUnsigned product;
    if (a.size_ == 0 || b.size_ == 0)
        return product;
    // Most products the searches form are of two numbers of 64 bits or less.
    if (a.size_ <= 2 && b.size_ <= 2)
        return FromWide(static_cast<Wide>(a.Low64()) * static_cast<Wide>(b.Low64()));
    CheckCapacity(a.size_ + b.size_ - 1);
    const std::size_t size = std::min(BigUnsigned::Capacity, a.size_ + b.size_);
    std::fill(product.limbs_.begin(), product.limbs_.begin() + static_cast<std::ptrdiff_t>(size), 0U);
    for (std::size_t i = 0; i < a.size_; ++i) {
        std::uint64_t carry = 0;
        const std::uint64_t factor = a.limbs_[i];
        for (std::size_t j = 0; j < b.size_; ++j) {
            const std::uint64_t sum = factor * b.limbs_[j] + product.limbs_[i + j] + carry;
            product.limbs_[i + j] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        if (i + b.size_ < BigUnsigned::Capacity)
            product.limbs_[i + b.size_] = static_cast<std::uint32_t>(carry);
        else
            CheckCapacity(carry == 0 ? 0 : BigUnsigned::Capacity + 1);
    }
    product.size_ = size;
    product.Trim();
    return product;
}

std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.size_ != b.size_)
        return a.size_ <=> b.size_;
    for (std::size_t i = a.size_; i-- > 0;)
        if (a.limbs_[i] != b.limbs_[i])
            return a.limbs_[i] <=> b.limbs_[i];
    return std::strong_ordering::equal;
}

void DivideWithRemainder(const BigUnsigned& dividend, const BigUnsigned& divisor, BigUnsigned& quotient,
                         BigUnsigned& remainder) {
    if (dividend.BitLength() <= 128 && divisor.BitLength() <= 128) {
        // The figures' fractions mostly fit 128 bits, where the hardware divides at once.
        const Wide top = ToWide(dividend);
        const Wide bottom = ToWide(divisor);
        quotient = FromWide(top / bottom);
        remainder = FromWide(top % bottom);
        return;
    }
    quotient = BigUnsigned();
    remainder = dividend;
    if (dividend < divisor)
        return;
    // Shift and subtract, one quotient bit at a time from the top.
    const std::size_t shift = dividend.BitLength() - divisor.BitLength();
    BigUnsigned shifted = divisor << static_cast<unsigned>(shift);
    std::fill(quotient.limbs_.begin(), quotient.limbs_.begin() + static_cast<std::ptrdiff_t>(shift / 32 + 1),
              0U);
    for (std::size_t bit = shift + 1; bit-- > 0;) {
        if (remainder >= shifted) {
            remainder -= shifted;
            const std::size_t limb = bit / 32;
            quotient.limbs_[limb] |= 1U << (bit % 32);
            quotient.size_ = std::max(quotient.size_, limb + 1);
        }
        shifted >>= 1;
    }
    quotient.Trim();
}

BigUnsigned Gcd(BigUnsigned a, BigUnsigned b) {
    if (a.IsZero())
        return b;
    if (b.IsZero())
        return a;
    if (a.BitLength() <= 128 && b.BitLength() <= 128)
        return FromWide(WideGcd(ToWide(a), ToWide(b)));
    // Binary: common factors of two first, then subtract the smaller odd number.
    unsigned twos = 0;
    while (!a.IsOdd() && !b.IsOdd()) {
        a >>= 1;
        b >>= 1;
        ++twos;
    }
    while (!a.IsOdd())
        a >>= 1;
    while (!b.IsZero()) {
        while (!b.IsOdd())
            b >>= 1;
        if (a > b)
            std::swap(a, b);
        b -= a;
    }
    return a << twos;
}

int CompareFractions(const BigUnsigned& a, const BigUnsigned& b, const BigUnsigned& c, const BigUnsigned& d) {
    if (a.BitLength() <= 64 && b.BitLength() <= 64 && c.BitLength() <= 64 && d.BitLength() <= 64) {
        const Wide left = static_cast<Wide>(a.Low64()) * d.Low64();
        const Wide right = static_cast<Wide>(c.Low64()) * b.Low64();
        return left < right ? -1 : (left > right ? 1 : 0);
    }
    const auto order = a * d <=> c * b;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

namespace {

std::string WideText(Wide value) {
    constexpr std::uint64_t chunk = 10'000'000'000'000'000'000ULL; // 10^19
    if (value < chunk)
        return std::to_string(static_cast<std::uint64_t>(value));
    std::string low = std::to_string(static_cast<std::uint64_t>(value % chunk));
    return WideText(value / chunk) + std::string(19 - low.size(), '0') + low;
}

// -1, 0 or 1 as the fraction compares to the exact midpoint of two neighbouring doubles
// low < high (both finite and positive).
int CompareToMidpoint(const Fraction& value, double low, double high) {
    int lowExponent = 0;
    int highExponent = 0;
    // frexp gives a mantissa in [0.5, 1); 2^53 times it is a whole number.
    const double lowMantissa = std::frexp(low, &lowExponent);
    const double highMantissa = std::frexp(high, &highExponent);
    const int common = std::min(lowExponent, highExponent) - 53;
    // low = lowWhole * 2^common, high = highWhole * 2^common, both below 2^55.
    const auto lowWhole = static_cast<std::uint64_t>(std::ldexp(lowMantissa, lowExponent - common));
    const auto highWhole = static_cast<std::uint64_t>(std::ldexp(highMantissa, highExponent - common));
    // midpoint = (lowWhole + highWhole) * 2^(common - 1)
    const int power = common - 1;
    const std::size_t numeratorBits = value.Numerator.BitLength();
    const std::size_t denominatorBits = value.Denominator.BitLength();
    if (numeratorBits <= 128 && denominatorBits + 56 <= 128) {
        // The same comparison in 128 bits. Two sides of different bit lengths are ordered by them;
        // equal lengths beyond 128 bits are left to the big numbers below.
        Wide left = ToWide(value.Numerator);
        Wide right = ToWide(value.Denominator) * static_cast<Wide>(lowWhole + highWhole);
        const int leftBits = BitsOf(left) + std::max(0, -power);
        const int rightBits = BitsOf(right) + std::max(0, power);
        if (leftBits != rightBits)
            return leftBits < rightBits ? -1 : 1;
        if (leftBits <= 128) {
            if (power >= 0)
                right <<= power;
            else
                left <<= -power;
            return left < right ? -1 : (left > right ? 1 : 0);
        }
    }
    BigUnsigned left = value.Numerator;
    BigUnsigned right = value.Denominator * BigUnsigned(lowWhole + highWhole);
    if (power >= 0)
        right <<= static_cast<unsigned>(power);
    else
        left <<= static_cast<unsigned>(-power);
    const auto order = left <=> right;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// For a positive finite double: the last bit of its significand is 0.
bool IsEven(double value) { return (DoubleBits(value) & 1U) == 0; }

// The top 64 bits scaled into [0.5, 1), and the bit length as the exponent.
double Mantissa(const BigUnsigned& value, int& exponent) {
    const std::size_t bits = value.BitLength();
    exponent = static_cast<int>(bits);
    const std::uint64_t top =
        bits <= 64 ? value.Low64() << (64 - bits) : (value >> static_cast<unsigned>(bits - 64)).Low64();
    return std::ldexp(static_cast<double>(top), -64);
}

// The nearest double by 128-bit divisions, for a numerator of up to 128 bits over a
// denominator of up to 120 (the figures of a search): the quotient scaled to 55 or 56 bits,
// rounded to 53 by its dropped bits and the remainder, half to even. Nothing when the
// operands are wider or the result would not be a normal double.
std::optional<double> NearestByDivision(Wide numerator, Wide denominator) {
    const int numeratorBits = BitsOf(numerator);
    const int denominatorBits = BitsOf(denominator);
    if (denominatorBits > 120)
        return std::nullopt;
    // N / D lies in (2^(n-d-1), 2^(n-d+1)); scaled by 2^shift, in (2^54, 2^56).
    const int shift = 55 - (numeratorBits - denominatorBits);
    // One division where the scaled numerator fits 128 bits; else long division for the
    // rest, as many bits at a time as the remainder (below D) can be shifted by within 128
    // bits: at least 8, so seven steps at most.
    int pending = 0;
    if (shift < 0)
        denominator <<= -shift; // numeratorBits - 55 bits at most
    else if (numeratorBits + shift <= 128)
        numerator <<= shift;
    else
        pending = shift;
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    while (pending > 0) {
        const int bits = std::min(pending, 128 - denominatorBits);
        quotient = quotient << bits | (remainder << bits) / denominator;
        remainder = (remainder << bits) % denominator;
        pending -= bits;
    }
    const bool inexact = remainder != 0;
    const int dropped = static_cast<int>(std::bit_width(static_cast<std::uint64_t>(quotient))) - 53; // 2 or 3
    auto significand = static_cast<std::uint64_t>(quotient >> dropped);
    const std::uint64_t rest = static_cast<std::uint64_t>(quotient) & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    if (rest > half || (rest == half && (inexact || (significand & 1U) != 0)))
        ++significand;
    int exponent = dropped - shift; // the value is significand x 2^exponent
    if (significand == std::uint64_t{1} << 53) {
        significand >>= 1;
        ++exponent;
    }
    // significand in [2^52, 2^53): the biased exponent of the double is exponent + 52 + 1023.
    const int biased = exponent + 52 + 1023;
    if (biased < 1 || biased > 2046)
        return std::nullopt;
    const std::uint64_t bits =
        (static_cast<std::uint64_t>(biased) << 52) | (significand & ((std::uint64_t{1} << 52) - 1));
    double result = 0;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

} // namespace

double NearestDouble(const Fraction& value) {
    if (value.Numerator.IsZero())
        return 0;
    // Both exact as doubles: IEEE division rounds their exact quotient correctly.
    if (value.Numerator.BitLength() <= 53 && value.Denominator.BitLength() <= 53)
        return static_cast<double>(value.Numerator.Low64()) / static_cast<double>(value.Denominator.Low64());
    if (value.Numerator.BitLength() <= 128 && value.Denominator.BitLength() <= 120)
        if (const std::optional<double> quick =
                NearestByDivision(ToWide(value.Numerator), ToWide(value.Denominator)))
            return *quick;
    // A first guess within a few units in the last place, then steps to the neighbour while
    // the exact value lies beyond the midpoint on that side.
    int numeratorExponent = 0;
    int denominatorExponent = 0;
    const double numerator = Mantissa(value.Numerator, numeratorExponent);
    const double denominator = Mantissa(value.Denominator, denominatorExponent);
    double guess = std::ldexp(numerator / denominator, numeratorExponent - denominatorExponent);
    for (;;) {
        if (guess == 0 || !std::isfinite(guess))
            return guess; // beyond the double range: not a figure the searches form
        const double up = std::nextafter(guess, INFINITY);
        const int toUp = CompareToMidpoint(value, guess, up);
        if (toUp > 0 || (toUp == 0 && IsEven(up))) {
            guess = up;
            continue;
        }
        const double down = std::nextafter(guess, 0.0);
        const int toDown = CompareToMidpoint(value, down, guess);
        if (toDown < 0 || (toDown == 0 && IsEven(down))) {
            guess = down;
            continue;
        }
        return guess;
    }
}

double NearestDouble(Wide numerator, Wide denominator) {
    if (numerator == 0)
        return 0;
    if (const std::optional<double> quick = NearestByDivision(numerator, denominator))
        return *quick;
    return NearestDouble(Fraction{FromWide(numerator), FromWide(denominator)});
}

int BitsOf(Wide value) {
    const auto top = static_cast<std::uint64_t>(value >> 64);
    return top != 0 ? 64 + static_cast<int>(std::bit_width(top))
                    : static_cast<int>(std::bit_width(static_cast<std::uint64_t>(value)));
}

std::string FractionText(Wide numerator, Wide denominator) {
    // Most fractions written (ratios of resistors, typed ratios) have 64-bit terms.
    if (numerator >> 64 == 0 && denominator >> 64 == 0) {
        const auto top = static_cast<std::uint64_t>(numerator);
        const auto bottom = static_cast<std::uint64_t>(denominator);
        const std::uint64_t divisor = std::gcd(top, bottom);
        char text[44]; // two 20-digit numbers and the slash
        char* end = std::to_chars(text, text + 20, top / divisor).ptr;
        if (bottom != divisor) {
            *end++ = '/';
            end = std::to_chars(end, end + 20, bottom / divisor).ptr;
        }
        return std::string(text, end);
    }
    const Wide divisor = WideGcd(numerator, denominator);
    std::string text = WideText(numerator / divisor);
    if (denominator != divisor) {
        text += '/';
        text += WideText(denominator / divisor);
    }
    return text;
}

std::string FractionText(const Fraction& value) {
    if (value.Numerator.BitLength() <= 128 && value.Denominator.BitLength() <= 128)
        return FractionText(ToWide(value.Numerator), ToWide(value.Denominator));
    const BigUnsigned divisor = Gcd(value.Numerator, value.Denominator);
    BigUnsigned numerator;
    BigUnsigned denominator;
    BigUnsigned remainder;
    DivideWithRemainder(value.Numerator, divisor, numerator, remainder);
    DivideWithRemainder(value.Denominator, divisor, denominator, remainder);
    std::string text = numerator.ToDecimal();
    if (denominator != BigUnsigned(1)) {
        text += '/';
        text += denominator.ToDecimal();
    }
    return text;
}

} // namespace ohmpair
