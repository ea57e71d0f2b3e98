// The bits of a double as an unsigned integer. memcpy rather than std::bit_cast, which
// Emscripten's libc++ lacks; compilers turn either into one move.
#pragma once

#include <cstdint>
#include <cstring>

namespace ohmpair {

inline std::uint64_t DoubleBits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace ohmpair
