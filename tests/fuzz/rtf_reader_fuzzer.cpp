// The About window's RTF reader on any bytes.
//
// Properties: reading never fails or hangs whatever the nesting; the document holds no control
// character but the tab and no lone surrogate; every run's size lies within what the reader
// allows; reading into a document that already has text and undo history gives the same
// document as reading into a fresh one and leaves nothing to undo; and a text without braces
// or backslashes is its own content, byte for byte in Windows-1252 with line ends left out.
#include "fuzz_support.h"
#include "rtf_reader.h"

#include <QChar>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <array>
#include <cstdint>
#include <string_view>

namespace {

// Windows-1252 for 0x80 to 0x9F, written out again here so that the reader's table is checked
// rather than trusted; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> CodePage1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool IsPlainText(std::string_view rtf) { return rtf.find_first_of("{}\\") == std::string_view::npos; }

// What a text without groups or control words shows: its characters, line ends and control
// characters left out.
QString ExpectedPlainText(std::string_view rtf) {
    QString text;
    for (const char c : rtf) {
        const auto byte = static_cast<unsigned char>(c);
        char16_t code = byte;
        if (byte >= 0x80 && byte <= 0x9F)
            code = CodePage1252[static_cast<std::size_t>(byte - 0x80)];
        if ((code < 0x20 && code != u'\t') || code == 0x7F)
            continue;
        text.append(QChar(code));
    }
    return text;
}

void CheckCharacters(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        OHMPAIR_FUZZ_REQUIRE(unit >= 0x20 || unit == u'\t');
        OHMPAIR_FUZZ_REQUIRE(unit < 0x7F || unit > 0x9F);
        if (QChar::isHighSurrogate(unit)) {
            OHMPAIR_FUZZ_REQUIRE(i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()));
            ++i;
        } else {
            OHMPAIR_FUZZ_REQUIRE(!QChar::isLowSurrogate(unit));
        }
    }
}

void CheckFormats(const QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const double points = fragment.fragment().charFormat().fontPointSize();
            OHMPAIR_FUZZ_REQUIRE(points >= 0.5 && points <= 1638.0);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view rtf(reinterpret_cast<const char*>(data), size);

    QTextDocument fresh;
    ohmpair::ReadRtf(rtf, fresh);
    const QString text = fresh.toRawText();
    CheckCharacters(text);
    CheckFormats(fresh);

    // A document with text of its own and an edit that could be undone.
    QTextDocument used;
    used.setPlainText(QStringLiteral("stale\nlines"));
    QTextCursor(&used).insertText(QStringLiteral("typed "));
    OHMPAIR_FUZZ_REQUIRE(used.isUndoAvailable());
    ohmpair::ReadRtf(rtf, used);
    OHMPAIR_FUZZ_REQUIRE(used.toRawText() == text);
    OHMPAIR_FUZZ_REQUIRE(used.blockCount() == fresh.blockCount());
    OHMPAIR_FUZZ_REQUIRE(!used.isUndoAvailable());
    OHMPAIR_FUZZ_REQUIRE(used.isUndoRedoEnabled());

    if (IsPlainText(rtf)) {
        OHMPAIR_FUZZ_REQUIRE(fresh.blockCount() == 1);
        OHMPAIR_FUZZ_REQUIRE(text == ExpectedPlainText(rtf));
    }
    return 0;
}
