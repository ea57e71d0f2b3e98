// ShortestText for standard libraries without a floating-point std::to_chars (the
// WebAssembly build): the same text found in integer arithmetic.
#include "shortest_text.h"

namespace ohmpair {

std::string ShortestText(double value) { return ShortestTextByIntegers(value); }

std::size_t WriteShortestText(double value, char* buffer) {
    return WriteShortestTextByIntegers(value, buffer);
}

} // namespace ohmpair
