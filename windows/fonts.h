// The window definitions name their typefaces by their classic names; these are mapped once
// at start-up to faces this machine has.
#pragma once

#include <QFont>

namespace ohmpair {

// "Symbol" becomes the platform's sans-serif UI face; "MS Sans Serif", "System" and "Arial"
// become Liberation Sans and "Century Gothic" URW Gothic where they are installed.
void InstallFontSubstitutions();

struct FontSpec {
    const char* family;
    double points;
    bool bold = false;
    bool italic = false;
    int weight = 0; // a CSS-style weight (600 semi-bold) where the definition gives one
};

// The default font of a window that lists none: the classic one, whose narrow metrics the
// fixed layouts were drawn for.
inline constexpr FontSpec ClassicFont{"MS Sans Serif", 8.25};

QFont DefinitionFont(const FontSpec& definition);

} // namespace ohmpair
