/*
 * Turns the text into a flat array of nodes in one left-to-right pass. A list holds the index of
 * its first element and each element that of its next sibling, while atom and string texts share
 * one buffer and are found by offset and size. Reading stops at the first error, and the document
 * may then hold the nodes read so far, so a caller checks Error before using it. The lookups
 * follow the same links afterwards.
 */
#include "s_expression.h"

namespace ohmpair {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool EndsAtom(char c) { return IsSpace(c) || c == '(' || c == ')' || c == '"'; }

std::string LineText(std::uint32_t line) { return "line " + std::to_string(line) + ": "; }

} // namespace

std::string_view SDocument::Head(std::uint32_t node) const {
    if (!IsList(node))
        return {};
    const std::uint32_t first = Nodes[node].FirstChild;
    // Both () and ("a" b) give an empty head: a quoted first element does not count as one.
    if (first == NoNode || Nodes[first].Type != SNode::Kind::Atom)
        return {};
    return Text(first);
}

std::uint32_t SDocument::Element(std::uint32_t node, std::size_t index) const {
    if (!IsList(node))
        return NoNode;
    std::uint32_t child = Nodes[node].FirstChild;
    // Siblings are walked one by one. In (a b), index 1 gives b and index 2 gives NoNode, which
    // must not be passed on to Text or IsList, as they index Nodes unchecked.
    for (std::size_t i = 0; i < index && child != NoNode; ++i)
        child = Nodes[child].Next;
    return child;
}

bool LooksBinary(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && !IsSpace(c))
            return true;
    }
    return false;
}

SReading ReadSExpression(std::string_view text) {
    SReading reading;
    SDocument& doc = reading.Document;
    // Each node takes at least one character, so below this size node indexes and text offsets fit
    // in 32 bits and no index equals NoNode.
    if (text.size() >= NoNode) {
        reading.Error = "too large";
        return reading;
    }
    if (LooksBinary(text)) {
        reading.Error = "a binary file, not text";
        return reading;
    }
    // Unescaped texts are never longer than the file, so they fit in one allocation.
    doc.Texts.reserve(text.size());

    std::vector<std::uint32_t> open;      // the lists not yet closed, outermost first
    // Pushed and popped together with open, so the two always have the same depth.
    std::vector<std::uint32_t> lastChild; // the last element so far of each open list
    std::uint32_t line = 1;
    std::size_t i = 0;
    bool done = false;

    // Links the node to the innermost open list, so a new list is appended before it is pushed
    // itself. Indexes stay valid when the vector grows.
    const auto append = [&](SNode node) -> std::uint32_t {
        const auto index = static_cast<std::uint32_t>(doc.Nodes.size());
        doc.Nodes.push_back(node);
        if (!open.empty()) {
            if (lastChild.back() == NoNode)
                doc.Nodes[open.back()].FirstChild = index;
            else
                doc.Nodes[lastChild.back()].Next = index;
            lastChild.back() = index;
        }
        return index;
    };

    while (i < text.size()) {
        const char c = text[i];
        if (IsSpace(c)) {
            if (c == '\n')
                ++line;
            ++i;
            continue;
        }
        if (done) {
            reading.Error = LineText(line) + "more text after the end of the file's list";
            return reading;
        }
        // Also catches a leading ')', so the pops below never meet an empty stack.
        if (open.empty() && c != '(') {
            reading.Error = LineText(line) + "not an S-expression: the file does not start with '('";
            return reading;
        }
        if (c == '(') {
            if (open.size() >= MaxNesting) {
                reading.Error =
                    LineText(line) + "lists nested more than " + std::to_string(MaxNesting) + " deep";
                return reading;
            }
            SNode node;
            node.Type = SNode::Kind::List;
            node.Line = line;
            const std::uint32_t index = append(node);
            open.push_back(index);
            lastChild.push_back(NoNode);
            ++i;
        } else if (c == ')') {
            open.pop_back();
            lastChild.pop_back();
            done = open.empty();
            ++i;
        } else if (c == '"') {
            SNode node;
            node.Type = SNode::Kind::String;
            node.Line = line;
            node.TextStart = static_cast<std::uint32_t>(doc.Texts.size());
            // A string may span lines; the error names the line where it opens.
            const std::uint32_t startLine = line;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char d = text[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\n')
                    ++line;
                // The character after a backslash is taken here, so \" does not end the string. An
                // unknown escape keeps its character (\q gives q), and an escaped line feed is
                // counted here because the check above saw only the backslash.
                if (d == '\\' && i < text.size()) {
                    d = text[i++];
                    if (d == 'n')
                        d = '\n';
                    else if (d == 't')
                        d = '\t';
                    else if (d == 'r')
                        d = '\r';
                    else if (d == '\n')
                        ++line;
                }
                doc.Texts.push_back(d);
            }
            if (!closed) {
                reading.Error =
                    LineText(startLine) + "a string is not closed before the end of the file (truncated?)";
                return reading;
            }
            node.TextSize = static_cast<std::uint32_t>(doc.Texts.size()) - node.TextStart;
            append(node);
        } else {
            SNode node;
            node.Type = SNode::Kind::Atom;
            node.Line = line;
            node.TextStart = static_cast<std::uint32_t>(doc.Texts.size());
            const std::size_t start = i;
            while (i < text.size() && !EndsAtom(text[i]))
                ++i;
            doc.Texts.append(text.substr(start, i - start));
            node.TextSize = static_cast<std::uint32_t>(i - start);
            append(node);
        }
    }
    if (doc.Nodes.empty()) {
        reading.Error = "empty: no S-expression in it";
        return reading;
    }
    // For example, "(a (b" ends with two lists open.
    if (!open.empty()) {
        reading.Error = "the file ends inside " + std::to_string(open.size()) +
                        (open.size() == 1 ? " open list" : " open lists") + " (truncated?)";
        return reading;
    }
    return reading;
}

} // namespace ohmpair
