// Character formatting of the rich edit's selection: the font dialog, face, size, colour, effects and highlight.
#include "controls/richedit/WwRichEdit.h"

#include "platform/richtext/RtfReader.h"
#include "platform/ui/Dialogs.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <cctype>

namespace {

// Font face names are cut to this many characters before SetSelFont or SetSelFace puts them into a
// format.
constexpr int kMaxFaceLength = 31;

// Any weight from bold upward reports fsBold; the other three effects map one to one onto the
// format's flags.
TFontStyles StyleOf(const QTextCharFormat& format) {
    TFontStyles style;
    if (format.fontWeight() >= QFont::Bold) style.Include(fsBold);
    if (format.fontItalic()) style.Include(fsItalic);
    if (format.fontUnderline()) style.Include(fsUnderline);
    if (format.fontStrikeOut()) style.Include(fsStrikeOut);
    return style;
}

void SetEffect(QTextCharFormat& format, TFontStyle effect, bool on) {
    switch (effect) {
        case fsBold: format.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
        case fsItalic: format.setFontItalic(on); break;
        case fsUnderline: format.setFontUnderline(on); break;
        case fsStrikeOut: format.setFontStrikeOut(on); break;
    }
}

// Only the first listed family counts as the face; a format with no family gives an empty string,
// which ShowFontDialog treats as no face set.
QString FaceOf(const QTextCharFormat& format) {
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

}  // namespace

bool TwwCustomRichEdit::ShowFontDialog() {
    const QTextCharFormat current = textCursor().charFormat();
    const TColor colour = current.hasProperty(QTextFormat::ForegroundBrush)
                              ? ui::FromQColor(current.foreground().color())
                              : Font().Color();
    TFont& font = fontDialog_->Font();
    font.SetName(FaceOf(current).isEmpty() ? Font().Name() : FaceOf(current));
    font.SetStyle(StyleOf(current));
    font.SetColor(colour);
    font.SetSize(current.fontPointSize() > 0 ? int(current.fontPointSize() + 0.5) : Font().Size());
    if (!fontDialog_->Execute()) return false;
    BeginFieldEdit();
    // The colour chosen is the one the selection showed: mixed colours stay as they are.
    SetSelFont(font.Name(), font.Size(), font.Color() == colour ? clNone : font.Color(), font.Style());
    return true;
}

// Every effect is written explicitly on or off, so the merge also clears effects missing from
// Style. The merge applies to the selection, or to the typing format when nothing is selected.
void TwwCustomRichEdit::SetSelFont(const QString& Name, int Size, TColor Color, TFontStyles Style) {
    QTextCharFormat format;
    format.setFontFamilies({Name.left(kMaxFaceLength)});
    // Sizes travel in twentieths of a point.
    format.setFontPointSize(Size * 20 / 20.0);
    for (const TFontStyle effect : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
        SetEffect(format, effect, Style.Contains(effect));
    if (Color != clNone) format.setForeground(ui::ToQColor(ColorToRGB(Color)));
    mergeCurrentCharFormat(format);
}

// Only the one effect goes into the merged format, so each run keeps its face, size, colour and
// other effects.
void TwwCustomRichEdit::ToggleEffect(TFontStyle Effect, bool On) {
    QTextCharFormat format;
    SetEffect(format, Effect, On);
    mergeCurrentCharFormat(format);
}

void TwwCustomRichEdit::SetSelFace(const QString& Name) {
    // A face already shown at the cursor leaves the text untouched.
    if (FaceOf(textCursor().charFormat()) == Name) return;
    QTextCharFormat format;
    format.setFontFamilies({Name.left(kMaxFaceLength)});
    mergeCurrentCharFormat(format);
}

// A Color of -1 first strips highlight words from the selection's RTF, then paints the control's
// own colour as background. Afterwards the selection collapses to the cursor.
void TwwCustomRichEdit::SetHighlight(TColor Color) {
    TColor colour = Color;
    if (Color == -1) {
        RemoveHighlight();
        colour = ColorToRGB(this->Color());
    }
    if (RichEditVersion() < 2) return;
    QTextCharFormat format;
    format.setBackground(ui::ToQColor(ColorToRGB(colour)));
    mergeCurrentCharFormat(format);
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
}

// The control's own Color stands for no highlight.
TColor TwwCustomRichEdit::GetHighlight() const {
    const QTextCharFormat format = textCursor().charFormat();
    if (RichEditVersion() < 2 || !format.hasProperty(QTextFormat::BackgroundBrush)) return Color();
    return ui::FromQColor(format.background().color());
}

// Reinserts the selection's RTF without highlight words, then selects from the old start to where
// the insertion left the cursor.
void TwwCustomRichEdit::RemoveHighlight() {
    const QByteArray rtf = controls::WithoutHighlight(StreamOut(controls::RichFormat::Rtf, true));
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    richtext::InsertRtf(rtf, cursor);
    cursor.setPosition(start, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

// Removes each highlight word with its optional minus sign and digits: "}\highlight3 text" becomes
// "}text", but "\b\highlight3 text" becomes "\b text".
QByteArray controls::WithoutHighlight(const QByteArray& rtf) {
    static const QByteArray word = "\\highlight";
    static const QByteArray escaped = "\\\\highlight";
    QByteArray out = rtf;
    qsizetype from = 0;
    for (;;) {
        const qsizetype found = out.indexOf(word, from);
        if (found < 0) break;
        const qsizetype literal = out.indexOf(escaped, from);
        // A doubled backslash marks literal text, which stays in place while the search resumes
        // after it.
        if (literal >= 0 && literal < found) {
            from = literal + escaped.size();
            continue;
        }
        qsizetype end = found + word.size();
        if (end < out.size() && out[end] == '-') ++end;
        while (end < out.size() && out[end] >= '0' && out[end] <= '9') ++end;
        // The blank ending the word goes too, unless the word before would then run into the text.
        const bool joins = found > 0 && std::isalnum(static_cast<unsigned char>(out[found - 1]));
        if (end < out.size() && out[end] == ' ' && !joins) ++end;
        out.remove(found, end - found);
        from = found;
    }
    return out;
}
