// The finder's icon, drawn rather than stored so it is sharp at every size: a resistor under
// a magnifying glass on a rounded tile.
#pragma once

#include <QIcon>
#include <QImage>

namespace ohmpair {

QImage FinderIconImage(int size);
QIcon FinderIcon();

} // namespace ohmpair
