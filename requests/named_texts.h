// A request as its front end hands it over: texts by name, and what is wrong with them.
//
// The names are those of ohmpair-cli's options without their dashes and of the page's
// address: "target", "series", "stock", "design", "exclude", "min", "max", "top",
// "tolerance", "parts", "topology", "ratio", "vin", "vout", "vref", "parts-per-leg",
// "total-min", "total-max", "max-current", "formula", "let", and the flags "json", "batch"
// and "list-values" (any text). The command line scans its arguments into them, the page
// passes its fields, the finder its form; every rule about what a text means is read here,
// once, so the three accept and refuse the same texts with the same messages.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair::requests {

struct NamedText {
    std::string Name;
    std::string Text;
};
using NamedTexts = std::vector<NamedText>;

// One problem: the text it is about (its name and its place in the list) or, with an empty
// Field, the texts together. Message is one line without the program's name, as
// ohmpair-cli prints it after "ohmpair-cli: ".
struct FieldProblem {
    std::string Field;
    std::size_t Index = 0; // the text's place; past the end for the texts together
    std::string Message;
};

// The message as shown beside its field, where the field's name goes without saying: a
// formula's message after "formula: " or "solve: ", any other from the quoted text on ("'5x'
// is not a value ..."), or the whole message when it quotes none.
std::string AtField(std::string_view message);

// The texts with the problems found in them, in the order of the texts; what a search needs
// and was not given (empty when nothing is missing), such as "missing TARGET for best".
struct TextsReading {
    std::vector<FieldProblem> Problems;
    std::string Missing;
    bool Ok() const { return Problems.empty() && Missing.empty(); }
    // The problem of a field, or empty.
    std::string ProblemOf(std::string_view field) const;
};

// The text without blanks at either end: no value begins or ends with one.
std::string_view Trimmed(std::string_view text);

// Reads one text (its blanks trimmed) into the request being built; the problem, or empty.
using TextHandler = std::function<std::string(std::string_view name, std::string_view text)>;

// Every text through the handler, in order, each problem noted with its text's place.
TextsReading ReadEach(const NamedTexts& texts, const TextHandler& handler);

// A problem of the texts together, or of a field found once all are read.
void AddProblem(TextsReading& reading, std::string_view field, const NamedTexts& texts, std::string message);

} // namespace ohmpair::requests
