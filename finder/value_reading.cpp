/*
 * Turns typed text into exact numbers by way of ReadExactValue, and words its failures as short
 * messages. ReadRangeEnd and ReadValueList both go through ReadPositive and then convert to
 * micro-ohms, while ReadTolerance calls the exact reader itself, since ReadPositive would refuse
 * 0. Nothing is kept between calls but the compiled patterns.
 */
#include "value_reading.h"

#include <QRegularExpression>

namespace ohmpair {

namespace {

QString Quoted(const QString& text) { return QStringLiteral("“%1”").arg(text); }

QString ProblemText(const QString& text, ReadProblem problem, Quantity quantity) {
    const QString name = QString::fromUtf8(QuantityName(quantity).data(),
                                           static_cast<qsizetype>(QuantityName(quantity).size()));
    switch (problem) {
    case ReadProblem::None:
        return {};
    case ReadProblem::WrongUnit:
        return QStringLiteral("%1 is not a %2").arg(Quoted(text), name);
    case ReadProblem::TooManyDigits:
        return QStringLiteral("%1 has too many digits").arg(Quoted(text));
    case ReadProblem::NotAValue:
        break;
    }
    // The arguments go in with one call, so a "%2" typed by the user is shown as typed and not
    // filled in as a placeholder.
    return QStringLiteral("%1 is not a %2 (like 4k7, 4.7e3 or 4.7 k%3)")
        .arg(Quoted(text), name,
             QString::fromUtf8(UnitSymbol(quantity).data(),
                               static_cast<qsizetype>(UnitSymbol(quantity).size())));
}

bool IsZero(const ExactDecimal& value) { return value.Digits == "0"; }

} // namespace

FieldReading<ExactDecimal> ReadPositive(const QString& text, Quantity quantity) {
    const QString trimmed = text.trimmed();
    // Blank text gives neither value nor message, so Ok() is true here: a caller must test Value
    // before using it.
    if (trimmed.isEmpty())
        return {};
    const ExactReading reading = ReadExactValue(trimmed.toStdString(), quantity);
    if (reading.Problem != ReadProblem::None)
        return {{}, ProblemText(trimmed, reading.Problem, quantity)};
    if (reading.Value.Negative || IsZero(reading.Value))
        return {{}, QStringLiteral("Must be above 0")};
    return {reading.Value, {}};
}

FieldReading<MicroOhms> ReadRangeEnd(const QString& text, RoundTo rounding) {
    const FieldReading<ExactDecimal> reading = ReadPositive(text, Quantity::Resistance);
    // Passes a blank field on too, with its empty message.
    if (!reading.Value)
        return {{}, reading.Problem};
    // The limits apply to the number after rounding, not to the one typed.
    const std::optional<MicroOhms> value = ToMicroOhms(*reading.Value, rounding);
    if (!value || *value < LowestValue || *value > HighestValue)
        return {{}, QStringLiteral("Must lie between 10 mΩ and 1 GΩ")};
    return {value, {}};
}

FieldReading<ExactDecimal> ReadTolerance(const QString& text) {
    QString trimmed = text.trimmed();
    if (trimmed.endsWith(QLatin1Char('%')))
        trimmed.chop(1);
    trimmed = trimmed.trimmed();
    if (trimmed.isEmpty())
        return {};
    // A percentage is a plain number: the resistance reading accepts every plain form, and a
    // unit or multiplier letter would be a mistake here.
    static const QRegularExpression plainNumber(QStringLiteral("^[0-9]*\\.?[0-9]*([eE][-+]?[0-9]+)?$"));
    // Both tests are needed: the reader takes forms like "4k7" that the pattern refuses, and the
    // pattern alone would let a lone "." through.
    const ExactReading reading = ReadExactValue(trimmed.toStdString(), Quantity::Resistance);
    if (!plainNumber.match(trimmed).hasMatch() || reading.Problem != ReadProblem::None)
        return {{}, QStringLiteral("%1 is not a percentage (like 5 or 0.5 %)").arg(Quoted(text.trimmed()))};
    ExactDecimal fraction = reading.Value;
    // Divides by 100 without rounding: "5" becomes 5 with exponent -2, or 0.05. Zero stays as it
    // was read.
    if (!IsZero(fraction))
        fraction.Exponent -= 2;
    const ExactDecimal one{false, "1", 0};
    // "100" becomes exactly 1 and is refused; "99.9" becomes 0.999 and passes.
    if (Compare(fraction, one) >= 0)
        return {{}, QStringLiteral("Must be below 100 %")};
    return {fraction, {}};
}

FieldReading<std::vector<MicroOhms>> ReadValueList(const QString& text) {
    // An empty list (the usual case) needs no pattern matching, and so no regular-expression
    // engine loaded at start-up.
    if (text.trimmed().isEmpty())
        return {std::vector<MicroOhms>{}, {}};
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    std::vector<MicroOhms> values;
    // "4.7 kΩ" is one value: a unit sticks to the number before it (through a private-use
    // character no one types).
    static const QRegularExpression unitAfterBlank(QStringLiteral("\\s+(?=[pnuµmkKMG]?(Ω|Ω|[oO][hH][mM]))"));
    QString joined = text;
    // "4.7 kΩ, 10k" is split at the comma only, and each piece gets its blank back before it is
    // read.
    joined.replace(unitAfterBlank, QString(QChar(0xE000)));
    for (const QString& piece : joined.split(separators, Qt::SkipEmptyParts)) {
        const QString item = QString(piece).replace(QChar(0xE000), QLatin1Char(' '));
        const FieldReading<ExactDecimal> reading = ReadPositive(item, Quantity::Resistance);
        // The first bad item ends the reading, and the values before it are dropped.
        if (!reading.Value)
            return {{}, reading.Problem};
        // Nothing is rounded here, and the limits of ReadRangeEnd are not applied. Order and
        // duplicates stay as typed.
        const std::optional<MicroOhms> value = ToMicroOhms(*reading.Value, RoundTo::Exact);
        if (!value)
            return {{}, QStringLiteral("%1 is not a whole number of micro-ohms").arg(Quoted(item))};
        values.push_back(*value);
    }
    return {values, {}};
}

} // namespace ohmpair
