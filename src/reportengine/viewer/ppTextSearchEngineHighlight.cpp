// The text search engine's highlights on the page on display: made by the registered highlighters, placed on
// the page and drawn, and taken away again; rich text recoloured in place is restored.
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppDrwCmdRichText.h"
#include "reportengine/viewer/ppTextSearchEngine.h"
#include "reportengine/viewer/ppTextSearchErrors.h"
#include "reportengine/viewer/ppTextSearchHighlight.h"
#include "reportengine/viewer/ppTextSearchPage.h"
#include "reportengine/viewer/ppViewr.h"

namespace {

// This message is used whenever an occurrence's draw command index falls outside the page being
// highlighted.
const QString kOutOfSync = QStringLiteral("The draw command info list is out of sync with the current viewer's page.");

}  // namespace

// The highlighter is found through the draw command's class, and it is given this engine's
// settings and zoom before every use. A highlighter error is rethrown as an engine error that
// names the command's class.
TppDrawCommand* TppTextSearchCustomEngine::CreateHighlightDrawCommand(TppDrawCommand* drawCommand,
                                                                      TppTextSearchOccurrence* occurrence) {
    if (!TppTextSearchDrawCommandHighlightRegistry::IsRegistered(drawCommand->ClassType()))
        throw ESearchEngineError(QStringLiteral("TppTextSearchCustomEngine.CreateHighlightDrawCommand: Highlighter "
                                                "class not registered for draw ommand class %1.")
                                     .arg(drawCommand->ClassName()));
    TppTextSearchDrawCommandHighlighter& highlighter =
        TppTextSearchDrawCommandHighlightRegistry::GetHighlighter(*drawCommand);
    highlighter.CaseSensitive = CaseSensitive();
    highlighter.WholeWord = WholeWord();
    highlighter.HorizontalScale = HorizontalScale();
    highlighter.VerticalScale = VerticalScale();
    BeforeHighlight(&highlighter, occurrence, drawCommand);
    TppDrawCommand* highlight = nullptr;
    try {
        highlight = highlighter.CreateHighlight(drawCommand, occurrence, Canvas(), SearchText());
    } catch (const ESearchHighlightError& error) {
        throw ESearchEngineError(QStringLiteral("TppTextSearchCustomEngine.CreateHighlightDrawCommand: Could not "
                                                "create highlight draw command for %1.\n%2")
                                     .arg(drawCommand->ClassName(), error.Message()));
    }
    // A null highlight means the highlighter changed the command itself. AfterHighlight then asks
    // for the whole page to be redrawn.
    if (highlight) {
        // A highlight is linked, so if it is destroyed elsewhere, Notify removes it from
        // highlights_.
        LinkNotify(highlight);
        highlights_.push_back(highlight);
    }
    AfterHighlight(&highlighter, drawCommand, highlight);
    return highlight;
}

void TppTextSearchCustomEngine::AfterHighlight(TppTextSearchDrawCommandHighlighter*, TppDrawCommand*,
                                               TppDrawCommand* highlightCommand) {
    if (!highlightCommand) redrawPage_ = true;
}

// Pages missing from the page list are left unmarked. Only highlights made in this call, from
// index first onward, are placed on the page and drawn.
void TppTextSearchCustomEngine::HighlightCurrentDrawCommand(TppPage* page) {
    AssignCanvasScale();
    if (!page)
        throw ESearchHighlightError(QStringLiteral(
            "TppSearchPreview.HighlightCurrentDrawCommand: Must have a non nil page object to search within"));
    bool listed = false;
    for (int i = 0; i < pageList_->Count() && !listed; ++i)
        listed = pageList_->Pages(i)->PageNo == page->AbsolutePageNo;
    if (!listed) return;
    const size_t first = highlights_.size();
    redrawPage_ = false;
    if (ShowAll()) {
        CreateEntirePageHighlights(page);
    } else {
        CreateSingleHighlight(page);
    }
    // A cancel during highlighting takes away every highlight, older ones included.
    if (Cancelled()) {
        ClearHighlights();
        return;
    }
    TppScreenDevice* device = DisplayDevice();
    for (size_t i = first; i < highlights_.size(); ++i) {
        BeforeDrawHighlight(highlights_[i]);
        highlights_[i]->SetPage(page);
    }
    // Rich text changed in place needs the whole page drawn again; new highlights are drawn on top of it.
    if (redrawPage_ && &device->Page() == page) {
        device->RenderPage();
        return;
    }
    for (size_t i = first; i < highlights_.size(); ++i) device->RedrawCommand(highlights_[i]);
}

void TppTextSearchCustomEngine::CreateEntirePageHighlights(TppPage* page) {
    // GotoPage runs again after the loop, so the list's position and currentOccurrence_ end on
    // this page whatever the highlighters did.
    pageList_->GotoPage(page->AbsolutePageNo);
    TppTextSearchPage* searchPage = pageList_->CurrentPage();
    const int commands = page->GetDrawCommandCount();
    for (int i = 0; searchPage && i < searchPage->Count() && !Cancelled(); ++i) {
        TppTextSearchOccurrence* occurrence = searchPage->GetDrawCommandForIndex(i);
        // Every occurrence is checked against the page's command count before its command is
        // fetched.
        if (occurrence->DrawCommandIndex < 0 || occurrence->DrawCommandIndex >= commands)
            throw ESearchEngineError(QStringLiteral("TppTextSearchEngine.CreateEntirePageHighlights: ") + kOutOfSync);
        CreateHighlightDrawCommand(page->GetDrawCommand(occurrence->DrawCommandIndex), occurrence);
        ProcessMessages();
    }
    pageList_->GotoPage(page->AbsolutePageNo);
    currentOccurrence_ = pageList_->CurrentOccurrence();
}

void TppTextSearchCustomEngine::CreateSingleHighlight(TppPage* page) {
    if (!page)
        throw ESearchEngineError(QStringLiteral("TppTextSearchEngine.CreateSingleHighlight: aPage parameter is nil."));
    TppTextSearchOccurrence* occurrence = pageList_->CurrentOccurrence();
    if (!occurrence)
        throw ESearchEngineError(
            QStringLiteral("TppTextSearchEngine.CreateSingleHighlight: ") +
            QStringLiteral("Current draw command info is nil.  The search engine is trying to highlight a draw "
                           "command which should not in the highlight draw command list.") +
            QStringLiteral("The list needs to be reset for this page and the page needs to be researched and "
                           "highlighted"));
    // A draw command index of -1 means the occurrence was never tied to a command.
    if (occurrence->DrawCommandIndex == -1)
        throw ESearchEngineError(QStringLiteral(
            "TppTextSearchEngine.CreateSingleHighlight: SearchOccurrence.DrawCommandIndex is not assigned."));
    // A page that no longer matches its search page is not marked at random.
    if (occurrence->DrawCommandIndex >= page->GetDrawCommandCount())
        throw ESearchEngineError(QStringLiteral("TppTextSearchEngine.CreateSingleHighlight: ") + kOutOfSync);
    // Only the standard engine and its descendants get the BeforeSingleHighlight hook.
    if (auto* engine = dynamic_cast<TppTextSearchEngine*>(this))
        engine->BeforeSingleHighlight(page->GetDrawCommand(occurrence->DrawCommandIndex), occurrence);
    CreateHighlightDrawCommand(page->GetDrawCommand(occurrence->DrawCommandIndex), occurrence);
}

void TppTextSearchCustomEngine::ClearHighlights() {
    // Highlights are removed from the end. Each is unlinked before it is freed, so Notify does not
    // erase from the list while this loop runs.
    while (!highlights_.empty()) {
        TppDrawCommand* last = highlights_.back();
        highlights_.pop_back();
        UnlinkNotify(last);
        last->SetPage(nullptr);
        last->Free();
    }
}

// ---- rich text recoloured in place

void TppTextSearchRichTextEngine::EraseOccurrence(TppPage& page, TppTextSearchOccurrence& occurrence) {
    // An occurrence that falls outside the page, is not on rich text, or has a prior background of
    // -1 is left as it is.
    if (occurrence.DrawCommandIndex < 0 || occurrence.DrawCommandIndex >= page.GetDrawCommandCount()) return;
    auto* richText = dynamic_cast<TppDrawRichText*>(page.GetDrawCommand(occurrence.DrawCommandIndex));
    if (!richText || occurrence.PriorBackgroundColor() == -1) return;
    TppTextSearchDrawCommandHighlightRegistry::GetHighlighter(*richText).EraseHighlight(richText, &occurrence, Canvas(),
                                                                                        SearchText());
}

// The base class first frees the highlight commands. Recoloured rich text is restored only when
// the list's current page is the page the device shows.
void TppTextSearchRichTextEngine::ClearHighlights() {
    TppTextSearchEngine::ClearHighlights();
    TppScreenDevice* device = DisplayDevice();
    TppTextSearchPage* searchPage = pageList_ ? pageList_->CurrentPage() : nullptr;
    if (!device || !searchPage || searchPage->PageNo != device->Page().AbsolutePageNo) return;
    if (ShowAll()) {
        for (int i = 0; i < searchPage->Count(); ++i)
            EraseOccurrence(device->Page(), *searchPage->GetDrawCommandForIndex(i));
    } else if (TppTextSearchOccurrence* occurrence = pageList_->CurrentOccurrence()) {
        EraseOccurrence(device->Page(), *occurrence);
    }
}

void TppTextSearchRichTextEngine::EraseCurrentOccurrence() {
    // With ShowAll or nothing found, moving does not restore anything. Otherwise, the current
    // occurrence is restored only when its page is on display.
    if (ShowAll() || GetFoundCount() == 0) return;
    TppTextSearchOccurrence* occurrence = pageList_->CurrentOccurrence();
    TppScreenDevice* device = DisplayDevice();
    if (occurrence && device && pageList_->CurrentPageNo() == device->Page().AbsolutePageNo)
        EraseOccurrence(device->Page(), *occurrence);
}

void TppTextSearchRichTextEngine::BeforeMoveBack() { EraseCurrentOccurrence(); }

void TppTextSearchRichTextEngine::BeforeMoveForward() { EraseCurrentOccurrence(); }
