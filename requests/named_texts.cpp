/*
 * Passes a request's named texts one by one to a handler and gathers the messages it returns. A
 * refused text does not stop the pass, so a single reading can report several problems. Problems
 * found later, about the texts together, go into the same list.
 */
#include "named_texts.h"

#include <algorithm>

namespace ohmpair::requests {

std::string AtField(std::string_view message) {
    // A formula's messages name the formula, or the search, before what is wrong.
    for (const std::string_view prefix : {"formula: ", "solve: "})
        if (message.starts_with(prefix))
            return std::string(message.substr(prefix.size()));
    // Cuts at the first quote mark: "TARGET '5x' is not a value" is shown as "'5x' is not a
    // value".
    const std::size_t quote = message.find('\'');
    return std::string(quote == std::string_view::npos ? message : message.substr(quote));
}

std::string TextsReading::ProblemOf(std::string_view field) const {
    // The first match wins when a name has several problems; an empty field finds a problem of the
    // texts together.
    const auto found = std::find_if(Problems.begin(), Problems.end(),
                                    [field](const FieldProblem& problem) { return problem.Field == field; });
    return found == Problems.end() ? std::string() : found->Message;
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

TextsReading ReadEach(const NamedTexts& texts, const TextHandler& handler) {
    TextsReading reading;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const NamedText& text = texts[i];
        if (std::string problem = handler(text.Name, Trimmed(text.Text)); !problem.empty())
            reading.Problems.push_back({text.Name, i, std::move(problem)});
    }
    return reading;
}

void AddProblem(TextsReading& reading, std::string_view field, const NamedTexts& texts, std::string message) {
    reading.Problems.push_back({std::string(field), texts.size(), std::move(message)});
}

} // namespace ohmpair::requests
