// The About window's user guide: an RTF text compiled into the program as ":/about.rtf", and its
// rendering by our RTF reader.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace ohmpair {

// The stored bytes of the About document, exactly as written.
QByteArray AboutDocumentRtf();

// Replaces the content of `document` with the rendered About document.
void LoadAboutDocument(QTextDocument& document);

} // namespace ohmpair
