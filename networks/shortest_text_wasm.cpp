// ShortestText for standard libraries without a floating-point std::to_chars (the
// WebAssembly build): the same text found in integer arithmetic.
#include "shortest_text.h"

namespace ohmpair {

std::string ShortestText(double value) { return ShortestTextByIntegers(value); }

} // namespace ohmpair
