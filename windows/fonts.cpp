#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace ohmpair {

void InstallFontSubstitutions() {
    const QString uiFace = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const QStringList sansSerif = {uiFace, QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")};
    for (const char* classic : {"MS Sans Serif", "System", "Symbol"})
        QFont::insertSubstitutions(QString::fromLatin1(classic), sansSerif);
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), uiFace});
    QFont::insertSubstitutions(QStringLiteral("Century Gothic"),
                               {QStringLiteral("URW Gothic"), QStringLiteral("URW Gothic L"), uiFace});
}

QFont DefinitionFont(const FontSpec& spec) {
    QFont font(QString::fromLatin1(spec.family));
    font.setPointSizeF(spec.points);
    font.setItalic(spec.italic);
    if (spec.weight != 0)
        font.setWeight(static_cast<QFont::Weight>(spec.weight));
    else
        font.setBold(spec.bold);
    return font;
}

} // namespace ohmpair
