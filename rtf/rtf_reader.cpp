#include "rtf_reader.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace ohmpair {
namespace {

// Groups nested deeper than this keep the state of the deepest kept group, so a hostile file costs
// neither stack nor unbounded memory; real documents nest a handful of levels.
constexpr std::size_t MaxGroupDepth = 256;
// Control words are at most 32 letters; a longer run of letters is read whole but matches nothing.
constexpr std::size_t MaxWordLength = 32;
// Font sizes beyond this (1638 pt) are no use on screen and only strain the text layout.
constexpr int MaxHalfPoints = 3276;
constexpr int DefaultHalfPoints = 24; // RTF's default size, 12 pt
constexpr int MaxUnicodeSkip = 16;
constexpr qsizetype MaxFontNameLength = 256;
// Qt compares a new text format with every earlier one that differs from it only in its font
// families, so each distinct family makes reading slower for all that follow: a table of tens
// of thousands of fonts would take minutes. Real documents name a handful; text in a font
// beyond the first this many distinct names is set in the default font.
constexpr std::size_t MaxDistinctFonts = 64;

constexpr char32_t ReplacementCharacter = 0xFFFD;

enum class Destination { Text, FontTable, Skip };

struct GroupState {
    Destination Where = Destination::Text;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int FontIndex = -1; // -1: the document's default font (\deffN)
    int HalfPoints = DefaultHalfPoints;
    int UnicodeSkip = 1; // \ucN: how many fallback characters follow each \uN
};

// What a run of text shares; a change of any of these starts a new run.
struct RunFormat {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int FontIndex = -1;
    int HalfPoints = DefaultHalfPoints;
    bool operator==(const RunFormat&) const = default;
};

// Windows-1252 for the bytes 0x80 to 0x9F; 0 marks the five the code page leaves undefined.
constexpr std::array<char16_t, 32> Windows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t DecodeWindows1252(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return Windows1252High[static_cast<std::size_t>(byte - 0x80)];
    }
    return byte;
}

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

int HexValue(unsigned char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

void AppendCodePoint(QString& text, char32_t code) {
    if (QChar::requiresSurrogates(code)) {
        text.append(QChar(QChar::highSurrogate(code)));
        text.append(QChar(QChar::lowSurrogate(code)));
    } else {
        text.append(QChar(static_cast<char16_t>(code)));
    }
}

// Destinations whose content is not part of the visible text.
bool IsSkippedDestination(std::string_view word) {
    static constexpr std::string_view Skipped[] = {"colortbl",
                                                   "stylesheet",
                                                   "info",
                                                   "pict",
                                                   "object",
                                                   "header",
                                                   "headerl",
                                                   "headerr",
                                                   "headerf",
                                                   "footer",
                                                   "footerl",
                                                   "footerr",
                                                   "footerf",
                                                   "footnote",
                                                   "fldinst",
                                                   "listtable",
                                                   "listoverridetable",
                                                   "revtbl",
                                                   "rsidtbl",
                                                   "filetbl",
                                                   "xmlnstbl",
                                                   "themedata",
                                                   "colorschememapping",
                                                   "latentstyles",
                                                   "datastore",
                                                   "generator",
                                                   "nonshppict"};
    return std::ranges::find(Skipped, word) != std::end(Skipped);
}

// Control words that stand for one character.
char32_t CharacterWord(std::string_view word) {
    struct Entry {
        std::string_view Word;
        char32_t Code;
    };
    static constexpr Entry Words[] = {{"emdash", 0x2014},    {"endash", 0x2013},  {"bullet", 0x2022},
                                      {"lquote", 0x2018},    {"rquote", 0x2019},  {"ldblquote", 0x201C},
                                      {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002},
                                      {"qmspace", 0x2005}};
    for (const Entry& entry : Words) {
        if (entry.Word == word) {
            return entry.Code;
        }
    }
    return 0;
}

class Reader {
public:
    Reader(std::string_view rtf, QTextDocument& document) : rtf_(rtf), cursor_(&document) {
        groups_.emplace_back();
    }

    void Run() {
        cursor_.beginEditBlock();
        while (pos_ < rtf_.size()) {
            const auto c = static_cast<unsigned char>(rtf_[pos_++]);
            switch (c) {
            case '{':
                OpenGroup();
                break;
            case '}':
                CloseGroup();
                break;
            case '\\':
                ReadControl();
                break;
            case '\r':
            case '\n':
                break; // line ends in the file are not text
            default:
                if (SkipsFallback()) {
                    break;
                }
                Emit(DecodeWindows1252(c));
            }
        }
        DropHighSurrogate();
        FlushRun();
        // A \par at the very end only ended the last line; it opens no empty paragraph.
        cursor_.endEditBlock();
    }

private:
    GroupState& Current() { return groups_.back(); }

    // Destinations change only in a group of their own: never in the outermost state, so a stray
    // \* or \fonttbl cannot hide the rest of the file, and never in a group beyond the depth limit,
    // which shares its state with the deepest kept group.
    bool MayChangeDestination() const { return overflow_ == 0 && groups_.size() > 1; }

    void OpenGroup() {
        pendingSkip_ = 0;
        if (groups_.size() >= MaxGroupDepth) {
            ++overflow_;
            return;
        }
        groups_.push_back(groups_.back());
    }

    void CloseGroup() {
        pendingSkip_ = 0;
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (groups_.size() <= 1) {
            return; // an unmatched closing brace
        }
        if (Current().Where == Destination::FontTable) {
            CommitFont(); // an entry may end with its group instead of a semicolon
        }
        groups_.pop_back();
    }

    // After \uN, the next UnicodeSkip characters are the fallback for readers without Unicode. A
    // brace ends the fallback early.
    bool SkipsFallback() {
        if (pendingSkip_ == 0) {
            return false;
        }
        --pendingSkip_;
        return true;
    }

    void ReadControl() {
        if (pos_ >= rtf_.size()) {
            return; // a lone backslash at the end
        }
        const auto c = static_cast<unsigned char>(rtf_[pos_]);
        if (IsLetter(c)) {
            ReadWord();
            return;
        }
        ++pos_;
        if (c == '\'') {
            ReadHexEscape();
            return;
        }
        if (SkipsFallback()) {
            return;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Emit(c);
            break;
        case '~':
            Emit(0x00A0); // non-breaking space
            break;
        case '-':
            Emit(0x00AD); // optional hyphen
            break;
        case '_':
            Emit(0x2011); // non-breaking hyphen
            break;
        case '*':
            if (MayChangeDestination()) {
                Current().Where = Destination::Skip; // a destination we need not understand
            }
            break;
        case '\r':
        case '\n':
            EndParagraph(); // a backslash before a line end is a \par
            break;
        default:
            break; // other control symbols mean nothing on screen
        }
    }

    void ReadHexEscape() {
        int value = 0;
        int digits = 0;
        while (digits < 2 && pos_ < rtf_.size()) {
            const int digit = HexValue(static_cast<unsigned char>(rtf_[pos_]));
            if (digit < 0) {
                break;
            }
            value = value * 16 + digit;
            ++digits;
            ++pos_;
        }
        if (SkipsFallback() || digits < 2) {
            return; // a truncated escape stands for nothing
        }
        Emit(DecodeWindows1252(static_cast<unsigned char>(value)));
    }

    void ReadWord() {
        const std::size_t start = pos_;
        while (pos_ < rtf_.size() && IsLetter(static_cast<unsigned char>(rtf_[pos_]))) {
            ++pos_;
        }
        std::string_view word = rtf_.substr(start, pos_ - start);
        if (word.size() > MaxWordLength) {
            word = {};
        }

        bool negative = false;
        if (pos_ + 1 < rtf_.size() && rtf_[pos_] == '-' &&
            IsDigit(static_cast<unsigned char>(rtf_[pos_ + 1]))) {
            negative = true;
            ++pos_;
        }
        // Parameters are 32-bit; longer digit runs are read whole and clamp.
        constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<int>::max()} + 1;
        std::int64_t magnitude = 0;
        bool hasParameter = false;
        while (pos_ < rtf_.size() && IsDigit(static_cast<unsigned char>(rtf_[pos_]))) {
            magnitude = std::min(magnitude * 10 + (rtf_[pos_] - '0'), Limit);
            hasParameter = true;
            ++pos_;
        }
        const std::int64_t signedValue = negative ? -magnitude : magnitude;
        const auto parameter = static_cast<int>(std::clamp<std::int64_t>(
            signedValue, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));

        if (pos_ < rtf_.size() && rtf_[pos_] == ' ') {
            ++pos_; // the space that ends a control word belongs to it
        }
        Apply(word, hasParameter, parameter);
    }

    void Apply(std::string_view word, bool hasParameter, int parameter) {
        if (word == "bin") {
            // Binary data is never parsed, whatever the state; it counts as one fallback character.
            SkipsFallback();
            const auto count = static_cast<std::size_t>(std::max(parameter, 0));
            pos_ += std::min(count, rtf_.size() - pos_);
            return;
        }
        if (SkipsFallback()) {
            return;
        }
        GroupState& state = Current();
        if (state.Where == Destination::Skip) {
            return;
        }
        if (word == "fonttbl" || IsSkippedDestination(word)) {
            if (MayChangeDestination()) {
                state.Where = word == "fonttbl" ? Destination::FontTable : Destination::Skip;
            }
            return;
        }
        if (word == "uc") {
            state.UnicodeSkip = std::clamp(hasParameter ? parameter : 1, 0, MaxUnicodeSkip);
            return;
        }
        if (word == "u") {
            if (hasParameter) {
                EmitUnicodeParameter(parameter);
                pendingSkip_ = state.UnicodeSkip;
            }
            return;
        }
        if (word == "deff") {
            defaultFont_ = hasParameter ? parameter : 0;
            return;
        }
        if (state.Where == Destination::FontTable) {
            if (word == "f") {
                CommitFont();
                fontEntry_ = hasParameter ? parameter : 0;
            }
            return; // family, pitch and character set do not change the name
        }
        ApplyTextWord(state, word, hasParameter, parameter);
    }

    void ApplyTextWord(GroupState& state, std::string_view word, bool hasParameter, int parameter) {
        const bool on = !hasParameter || parameter != 0;
        if (word == "par") {
            EndParagraph();
        } else if (word == "line") {
            Emit(0x2028); // line separator: a new line within the paragraph
        } else if (word == "tab") {
            Emit('\t');
        } else if (word == "b") {
            state.Bold = on;
        } else if (word == "i") {
            state.Italic = on;
        } else if (word == "ul") {
            state.Underline = on;
        } else if (word == "ulnone") {
            state.Underline = false;
        } else if (word == "fs") {
            if (hasParameter && parameter > 0) {
                state.HalfPoints = std::min(parameter, MaxHalfPoints);
            }
        } else if (word == "f") {
            state.FontIndex = hasParameter ? parameter : 0;
        } else if (word == "plain") {
            state.Bold = false;
            state.Italic = false;
            state.Underline = false;
            state.FontIndex = -1;
            state.HalfPoints = DefaultHalfPoints;
        } else if (const char32_t code = CharacterWord(word); code != 0) {
            Emit(code);
        }
        // \pard resets paragraph properties, and this reader keeps none; other words are ignored.
    }

    void EmitUnicodeParameter(int parameter) {
        // Writers store code units above 32767 as negative 16-bit numbers.
        const std::int64_t code = parameter < 0 ? std::int64_t{parameter} + 65536 : std::int64_t{parameter};
        if (code < 0 || code > 0x10FFFF) {
            Emit(ReplacementCharacter);
            return;
        }
        const auto unit = static_cast<char32_t>(code);
        if (QChar::isHighSurrogate(unit)) {
            DropHighSurrogate();
            highSurrogate_ = static_cast<char16_t>(unit);
            return;
        }
        if (QChar::isLowSurrogate(unit) && highSurrogate_ != 0) {
            const char32_t joined = QChar::surrogateToUcs4(highSurrogate_, static_cast<char16_t>(unit));
            highSurrogate_ = 0;
            Emit(joined);
            return;
        }
        Emit(unit);
    }

    // A high surrogate from \uN whose low partner never came.
    void DropHighSurrogate() {
        if (highSurrogate_ != 0) {
            highSurrogate_ = 0;
            Emit(ReplacementCharacter);
        }
    }

    // Every character goes through here, to the text, to a font name or nowhere.
    void Emit(char32_t code) {
        DropHighSurrogate();
        if ((code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F)) {
            return; // control characters are not text
        }
        if (QChar::isSurrogate(code)) {
            code = ReplacementCharacter;
        }
        GroupState& state = Current();
        switch (state.Where) {
        case Destination::Text:
            AppendText(state, code);
            break;
        case Destination::FontTable:
            if (code == ';') {
                CommitFont();
            } else if (fontName_.size() < MaxFontNameLength) {
                AppendCodePoint(fontName_, code);
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    void AppendText(const GroupState& state, char32_t code) {
        if (paragraphEnded_) {
            cursor_.insertBlock();
            paragraphEnded_ = false;
        }
        const RunFormat format{state.Bold, state.Italic, state.Underline, state.FontIndex, state.HalfPoints};
        if (!(format == runFormat_)) {
            FlushRun();
            runFormat_ = format;
        }
        AppendCodePoint(run_, code);
    }

    void EndParagraph() {
        if (Current().Where != Destination::Text) {
            return;
        }
        DropHighSurrogate();
        FlushRun();
        if (paragraphEnded_) {
            cursor_.insertBlock(); // the previous paragraph mark, with nothing after it yet
        }
        if (cursor_.block().length() == 1) {
            // An empty line takes the height of the font in force at its paragraph mark.
            const GroupState& state = Current();
            cursor_.setBlockCharFormat(
                CharFormat({state.Bold, state.Italic, state.Underline, state.FontIndex, state.HalfPoints}));
        }
        paragraphEnded_ = true;
    }

    void FlushRun() {
        if (run_.isEmpty()) {
            return;
        }
        const QTextCharFormat format = CharFormat(runFormat_);
        if (cursor_.block().length() == 1) {
            cursor_.setBlockCharFormat(format); // a paragraph takes the format of its first character
        }
        cursor_.insertText(run_, format);
        run_.clear();
    }

    QTextCharFormat CharFormat(const RunFormat& format) const {
        QTextCharFormat result;
        auto font = fonts_.find(format.FontIndex < 0 ? defaultFont_ : format.FontIndex);
        if (font == fonts_.end()) {
            font = fonts_.find(defaultFont_); // an index the table lacks means the default font
        }
        if (font != fonts_.end()) {
            result.setFontFamilies(QStringList{font->second});
        }
        result.setFontPointSize(format.HalfPoints / 2.0);
        result.setFontWeight(format.Bold ? QFont::Bold : QFont::Normal);
        result.setFontItalic(format.Italic);
        result.setFontUnderline(format.Underline);
        return result;
    }

    void CommitFont() {
        const QString name = fontName_.trimmed();
        if (fontEntry_ >= 0 && !name.isEmpty() &&
            (fontNames_.contains(name) || fontNames_.size() < MaxDistinctFonts)) {
            fontNames_.insert(name);
            fonts_[fontEntry_] = name;
        }
        fontName_.clear();
        fontEntry_ = -1;
    }

    std::string_view rtf_;
    std::size_t pos_ = 0;
    QTextCursor cursor_;

    std::vector<GroupState> groups_;
    std::size_t overflow_ = 0; // groups opened beyond MaxGroupDepth and not yet closed
    int pendingSkip_ = 0;      // fallback characters still to skip after \uN
    char16_t highSurrogate_ = 0;

    std::map<int, QString> fonts_;
    std::set<QString> fontNames_; // every distinct name fonts_ ever held
    int defaultFont_ = 0;
    int fontEntry_ = -1;
    QString fontName_;

    QString run_;
    RunFormat runFormat_;
    bool paragraphEnded_ = false; // a \par was read and its next paragraph not begun
};

} // namespace

void ReadRtf(std::string_view rtf, QTextDocument& document) {
    // Loading is not an edit the user could undo.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    Reader(rtf, document).Run();
    document.setUndoRedoEnabled(undo);
}

} // namespace ohmpair
