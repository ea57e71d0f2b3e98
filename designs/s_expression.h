// S-expressions as KiCad writes its files since version 6: lists in parentheses of unquoted
// atoms, quoted strings with backslash escapes, and lists. Read by a loop with an explicit
// stack, never by recursion, so that no nesting can exhaust the call stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair {

inline constexpr std::uint32_t NoNode = 0xFFFFFFFF;

struct SNode {
    enum class Kind : std::uint8_t { List, Atom, String };
    Kind Type = Kind::List;
    std::uint32_t Line = 0;      // 1-based, where the node starts
    std::uint32_t TextStart = 0; // an atom's or string's text in SDocument::Texts
    std::uint32_t TextSize = 0;
    std::uint32_t FirstChild = NoNode; // a list's first element
    std::uint32_t Next = NoNode;       // the next element of the list that holds this one
};

// Nodes[0] is the outermost list; a string's text is unescaped.
struct SDocument {
    std::vector<SNode> Nodes;
    std::string Texts;

    std::string_view Text(std::uint32_t node) const {
        const SNode& n = Nodes[node];
        return std::string_view(Texts).substr(n.TextStart, n.TextSize);
    }
    bool IsList(std::uint32_t node) const { return Nodes[node].Type == SNode::Kind::List; }
    // A list's first element when it is an atom ("symbol" in (symbol ...)); empty otherwise.
    std::string_view Head(std::uint32_t node) const;
    // The element after the head, and so on: Element(node, 1) is the first after the head.
    std::uint32_t Element(std::uint32_t node, std::size_t index) const;
};

// Deeper than any KiCad file nests (a few levels); beyond it a file is refused.
inline constexpr std::size_t MaxNesting = 200;

struct SReading {
    SDocument Document;
    std::string Error; // empty when read: what is wrong, with the line, for a message
};

// The one list that makes up the whole text, blanks around it allowed. Refused: a text with
// a NUL or another control character that no text file holds (a binary file), one that does
// not start with '(', a string or list left open at the end (a truncated file), a ')' that
// closes nothing, nesting beyond MaxNesting, and anything but blanks after the list.
SReading ReadSExpression(std::string_view text);

// Whether the text holds bytes that no text file does: NUL and the C0 controls other than
// tab, line feed, vertical tab, form feed and carriage return.
bool LooksBinary(std::string_view text);

} // namespace ohmpair
