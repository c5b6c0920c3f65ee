// A dataset filter text: comparisons ("Field op value", "Field is [not] null", "Field like 'pattern'", a
// field inside Upper() or Lower()) joined by AND, OR and NOT with brackets, parsed once and tested per record.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <vector>

class TDataSet;

namespace db {

class FilterExpression {
public:
    // Raises EDatabaseError for a text it cannot read.
    explicit FilterExpression(const QString& text);
    bool Matches(TDataSet& dataSet) const;

    struct Node {
        enum class Kind { Or, And, Not, Compare, Like, IsNull };
        Kind kind = Kind::Compare;
        std::vector<Node> children;
        QString field;
        // Upper or Lower applied to the field's text; empty for the field's own value.
        QString function;
        QString op;
        QVariant value;
        // "is not null"
        bool negated = false;
        QRegularExpression pattern;
    };

private:
    Node root_;
};

}  // namespace db
