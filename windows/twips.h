// Window definitions give positions and sizes in twips: 1440 to the inch, 15 to the pixel
// at 96 dpi. Qt's device-independent pixels are 96-dpi pixels, so high-DPI screens scale
// the whole layout.
#pragma once

#include <QRect>

namespace ohmpair {

constexpr int twips(int value) { return (value + (value >= 0 ? 7 : -7)) / 15; }

constexpr QRect twips(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace ohmpair
