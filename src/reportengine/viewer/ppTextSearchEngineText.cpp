// The two engine kinds: "Standard Search" finds matches in the lines of text draw commands, "Full Search" also in
// rich text through a hidden rich edit.
#include "reportengine/core/ppDrwCmdRichEdit.h"
#include "reportengine/core/ppDrwCmdRichText.h"
#include "reportengine/viewer/ppTextSearchEngine.h"
#include "reportengine/viewer/ppTextSearchErrors.h"
#include "reportengine/viewer/ppTextSearchPage.h"
#include "reportengine/viewer/ppTextSearchToolbox.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;

// Turns the draw commands of a page into search occurrences, one per match, for the two engine
// kinds. The standard engine takes a TppDrawText and searches each of its wrapped lines (memo) or
// its single text with the toolbox. It records each match with its command index, match and line
// numbers, and a sort position taken from the command's top and left. The rich text engine loads a
// TppDrawRichText's RTF into a hidden rich edit that it keeps between calls, searches the
// command's character range, and spreads the matches over the command's height; any other command
// goes to the standard engine. Both loops stop once Cancelled() turns true.
const EngineClass& TppTextSearchEngine::StaticClass() {
    // The lambda runs once, under C++'s thread-safe static initialization, and registers the class
    // under its parent before first use.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppTextSearchEngine"), &TppTextSearchCustomEngine::StaticClass());
        reportengine::ClassBuilder<TppTextSearchEngine>(info).Creatable();
        return info;
    }();
    return cls;
}

TppTextSearchEngine::TppTextSearchEngine(EngineComponent* owner) : TppTextSearchCustomEngine(owner) {}

void TppTextSearchEngine::BuildSearchOccurrenceList(TppDrawCommand* drawCommand, int index,
                                                    TppTextSearchOccurrenceList& list, const QString& text) {
    // Any other command, and a null one, throws ESearchEngineError naming its class or nil.
    auto* drawText = dynamic_cast<TppDrawText*>(drawCommand);
    if (!drawText)
        throw ESearchEngineError(
            QStringLiteral(
                "TppDrawTextSearchEngine.BuildSearchOccurrenceList: The draw command is a %1 not a TppDrawText.")
                .arg(drawCommand ? drawCommand->ClassName() : QStringLiteral("nil")));
    // Measured once the text has a match: most texts of a page have none.
    lineHeight_ = -1;
    // Lines are searched apart: a match never runs from one wrapped line into the next.
    if (drawText->IsMemo) {
        // Line numbers handed on start at 1, so a highlighter can index WrappedText with LineNo -
        // 1.
        for (int line = 0; line < drawText->WrappedText().Count() && !Cancelled(); ++line)
            BuildLineOccurrences(drawText, index, drawText->WrappedText()[line], text, line + 1, list);
    } else {
        BuildLineOccurrences(drawText, index, drawText->Text, text, 1, list);
    }
}

// lineText comes by value because it is shortened after each match; k counts matches from 1 within
// this line only.
void TppTextSearchEngine::BuildLineOccurrences(TppDrawText* drawText, int index, QString lineText, const QString& text,
                                               int lineNo, TppTextSearchOccurrenceList& list) {
    const TppTextSearchToolbox& toolbox = TppTextSearchToolboxRegistry::GetToolbox();
    int position = 0;
    for (int k = 1; !Cancelled() && toolbox.FindPosition(lineText, text, CaseSensitive(), WholeWord(), position); ++k) {
        if (lineHeight_ < 0)
            lineHeight_ =
                TppTextSearchToolboxRegistry::GetToolbox().CalculateLineHeight(*drawText, Canvas(), VerticalScale());
        auto* occurrence = new TppTextSearchOccurrence(nullptr);
        occurrence->DrawCommandIndex = index;
        occurrence->MatchNo = k;
        occurrence->LineNo = lineNo;
        occurrence->SortTop = drawText->Top + (lineNo - 1) * lineHeight_;
        // Adding k keeps the matches of one line in find order when sorted by left, e.g. Left 500
        // gives 501, 502.
        occurrence->SortLeft = drawText->Left + k;
        list.push_back(occurrence);
        // Cuts position + length - 1 characters off the front, the same cut NextMatchInLine makes,
        // so the next search starts past this match; the highlighter counts matches the same way
        // and finds the k-th one again.
        lineText.remove(0, position + int(text.size()) - 1);
        // Runs pending events between matches, before Cancelled() is checked again.
        ProcessMessages();
    }
}

// ---- rich text

const EngineClass& TppTextSearchRichTextEngine::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppTextSearchRichTextEngine"), &TppTextSearchEngine::StaticClass());
        reportengine::ClassBuilder<TppTextSearchRichTextEngine>(info).Creatable();
        return info;
    }();
    return cls;
}

TppTextSearchRichTextEngine::TppTextSearchRichTextEngine(EngineComponent* owner) : TppTextSearchEngine(owner) {}

TppTextSearchRichTextEngine::~TppTextSearchRichTextEngine() = default;

void TppTextSearchRichTextEngine::BuildSearchOccurrenceList(TppDrawCommand* drawCommand, int index,
                                                            TppTextSearchOccurrenceList& list, const QString& text) {
    // Commands that are not rich text take the standard search, so one engine serves both kinds.
    auto* richText = dynamic_cast<TppDrawRichText*>(drawCommand);
    if (!richText) {
        TppTextSearchEngine::BuildSearchOccurrenceList(drawCommand, index, list, text);
        return;
    }
    // A range of at most one character is skipped: StartCharPos 10 and EndCharPos 11 give no
    // search.
    if (richText->EndCharPos - richText->StartCharPos <= 1) return;
    // The command's last character is part of its range: a match may end on it.
    const int end = richText->EndCharPos + 1;
    // The hidden rich edit is made on first use and reused for every later command; Clear drops
    // the previous command's text.
    if (!richEdit_) richEdit_ = std::make_unique<TppRichEdit>();
    richEdit_->Clear();
    if (!richText->RichTextStream.isEmpty()) richEdit_->LoadFromRTF(richText->RichTextStream);

    const int options = (WholeWord() ? rfWholeWord : 0) | (CaseSensitive() ? rfMatchCase : 0);
    const TppTextSearchToolbox& toolbox = TppTextSearchToolboxRegistry::GetToolbox();
    TppTextSearchOccurrenceList found;
    int start = richText->StartCharPos;
    // Unlike the standard engine, match numbers here start at 0.
    for (int c = 0; !Cancelled(); ++c) {
        // Searches from start up to the range end; a negative result ends the loop.
        const int position = toolbox.FindRichText(*richEdit_, text, start, end - start, options);
        if (position < 0) break;
        auto* occurrence = new TppTextSearchOccurrence(nullptr);
        // LineNo 0 marks a rich text match; CharStart is the position that the rich text
        // highlighter recolours.
        occurrence->LineNo = 0;
        occurrence->MatchNo = c;
        occurrence->CharStart = position;
        occurrence->DrawCommandIndex = index;
        occurrence->SortTop = richText->Top;
        occurrence->SortLeft = richText->Left + c + 1;
        found.push_back(occurrence);
        // The next search begins right after the match, so matches never overlap.
        start = position + int(text.size());
        ProgressEvent();
        ProcessMessages();
    }
    ProgressEvent();
    // Matches are gathered apart so that only this command's matches are spread before they join
    // the page's list.
    SpreadOccurrences(found, richText->Top, richText->Height);
    list.insert(list.end(), found.begin(), found.end());
}

// With two or more matches, spreads the tops in even integer steps: top 1000, height 900 and three
// matches give 1000, 1300, 1600; zero or one match keeps the command's top.
void TppTextSearchRichTextEngine::SpreadOccurrences(TppTextSearchOccurrenceList& list, int top, int height) {
    const int count = int(list.size());
    if (count < 2) return;
    for (int i = 0; i < count; ++i) list[size_t(i)]->SortTop = top + (height / count) * i;
}
