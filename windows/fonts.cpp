#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace ohmpair {

void InstallFontSubstitutions() {
    const QString uiFace = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const QStringList sansSerif = {uiFace, QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")};
    QFont::insertSubstitutions(QStringLiteral("Symbol"), sansSerif);
    // The fixed layouts were drawn for MS Sans Serif's and System's narrow metrics: a wide UI
    // face such as DejaVu Sans clips "Value(s) Supplied Out of Range" at 8.25 pt, and
    // "TWO UNKNOWN RESISTORS" and "Resistor R1:" at 9.75 pt bold; Arial's metrics do not.
    for (const char* classic : {"MS Sans Serif", "System"})
        QFont::insertSubstitutions(QString::fromLatin1(classic),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), uiFace});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), uiFace});
    QFont::insertSubstitutions(QStringLiteral("Century Gothic"),
                               {QStringLiteral("URW Gothic"), QStringLiteral("URW Gothic L"), uiFace});
}

QFont DefinitionFont(const FontSpec& definition) {
    QFont font(QString::fromLatin1(definition.family));
    font.setPointSizeF(definition.points);
    font.setItalic(definition.italic);
    if (definition.weight != 0)
        font.setWeight(static_cast<QFont::Weight>(definition.weight));
    else
        font.setBold(definition.bold);
    return font;
}

} // namespace ohmpair
