/*
 * Builds each picture anew from its resource path on every call.
 */
#include "pictures.h"

#include <QString>

namespace ohmpair {

QIcon WindowIcon() { return QIcon(QStringLiteral(":/ohmpair-icon.xpm")); }

QIcon WarningIcon() {
    QIcon icon;
    // QIcon chooses between the two images by the size asked for.
    icon.addFile(QStringLiteral(":/warning.xpm"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/warning-16.xpm"), QSize(16, 16));
    return icon;
}

QPixmap WarningPicture() { return QPixmap(QStringLiteral(":/warning.xpm")); }

} // namespace ohmpair
