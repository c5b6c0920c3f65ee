// The filter dialog's value texts: terms joined by the operator words, dates and times for filter and SQL
// texts, and the operator words themselves.
#include "controls/dialogs/WwFilterDialog.h"

#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Messages.h"

namespace {

// Blank-separated words; a double-quoted phrase is one word without its quotes; a one-character operator
// is a word of its own wherever it stands.
QStringList Words(const QString& value, const QStringList& operators) {
    // Only one-character operator words split words inside other text; longer ones must stand
    // between blanks.
    QStringList singles;
    for (const QString& word : operators)
        if (word.size() == 1) singles << word;
    QStringList words;
    QString word;
    const auto flush = [&] {
        if (!word.isEmpty()) words << word;
        word.clear();
    };
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // Example with "|" as an operator: a|b "c d" gives a, |, b and c d. A quote with no
        // closing quote takes the rest of the value as one word.
        if (c == u'"') {
            flush();
            const int end = value.indexOf(u'"', i + 1);
            words << value.mid(i + 1, end < 0 ? -1 : end - i - 1);
            if (end < 0) break;
            i = end;
        } else if (c.isSpace()) {
            flush();
        } else if (singles.contains(QString(c), Qt::CaseInsensitive)) {
            flush();
            words << QString(c);
        } else {
            word += c;
        }
    }
    flush();
    return words;
}

// Numbers without leading zeros.
QString DateText(TDateTime value, TwwQueryFormatDateMode mode) {
    // The order follows the mode; any mode other than day-month-year and year-month-day gives
    // month/day/year.
    const QDate date = DateTimeToQDate(value);
    const QString d = QString::number(date.day()), m = QString::number(date.month()), y = QString::number(date.year());
    return mode == qfdDayMonthYear   ? d + u'/' + m + u'/' + y
           : mode == qfdYearMonthDay ? y + u'/' + m + u'/' + d
                                     : m + u'/' + d + u'/' + y;
}

QString TimeText(TDateTime value) {
    const QTime time = DateTimeToQTime(value);
    // Parts are not padded: 9 hours, 5 minutes and 0 seconds give 9:5:0.
    return QStringLiteral("%1:%2:%3").arg(time.hour()).arg(time.minute()).arg(time.second());
}

}  // namespace

// The first operator word found from the second word on becomes the joiner, and the other operator
// stays inside the terms: a and b or c splits into a and b or c. A value with no joiner is the
// only term, as typed with its quotes. The terms of a split value are rebuilt from words joined by
// single blanks, without quotes.
FilterTerms TwwFilterDialog::SplitTerms(const QString& value) const {
    FilterTerms result;
    const QString orWord = FieldOperators.OrChar(), andWord = FieldOperators.AndChar();
    const QStringList words = Words(value, {orWord, andWord});
    QString joiner;
    for (int i = 1; i < words.size() && joiner.isEmpty(); ++i)
        if (words[i].compare(orWord, Qt::CaseInsensitive) == 0 || words[i].compare(andWord, Qt::CaseInsensitive) == 0)
            joiner = words[i];
    if (joiner.isEmpty()) {
        result.terms << value;
        return result;
    }
    result.joined = true;
    result.isOr = joiner.compare(orWord, Qt::CaseInsensitive) == 0;
    QStringList run;
    for (const QString& word : words) {
        // A joiner in the first position, or two joiners in a row, adds no empty term.
        if (word.compare(joiner, Qt::CaseInsensitive) == 0) {
            if (!run.isEmpty()) result.terms << run.join(u' ');
            run.clear();
        } else {
            run << word;
        }
    }
    if (!run.isEmpty()) result.terms << run.join(u' ');
    return result;
}

QString TwwFilterDialog::FormatSQLDate(TDateTime value, TFieldType type, const QString& fieldName) const {
    return Encoded(DateText(value, QueryFormatDateMode), value, type, fieldName);
}

QString TwwFilterDialog::FormatSQLTime(TDateTime value, TFieldType type, const QString& fieldName) const {
    return Encoded(TimeText(value), value, type, fieldName);
}

QString TwwFilterDialog::FormatSQLDateTime(TDateTime value, TFieldType type, const QString& fieldName) const {
    return Encoded(DateText(value, QueryFormatDateMode) + u' ' + TimeText(value), value, type, fieldName);
}

// OnEncodeDateTime gets the text by reference and may replace it; without a handler the text is
// returned as built.
QString TwwFilterDialog::Encoded(QString text, TDateTime value, TFieldType type, const QString& fieldName) const {
    if (OnEncodeDateTime) OnEncodeDateTime(value, type, fieldName, text);
    return text;
}

// The text is parsed according to the field's type. Text that fails to parse, or a type other than
// date, time or date-time, is returned unchanged.
QString TwwFilterDialog::FormatTemporal(const QString& text, TFieldType type, const QString& fieldName) const {
    TDateTime value = 0;
    if (type == ftDate && TryStrToDate(text, value)) return FormatSQLDate(value, type, fieldName);
    if (type == ftTime && TryStrToTime(text, value)) return FormatSQLTime(value, type, fieldName);
    if (type == ftDateTime && TryStrToDateTime(text, value)) return FormatSQLDateTime(value, type, fieldName);
    return text;
}

// OnEncodeValue may rewrite value in place; callers quote the result afterwards.
QString TwwFilterDialog::EncodeValue(TFieldType type, const QString& fieldName, QString value) const {
    if (OnEncodeValue) OnEncodeValue(type, fieldName, value);
    return value;
}

void TwwFieldOperators::SetOrChar(const QString& word) { Set(or_, word); }
void TwwFieldOperators::SetAndChar(const QString& word) { Set(and_, word); }
void TwwFieldOperators::SetNullChar(const QString& word) { Set(null_, word); }

// The trimmed word is stored even when it clashes. The warning only says that two of the or, and
// and null words now match when case is ignored.
void TwwFieldOperators::Set(QString& member, const QString& word) {
    member = word.trimmed();
    const auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    if (same(or_, and_) || same(or_, null_) || same(and_, null_))
        MessageDlg(QStringLiteral("Operators do not have a unique value."), mtWarning, {mbOK});
}

// Example: index 3 with alias A gives "3 - A"; the alias wins over the table name.
QString TwwSQLTablesCollectionItem::DisplayName(int index) const {
    const QString name = !TableAliasName.isEmpty() ? TableAliasName
                         : !TableName.isEmpty()    ? TableName
                                                   : QStringLiteral("<Unassigned>");
    return QString::number(index) + QStringLiteral(" - ") + name;
}
