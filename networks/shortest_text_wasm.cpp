// ShortestText for standard libraries without a floating-point std::to_chars (the
// WebAssembly build): the printf-based search, which gives the same text.
#include "shortest_text.h"

namespace ohmpair {

std::string ShortestText(double value) { return ShortestTextByPrintf(value); }

} // namespace ohmpair
