// The text search toolbox: matching by case and whole word, line heights and widths on the search canvas.
#include "reportengine/viewer/ppTextSearchToolbox.h"

#include "platform/ui/Canvas.h"
#include "reportengine/core/PaintTools.h"
#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppDrwCmdRichEdit.h"
#include "reportengine/core/ppUtilsUnits.h"
#include "reportengine/viewer/ppTextSearchErrors.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace {

// The registered toolbox lives in this function-local static. Register and UnRegister only
// overwrite the pointer and never delete it, so whoever registers a toolbox keeps it alive until
// UnRegister.
const TppTextSearchToolbox*& RegisteredToolbox() {
    static const TppTextSearchToolbox* toolbox = nullptr;
    return toolbox;
}

// The metrics use the canvas's current font on the painter's device, so widths and heights come
// out in that device's pixels.
QFontMetrics SearchCanvasMetrics(TCanvas& canvas) {
    return QFontMetrics(canvas.Font().ToQFont(), canvas.Painter().device());
}

// Indexes just before the start or just past the end count as word edges, so a match at either end
// of the text can still be a whole word.
bool IsWordEdge(const QString& text, qsizetype index) {
    return index < 0 || index >= text.size() || reportengine::IsTextSearchDelimiter(text.mid(index, 1));
}

}  // namespace

// The list is built once, on first use, from a plain TppTextSearchToolbox. A registered toolbox's
// FillDelimiters override therefore never changes it.
const QStringList& reportengine::TextSearchDelimiters() {
    static const QStringList delimiters = [] {
        QStringList list;
        TppTextSearchToolbox().FillDelimiters(list);
        return list;
    }();
    return delimiters;
}

bool reportengine::IsTextSearchDelimiter(const QString& text) {
    // Each delimiter is one character, so only a one-character text can ever match here.
    for (const QString& delimiter : TextSearchDelimiters())
        if (delimiter.compare(text, Qt::CaseInsensitive) == 0) return true;
    return false;
}

int reportengine::ScreenCharacterHeight(const TppDrawFont& font) {
    // The point size is turned into screen pixels and rounded. For example, 10 pt at 96 pixels per
    // inch gives 13.33, which rounds to 13, so the result is -13.
    return -int(std::nearbyint(font.Size * ScreenPixelsPerInch() / 72.0));
}

void reportengine::SetSearchCanvasFont(TCanvas& canvas, const TppDrawFont& font, int pixelHeight) {
    TFont& target = canvas.Font();
    target.SetName(TppDeviceSubstitutions::SubstituteDeviceFont(font.Name));
    TFontStyles style;
    if (font.Style & fontstyle::fsBold) style.Include(fsBold);
    if (font.Style & fontstyle::fsItalic) style.Include(fsItalic);
    if (font.Style & fontstyle::fsUnderline) style.Include(fsUnderline);
    if (font.Style & fontstyle::fsStrikeOut) style.Include(fsStrikeOut);
    target.SetStyle(style);
    target.SetColor(TColor(font.Color));
    // A height that rounded to 0 at a very small scale is given to the font as -1 instead.
    target.SetHeight(pixelHeight == 0 ? -1 : pixelHeight);
}

void TppTextSearchToolbox::FillDelimiters(QStringList& list) const {
    static const char kDelimiters[] = " \".',?;:()!@#$%^&*-+={}[]/~`|\\";
    list.clear();
    for (const char* c = kDelimiters; *c; ++c) list.append(QString(QLatin1Char(*c)));
}

int TppTextSearchToolbox::CalculateLineHeight(const TppDrawText& drawText, TCanvas* canvas,
                                              double verticalScale) const {
    // The line height is measured on the canvas, so a missing canvas ends the search with an
    // ESearchError.
    if (!canvas)
        throw ESearchError(QStringLiteral(
            "TppTextMetrics.CalculateLineHeight: Must assign current canvas before calling this routine."));
    // This is still a negative character height. For example, -13 at a vertical scale of 1.5 gives
    // -19.5, which nearbyint rounds to -20.
    const int height = int(std::nearbyint(reportengine::ScreenCharacterHeight(drawText.Font) * verticalScale));
    reportengine::SetSearchCanvasFont(*canvas, drawText.Font, height);
    const QFontMetrics metrics = SearchCanvasMetrics(*canvas);
    // For a memo the leading comes from the text's own Leading, converted from thousandths of a
    // millimetre to screen pixels. For other text it is the font's leading.
    const int leading = drawText.IsMemo
                            ? int(ConvertFromMMThousandths(drawText.Leading, utScreenPixels, reportengine::kVertical))
                            : metrics.leading();
    const int metricHeight = metrics.height() + leading;
    const int drawn = drawText.DrawRectBottom - drawText.DrawRectTop;
    const int lines = drawText.WrappedText().Count();
    // A memo shares its drawn rectangle among its wrapped lines; for example, 100 pixels over 6
    // lines gives 17. Other text, or a memo with no lines, takes the whole rectangle as one line.
    const int drawnPerLine = drawText.IsMemo && lines >= 1 ? int(std::nearbyint(double(drawn) / lines)) : drawn;
    // For example, with a font line of 18: a drawn line of 17 differs by 0.056 and is taken, while
    // one of 25 differs by 0.39 and 18 stays.
    int lineHeight = metricHeight;
    // The drawn line is taken when it is close to the font's: the device may have closed the lines up a little.
    if (metricHeight > 0 && std::abs(metricHeight - drawnPerLine) / double(metricHeight) <= 0.1)
        lineHeight = drawnPerLine;
    return ConvertToMMThousandths(utScreenPixels, reportengine::kVertical, nullptr, float(lineHeight));
}

int TppTextSearchToolbox::TextWidth(const QString& text, TCanvas& canvas) const {
    // The width uses whatever font was last set on the canvas, for example by CalculateLineHeight.
    return reportengine::TabbedText(nullptr, SearchCanvasMetrics(canvas), 0, 0, text, {});
}

bool TppTextSearchToolbox::FindPosition(const QString& text, const QString& searchText, bool caseSensitive,
                                        bool wholeWord, int& position) const {
    // Reset first, so every path that returns false leaves position at 0.
    position = 0;
    if (searchText.isEmpty()) return false;
    // Compared letter by letter without case, so that positions stay those of the text.
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A delimiter as search text is matched anywhere, even with whole word set. indexOf's -1 for
    // no match becomes 0 here.
    if (!wholeWord || reportengine::IsTextSearchDelimiter(searchText)) {
        position = int(text.indexOf(searchText, 0, sensitivity)) + 1;
        return position > 0;
    }
    if (searchText.size() > text.size()) return false;
    // After a rejected candidate the search restarts one character later. For example, "cat" in
    // "concat cat": the match at 3 follows 'n' and is rejected; the one at 7 follows a space and
    // ends the text, so position becomes 8.
    for (qsizetype found = text.indexOf(searchText, 0, sensitivity); found >= 0;
         found = text.indexOf(searchText, found + 1, sensitivity)) {
        if (IsWordEdge(text, found - 1) && IsWordEdge(text, found + searchText.size())) {
            position = int(found) + 1;
            return true;
        }
    }
    return false;
}

int TppTextSearchToolbox::FindRichText(const TppRichEdit& richEdit, const QString& searchText, int start, int length,
                                       int options) const {
    // The options are bit flags; for example, 3 asks for whole word and matching case.
    return richEdit.FindText(searchText, start, length, options & rfWholeWord, options & rfMatchCase);
}

bool TppTextSearchToolbox::ReplaceText(const QString& text, const QString& oldText, const QString& newText,
                                       bool replaceAll, bool ignoreCase, QString& result) const {
    result = text;
    // An empty old text never matches, and result keeps the unchanged copy.
    if (oldText.isEmpty()) return false;
    const Qt::CaseSensitivity sensitivity = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    bool replaced = false;
    // The next search starts after the inserted text, so new text that contains the old one is not
    // replaced again. For example, "a" to "aa" in "aa" with replaceAll gives "aaaa".
    for (qsizetype at = result.indexOf(oldText, 0, sensitivity); at >= 0;
         at = result.indexOf(oldText, at + newText.size(), sensitivity)) {
        result.replace(at, oldText.size(), newText);
        replaced = true;
        if (!replaceAll) break;
    }
    return replaced;
}

// A null pointer works like UnRegister: GetToolbox falls back to the standard toolbox.
void TppTextSearchToolboxRegistry::Register(const TppTextSearchToolbox* toolbox) { RegisteredToolbox() = toolbox; }

void TppTextSearchToolboxRegistry::UnRegister() { RegisteredToolbox() = nullptr; }

const TppTextSearchToolbox& TppTextSearchToolboxRegistry::GetToolbox() {
    static const TppTextSearchToolbox standard;
    // Builds the delimiter list before any toolbox is handed out.
    reportengine::TextSearchDelimiters();
    return RegisteredToolbox() ? *RegisteredToolbox() : standard;
}
