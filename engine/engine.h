// Ohmpair's combination engine: everything a caller needs, with no toolkit behind it.
//
// How a request flows through it:
//   typed text --ParseLeadingNumber--> narrowed to float --> Target (and KnownR)
//   option caption --SelectBank--> ValueBank
//   SearchTwoUnknown(Target, bank) or SearchOneKnown(Target, KnownR, bank)
//       walks candidate pairs, EvaluatePair on each, keeps the last strictly closer one
//   --> SearchOutcome --MakeResultView--> ResultView: the five label texts
//
// All figures are IEEE binary32 (float) or binary64 (double) exactly where the type says,
// narrowed at fixed points, so the shown digits are the same on every machine.
#pragma once

#include "pair_evaluation.h"
#include "parse_leading_number.h"
#include "precision.h"
#include "result_view.h"
#include "search_outcome.h"
#include "searches.h"
#include "value_bank.h"
