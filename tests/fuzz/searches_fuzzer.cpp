// Both searches on any single-precision inputs: NaN, infinities, subnormals, negatives, huge.
//
// Input: bytes 0-3 the target and bytes 4-7 KnownR, each a float in the machine's byte order
// (missing bytes read as zero), then the option caption as text ("10%", "5%", "1%" or
// anything else, which selects the 5% bank).
//
// Properties, for both searches and the five texts a window would show:
//   no text ever reads "inf" or "nan";
//   NoPair writes no text; ExactHit and PairFound write every text of their window;
//   a PairFound has finite figures, MinError within +/-100 with the sign of its deviation
//   over the target,
//   ShownValue the narrowed ParallelValue, and R2 (and in the two-unknown search R1) a
//   candidate of the bank;
//   which inputs give NoPair or ExactHit is as documented for each search.
#include "engine.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

using namespace ohmpair;
using fuzz::IsShownFigure;
using fuzz::SpellsNonFinite;

float FloatAt(const std::uint8_t* data, std::size_t size, std::size_t offset) {
    std::uint8_t bytes[sizeof(float)] = {};
    if (offset < size)
        std::memcpy(bytes, data + offset, std::min(sizeof bytes, size - offset));
    float value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

bool IsCandidate(const ValueBank& bank, double value) {
    for (int k = 0; k <= LastDecade; ++k)
        for (int j = 0; j <= LastPosition(bank); ++j)
            if (CandidateValue(bank, j, k) == value)
                return true;
    return false;
}

void CheckTexts(const ResultView& view) {
    for (const auto* text :
         {&view.ResultingRText, &view.R1Text, &view.R2Text, &view.MinErrorText, &view.MaxErrorText})
        OHMPAIR_FUZZ_REQUIRE(!*text || !SpellsNonFinite(**text));
}

void CheckNoPair(const ResultView& view) {
    OHMPAIR_FUZZ_REQUIRE(!view.ResultingRText && !view.R1Text && !view.R2Text && !view.MinErrorText &&
                         !view.MaxErrorText);
}

void CheckExactHitTexts(const ResultView& view) {
    OHMPAIR_FUZZ_REQUIRE(IsShownFigure(view.ResultingRText));
    OHMPAIR_FUZZ_REQUIRE(view.R2Text == "None");
    OHMPAIR_FUZZ_REQUIRE(view.MinErrorText == "0" && view.MaxErrorText == "0");
}

void CheckPair(const SearchOutcome& outcome, const ResultView& view, float target, const ValueBank& bank) {
    const PairFigures& figures = outcome.Figures;
    OHMPAIR_FUZZ_REQUIRE(std::isfinite(figures.ParallelValue));
    OHMPAIR_FUZZ_REQUIRE(std::isfinite(outcome.ShownValue));
    OHMPAIR_FUZZ_REQUIRE(outcome.ShownValue == Narrow(figures.ParallelValue));
    OHMPAIR_FUZZ_REQUIRE(std::isfinite(figures.MinError));
    OHMPAIR_FUZZ_REQUIRE(figures.MinError >= -100.0f && figures.MinError <= 100.0f);
    // A pair is accepted only when it comes closer to the target than 0 ohms does.
    OHMPAIR_FUZZ_REQUIRE(std::fabs(figures.ParallelValue - target) < std::fabs(static_cast<double>(target)));
    // MinError is the deviation over the target: positive above a positive target and below a
    // negative one.
    const double deviation = figures.ParallelValue - target;
    if (deviation != 0 && (deviation > 0) == (target > 0))
        OHMPAIR_FUZZ_REQUIRE(figures.MinError >= 0);
    if (deviation != 0 && (deviation > 0) != (target > 0))
        OHMPAIR_FUZZ_REQUIRE(figures.MinError <= 0);
    OHMPAIR_FUZZ_REQUIRE(std::isfinite(figures.HighLowValue) && std::isfinite(figures.LowHighValue));
    OHMPAIR_FUZZ_REQUIRE(std::isfinite(figures.MaxError));
    OHMPAIR_FUZZ_REQUIRE(IsCandidate(bank, outcome.R2));

    OHMPAIR_FUZZ_REQUIRE(IsShownFigure(view.ResultingRText));
    OHMPAIR_FUZZ_REQUIRE(IsShownFigure(view.R2Text));
    OHMPAIR_FUZZ_REQUIRE(IsShownFigure(view.MinErrorText));
    OHMPAIR_FUZZ_REQUIRE(IsShownFigure(view.MaxErrorText));
}

void CheckTwoUnknown(float target, const ValueBank& bank) {
    const SearchOutcome outcome = SearchTwoUnknown(target, bank);
    const ResultView view = MakeResultView(Mode::TwoUnknown, outcome);
    CheckTexts(view);
    // Every pair of candidates is at least 0.5 ohm, so only a target above 0.25 can be matched
    // closer than by 0 ohms. Up to 1e15 every such target is: a double there resolves steps of
    // 0.125, so the distance of any pair to it comes out smaller than the target. Beyond, the
    // distance of a few megohms to the target may round to the target itself, and no pair is
    // strictly closer.
    const bool answerable = std::isfinite(target) && target > 0.25f;
    if (!answerable)
        OHMPAIR_FUZZ_REQUIRE(outcome.Kind == SearchKind::NoPair);
    if (answerable && target <= 1e15f)
        OHMPAIR_FUZZ_REQUIRE(outcome.Kind != SearchKind::NoPair);
    switch (outcome.Kind) {
    case SearchKind::NoPair:
        CheckNoPair(view);
        break;
    case SearchKind::ExactHit:
        OHMPAIR_FUZZ_REQUIRE(outcome.R1 == target);
        OHMPAIR_FUZZ_REQUIRE(IsCandidate(bank, outcome.R1));
        OHMPAIR_FUZZ_REQUIRE(IsShownFigure(view.R1Text));
        CheckExactHitTexts(view);
        break;
    case SearchKind::PairFound:
        OHMPAIR_FUZZ_REQUIRE(!IsCandidate(bank, target)); // a candidate target is an exact hit
        OHMPAIR_FUZZ_REQUIRE(IsCandidate(bank, outcome.R1));
        OHMPAIR_FUZZ_REQUIRE(IsShownFigure(view.R1Text));
        // Two resistors in parallel come below the smaller of them.
        OHMPAIR_FUZZ_REQUIRE(outcome.Figures.ParallelValue > 0);
        OHMPAIR_FUZZ_REQUIRE(outcome.Figures.ParallelValue < std::min(outcome.R1, outcome.R2));
        CheckPair(outcome, view, target, bank);
        break;
    }
}

void CheckOneKnown(float target, float knownR, const ValueBank& bank) {
    const SearchOutcome outcome = SearchOneKnown(target, knownR, bank);
    const ResultView view = MakeResultView(Mode::OneKnown, outcome);
    CheckTexts(view);
    OHMPAIR_FUZZ_REQUIRE(!view.R1Text); // the one-known window shows R1 as typed
    const bool usable = std::isfinite(target) && std::isfinite(knownR) && target != 0 && knownR != 0;
    if (!usable)
        OHMPAIR_FUZZ_REQUIRE(outcome.Kind == SearchKind::NoPair);
    if (usable && knownR == target)
        OHMPAIR_FUZZ_REQUIRE(outcome.Kind == SearchKind::ExactHit);
    switch (outcome.Kind) {
    case SearchKind::NoPair:
        CheckNoPair(view);
        break;
    case SearchKind::ExactHit:
        OHMPAIR_FUZZ_REQUIRE(outcome.R1 == knownR && knownR == target);
        CheckExactHitTexts(view);
        break;
    case SearchKind::PairFound:
        OHMPAIR_FUZZ_REQUIRE(outcome.R1 == knownR);
        CheckPair(outcome, view, target, bank);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const float target = FloatAt(data, size, 0);
    const float knownR = FloatAt(data, size, 4);
    const std::string_view option =
        size > 8 ? std::string_view(reinterpret_cast<const char*>(data) + 8, size - 8) : std::string_view();

    const ValueBank bank = SelectBank(option);
    const ValueBank expected = SelectBank(IsBankOption(option) ? option : "5%");
    OHMPAIR_FUZZ_REQUIRE(bank.Values.data() == expected.Values.data() && bank.Count == expected.Count &&
                         bank.Tolerance == expected.Tolerance);
    OHMPAIR_FUZZ_REQUIRE(static_cast<float>(bank.Values.size()) == bank.Count);

    CheckTwoUnknown(target, bank);
    CheckOneKnown(target, knownR, bank);
    return 0;
}
