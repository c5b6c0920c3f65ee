// The filter dialog's SQL search: the conditions go into the dataset's SQL text, which is opened again.
#include "controls/dialogs/WwFilterDialog.h"

#include "controls/edit/WwProps.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"

namespace {

// The line index and the character offset where the word starts.
struct Token {
    int line;
    int pos;
    QString word;  // upper-cased; empty for anything but a word
};

// The words at the statement's own level (not inside brackets or quoted literals), by line and position.
std::vector<Token> TopLevelWords(const QStringList& lines) {
    // The quote state and the bracket depth carry across lines, so a literal or a bracket spanning
    // several lines still hides its words. A word takes letters, digits, $, . and _, so "t.where"
    // is one token and is never a clause word. A ")" at depth 0 is ignored.
    std::vector<Token> tokens;
    int depth = 0;
    QChar quote;
    for (int l = 0; l < lines.size(); ++l) {
        const QString& text = lines[l];
        for (int i = 0; i < text.size();) {
            const QChar c = text[i];
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
                ++i;
            } else if (c == u'\'' || c == u'"') {
                quote = c;
                ++i;
            } else if (c.isLetterOrNumber() || c == u'$' || c == u'.' || c == u'_') {
                const int start = i;
                while (i < text.size() &&
                       (text[i].isLetterOrNumber() || text[i] == u'$' || text[i] == u'.' || text[i] == u'_'))
                    ++i;
                if (depth == 0) tokens.push_back({l, start, text.mid(start, i - start).toUpper()});
            } else {
                if (c == u'(') ++depth;
                else if (c == u')' && depth > 0) --depth;
                ++i;
            }
        }
    }
    return tokens;
}

// WHERE is counted only with withWhere: it is wanted when looking for the first clause, but not
// when looking for the end of the WHERE condition.
bool IsClauseWord(const QString& word, bool withWhere) {
    static const QStringList words = {"GROUP", "HAVING", "UNION", "PLAN", "ORDER", "FOR"};
    return (withWhere && word == QStringLiteral("WHERE")) || words.contains(word);
}

QString WithoutLeadingBlanks(const QString& text) {
    int i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    return text.mid(i);
}

}  // namespace

// Nothing happens when there is no SQL or no conditions. With no top-level clause, Where and the
// conditions are appended; with WHERE first, its condition is bracketed and the new conditions are
// joined with And; otherwise Where and the conditions go in before that first clause.
void TwwFilterDialog::InsertSQLConditions(const QStringList& conditions) {
    TStrings* sql = SQLLines();
    if (!sql || conditions.isEmpty()) return;
    QStringList lines;
    for (int i = 0; i < sql->Count(); ++i) lines << (*sql)[i];
    const std::vector<Token> tokens = TopLevelWords(lines);
    auto first = std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return IsClauseWord(t.word, true); });
    QStringList result;
    if (first == tokens.end()) {
        result = lines;
        result << QStringLiteral("Where") << conditions;
    } else if (first->word == QStringLiteral("WHERE")) {
        // The existing condition in brackets: an OR inside it must not take the new conditions along.
        const auto rest =
            std::find_if(first + 1, tokens.end(), [](const Token& t) { return IsClauseWord(t.word, false); });
        // The WHERE condition ends at the next clause word, or at the end of the last line when
        // there is none.
        const int endLine = rest == tokens.end() ? lines.size() - 1 : rest->line;
        const int endPos = rest == tokens.end() ? lines.last().size() : rest->pos;
        for (int l = 0; l < lines.size(); ++l) {
            QString text = lines[l];
            if (l == endLine) {
                const QString before = text.left(endPos), after = text.mid(endPos);
                // first->pos + 5 is just past the five letters of WHERE. For "select * from t
                // where a=1 order by b" on one line, this gives "select * from t where ( a=1 )",
                // then And, the conditions, and "order by b".
                const QString condition =
                    l == first->line ? before.left(first->pos + 5) + QStringLiteral(" (") + before.mid(first->pos + 5)
                                     : before;
                // A clause at the start of its line closes the bracket on the line before.
                if (condition.trimmed().isEmpty() && !result.isEmpty()) result.last() += u')';
                else result << condition + u')';
                result << QStringLiteral("And") << conditions;
                if (!after.trimmed().isEmpty()) result << after;
                continue;
            }
            if (l == first->line) text = text.left(first->pos + 5) + QStringLiteral(" (") + text.mid(first->pos + 5);
            result << text;
        }
    } else {
        // A clause such as ORDER comes before any WHERE: text before it on its line is kept with
        // leading blanks stripped, then Where, the conditions, and the rest of the line from the
        // clause onward.
        for (int l = 0; l < first->line; ++l) result << lines[l];
        const QString before = WithoutLeadingBlanks(lines[first->line].left(first->pos));
        if (!before.isEmpty()) result << before;
        result << QStringLiteral("Where") << conditions << lines[first->line].mid(first->pos);
        for (int l = first->line + 1; l < lines.size(); ++l) result << lines[l];
    }
    sql->SetStrings(result);
}

// Query classes expose SQL directly; for any other dataset the string list is read from the
// property that GetSQLPropertyName names, and the result is null when there is no dataset or no
// such property.
TStrings* TwwFilterDialog::SQLLines() {
    TDataSet* dataSet = GetSQLDataSet(GetPrimaryDataSet());
    if (!dataSet) return nullptr;
    if (auto* query = dynamic_cast<TQuery*>(dataSet)) return &query->SQL;
    if (auto* query = dynamic_cast<TADOQuery*>(dataSet)) return &query->SQL;
    QString name;
    GetSQLPropertyName(name);
    return controls::GetPropAs<TStrings*>(dataSet, name.toLatin1().constData(), nullptr);
}

void TwwFilterDialog::ApplySQLSearch() {
    TDataSet* dataSet = GetPrimaryDataSet();
    TStrings* sql = SQLLines();
    if (!dataSet || !sql) return;
    closingDataSet_ = true;
    dataSet->Close();
    closingDataSet_ = false;
    // The first search saves the statement, and later searches restore it before inserting, so
    // conditions from one search never pile onto the next.
    if (sqlSaved_) {
        sql->SetStrings(unfilteredSQL_);
    } else {
        unfilteredSQL_.clear();
        for (int i = 0; i < sql->Count(); ++i) unfilteredSQL_ << (*sql)[i];
        sqlSaved_ = true;
    }
    QStringList conditions;
    if (!BuildSQLConditions(conditions)) return;
    InsertSQLConditions(conditions);
    // The handler runs only for TQuery, after the conditions are inserted and before the open, so
    // it sees the final statement.
    if (auto* query = dynamic_cast<TQuery*>(dataSet); query && OnExecuteSQL) OnExecuteSQL(dialog_, *query);
    try {
        dataSet->Open();
    } catch (const Exception&) {
        // The message lists the failing statement, which is read before the unfiltered text is
        // restored.
        QString text = QStringLiteral("Unable to Execute SQL:\r");
        for (int i = 0; i < sql->Count(); ++i) text += (*sql)[i] + u'\r';
        MessageDlg(text, mtWarning, {mbOK});
        // The search is given up: the statement the user had goes back and opens as before.
        sql->SetStrings(unfilteredSQL_);
        try {
            dataSet->Open();
        } catch (const Exception&) {
        }
    }
}

bool TwwFilterDialog::ApplyFilterText() {
    TDataSet* dataSet = GetPrimaryDataSet();
    QStringList lines;
    if (!dataSet || !BuildFilterText(lines)) return false;
    QString text;
    // Each line is prefixed with a space, so the lines join into one filter expression.
    for (const QString& line : lines) text += u' ' + line;
    closingDataSet_ = true;
    dataSet->Close();
    closingDataSet_ = false;
    auto hourGlass = std::make_unique<rtl::HourGlass>();
    try {
        // Filtering is turned off while the text changes and then back on; with both filter types,
        // the record filter is installed as well.
        dataSet->SetFiltered(false);
        dataSet->SetFilter(text);
        dataSet->SetFiltered(true);
        if (FilterPropertyOptions.DatasetFilterType == fdUseBothFilterTypes) InstallRecordFilter(*dataSet, false);
        dataSet->Open();
    } catch (const Exception&) {
        // The hourglass is released before the reset and the warning, so the message box shows
        // with the normal cursor.
        hourGlass.reset();
        dataSet->SetFiltered(false);
        dataSet->SetFilter(QString());
        try {
            dataSet->Open();
        } catch (const Exception&) {
        }
        QString message = QStringLiteral("Unable to Execute Filter:\r");
        for (const QString& line : lines) message += line + u'\r';
        MessageDlg(message, mtWarning, {mbOK});
        return false;
    }
    return true;
}
