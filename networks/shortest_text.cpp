#include "shortest_text.h"

#include <charconv>
#include <iterator>

namespace ohmpair {

std::string ShortestText(double value) {
    char buffer[64];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return std::string(buffer, result.ptr);
}

} // namespace ohmpair
