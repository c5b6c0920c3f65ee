// The filter expression compiler: a table's filter text turned into the desktop engine's expression block and
// installed on its cursor, and the record-filter callbacks of the library's datasets.
#pragma once

#include "platform/db/DBTables.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

// One node of the parse tree; it owns its children.
class TNode {
public:
    enum Kind : quint8 { Comparison = 0, Logical = 1, Operand = 3 };
    TNode(Kind kind, const QString& text, std::unique_ptr<TNode> left, std::unique_ptr<TNode> right)
        : kind(kind), text(text), left(std::move(left)), right(std::move(right)) {}

    Kind kind;
    // Operands only: 0 (a field reference) to 9, from the field on the other side of the comparison.
    quint8 operandClass = 0;
    // The decimal places of a BCD operand.
    int scale = 0;
    // The operator as written, or the operand's text.
    QString text;
    // Where the node was written in the node area, in bytes.
    int offset = 0;
    std::unique_ptr<TNode> left;
    std::unique_ptr<TNode> right;
};

// A stack of strings: the trace of the parse.
class TStackStr {
public:
    int Count() const { return int(items_.size()); }
    void Push(const QString& text) { items_.append(text); }
    // The empty string when the stack is empty.
    QString Pop() { return items_.isEmpty() ? QString() : items_.takeLast(); }

private:
    QStringList items_;
};

// A stack of nodes it does not own.
class TStackPtr {
public:
    int Count() const { return int(items_.size()); }
    void Push(TNode* node) { items_.append(node); }
    // Null when the stack is empty.
    TNode* Pop() { return items_.isEmpty() ? nullptr : items_.takeLast(); }

private:
    QList<TNode*> items_;
};

// The literal pool of a block; an expression whose names and constants need more is refused.
inline constexpr int kFilterLiteralPool = 1000;
// Parentheses nested deeper than this are refused.
inline constexpr int kMaxFilterNesting = 64;

// The compiled block for the text over the table's fields; none when the text does not parse, names an unknown
// field (after a warning) or does not fit a block. A constant that does not convert raises EConvertError.
std::optional<QByteArray> CompileFilterExpression(const QString& text, TTable& table);

// Replaces the expression filter held in handle on the table's cursor by the compiled text; an empty text only
// removes it. force lets it work while the table is still being opened. False when the text did not compile or
// the engine refused it; the table then has no expression filter.
bool ApplyFilterExpression(const QString& text, TTable& table, db::desktop::FilterHandle& handle, bool force);

// Removes the filter held in handle from the dataset's cursor and clears the handle.
void DropEngineFilter(TBDEDataSet& dataSet, db::desktop::FilterHandle& handle);

// Replaces the record callback held in handle; none only removes it. False when there is no cursor or the
// engine refused the callback.
bool SetFilterCallback(db::desktop::RecordCallback callback, TBDEDataSet& dataSet, db::desktop::FilterHandle& handle);
