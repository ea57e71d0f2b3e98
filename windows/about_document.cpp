#include "about_document.h"

#include "rtf_reader.h"

#include <QFile>
#include <QTextDocument>

#include <string_view>

namespace ohmpair {

QByteArray AboutDocumentRtf() {
    QFile file(QStringLiteral(":/about.rtf"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {}; // cannot happen while the resource is linked in; the viewer then stays empty
    }
    return file.readAll();
}

void LoadAboutDocument(QTextDocument& document) {
    const QByteArray rtf = AboutDocumentRtf();
    ReadRtf(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size())), document);
}

} // namespace ohmpair
