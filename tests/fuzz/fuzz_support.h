// What the fuzz targets share: a property check that stops the run where it fails, and the
// text checks every shown figure must pass.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace ohmpair::fuzz {

// Stops the fuzzer on a broken property; libFuzzer then saves the input that broke it.
[[noreturn]] inline void Fail(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
    std::fflush(stderr);
    std::abort();
}

#define OHMPAIR_FUZZ_REQUIRE(condition)                                                                      \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::ohmpair::fuzz::Fail(#condition, __FILE__, __LINE__);                                           \
    } while (false)

inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when the text spells "inf" or "nan" in any letter case, as a non-finite figure would show.
inline bool SpellsNonFinite(std::string_view text) {
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        const char a = Lower(text[i]);
        const char b = Lower(text[i + 1]);
        const char c = Lower(text[i + 2]);
        if ((a == 'i' && b == 'n' && c == 'f') || (a == 'n' && b == 'a' && c == 'n'))
            return true;
    }
    return false;
}

// A label text that the window writes: present, not empty and not a non-finite figure.
inline bool IsShownFigure(const std::optional<std::string>& text) {
    return text.has_value() && !text->empty() && !SpellsNonFinite(*text);
}

} // namespace ohmpair::fuzz
