// The two searches a calculator window runs. Pure: nothing is kept between calls.
#pragma once

#include "search_outcome.h"

namespace ohmpair {

// Both resistors from the bank: the exact hit at the smallest candidate not below the
// target, or the closest pair of the walk that starts there. A target that is 0, negative,
// at most 0.25 or not finite gives NoPair.
SearchOutcome SearchTwoUnknown(float target, const ValueBank& bank);

// The partner from the bank for the user's resistor knownR: ExactHit when knownR already is
// the (nonzero) target, else the closest of every candidate as partner. A zero or non-finite
// input gives NoPair; a pair that would divide by zero or leave the single range is skipped.
SearchOutcome SearchOneKnown(float target, float knownR, const ValueBank& bank);

} // namespace ohmpair
