// Conversion between the binary and the text form of a component stream.
#include "platform/rtl/ComponentStreamText.h"

#include "platform/rtl/ComponentStreamValues.h"
#include "platform/rtl/Exceptions.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// ---- binary to text

// Strings are cut into pieces of this many source characters, one line each.
constexpr int kTextStringPiece = 64;
// Binary values are written this many bytes a line, each byte as two upper-case hex digits, so 64
// digits to a line.
constexpr int kTextBinaryLine = 32;

// With no precision given, std::to_chars writes the shortest text that reads back to the same
// value of F: 2.5 gives "2.5", 3.0 gives "3" (made "3.0" below), and 0.1f as a float gives "0.1"
// rather than a double's longer digits.
template <class F>
QByteArray ShortestFloatText(F value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QByteArray text(buffer, static_cast<int>(result.ptr - buffer));
    // Keeps the number a float when read back.
    if (!text.contains('.') && !text.contains('e')) text += ".0";
    return text;
}

// The currency is an integer scaled by 10000, written as its whole part, a dot, one to four
// decimals with trailing zeros dropped, and the suffix c: -12345 gives "-1.2345c", and 50000 gives
// fraction "0000" cut to "0", so "5.0c".
QByteArray CurrencyText(qint64 scaled) {
    const bool negative = scaled < 0;
    // Negated in unsigned arithmetic, so the most negative qint64 has a magnitude too.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(scaled) : static_cast<quint64>(scaled);
    QByteArray fraction = QByteArray::number(magnitude % 10000).rightJustified(4, '0');
    while (fraction.size() > 1 && fraction.endsWith('0')) fraction.chop(1);
    return (negative ? "-" : "") + QByteArray::number(magnitude / 10000) + '.' + fraction + 'c';
}

// Printable ASCII goes inside single quotes with a quote doubled; every other UTF-16 unit goes
// outside as #N in decimal, so "it's" gives 'it''s' and "a<tab>b" gives 'a'#9'b'. Each piece of 64
// characters closes its own quotes.
QByteArray QuotedText(const QString& text, const QByteArray& indent) {
    if (text.isEmpty()) return "''";
    QByteArray result;
    for (qsizetype start = 0; start < text.size(); start += kTextStringPiece) {
        // Pieces are joined by a + at a line's end; the parser's Value joins string tokens across
        // + back into one string.
        if (start > 0) result += " +\r\n" + indent;
        bool quoted = false;
        for (QChar c : text.mid(start, kTextStringPiece)) {
            const char16_t code = c.unicode();
            if (code >= 32 && code < 127) {
                if (!quoted) result += '\'';
                quoted = true;
                result += code == u'\'' ? QByteArray("''") : QByteArray(1, static_cast<char>(code));
            } else {
                if (quoted) result += '\'';
                quoted = false;
                result += '#' + QByteArray::number(code);
            }
        }
        if (quoted) result += '\'';
    }
    return result;
}

// Reads one object through the ValueReader and writes it as text lines, children nested inside it
// at two more spaces each.
class TextWriter {
public:
    TextWriter(rtl::ValueReader& reader, TStream& output) : reader_(reader), output_(output) {}

    // The stream holds a prefix, class name, object name, properties up to a list end, then
    // children up to a second list end; the text follows the same order and closes with "end".
    void Object(const QByteArray& indent, int depth) {
        if (depth > rtl::kMaxStreamNesting) throw EReadError(QStringLiteral("Stream nesting too deep"));
        quint8 flags;
        int childPos;
        reader_.ReadPrefix(flags, childPos);
        // Only one keyword is written: inherited wins over inline, and inline over object.
        const QByteArray keyword = (flags & ffInherited) ? "inherited" : (flags & ffInline) ? "inline" : "object";
        const QByteArray className = reader_.ReadStr().toLatin1();
        const QByteArray name = reader_.ReadStr().toLatin1();
        // An unnamed object is written as its class alone, which the parser reads back as a class
        // with an empty name; a named one as "Name: Class".
        QByteArray line = indent + keyword + ' ' + (name.isEmpty() ? className : name + ": " + className);
        if (flags & ffChildPos) line += " [" + QByteArray::number(childPos) + ']';
        Line(line);
        const QByteArray inner = indent + "  ";
        while (!reader_.EndOfList()) {
            const QByteArray property = reader_.ReadStr().toLatin1();
            Line(inner + property + " = " + Value(inner, depth));
        }
        reader_.ReadListEnd();
        while (!reader_.EndOfList()) Object(inner, depth + 1);
        reader_.ReadListEnd();
        Line(indent + "end");
    }

private:
    // Reads a type tag and writes the value after it; nested lists count their depth against the
    // same limit as objects.
    QByteArray Value(const QByteArray& indent, int depth) {
        const TValueType type = reader_.ReadValue();
        switch (type) {
            case vaList: {
                if (depth > rtl::kMaxStreamNesting) throw EReadError(QStringLiteral("Stream nesting too deep"));
                QByteArray text = "(";
                const QByteArray inner = indent + "  ";
                while (!reader_.EndOfList()) text += "\r\n" + inner + Value(inner, depth + 1);
                reader_.ReadListEnd();
                return text + ')';
            }
            case vaInt8:
            case vaInt16:
            case vaInt32:
            case vaInt64: return QByteArray::number(reader_.IntegerAfter(type));
            case vaExtended:
            case vaDouble: return ShortestFloatText(reader_.FloatAfter(type));
            // Single and date get the suffixes s and d, which the parser's FloatValue uses to
            // choose the writer again; extended and double both come out plain.
            case vaSingle: return ShortestFloatText(static_cast<float>(reader_.FloatAfter(type))) + 's';
            case vaDate: return ShortestFloatText(reader_.FloatAfter(type)) + 'd';
            case vaCurrency: return CurrencyText(reader_.CurrencyAfter());
            case vaString:
            case vaLString:
            case vaWString:
            // All four string kinds come out as the same quoted text, so which kind it was is not
            // in the text.
            case vaUTF8String: return QuotedText(reader_.StringAfter(type), indent + "  ");
            case vaIdent:
            case vaFalse:
            case vaTrue:
            // False, True and Nil come out as their words, like any identifier.
            case vaNil: return reader_.IdentAfter(type).toLatin1();
            case vaSet: return '[' + reader_.SetAfter().join(QStringLiteral(", ")).toLatin1() + ']';
            case vaBinary: {
                const QByteArray bytes = reader_.BinaryAfter();
                QByteArray text = "{";
                // Each line of hex digits starts on its own line two spaces deeper than the
                // property, and the closing brace follows the last digits.
                for (qsizetype start = 0; start < bytes.size(); start += kTextBinaryLine)
                    text += "\r\n" + indent + "  " + bytes.mid(start, kTextBinaryLine).toHex().toUpper();
                return text + '}';
            }
            default: rtl::ValueReader::InvalidValue();
        }
    }

    // Every line, the last "end" too, ends in CR LF.
    void Line(const QByteArray& text) {
        output_.WriteBuffer(text.constData(), text.size());
        output_.WriteBuffer("\r\n", 2);
    }

    rtl::ValueReader& reader_;
    TStream& output_;
};

// ---- text to binary

enum class TokenKind { End, Symbol, Ident, Integer, Float, String };

struct Token {
    TokenKind kind = TokenKind::End;
    char symbol = 0;
    QByteArray text;  // identifier or number as written
    // The decoded value of a string token: its quoted runs and #N codes joined.
    QString string;
    // s, c or d after a number, lower-cased; 0 when none followed.
    char floatSuffix = 0;
    // The line the token starts on, counted from 1.
    int line = 1;
};

// Parses the whole text by recursive descent with one token of lookahead, writing each part
// through the ValueWriter as soon as it is read; the constructor reads the first token, so token_
// always holds the next token not yet used.
class TextParser {
public:
    TextParser(QByteArray text, TStream& output) : text_(std::move(text)), writer_(output) { Next(); }

    void Convert() {
        writer_.WriteSignature();
        Object(0);
    }

private:
    [[noreturn]] void Fail(const QString& what) const {
        throw EParserError(QStringLiteral("%1 on line %2").arg(what).arg(token_.line));
    }

    // Keywords match in any case, so OBJECT and End are keywords too.
    bool IsKeyword(const char* word) const {
        return token_.kind == TokenKind::Ident && token_.text.compare(word, Qt::CaseInsensitive) == 0;
    }

    bool IsSymbol(char symbol) const { return token_.kind == TokenKind::Symbol && token_.symbol == symbol; }

    void ExpectSymbol(char symbol) {
        if (!IsSymbol(symbol)) Fail(QStringLiteral("'%1' expected").arg(QLatin1Char(symbol)));
        Next();
    }

    QByteArray Identifier() {
        if (token_.kind != TokenKind::Ident) Fail(QStringLiteral("Identifier expected"));
        if (token_.text.size() > 255) Fail(QStringLiteral("Identifier too long"));
        QByteArray ident = token_.text;
        Next();
        return ident;
    }

    // Keyword, then the class or "name: class", then an optional [childPos], then properties, then
    // children; the flags and childPos are written before the names, as the binary prefix needs.
    void Object(int depth) {
        if (depth > rtl::kMaxStreamNesting) Fail(QStringLiteral("Objects nested too deep"));
        quint8 flags = 0;
        if (IsKeyword("inherited")) flags = ffInherited;
        else if (IsKeyword("inline")) flags = ffInline;
        else if (!IsKeyword("object")) Fail(QStringLiteral("'object' expected"));
        Next();
        QByteArray name;
        QByteArray className = Identifier();
        // With a colon the first identifier was the name: "Button1: TButton" gives name Button1
        // and class TButton.
        if (IsSymbol(':')) {
            Next();
            name = className;
            className = Identifier();
        }
        int childPos = -1;
        if (IsSymbol('[')) {
            Next();
            // The child position must fit in 32 bits.
            childPos =
                static_cast<int>(Integer(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
            flags |= ffChildPos;
            ExpectSymbol(']');
        }
        writer_.WritePrefix(flags, childPos);
        writer_.WriteStr(QString::fromLatin1(className));
        writer_.WriteStr(QString::fromLatin1(name));
        // A property list ends at end or at any keyword that starts a child, so no property can be
        // named end, object, inherited or inline in any case.
        while (!IsKeyword("end") && !IsKeyword("object") && !IsKeyword("inherited") && !IsKeyword("inline")) {
            writer_.WriteStr(QString::fromLatin1(Identifier()));
            ExpectSymbol('=');
            Value(depth);
        }
        // This list end closes the properties; the one after the children closes the object.
        writer_.WriteListEnd();
        while (!IsKeyword("end")) Object(depth + 1);
        writer_.WriteListEnd();
        // Reached only when the token is end; a text that runs out first fails in the nested
        // Object with "'object' expected".
        Next();
    }

    // Only an Integer token within low and high is taken; anything else fails on the token's line.
    qint64 Integer(qint64 low, qint64 high) {
        if (token_.kind != TokenKind::Integer) Fail(QStringLiteral("Integer expected"));
        bool ok = false;
        const qint64 value = IntegerValue(token_.text, ok);
        if (!ok || value < low || value > high) Fail(QStringLiteral("Invalid integer value"));
        Next();
        return value;
    }

    // Decimal goes to toLongLong with its sign; hex is $ and digits, a minus before the $ negating
    // it, so "-$10" gives -16. A bare $ fails, and a hex magnitude above the qint64 maximum fails.
    static qint64 IntegerValue(const QByteArray& text, bool& ok) {
        const bool negative = text.startsWith('-');
        const QByteArray digits = negative ? text.mid(1) : text;
        if (digits.startsWith('$')) {
            const quint64 magnitude = digits.mid(1).toULongLong(&ok, 16);
            if (ok && magnitude > static_cast<quint64>(std::numeric_limits<qint64>::max())) ok = false;
            return negative ? -static_cast<qint64>(magnitude) : static_cast<qint64>(magnitude);
        }
        return text.toLongLong(&ok, 10);
    }

    // Chooses the value by its first token; Integer and Float tokens come whole from the
    // tokenizer, while sets, lists and binary start at a symbol.
    void Value(int depth) {
        switch (token_.kind) {
            case TokenKind::Integer: {
                bool ok = false;
                // Unlike Integer, any qint64 is taken here.
                const qint64 value = IntegerValue(token_.text, ok);
                if (!ok) Fail(QStringLiteral("Invalid integer value"));
                writer_.WriteInteger(value);
                Next();
                return;
            }
            case TokenKind::Float: FloatValue(); return;
            // String tokens joined by + form one value, as QuotedText splits a long string over
            // lines.
            case TokenKind::String: {
                QString text = token_.string;
                Next();
                while (IsSymbol('+')) {
                    Next();
                    if (token_.kind != TokenKind::String) Fail(QStringLiteral("String expected"));
                    text += token_.string;
                    Next();
                }
                writer_.WriteString(text);
                return;
            }
            case TokenKind::Ident: writer_.WriteIdent(QString::fromLatin1(Identifier())); return;
            case TokenKind::Symbol: break;
            // Fail throws, so this case never falls out of the switch.
            case TokenKind::End: Fail(QStringLiteral("Value expected"));
        }
        // The first name needs no comma before it, so "[]" is an empty set and "[a b]" fails with
        // "',' expected".
        if (IsSymbol('[')) {
            Next();
            QStringList names;
            while (!IsSymbol(']')) {
                if (!names.isEmpty()) ExpectSymbol(',');
                names.append(QString::fromLatin1(Identifier()));
            }
            Next();
            writer_.WriteSet(names);
        } else if (IsSymbol('(')) {
            // A list at the end of the text fails in the nested Value with "Value expected".
            if (depth > rtl::kMaxStreamNesting) Fail(QStringLiteral("Lists nested too deep"));
            Next();
            writer_.WriteListBegin();
            while (!IsSymbol(')')) Value(depth + 1);
            Next();
            writer_.WriteListEnd();
        } else if (IsSymbol('{')) {
            // Next leaves the brace unread, so HexBytes starts its scan on it.
            writer_.WriteBinary(HexBytes());
        } else {
            Fail(QStringLiteral("Invalid property value"));
        }
    }

    // The suffix chooses the writer: c currency, s single, d date, none a double. The number must
    // parse as a whole and be finite, e.g. "1.5s" writes the single 1.5.
    void FloatValue() {
        const char suffix = token_.floatSuffix;
        // Currency is parsed from the digits, never through a double, so its four decimals stay
        // exact.
        if (suffix == 'c') {
            writer_.WriteCurrency(CurrencyValue(token_.text));
        } else {
            double value = 0;
            const auto result =
                std::from_chars(token_.text.constData(), token_.text.constData() + token_.text.size(), value);
            if (result.ec != std::errc() || result.ptr != token_.text.constData() + token_.text.size() ||
                !std::isfinite(value))
                Fail(QStringLiteral("Invalid floating point value"));
            if (suffix == 's') {
                // A value past float's range fails rather than becoming infinite as a single.
                if (std::fabs(value) > std::numeric_limits<float>::max())
                    Fail(QStringLiteral("Invalid floating point value"));
                writer_.WriteSingle(static_cast<float>(value));
            } else if (suffix == 'd') {
                writer_.WriteDate(value);
            } else {
                writer_.WriteFloat(value);
            }
        }
        Next();
    }

    // Exact: the currency's four decimals are kept as an integer.
    qint64 CurrencyValue(const QByteArray& text) {
        const bool negative = text.startsWith('-');
        const QByteArray digits = negative ? text.mid(1) : text;
        const qsizetype dot = digits.indexOf('.');
        const QByteArray whole = dot < 0 ? digits : digits.left(dot);
        const QByteArray fraction = dot < 0 ? QByteArray() : digits.mid(dot + 1);
        bool ok = !whole.isEmpty() && fraction.size() <= 4 && !digits.contains('e');
        const quint64 units = ok ? whole.toULongLong(&ok) : 0;
        const quint64 parts = ok && !fraction.isEmpty() ? fraction.leftJustified(4, '0').toULongLong(&ok) : 0;
        // The bound keeps units * 10000 + 9999 within qint64, so the sum below cannot overflow.
        if (!ok || units > static_cast<quint64>(std::numeric_limits<qint64>::max() / 10000 - 1))
            Fail(QStringLiteral("Invalid floating point value"));
        const qint64 scaled = static_cast<qint64>(units * 10000 + parts);
        return negative ? -scaled : scaled;
    }

    // Scans the raw text after the brace, keeping hex digits, skipping white space and counting
    // lines; any other byte fails on its own line.
    QByteArray HexBytes() {
        // The tokenizer does not read inside braces: the digits run over lines.
        QByteArray hex;
        for (++pos_; pos_ < text_.size() && text_[pos_] != '}'; ++pos_) {
            const char c = text_[pos_];
            if (c == '\n') ++line_;
            if (std::isxdigit(static_cast<unsigned char>(c))) hex += c;
            else if (!std::isspace(static_cast<unsigned char>(c))) {
                token_.line = line_;
                Fail(QStringLiteral("Invalid binary value"));
            }
        }
        token_.line = line_;
        // The text ended before any closing brace.
        if (pos_ >= text_.size()) Fail(QStringLiteral("'}' expected"));
        // An odd count of digits cannot make whole bytes.
        if (hex.size() % 2) Fail(QStringLiteral("Invalid binary value"));
        // Steps past the closing brace before the next token is read.
        ++pos_;
        Next();
        return QByteArray::fromHex(hex);
    }

    // ---- tokens

    void Next() {
        SkipBlanks();
        // Reset first, so at the end of the text the token stays End, on the current line.
        token_ = Token();
        token_.line = line_;
        if (pos_ >= text_.size()) return;
        const char c = text_[pos_];
        // Dots belong to identifiers, so a path such as Font.Name is one identifier.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const qsizetype start = pos_;
            while (pos_ < text_.size() &&
                   (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' || text_[pos_] == '.'))
                ++pos_;
            token_.kind = TokenKind::Ident;
            token_.text = text_.mid(start, pos_ - start);
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' ||
                   (c == '-' && pos_ + 1 < text_.size() &&
                    (std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])) || text_[pos_ + 1] == '$'))) {
            // A minus starts a number only before a digit or $; otherwise it is a symbol.
            NumberToken();
        } else if (c == '\'' || c == '#') {
            StringToken();
        } else {
            token_.kind = TokenKind::Symbol;
            token_.symbol = c;
            // Only { stays at pos_, for HexBytes to read from.
            if (c != '{') ++pos_;
        }
    }

    // Every byte up to the space counts as blank, tab and CR among them; only LF counts a line, so
    // CR LF counts once.
    void SkipBlanks() {
        while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') {
            if (text_[pos_] == '\n') ++line_;
            ++pos_;
        }
    }

    // "12" is an Integer, "1.5e-3" a Float with that text, and "3s" a Float with text "3" and
    // suffix s; a hex number returns before any suffix is looked for, so "$FF" stays an Integer.
    void NumberToken() {
        const qsizetype start = pos_;
        if (text_[pos_] == '-') ++pos_;
        token_.kind = TokenKind::Integer;
        if (text_[pos_] == '$') {
            ++pos_;
            while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
            token_.text = text_.mid(start, pos_ - start);
            return;
        }
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (c == '.' || c == 'e' || c == 'E') {
                token_.kind = TokenKind::Float;
                ++pos_;
                // A sign right after the exponent's e belongs to the number.
                if ((c == 'e' || c == 'E') && pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            } else {
                break;
            }
        }
        token_.text = text_.mid(start, pos_ - start);
        // An s, c or d after any decimal number makes it a Float, an integer too: "5c" is five in
        // currency.
        if (pos_ < text_.size()) {
            const char suffix = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_])));
            if (suffix == 's' || suffix == 'c' || suffix == 'd') {
                token_.kind = TokenKind::Float;
                token_.floatSuffix = suffix;
                ++pos_;
            }
        }
    }

    // Quoted runs and #N codes with nothing between them form one token, e.g. 'a'#13#10'b'; a
    // doubled quote inside quotes is one quote.
    void StringToken() {
        token_.kind = TokenKind::String;
        while (pos_ < text_.size()) {
            if (text_[pos_] == '\'') {
                for (++pos_;; ++pos_) {
                    // A string must close on its own line.
                    if (pos_ >= text_.size() || text_[pos_] == '\n') Fail(QStringLiteral("Unterminated string"));
                    if (text_[pos_] == '\'') {
                        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') ++pos_;
                        else break;
                    }
                    // Each byte becomes the character of its Latin-1 code, so bytes above 127 are
                    // read as Latin-1 and not as UTF-8.
                    token_.string += QChar(static_cast<uchar>(text_[pos_]));
                }
                ++pos_;
            } else if (text_[pos_] == '#') {
                const qsizetype start = ++pos_;
                // #$ takes hex digits, # alone decimal ones.
                const bool hex = pos_ < text_.size() && text_[pos_] == '$';
                if (hex) ++pos_;
                while (pos_ < text_.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text_[pos_]))
                                                   : std::isdigit(static_cast<unsigned char>(text_[pos_]))))
                    ++pos_;
                bool ok = false;
                const QByteArray digits = text_.mid(start + (hex ? 1 : 0), pos_ - start - (hex ? 1 : 0));
                // A bare # has no digits and fails; more than eight digits fail unread, and each
                // code must fit one UTF-16 unit, so a character past 16 bits comes as its two
                // halves, as QuotedText writes it.
                const uint code = digits.size() <= 8 ? digits.toUInt(&ok, hex ? 16 : 10) : 0;
                if (!ok || code > 0xFFFF) Fail(QStringLiteral("Invalid character code"));
                token_.string += QChar(static_cast<char16_t>(code));
            } else {
                break;
            }
        }
    }

    QByteArray text_;
    // Index of the next byte the tokenizer has not read.
    qsizetype pos_ = 0;
    // The line pos_ is on; Token::line copies it.
    int line_ = 1;
    Token token_;
    rtl::ValueWriter writer_;
};

}  // namespace

// The signature is read and checked before the root object.
void ObjectBinaryToText(TStream& input, TStream& output) {
    rtl::ValueReader reader(input);
    reader.ReadSignature();
    TextWriter(reader, output).Object(QByteArray(), 0);
}

void ObjectTextToBinary(TStream& input, TStream& output) {
    // Reads from the current position to the end; a position past the end gives an empty text,
    // which fails with "'object' expected".
    const qint64 length = input.Size() - input.Position();
    QByteArray text(qMax<qint64>(length, 0), Qt::Uninitialized);
    input.ReadBuffer(text.data(), text.size());
    TextParser(std::move(text), output).Convert();
}

namespace {

// The bytes go into a memory stream rewound to its start; the conversion writes into a second one,
// whose content is returned.
QByteArray ConvertedBytes(const QByteArray& bytes, void (*convert)(TStream&, TStream&)) {
    TMemoryStream input, output;
    input.WriteBuffer(bytes.constData(), bytes.size());
    input.SetPosition(0);
    convert(input, output);
    return output.Memory();
}

}  // namespace

QByteArray ObjectBinaryToText(const QByteArray& binary) {
    // The cast picks the stream overload, as the same name also names this function.
    return ConvertedBytes(binary, static_cast<void (*)(TStream&, TStream&)>(ObjectBinaryToText));
}

QByteArray ObjectTextToBinary(const QByteArray& text) {
    return ConvertedBytes(text, static_cast<void (*)(TStream&, TStream&)>(ObjectTextToBinary));
}
