// Reading and testing filter texts such as "ResourceId = 5 and not (Client = 'x*' or Upper(Notes) like '%A%')".
#include "platform/db/FilterExpression.h"

#include "platform/db/DataSet.h"
#include "platform/db/LocateMatch.h"
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sql/TextCompare.h"

namespace db {

namespace {

using Node = FilterExpression::Node;

// Brackets and NOTs nest no deeper than this: a hostile text is refused, never a stack overflow.
constexpr int kMaxDepth = 200;

// Recursive descent with one cursor pos_ over the text: OR binds loosest, then AND, then NOT and
// brackets, then single comparisons. Only brackets and NOT raise the depth. The reader keeps a
// reference, so the text must outlive it.
class Reader {
public:
    explicit Reader(const QString& text) : text_(text) {}

    Node Expression(int depth) {
        if (depth > kMaxDepth) Fail();
        Node left = AndTerms(depth);
        // A single term is returned as it is, and a chain of ORs becomes one flat node: "a=1 or
        // b=2 or c=3" gives one Or with three children.
        if (!NextWordIs("or")) return left;
        Node any{Node::Kind::Or};
        any.children.push_back(std::move(left));
        while (TakeWord("or")) any.children.push_back(AndTerms(depth));
        return any;
    }

    bool AtEnd() {
        // Called after parsing, so trailing text such as "A = 1 B" is refused.
        SkipBlanks();
        return pos_ >= text_.size();
    }

    [[noreturn]] void Fail() const {
        DatabaseError(QStringLiteral("Filter expression incorrectly terminated: %1").arg(text_));
    }

private:
    Node AndTerms(int depth) {
        Node left = Unary(depth);
        // AND binds tighter than OR: "a=1 or b=2 and c=3" gives Or[a=1, And[b=2, c=3]].
        if (!NextWordIs("and")) return left;
        Node all{Node::Kind::And};
        all.children.push_back(std::move(left));
        while (TakeWord("and")) all.children.push_back(Unary(depth));
        return all;
    }

    Node Unary(int depth) {
        // Every NOT and every bracket adds one level, so "not not x" and nested brackets both
        // count toward kMaxDepth.
        if (depth > kMaxDepth) Fail();
        if (TakeWord("not")) {
            Node inverse{Node::Kind::Not};
            inverse.children.push_back(Unary(depth + 1));
            return inverse;
        }
        if (TakeChar(u'(')) {
            Node inner = Expression(depth + 1);
            if (!TakeChar(u')')) Fail();
            return inner;
        }
        return Comparison();
    }

    Node Comparison() {
        Node node;
        node.field = Name();
        // Upper or Lower is only a function when a bracket follows, so a field with that name
        // still reads as a field.
        if (node.field.compare(QLatin1String("upper"), Qt::CaseInsensitive) == 0 ||
            node.field.compare(QLatin1String("lower"), Qt::CaseInsensitive) == 0) {
            if (TakeChar(u'(')) {
                node.function = node.field.toLower();
                node.field = Name();
                if (!TakeChar(u')')) Fail();
            }
        }
        if (TakeWord("is")) {
            node.kind = Node::Kind::IsNull;
            // "is not null" sets negated; "is" must be followed by null, or the text fails.
            node.negated = TakeWord("not");
            if (!TakeWord("null")) Fail();
            return node;
        }
        if (TakeWord("like")) {
            node.kind = Node::Kind::Like;
            node.pattern = LikePattern(Value().toString());
            return node;
        }
        node.op = Operator();
        node.value = Value();
        return node;
    }

    // "%" and "*" stand for any run of characters, "_" and "?" for one; letter case does not count.
    static QRegularExpression LikePattern(const QString& like) {
        // Every other character is escaped, so regex symbols match themselves: 'x*' becomes the
        // anchored pattern x.*, and DotMatchesEverything lets % cover line breaks.
        QString expression;
        for (const QChar c : like) {
            if (c == u'%' || c == u'*') expression += QStringLiteral(".*");
            else if (c == u'_' || c == u'?') expression += u'.';
            else expression += QRegularExpression::escape(QString(c));
        }
        return QRegularExpression(
            QRegularExpression::anchoredPattern(expression),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    }

    QString Name() {
        SkipBlanks();
        // A bracketed name runs to the first ']' and may hold spaces; a plain name is letters,
        // digits, '_' and '.', as in Orders.Total.
        if (pos_ < text_.size() && text_[pos_] == u'[') {
            const int end = text_.indexOf(u']', pos_);
            if (end < 0) Fail();
            const QString name = text_.mid(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return name;
        }
        const int start = pos_;
        while (pos_ < text_.size() && (text_[pos_].isLetterOrNumber() || text_[pos_] == u'_' || text_[pos_] == u'.'))
            ++pos_;
        if (start == pos_) Fail();
        return text_.mid(start, pos_ - start);
    }

    QString Operator() {
        SkipBlanks();
        // Two-character operators are tried first, so "<=" is not read as "<" followed by "=".
        for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
            const QString candidate = QString::fromLatin1(op);
            if (text_.mid(pos_, candidate.size()) == candidate) {
                pos_ += candidate.size();
                return candidate;
            }
        }
        Fail();
    }

    QVariant Value() {
        SkipBlanks();
        // A quote doubled inside a quoted value stands for itself: 'O''Brien' reads as O'Brien.
        if (pos_ < text_.size() && (text_[pos_] == u'\'' || text_[pos_] == u'"')) {
            const QChar quote = text_[pos_++];
            QString value;
            while (true) {
                if (pos_ >= text_.size()) Fail();
                if (text_[pos_] == quote) {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == quote) {
                        value += quote;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    return value;
                }
                value += text_[pos_++];
            }
        }
        // An unquoted value is an optional sign and a name, kept as text, so -3.5 reads as the
        // text "-3.5". Only an unsigned, unquoted null gives a null value; a quoted 'null' stays
        // text.
        const bool hasSign = pos_ < text_.size() && (text_[pos_] == u'-' || text_[pos_] == u'+');
        const QString sign = hasSign ? QString(text_[pos_++]) : QString();
        const QString word = Name();
        if (!hasSign && word.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) return {};
        return QString(sign + word);
    }

    // The keyword as a whole word next in the text, left in place.
    bool NextWordIs(const char* keyword) {
        SkipBlanks();
        const QString word = QString::fromLatin1(keyword);
        if (text_.mid(pos_, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
        const int after = pos_ + int(word.size());
        // The keyword must end at a word boundary: "orders" does not match "or", because 'd'
        // follows it.
        return after >= text_.size() || !(text_[after].isLetterOrNumber() || text_[after] == u'_');
    }

    bool TakeWord(const char* keyword) {
        if (!NextWordIs(keyword)) return false;
        pos_ += int(qstrlen(keyword));
        return true;
    }

    bool TakeChar(QChar c) {
        SkipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
    }

    const QString& text_;
    int pos_ = 0;
};

QString FieldText(const Node& node, const TField& field) {
    // AsString is used, so display formats and OnGetText have no effect on matching.
    const QString text = field.AsString();
    if (node.function == QLatin1String("upper")) return text.toUpper();
    if (node.function == QLatin1String("lower")) return text.toLower();
    return text;
}

bool Compared(const Node& node, const TField& field) {
    const bool textValue = node.value.typeId() == QMetaType::QString;
    // A text ending in "*" compares only the beginning, as the framework's filters do.
    if (textValue && (node.op == u"=" || node.op == u"<>") && node.value.toString().endsWith(u'*')) {
        // A null field never starts with the prefix, so only "<>" holds.
        if (field.Value().isNull()) return node.op == u"<>";
        const QString prefix = node.value.toString().chopped(1);
        const bool starts = rtl::StartsWithFolded(FieldText(node, field), prefix);
        return node.op == u"=" ? starts : !starts;
    }
    int order = 0;
    // Equality tests use the comparison result even with nulls; the ordering operators are false
    // whenever either side is null, so "Amount < 5" fails on a null Amount.
    bool nulls = field.Value().isNull() || node.value.isNull();
    // Without a function, the field's own typed comparison is used; with Upper or Lower, the
    // changed texts are compared.
    if (node.function.isEmpty()) order = CompareFieldValue(field, field.Value(), node.value);
    else order = sql::CompareText(FieldText(node, field), node.value.toString());
    if (node.op == u"=") return order == 0;
    if (node.op == u"<>") return order != 0;
    if (nulls) return false;
    if (node.op == u"<") return order < 0;
    if (node.op == u">") return order > 0;
    if (node.op == u"<=") return order <= 0;
    return order >= 0;
}

bool Holds(const Node& node, TDataSet& dataSet) {
    // OR and AND stop at the first child that decides the result, in text order.
    switch (node.kind) {
        case Node::Kind::Or:
            for (const Node& child : node.children)
                if (Holds(child, dataSet)) return true;
            return false;
        case Node::Kind::And:
            for (const Node& child : node.children)
                if (!Holds(child, dataSet)) return false;
            return true;
        case Node::Kind::Not: return !Holds(node.children.front(), dataSet);
        case Node::Kind::IsNull: return dataSet.FieldByName(node.field).Value().isNull() != node.negated;
        case Node::Kind::Like: {
            const TField& field = dataSet.FieldByName(node.field);
            // A null field never matches, not even with the pattern '%'.
            return !field.Value().isNull() && node.pattern.match(FieldText(node, field)).hasMatch();
        }
        case Node::Kind::Compare: return Compared(node, dataSet.FieldByName(node.field));
    }
    return false;
}

}  // namespace

FilterExpression::FilterExpression(const QString& text) {
    // The text is parsed once here, and leftover text after the expression fails.
    Reader reader(text);
    root_ = reader.Expression(0);
    if (!reader.AtEnd()) reader.Fail();
}

// Tests the dataset's current record against the parsed tree.
bool FilterExpression::Matches(TDataSet& dataSet) const { return Holds(root_, dataSet); }

}  // namespace db
