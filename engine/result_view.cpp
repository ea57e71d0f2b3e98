#include "result_view.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace ohmpair {
namespace {

// General format at a given precision, like printf's "%.*G" in the C locale, whatever the
// program's locale is: to_chars never looks at it.
std::string GeneralText(double x, int significantDigits) {
    if (x == 0)
        x = 0; // a negative zero shows as 0
    char buffer[64];
    const auto result =
        std::to_chars(std::begin(buffer), std::end(buffer), x, std::chars_format::general, significantDigits);
    std::string text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

} // namespace

std::string SingleText(float x) { return GeneralText(x, 7); }

std::string DoubleText(double x) { return GeneralText(x, 15); }

ResultView MakeResultView(Mode mode, const SearchOutcome& outcome) {
    ResultView view;
    switch (outcome.Kind) {
    case SearchKind::NoPair:
        break;
    case SearchKind::ExactHit:
        // Two-unknown shows the hit in the double form; one-known shows KnownR as typed.
        view.ResultingRText =
            mode == Mode::TwoUnknown ? DoubleText(outcome.R1) : SingleText(static_cast<float>(outcome.R1));
        if (mode == Mode::TwoUnknown)
            view.R1Text = DoubleText(outcome.R1);
        view.R2Text.emplace("None");
        view.MinErrorText.emplace("0");
        view.MaxErrorText.emplace("0");
        break;
    case SearchKind::PairFound:
        view.ResultingRText = SingleText(outcome.ShownValue);
        if (mode == Mode::TwoUnknown)
            view.R1Text = DoubleText(outcome.R1);
        view.R2Text = DoubleText(outcome.R2);
        view.MinErrorText = SingleText(outcome.Figures.MinError);
        view.MaxErrorText = SingleText(outcome.Figures.MaxError);
        break;
    }
    return view;
}

} // namespace ohmpair
