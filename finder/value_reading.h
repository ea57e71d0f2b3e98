// Typed field texts read into exact values, each with the one short line the window shows
// under a field it cannot read. Every box of the finder reads through here, and so through
// the same value reader as ohmpair-cli.
#pragma once

#include "exact_value.h"
#include "value_set.h"

#include <QString>

#include <optional>
#include <vector>

namespace ohmpair {

// A field's reading: a value, or the message for the field (empty text: nothing typed).
template <typename T> struct FieldReading {
    std::optional<T> Value;
    QString Problem;
    bool Ok() const { return Problem.isEmpty(); }
};

// A positive value of the quantity: "4k7", "4.7 kΩ", "3.3 V".
FieldReading<ExactDecimal> ReadPositive(const QString& text, Quantity quantity);

// A resistance inside the widest range a value set may cover, rounded to whole micro-ohms in
// the given direction (a range's lower end up, its upper end down).
FieldReading<MicroOhms> ReadRangeEnd(const QString& text, RoundTo rounding);

// A percentage from 0 up to (not including) 100 as a fraction: "5", "5 %", "0.1%" -> 0.05 ...
FieldReading<ExactDecimal> ReadTolerance(const QString& text);

// Resistances separated by commas, semicolons or blanks: "4k7, 10k 1M". Each must be a whole
// number of micro-ohms.
FieldReading<std::vector<MicroOhms>> ReadValueList(const QString& text);

} // namespace ohmpair
