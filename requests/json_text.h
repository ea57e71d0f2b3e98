// Pieces of the JSON that ohmpair-cli writes.
#pragma once

#include <string>
#include <string_view>

namespace ohmpair::requests {

// A JSON string: quotes, backslashes and control characters escaped, other bytes (UTF-8
// included) as they are.
std::string JsonString(std::string_view text);

// A number in the shortest form that reads back to the same double; null for an infinity or
// NaN, which JSON cannot hold.
std::string JsonNumber(double value);

// The same texts appended to out: a batch line is built in one string, not from pieces.
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonNumber(std::string& out, double value);

// A piece of each result of a line, such as its figures: exact ties stand side by side, and
// a result whose piece is the one before's copies that text rather than writing it again.
class RepeatedPiece {
public:
    // Appends the piece: write appends it to out, unless it is the same as the piece this
    // appended last, which is then copied.
    template <typename Write> void Append(std::string& out, bool same, const Write& write) {
        const std::size_t at = out.size();
        if (same)
            out.append(out, at_, size_);
        else
            write();
        at_ = at;
        size_ = out.size() - at;
    }

private:
    std::size_t at_ = 0;
    std::size_t size_ = 0;
};

} // namespace ohmpair::requests
