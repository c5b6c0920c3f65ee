// The filter dialog's texts: the dataset's Filter text and the conditions written into its SQL text.
#include "controls/dialogs/WwFilterDialog.h"

#include "controls/dialogs/WwFilterTypes.h"
#include "controls/edit/WwValueChecks.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/Messages.h"

using namespace dialogs;

namespace {

// Lines of one criterion after another: a criterion that writes nothing leaves its connector to the next.
class ConditionLines {
public:
    explicit ConditionLines(QStringList& lines) : lines_(lines) {}
    // The connector the criterion needs before it.
    void Criterion(const TwwFieldInfo& criterion) {
        // A range criterion is never treated as inverted, whatever NonMatching says. The connector
        // is set only while none is pending, so after a criterion that wrote nothing the earlier
        // connector is kept. The first written line gets "  not" or nothing; later lines get "
        // and not" or " and".
        const bool inverted = criterion.NonMatching && criterion.MatchType != fdMatchRange;
        if (pending_.isEmpty())
            pending_ = lines_.isEmpty() ? (inverted ? QStringLiteral("  not") : QString())
                                        : (inverted ? QStringLiteral("  and not") : QStringLiteral(" and"));
    }
    // Writes the pending connector as its own line before the criterion's lines, then clears it.
    // An empty list writes nothing and leaves the connector pending for the next criterion.
    void Add(const QStringList& criterionLines) {
        if (criterionLines.isEmpty()) return;
        if (!pending_.isEmpty()) lines_ << pending_;
        pending_.clear();
        lines_ << criterionLines;
    }

private:
    // The caller's list, held by reference: it must outlive this object, and every line is
    // appended to it.
    QStringList& lines_;
    // The connector waiting for the next criterion that writes lines; empty when none is pending.
    QString pending_;
};

// An SQL name as it can stand in the statement: in double quotes (each one inside doubled) when it holds
// anything but letters, digits, "_" and "$".
QString SQLName(const QString& name, bool quoteDots) {
    // Example: Name stays as it is, order date becomes "order date", and a"b becomes "a""b". With
    // quoteDots false a dot counts as plain, so T.Name stays unquoted; with it true, as for table
    // names, sales.Orders becomes "sales.Orders".
    bool plain = !name.isEmpty();
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'$' || (c == u'.' && !quoteDots))) plain = false;
    return plain ? name : u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Pads on the right with pad up to size characters; a text that is already that long or longer is
// returned whole. Example: "Sto", 5 and 'z' give "Stozz".
QString Padded(const QString& text, int size, char16_t pad) {
    return size > text.size() ? text.leftJustified(size, QChar(pad)) : text;
}

}  // namespace

// Appends one group of lines per criterion. On the first criterion whose field the primary dataset
// lacks, or when there is no dataset, it warns and returns false, keeping the lines already
// written.
bool TwwFilterDialog::BuildFilterText(QStringList& lines) {
    TDataSet* dataSet = GetPrimaryDataSet();
    const TwwFilterPropertyOptions& options = FilterPropertyOptions;
    const QString upper = SQLUpperString.isEmpty() ? QStringLiteral("Upper") : SQLUpperString;
    const QString nullWord = FieldOperators.NullChar();
    ConditionLines out(lines);
    for (const TwwFieldInfo& criterion : FieldInfo) {
        const QString name = ResolveFieldName(criterion);
        TField* field = dataSet ? dataSet->FindField(name) : nullptr;
        if (!field) {
            MessageDlg(QStringLiteral("Field Name not found in referenced tables. \r") + name, mtWarning, {mbOK});
            return false;
        }
        // The connector is recorded before the skip below, so a blob, calculated or lookup field
        // writes nothing and its connector waits for the next written criterion.
        out.Criterion(criterion);
        const TFieldType type = field->DataType();
        if (IsBlobType(type) || IsCalculatedOrLookup(*field)) continue;
        // Brackets go around the bare name, and the upper-case function may wrap this later,
        // giving Upper([Name]).
        QString ref = options.UseBracketsAroundFields ? u'[' + name + u']' : name;
        const bool stringField = type == ftString || type == ftWideString;

        // A range writes up to two parenthesized comparisons joined by an " and" line: Min 10 and
        // Max 20 on an integer field Qty give (Qty >= 10), " and", (Qty <= 20). An empty bound, or
        // a type no branch takes, writes nothing.
        if (criterion.MatchType == fdMatchRange) {
            QStringList range;
            const auto end = [&](const QString& op, QString value) {
                if (value.isEmpty()) return;
                // Only the upper bound of a text field is padded to the field's size with
                // UpperRangePadChar, so it is compared at full length.
                if (op == QStringLiteral("<=") && stringField) value = Padded(value, field->Size(), UpperRangePadChar);
                value = EncodeValue(type, ref, value);
                QString literal;
                if (stringField) literal = QuotedLiteral(value);
                else if (IsTemporalType(type)) literal = QuotedLiteral(FormatTemporal(value, type, name));
                else if (IsWholeNumberType(type) || IsFractionType(type) || type == ftBoolean)
                    literal = NumberLiteral(value);
                else return;
                if (!range.isEmpty()) range << QStringLiteral(" and");
                range << u'(' + ref + u' ' + op + u' ' + literal + u')';
            };
            end(QStringLiteral(">="), criterion.MinValue);
            end(QStringLiteral("<="), criterion.MaxValue);
            // A range with no written bound leaves its connector pending.
            out.Add(range);
            continue;
        }

        // The field is wrapped in the upper-case function only when LIKE is used and supports that
        // keyword, the criterion ignores case, and the type is not a plain-compare one.
        const bool upperCase = options.UseLikeOperator && options.LikeSupportsUpperKeyword &&
                               !criterion.CaseSensitive && !IsPlainCompareType(type);
        if (upperCase) ref = upper + u'(' + ref + u')';
        const FilterTerms terms = SplitTerms(criterion.FilterValue);
        // Without LIKE, "*" marks the open ends of start and anywhere matches.
        const QString wildcard = options.UseLikeOperator ? options.LikeWildcardChar : QStringLiteral("*");
        QStringList written;
        for (QString term : terms.terms) {
            term = term.trimmed();
            // A term equal to the operators' null word, in any case, tests for NULL instead of a
            // value.
            if (term.compare(nullWord, Qt::CaseInsensitive) == 0) {
                written << ref + QStringLiteral(" is NULL");
                continue;
            }
            // Example with wildcard %: a start match on Sto gives Sto%, and an anywhere match
            // gives %Sto%.
            if (criterion.MatchType == fdMatchStart) term += wildcard;
            else if (criterion.MatchType == fdMatchAny) term = wildcard + term + wildcard;
            if (upperCase) term = term.toUpper();
            // The encode handler sees the term after the wildcards and upper-casing have been
            // added.
            term = EncodeValue(type, ref, term);
            // Cut before quoting: a cut through a doubled quote would end the literal early.
            if (stringField && field->Size() > 0) term = term.left(field->Size());
            // Number and Boolean terms go through NumberLiteral, so a term that is not a number is
            // quoted.
            if (IsWholeNumberType(type) || IsFractionType(type) || type == ftBoolean) {
                written << ref + u'=' + NumberLiteral(term);
            } else if (type == ftDate) {
                written << ref + u'=' + QuotedLiteral(FormatTemporal(term, type, name));
            } else if (IsTemporalType(type)) {
                // Time and date-time comparisons are indented by three spaces; date comparisons
                // are not.
                written << QStringLiteral("   ") + ref + u'=' + QuotedLiteral(FormatTemporal(term, type, name));
            } else if (criterion.MatchType == fdMatchExact ||
                       (!options.UseLikeOperator && criterion.MatchType == fdMatchStart)) {
                // Exact matches compare with =, and so do start matches without LIKE, where the
                // trailing "*" stays in the text: Name='Sto*'.
                written << ref + u'=' + QuotedLiteral(term);
            } else if (options.UseLikeOperator) {
                // No branch is left for an anywhere match with LIKE off, so that term writes
                // nothing.
                written << ref + QStringLiteral(" like ") + QuotedLiteral(term);
            }
        }
        // Terms are joined with or or and, as SplitTerms found. Stone or Brook as a start match
        // with % gives (Name like 'Stone%' or Name like 'Brook%'). A criterion with no written
        // term adds nothing.
        if (!written.isEmpty())
            out.Add({u'(' + written.join(terms.isOr ? QStringLiteral(" or ") : QStringLiteral(" and ")) + u')'});
    }
    return true;
}

// Writes the same kind of groups for the SQL text. Each field is found by its display name, else
// its field name, in the dialog's database field list; an unknown name warns and returns false.
bool TwwFilterDialog::BuildSQLConditions(QStringList& lines) {
    const QString upper = SQLUpperString.isEmpty() ? QStringLiteral("Upper") : SQLUpperString;
    const QString nullWord = FieldOperators.NullChar();
    ConditionLines out(lines);
    for (const TwwFieldInfo& criterion : FieldInfo) {
        const QString shown = criterion.DisplayFieldName.isEmpty() ? criterion.FieldName : criterion.DisplayFieldName;
        const TwwDBFieldInfo* info = FindDBFieldInfo(shown);
        if (!info) {
            MessageDlg(QStringLiteral("TwwFilterDialog: Field not found (") + shown + u')', mtWarning, {mbOK});
            return false;
        }
        out.Criterion(criterion);
        const TFieldType type = info->DataType;
        // The column is qualified with its table name when one is known. The table name is quoted
        // whenever it holds a dot; the column name is not quoted for dots.
        QString ref = SQLName(info->SQLFieldName, false);
        if (!info->TableName.isEmpty()) ref = SQLName(info->TableName, true) + u'.' + ref;

        // Unlike the filter text, range bounds are not parenthesized, and each is indented by
        // three spaces: "   Qty >= 10", " and", "   Qty <= 20".
        if (criterion.MatchType == fdMatchRange) {
            const bool text = type == ftString || type == ftWideString;
            QStringList range;
            const auto end = [&](const QString& op, QString value) {
                if (value.isEmpty()) return;
                if (op == QStringLiteral("<=") && text) value = Padded(value, info->Size, UpperRangePadChar);
                value = EncodeValue(type, info->SQLFieldName, value);
                QString literal;
                if (text) literal = QuotedLiteral(value);
                else if (IsTemporalType(type)) literal = QuotedLiteral(FormatTemporal(value, type, info->FieldName));
                else if (IsWholeNumberType(type) || IsFractionType(type) || type == ftBoolean)
                    literal = NumberLiteral(value);
                else return;
                if (!range.isEmpty()) range << QStringLiteral(" and");
                range << QStringLiteral("   ") + ref + u' ' + op + u' ' + literal;
            };
            end(QStringLiteral(">="), criterion.MinValue);
            end(QStringLiteral("<="), criterion.MaxValue);
            out.Add(range);
            continue;
        }

        // No LIKE option is checked here. Every case-insensitive criterion on a type that is not
        // plain-compare wraps the column, in Upper unless SQLUpperString names another function.
        const bool upperCase = !criterion.CaseSensitive && !IsPlainCompareType(type);
        if (upperCase) ref = upper + u'(' + ref + u')';
        const FilterTerms terms = SplitTerms(criterion.FilterValue);
        QStringList written;
        for (QString term : terms.terms) {
            term = term.trimmed();
            if (term.compare(nullWord, Qt::CaseInsensitive) == 0) {
                written << ref + QStringLiteral(" is NULL");
                continue;
            }
            // The SQL text always uses % for the open ends.
            if (criterion.MatchType == fdMatchStart) term += u'%';
            else if (criterion.MatchType == fdMatchAny) term = u'%' + term + u'%';
            // The term is upper-cased whenever the criterion ignores case, to match the wrapped
            // column.
            if (!criterion.CaseSensitive) term = term.toUpper();
            // Quoted after the handler: whatever it returns stays one literal.
            term = EncodeValue(type, info->SQLFieldName, term);
            if (IsWholeNumberType(type) || IsFractionType(type) || type == ftBoolean) {
                written << ref + u'=' + NumberLiteral(term);
            } else if (type == ftDate) {
                written << ref + u'=' + QuotedLiteral(FormatTemporal(term, type, info->FieldName));
            } else if (IsTemporalType(type)) {
                written << QStringLiteral("   ") + ref + u'=' +
                               QuotedLiteral(FormatTemporal(term, type, info->FieldName));
            } else if (criterion.MatchType == fdMatchExact && !IsBlobType(type)) {
                written << ref + u'=' + QuotedLiteral(term);
            } else {
                // Start and anywhere matches, and exact matches on blob fields, compare with like.
                written << ref + QStringLiteral(" like ") + QuotedLiteral(term);
            }
        }
        // Each term writes a comparison here, so the group is added without checking whether it is
        // empty.
        out.Add({u'(' + written.join(terms.isOr ? QStringLiteral(" or ") : QStringLiteral(" and ")) + u')'});
    }
    return true;
}
