// Parsing a filter text into a tree, writing the tree as the engine's expression block, and installing engine
// filters on a dataset's cursor.
#include "controls/dialogs/WwFilterExpression.h"

#include "platform/db/Field.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/NumberParse.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace db::desktop;

namespace {

constexpr int kHeaderSize = 10;
constexpr int kSlotSize = 14;
constexpr int kMaxOperandText = 64;
// Sizes in the block are 16 bits: the header, the slots and the literal pool must fit.
constexpr int kMaxNodes = (std::numeric_limits<quint16>::max() - kHeaderSize - kFilterLiteralPool) / kSlotSize;
constexpr double kDateDelta = 693594.0;
constexpr double kMsPerDay = 86400000.0;

// Codes from 146 up: the upper half of the user's character set, which past Latin-1 holds the letters of other
// languages (a Turkish S with cedilla, a dotless i).
bool InNameStart(QChar c) {
    // Besides letters, several signs such as '+', '-', '/' and '*' may start a name, so an operand
    // like "-5" is read as a name token here and only later converted by the field's type in
    // ConstantValue.
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '!' || u == '#' || u == '$' || u == '*' ||
           u == '+' || u == '-' || u == '/' || u == '@' || u == '_' || u == '`' || u >= 146;
}

// After the first character a name may hold digits and spaces, so "Last Name" is one token that
// runs up to a relational sign, a parenthesis or a quote; NextToken then trims its trailing
// spaces.
bool InName(QChar c) { return InNameStart(c) || c == u' ' || (c >= u'0' && c <= u'9'); }

bool IsRelationalChar(QChar c) { return c == u'<' || c == u'=' || c == u'>'; }

bool IsRelationalOperator(const QString& token) {
    return token == u"=" || token == u"<>" || token == u"<" || token == u">" || token == u"<=" || token == u">=";
}

// One compilation: the rest of the input, both stacks and the tree's parts.
class Compiler {
public:
    Compiler(const QString& text, TTable& table) : input_(text), table_(table) {}

    ~Compiler() {
        // Nodes left on the stack after a failure are freed with it.
        while (TNode* node = nodes_.Pop()) std::unique_ptr<TNode> owned(node);
    }

    // Expression leaves the root of the whole tree on top of nodes_. Popping it into root takes it
    // out of the stack, so the destructor does not free it a second time.
    std::optional<QByteArray> Run() {
        if (!Expression(0)) return std::nullopt;
        std::unique_ptr<TNode> root(nodes_.Pop());
        if (!root) return std::nullopt;
        return Write(*root);
    }

private:
    // ---- tokens

    QString NextToken() {
        while (pos_ < input_.size() && (input_[pos_] == u' ' || input_[pos_] == u'\t')) ++pos_;
        const QStringView rest = QStringView(input_).mid(pos_);
        // At the end of the input the token is empty, which Consume always refuses, so a rule that
        // still wants a token fails there.
        if (rest.isEmpty()) return {};
        const QChar first = rest[0];
        QString token;
        if (first == u'(' || first == u')') {
            token = first;
        } else if (IsRelationalChar(first)) {
            // Any two relational signs pair up, so "<=" and "<>" are read, but "=<" or "==" also
            // become two-sign tokens that IsRelationalOperator then rejects.
            token = rest.left(rest.size() > 1 && IsRelationalChar(rest[1]) ? 2 : 1).toString();
        } else if (logicalExpected_ && rest.left(3).compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0) {
            token = rest.left(3).toString();
        } else if (logicalExpected_ && rest.left(2).compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0) {
            token = rest.left(2).toString();
        } else if (InNameStart(first)) {
            int end = 1;
            while (end < rest.size() && InName(rest[end])) ++end;
            token = rest.left(end).toString();
        } else if (first.isDigit() && first.unicode() < 128) {
            token = Number(rest);
        } else if (first == u'"') {
            const int close = rest.indexOf(u'"', 1);
            // The token keeps both quotes. An unclosed quote gives an empty token, which Consume
            // refuses.
            if (close > 0) token = rest.left(close + 1).toString();
        }
        while (token.endsWith(u' ')) token.chop(1);
        return token;
    }

    // The fraction is taken only when the user's decimal separator is followed by a digit. With
    // '.' as separator, "12.5" gives "12.5" and "12." gives "12"; exponents are not read.
    static QString Number(QStringView rest) {
        auto digits = [&](int from) {
            while (from < rest.size() && rest[from] >= u'0' && rest[from] <= u'9') ++from;
            return from;
        };
        int end = digits(0);
        const QChar separator = FormatSettings.DecimalSeparator;
        if (end + 1 < rest.size() && rest[end] == separator && rest[end + 1] >= u'0' && rest[end + 1] <= u'9')
            end = digits(end + 1);
        return rest.left(end).toString();
    }

    bool Consume(const QString& token) {
        // NextToken has already skipped the blanks, so the token must stand at pos_ exactly. The
        // match is case-sensitive, and trailing spaces trimmed from the token are left for the
        // next NextToken to skip.
        if (token.isEmpty() || !QStringView(input_).mid(pos_).startsWith(token)) return false;
        pos_ += token.size();
        symbols_.Push(token);
        return true;
    }

    // ---- rules

    bool Expression(int depth) {
        // AND and OR have equal precedence and group from the left. "a=1 OR b=2 AND c=3" becomes
        // ((a=1 OR b=2) AND c=3). On the symbol stack each R, operator, R triple collapses to L.
        if (!Relation(depth)) return false;
        logicalExpected_ = true;
        QString token = NextToken();
        while (token.compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0 ||
               token.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0) {
            Consume(token);
            logicalExpected_ = false;
            if (!Relation(depth) || !MakeNode(TNode::Logical, token.toUpper())) return false;
            symbols_.Pop();
            symbols_.Pop();
            symbols_.Pop();
            symbols_.Push(QStringLiteral("L"));
            logicalExpected_ = true;
            token = NextToken();
        }
        return true;
    }

    bool Relation(int depth) {
        // A lone operand passes as a relation with no comparison node. With a comparison, P,
        // operator, P collapse to R.
        if (!Operand(depth)) return false;
        const QString token = NextToken();
        if (IsRelationalOperator(token)) {
            Consume(token);
            if (!Operand(depth) || !MakeNode(TNode::Comparison, token)) return false;
            symbols_.Pop();
            symbols_.Pop();
        }
        symbols_.Pop();
        symbols_.Push(QStringLiteral("R"));
        logicalExpected_ = true;
        return true;
    }

    bool Operand(int depth) {
        const QString token = NextToken();
        if (token == u"(") {
            // Nesting is cut at kMaxFilterNesting so the recursion through Expression stays
            // bounded.
            if (depth >= kMaxFilterNesting) return false;
            Consume(token);
            logicalExpected_ = false;
            // When the next token is not ")", Consume gets an empty string and fails, so an
            // unclosed group fails the whole parse.
            if (!Expression(depth + 1) || !Consume(NextToken() == u")" ? QStringLiteral(")") : QString())) return false;
            symbols_.Pop();
            symbols_.Pop();
            symbols_.Pop();
            symbols_.Push(QStringLiteral("P"));
            return true;
        }
        const QString text = token.left(kMaxOperandText);
        if (!Consume(text)) return false;
        symbols_.Pop();
        symbols_.Push(QStringLiteral("P"));
        // A text with more nodes than a block can count is refused before its tree grows further.
        if (++nodeCount_ > kMaxNodes) return false;
        nodes_.Push(new TNode(TNode::Operand, text, nullptr, nullptr));
        return true;
    }

    // Pops the right and the left operand and pushes the node over them; the left operand must name a field.
    bool MakeNode(TNode::Kind kind, const QString& op) {
        std::unique_ptr<TNode> right(nodes_.Pop());
        std::unique_ptr<TNode> left(nodes_.Pop());
        if (!left || !right) return false;
        // Only a leaf on the left is looked up as a field. Its type sets the class of a leaf right
        // operand, so "Amount > 10" on an ftBCD field gives the 10 the BCD class and the field's
        // size as scale. A right operand left at class 0 is written as a field reference.
        if (left->kind == TNode::Operand) {
            const std::optional<db::ColumnDesc> field = table_.FieldDesc(left->text);
            if (!field) {
                // The user sees the warning, and the compile then returns no block.
                MessageDlg(left->text + QStringLiteral("\rField not found in Table. "), mtWarning, {mbOK});
                return false;
            }
            if (right->kind == TNode::Operand) {
                right->operandClass = ClassOf(field->type);
                if (field->type == ftBCD) right->scale = field->size;
            }
        }
        if (++nodeCount_ > kMaxNodes) return false;
        nodes_.Push(new TNode(kind, op, std::move(left), std::move(right)));
        return true;
    }

    // The class picks the encoding in ConstantValue. Any field type not listed gives 0, and the
    // constant is then written as a field reference.
    static quint8 ClassOf(TFieldType type) {
        switch (type) {
            case ftString: return 1;
            case ftSmallint:
            case ftWord: return 9;
            case ftInteger:
            case ftAutoInc: return 7;
            case ftBoolean: return 6;
            case ftFloat:
            case ftCurrency: return 2;
            case ftBCD: return 8;
            case ftDate: return 4;
            case ftTime: return 5;
            case ftDateTime: return 3;
            default: return 0;
        }
    }

    // ---- the block

    static int CountNodes(const TNode& node) {
        return 1 + (node.left ? CountNodes(*node.left) : 0) + (node.right ? CountNodes(*node.right) : 0);
    }

    // The block holds a 10-byte header, then one 14-byte slot per node, then the literal pool. For
    // "a = 5" there are 3 nodes, so the pool starts at 10 + 42 = 52. The header stores the end of
    // the used pool, the node count, the slot start and the pool start.
    std::optional<QByteArray> Write(TNode& root) {
        const int count = CountNodes(root);
        const qint64 poolStart = kHeaderSize + qint64(kSlotSize) * count;
        if (poolStart + kFilterLiteralPool > std::numeric_limits<quint16>::max()) return std::nullopt;
        // The block keeps the full pool's length even though the header reports only the bytes
        // used.
        block_ = QByteArray(int(poolStart) + kFilterLiteralPool, '\0');
        poolStart_ = int(poolStart);
        nextSlot_ = count - 1;
        if (!WriteNode(root)) return std::nullopt;
        Put16(0, 1);
        Put16(2, quint16(poolStart_ + poolUsed_));
        Put16(4, quint16(count));
        Put16(6, kHeaderSize);
        Put16(8, quint16(poolStart_));
        return block_;
    }

    void Put16(int at, quint16 value) { qToLittleEndian(value, block_.data() + at); }
    void Put32(int at, quint32 value) { qToLittleEndian(value, block_.data() + at); }

    // Appends bytes to the literal pool; false when they do not fit.
    bool AddLiteral(const QByteArray& bytes, int& offset) {
        // Offsets are relative to the pool's start, not to the block's.
        if (poolUsed_ + bytes.size() > kFilterLiteralPool) return false;
        offset = poolUsed_;
        std::copy(bytes.begin(), bytes.end(), block_.begin() + poolStart_ + poolUsed_);
        poolUsed_ += int(bytes.size());
        return true;
    }

    // Post-order from the last slot backwards: the root takes slot 0, operands lie after their node.
    bool WriteNode(TNode& node) {
        if (node.left && !WriteNode(*node.left)) return false;
        if (node.right && !WriteNode(*node.right)) return false;
        // Children are written before their node, so for "a = 5" the field a takes offset 28, the
        // constant 5 takes 14 and "=" takes 0. This is why an operator node can read both
        // children's offsets.
        node.offset = nextSlot_-- * kSlotSize;
        const int at = kHeaderSize + node.offset;
        if (node.kind != TNode::Operand) {
            Put32(at, 2);
            Put32(at + 4, OperatorCode(node.text));
            Put16(at + 8, quint16(node.left->offset));
            Put16(at + 10, quint16(node.right->offset));
            return true;
        }
        int offset = 0;
        if (node.operandClass == 0) {
            // The field's name is stored NUL-terminated in the pool. The slot gets a running field
            // number starting at 1 and the name's offset.
            if (!AddLiteral(ToNative(node.text) + '\0', offset)) return false;
            Put32(at, 4);
            Put32(at + 4, 13);
            Put16(at + 8, quint16(++fieldNodes_));
            Put16(at + 10, quint16(offset));
            return true;
        }
        // A constant's slot holds its engine type, its byte length and its pool offset.
        int type = 0;
        const QByteArray value = ConstantValue(node, type);
        if (!AddLiteral(value, offset)) return false;
        Put32(at, 5);
        Put32(at + 4, 14);
        Put16(at + 8, quint16(type));
        Put16(at + 10, quint16(value.size()));
        Put16(at + 12, quint16(offset));
        return true;
    }

    static quint32 OperatorCode(const QString& op) {
        if (op == u"=") return 3;
        if (op == u"<>") return 4;
        if (op == u">") return 5;
        if (op == u"<") return 6;
        if (op == u">=") return 7;
        if (op == u"<=") return 8;
        // Any operator not matched above is treated as OR.
        return op == u"AND" ? 10 : 11;
    }

    template <class T>
    static QByteArray LittleEndian(T value) {
        QByteArray bytes(int(sizeof(T)), '\0');
        qToLittleEndian(value, bytes.data());
        return bytes;
    }

    // StrToInt may raise on its own. The range check makes a value that does not fit the field's
    // width, such as "40000" for ftSmallint, raise instead of wrapping when narrowed.
    static qint64 WholeNumber(const QString& text, qint64 low, qint64 high) {
        const qint64 value = StrToInt(text);
        if (value < low || value > high)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return value;
    }

    // The whole days of the value, plus kDateDelta. TimeMs turns the fraction into rounded
    // milliseconds, so 0.5 gives 43200000.
    static qint32 DayNumber(TDateTime value) { return qint32(std::floor(value) + kDateDelta); }
    static qint32 TimeMs(TDateTime value) { return qint32(std::lround((value - std::floor(value)) * kMsPerDay)); }

    // The constant's bytes and engine type; raises EConvertError for a text the field's type does not take.
    static QByteArray ConstantValue(const TNode& node, int& type) {
        QString text = node.text;
        // These are the string, date-time, date, time and boolean classes from ClassOf. A quoted
        // text loses its quotes ("abc" gives abc); an unquoted one loses its trailing spaces.
        static constexpr quint8 textual[] = {1, 3, 4, 5, 6};
        if (std::find(std::begin(textual), std::end(textual), node.operandClass) != std::end(textual)) {
            if (text.startsWith(u'"')) text = text.mid(1, text.size() - 2);
            else
                while (text.endsWith(u' ')) text.chop(1);
        }
        switch (node.operandClass) {
            case 1: type = 1; return ToNative(text.left(255)) + '\0';
            case 9: type = 5; return LittleEndian(qint16(WholeNumber(text, -32768, 32767)));
            case 7: type = 6; return LittleEndian(qint32(WholeNumber(text, INT32_MIN, INT32_MAX)));
            // Only a text starting with T or t is true, so "yes" is written as false.
            case 6: type = 4; return LittleEndian(quint16(text.startsWith(u'T', Qt::CaseInsensitive) ? 0xFFFF : 0));
            case 2: type = 7; return LittleEndian(StrToFloat(text));
            case 8: {
                type = 8;
                QByteArray bcd;
                // The BCD uses a precision of 32 and the scale that MakeNode took from the field's
                // size; a value that does not convert raises.
                if (DoubleToBcd(StrToFloat(text), 32, node.scale, bcd) != kOk)
                    throw EConvertError(QStringLiteral("'%1' is not a valid BCD value").arg(text));
                return bcd;
            }
            case 4: type = 2; return LittleEndian(DayNumber(StrToDate(text)));
            case 5: type = 10; return LittleEndian(TimeMs(StrToTime(text)));
            // This branch is the date-time class. A text with a space is read as date and time,
            // otherwise as a date at midnight. A day number d at 06:00 gives d × 86400000 +
            // 21600000.
            default: {
                type = 11;
                const TDateTime value = text.contains(u' ') ? StrToDateTime(text) : StrToDate(text);
                return LittleEndian(double(DayNumber(value)) * kMsPerDay + TimeMs(value));
            }
        }
    }

    const QString input_;
    int pos_ = 0;
    TTable& table_;
    TStackStr symbols_;
    TStackPtr nodes_;
    bool logicalExpected_ = false;
    int nodeCount_ = 0;
    QByteArray block_;
    int poolStart_ = 0;
    int poolUsed_ = 0;
    int nextSlot_ = 0;
    int fieldNodes_ = 0;
};

}  // namespace

// Returns no block when the parse fails or the block would overflow. A conversion error in a
// constant propagates as an exception.
std::optional<QByteArray> CompileFilterExpression(const QString& text, TTable& table) {
    Compiler compiler(text, table);
    return compiler.Run();
}

// A zero handle means no filter. Resetting it makes a second call do nothing.
void DropEngineFilter(TBDEDataSet& dataSet, FilterHandle& handle) {
    if (!handle) return;
    DeactivateFilter(dataSet.Handle(), handle);
    DropFilter(dataSet.Handle(), handle);
    handle = 0;
}

bool ApplyFilterExpression(const QString& text, TTable& table, FilterHandle& handle, bool force) {
    // With the table closed and no force, the engine is not touched; the handle is only cleared.
    if (!table.Active() && !force) {
        handle = 0;
        return true;
    }
    auto refresh = [&table] {
        if (table.Active()) table.Refresh();
    };
    // An empty text just removes the current filter.
    if (text.isEmpty()) {
        DropEngineFilter(table, handle);
        refresh();
        return true;
    }
    std::optional<QByteArray> block;
    try {
        // When a constant fails to convert, the old filter is dropped and the rows are reread
        // before the error goes on to the caller.
        block = CompileFilterExpression(text, table);
    } catch (...) {
        DropEngineFilter(table, handle);
        refresh();
        throw;
    }
    // A text that fails leaves no filter in force, not the one it was meant to replace.
    DropEngineFilter(table, handle);
    if (!block) {
        refresh();
        return false;
    }
    // Compiles the block into an engine filter with no client data or callback. On refusal the
    // handle is cleared, so no stale handle is dropped later.
    if (AddFilter(table.Handle(), nullptr, 1, false, &*block, nullptr, handle) != kOk) {
        handle = 0;
        refresh();
        return false;
    }
    // Refresh after activation so the open table rereads its rows through the new filter.
    ActivateFilter(table.Handle(), handle);
    refresh();
    return true;
}

// Any previous filter is always dropped first, so a null callback only removes it. Without a
// cursor handle the call fails before any resync.
bool SetFilterCallback(RecordCallback callback, TBDEDataSet& dataSet, FilterHandle& handle) {
    DropEngineFilter(dataSet, handle);
    if (callback) {
        if (!dataSet.Handle()) return false;
        // The dataset is the client data, which RecordFilterCallback casts back to the
        // TBDEDataSet.
        if (AddFilter(dataSet.Handle(), &dataSet, 1, false, nullptr, callback, handle) != kOk) {
            handle = 0;
            // The callback it replaced no longer holds rows back.
            dataSet.UpdateCursorPosAndResync();
            return false;
        }
        ActivateFilter(dataSet.Handle(), handle);
    }
    // Resync so the cursor's rows reflect the filter just added or removed.
    dataSet.UpdateCursorPosAndResync();
    return true;
}
