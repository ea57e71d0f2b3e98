// Built with -ffast-math -ffp-contract=fast of its own, as a careless caller might: the engine's
// usage requirements turn both off again, so its inline arithmetic gives the same digits here.
#include "engine.h"

#include <gtest/gtest.h>

namespace ohmpair {
namespace {

TEST(UsageRequirements, keep_fast_math_off_for_a_caller_that_asks_for_it) {
#ifdef __FAST_MATH__
    FAIL() << "fast-math is on in a target that links the engine";
#endif
    const ResultView view = MakeResultView(Mode::TwoUnknown, SearchTwoUnknown(220.0f, SelectBank("10%")));
    EXPECT_EQ(view.ResultingRText, "219.9952");
    EXPECT_EQ(view.MinErrorText, "-0.002199952");
    EXPECT_EQ(view.MaxErrorText, "-10.00162");

    const ResultView small = MakeResultView(Mode::TwoUnknown, SearchTwoUnknown(1.2f, SelectBank("5%")));
    EXPECT_EQ(small.MinErrorText, "-3.973643E-06");
    EXPECT_EQ(small.MaxErrorText, "-1.885255");
}

} // namespace
} // namespace ohmpair
