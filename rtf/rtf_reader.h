// A small reader for Rich Text Format, enough for the About document and forgiving of anything else:
// groups, paragraphs, tabs and line breaks, Windows-1252 and Unicode escapes, the font table, and
// bold, italic, underline, font and size, rendered into a QTextDocument.
#pragma once

#include <string_view>

class QTextDocument;

namespace ohmpair {

// Replaces the content of `document` with the text that `rtf` spells. Each \par ends a paragraph of
// its own, so a text whose last line ends with \par has exactly as many paragraphs as \par marks;
// spaces are kept as written. Malformed input never fails: whatever is readable is rendered, and
// unknown control words, unknown destinations and stray bytes are left out.
void ReadRtf(std::string_view rtf, QTextDocument& document);

} // namespace ohmpair
