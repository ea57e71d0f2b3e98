#include "network_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>

namespace ohmpair {
namespace {

constexpr std::string_view Parallel = " \xE2\x80\x96 "; // U+2016 DOUBLE VERTICAL LINE between blanks

// Whole units, then the letter, then the remaining digits without trailing zeros. Written
// into a buffer: a batch writes several of these for every target.
std::string WithLetter(MicroOhms value, MicroOhms unit, char letter) {
    char text[48];
    char* end = std::to_chars(text, text + 24, value / unit).ptr;
    char fraction[24];
    // value % unit + unit has one digit more than the unit has zeros; the first is dropped.
    const char* fractionEnd = std::to_chars(fraction, fraction + sizeof fraction, value % unit + unit).ptr;
    const char* fractionBegin = fraction + 1;
    while (fractionEnd > fractionBegin && fractionEnd[-1] == '0')
        --fractionEnd;
    if (letter == 'R' && fractionEnd == fractionBegin)
        return std::string(text, end);
    *end++ = letter;
    end = std::copy(fractionBegin, fractionEnd, end);
    return std::string(text, end);
}

} // namespace

std::string ResistorText(MicroOhms value) {
    constexpr MicroOhms kilo = 1000 * MicroOhmsPerOhm;
    if (value >= 1000 * 1000 * kilo)
        return WithLetter(value, 1000 * 1000 * kilo, 'G');
    if (value >= 1000 * kilo)
        return WithLetter(value, 1000 * kilo, 'M');
    if (value >= kilo)
        return WithLetter(value, kilo, 'k');
    return WithLetter(value, MicroOhmsPerOhm, 'R');
}

std::string NetworkText(const Network& network) {
    const std::string r1 = ResistorText(network.Resistors[0]);
    const std::string r2 = ResistorText(network.Resistors[1]);
    const std::string r3 = ResistorText(network.Resistors[2]);
    // Appended piece by piece: GCC 12 warns wrongly about chains of string +.
    std::string text;
    const auto put = [&text](std::initializer_list<std::string_view> pieces) {
        for (const std::string_view piece : pieces)
            text += piece;
    };
    switch (network.Kind) {
    case Topology::Single:
        put({r1});
        break;
    case Topology::Series:
        put({r1, " + ", r2});
        break;
    case Topology::Parallel:
        put({r1, Parallel, r2});
        break;
    case Topology::Series3:
        put({r1, " + ", r2, " + ", r3});
        break;
    case Topology::Parallel3:
        put({r1, Parallel, r2, Parallel, r3});
        break;
    case Topology::SeriesParallel:
        put({r1, " + (", r2, Parallel, r3, ")"});
        break;
    case Topology::ParallelSeries:
        put({r1, Parallel, "(", r2, " + ", r3, ")"});
        break;
    }
    return text;
}

std::string_view TopologyName(Topology topology) {
    constexpr std::array<std::string_view, 7> names = {
        "single", "series", "parallel", "series3", "parallel3", "series-parallel", "parallel-series"};
    return names[static_cast<std::size_t>(topology)];
}

std::string ExactText(const ExactDecimal& ohms) {
    std::string text = ohms.Negative ? "-" : "";
    // Beyond anything a double holds the fraction would be thousands of digits long; such a
    // value is written as digits and a decimal exponent, which is just as exact.
    if (ohms.Exponent > 400 || ohms.Exponent < -460 || ohms.Digits.size() > MaxSignificantDigits) {
        text += ohms.Digits;
        text += 'e';
        text += std::to_string(ohms.Exponent);
        return text;
    }
    Fraction value;
    value.Numerator = BigUnsigned::FromDecimal(ohms.Digits);
    if (ohms.Exponent >= 0)
        value.Numerator = value.Numerator * BigUnsigned::PowerOfTen(static_cast<unsigned>(ohms.Exponent));
    else
        value.Denominator = BigUnsigned::PowerOfTen(static_cast<unsigned>(-ohms.Exponent));
    text += FractionText(value);
    return text;
}

std::string ExactValueText(const Network& network) {
    Fraction ohms = ExactNetworkValue(network);
    ohms.Denominator = ohms.Denominator * BigUnsigned(static_cast<std::uint64_t>(MicroOhmsPerOhm));
    return FractionText(ohms);
}

} // namespace ohmpair
