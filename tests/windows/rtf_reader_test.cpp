// The RTF reader on the constructs it understands and on input it must survive, and the About
// document it renders: the stored frame, the sixty lines and their one plain font.

#include "about_document.h"
#include "rtf_reader.h"
#include "window_test_support.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <string_view>

namespace ohmpair {
namespace {

// The view borrows the array's storage, so the array must outlive each use of it. The size is
// passed explicitly because a view built from the pointer alone would end at the first NUL byte,
// and some of the inputs below contain NULs.
std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The rendered paragraphs, one per line, with their characters as stored (no space for U+00A0).
QString ParagraphTexts(const QTextDocument& document) {
    QStringList lines;
    // QTextBlock::text() leaves out the block's separator, so each newline in the result stands
    // for exactly one paragraph boundary. A break made by \line stays inside its block as U+2028
    // and can't be mistaken for one.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        lines << block.text();
    }
    return lines.join(u'\n');
}

// Starts from a fresh document on each call, so no text or format carries over between inputs.
// Only text comes back; tests of fonts and sizes keep the document and ask it directly.
QString Render(const QByteArray& rtf) {
    QTextDocument document;
    ReadRtf(View(rtf), document);
    return ParagraphTexts(document);
}

// The paragraphs stay separate here so that empty ones at the end can be counted too. The list is
// 0-based while the tests number lines from 1, so line n is lines[n - 1].
QStringList AboutLines() {
    QTextDocument document;
    LoadAboutDocument(document);
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        lines << block.text();
    }
    return lines;
}

// A fixed pseudo-random sequence of bytes from `alphabet`, or of all 256 values when it is empty; the
// same on every machine.
QByteArray JunkBytes(std::uint32_t seed, int count, const QByteArray& alphabet = {}) {
    QByteArray bytes;
    bytes.reserve(count);
    std::uint32_t state = seed;
    for (int i = 0; i < count; ++i) {
        // Unsigned 32-bit arithmetic wraps modulo 2^32 by definition, which keeps the sequence
        // identical everywhere. From seed 1 the first state is 1664525 + 1013904223 = 1015568748.
        state = state * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat after very short
        // periods; the lowest one merely alternates. State 1015568748 gives 60.
        const auto pick = static_cast<unsigned char>(state >> 24);
        // A character listed several times in the alphabet is picked proportionally more often.
        // With the 36-byte alphabet used below, a pick of 60 selects index 60 % 36 = 24.
        bytes.append(alphabet.isEmpty() ? static_cast<char>(pick) : alphabet[pick % alphabet.size()]);
    }
    return bytes;
}

} // namespace

// Qt Test runs the private slots in order and pairs a slot with the one of the same name plus
// "_data", running it once for each row. Renaming one of a pair means renaming the other. The
// class has no fields, and each test builds its own documents, so the order of the tests doesn't
// matter.
class RtfReaderTest : public QObject {
    Q_OBJECT

private slots:
    // These rows are matched against the stored bytes rather than the rendered text, since parts
    // such as the colour table are skipped by the reader and leave no trace in what it shows.
    void about_document_is_stored_with_its_frame_data() {
        QTest::addColumn<QByteArray>("fragment");
        QTest::addColumn<bool>("atStart");

        QTest::newRow("opens with version, ANSI, default font 0 and 720-twip tabs")
            << QByteArray("{\\rtf1\\ansi\\deff0\\deftab720") << true;
        QTest::newRow("font table of exactly the four fonts")
            << QByteArray("{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil\\fcharset2 Symbol;}"
                          "{\\f2\\fswiss\\fprq2 System;}{\\f3\\fnil\\fprq2 MS Sans Serif;}}")
            << false;
        QTest::newRow("colour table of black alone")
            << QByteArray("{\\colortbl\\red0\\green0\\blue0;}") << false;
        QTest::newRow("default language US English") << QByteArray("\\deflang1033") << false;
        // In the file 15 spaces follow \fs17: the first is the delimiter that the control word
        // consumes, and the other 14 are the text's indentation.
        QTest::newRow("text begins plain in font 0 at 8.5 pt with the first line's 14 spaces")
            << QByteArray("\\pard\\plain\\f0\\fs17 " + QByteArray(14, ' ') + "OHMPAIR") << false;
    }
    void about_document_is_stored_with_its_frame() {
        QFETCH(QByteArray, fragment);
        QFETCH(bool, atStart);

        const QByteArray rtf = AboutDocumentRtf();

        if (atStart) {
            QVERIFY(rtf.startsWith(fragment));
        } else {
            // Exactly one occurrence is required, so a repeated table or a second \deflang fails
            // as surely as an absent one.
            QCOMPARE(rtf.count(fragment), qsizetype(1));
        }
    }

    void about_document_ends_each_of_its_sixty_paragraph_marks_with_crlf() {
        const QByteArray rtf = AboutDocumentRtf();

        int marks = 0;
        // The search text is also the beginning of \pard, so the loop stops at both words and has
        // to sort them out. Moving on by one byte is enough, as a match can't overlap the next.
        for (qsizetype at = rtf.indexOf("\\par"); at >= 0; at = rtf.indexOf("\\par", at + 1)) {
            if (rtf.mid(at, 5) == "\\pard") {
                continue;
            }
            ++marks;
            // Looks at the two bytes right behind the four of "\par", so a mark followed by a
            // space or by another control word fails.
            QCOMPARE(rtf.mid(at + 4, 2), QByteArray("\r\n"));
        }
        QCOMPARE(marks, 60);
    }

    void about_document_renders_sixty_lines_of_at_most_68_characters() {
        const QStringList lines = AboutLines();

        // Sixty marks give sixty lines, not sixty-one, because the last \par ends its paragraph
        // without opening another.
        QCOMPARE(lines.size(), qsizetype(60));
        QCOMPARE(lines.first(), QString(14, u' ') + QStringLiteral("OHMPAIR, Version 1.0, June 1997"));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVERIFY2(lines[i].size() <= 68,
                     qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(lines[i])));
        }
    }

    void about_document_leaves_exactly_the_listed_lines_empty() {
        // Seventeen of the sixty lines are empty, which leaves 43 with text. The font test below
        // relies on that 43 as its lowest number of fragments, so the two must change together.
        const QSet<int> empty = {5, 10, 15, 16, 18, 20, 25, 32, 33, 35, 39, 43, 49, 53, 58, 59, 60};

        const QStringList lines = AboutLines();

        QCOMPARE(lines.size(), qsizetype(60));
        for (int line = 1; line <= 60; ++line) {
            // Comparing the two booleans checks both directions: a listed line that has text
            // fails, and so does an unlisted line without any. A line of spaces alone counts as
            // not empty.
            QVERIFY2(lines[line - 1].isEmpty() == empty.contains(line),
                     qPrintable(QStringLiteral("line %1: '%2'").arg(line).arg(lines[line - 1])));
        }
    }

    void about_document_places_each_text_in_its_lines_data() {
        // Line numbers are 1-based and the range includes both ends, so 6 to 9 examines lines[5]
        // to lines[8]. The range leaves a phrase free to move within its passage, but the phrase
        // must stand whole on one line; broken across two it isn't found.
        QTest::addColumn<int>("firstLine");
        QTest::addColumn<int>("lastLine");
        QTest::addColumn<QString>("text");
        // True asks for the text at the very start of the line, with no indentation before it;
        // false accepts it anywhere in the line.
        QTest::addColumn<bool>("opensLine");

        QTest::newRow("first credit line") << 2 << 2 << "the Ohmpair authors" << false;
        QTest::newRow("second credit line") << 3 << 3 << "the Ohmpair authors" << false;
        QTest::newRow("third credit line") << 4 << 4 << "the Ohmpair authors" << false;
        QTest::newRow("introduction") << 6 << 6 << "Ohmpair is a program that allows" << true;
        QTest::newRow("designer or hobbyist") << 6 << 9 << "designer or hobbyist" << false;
        QTest::newRow("best match") << 6 << 9 << "will provide the best match" << false;
        QTest::newRow("the three banks") << 11 << 14 << "10%, 5% and 1%" << false;
        QTest::newRow("FUNCTIONS heading") << 17 << 17 << "FUNCTIONS" << true;
        QTest::newRow("two functions") << 19 << 19 << "Two functions are supported:" << true;
        QTest::newRow("first item opens with a hyphen") << 21 << 21 << "-" << true;
        QTest::newRow("first item names \"2 UNKNOWN\"") << 21 << 24 << "\"2 UNKNOWN\"" << false;
        QTest::newRow("second item opens with a hyphen") << 26 << 26 << "-" << true;
        QTest::newRow("second item names \"1 KNOWN\"") << 26 << 31 << "\"1 KNOWN\"" << false;
        QTest::newRow("RESULTS heading") << 34 << 34 << "RESULTS" << true;
        QTest::newRow("results zone beside the button") << 36 << 38 << "\"Calculate =>\"" << false;
        QTest::newRow("resulting R") << 40 << 40 << "-Resulting R:" << true;
        QTest::newRow("the two resistors") << 44 << 44 << "-Resistor R1, Resistor R2:" << true;
        QTest::newRow("min error") << 50 << 50 << "-Min. Error:" << true;
        QTest::newRow("perfect resistors") << 50 << 52 << "(\"perfect resistors\")" << false;
        QTest::newRow("max error") << 54 << 54 << "-Max. Error:" << true;
        QTest::newRow("as per color band") << 54 << 57 << "(\"as per color band\")" << false;
    }
    void about_document_places_each_text_in_its_lines() {
        QFETCH(int, firstLine);
        QFETCH(int, lastLine);
        QFETCH(QString, text);
        QFETCH(bool, opensLine);

        const QStringList lines = AboutLines();

        // Guards the indexing below: QCOMPARE returns from the test on a mismatch, so a shorter
        // document can't lead to an access past the end of the list.
        QCOMPARE(lines.size(), qsizetype(60));
        bool found = false;
        for (int line = firstLine; line <= lastLine; ++line) {
            const QString& shown = lines[line - 1];
            found = found || (opensLine ? shown.startsWith(text) : shown.contains(text));
        }
        QVERIFY(found);
    }

    void about_document_is_all_in_one_plain_font() {
        QTextDocument document;
        LoadAboutDocument(document);

        int fragments = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            // The block's own character format goes in first because an empty paragraph has no
            // fragments, and without it the font of the empty lines would go unchecked.
            QList<QTextCharFormat> formats = {block.charFormat()};
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                formats << it.fragment().charFormat();
                ++fragments;
            }
            for (const QTextCharFormat& format : formats) {
                // The whole list is compared, so a second, substitute family beside the expected
                // one fails as well.
                QCOMPARE(format.fontFamilies().toStringList(), QStringList{"MS Sans Serif"});
                QCOMPARE(format.fontPointSize(), 8.5);
                QCOMPARE(format.fontWeight(), int(QFont::Normal));
                QVERIFY(!format.fontItalic());
                QVERIFY(!format.fontUnderline());
                // With no foreground brush set, the text is drawn in the palette's text colour. An
                // explicit black would look the same under many palettes but fails here.
                QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
            }
        }
        QVERIFY(fragments >= 43); // one at least for each line with text
    }

    // A file cut anywhere shows the text before the cut, exactly as the whole file shows it.
    void about_document_cut_anywhere_renders_the_text_before_the_cut() {
        const QByteArray rtf = AboutDocumentRtf();
        QTextDocument whole;
        ReadRtf(View(rtf), whole);
        const QString full = ParagraphTexts(whole);

        // Each byte offset is tried, so cuts also land inside control words, the font table and
        // escapes, where no half-read piece may turn up as text. A cut that shows nothing passes,
        // since any string starts with the empty one. Every cut is read again from the first byte,
        // so the running time grows with the square of the document's size.
        for (qsizetype length = 0; length < rtf.size(); ++length) {
            const QString shown = Render(rtf.left(length));
            QVERIFY2(full.startsWith(shown), qPrintable(QStringLiteral("cut after %1 bytes").arg(length)));
        }
    }

    void reader_renders_each_construct_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");

        // Three spaces follow \b0; the first is consumed as its delimiter and the other two are
        // text.
        QTest::newRow("a control word eats one delimiting space")
            << QByteArray("{\\rtf1\\b0   x}") << QStringLiteral("  x");
        QTest::newRow("digits end a control word") << QByteArray("{\\rtf1\\fs20x}") << QStringLiteral("x");
        QTest::newRow("a symbol ends a control word and stays")
            << QByteArray("{\\rtf1 a\\tab;}") << QStringLiteral("a\t;");
        QTest::newRow("spaces are kept as written")
            << QByteArray("{\\rtf1    a  b   }") << QStringLiteral("   a  b   ");
        QTest::newRow("\\par ends a paragraph")
            << QByteArray("{\\rtf1 one\\par two\\par}") << QStringLiteral("one\ntwo");
        QTest::newRow("text after the last \\par is a paragraph")
            << QByteArray("{\\rtf1 one\\par two}") << QStringLiteral("one\ntwo");
        // Three marks after "a" end its paragraph and two empty ones, so "b" is the fourth block
        // and three newlines separate them. The final \par adds no fifth.
        QTest::newRow("empty paragraphs are kept")
            << QByteArray("{\\rtf1 a\\par\\par\\par b\\par}") << QStringLiteral("a\n\n\nb");
        // The expected U+2028 shows that the text is still one block; a new paragraph would appear
        // as a newline.
        QTest::newRow("\\line breaks within the paragraph")
            << QByteArray("{\\rtf1 a\\line b}") << QStringLiteral("a\u2028b");
        // The backslash takes the CR as the paragraph mark, and the LF behind it adds neither a
        // second mark nor text, so CR LF yields one break.
        QTest::newRow("backslash before a line end is \\par")
            << QByteArray("{\\rtf1 a\\\r\nb}") << QStringLiteral("a\nb");
        QTest::newRow("line ends in the file are not text")
            << QByteArray("{\\rtf1 a\r\nb\rc\nd}") << QStringLiteral("abcd");
        QTest::newRow("\\'e9 is e acute") << QByteArray("{\\rtf1 caf\\'e9}") << QStringLiteral("caf\u00e9");
        QTest::newRow("\\'hh in upper case")
            << QByteArray("{\\rtf1 \\'C9t\\'C9}") << QStringLiteral("\u00c9t\u00c9");
        // In Latin-1 these codes are control characters, whereas Windows-1252 puts the euro sign,
        // curly quotes and the ellipsis there. The space after \'80 is text: the escape is exactly
        // two hex digits long and takes no delimiter.
        QTest::newRow("\\'80 to \\'9f follow Windows-1252") << QByteArray("{\\rtf1 \\'80 \\'93q\\'94 \\'85}")
                                                            << QStringLiteral("\u20ac \u201cq\u201d \u2026");
        QTest::newRow("raw bytes above 0x7f follow Windows-1252")
            << QByteArray("{\\rtf1 caf\xe9 \x80}") << QStringLiteral("caf\u00e9 \u20ac");
        QTest::newRow("\\u8486? with \\uc1 is the ohm sign alone")
            << QByteArray("{\\rtf1\\uc1\\u8486?}") << QStringLiteral("\u2126");
        QTest::newRow("one fallback character by default")
            << QByteArray("{\\rtf1\\u8486?x}") << QStringLiteral("\u2126x");
        QTest::newRow("\\uc0 has no fallback")
            << QByteArray("{\\rtf1\\uc0\\u8486 x}") << QStringLiteral("\u2126x");
        // The escape \'e9 uses up one of the two fallback characters although it is four bytes
        // long, the question mark uses up the other, and "x" is text again.
        QTest::newRow("\\uc2 counts an escape as one fallback character")
            << QByteArray("{\\rtf1\\uc2\\u233\\'e9?x}") << QStringLiteral("\u00e9x");
        QTest::newRow("\\uc holds only in its group")
            << QByteArray("{\\rtf1{\\uc2\\u937??}\\u937?x}") << QStringLiteral("\u03a9\u03a9x");
        // Of the three fallback characters allowed only "a" comes before the brace. The two left
        // over are forgotten, otherwise "b" would disappear too.
        QTest::newRow("a brace ends the fallback")
            << QByteArray("{\\rtf1{\\uc3\\u937 a}b}") << QStringLiteral("\u03a9b");
        QTest::newRow("an opening brace ends the fallback too")
            << QByteArray("{\\rtf1\\uc3\\u937 a{b}c}") << QStringLiteral("\u03a9bc");
        // 65536 - 200 = 65336, which is 0xFF38. RTF parameters are commonly signed 16-bit numbers,
        // so code units above 32767 are written as negatives.
        QTest::newRow("negative \\u counts down from 65536")
            << QByteArray("{\\rtf1\\u-200?}") << QStringLiteral("\uff38");
        // -10179 gives 55357 (0xD83D) and -8704 gives 56832 (0xDE00), the high and low halves of
        // U+1F600. The question mark between them is a fallback and must not part the pair.
        QTest::newRow("two \\u make a surrogate pair")
            << QByteArray("{\\rtf1\\u-10179?\\u-8704?}") << QString::fromUcs4(U"\U0001F600");
        QTest::newRow("colour table, style sheet and info are skipped")
            << QByteArray("{\\rtf1{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}"
                          "{\\info{\\title Title}{\\author Someone}}shown}")
            << QStringLiteral("shown");
        QTest::newRow("font names are not text")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fnil Arial;}{\\f1 Times;}}shown}")
            << QStringLiteral("shown");
        QTest::newRow("\\* destinations are skipped with their groups")
            << QByteArray("{\\rtf1{\\*\\generator Writer{\\b x};}shown}") << QStringLiteral("shown");
        // After the delimiting space the four data bytes are an opening brace, a backslash and two
        // closing braces. Read as RTF they would upset the group nesting and show a brace; skipped
        // by count, they leave just "x".
        QTest::newRow("\\bin data is not read as RTF")
            << QByteArray("{\\rtf1\\bin4 {\\}}x}") << QStringLiteral("x");
        QTest::newRow("escaped braces and backslash")
            << QByteArray("{\\rtf1 \\{a\\}\\\\}") << QStringLiteral("{a}\\");
        QTest::newRow("\\~ is a non-breaking space")
            << QByteArray("{\\rtf1 a\\~b}") << QStringLiteral("a\u00a0b");
        QTest::newRow("\\- is an optional hyphen")
            << QByteArray("{\\rtf1 ab\\-cd}") << QStringLiteral("ab\u00adcd");
        QTest::newRow("\\_ is a non-breaking hyphen")
            << QByteArray("{\\rtf1 a\\_b}") << QStringLiteral("a\u2011b");
        QTest::newRow("quote and dash words")
            << QByteArray("{\\rtf1\\lquote x\\rquote\\emdash}") << QStringLiteral("\u2018x\u2019\u2014");
        // An unknown word still takes its number, sign included, and its delimiting space with it,
        // so neither "123" nor "-7" appears.
        QTest::newRow("unknown control words are ignored")
            << QByteArray("{\\rtf1\\foo123 x\\bar-7 y\\zz}") << QStringLiteral("xy");
    }
    void reader_renders_each_construct() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);

        QCOMPARE(Render(rtf), expected);
    }

    void reader_formats_characters_data() {
        QTest::addColumn<QByteArray>("rtf");
        // The character whose format is examined. The test takes its first occurrence in the
        // rendered text, so a marker must not appear earlier in its row's text.
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<double>("points");
        // An empty string expects no family to be set at all, as in the rows without a font table.
        QTest::addColumn<QString>("family");

        const QByteArray fonts = "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern\\fprq1 Courier New;}}";

        QTest::newRow("12 pt regular by default")
            << QByteArray("{\\rtf1 D}") << "D" << false << false << false << 12.0 << "";
        QTest::newRow("\\b in a group")
            << QByteArray("{\\rtf1 a{\\b B}c}") << "B" << true << false << false << 12.0 << "";
        QTest::newRow("the group's end restores")
            << QByteArray("{\\rtf1 a{\\b\\i\\ul\\fs40 B}c}") << "c" << false << false << false << 12.0 << "";
        QTest::newRow("\\b0 ends bold")
            << QByteArray("{\\rtf1\\b a\\b0 N}") << "N" << false << false << false << 12.0 << "";
        QTest::newRow("\\i") << QByteArray("{\\rtf1\\i I}") << "I" << false << true << false << 12.0 << "";
        QTest::newRow("\\ul") << QByteArray("{\\rtf1\\ul U}") << "U" << false << false << true << 12.0 << "";
        QTest::newRow("\\ulnone ends underline")
            << QByteArray("{\\rtf1\\ul u\\ulnone N}") << "N" << false << false << false << 12.0 << "";
        QTest::newRow("\\fs counts half points")
            << QByteArray("{\\rtf1\\fs17 S}") << "S" << false << false << false << 8.5 << "";
        QTest::newRow("\\plain resets the character format")
            << QByteArray("{\\rtf1\\b\\i\\ul\\fs40 a\\plain N}") << "N" << false << false << false << 12.0
            << "";
        QTest::newRow("\\pard keeps the character format")
            << QByteArray("{\\rtf1\\b\\fs30 a\\pard N}") << "N" << true << false << false << 15.0 << "";
        QTest::newRow("\\f takes its name from the font table")
            << QByteArray("{\\rtf1\\deff0" + fonts + "\\f1 C}") << "C" << false << false << false << 12.0
            << "Courier New";
        // \deff1 comes before the font table, so its index has no name yet when it is read. The
        // name has to be looked up once the table is known.
        QTest::newRow("text without \\f uses \\deff") << QByteArray("{\\rtf1\\deff1" + fonts + " D}") << "D"
                                                      << false << false << false << 12.0 << "Courier New";
        QTest::newRow("\\plain returns to \\deff")
            << QByteArray("{\\rtf1\\deff0" + fonts + "\\f1 c\\plain A}") << "A" << false << false << false
            << 12.0 << "Arial";
        QTest::newRow("a missing font index falls back to \\deff")
            << QByteArray("{\\rtf1\\deff0" + fonts + "\\f7 M}") << "M" << false << false << false << 12.0
            << "Arial";
        QTest::newRow("a negative font index falls back to \\deff")
            << QByteArray("{\\rtf1\\deff0" + fonts + "\\f-3 M}") << "M" << false << false << false << 12.0
            << "Arial";
        // Here the semicolon alone separates the entries, and the next \f opens a new one.
        QTest::newRow("font table entries without groups")
            << QByteArray("{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\froman Times;}\\f1 T}") << "T" << false
            << false << false << 12.0 << "Times";
        // Without a semicolon the closing brace has to complete the entry, or index 0 would stay
        // nameless.
        QTest::newRow("font entry ended by its group") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial}}\\f0 A}")
                                                       << "A" << false << false << false << 12.0 << "Arial";
        // The name is gathered from the pieces around the nested groups: "Caf" and the decoded
        // escape. Neither the digits after \panose nor the alternative name may get into it.
        QTest::newRow("font name with an escape, its \\* parts skipped")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0{\\*\\panose 020b0604}Caf\\'e9{\\*\\falt Cafe};}}\\f0 X}")
            << "X" << false << false << false << 12.0 << "Caf\u00e9";
        // 1638 pt is 3276 half points. The number written here doesn't fit in 32 bits, so the
        // parameter has to saturate; wrapped around, it could come out as any size, even a
        // negative one.
        QTest::newRow("a huge size clamps to 1638 pt")
            << QByteArray("{\\rtf1\\fs99999999999999 X}") << "X" << false << false << false << 1638.0 << "";
        QTest::newRow("a negative size is ignored")
            << QByteArray("{\\rtf1\\fs30\\fs-4 X}") << "X" << false << false << false << 15.0 << "";
    }
    void reader_formats_characters() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, marker);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(double, points);
        QFETCH(QString, family);

        QTextDocument document;
        ReadRtf(View(rtf), document);

        // Plain text and cursor positions both count one per UTF-16 unit, with one for each
        // paragraph break, so the index can serve as a position.
        const qsizetype at = document.toPlainText().indexOf(marker);
        QVERIFY(at >= 0);
        QTextCursor cursor(&document);
        cursor.setPosition(static_cast<int>(at + 1)); // the format of the character before the cursor
        const QTextCharFormat format = cursor.charFormat();
        QCOMPARE(format.fontWeight() == QFont::Bold, bold);
        QCOMPARE(format.fontItalic(), italic);
        QCOMPARE(format.fontUnderline(), underline);
        QCOMPARE(format.fontPointSize(), points);
        QCOMPARE(format.fontFamilies().toStringList().value(0), family);
    }

    // An empty line is as high as the font in force at its paragraph mark.
    void reader_gives_an_empty_paragraph_the_size_at_its_mark() {
        QTextDocument document;

        // The second \par is read while \fs40 is in force, so the empty middle paragraph gets 20
        // pt. \fs16 comes after that mark and affects only the last paragraph, at 8 pt.
        ReadRtf("{\\rtf1\\fs20 a\\par\\fs40\\par\\fs16 b}", document);

        QCOMPARE(document.blockCount(), 3);
        QVERIFY(document.findBlockByNumber(1).text().isEmpty());
        QCOMPARE(document.findBlockByNumber(1).charFormat().fontPointSize(), 20.0);
        QCOMPARE(document.findBlockByNumber(2).charFormat().fontPointSize(), 8.0);
    }

    void reader_renders_what_malformed_input_holds_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");

        QTest::newRow("missing closing brace") << QByteArray("{\\rtf1 Hello") << QStringLiteral("Hello");
        QTest::newRow("no braces at all")
            << QByteArray("\\rtf1\\b Hello\\par World") << QStringLiteral("Hello\nWorld");
        // Text behind the outermost group's end is still shown, and a brace with nothing to close
        // is ignored.
        QTest::newRow("extra closing braces")
            << QByteArray("{\\rtf1 Hello}} world}") << QStringLiteral("Hello world");
        QTest::newRow("closing braces before any opening")
            << QByteArray("}}{\\rtf1 Hi}") << QStringLiteral("Hi");
        QTest::newRow("unclosed skipped destination")
            << QByteArray("{\\rtf1 Hi{\\colortbl\\red0;") << QStringLiteral("Hi");
        QTest::newRow("unclosed font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}") << QString();
        // Outside a group there is nothing whose end could stop the skipping, so honouring \* here
        // would swallow the rest of the input.
        QTest::newRow("\\* outside any group is ignored")
            << QByteArray("\\*\\foo Hi") << QStringLiteral("Hi");
        QTest::newRow("truncated \\'") << QByteArray("{\\rtf1 Hi\\'") << QStringLiteral("Hi");
        QTest::newRow("truncated \\'4") << QByteArray("{\\rtf1 Hi\\'4") << QStringLiteral("Hi");
        // Only the broken escape and its one digit are lost; the character that isn't a hex digit
        // goes back to being text.
        QTest::newRow("\\' with a non-hex digit") << QByteArray("{\\rtf1 A\\'4zB}") << QStringLiteral("AzB");
        QTest::newRow("\\'00 stands for nothing") << QByteArray("{\\rtf1 A\\'00B}") << QStringLiteral("AB");
        QTest::newRow("lone backslash at the end") << QByteArray("{\\rtf1 Hi\\") << QStringLiteral("Hi");
        // Without a number no character is produced and no fallback is dropped either, otherwise
        // the "B" would vanish.
        QTest::newRow("\\u without digits") << QByteArray("{\\rtf1 A\\u B}") << QStringLiteral("AB");
        QTest::newRow("\\u at the end") << QByteArray("{\\rtf1 A\\u") << QStringLiteral("A");
        // A minus sign belongs to a parameter only when a digit follows. Here it ends the control
        // word and is shown.
        QTest::newRow("\\u- without digits") << QByteArray("{\\rtf1 A\\u-B}") << QStringLiteral("A-B");
        QTest::newRow("\\u with a fallback cut off")
            << QByteArray("{\\rtf1 A\\u937") << QStringLiteral("A\u03a9");
        QTest::newRow("a lone high surrogate")
            << QByteArray("{\\rtf1\\u-10179?x}") << QStringLiteral("\ufffdx");
        QTest::newRow("huge \\u") << QByteArray("{\\rtf1\\u99999999999?x}") << QStringLiteral("\ufffdx");
        // The count would cover the rest of the file, but the closing brace ends it: "abc" is
        // dropped and "def" stays.
        QTest::newRow("huge \\uc is bounded by its group")
            << QByteArray("{\\rtf1{\\uc99999999\\u937 abc}def}") << QStringLiteral("\u03a9def");
        QTest::newRow("huge \\fs") << QByteArray("{\\rtf1\\fs99999999999999 Big}") << QStringLiteral("Big");
        QTest::newRow("negative parameters")
            << QByteArray("{\\rtf1\\fs-20\\f-3\\uc-5\\b-1 N\\u-99999999 x}") << QStringLiteral("N\ufffdx");
        QTest::newRow("negative \\bin") << QByteArray("{\\rtf1 A\\bin-5 B}") << QStringLiteral("AB");
        QTest::newRow("\\bin longer than the file")
            << QByteArray("{\\rtf1 A\\bin99999999999 B}") << QStringLiteral("A");
        QTest::newRow("overlong control word")
            << QByteArray("{\\rtf1 A\\" + QByteArray(100000, 'a') + " B}") << QStringLiteral("AB");
        QTest::newRow("overlong parameter")
            << QByteArray("{\\rtf1 A\\fs" + QByteArray(100000, '9') + " B}") << QStringLiteral("AB");
        // A reader that called itself for each brace would need 100000 stack frames here, so this
        // row guards against exhausting the stack. "after" must still show once all the groups are
        // closed.
        QTest::newRow("100000 nested groups")
            << QByteArray(QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + "after")
            << QStringLiteral("deepafter");
        QTest::newRow("100000 unclosed groups")
            << QByteArray("{\\rtf1 " + QByteArray(100000, '{') + "text") << QStringLiteral("text");
        QTest::newRow("formatting deep inside nested groups")
            << QByteArray("{\\rtf1 " + QByteArray("{\\b\\i ").repeated(1000) + "x" + QByteArray(1000, '}') +
                          "y}")
            << QStringLiteral("xy");
        // The second "hidden" follows the 1000 inner closing braces but still belongs to the \*
        // group. Skipping may end only at that group's own brace, so the depth must be tracked
        // exactly even while skipping.
        QTest::newRow("deep groups inside a skipped destination stay skipped")
            << QByteArray("{\\rtf1{\\*\\junk " + QByteArray(1000, '{') + "hidden" + QByteArray(1000, '}') +
                          "hidden}shown}")
            << QStringLiteral("shown");
        // The length is given because QByteArray would otherwise take the literal only up to its
        // first NUL. The 17 bytes include both NULs and the final brace.
        QTest::newRow("NUL and control bytes")
            << QByteArray("{\\rtf1 A\0\0B\x01\x1f\x7f C}", 17) << QStringLiteral("AB C");
    }
    void reader_renders_what_malformed_input_holds() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);

        QCOMPARE(Render(rtf), expected);
    }

    void reader_survives_random_bytes_data() {
        QTest::addColumn<QByteArray>("junk");

        QTest::newRow("seed 1") << JunkBytes(1, 65536);
        QTest::newRow("seed 2") << JunkBytes(2, 65536);
        QTest::newRow("RTF syntax in random order")
            << JunkBytes(3, 65536, QByteArray("{}{}\\\\\\'*~-ubinfcpardl0123456789 \r\n\xe9"));
    }
    void reader_survives_random_bytes() {
        QFETCH(QByteArray, junk);

        // The readable part comes first, so whatever the junk opens, closes or skips can't excuse
        // its loss. What the junk itself shows isn't checked, only that reading it comes to an
        // end.
        const QString shown = Render("{\\rtf1 Readable text before the junk " + junk);

        QVERIFY(shown.startsWith(QStringLiteral("Readable text before the junk ")));
    }

    void reader_sets_a_huge_font_table_in_a_few_fonts_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("lastFamily");
        QTest::addColumn<int>("familyCount");

        // 40,000 fonts, each with a run of text of its own.
        QByteArray table = "{\\rtf1\\deff0{\\fonttbl";
        // Collected apart from the table because all the entries must precede the text in the
        // finished input.
        QByteArray text;
        for (int font = 0; font < 40000; ++font) {
            table += "{\\f" + QByteArray::number(font) + " Face" + QByteArray::number(font) + ";}";
            text += "{\\f" + QByteArray::number(font) + " x}";
        }
        // Face0 to Face63 are taken in. The last run asks for index 39999, which has no entry, and
        // so falls back to \deff0, which is Face0.
        QTest::newRow("40,000 fonts in one table") << QByteArray(table + "}" + text + "}") << "Face0" << 64;

        // One entry named anew 40,000 times, with text between.
        QByteArray renamed = "{\\rtf1";
        for (int name = 0; name < 40000; ++name)
            renamed += "{\\fonttbl{\\f0 Face" + QByteArray::number(name) + ";}}x";
        // Face63 is the 64th distinct name and the last one index 0 receives. The single family
        // expected means that the runs read under earlier names are set in the final one too.
        QTest::newRow("one font renamed 40,000 times") << QByteArray(renamed + "}") << "Face63" << 1;
    }

    // Reading stays linear: a font beyond the first 64 distinct names is not taken in, so its
    // text is set in the font its index had before or in the default font; all text shows.
    void reader_sets_a_huge_font_table_in_a_few_fonts() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, lastFamily);
        QFETCH(int, familyCount);

        QTextDocument document;
        ReadRtf(View(rtf), document);

        // Exactly 40000 characters with no break among them: running out of fonts may cost a run
        // its typeface but not its text.
        QCOMPARE(document.toPlainText(), QString(40000, u'x'));
        QSet<QString> families;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                families.insert(fragment.fragment().charFormat().fontFamilies().toStringList().value(0));
        QCOMPARE(families.size(), familyCount);
        QVERIFY(families.contains(QStringLiteral("Face63")));
        QTextCursor end(&document);
        end.movePosition(QTextCursor::End);
        // At the end of the document charFormat() gives the format of the character before the
        // cursor, here the last "x".
        QCOMPARE(end.charFormat().fontFamilies().toStringList().value(0), lastFamily);
    }

    void reader_replaces_earlier_content_without_undo() {
        QTextDocument document;
        ReadRtf("{\\rtf1 first\\par document}", document);

        // Reads into the document that already has two paragraphs. If the reader appended instead
        // of replacing, "first" and "document" would still be there.
        ReadRtf("{\\rtf1 second}", document);

        QCOMPARE(ParagraphTexts(document), QStringLiteral("second"));
        // With no undo step available, the earlier content can't be brought back into the
        // document.
        QVERIFY(!document.isUndoAvailable());
    }
};

} // namespace ohmpair

// The class is named in full because this line stands outside the namespace. The moc output is
// included after it because a Q_OBJECT class defined in a .cpp file needs its generated code in
// the same translation unit.
OHMPAIR_WINDOW_TEST_MAIN(ohmpair::RtfReaderTest)
#include "rtf_reader_test.moc"
