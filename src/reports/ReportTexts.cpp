// Document names, start-date names, header and footer codes, the weekday test and text shortening.
#include "reports/ReportTexts.h"

#include "platform/print/BaseReport.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/ui/Canvas.h"
#include "reports/ReportSetup.h"

#include <algorithm>

namespace {

// Each name's index in this table is its start-date code, so DateStartName and DateStartCode both
// depend on the table holding exactly 10 names in this order.
const char* const kDateStartNames[] = {"Today",    "Tomorrow", "Next Month", "Next Sun", "Next Mon",
                                       "Next Tue", "Next Wed", "Next Thr",   "Next Fri", "Next Sat"};

}  // namespace

QString FormatDocumentName(const QString& title, const QString& second) {
    return second.isEmpty() ? title : title + QStringLiteral(" - ") + second;
}

QString DateStartName(int code) {
    // A code outside 0 to 9 gives an empty string instead of reading past the table.
    return code >= 0 && code < 10 ? QString::fromLatin1(kDateStartNames[code]) : QString();
}

int DateStartCode(const QString& name) {
    // The match ignores case, so "next mon" gives 4. The first match is returned, and a name not
    // in the table falls through to -1.
    for (int code = 0; code < 10; ++code)
        if (name.compare(QLatin1String(kDateStartNames[code]), Qt::CaseInsensitive) == 0) return code;
    return -1;
}

// Values are joined with commas and no blanks: {1, 20, 3} gives "1,20,3", and an empty list gives
// empty text.
QString IntArrayToText(const QList<int>& list) {
    QStringList texts;
    for (const int value : list) texts << QString::number(value);
    return texts.join(u',');
}

bool DayOfWeekIncluded(const TReportSetup& setup, TDateTime date) {
    const bool flags[] = {setup.DowFilterSun, setup.DowFilterMon, setup.DowFilterTue, setup.DowFilterWed,
                          setup.DowFilterThr, setup.DowFilterFri, setup.DowFilterSat};
    // The flags start with Sunday, so DayOfWeek's 1 to 7 map onto indexes 0 to 6. The DowFilter
    // switch itself is not read here.
    return flags[DayOfWeek(date) - 1];
}

void SplitReportHeaderFooter(const IReportPageInfo& report, const QString& text, QString& left, QString& centre,
                             QString& right) {
    // All three parts are cleared first, so a part the text does not reach comes back empty.
    left = centre = right = QString();
    const qsizetype first = text.indexOf(u';');
    if (first < 0) {
        left = ExpandReportHeaderFooterCodes(report, text);
        return;
    }
    left = ExpandReportHeaderFooterCodes(report, text.left(first));
    const QString rest = text.mid(first + 1);
    const qsizetype second = rest.indexOf(u';');
    // Only the first two semicolons split the text. "a;b;c;d" gives left "a", centre "b" and right
    // "c;d", and each part is expanded on its own.
    centre = ExpandReportHeaderFooterCodes(report, second < 0 ? rest : rest.left(second));
    if (second >= 0) right = ExpandReportHeaderFooterCodes(report, rest.mid(second + 1));
}

QString ExpandReportHeaderFooterCodes(const IReportPageInfo& report, const QString& text) {
    QString result;
    QString rest = text;
    // Each '&' starts a code word that runs to the next blank. Worked example with page 2 of 5:
    // "Page &page of &pages" gives "Page 2 of 5 ". Every replaced code is followed by a blank,
    // even at the end of the text.
    for (qsizetype amp; (amp = rest.indexOf(u'&')) >= 0;) {
        result += rest.left(amp);
        rest = rest.mid(amp + 1);
        const qsizetype blank = rest.indexOf(u' ');
        // The word keeps its blank so that the blank is removed from rest. The blank is then
        // chopped off the word and added back after the replacement.
        QString word = blank < 0 ? rest : rest.left(blank + 1);
        rest = blank < 0 ? QString() : rest.mid(blank + 1);
        word = word.toLower();
        while (word.endsWith(u' ')) word.chop(1);
        QString replacement;
        if (word == QLatin1String("d")) replacement = FormatDateTime(QStringLiteral("mmm d yyy"), Date());
        else if (word == QLatin1String("t")) replacement = FormatDateTime(QStringLiteral("h:mm am/pm"), Now());
        else if (word == QLatin1String("page")) replacement = report.PageNoText();
        else if (word == QLatin1String("pages")) replacement = report.PageCountText();
        else replacement = u'&' + word;
        result += replacement + u' ';
    }
    return result + rest;
}

namespace {

// Letters that keep their shapes whatever stands beside them: a longer beginning of such a text is never narrower.
bool WidensWithEveryLetter(const QString& text) {
    // This covers every character below U+0250, which is up to the end of Latin Extended-B. An
    // empty text passes.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x250; });
}

}  // namespace

QString FitTextToWidth(TCanvas& canvas, const QString& text, int width, int fontSize) {
    // The canvas keeps this font size after the call.
    canvas.Font().SetSize(fontSize);
    return FitTextToWidth(text, width, [&canvas](const QString& piece) { return canvas.TextWidth(piece); });
}

QString FitTextToWidth(const QString& text, int width, const std::function<int(const QString&)>& textWidth) {
    // The test is strictly less than, so a text exactly as wide as width is still shortened.
    if (textWidth(text) < width) return text;
    // The beginning of length k with its ellipsis; a blank before the cut takes the ellipsis' own blank.
    const auto cut = [&text](qsizetype k) -> QString {
        QString beginning = text.left(k);
        // Either way the result is the same. With "Meeting room", cut(8) gives "Meeting ..." and
        // so does cut(7).
        return beginning + (beginning.endsWith(u' ') ? QStringLiteral("...") : QStringLiteral(" ..."));
    };
    if (WidensWithEveryLetter(text)) {
        // The longest beginning that fits, found by halving rather than letter by letter from the end.
        qsizetype fits = 0;
        qsizetype high = text.size();
        // The loop keeps two rules: cut(fits) fits, or fits is 0, and no length above high fits.
        // Rounding mid up ensures fits grows, so the loop ends.
        while (fits < high) {
            const qsizetype mid = (fits + high + 1) / 2;
            if (textWidth(cut(mid)) < width) fits = mid;
            else high = mid - 1;
        }
        // When not even a one-letter beginning fits, a bare "..." is returned, whatever its own
        // width.
        return fits > 0 ? cut(fits) : QStringLiteral("...");
    }
    // For other scripts a shorter beginning may be wider, so letters are removed one at a time
    // from the whole text. The first length that fits is taken.
    QString remaining = text;
    while (!remaining.isEmpty()) {
        if (remaining.endsWith(u' ')) {
            if (textWidth(remaining + QStringLiteral("...")) < width) return remaining + QStringLiteral("...");
        } else if (textWidth(remaining + QStringLiteral(" ...")) < width) {
            return remaining + QStringLiteral(" ...");
        }
        remaining.chop(1);
    }
    return QStringLiteral("...");
}

QString CutToWidth(const TBaseReport& report, const QString& text, double room) {
    return CutToWidth(text, room, [&report](const QString& piece) { return report.TextWidth(piece); });
}

QString CutToWidth(const QString& text, double room, const std::function<double(const QString&)>& width) {
    // Unlike FitTextToWidth, the test is less than or equal and no ellipsis is added: a text
    // exactly room wide stays whole.
    if (width(text) <= room) return text;
    qsizetype low = 0;
    qsizetype high = text.size();
    // This search assumes beginnings never get narrower as they grow. It can return an empty text.
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (width(text.left(mid)) <= room) low = mid;
        else high = mid - 1;
    }
    return text.left(low);
}
