// The five texts a calculator window shows for an outcome, in locale-independent general
// number form: 7 significant digits for single-precision figures, 15 for double ones.
#pragma once

#include "search_outcome.h"

#include <optional>
#include <string>

namespace ohmpair {

// An empty text means the window leaves that label as it is.
struct ResultView {
    std::optional<std::string> ResultingRText; // Label1(0)
    std::optional<std::string> R1Text;         // Label1(1), two-unknown window only
    std::optional<std::string> R2Text;         // Label1(2)
    std::optional<std::string> MinErrorText;   // Label1(3)
    std::optional<std::string> MaxErrorText;   // Label1(4)
};

// "%.7G": 1231.579, 0.5, -5.060086E-05, 1E+07; a negative zero shows as 0.
std::string SingleText(float x);

// "%.15G": 819.9999999999999 shows as 820, 220.00000000000003 as 220.
std::string DoubleText(double x);

ResultView MakeResultView(Mode mode, const SearchOutcome& outcome);

} // namespace ohmpair
