// The text search engine's searching: its off-screen device and the device switch, searching one page, a new
// search over cached or requested pages, searching further on, cancelling, and moving among the occurrences.
#include "reportengine/viewer/ppTextSearchEngine.h"

#include "platform/ui/Canvas.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppTextSearchSettings.h"
#include "reportengine/viewer/ppTextSearchErrors.h"
#include "reportengine/viewer/ppTextSearchHighlight.h"
#include "reportengine/viewer/ppTextSearchPage.h"
#include "reportengine/viewer/ppViewr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <cmath>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// ProcessMessages hands control to the window system at most once in this many milliseconds. For
// example, with calls 5 ms apart, only about every fourth call processes events.
constexpr qint64 kMessageIntervalMs = 20;

// The page an event of the devices or the publisher carries.
TppPage* PageOfEvent(TraParamList* params) {
    // Devices and the publisher pass the page as the first parameter, either as an object or as a
    // value. An empty or missing list yields no page.
    if (!params || params->Count() == 0) return nullptr;
    if (auto* object = params->GetParamObject(0)) return dynamic_cast<TppPage*>(object);
    return dynamic_cast<TppPage*>(params->GetParamValue(0).value<reportengine::EngineObject*>());
}

// The zoom of a screen device: the page as rendered over the page at 100 %.
void ScreenDeviceScales(TppScreenDevice& device, double& horizontal, double& vertical) {
    // Both sizes are the page's own size in thousandths of a millimetre, converted to screen
    // pixels and rounded.
    const TppPageDef def = device.Page().PageDef();
    const double width =
        std::nearbyint(ConvertFromMMThousandths(def.mmWidth, utScreenPixels, reportengine::kHorizontal));
    const double height =
        std::nearbyint(ConvertFromMMThousandths(def.mmHeight, utScreenPixels, reportengine::kVertical));
    // A missing or zero size gives a scale of 1. For example, a page 800 pixels wide at 100 % that
    // the device renders 1200 wide gives a horizontal scale of 1.5.
    horizontal = width > 0 && device.PageWidth() > 0 ? device.PageWidth() / width : 1.0;
    vertical = height > 0 && device.PageHeight() > 0 ? device.PageHeight() / height : 1.0;
}

}  // namespace

const EngineClass& TppTextSearchCustomEngine::StaticClass() {
    static const EngineClass info(QStringLiteral("TppTextSearchCustomEngine"), &TppCommunicator::StaticClass());
    return info;
}

// The page list and the off-screen device are created here and freed only in Dismantle. The
// off-screen device reports to this engine, so the pages it receives reach EventNotify.
TppTextSearchCustomEngine::TppTextSearchCustomEngine(EngineComponent* owner)
    : TppCommunicator(owner),
      pageList_(new TppTextSearchPageList(nullptr)),
      offScreenDevice_(new TppScreenDevice(nullptr)) {
    // The engine listens for two events: pages arriving at a device, and pages the publisher
    // publishes.
    EventMask().set(reportengine::kEventDeviceReceivedPage);
    EventMask().set(reportengine::kEventPagePublished);
    offScreenDevice_->AddEventListener(this);
}

TppTextSearchCustomEngine::~TppTextSearchCustomEngine() = default;

// dismantling_ is set first so that freeing the off-screen device below does not raise the error
// in Notify. Highlights are cleared while the viewer is still set, so the rich-text engine can
// restore the page that the viewer's device shows.
void TppTextSearchCustomEngine::Dismantle() {
    dismantling_ = true;
    ClearHighlights();
    SetViewer(nullptr);
    SetTextSearchSettings(nullptr);
    offScreenDevice_->SetPublisher(nullptr);
    offScreenDevice_->Free();
    pageList_->Free();
    TppCommunicator::Dismantle();
}

bool TppTextSearchCustomEngine::CaseSensitive() const { return settings_ && settings_->CaseSensitive(); }
bool TppTextSearchCustomEngine::WholeWord() const { return settings_ && settings_->WholeWord(); }
bool TppTextSearchCustomEngine::ShowAll() const { return settings_ && settings_->ShowAll(); }

// Each watched communicator that is being destroyed is forgotten here. The off-screen device is
// taken back and refused unless the engine itself is dismantling. Any other communicator is a
// highlight command, and it is dropped from highlights_. Erasing a pointer that is not listed
// changes nothing.
void TppTextSearchCustomEngine::Notify(TppCommunicator* communicator, int operation) {
    TppCommunicator::Notify(communicator, operation);
    if (operation != reportengine::kNotifyDestroying || !communicator) return;
    if (communicator == offScreenDevice_ && !dismantling_) {
        // The destroying state is removed and the link restored, so the device stays usable after
        // the error is thrown.
        communicator->ExcludeState(reportengine::csDestroying);
        LinkNotify(communicator);
        throw ESearchEngineError(
            QStringLiteral("TppTextSearchCustomEngine.Notify: Do not attempt to free the embedded OffScreenDevice."));
    }
    if (communicator == viewerNotifier_) ForgetViewer();
    else if (communicator == static_cast<TppCommunicator*>(publisher_)) publisher_ = nullptr;
    else if (settings_ && communicator == settings_->WalkieTalkie()) settings_ = nullptr;
    else std::erase(highlights_, communicator);
}

void TppTextSearchCustomEngine::EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) {
    TppCommunicator::EventNotify(communicator, eventId, params);
    // RequestPage clears currentPage_ before asking, so this assignment is what tells it that a
    // page arrived.
    if (eventId == reportengine::kEventDeviceReceivedPage && communicator == offScreenDevice_) {
        currentPage_ = PageOfEvent(params);
    } else if (eventId == reportengine::kEventPagePublished && publisher_ &&
               communicator == static_cast<TppCommunicator*>(publisher_) && publisher_->CachePages()) {
        // Published pages are passed to the PageCached hook only while the publisher keeps a page
        // cache.
        PageCached(PageOfEvent(params));
    }
}

// ---- viewer, settings and devices

void TppTextSearchCustomEngine::ForgetViewer() {
    viewer_ = nullptr;
    viewerNotifier_ = nullptr;
    if (publisher_) publisher_->RemoveEventListener(this);
    publisher_ = nullptr;
}

// The old viewer is unlinked and forgotten before the new one is taken. A null viewer leaves the
// engine without viewer and publisher. The viewer's device must already have a publisher.
void TppTextSearchCustomEngine::SetViewer(TppViewer* viewer) {
    if (viewerNotifier_) UnlinkNotify(viewerNotifier_);
    ForgetViewer();
    if (!viewer) return;
    viewer_ = viewer;
    viewerNotifier_ = &viewer->Notifier();
    LinkNotify(viewerNotifier_);
    publisher_ = viewer->ScreenDevice().Publisher();
    if (!publisher_)
        throw ESearchEngineError(QStringLiteral("TppTextSearchCustomEngine.SetViewer: Publisher cannot be nil"));
    publisher_->AddEventListener(this);
    // The off-screen device stays detached until a search step connects it in ApplyDeviceSwitch.
    offScreenDevice_->SetPublisher(nullptr);
}

// The engine links to the settings' walkie-talkie so that Notify can drop the settings when they
// are destroyed.
void TppTextSearchCustomEngine::SetTextSearchSettings(TppTextSearchSettings* settings) {
    if (settings_) UnlinkNotify(settings_->WalkieTalkie());
    settings_ = settings;
    if (settings_) LinkNotify(settings_->WalkieTalkie());
}

TppScreenDevice* TppTextSearchCustomEngine::DisplayDevice() const {
    return viewer_ ? &viewer_->ScreenDevice() : offScreenDevice_;
}

void TppTextSearchCustomEngine::AssignCanvasScale() {
    // Fonts are measured only where the window system's application runs.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw ESearchEngineError(
            QStringLiteral("TppTextSearchCustomEngine.AssignCanvasScale: Must have a non nil canvas."));
    // The measuring image and canvas are made once and reused for every later search. Only the
    // zoom is read again on each call.
    if (!measuringCanvas_) {
        measuringImage_ = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
        measuringCanvas_ = std::make_unique<TCanvas>(measuringImage_.get());
    }
    canvas_ = measuringCanvas_.get();
    ScreenDeviceScales(*DisplayDevice(), horizontalScale_, verticalScale_);
}

// deviceSwitch_ starts at 1, which means the viewer's device is connected. Steps nest: Search
// lowers it to 0, and a RequestPage inside lowers it to -1 and raises it back to 0. The viewer's
// device returns only when the outermost step ends and the value is above 0 again.
void TppTextSearchCustomEngine::EnterSearchStep() {
    --deviceSwitch_;
    ApplyDeviceSwitch();
}

void TppTextSearchCustomEngine::LeaveSearchStep() {
    ++deviceSwitch_;
    ApplyDeviceSwitch();
}

void TppTextSearchCustomEngine::ApplyDeviceSwitch() {
    // Without a viewer or publisher there is nothing to switch. Search then finds the off-screen
    // device without a publisher and reports that.
    if (!viewer_ || !publisher_) return;
    TppScreenDevice& viewerDevice = viewer_->ScreenDevice();
    // Every screen device is detached from the publisher, so that only one device at a time
    // receives the pages.
    for (int i = publisher_->GetDeviceCount() - 1; i >= 0; --i)
        if (auto* device = dynamic_cast<TppScreenDevice*>(publisher_->GetDevice(i))) device->SetPublisher(nullptr);
    if (deviceSwitch_ > 0) {
        viewerDevice.SetPublisher(publisher_);
    } else {
        offScreenDevice_->SetPublisher(publisher_);
        // The zoom is taken again because DisplayDevice, which supplies it, may have changed.
        AssignCanvasScale();
    }
}

// The search step is left on both the normal and the failing path, so a throwing request does not
// leave the viewer's device disconnected.
TppPage* TppTextSearchCustomEngine::RequestPage(int pageNo) {
    EnterSearchStep();
    currentPage_ = nullptr;
    try {
        offScreenDevice_->PageRequest().SetPageSetting(psSinglePage);
        offScreenDevice_->PageRequest().SetPageRequested(pageNo);
        offScreenDevice_->RequestPages();
    } catch (...) {
        LeaveSearchStep();
        throw;
    }
    LeaveSearchStep();
    // The device keeps its own copy of the page it received: the published one may be gone already.
    if (!currentPage_ || !offScreenDevice_->RequestedPage()) return nullptr;
    // The page returned is the device's copy. A later request replaces it, so callers use it
    // before asking for the next page.
    currentPage_ = offScreenDevice_->GetPage();
    return currentPage_;
}

void TppTextSearchCustomEngine::ProgressEvent() { BroadcastEvent(this, reportengine::kEventSearchProgress, nullptr); }

void TppTextSearchCustomEngine::ProcessMessages() {
    // Often enough for Cancel and the window to answer at once; asking the window system after every command
    // of every page would cost more than the search itself.
    static QElapsedTimer sinceLast;
    // The timer is shared by all engines. The first call always processes events, because the
    // timer is not yet started.
    if (!QCoreApplication::instance() || (sinceLast.isValid() && sinceLast.elapsed() < kMessageIntervalMs)) return;
    QCoreApplication::processEvents();
    sinceLast.start();
}

// ---- searching

bool TppTextSearchCustomEngine::SearchPage(TppPage* page, const QString& text) {
    // SearchPage sets searchText_ and the zoom, and raises highestPageSearched_ even for a page
    // that is already listed.
    if (!page)
        throw ESearchEngineError(
            QStringLiteral("TppSearchEngine.Search: Must pass a non-nil page object from page cache."));
    searchText_ = text;
    AssignCanvasScale();
    highestPageSearched_ = std::max(highestPageSearched_, page->AbsolutePageNo);
    // A page already in the list counts as found and is not searched again, so its occurrences are
    // not duplicated.
    for (int i = 0; i < pageList_->Count(); ++i)
        if (pageList_->Pages(i)->PageNo == page->AbsolutePageNo) return true;
    // This is recorded before the commands are walked, so it holds even when the page has no
    // match.
    allPagesSearched_ = page->LastPage;

    reportengine::EnginePtr<TppTextSearchPage> searchPage;
    try {
        // Only draw commands whose class has a registered highlighter are searched. Cancelling
        // stops the walk between commands.
        for (int index = 0; index < page->GetDrawCommandCount() && !cancelled_; ++index) {
            TppDrawCommand* command = page->GetDrawCommand(index);
            if (!TppTextSearchDrawCommandHighlightRegistry::IsRegistered(command->ClassType())) continue;
            TppTextSearchOccurrenceList found;
            try {
                BuildSearchOccurrenceList(command, index, found, text);
            } catch (...) {
                // The occurrences built so far are owned by no one yet, so they are freed before
                // the error is passed on.
                for (TppTextSearchOccurrence* occurrence : found) occurrence->Free();
                throw;
            }
            for (TppTextSearchOccurrence* occurrence : found) {
                // The search page is made at the first occurrence, so a page without matches never
                // joins the list.
                if (!searchPage) {
                    searchPage.reset(new TppTextSearchPage(nullptr));
                    ProgressEvent();
                }
                searchPage->Add(occurrence);
                ProgressEvent();
            }
            ProcessMessages();
        }
    } catch (const ESearchEngineError&) {
        // A page that cannot be read is a page without matches.
        return false;
    }
    // A cancelled page is not added, even when it had matches.
    if (cancelled_ || !searchPage) return false;
    searchPage->PageNo = page->AbsolutePageNo;
    // Occurrences are sorted before the page joins the list that the moves step through.
    searchPage->Sort();
    pageList_->Add(searchPage.release());
    ProgressEvent();
    return true;
}

bool TppTextSearchCustomEngine::Search(const QString& text) {
    // The search step is entered first, so the off-screen device is connected to the publisher
    // before any page is asked for.
    EnterSearchStep();
    bool found = false;
    try {
        if (!viewer_)
            throw ESearchEngineError(QStringLiteral(
                "TppTextSearchCustomEngine.Search: Must assign a non-nil viewer from the device in order to search."));
        cancelled_ = false;
        AssignCanvasScale();
        searchText_ = text;
        // Each search starts with an empty list and no current occurrence. startingPageNo_ and
        // highestPageSearched_ carry over.
        pageList_->Clear();
        currentOccurrence_ = nullptr;
        if (!offScreenDevice_->Publisher())
            throw ESearchEngineError(
                QStringLiteral("TppTextSearchEngine.Search: The publisher is nil because the off screen device has "
                               "been deactivated."));
        int firstFound = -1;
        // The cache is searched first when it holds at least startingPageNo_ pages. For example,
        // with startingPageNo_ 1 and 5 cached pages without a match, the report not complete, the
        // search goes on by requesting page 6 onward.
        if (publisher_->CachePages() && publisher_->GetCachedPageCount() >= startingPageNo_) {
            firstFound = SearchCachedPages();
            if (firstFound == -1 && !allPagesSearched_) {
                startingPageNo_ = publisher_->GetCachedPageCount() + 1;
                firstFound = SearchRequestedPages();
            }
        } else {
            firstFound = SearchRequestedPages();
        }
        pageToShow_ = firstFound;
        // After a cancel, the viewer stays on its own page.
        if (cancelled_) pageToShow_ = viewer_->GetAbsolutePageNo();
        found = !cancelled_ && firstFound != -1;
    } catch (...) {
        LeaveSearchStep();
        throw;
    }
    LeaveSearchStep();
    // The page turn waits until the step has ended, so the viewer's device is connected again when
    // it draws.
    if (found && pageToShow_ != viewer_->GetAbsolutePageNo()) viewer_->GotoPage(pageToShow_);
    return found;
}

int TppTextSearchCustomEngine::SearchCachedPages() {
    // The cache counts as complete when its last page is the report's last page.
    const int count = publisher_->GetCachedPageCount();
    TppPage* lastCached = publisher_->GetCachedPage(count - 1);
    const bool complete = lastCached && lastCached->LastPage;
    int firstFound = -1;
    for (int i = 0; i < count && !cancelled_; ++i) {
        TppPage* page = publisher_->GetCachedPage(i);
        if (!page || page->AbsolutePageNo < startingPageNo_) continue;
        if (SearchPage(page, searchText_) && firstFound == -1) firstFound = page->AbsolutePageNo;
        ProcessMessages();
        // With an incomplete cache, the search stops at the first page with a match. With a
        // complete one, every cached page is searched, so the found count covers the whole report.
        if (firstFound != -1 && !complete) break;
    }
    if (complete && !cancelled_) allPagesSearched_ = true;
    return firstFound;
}

int TppTextSearchCustomEngine::SearchRequestedPages() {
    const int shown = viewer_->GetAbsolutePageNo();
    // With no page on display, nothing is requested and the search finds nothing.
    if (shown <= 0) return -1;
    for (int pageNo = startingPageNo_; !cancelled_; ++pageNo) {
        // The page on display is searched as the viewer holds it.
        TppPage* page = pageNo == shown ? &viewer_->GetCurrentPage() : RequestPage(pageNo);
        if (!page)
            throw ESearchEngineError(
                QStringLiteral("TppTextSearchCustomEngine.SearchRequestedPages: Requested page is nil."));
        // LastPage is read before SearchPage, and a match returns at once. The walk ends at a
        // match, at the report's last page, or on cancel.
        const bool last = page->LastPage;
        const bool found = SearchPage(page, searchText_);
        ProcessMessages();
        if (found) return pageNo;
        if (last) break;
    }
    return -1;
}

// The walk starts from the page after the one on display. For example, from page 3 without
// stopAtFirst, with matches on 5 and 7 and page 8 last, the result is 7 and page 3 is requested
// again. With stopAtFirst it stops at 5 and answers 5.
int TppTextSearchCustomEngine::NavigateForward(const QString& text, bool stopAtFirst) {
    if (!viewer_)
        throw ESearchEngineError(
            QStringLiteral("TppTextSearchCustomEngine.NavigateForward: Cannot request pages when the viewer is nil."));
    const int start = viewer_->GetAbsolutePageNo();
    int pageNo = start;
    bool last = viewer_->GetCurrentPage().LastPage;
    int result = 0;
    bool stopped = false;
    // A page on display that is already the last page means nothing is searched, and the result is
    // 0.
    while (!last && !stopped && !cancelled_) {
        TppPage* page = RequestPage(pageNo + 1);
        if (!page)
            throw ESearchEngineError(
                QStringLiteral("TppTextSearchCustomEngine.SearchRequestedPages: Requested page is nil."));
        pageNo = page->AbsolutePageNo;
        last = page->LastPage;
        if (SearchPage(page, text)) {
            if (result == 0 || !stopAtFirst) result = pageNo;
            stopped = stopAtFirst;
        }
        ProcessMessages();
    }
    if (cancelled_) return start;
    // The last page of the walk is the off-screen device's, not the viewer's; bring the device back.
    if (!stopped) RequestPage(start);
    return result;
}

void TppTextSearchCustomEngine::CancelSearch() {
    // cancelled_ is set first, so the search loops stop at their next check. ProcessMessages lets
    // the click that calls this run in the middle of a search. The flag stays set until the next
    // Search.
    cancelled_ = true;
    if (!publisher_)
        throw ESearchEngineError(QStringLiteral(
            "TppTextSearchCustomEngine.CancelSearch: Publisher is nil and cannot cancel the search cleanly."));
    // The publisher is cancelled only while the off-screen device is connected, that is, during a
    // search step.
    if (offScreenDevice_->Publisher()) publisher_->Cancel();
    offScreenDevice_->CancelReport();
    Reset();
}

// Reset keeps the viewer, the settings, startingPageNo_ and the cancel flag.
void TppTextSearchCustomEngine::Reset() {
    canvas_ = nullptr;
    horizontalScale_ = verticalScale_ = 1.0;
    highestPageSearched_ = 0;
    ClearHighlights();
    pageList_->Clear();
    allPagesSearched_ = false;
    searchText_.clear();
    currentOccurrence_ = nullptr;
    pageToShow_ = -1;
}

// ---- moving among the occurrences

int TppTextSearchCustomEngine::GetCurrentPageNo() const { return pageList_->CurrentPageNo(); }

int TppTextSearchCustomEngine::GetFoundCount() const { return pageList_->TotalCount(); }

// Each move runs its Before hook while the old occurrence is still current, then takes the list's
// new current occurrence.
bool TppTextSearchCustomEngine::FirstOccurrence() {
    BeforeMoveBack();
    const bool found = pageList_->FirstOccurrence();
    currentOccurrence_ = pageList_->CurrentOccurrence();
    return found;
}

bool TppTextSearchCustomEngine::LastOccurrence() {
    BeforeMoveForward();
    const bool found = pageList_->LastOccurrence();
    currentOccurrence_ = pageList_->CurrentOccurrence();
    return found;
}

bool TppTextSearchCustomEngine::NextOccurrence() {
    BeforeMoveForward();
    const bool found = pageList_->NextOccurrence();
    currentOccurrence_ = pageList_->CurrentOccurrence();
    return found;
}

bool TppTextSearchCustomEngine::PriorOccurrence() {
    BeforeMoveBack();
    const bool found = pageList_->PriorOccurrence();
    currentOccurrence_ = pageList_->CurrentOccurrence();
    return found;
}

// The direction comes from the current page. An equal or lower page number counts as moving back.
bool TppTextSearchCustomEngine::GotoPageOccurrence(int pageNo) {
    if (GetCurrentPageNo() < pageNo) BeforeMoveForward();
    else BeforeMoveBack();
    pageList_->GotoPage(pageNo);
    currentOccurrence_ = pageList_->CurrentOccurrence();
    return currentOccurrence_ != nullptr;
}

int TppTextSearchCustomEngine::ResetSearchIndex(int overallIndex) {
    const int index = pageList_->ResetSearchIndex(overallIndex);
    currentOccurrence_ = pageList_->CurrentOccurrence();
    return index;
}

// ---- engine registry

TppTextSearchCustomEngine* TppTextSearchEngineClass::Create() const {
    // A class that creates something other than a search engine gives null.
    return dynamic_cast<TppTextSearchCustomEngine*>(Class->Create(nullptr));
}

namespace {

// The list lives inside a function, so it exists before any registration made during static
// initialisation.
std::vector<const TppTextSearchEngineClass*>& EngineClassList() {
    static std::vector<const TppTextSearchEngineClass*> list;
    return list;
}

}  // namespace

void TppTextSearchEngineRegistry::Register(const TppTextSearchEngineClass* engineClass) {
    if (!engineClass)
        throw ESearchError(QStringLiteral("TppTextSearchEngineRegistry.Register: Cannot register a nil class"));
    auto& list = EngineClassList();
    // A class registered twice is listed once.
    if (std::find(list.begin(), list.end(), engineClass) == list.end()) list.push_back(engineClass);
}

void TppTextSearchEngineRegistry::UnRegister(const TppTextSearchEngineClass* engineClass) {
    if (!engineClass)
        throw ESearchError(QStringLiteral("TppTextSearchEngineRegistry.UnRegister: Cannot unregister a nil class"));
    // A class that is not listed is ignored.
    std::erase(EngineClassList(), engineClass);
}

const TppTextSearchEngineClass* TppTextSearchEngineRegistry::FindEngineClass(const QString& description) {
    const TppTextSearchEngineClass* found = nullptr;
    for (const TppTextSearchEngineClass* engineClass : EngineClassList())
        if (engineClass->GetDescription() == description) found = engineClass;
    return found;
}
