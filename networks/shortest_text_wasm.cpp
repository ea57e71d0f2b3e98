// ShortestText for standard libraries without a floating-point std::to_chars (the
// WebAssembly build): the same text found in integer arithmetic.
#include "shortest_text.h"

#include <algorithm>

namespace ohmpair {

std::string ShortestText(double value) { return ShortestTextByIntegers(value); }

std::size_t WriteShortestText(double value, char* buffer) {
    const std::string text = ShortestTextByIntegers(value);
    std::copy(text.begin(), text.end(), buffer);
    return text.size();
}

} // namespace ohmpair
