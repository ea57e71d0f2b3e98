// Exact rationals with a sign for formulas, whose values and targets may be negative or
// zero. Built on the fixed-capacity BigUnsigned: the operations do not reduce, so a
// caller bounds the bit lengths beforehand (compiled_formula.h does, per formula).
#pragma once

#include "exact_number.h"
#include "exact_value.h"

#include <optional>
#include <string>

namespace ohmpair {

// Zero is never negative; the denominator is nonzero.
struct SignedFraction {
    bool Negative = false;
    BigUnsigned Numerator;
    BigUnsigned Denominator{1};
};

SignedFraction FractionOf(const ExactDecimal& value);

// -1, 0 or 1.
int Sign(const SignedFraction& value);

SignedFraction Negated(SignedFraction value);
SignedFraction Sum(const SignedFraction& a, const SignedFraction& b);
SignedFraction Difference(const SignedFraction& a, const SignedFraction& b);
SignedFraction Product(const SignedFraction& a, const SignedFraction& b);
// Nothing when b is zero.
std::optional<SignedFraction> Quotient(const SignedFraction& a, const SignedFraction& b);
// a ‖ b = a b / (a + b); nothing when a + b is zero.
std::optional<SignedFraction> ParallelOf(const SignedFraction& a, const SignedFraction& b);

// In lowest terms.
SignedFraction Reduced(const SignedFraction& value);

// -1, 0 or 1 as a compares to b.
int Compare(const SignedFraction& a, const SignedFraction& b);

// The double nearest the value, ties to even (an infinity or zero of its sign beyond the
// double range).
double NearestDouble(const SignedFraction& value);

// In lowest terms: "11", "-7/2", "0".
std::string SignedFractionText(const SignedFraction& value);

// The same in machine words, the form most of a search's figures keep: operations on them
// form the same unreduced numbers as SignedFraction's, and say when a number would outgrow
// 128 bits, where the caller works in SignedFraction instead. Zero is never negative; the
// denominator is nonzero.
struct WideFraction {
    bool Negative = false;
    WideUnsigned Numerator = 0;
    WideUnsigned Denominator = 1;
};

// Nothing when a number does not fit 128 bits.
std::optional<WideFraction> WideOf(const SignedFraction& value);
SignedFraction SignedOf(const WideFraction& value);
WideFraction Reduced(const WideFraction& value);
double NearestDouble(const WideFraction& value);
// -1, 0 or 1 as |a| compares to |b|.
int CompareMagnitudes(const WideFraction& a, const WideFraction& b);

} // namespace ohmpair
