// The highlighters of the text search and their registry: plain text matches measured on the search canvas and
// covered by a highlight text, rich text matches recoloured inside their RTF.
#include "reportengine/viewer/ppTextSearchHighlight.h"

#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/ui/Canvas.h"
#include "reportengine/core/PaintTools.h"
#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppDrwCmdRichText.h"
#include "reportengine/core/ppRTFEngine.h"
#include "reportengine/viewer/ppTextSearchErrors.h"
#include "reportengine/viewer/ppTextSearchPage.h"
#include "reportengine/viewer/ppTextSearchToolbox.h"

#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <mutex>
#include <vector>

using reportengine::EngineClass;

namespace {

int RoundToInt(double value) { return int(std::nearbyint(value)); }

// Screen pixels to thousandths of a millimetre, horizontally, the unit the highlighters' offsets
// and sizes are kept in.
int PixelsToMM(int pixels) {
    return ConvertToMMThousandths(utScreenPixels, reportengine::kHorizontal, nullptr, float(pixels));
}

// One registration: draw commands of this class or its descendants are served by highlighters of
// the second class.
struct HighlightPair {
    const EngineClass* drawCommandClass;
    const EngineClass* highlighterClass;
};

// Registrations and the highlighter instances made from them; the destructor releases the
// instances newest first.
struct HighlightRegistryList {
    std::vector<HighlightPair> pairs;
    std::vector<reportengine::EnginePtr<TppTextSearchDrawCommandHighlighter>> instances;
    ~HighlightRegistryList() {
        while (!instances.empty()) instances.pop_back();
    }
};

// A function-local static is made on first use, so Register can run from any initializer that
// calls it first.
HighlightRegistryList& RegistryList() {
    static HighlightRegistryList list;
    return list;
}

// The index of the pair that serves a command of the class, -1 for none.
int FindPair(const EngineClass& drawCommandClass) {
    const auto& pairs = RegistryList().pairs;
    int best = -1;
    // Walks all pairs; the command's class itself and its ancestors are the candidates.
    for (int i = 0; i < int(pairs.size()); ++i) {
        const EngineClass& registered = *pairs[size_t(i)].drawCommandClass;
        if (!drawCommandClass.InheritsFrom(registered)) continue;
        // A candidate replaces the best when the best's class inherits from it, i.e. the candidate
        // is as general or more: with a pair for A and then one for its ancestor B, a command of A
        // ends on B's pair, and two pairs of the same class end on the later one.
        if (best < 0 || pairs[size_t(best)].drawCommandClass->InheritsFrom(registered)) best = i;
    }
    return best;
}

}  // namespace

// ---- base

const EngineClass& TppTextSearchDrawCommandHighlighter::StaticClass() {
    // Built once by C++'s thread-safe static initialization, with its parent class.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppTextSearchDrawCommandHighlighter"), &EngineObject::StaticClass());
        reportengine::ClassBuilder<TppTextSearchDrawCommandHighlighter>(info).Creatable();
        return info;
    }();
    return cls;
}

// Only checks its arguments, throwing ESearchHighlightError for a null command, occurrence or
// canvas; subclasses call it first and then do the work.
TppDrawCommand* TppTextSearchDrawCommandHighlighter::CreateHighlight(TppDrawCommand* drawCommand,
                                                                     TppTextSearchOccurrence* occurrence,
                                                                     TCanvas* canvas, const QString&) {
    if (!drawCommand)
        throw ESearchHighlightError(QStringLiteral(
            "TppTextSearchDrawCommandHighlighter.CreateHighlight: Must pass a non nil draw command object."));
    if (!occurrence)
        throw ESearchHighlightError(
            QStringLiteral("TppTextSearchDrawCommandHighlighter.CreateHighlight: Must pass a "
                           "non nil draw command search Artifact object."));
    if (!canvas)
        throw ESearchHighlightError(
            QStringLiteral("TppTextSearchDrawCommandHighlighter.CreateHighlight: Must pass a non nil TCanvas object."));
    return nullptr;
}

// Erasing needs no canvas, so only the command and the occurrence are checked.
void TppTextSearchDrawCommandHighlighter::EraseHighlight(TppDrawCommand* drawCommand,
                                                         TppTextSearchOccurrence* occurrence, TCanvas*,
                                                         const QString&) {
    if (!drawCommand)
        throw ESearchHighlightError(QStringLiteral(
            "TppTextSearchDrawCommandHighlighter.CreateHighlight: Must pass a non nil draw command object."));
    if (!occurrence)
        throw ESearchHighlightError(
            QStringLiteral("TppTextSearchDrawCommandHighlighter.CreateHighlight: Must pass a "
                           "non nil draw command search Artifact object."));
}

// ---- plain text

const EngineClass& TppTextSearchHighlighter::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppTextSearchHighlighter"),
                                &TppTextSearchDrawCommandHighlighter::StaticClass());
        reportengine::ClassBuilder<TppTextSearchHighlighter>(info).Creatable();
        return info;
    }();
    return cls;
}

bool TppTextSearchHighlighter::NextMatchInLine(QString& rest, QString& consumed, const QString& searchText) {
    int position = 0;
    if (!TppTextSearchToolboxRegistry::GetToolbox().FindPosition(rest, searchText, CaseSensitive, WholeWord, position))
        return false;
    // With a reported position of 2 and a two-character search text, 3 characters move from rest
    // to consumed: "abcabc" leaves "abc", and a second call makes consumed "abcabc".
    const int cut = position + int(searchText.size()) - 1;
    consumed += rest.left(cut);
    rest.remove(0, cut);
    return true;
}

TppDrawCommand* TppTextSearchHighlighter::CreateHighlight(TppDrawCommand* drawCommand,
                                                          TppTextSearchOccurrence* occurrence, TCanvas* canvas,
                                                          const QString& searchText) {
    TppTextSearchDrawCommandHighlighter::CreateHighlight(drawCommand, occurrence, canvas, searchText);
    drawText_ = dynamic_cast<TppDrawText*>(drawCommand);
    if (!drawText_)
        throw ESearchHighlightError(
            QStringLiteral("TppTextSearchHighlighter.HighlightText: Must pass a TppDrawText object."));
    // drawText_, canvas_ and font_ are the state that CalculateOffset, CalculateSize and
    // CreateHighlightText read, so they are set before those run.
    canvas_ = canvas;
    font_ = drawText_->Font;
    // Throws when the text has no screen font height, before anything is measured.
    if (drawText_->ScreenFontHeight == 0)
        throw ESearchHighlightError(
            QStringLiteral(
                "TppTextSearchHighlighter.CreateHighlight: Must use a screen device to generate highlights. ") +
            drawText_->ClassName());
    // The toolbox widths measured below use this font on the canvas.
    reportengine::SetSearchCanvasFont(*canvas_, font_, drawText_->ScreenFontHeight);

    const bool memo = drawText_->IsMemo;
    // LineNo starts at 1; for a memo a line outside WrappedText gives no highlight, while a
    // single-line text ignores it.
    const int lineIndex = occurrence->LineNo - 1;
    if (memo && (lineIndex < 0 || lineIndex >= drawText_->WrappedText().Count())) return nullptr;
    lineText_ = memo ? drawText_->WrappedText()[lineIndex] : drawText_->Text;
    QString rest = lineText_;
    QString consumed;
    // Replays the engine's count: MatchNo k cuts k matches, so consumed ends with the k-th match;
    // if the line has fewer matches the loop stops early and consumed stays short.
    for (int k = 0; k < occurrence->MatchNo; ++k)
        if (!NextMatchInLine(rest, consumed, searchText)) break;
    const int n = int(consumed.size());
    const int m = int(searchText.size());
    // The page on display no longer holds the match that was found: nothing to mark.
    if (n < m || m == 0) return nullptr;
    // The match is taken from the line, so it keeps its own letter case when the search ignores
    // case.
    matchedText_ = lineText_.mid(n - m, m);
    // Passes the text before and after the match: with "abcabc", n 6 and m 2, before is "abca" and
    // after is empty.
    CalculateOffset(lineText_.left(n - m), lineText_.mid(n));
    CalculateSize();

    // Divides out the zoom so offsets and sizes fit the unzoomed draw text; CalculateSize's italic
    // margin, scaled up by the zoom, comes back to 750 or 100.
    leftOffset_ = RoundToInt(leftOffset_ / HorizontalScale);
    textWidth_ = RoundToInt(textWidth_ / HorizontalScale);
    textHeight_ = RoundToInt(textHeight_ / VerticalScale);
    topOffset_ = memo ? lineIndex * textHeight_ : 0;

    TppDrawText* highlight = CreateHighlightText();
    highlight->Top = drawText_->Top + topOffset_;
    highlight->Left = drawText_->Left + leftOffset_;
    highlight->Width = textWidth_;
    highlight->Height = textHeight_;
    if (memo && drawText_->TextAlignment() == taFullJustified) {
        // The whole line is marked, laid out as the line under it.
        const QString markup = reportengine::LineBreakMarkup();
        // The highlight shows the line with the line break markup removed; a line that holds the
        // markup keeps the highlight's default alignment, and any other line is full justified
        // like the line it covers.
        TppTextSearchToolboxRegistry::GetToolbox().ReplaceText(lineText_, markup, QString(), true, false,
                                                               highlight->Text);
        int position = 0;
        if (!TppTextSearchToolboxRegistry::GetToolbox().FindPosition(lineText_, markup, CaseSensitive, WholeWord,
                                                                     position))
            highlight->SetTextAlignment(taFullJustified);
    }
    return highlight;
}

// Finds the match's left edge in pixels according to the alignment, then converts it to
// thousandths of a millimetre; full justified lines are marked whole from 0, and any other
// alignment also leaves 0.
void TppTextSearchHighlighter::CalculateOffset(const QString& before, const QString& after) {
    const TppTextSearchToolbox& toolbox = TppTextSearchToolboxRegistry::GetToolbox();
    int left = 0;
    switch (drawText_->TextAlignment()) {
        case taLeftJustified: left = toolbox.TextWidth(before, *canvas_); break;
        case taRightJustified: {
            // Box width in pixels, scaled by the zoom; the match sits left of the text after it:
            // width 500, match 40 and after 60 give 400.
            const int width = RoundToInt(
                RoundToInt(ConvertFromMMThousandths(drawText_->Width, utScreenPixels, reportengine::kHorizontal)) *
                HorizontalScale);
            left = width - toolbox.TextWidth(matchedText_, *canvas_) - toolbox.TextWidth(after, *canvas_);
            break;
        }
        case taCentered: {
            // Centres the text in its drawn width: width 301, before 50, match 40 and after 10
            // give 50 + round(100.5 - 0.5) = 150.
            const int width =
                int(ConvertFromMMThousandths(drawText_->DrawnTextWidth, utScreenPixels, reportengine::kHorizontal));
            const int beforeWidth = toolbox.TextWidth(before, *canvas_);
            left = beforeWidth + RoundToInt((width - beforeWidth - toolbox.TextWidth(matchedText_, *canvas_) -
                                             toolbox.TextWidth(after, *canvas_)) /
                                                2.0 -
                                            0.5);
            break;
        }
        case taFullJustified: left = 0; break;
    }
    leftOffset_ = PixelsToMM(left);
}

// Full justified lines take the whole drawn width; others take the match's measured width.
void TppTextSearchHighlighter::CalculateSize() {
    textWidth_ = drawText_->TextAlignment() == taFullJustified
                     ? drawText_->DrawnTextWidth
                     : PixelsToMM(TppTextSearchToolboxRegistry::GetToolbox().TextWidth(matchedText_, *canvas_));
    // Room for the slant of an italic font's last letter.
    const bool italic = font_.Style & reportengine::fontstyle::fsItalic;
    // Adds 750 for italic and 100 otherwise, times the zoom; CreateHighlight divides the zoom back
    // out.
    textWidth_ += RoundToInt(HorizontalScale * (italic ? 750 : 100));
    textHeight_ = drawText_->DrawnTextHeight;
    // Throws when the text has no drawn height, after the width was already set.
    if (textHeight_ == 0)
        throw ESearchHighlightError(
            QStringLiteral("TppTextSearchHighlighter.CalculateSize: Must use a screen device to generate highlights."));
}

// The highlight is a fresh text command in the highlighter's colours, using the device's
// substitute for the font name and carrying only the matched text, with RedrawPage set.
TppDrawText* TppTextSearchHighlighter::CreateHighlightText() {
    auto* highlight = new TppDrawText(nullptr);
    highlight->RedrawPage = true;
    highlight->Color = quint32(ColorToRGB(HighlightColor));
    highlight->Font = font_;
    highlight->Font.Name = TppDeviceSubstitutions::SubstituteDeviceFont(font_.Name);
    highlight->Font.Color = quint32(ColorToRGB(HighlightTextColor));
    highlight->Text = matchedText_;
    highlight->Transparent = Transparent;
    return highlight;
}

const EngineClass& TppTextSearchSelectionHighlighter::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppTextSearchSelectionHighlighter"),
                                &TppTextSearchHighlighter::StaticClass());
        reportengine::ClassBuilder<TppTextSearchSelectionHighlighter>(info).Creatable();
        return info;
    }();
    return cls;
}

TppTextSearchSelectionHighlighter::TppTextSearchSelectionHighlighter() {
    HighlightColor = clHighlight;
    HighlightTextColor = clHighlightText;
}

// ---- rich text

const EngineClass& TppTextSearchRichTextHighlighter::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppTextSearchRichTextHighlighter"),
                                &TppTextSearchDrawCommandHighlighter::StaticClass());
        reportengine::ClassBuilder<TppTextSearchRichTextHighlighter>(info).Creatable();
        return info;
    }();
    return cls;
}

// Recolours the command's own RTF and returns no new command; the change lives in RichTextStream.
TppDrawCommand* TppTextSearchRichTextHighlighter::CreateHighlight(TppDrawCommand* drawCommand,
                                                                  TppTextSearchOccurrence* occurrence, TCanvas* canvas,
                                                                  const QString& searchText) {
    TppTextSearchDrawCommandHighlighter::CreateHighlight(drawCommand, occurrence, canvas, searchText);
    auto* richText = dynamic_cast<TppDrawRichText*>(drawCommand);
    if (!richText)
        throw ESearchHighlightError(QStringLiteral("TppTextSearchRichTextHighlighter.CreateHighlight: Must pass a "
                                                   "TppDrawRichText object to highlight, not a ") +
                                    drawCommand->ClassName());
    // Fixed highlight colours; highlighting set to true saves the match's prior colours in the
    // occurrence.
    Recolour(*richText, kRichTextHighlightBackgroundColor, kRichTextHighlightTextColor, searchText, *occurrence, true);
    return nullptr;
}

void TppTextSearchRichTextHighlighter::EraseHighlight(TppDrawCommand* drawCommand, TppTextSearchOccurrence* occurrence,
                                                      TCanvas* canvas, const QString& searchText) {
    TppTextSearchDrawCommandHighlighter::EraseHighlight(drawCommand, occurrence, canvas, searchText);
    auto* richText = dynamic_cast<TppDrawRichText*>(drawCommand);
    // Returns quietly for other commands and for an occurrence whose prior background is -1, which
    // is taken as no colours saved.
    if (!richText || occurrence->PriorBackgroundColor() == -1) return;
    Recolour(*richText, occurrence->PriorBackgroundColor(), occurrence->PriorTextColor, searchText, *occurrence, false);
}

void TppTextSearchRichTextHighlighter::Recolour(TppDrawRichText& drawCommand, TColor backgroundColor, TColor textColor,
                                                const QString& searchText, TppTextSearchOccurrence& occurrence,
                                                bool highlighting) {
    // The RTF engine's mutex is held for the whole read, change and write of the stream.
    const std::lock_guard guard(TppRTFEngine::Mutex());
    QTextDocument document;
    richtext::ReadRtf(drawCommand.RichTextStream, document);
    QTextCursor cursor(&document);
    // characterCount includes the final paragraph separator, so last is the highest cursor
    // position; an empty document gives 0.
    const int last = document.characterCount() - 1;
    const int start = std::clamp(occurrence.CharStart, 0, last);
    // The format of the match's first character.
    cursor.setPosition(std::min(start + 1, last));
    const QTextCharFormat before = cursor.charFormat();
    if (highlighting) {
        // Text with no foreground of its own counts as black.
        occurrence.PriorTextColor =
            before.hasProperty(QTextFormat::ForegroundBrush) ? ui::FromQColor(before.foreground().color()) : clBlack;
        // Text without a background of its own lies on white, unless it is white itself.
        const bool hasBackground =
            before.hasProperty(QTextFormat::BackgroundBrush) && before.background().style() != Qt::NoBrush;
        occurrence.SetPriorBackgroundColor(hasBackground ? ui::FromQColor(before.background().color())
                                           : occurrence.PriorTextColor == clWhite ? clBlack
                                                                                  : clWhite);
    }
    cursor.setPosition(start);
    // Selects the match, cut short at the document end.
    cursor.setPosition(std::min(start + int(searchText.size()), last), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(ui::ToQColor(textColor));
    format.setBackground(ui::ToQColor(backgroundColor));
    // Merging changes only the two colours and keeps the rest of the match's formatting.
    cursor.mergeCharFormat(format);
    // Written back, so the stream carries the recolouring until EraseHighlight restores the saved
    // colours.
    drawCommand.RichTextStream = richtext::WriteRtf(document);
}

// ---- registry

void TppTextSearchDrawCommandHighlightRegistry::Register(const EngineClass& drawCommandClass,
                                                         const EngineClass& highlighterClass) {
    // Appends without checking for duplicates; among pairs of one class FindPair takes the later
    // one.
    RegistryList().pairs.push_back({&drawCommandClass, &highlighterClass});
}

void TppTextSearchDrawCommandHighlightRegistry::UnRegister(const EngineClass& drawCommandClass,
                                                           const EngineClass& highlighterClass) {
    auto& pairs = RegistryList().pairs;
    for (auto pair = pairs.begin(); pair != pairs.end(); ++pair) {
        // Removes only the first pair whose class is the given class or an ancestor of it and
        // whose highlighter class is this very object; if none matches, nothing changes.
        if (drawCommandClass.InheritsFrom(*pair->drawCommandClass) && pair->highlighterClass == &highlighterClass) {
            pairs.erase(pair);
            return;
        }
    }
}

bool TppTextSearchDrawCommandHighlightRegistry::IsRegistered(const EngineClass& drawCommandClass) {
    return FindPair(drawCommandClass) >= 0;
}

const EngineClass& TppTextSearchDrawCommandHighlightRegistry::GetHighlighterForDrawCommand(
    const TppDrawCommand& drawCommand) {
    const int index = FindPair(drawCommand.ClassType());
    // With no registered ancestor, throws ESearchError naming the command's class.
    if (index < 0)
        throw ESearchError(QStringLiteral("TppTextSearchHighlightRegistry.GetHighlighterForDrawCommand: Unable to find "
                                          "highlighter class for: ") +
                           drawCommand.ClassName() + u'.');
    return *RegistryList().pairs[size_t(index)].highlighterClass;
}

TppTextSearchDrawCommandHighlighter& TppTextSearchDrawCommandHighlightRegistry::GetHighlighter(
    const TppDrawCommand& drawCommand) {
    const EngineClass& highlighterClass = GetHighlighterForDrawCommand(drawCommand);
    auto& instances = RegistryList().instances;
    // Any cached instance that inherits from the class serves, so an instance of a subclass can
    // stand in for its parent; settings made on an instance apply to every command it serves.
    for (const auto& instance : instances)
        if (instance->InheritsFrom(highlighterClass)) return *instance;
    // Otherwise one is made through the class and kept for later calls.
    auto* made = dynamic_cast<TppTextSearchDrawCommandHighlighter*>(highlighterClass.Create(nullptr));
    instances.emplace_back(made);
    return *made;
}

void TppTextSearchDrawCommandHighlightRegistry::FreeHighlighters() {
    // Releases the instances newest first; the next GetHighlighter makes new ones.
    auto& instances = RegistryList().instances;
    while (!instances.empty()) instances.pop_back();
}
