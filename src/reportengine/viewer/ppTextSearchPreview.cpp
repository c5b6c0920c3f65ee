// The search toolbar's logic: its actions through one dispatcher, the search state, following the pages the
// viewer draws and the preview's own actions, and showing or hiding the toolbar.
#include "reportengine/viewer/ppTextSearchPreview.h"

#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Menus.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/viewer/ppPreview.h"
#include "reportengine/viewer/ppTextSearchEngine.h"
#include "reportengine/viewer/ppTextSearchErrors.h"
#include "reportengine/viewer/ppTextSearchPage.h"
#include "reportengine/viewer/ppViewr.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

namespace {

// Runs a step with the toolbar's reaction to drawn pages held, as when it turns the pages itself.
class PageChangeHold {
public:
    // The hold lowers the counter and its destructor raises it again, so holds nest. The
    // page-drawn handlers act only while pageChange_ > 0. For example, a counter of 1 becomes 0
    // inside one hold, and AfterPageDrawn returns at once.
    explicit PageChangeHold(int& counter) : counter_(counter) { --counter_; }
    ~PageChangeHold() { ++counter_; }
    PageChangeHold(const PageChangeHold&) = delete;
    PageChangeHold& operator=(const PageChangeHold&) = delete;

private:
    // The counter must outlive the hold.
    int& counter_;
};

void ProcessPendingMessages() {
    // Queued events are processed so that a cancel clicked during a long step can run. Such a
    // cancel comes through PerformAction(saCancel), which skips the busy_ guard.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace

TppTextSearchPreview::TppTextSearchPreview(TppCustomPreview& preview)
    : statusBar_(preview.StatusBar()), settings_(new TppTextSearchSettings()), notifier_(new TppCommunicator(nullptr)) {
    // The mask covers the five events that EventNotify handles.
    for (const int id :
         {reportengine::kEventBeforePageDrawn, reportengine::kEventAfterPageDrawn, reportengine::kEventViewerReset,
          reportengine::kEventDeviceReceivedPage, reportengine::kEventSearchProgress})
        notifier_->EventMask().set(size_t(id));
    notifier_->OnEventNotify = [this](TppCommunicator*, TppCommunicator* sender, int eventId, TraParamList*) {
        EventNotify(sender, eventId);
    };
    // A source freed elsewhere is forgotten; the viewer's notifier takes the viewer with it.
    notifier_->OnNotify = [this](TppCommunicator*, TppCommunicator* other, int operation) {
        if (operation != reportengine::kNotifyDestroying) return;
        // A freed source must not be unsubscribed later, so it leaves sources_ here.
        std::erase(sources_, other);
        if (viewer_ && other == &viewer_->Notifier()) viewer_ = nullptr;
    };
    SetViewer(&preview.Viewer());
}

TppTextSearchPreview::~TppTextSearchPreview() {
    *alive_ = false;
    SetBusy(false);
    while (!sources_.empty()) StopListening(sources_.back());
    if (engine_) engine_->Free();
}

void TppTextSearchPreview::Listen(TppCommunicator* source) {
    // Null and already-subscribed sources are ignored, so a source is subscribed at most once; the
    // repeated Listen in BeforePreview has no effect.
    if (!source || std::find(sources_.begin(), sources_.end(), source) != sources_.end()) return;
    source->AddEventListener(notifier_.get());
    sources_.push_back(source);
}

void TppTextSearchPreview::StopListening(TppCommunicator* source) {
    source->RemoveEventListener(notifier_.get());
    std::erase(sources_, source);
}

void TppTextSearchPreview::Setup(TppViewer& viewer, TStatusBar* statusBar, TppTextSearchSettings& settings) {
    SetViewer(&viewer);
    statusBar_ = statusBar;
    settings_->Assign(&settings);
}

void TppTextSearchPreview::SetViewer(TppViewer* viewer) {
    // The same viewer keeps its subscriptions unchanged.
    if (viewer_ == viewer) return;
    if (viewer_) {
        StopListening(&viewer_->Notifier());
        StopListening(&viewer_->ScreenDevice());
    }
    viewer_ = viewer;
    if (viewer_) {
        Listen(&viewer_->Notifier());
        Listen(&viewer_->ScreenDevice());
    }
}

// Without a viewer the shown page is 0, which RedrawPage and AfterPageDrawn treat as no page.
int TppTextSearchPreview::ShownPageNo() const { return viewer_ ? viewer_->GetAbsolutePageNo() : 0; }

bool TppTextSearchPreview::ViewerShowing() const { return viewer_ && viewer_->isVisible(); }

// ---- engine and state

void TppTextSearchPreview::CreateSearchEngine() {
    const TppTextSearchEngineClass* engineClass = TppTextSearchEngineRegistry::FindEngineClass(GetEngineDescription());
    // An unknown description falls back to the engine registered as "Full Search"; if that is also
    // missing, an error is raised.
    if (!engineClass) engineClass = TppTextSearchEngineRegistry::FindEngineClass(QStringLiteral("Full Search"));
    if (!engineClass)
        throw ESearchError(
            QStringLiteral("TppCustomSearchPreview.CreateSearchEngine: Text search engine not found in registry: ") +
            GetEngineDescription());
    // An engine of the same class is kept with its results. Otherwise the old engine is
    // unsubscribed before it is freed and the new one is created.
    if (engine_ && engineClass_ == engineClass) return;
    if (engine_) {
        StopListening(engine_);
        StopListening(&engine_->OffScreenDevice());
        engine_->Free();
    }
    engine_ = engineClass->Create();
    engineClass_ = engineClass;
    Listen(engine_);
    Listen(&engine_->OffScreenDevice());
}

void TppTextSearchPreview::BeginSearchState() {
    // Entering the state clears any earlier cancel; while already active, nothing changes.
    if (searchActive_) return;
    searchActive_ = true;
    cancelled_ = false;
    if (toolbar_) toolbar_->setPalette(QGuiApplication::palette());
}

void TppTextSearchPreview::ResetSearch() {
    restarting_ = false;
    cancelled_ = false;
    EndSearchState();
    overallIndex_ = -1;
    searchText_.clear();
    startPage_ = 1;
    pageMoved_ = false;
    lastHighlightedPage_ = 0;
    if (engine_) engine_->Reset();
}

void TppTextSearchPreview::ClearSearch() {
    // The status is updated before the reset, then the page is redrawn so that no highlight
    // remains.
    UpdateStatus();
    ResetSearch();
    RedrawPage();
    if (doneButton_) doneButton_->SetEnabled(false);
}

void TppTextSearchPreview::HandleSearchError(const Exception&) {
    // The application reports the error. Marking the search cancelled lets the Finish step of
    // PerformAction clear the search.
    if (Application) Application->HandleException(nullptr);
    cancelled_ = true;
    EndSearchState();
    if (engine_) engine_->Reset();
    SetBusy(false);
    if (edit_) edit_->SetText(searchText_);
}

void TppTextSearchPreview::EnableToolbar(bool value) {
    ResetSearch();
    // The flag alone does not show the toolbar; ApplyToolbarVisibility does that.
    toolbarVisible_ = true;
    if (toolbar_) toolbar_->SetEnabled(value);
    if (edit_) edit_->SetEnabled(value);
    if (findButton_) findButton_->SetEnabled(value);
}

void TppTextSearchPreview::SetBusy(bool value) {
    // busyCursor_ keeps the override cursor to one setOverrideCursor per restoreOverrideCursor,
    // since Qt stacks override cursors.
    if (value && !busyCursor_) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        busyCursor_ = true;
    } else if (!value && busyCursor_) {
        QGuiApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
    if (!doneButton_) return;
    // The done button switches between the engine texts for the busy state and for the idle state.
    doneButton_->SetCaption(EngineText(value ? 5 : 1046));
    doneButton_->SetHint(EngineText(value ? 5 : 1049));
}

void TppTextSearchPreview::ApplyToolbarVisibility() {
    if (toolbar_) toolbar_->SetVisible(toolbarVisible_);
    // Listeners are told once the visibility has been applied.
    notifier_->BroadcastEvent(notifier_.get(), reportengine::kEventSearchVisibilityApplied, nullptr);
}

void TppTextSearchPreview::RedrawPage() {
    if (!viewer_ || ShownPageNo() <= 0) return;
    // The hold keeps this redraw from clearing the highlights or searching the page through the
    // page-drawn handlers.
    const PageChangeHold hold(pageChange_);
    viewer_->ScreenDevice().RenderPage();
    viewer_->RepaintPage();
}

// ---- actions

void TppTextSearchPreview::PerformAction(int action) {
    // Any action other than saCancel is dropped while another action or a preview action runs. A
    // cancel gets through, so it can stop a running search.
    if (action != saCancel) {
        if (busy_ > 0) return;
        ++busy_;
    }
    // The counter, the cursor and the status come back however the action ends.
    struct Finish {
        TppTextSearchPreview& self;
        int action;
        bool engine;
        // The destructor runs both on return and when an exception other than ESearchError leaves
        // the switch.
        ~Finish() {
            if (engine) {
                // Example: a Next that a cancel interrupted ends with the search cleared and the
                // status showing the cancel.
                if (action != saCancel && self.cancelled_) {
                    // The cancelled bit stays until the next search, so the status says why nothing is shown.
                    self.ClearSearch();
                    self.cancelled_ = true;
                    self.UpdateStatus();
                }
                if (action != saCancel) --self.busy_;
                self.UpdateStatus();
                self.SetBusy(false);
            } else if (action != saCancel) {
                --self.busy_;
            }
        }
    } finish{*this, action, engine_ != nullptr};
    if (engine_) {
        BeginSearchState();
        SetBusy(true);
        try {
            switch (action) {
                case saFind: StartSearch(); break;
                case saFirst: FirstAction(); break;
                case saNext: NextAction(); break;
                case saPrior: PriorAction(); break;
                case saLast: LastAction(); break;
                case saCancel: CancelAction(); break;
                case saClear: ClearSearch(); break;
                default: break;
            }
        } catch (const ESearchError& error) {
            HandleSearchError(error);
        }
    }
    // The done event is broadcast even without an engine, except during CancelQuietly.
    if (!suppressBroadcast_) notifier_->BroadcastEvent(notifier_.get(), reportengine::kEventSearchActionDone, nullptr);
}

bool TppTextSearchPreview::NeedsNewSearch() const {
    // A new search is needed when the options changed, the user turned pages, nothing was found,
    // or the edit text differs from the stored text.
    return optionsChanged_ || pageMoved_ || !engine_ || engine_->GetFoundCount() == 0 ||
           (edit_ && edit_->Text() != searchText_);
}

void TppTextSearchPreview::StoreOptions() {
    if (popupMenu_) {
        // Menu items 0, 1, 2 and 5 are read as show all, case sensitive, whole word and search
        // from current page.
        settings_->SetShowAll(MenuItem(0)->Checked());
        settings_->SetCaseSensitive(MenuItem(1)->Checked());
        settings_->SetWholeWord(MenuItem(2)->Checked());
        settings_->SetSearchFromCurrentPage(MenuItem(5)->Checked());
    }
    if (edit_) {
        settings_->SetDefaultString(edit_->Text());
        searchText_ = edit_->Text();
    }
}

void TppTextSearchPreview::StartSearch() {
    if (doneButton_) doneButton_->SetEnabled(true);
    if (NeedsNewSearch()) {
        // restarting_ stays set until the engine's search returns; during that time a paLast
        // preview action searches ahead.
        restarting_ = true;
        StoreOptions();
        engine_->Reset();
        pageMoved_ = false;
        engine_->SetTextSearchSettings(settings_.get());
        engine_->SetViewer(viewer_);
        overallIndex_ = -1;
        // When searching from the current page, the search starts at the page shown; otherwise it
        // starts at page 1.
        startPage_ = settings_->SearchFromCurrentPage() ? ShownPageNo() : 1;
        engine_->SetStartingPageNo(startPage_);
        UpdateStatus();
        bool found = false;
        {
            // Pages the viewer draws while the engine searches are not highlighted or searched
            // again.
            const PageChangeHold hold(pageChange_);
            found = engine_->Search(searchText_);
        }
        optionsChanged_ = false;
        restarting_ = false;
        // A cancel during Search leaves without showing any occurrence.
        if (cancelled_) return;
        if (found) FirstAction();
        else RedrawPage();
        return;
    }
    // The same search again returns to its first occurrence.
    if (engine_->GetFoundCount() > 0) FirstAction();
}

void TppTextSearchPreview::GotoOccurrencePage() {
    const PageChangeHold hold(pageChange_);
    const int pageNo = engine_->GetCurrentPageNo();
    // There is no turn when there is no occurrence page (-1), after a cancel, or when the page is
    // already shown.
    if (pageNo == -1 || cancelled_ || pageNo == ShownPageNo()) return;
    engine_->ClearHighlights();
    viewer_->GotoPage(pageNo);
}

void TppTextSearchPreview::HighlightPage() {
    if (engine_->GetFoundCount() == 0 || !viewer_) return;
    const PageChangeHold hold(pageChange_);
    engine_->ClearHighlights();
    try {
        engine_->HighlightCurrentDrawCommand(&viewer_->GetCurrentPage());
    } catch (const ESearchEngineError& error) {
        throw ESearchPreviewError(QStringLiteral("TppCustomSearchPreview.HighlightPage: Cannot highlight page.\n") +
                                  error.Message());
    }
    // The page is recorded before the cancel check, so AfterPageDrawn later counts it as
    // highlighted.
    lastHighlightedPage_ = ShownPageNo();
    if (cancelled_) return;
    viewer_->ScreenDevice().RenderPage();
    viewer_->RepaintPage();
}

void TppTextSearchPreview::FirstAction() {
    if (cancelled_) return;
    engine_->FirstOccurrence();
    // Events are processed between the steps so that a cancel can stop before the page turn or the
    // highlight.
    ProcessPendingMessages();
    if (!cancelled_) GotoOccurrencePage();
    ProcessPendingMessages();
    if (!cancelled_) HighlightPage();
    overallIndex_ = 0;
}

void TppTextSearchPreview::PriorAction() {
    // Nothing happens at the first occurrence or before any.
    if (cancelled_ || overallIndex_ <= 0) return;
    engine_->PriorOccurrence();
    GotoOccurrencePage();
    HighlightPage();
    --overallIndex_;
}

void TppTextSearchPreview::NextAction() {
    const int found = engine_->GetFoundCount();
    // At the last occurrence found, with pages still unsearched, more results are searched first.
    // Example: with 3 found and overallIndex_ at 2, a forward search that finds 2 more lets the
    // step go to index 3.
    if (found > 0 && overallIndex_ + 1 == found && !engine_->AllPagesSearched()) {
        engine_->NavigateForward(searchText_, true);
        ProcessPendingMessages();
    }
    // If nothing more was found, the index stays at the end.
    if (cancelled_ || overallIndex_ + 1 >= engine_->GetFoundCount()) return;
    engine_->NextOccurrence();
    GotoOccurrencePage();
    HighlightPage();
    ++overallIndex_;
}

void TppTextSearchPreview::LastAction() {
    if (!engine_->AllPagesSearched()) {
        // The engine searches forward with false here, where NextAction passes true; the last
        // occurrence is taken only after this search.
        engine_->NavigateForward(searchText_, false);
        ProcessPendingMessages();
    }
    if (cancelled_ || engine_->GetFoundCount() == 0) return;
    engine_->LastOccurrence();
    GotoOccurrencePage();
    HighlightPage();
    overallIndex_ = engine_->GetFoundCount() - 1;
}

void TppTextSearchPreview::CancelAction() {
    // The flag is set first, so the steps that check it after processing events stop.
    cancelled_ = true;
    EndSearchState();
    engine_->CancelSearch();
    UpdateStatus();
    RedrawPage();
}

void TppTextSearchPreview::CancelQuietly() {
    // A search that has finished (its results shown) is not cancelled but ended: closing the window or starting
    // an auto-search after it does not say "Text Search Cancelled". Only a search still running (the busy cursor
    // is up while an action runs) is cancelled.
    if (!busyCursor_) {
        ClearSearch();
        UpdateStatus();
        return;
    }
    // This internal cancel does not announce a finished action.
    suppressBroadcast_ = true;
    PerformAction(saCancel);
    suppressBroadcast_ = false;
}

// ---- the pages the viewer draws

void TppTextSearchPreview::EventNotify(TppCommunicator* sender, int eventId) {
    // Page-drawn events count only from the viewer's screen device, not from the engine's
    // off-screen device.
    const bool fromViewerDevice = viewer_ && sender == &viewer_->ScreenDevice();
    switch (eventId) {
        case reportengine::kEventBeforePageDrawn:
            if (fromViewerDevice) BeforePageDrawn();
            break;
        case reportengine::kEventAfterPageDrawn:
            // The device is still drawing: the highlights follow once it is done.
            if (fromViewerDevice && pageChange_ > 0 && engine_ && engine_->GetFoundCount() > 0 && viewer_)
                QTimer::singleShot(0, viewer_, [this, viewer = viewer_, alive = std::weak_ptr<bool>(alive_)] {
                    ui::Dispatch(viewer, [&] {
                        if (!alive.expired()) AfterPageDrawn();
                    });
                });
            break;
        // A reset of the viewer drops the search state.
        case reportengine::kEventViewerReset: ResetSearch(); break;
        case reportengine::kEventDeviceReceivedPage:
            // Status panel 0 shows the page number and document name of the page the engine's
            // device received; without a page it shows 0 and an empty name.
            if (engine_ && sender == &engine_->OffScreenDevice() && statusBar_ && statusBar_->PanelCount() > 0) {
                const TppPage* page = engine_->OffScreenDevice().GetPage();
                statusBar_->SetPanelText(0, EngineTextFormat(4, {QString::number(page ? page->AbsolutePageNo : 0),
                                                                 page ? page->DocumentName : QString()}));
            }
            break;
        case reportengine::kEventSearchProgress: StatusChange(); break;
        default: break;
    }
}

void TppTextSearchPreview::BeforePageDrawn() {
    // A held drawing, one the toolbar itself started, keeps its highlights.
    if (pageChange_ > 0 && engine_) engine_->ClearHighlights();
}

void TppTextSearchPreview::AfterPageDrawn() {
    if (!viewer_ || ShownPageNo() <= 0 || pageChange_ <= 0 || !engine_ || engine_->GetFoundCount() == 0) return;
    const PageChangeHold hold(pageChange_);
    const int pageNo = ShownPageNo();
    // The page that was last highlighted is highlighted again.
    bool highlight = pageNo == lastHighlightedPage_;
    if (settings_->ShowAll()) {
        // With show all, pages before the start page of a current-page search are skipped. Pages
        // past the searched range are searched now; searched pages are looked up, which also makes
        // the found page current.
        if (!highlight && !(settings_->SearchFromCurrentPage() && pageNo < startPage_)) {
            const bool found = pageNo > engine_->HighestPageSearched()
                                   ? engine_->SearchPage(&viewer_->GetCurrentPage(), searchText_)
                                   : engine_->PageList().FindPageIndex(pageNo) >= 0;
            if (found) highlight = engine_->GotoPageOccurrence(pageNo);
        }
    } else if (!highlight && pageNo > engine_->HighestPageSearched()) {
        // Without show all, a newly reached page is searched to collect its occurrences, but it is
        // not highlighted.
        engine_->SearchPage(&viewer_->GetCurrentPage(), searchText_);
    }
    if (highlight) {
        StatusChange();
        engine_->ClearHighlights();
        engine_->HighlightCurrentDrawCommand(&viewer_->GetCurrentPage());
        viewer_->ScreenDevice().RenderPage();
        viewer_->RepaintPage();
        lastHighlightedPage_ = pageNo;
    }
    UpdateStatus();
}

// ---- the preview's actions

void TppTextSearchPreview::BeforePreviewAction(int action) {
    // busy_ stays raised until AfterPreviewAction, so toolbar actions are dropped during a preview
    // action.
    ++busy_;
    if (searchActive_) {
        switch (action) {
            case paAutoSearch:
            case paClose: CancelQuietly(); break;
            case paCancel:
                CancelQuietly();
                if (toolbar_) toolbar_->SetEnabled(false);
                break;
            case paFirst:
            case paPrior:
            // Turning a page means the next Find starts a new search.
            case paNext: pageMoved_ = true; break;
            case paLast:
                pageMoved_ = true;
                // Going to the last page during a restart first searches up to the end. If the
                // engine is cancelled, the viewer's action is cancelled too; otherwise the current
                // occurrence is restored.
                if (restarting_ && engine_ && ShownPageNo() >= engine_->HighestPageSearched()) {
                    engine_->ClearHighlights();
                    engine_->NavigateForward(searchText_, false);
                    if (engine_->Cancelled()) {
                        viewer_->Cancel();
                        UpdateStatus();
                    } else if (overallIndex_ >= 0) {
                        engine_->ResetSearchIndex(overallIndex_);
                    }
                }
                break;
            default: break;
        }
    } else if (cancelled_) {
        // After a cancel outside the search state, the next preview action clears the flags.
        restarting_ = cancelled_ = false;
    }
}

void TppTextSearchPreview::AfterPreviewAction(int) {
    // The counter does not go below zero.
    if (busy_ > 0) --busy_;
}

void TppTextSearchPreview::BeforeGotoPage(int pageNo) {
    if (!searchActive_ || !engine_ || !viewer_) return;
    pageMoved_ = true;
    // Nothing is searched when the page shown is behind the searched range or the target lies
    // within it.
    if (ShownPageNo() < engine_->HighestPageSearched() || pageNo <= engine_->HighestPageSearched()) return;
    engine_->ClearHighlights();
    // The pages between are searched first, so that the occurrences keep their order.
    while (engine_->HighestPageSearched() < pageNo - 1 && !engine_->AllPagesSearched() && !engine_->Cancelled())
        if (engine_->NavigateForward(searchText_, true) == 0) break;
    // Searching forward may move the engine's current occurrence, so it is set back to
    // overallIndex_.
    if (overallIndex_ >= 0 && overallIndex_ < engine_->GetFoundCount()) engine_->ResetSearchIndex(overallIndex_);
}

void TppTextSearchPreview::BeforePreview() {
    // The viewer and the status bar must be set before a preview.
    if (!viewer_) throw ESearchError(QStringLiteral("TppCustomSearchPreview.BeforePreview: Must assign viewer first."));
    if (!statusBar_)
        throw ESearchError(QStringLiteral("TppCustomSearchPreview.BeforePreview: Must assign status bar first."));
    Listen(&viewer_->ScreenDevice());
    CreateSearchEngine();
    // Status panel 1 is emptied.
    if (ViewerShowing() && statusBar_->PanelCount() > 1) statusBar_->SetPanelText(1, QString());
    cancelled_ = false;
    optionsChanged_ = false;
    // The toolbar shows only when the settings are both enabled and visible.
    toolbarVisible_ = settings_->Enabled() && settings_->Visible();
    ApplyToolbarVisibility();
    if (!toolbarVisible_ && searchActive_) {
        CancelQuietly();
    } else {
        ResetSearch();
        UpdateStatus();
    }
    // The edit and the menu start from the settings.
    if (edit_) edit_->SetText(settings_->DefaultString());
    SyncMenuFromSettings();
}

void TppTextSearchPreview::AfterPreview() {
    restarting_ = false;
    optionsChanged_ = false;
    overallIndex_ = -1;
    searchText_.clear();
    startPage_ = 1;
    pageMoved_ = false;
    if (engine_) engine_->Reset();
    if (ViewerShowing() && statusBar_ && statusBar_->PanelCount() > 1) {
        // Panel 1 gets 90 and panel 0 the rest. Example: a bar of 800 with panels 1 to 3 of 90,
        // 100 and 110 leaves 800 - 300 - 20 = 480. With fewer than three panels, panel 0 gets the
        // full width.
        statusBar_->SetPanelWidth(1, 90);
        int width = statusBar_->Width();
        if (statusBar_->PanelCount() >= 3) {
            for (int i = 1; i < std::min(5, statusBar_->PanelCount()); ++i) width -= statusBar_->PanelWidth(i);
            width -= 20;
        }
        statusBar_->SetPanelWidth(0, width);
    }
    if (doneButton_) doneButton_->SetEnabled(false);
    // The menu and edit state is saved into the settings.
    StoreOptions();
    UpdateStatus();
}

void TppTextSearchPreview::ToggleToolbar() {
    // The viewer draws directly while the toolbar appears or disappears.
    if (viewer_) viewer_->SetDrawingDirectly(true);
    toolbarVisible_ = !toolbarVisible_;
    // The choice is kept in the settings, which BeforePreview reads.
    settings_->SetVisible(toolbarVisible_);
    ApplyToolbarVisibility();
    if (viewer_) viewer_->SetDrawingDirectly(false);
    if (toolbarVisible_) {
        ResetSearch();
    } else {
        // Hiding the toolbar ends a running search, then the page is redrawn so that no highlight
        // remains.
        if (searchActive_) CancelQuietly();
        else ResetSearch();
        RedrawPage();
    }
    UpdateStatus();
    // Listeners are told after every toggle.
    notifier_->BroadcastEvent(notifier_.get(), reportengine::kEventSearchActionDone, nullptr);
}
