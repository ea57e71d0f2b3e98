// How an argument appears in an error message: quoted, short, and unable to reach the terminal
// as anything but plain text.
#pragma once

#include <string>
#include <string_view>

namespace ohmpair::requests {

// The argument in single quotes, cut after its first 64 characters with "…". What would not
// show as itself is escaped: the controls (C0, DEL, C1), the format characters (among them
// every bidirectional control, U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069, and
// the invisible ones such as U+200B and U+FEFF), the line and paragraph separators, the other
// code points drawn as nothing (fillers, variation selectors, tags), and every byte that is
// not part of valid UTF-8: a byte or an ASCII control as \xHH, any other code point as \uHHHH
// (\UHHHHHHHH beyond U+FFFF). Each escape counts as one character.
std::string Quoted(std::string_view argument);

} // namespace ohmpair::requests
