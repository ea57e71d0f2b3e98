// The program's pictures, compiled in from resources/: the window icon that every window carries and
// the warning picture of the range-error window. Pixmaps need a running QGuiApplication.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace ohmpair {

// 32 x 32, opaque, in the standard 16-colour palette.
QIcon WindowIcon();

// The warning picture with both its images, 32 x 32 and 16 x 16.
QIcon WarningIcon();

// The 32 x 32 image of the warning picture, as the range-error window shows it.
QPixmap WarningPicture();

} // namespace ohmpair
