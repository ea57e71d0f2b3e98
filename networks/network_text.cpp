#include "network_text.h"

#include "network_shape.h"

#include <algorithm>
#include <array>
#include <bit>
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

// The resistors' texts from resistorText(value, text), which appends one.
template <typename AppendResistor>
void WriteMember(const ShapePart& part, const Network& network, std::string& text,
                 const AppendResistor& resistorText) {
    if (part.What == ShapePart::Join::Resistor) {
        resistorText(network.Resistors[static_cast<std::size_t>(part.Place)], text);
        return;
    }
    const std::string_view join = JoinText(part.What == ShapePart::Join::Series);
    for (std::size_t m = 0; m < part.Parts.size(); ++m) {
        if (m > 0)
            text += join;
        const ShapePart& member = part.Parts[m];
        // A compound member is always in parentheses, even where the joins would allow without.
        const bool compound = member.What != ShapePart::Join::Resistor;
        if (compound)
            text += '(';
        WriteMember(member, network, text, resistorText);
        if (compound)
            text += ')';
    }
}

template <typename AppendResistor>
void WriteNetwork(const Network& network, std::string& text, const AppendResistor& resistorText) {
    // One resistor or two without the walk over the shape: a batch writes many of these.
    if (network.Kind == Topology::Single) {
        resistorText(network.Resistors[0], text);
    } else if (network.Kind == Topology::Series || network.Kind == Topology::Parallel) {
        resistorText(network.Resistors[0], text);
        text += JoinText(network.Kind == Topology::Series);
        resistorText(network.Resistors[1], text);
    } else {
        WriteMember(ShapeOf(network.Kind).Tree, network, text, resistorText);
    }
}

} // namespace

std::string_view JoinText(bool series) { return series ? std::string_view(" + ") : Parallel; }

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
    if (network.Kind == Topology::Single)
        return ResistorText(network.Resistors[0]);
    std::string text;
    WriteNetwork(network, text, [](MicroOhms value, std::string& out) { out += ResistorText(value); });
    return text;
}

ResistorTexts::ResistorTexts(const std::vector<MicroOhms>& values) : values_(values) {
    texts_.reserve(values_.size());
    for (const MicroOhms value : values_)
        texts_.push_back(ResistorText(value));
    // At most half the slots taken: a look-up mostly finds its value in the first slot it tries.
    const auto bits = static_cast<unsigned>(std::bit_width(2 * values_.size() | 1));
    slots_.assign(std::size_t{1} << bits, 0);
    shift_ = 64 - bits;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        std::size_t slot = SlotOf(values_[i]);
        while (slots_[slot] != 0 && values_[slots_[slot] - 1] != values_[i])
            slot = (slot + 1) & (slots_.size() - 1);
        slots_[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

std::size_t ResistorTexts::SlotOf(MicroOhms value) const {
    // Fibonacci hashing: the top bits of the value times 2^64 / golden ratio.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(value) * 0x9E3779B97F4A7C15U) >> shift_);
}

std::optional<std::size_t> ResistorTexts::IndexOf(MicroOhms value) const {
    // A batch looks up every resistor of every network it writes: a hash, not a binary search
    // whose halvings follow no pattern a branch predictor could learn.
    for (std::size_t slot = SlotOf(value);; slot = (slot + 1) & (slots_.size() - 1)) {
        const std::uint32_t taken = slots_[slot];
        if (taken == 0)
            return std::nullopt;
        if (values_[taken - 1] == value)
            return taken - 1;
    }
}

void ResistorTexts::AppendNetwork(std::string& text, const Network& network) const {
    WriteNetwork(network, text, [this](MicroOhms value, std::string& out) {
        if (const std::optional<std::size_t> at = IndexOf(value))
            out += texts_[*at];
        else
            out += ResistorText(value);
    });
}

std::string_view TopologyName(Topology topology) { return ShapeOf(topology).Name; }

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
    // One resistor or two, the networks most lists hold, in 128 bits: (a + b) / 10^6 ohms,
    // a b / ((a + b) 10^6) ohms. Values below 2^62 micro-ohms keep them there.
    const auto a = static_cast<WideUnsigned>(network.Resistors[0]);
    const auto b = static_cast<WideUnsigned>(network.Resistors[1]);
    constexpr auto perOhm = static_cast<WideUnsigned>(MicroOhmsPerOhm);
    switch (network.Kind) {
    case Topology::Single:
        return FractionText(a, perOhm);
    case Topology::Series:
        return FractionText(a + b, perOhm);
    case Topology::Parallel:
        return FractionText(a * b, (a + b) * perOhm);
    default:
        break;
    }
    Fraction ohms = ExactNetworkValue(network);
    ohms.Denominator = ohms.Denominator * BigUnsigned(static_cast<std::uint64_t>(MicroOhmsPerOhm));
    return FractionText(ohms);
}

} // namespace ohmpair
