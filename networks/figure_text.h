// Figures as people read them in a table: a number of significant digits, written plainly
// (9500000, 0.0000363) or in exponent form (1.05e+13), and one form for a whole column, so a
// column never switches form between rows. The command line's tables and the web page's show
// their figures through this; it sits beside the searches, with no toolkit, so that every
// window on them can as well.
//
// The rule: a figure is written plainly when, rounded to its digits, it lies from 10^-5 up to
// below 10^12 (or is 0); a column, or the two ends of a band, in which any figure lies
// beyond is written in exponent form throughout. Plain texts are those of printf's %g where
// %g writes plainly (trailing zeros dropped), so a column of ordinary figures reads as %g
// would print it.
#pragma once

#include <string>

namespace ohmpair {

enum class FigureForm { Plain, Exponent };

// A column of figures of one number of significant digits. Fit every figure first, then
// write them: the column is plain until a figure that cannot be plain is fitted.
struct FigureColumn {
    int Digits = 6;
    FigureForm Form = FigureForm::Plain;

    void Fit(double value);
    // "9500000", "-0.02746", "1.05e+13"; a finite value is assumed.
    std::string Text(double value) const;
    // With a plus sign for a positive value, and "0" for zero: "+0.0123", "-0.02746".
    std::string SignedText(double value) const;
    // "9025000 .. 9975000".
    std::string BandText(double low, double high) const;
};

// The form one figure of so many significant digits needs on its own.
FigureForm FormOf(double value, int digits);

// The figure alone, in the form it needs: for a figure outside any column.
std::string FigureText(double value, int digits);

// The figure in exponent form with all its digits, trailing zeros kept as a statement of
// precision: "5.0e+18", "-1.00000e-300", for the windows that keep them in their plain figures too.
// A finite value is assumed.
std::string ExponentTextKeepingZeros(double value, int digits);

// A positive finite magnitude rounded to digits (1 to 17) significant digits, as printf's
// "%.*e" rounds it (the exact binary value, ties to even): the digits without the point, and
// the decimal exponent of the first. Worked out in integers, for the web build, whose printf
// runs in an emulated long double and would bring it into the module.
struct RoundedDigits {
    std::string Digits;
    int Exponent = 0;
};
RoundedDigits RoundedDigitsByIntegers(double magnitude, int digits);

} // namespace ohmpair
