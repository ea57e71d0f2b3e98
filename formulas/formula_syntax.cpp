/*
 * Turns the text of a formula into a tree in two passes. Tokenize first splits the whole text into
 * tokens that point back into it and closes them with an End token; a Parser then walks that list
 * by recursive descent, each precedence level calling the next tighter one, and links the nodes
 * bottom up. Both passes stop at the first problem and report it with a 1-based character
 * position, while offsets stay in bytes until then. The remaining functions read a single signed
 * number by the same rules as a formula, check names, collect a tree's names and write a tree back
 * as text.
 */
#include "formula_syntax.h"

#include "number_scan.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ohmpair {
namespace {

// ReadExponent stops counting here, so an exponent with very many digits cannot overflow a long
// long; the value is still far outside the accepted range of leads.
constexpr long long ExponentLimit = 1'000'000'000;
// The lead is the power of ten of a number's first significant digit: 4.7k is 47e2, so its lead is
// 2 + 2 - 1 = 3.
constexpr int LowestLead = -100; // 1e-100
constexpr int HighestLead = 99;  // below 1e100

// Bytes a formula may take: every character of the longest formula in four UTF-8 bytes.
constexpr std::size_t MaxFormulaBytes = 4 * MaxFormulaLength;

constexpr std::string_view ParallelSign = "\xE2\x80\x96"; // U+2016 DOUBLE VERTICAL LINE

enum class TokenKind { Number, Name, Plus, Minus, Star, Slash, Parallel, Open, Close, End };

// Text is a view into the formula, so the formula must outlive its tokens. Number means something
// only for TokenKind::Number.
struct Token {
    TokenKind Kind = TokenKind::End;
    std::size_t Offset = 0; // in bytes
    std::string_view Text;
    ExactDecimal Number;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; }

// The 1-based character at a byte offset.
std::size_t CharacterAt(std::string_view text, std::size_t offset) {
    // Counting the bytes that begin a character skips UTF-8 continuation bytes. In "2‖R" the R is
    // at byte offset 4; two characters begin before it, so its position is 3.
    const auto before = text.substr(0, std::min(offset, text.size()));
    return 1 + static_cast<std::size_t>(
                   std::count_if(before.begin(), before.end(), [](char c) { return !IsContinuation(c); }));
}

std::size_t CharacterCount(std::string_view text) { return CharacterAt(text, text.size()) - 1; }

// The bytes of the UTF-8 character at the front, or 0 when they are no valid character.
std::size_t CharacterBytes(std::string_view text) {
    if (text.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and a lead above 0xF4 would pass U+10FFFF, so
    // these leave length at 0, as does a continuation byte in front.
    if (lead < 0x80)
        length = 1;
    else if ((lead & 0xE0U) == 0xC0U && lead >= 0xC2)
        length = 2;
    else if ((lead & 0xF0U) == 0xE0U)
        length = 3;
    else if ((lead & 0xF8U) == 0xF0U && lead <= 0xF4)
        length = 4;
    if (length == 0 || length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!IsContinuation(text[i]))
            return 0;
    return length;
}

FormulaError Problem(FormulaProblem problem, std::string_view text, std::size_t offset, std::string what) {
    FormulaError error;
    error.Problem = problem;
    error.Position = CharacterAt(text, offset);
    error.Message = Joined({"formula: ", what, " at ", std::to_string(error.Position)});
    return error;
}

// How a stray character reads in a message: itself in quotes when it is printable.
std::string Shown(std::string_view rest) {
    // The text must not be empty, since its first byte is read even when no valid character stands
    // there. A control character or a broken byte is written in hex, so a line feed reads as "byte
    // 0x0a" and cannot disturb the message.
    const std::size_t bytes = CharacterBytes(rest);
    if (bytes == 0 || (bytes == 1 && (static_cast<unsigned char>(rest[0]) < 0x20 || rest[0] == 0x7F))) {
        constexpr char hex[] = "0123456789abcdef";
        const auto byte = static_cast<unsigned char>(rest[0]);
        return std::string("byte 0x") + hex[byte >> 4] + hex[byte & 0x0F];
    }
    return Joined({"'", rest.substr(0, bytes), "'"});
}

struct PrefixSpelling {
    std::string_view Text;
    int Exponent;
};

// Multiplier letters the value forms leave to units: a formula has no units, so they stand
// after a number as they do on a part (50u, 100n, 4n7). k, M and G come with the value forms.
constexpr std::array<PrefixSpelling, 6> Prefixes = {{
    {"p", -12},
    {"n", -9},
    {"u", -6},
    {"\xC2\xB5", -6}, // U+00B5 MICRO SIGN
    {"\xCE\xBC", -6}, // U+03BC GREEK SMALL LETTER MU
    {"m", -3},
}};

long long ReadExponent(std::string_view text) {
    bool negative = false;
    std::size_t n = 0;
    if (n < text.size() && (text[n] == '+' || text[n] == '-'))
        negative = text[n++] == '-';
    long long exponent = 0;
    // Clamping at each digit, not at the end, keeps exponent * 10 small enough for the type
    // however long the text is.
    for (; n < text.size(); ++n)
        exponent = std::min(ExponentLimit, exponent * 10 + (text[n] - '0'));
    return negative ? -exponent : exponent;
}

// A problem leaves Value at its default, although Length is already set by then, so callers look
// at Problem before they use either.
struct NumberReading {
    std::size_t Length = 0; // bytes taken; 0 when the text does not start with a number
    ExactDecimal Value;
    FormulaProblem Problem = FormulaProblem::None;
};

// The number at the front of the text, which starts with a digit or a point.
NumberReading ReadNumberAtFront(std::string_view text) {
    NumberReading reading;
    const auto parts = detail::ScanNumber(text);
    if (!parts || !parts->Sign.empty())
        return reading;
    std::size_t end = parts->End;
    std::string fractionDigits(parts->FractionDigits);
    int prefixExponent = 0;
    // A number takes one scale only. After an exponent or a multiplier no prefix is looked for: in
    // "1e3u" the u stays behind, and Tokenize rejects it as running into the number.
    if (!parts->HasExponent && parts->MultiplierExponent < 0) {
        // With no exponent or multiplier, only a point can have made the number longer than its
        // integer digits.
        const bool hasPoint = end != parts->IntegerDigits.size();
        for (const PrefixSpelling& prefix : Prefixes) {
            if (text.substr(end, prefix.Text.size()) != prefix.Text)
                continue;
            prefixExponent = prefix.Exponent;
            end += prefix.Text.size();
            // As with 4k7, the letter is the point of a number that has none: 4n7 is 4.7n.
            if (!hasPoint) {
                // For "4n7" the 7 becomes the fraction: digits "47", exponent -1 - 9 = -10, which
                // is 4.7e-9. For "50u" no digits follow, so the fraction stays empty. In "4.7n3"
                // the point is already there, so the 3 is left over and rejected.
                const std::size_t start = end;
                while (end < text.size() && IsDigit(text[end]))
                    ++end;
                fractionDigits = std::string(text.substr(start, end - start));
            }
            break;
        }
    }
    reading.Length = end;

    std::string digits(parts->IntegerDigits);
    digits += fractionDigits;
    long long exponent = -static_cast<long long>(fractionDigits.size());
    if (parts->HasExponent)
        exponent += ReadExponent(parts->ExponentText);
    if (parts->MultiplierExponent > 0)
        exponent += parts->MultiplierExponent;
    exponent += prefixExponent;

    // Zeros at both ends are dropped before the digits are counted, so they never use up the
    // significant digits. "0.0500" gives "00500" with exponent -4; two trailing zeros raise that
    // to -2, leaving 5e-2. A zero returns before the range check, whatever its exponent.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return reading; // zero
    const std::size_t last = digits.find_last_not_of('0');
    exponent += static_cast<long long>(digits.size() - 1 - last);
    ExactDecimal value;
    value.Digits = digits.substr(first, last + 1 - first);
    if (value.Digits.size() > MaxSignificantDigits) {
        reading.Problem = FormulaProblem::TooManyDigits;
        return reading;
    }
    const long long lead = exponent + static_cast<long long>(value.Digits.size()) - 1;
    if (lead < LowestLead || lead > HighestLead) {
        reading.Problem = FormulaProblem::NumberOutOfRange;
        return reading;
    }
    // The narrowing loses nothing: the lead is within range and the digit count is limited, so the
    // exponent is small.
    value.Exponent = static_cast<int>(exponent);
    reading.Value = value;
    return reading;
}

// The formula's tokens, the last one End; or the first problem.
bool Tokenize(std::string_view text, std::vector<Token>& tokens, FormulaError& error) {
    std::size_t at = 0;
    while (true) {
        // Space and tab are the only blanks; a line break falls through to the unexpected
        // characters.
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        Token token;
        token.Offset = at;
        if (at == text.size()) {
            // End carries the offset just past the text, so "unexpected end" points one character
            // beyond the last.
            tokens.push_back(token);
            return true;
        }
        const std::string_view rest = text.substr(at);
        std::size_t length = 1;
        const char c = rest[0];
        // A point begins a number only when a digit follows; a lone "." is unexpected.
        if (IsDigit(c) || (c == '.' && rest.size() > 1 && IsDigit(rest[1]))) {
            const NumberReading number = ReadNumberAtFront(rest);
            if (number.Problem == FormulaProblem::TooManyDigits) {
                error = Problem(number.Problem, text, at,
                                Joined({"number with more than ", std::to_string(MaxSignificantDigits),
                                        " significant digits"}));
                return false;
            }
            if (number.Problem == FormulaProblem::NumberOutOfRange) {
                error = Problem(number.Problem, text, at, "number out of range");
                return false;
            }
            length = number.Length;
            token.Kind = TokenKind::Number;
            token.Number = number.Value;
            // A number runs into no name or other number: "4k7k", "1e", "2x", "1.2.3".
            const std::string_view after = rest.substr(length);
            // The parallel sign is the one character beyond ASCII allowed right after a number, so
            // "10‖20" needs no spaces. Should no number have been read, length is 0 and the same
            // digit or point is found here again, so the loop cannot stand still.
            if (!after.empty() && (IsLetter(after[0]) || IsDigit(after[0]) || after[0] == '.' ||
                                   (static_cast<unsigned char>(after[0]) >= 0x80 &&
                                    after.substr(0, ParallelSign.size()) != ParallelSign))) {
                error = Problem(FormulaProblem::Unexpected, text, at + length,
                                Joined({"unexpected ", Shown(after)}));
                return false;
            }
        } else if (IsLetter(c)) {
            while (length < rest.size() && (IsLetter(rest[length]) || IsDigit(rest[length])))
                ++length;
            token.Kind = TokenKind::Name;
        } else if (c == '+') {
            token.Kind = TokenKind::Plus;
        } else if (c == '-') {
            token.Kind = TokenKind::Minus;
        } else if (c == '*') {
            token.Kind = TokenKind::Star;
        } else if (c == '/') {
            token.Kind = TokenKind::Slash;
        } else if (c == '(') {
            token.Kind = TokenKind::Open;
        } else if (c == ')') {
            // Both bars are needed: a single "|" ends in the last branch as unexpected.
            token.Kind = TokenKind::Close;
        } else if (rest.substr(0, 2) == "||") {
            token.Kind = TokenKind::Parallel;
            length = 2;
        } else if (rest.substr(0, ParallelSign.size()) == ParallelSign) {
            token.Kind = TokenKind::Parallel;
            length = ParallelSign.size();
        } else {
            error = Problem(FormulaProblem::Unexpected, text, at, Joined({"unexpected ", Shown(rest)}));
            return false;
        }
        token.Text = rest.substr(0, length);
        tokens.push_back(token);
        at += length;
    }
}

// A null tree from any method means failure with error_ already set, and callers pass it up
// without adding to it. The levels from loosest to tightest are Sum, Parallel, Product, Unary and
// Primary, so "R1 + R2 * R3 ‖ R4" is R1 + ((R2 * R3) ‖ R4). The text and the tokens must outlive
// the parser.
class Parser {
public:
    Parser(std::string_view text, const std::vector<Token>& tokens) : text_(text), tokens_(tokens) {}

    ParsedFormula Parse() {
        ParsedFormula parsed;
        FormulaTree root = Sum();
        // A complete formula followed by more is an error: "2(R1)" stops at the parenthesis, since
        // nothing multiplies without an operator.
        if (root && Peek().Kind != TokenKind::End)
            Fail(Peek());
        if (error_.Problem != FormulaProblem::None) {
            parsed.Error = error_;
            return parsed;
        }
        parsed.Root = std::move(root);
        return parsed;
    }

private:
    const Token& Peek() const { return tokens_[next_]; }
    // Called only once Peek has shown a token other than End, so next_ never leaves the list.
    const Token& Take() { return tokens_[next_++]; }

    // Keeps the first problem and ignores later ones, so a more precise message set beforehand
    // survives. It returns null so that callers can return its result directly.
    FormulaTree Fail(const Token& token) {
        if (error_.Problem == FormulaProblem::None) {
            const std::string what = token.Kind == TokenKind::End ? std::string("unexpected end")
                                                                  : Joined({"unexpected '", token.Text, "'"});
            error_ = Problem(FormulaProblem::Unexpected, text_, token.Offset, what);
        }
        return nullptr;
    }

    FormulaTree Binary(NodeKind kind, const Token& op, FormulaTree left, FormulaTree right) {
        auto node = std::make_shared<FormulaNode>();
        node->Kind = kind;
        // An operation's position is that of its operator, not of its left operand.
        node->Position = CharacterAt(text_, op.Offset);
        node->Left = std::move(left);
        node->Right = std::move(right);
        return node;
    }

    FormulaTree Sum() {
        FormulaTree left = Parallel();
        while (left && (Peek().Kind == TokenKind::Plus || Peek().Kind == TokenKind::Minus)) {
            const Token& op = Take();
            FormulaTree right = Parallel();
            if (!right)
                return nullptr;
            // The tree so far becomes the left operand, which makes operators of one level group
            // from the left: 10 - 3 - 2 is (10 - 3) - 2.
            left = Binary(op.Kind == TokenKind::Plus ? NodeKind::Add : NodeKind::Subtract, op, left, right);
        }
        return left;
    }

    FormulaTree Parallel() {
        FormulaTree left = Product();
        while (left && Peek().Kind == TokenKind::Parallel) {
            const Token& op = Take();
            FormulaTree right = Product();
            if (!right)
                return nullptr;
            left = Binary(NodeKind::Parallel, op, left, right);
        }
        return left;
    }

    FormulaTree Product() {
        FormulaTree left = Unary();
        while (left && (Peek().Kind == TokenKind::Star || Peek().Kind == TokenKind::Slash)) {
            const Token& op = Take();
            FormulaTree right = Unary();
            if (!right)
                return nullptr;
            left =
                Binary(op.Kind == TokenKind::Star ? NodeKind::Multiply : NodeKind::Divide, op, left, right);
        }
        return left;
    }

    // Unary minus and parentheses are the only ways the parser recurses; both count
    // toward the nesting limit, so no formula can exhaust the stack.
    bool Enter(const Token& token) {
        // Each successful Enter is paired with a --depth_ after the inner parse. A refused one is
        // not undone, which does not matter because the whole parse then fails.
        if (++depth_ > MaxFormulaNesting) {
            if (error_.Problem == FormulaProblem::None)
                error_ =
                    Problem(FormulaProblem::TooDeep, text_, token.Offset,
                            Joined({"nested deeper than ", std::to_string(MaxFormulaNesting), " levels"}));
            return false;
        }
        return true;
    }

    FormulaTree Unary() {
        if (Peek().Kind != TokenKind::Minus)
            return Primary();
        const Token& op = Take();
        if (!Enter(op))
            return nullptr;
        // Calling itself allows "--R1", one Negate inside another. The minus takes only the
        // operand next to it, so "-R1 * R2" is (-R1) * R2. There is no unary plus: Primary rejects
        // it.
        FormulaTree operand = Unary();
        --depth_;
        if (!operand)
            return nullptr;
        auto node = std::make_shared<FormulaNode>();
        node->Kind = NodeKind::Negate;
        node->Position = CharacterAt(text_, op.Offset);
        node->Left = std::move(operand);
        return node;
    }

    FormulaTree Primary() {
        // The reference stays valid after Take, which moves only the index and leaves the token
        // list alone.
        const Token& token = Peek();
        switch (token.Kind) {
        case TokenKind::Number:
        case TokenKind::Name: {
            Take();
            auto node = std::make_shared<FormulaNode>();
            node->Kind = token.Kind == TokenKind::Number ? NodeKind::Number : NodeKind::Name;
            node->Position = CharacterAt(text_, token.Offset);
            node->Number = token.Number;
            if (token.Kind == TokenKind::Name)
                node->Name = std::string(token.Text);
            return node;
        }
        case TokenKind::Open: {
            Take();
            if (!Enter(token))
                return nullptr;
            // Parentheses start again at the loosest level and leave no node of their own; the
            // shape of the tree holds the grouping.
            FormulaTree inner = Sum();
            --depth_;
            if (!inner)
                return nullptr;
            if (Peek().Kind != TokenKind::Close) {
                // Setting the error first makes Fail keep "missing ')'" instead of "unexpected
                // end". Any other token is named by Fail, as R2 is in "(R1 R2)".
                if (Peek().Kind == TokenKind::End && error_.Problem == FormulaProblem::None)
                    error_ = Problem(FormulaProblem::Unexpected, text_, Peek().Offset, "missing ')'");
                return Fail(Peek());
            }
            Take();
            return inner;
        }
        default:
            // Operators, a closing parenthesis and the end land here, where an operand was due:
            // "R1 +" gives "unexpected end", "()" gives "unexpected ')'".
            return Fail(token);
        }
    }

    std::string_view text_;
    const std::vector<Token>& tokens_;
    std::size_t next_ = 0;
    int depth_ = 0;
    FormulaError error_;
};

// Every operation gets its own parentheses, so the text needs no precedence: "R1+4n7*2" becomes
// "(R1 + (47e-10 * 2))". A chain such as a+b+c deepens the left side without counting as nesting,
// so for a parsed formula it is the length limit that bounds this recursion.
void AppendTree(const FormulaNode& node, std::string& out) {
    switch (node.Kind) {
    case NodeKind::Number:
        // No sign is written, since the parser's numbers have none: a minus in a formula becomes a
        // Negate node.
        out += node.Number.Digits;
        if (node.Number.Exponent != 0)
            out += Joined({"e", std::to_string(node.Number.Exponent)});
        return;
    case NodeKind::Name:
        out += node.Name;
        return;
    case NodeKind::Negate:
        out += "(-";
        AppendTree(*node.Left, out);
        out += ")";
        return;
    default:
        break;
    }
    std::string_view op = " + ";
    if (node.Kind == NodeKind::Subtract)
        op = " - ";
    else if (node.Kind == NodeKind::Multiply)
        op = " * ";
    else if (node.Kind == NodeKind::Divide)
        op = " / ";
    else if (node.Kind == NodeKind::Parallel)
        op = " \xE2\x80\x96 ";
    out += "(";
    AppendTree(*node.Left, out);
    out += op;
    AppendTree(*node.Right, out);
    out += ")";
}

// Operands left to right: the left one stands before its operator in the text, the right one
// after it.
void AppendNames(const FormulaNode& node, std::vector<std::string>& names) {
    // A repeated name keeps its first place: "R2 + R1 * R2" gives R2, then R1.
    if (node.Kind == NodeKind::Name) {
        if (std::find(names.begin(), names.end(), node.Name) == names.end())
            names.push_back(node.Name);
        return;
    }
    if (node.Left)
        AppendNames(*node.Left, names);
    if (node.Right)
        AppendNames(*node.Right, names);
}

} // namespace

ParsedFormula ParseFormula(std::string_view text) {
    ParsedFormula parsed;
    // The byte limit is needed beside the character limit because stray continuation bytes count
    // as no character. Testing it first also spares counting through a huge text.
    if (text.size() > MaxFormulaBytes || CharacterCount(text) > MaxFormulaLength) {
        parsed.Error.Problem = FormulaProblem::TooLong;
        parsed.Error.Position = MaxFormulaLength + 1;
        parsed.Error.Message =
            Joined({"formula: longer than ", std::to_string(MaxFormulaLength), " characters"});
        return parsed;
    }
    // Caught here so that a blank formula is reported as empty, not as an unexpected end.
    if (text.find_first_not_of(" \t") == std::string_view::npos) {
        parsed.Error.Problem = FormulaProblem::Empty;
        parsed.Error.Position = 1;
        parsed.Error.Message = "formula: empty";
        return parsed;
    }
    std::vector<Token> tokens;
    // The whole text is split before any grammar is checked, so a bad character wins over an
    // earlier misplaced token: "R1 + ) $" reports the $, not the parenthesis.
    if (!Tokenize(text, tokens, parsed.Error))
        return parsed;
    Parser parser(text, tokens);
    return parser.Parse();
}

// Only a capital R counts, and only the first character is looked at; whether the rest forms a
// name is for IsFormulaName.
bool IsResistorName(std::string_view name) { return !name.empty() && name[0] == 'R'; }

// Uses the same letters and digits as Tokenize, so a name accepted here reads as exactly one Name
// token in a formula.
bool IsFormulaName(std::string_view name) {
    return !name.empty() && IsLetter(name[0]) &&
           std::all_of(name.begin(), name.end(), [](char c) { return IsLetter(c) || IsDigit(c); });
}

std::optional<ExactDecimal> ReadFormulaNumber(std::string_view text, FormulaProblem& problem) {
    // Set ahead so that each early return below reports it unless a more exact problem replaces
    // it.
    problem = FormulaProblem::Unexpected;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // One sign at most and no blanks: "+-5" and "- 5" both stop here.
    if (text.empty() || !(IsDigit(text[0]) || text[0] == '.'))
        return std::nullopt;
    NumberReading reading = ReadNumberAtFront(text);
    if (reading.Problem != FormulaProblem::None) {
        problem = reading.Problem;
        return std::nullopt;
    }
    // The number must take up the whole text; "4n7x" leaves an x over and is refused.
    if (reading.Length == 0 || reading.Length != text.size())
        return std::nullopt;
    problem = FormulaProblem::None;
    // Zero never carries a sign, so "-0" and "0" read as the same value.
    reading.Value.Negative = negative && reading.Value.Digits != "0";
    return reading.Value;
}

// The pieces are only views. A temporary such as std::to_string(...) among them lasts to the end
// of the calling expression, by which time the text has been copied.
std::string Joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces)
        text += piece;
    return text;
}

std::vector<std::string> FormulaNames(const FormulaNode& root) {
    std::vector<std::string> names;
    AppendNames(root, names);
    return names;
}

std::string TreeText(const FormulaNode& node) {
    std::string out;
    AppendTree(node, out);
    return out;
}

} // namespace ohmpair
