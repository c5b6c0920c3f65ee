// The standard preview: the viewer's events turned into toolbar states, the actions of the buttons and keys,
// the outline shown when the report allows one, and the status bar's panels.
#include "reportengine/viewer/ppPreview.h"

#include "controls/edit/WwComboButton.h"
#include "platform/rtl/NumberParse.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Splitter.h"
#include "reportengine/core/ppDrwCmdOutline.h"
#include "reportengine/core/ppOutlineReportSettings.h"
#include "reportengine/core/ppProd.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/viewer/ppOutlineViewer.h"
#include "reportengine/viewer/ppPreviewIcons.h"
#include "reportengine/viewer/ppPreviewPlugIn.h"
#include "reportengine/viewer/ppViewr.h"

#include <QCursor>
#include <QFontMetrics>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Refreshes the mouse cursor's shape at once.
void RefreshCursor() { QCursor::setPos(QCursor::pos()); }

// Reports wheel turns over a widget.
class WheelWatcher : public QObject {
public:
    // Parented to the watched widget, so it is destroyed with it.
    WheelWatcher(QWidget& watched, std::function<void(int)> onWheel) : QObject(&watched), onWheel_(std::move(onWheel)) {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every wheel event is consumed and only its vertical delta is passed on; all other events
        // pass through.
        if (event->type() != QEvent::Wheel) return false;
        ui::Dispatch(this, [&] { onWheel_(static_cast<QWheelEvent*>(event)->angleDelta().y()); });
        return true;
    }

private:
    std::function<void(int)> onWheel_;
};

}  // namespace

void FillPanelWith(TPanel& panel, QWidget& child) {
    // The child fills the panel now and after each resize. Any earlier OnResize of the panel is
    // replaced.
    child.setParent(&panel);
    child.setGeometry(panel.rect());
    panel.OnResize = [&panel, &child](QObject*) { child.setGeometry(panel.rect()); };
}

namespace {

// The search panel across the top of the left panel while it shows, the outline in the room below it.
void StackLeftPanel(TPanel& left, QWidget& search, QWidget& outline) {
    // isVisibleTo asks relative to the panel, so the layout holds while the panel itself is
    // hidden. A panel 300 high with a search panel 78 high puts the outline at 78 with height 222;
    // with search hidden it gets all 300. The max keeps the height at 0 when the panel is shorter
    // than the search panel.
    const int top = search.isVisibleTo(&left) ? search.height() : 0;
    if (top > 0) search.setGeometry(0, 0, left.width(), search.height());
    outline.setGeometry(0, top, left.width(), std::max(0, left.height() - top));
}

}  // namespace

// ---- TppCustomPreview

TppCustomPreview::TppCustomPreview(QWidget& owner) : owner_(owner), listener_(new TppCommunicator(nullptr)) {
    // The viewer sits in a borderless panel that fills the owner's client area, and FillPanelWith
    // keeps it the panel's size.
    auto* host = new TPanel(&owner);
    host->SetName(QStringLiteral("ViewerPanel"));
    host->SetBevelOuter(bvNone);
    host->SetAlign(alClient);
    viewer_ = new TppViewer(host);
    FillPanelWith(*host, *viewer_);
    // The listener's mask takes these event ids. EventNotify acts on the ids its switch names and
    // ignores any other.
    for (const int id : {94, 95, 96, 97, 113, 102, 103}) listener_->EventMask().set(size_t(id));
    listener_->OnEventNotify = [this](TppCommunicator*, TppCommunicator*, int eventId, TraParamList*) {
        EventNotify(eventId);
    };
    // The listener is registered on the viewer's notifier here and removed in the destructor.
    viewer_->Notifier().AddEventListener(listener_.get());
}

TppCustomPreview::~TppCustomPreview() { viewer_->Notifier().RemoveEventListener(listener_.get()); }

void TppCustomPreview::EventNotify(int eventId) {
    switch (eventId) {
        case reportengine::kEventViewerPageChange: PageChangeEvent(); break;
        case reportengine::kEventViewerPrintStateChange: PrintStateChangeEvent(); break;
        case reportengine::kEventViewerStatusChange: StatusChangeEvent(); break;
        case reportengine::kEventViewerReset: ResetEvent(); break;
        case reportengine::kEventViewerMouseDown: MouseDownEvent(); break;
        case reportengine::kEventSearchVisibilityApplied: UpdateLeftPanel(); break;
        case reportengine::kEventSearchActionDone: RestoreFocus(); break;
        default: break;
    }
}

void TppCustomPreview::CreateSearchPreview() {
    // Created at most once. The plug-in may return none, and then search stays off. Its notifier
    // feeds the same listener, so its events reach EventNotify too.
    if (searchPreview_) return;
    searchPreview_ = TppPreviewPlugIn::CreateSearchPreview(*this);
    if (searchPreview_) searchPreview_->Notifier().AddEventListener(listener_.get());
}

void TppCustomPreview::StatusChangeEvent() {
    // While the viewer is busy, the first panel shows its status.
    if (viewer_->GetBusy() && statusBar_ && statusBar_->PanelCount() > 0)
        statusBar_->SetPanelText(0, viewer_->GetStatus());
    // When there is a search preview, it manages the bar and the panel setup below is skipped.
    if (searchPreview_) {
        searchPreview_->HandleStatusBar();
        return;
    }
    if (!statusBar_) return;
    // A simple-panel bar is refused with ESearchError. Otherwise the bar is grown to at least two
    // panels, a new first one 275 wide and a new second one 0 wide, and the first is set to 275
    // even when it already existed.
    if (statusBar_->SimplePanel())
        throw ESearchError(
            QStringLiteral("TppCustomPreview.StatusChangeEvent: Must have a non-SimplePanel status bar."));
    while (statusBar_->PanelCount() < 2) statusBar_->AddPanel(statusBar_->PanelCount() == 0 ? 275 : 0);
    statusBar_->SetPanelWidth(0, 275);
}

void TppCustomPreview::ToggleTextSearch() {
    if (searchPreview_) searchPreview_->ToggleTextSearch();
}

void TppCustomPreview::BeforePreview() {
    // The report is cached for the run; PrintReport and CancelPreview do nothing without it.
    report_ = viewer_->Report();
    cancelled_ = false;
}

void TppCustomPreview::AfterPreview() {
    // The screen device is switched off here; TppPreview turns it on in BeforePreview.
    viewer_->ScreenDevice().SetActive(false);
    if (searchPreview_) searchPreview_->AfterPreview();
    report_ = nullptr;
}

void TppCustomPreview::SearchAction() {
    if (!searchPreview_) return;
    // Acts as a toggle: a running search is cancelled quietly; otherwise the search toolbar is
    // reset and enabled.
    if (searchPreview_->IsSearchActive()) {
        searchPreview_->CancelQuietly();
    } else {
        searchPreview_->ResetToolbar();
        searchPreview_->EnableToolbar(true);
    }
}

void TppCustomPreview::CancelPreview() {
    // Only a report that is printing can be cancelled. cancelled_ then makes TppPreview's
    // PageChangeEvent ignore page changes until the next BeforePreview.
    if (!report_ || !report_->Printing()) return;
    viewer_->Cancel();
    cancelled_ = true;
}

void TppCustomPreview::PerformPreviewAction(int action) {
    // The search preview hears of every action before and after, including ids the switch ignores.
    if (searchPreview_) searchPreview_->BeforePreviewAction(action);
    switch (action) {
        case paPrint: PrintReport(); break;
        case paAutoSearch: viewer_->AutoSearch(); break;
        case paTextSearch: ToggleTextSearch(); break;
        case paWholePage: SetZoomSetting(zsWholePage); break;
        case paPageWidth: SetZoomSetting(zsPageWidth); break;
        case pa100Percent: SetZoomSetting(zs100Percent); break;
        case paFirst: viewer_->FirstPage(); break;
        case paPrior: viewer_->PriorPage(); break;
        case paNext: viewer_->NextPage(); break;
        case paLast: viewer_->LastPage(); break;
        case paCancel: CancelPreview(); break;
        case paClose:
            if (OnClose) OnClose();
            break;
        default: break;
    }
    if (searchPreview_) searchPreview_->AfterPreviewAction(action);
}

void TppCustomPreview::PrintReport() {
    if (report_) viewer_->Print();
}

void TppCustomPreview::SetZoomSetting(TppZoomSettingType value) { viewer_->SetZoomSetting(value); }

void TppCustomPreview::KeyDown(Word& key, TShiftState shift) {
    // With Ctrl held, only the four paging keys act and every other key is ignored, so Ctrl+Escape
    // does not close.
    if (shift.Contains(ssCtrl)) {
        switch (key) {
            case VK_PRIOR: viewer_->PriorPage(); break;
            case VK_NEXT: viewer_->NextPage(); break;
            case VK_END: viewer_->LastPage(); break;
            case VK_HOME: viewer_->FirstPage(); break;
            default: break;
        }
        return;
    }
    // Page Up and Up share one scroll, as do Page Down and Down; the key is not cleared after
    // handling.
    switch (key) {
        case VK_ESCAPE: PerformPreviewAction(paClose); break;
        case VK_PRIOR:
        case VK_UP: viewer_->Scroll(0); break;
        case VK_NEXT:
        case VK_DOWN: viewer_->Scroll(1); break;
        case VK_LEFT: viewer_->Scroll(2); break;
        case VK_RIGHT: viewer_->Scroll(3); break;
        default: break;
    }
}

void TppCustomPreview::GotoPage(int pageNo) {
    // The search preview is told the target page first.
    if (searchPreview_) searchPreview_->BeforeGotoPage(pageNo);
    viewer_->GotoPage(pageNo);
}

void TppCustomPreview::SetZoomPercentage(int value) {
    viewer_->SetZoomPercentage(value);
    // Refreshes the page and zoom display after the change.
    PageChangeEvent();
}

// ---- TppPreview

TppPreview::TppPreview(QWidget& owner) : TppCustomPreview(owner), outlineListener_(new TppCommunicator(nullptr)) {
    // The panels come first because the toolbar and outline are parented to them. The splitter is
    // added after the outline and starts at its width, which is also its minimum. The screen
    // device stays off until BeforePreview, and UpdateLeftPanel hides the left panel because the
    // outline starts hidden.
    CreatePanels();
    CreateToolbar();
    CreateOutlineViewer();
    splitter_ = new TSplitter(&owner);
    splitter_->SetName(QStringLiteral("OutlineSplitter"));
    splitter_->SetAlign(alLeft);
    splitter_->SetLeft(outlineViewer_->width());
    splitter_->MinSize = outlineViewer_->width();
    Viewer().ScreenDevice().SetActive(false);
    UpdateLeftPanel();
}

// Unhooks from the outline's notifier.
TppPreview::~TppPreview() { outlineViewer_->Notifier().RemoveEventListener(outlineListener_.get()); }

// The left panel holds the outline and later the search panel. Inside the 26-high toolbar, a 550
// by 26 strip holds the buttons and edits.
void TppPreview::CreatePanels() {
    leftPanel_ = new TPanel(&Owner());
    leftPanel_->SetName(QStringLiteral("LeftPanel"));
    leftPanel_->SetBevelOuter(bvNone);
    leftPanel_->SetShowHint(true);
    leftPanel_->SetWidth(125);
    leftPanel_->SetAlign(alLeft);
    toolbar_ = new TPanel(&Owner());
    toolbar_->SetName(QStringLiteral("Toolbar"));
    toolbar_->SetBevelOuter(bvNone);
    toolbar_->SetShowHint(true);
    toolbar_->SetHeight(26);
    toolbar_->SetAlign(alTop);
    buttonStrip_ = new TPanel(toolbar_);
    buttonStrip_->SetName(QStringLiteral("ButtonStrip"));
    buttonStrip_->SetBevelOuter(bvNone);
    buttonStrip_->SetBounds(0, 0, 550, 26);
}

TwwComboButton* TppPreview::AddButton(int action, int left) {
    // The action is stored as the tag, which ToolButtonClick reads back, and the button is filed
    // under its action in buttons_.
    auto* button = new TwwComboButton(buttonStrip_);
    button->SetFlat(true);
    button->SetBounds(left, 2, 23, 22);
    button->SetTag(action);
    button->SetShowHint(true);
    button->OnClick = [this](QObject* sender) { ToolButtonClick(sender); };
    buttons_[action] = button;
    return button;
}

void TppPreview::CreateToolbar() {
    // Mask edits of up to five characters, kept out of the tab order, whose key-downs go through
    // EditKeyDown like the hidden edit's.
    const auto makeEdit = [this](const char* name, const QString& mask, int left) {
        auto* edit = new TMaskEdit(buttonStrip_);
        edit->SetName(QLatin1String(name));
        edit->SetEditMask(mask);
        edit->SetMaxLength(5);
        edit->SetTabStop(false);
        edit->SetBounds(left, 2, 37, 22);
        edit->OnKeyDown = [this](QObject*, Word& key, TShiftState shift) { EditKeyDown(key, shift); };
        return edit;
    };
    AddButton(paPrint, 2)->SetGlyph(PreviewGlyph<TppPrinterIcon>());
    // Positions step by the print button's width, 23 as AddButton sets it. With that, auto search
    // sits at 48, the zoom buttons at 117, 140 and 163, and the zoom edit at 191. First and prior
    // follow at 251 and 274, the page edit at 305, next and last at 350 and 373, and the cancel
    // button at 442.
    const int width = buttons_[paPrint]->Width();
    TwwComboButton* autoSearch = AddButton(paAutoSearch, 2 + 2 * width);
    autoSearch->SetGlyph(PreviewGlyph<TppAutoSearchIcon>());
    autoSearch->Hide();
    // Text search sits at a fixed 77, outside the width steps. Both search buttons stay hidden
    // until BeforePreview decides.
    TwwComboButton* textSearch = AddButton(paTextSearch, 77);
    // Group 2 with all-up allowed makes this a toggle that can be released. The zoom buttons share
    // group 1, so one of them is down at a time, whole page at the start.
    textSearch->SetGroupIndex(2);
    textSearch->SetAllowAllUp(true);
    textSearch->SetHint(EngineText(1054));
    textSearch->Hide();
    int left = autoSearch->Left() + 3 * width;
    for (const int action : {paWholePage, paPageWidth, pa100Percent}) {
        AddButton(action, left)->SetGroupIndex(1);
        left += width;
    }
    buttons_[paWholePage]->SetGlyph(PreviewGlyph<TppZoomWholePageIcon>());
    buttons_[paPageWidth]->SetGlyph(PreviewGlyph<TppZoomPageWidthIcon>());
    buttons_[pa100Percent]->SetGlyph(PreviewGlyph<TppZoom100PercentIcon>());
    buttons_[paWholePage]->SetDown(true);
    zoomEdit_ = makeEdit("ZoomEdit", QStringLiteral("999\\ %;0; "), left + 5);
    zoomEdit_->OnKeyPress = [this](QObject*, QChar& key) { ZoomEditKeyPress(key); };
    left = zoomEdit_->Left() + zoomEdit_->Width() + width;
    AddButton(paFirst, left)->SetGlyph(PreviewGlyph<TppFirstIcon>());
    AddButton(paPrior, left + width)->SetGlyph(PreviewGlyph<TppPriorIcon>());
    pageEdit_ = makeEdit("PageEdit", QStringLiteral("99999;0; "), left + 2 * width + 8);
    pageEdit_->OnKeyPress = [this](QObject*, QChar& key) { PageEditKeyPress(key); };
    left = pageEdit_->Left() + pageEdit_->Width() + 8;
    AddButton(paNext, left)->SetGlyph(PreviewGlyph<TppNextIcon>());
    AddButton(paLast, left + width)->SetGlyph(PreviewGlyph<TppLastIcon>());
    cancelButton_ = new TButton(buttonStrip_);
    cancelButton_->SetName(QStringLiteral("CancelButton"));
    cancelButton_->SetCaption(EngineText(5));
    cancelButton_->SetTabStop(false);
    cancelButton_->SetBounds(buttons_[paLast]->Left() + 3 * width, 0, 54, 25);
    cancelButton_->SetTag(paCancel);
    cancelButton_->OnClick = [this](QObject* sender) { ToolButtonClick(sender); };
    // A zero-size edit that takes the focus in RestoreFocus, so keys reach EditKeyDown and wheel
    // turns reach MouseWheel.
    hiddenEdit_ = new TppEdit(&Owner());
    hiddenEdit_->SetName(QStringLiteral("FocusEdit"));
    hiddenEdit_->SetBounds(0, 0, 0, 0);
    hiddenEdit_->OnKeyDown = [this](QObject*, Word& key, TShiftState shift) { EditKeyDown(key, shift); };
    hiddenEdit_->OnKeyPress = [this](QObject*, QChar& key) { HiddenEditKeyPress(key); };
    // The watcher is parented to the edit and lives as long as it.
    new WheelWatcher(*hiddenEdit_, [this](int delta) { MouseWheel(delta); });
}

void TppPreview::CreateOutlineViewer() {
    outlineViewer_ = new TppOutlineViewer(leftPanel_);
    FillPanelWith(*leftPanel_, *outlineViewer_);
    outlineViewer_->SetViewer(&Viewer());
    // The outline starts hidden; BeforePreview shows it when the report allows.
    outlineViewer_->setVisible(false);
    // The outline listener hears only the visibility event, which EventNotify handles.
    outlineListener_->EventMask().set(reportengine::kEventOutlineVisibility);
    outlineListener_->OnEventNotify = [this](TppCommunicator*, TppCommunicator*, int eventId, TraParamList*) {
        EventNotify(eventId);
    };
    outlineViewer_->Notifier().AddEventListener(outlineListener_.get());
}

TwwComboButton& TppPreview::Button(TppPreviewAction action) const { return *buttons_[action]; }

void TppPreview::EventNotify(int eventId) {
    // Everything but the outline's visibility goes to the base handler.
    if (eventId != reportengine::kEventOutlineVisibility) {
        TppCustomPreview::EventNotify(eventId);
        return;
    }
    SyncOutline();
    UpdateLeftPanel();
}

void TppPreview::SyncOutline() {
    // There is nothing to follow while the outline is hidden.
    if (!GetOutlineVisible()) return;
    outlineViewer_->SyncToPage(Viewer().GetCurrentPage());
    outlineViewer_->ScrollToPage(Viewer().GetAbsolutePageNo());
}

// ---- keys and edits

void TppPreview::EditKeyDown(Word& key, TShiftState shift) {
    KeyDown(key, shift);
    RefreshCursor();
}

void TppPreview::HiddenEditKeyPress(QChar& key) {
    // Enter is swallowed by turning it into a null character.
    if (key == QChar(VK_RETURN)) key = QChar();
}

void TppPreview::MouseWheel(int delta) {
    QScrollBar* bar = Viewer().ScrollBox().verticalScrollBar();
    // Subtracting makes a turn away from the user scroll up; one notch of 120 moves the bar by 24.
    bar->setValue(bar->value() - delta / 5);
}

void TppPreview::PageEditKeyPress(QChar& key) {
    // Only Enter acts. It is cleared so the edit does not process it further, then the trimmed
    // text goes to GotoPage, so "12" shows page 12.
    if (key != QChar(VK_RETURN)) return;
    key = QChar();
    GotoPage(StrToInt(pageEdit_->Text().trimmed()));
}

void TppPreview::ZoomEditKeyPress(QChar& key) {
    if (key != QChar(VK_RETURN)) return;
    key = QChar();
    int percent = 100;
    // Unreadable text, such as an empty edit, zooms to 100 percent.
    if (!TryStrToInt(zoomEdit_->Text().trimmed(), percent)) percent = 100;
    SetZoomPercentage(percent);
}

void TppPreview::ToolButtonClick(QObject* sender) {
    TControl* control = FindControl(qobject_cast<QWidget*>(sender));
    if (!control) return;
    int action = control->Tag();
    const bool restarting = SearchPreview() && SearchPreview()->IsRestarting();
    // The cancel button doubles as close: when the viewer is idle and no search is restarting, its
    // click closes the preview.
    if (action == paCancel && !Viewer().GetBusy() && !restarting) action = paClose;
    PerformPreviewAction(action);
    // Focus goes back to the hidden edit so keys keep reaching the preview after a click.
    RestoreFocus();
}

// ---- actions

void TppPreview::PerformPreviewAction(int action) {
    TppCustomPreview::PerformPreviewAction(action);
    // The hint is read after the toggle, so it describes the button's new state.
    if (action == paTextSearch)
        buttons_[paTextSearch]->SetHint(EngineText(buttons_[paTextSearch]->Down() ? 1055 : 1054));
}

void TppPreview::SetZoomSetting(TppZoomSettingType value) {
    TppCustomPreview::SetZoomSetting(value);
    // The edit shows the zoom the viewer computed for the chosen setting.
    zoomEdit_->SetText(QString::number(Viewer().GetCalculatedZoom()));
    if (StatusBar()) StatusBar()->SetFocus();
}

void TppPreview::ShowZoomSetting() {
    const TppZoomSettingType setting = Viewer().ZoomSetting();
    // Only the button of the current setting stays down; a setting matching none of the three
    // leaves all of them up.
    buttons_[paWholePage]->SetDown(setting == zsWholePage);
    buttons_[paPageWidth]->SetDown(setting == zsPageWidth);
    buttons_[pa100Percent]->SetDown(setting == zs100Percent);
}

void TppPreview::RestoreFocus() {
    if (hiddenEdit_->CanFocus()) hiddenEdit_->SetFocus();
}

// ---- the preview's run

void TppPreview::UpdateOutlineAllowed() {
    // The report's class is asked by property name. An OutlineSettings object allows the outline
    // when it is both enabled and visible; a missing or other-typed object forbids it. Without
    // that property, OutlineExists decides, negated by SuppressOutline when present: OutlineExists
    // true with no SuppressOutline allows it. A class with neither forbids it.
    const reportengine::EngineClass& reportClass = Report()->ClassType();
    if (const auto* property = reportClass.FindProperty(QStringLiteral("OutlineSettings"))) {
        auto* settings =
            dynamic_cast<TppOutlineReportSettings*>(property->read(*Report()).value<reportengine::EngineObject*>());
        outlineAllowed_ = settings && settings->Enabled() && settings->Visible();
    } else if (const auto* exists = reportClass.FindProperty(QStringLiteral("OutlineExists"))) {
        const auto* suppress = reportClass.FindProperty(QStringLiteral("SuppressOutline"));
        outlineAllowed_ = exists->read(*Report()).toBool() && !(suppress && suppress->read(*Report()).toBool());
    } else {
        outlineAllowed_ = false;
    }
}

void TppPreview::BeforePreview() {
    // initializing_ keeps UpdateLeftPanel from reapplying the zoom while the run is set up.
    initializing_ = true;
    TppCustomPreview::BeforePreview();
    Viewer().ScreenDevice().SetActive(true);
    if (Report() && Report()->TextSearchSettings()->Enabled()) {
        CreateSearchPreview();
        if (SearchPreview()) SearchPreview()->Setup(Viewer(), StatusBar(), *Report()->TextSearchSettings());
    }
    if (SearchPreview()) {
        PlaceSearchPanel();
        try {
            // A search error on start goes to the application's handler, and the preview goes on
            // without stopping.
            SearchPreview()->Start();
        } catch (const ESearchError&) {
            Application->HandleException(nullptr);
        }
    }
    // Paging stays off until the first PageChangeEvent sets it from the page's first and last
    // flags.
    for (const int action : {paFirst, paPrior, paNext, paLast}) buttons_[action]->SetEnabled(false);
    ShowZoomSetting();
    buttons_[paAutoSearch]->SetVisible(Report() && Report()->ShowAutoSearchDialog);
    // Without a text search panel class there is nothing the button could show.
    buttons_[paTextSearch]->SetVisible(SearchPreview() && Report()->TextSearchSettings()->Enabled());
    // The outline is emptied, then shown or hidden as the report allows.
    outlineViewer_->Clear();
    if (Report()) UpdateOutlineAllowed();
    else outlineAllowed_ = false;
    SetOutlineVisible(outlineAllowed_);
    StatusChangeEvent();
    initializing_ = false;
}

void TppPreview::AfterPreview() { TppCustomPreview::AfterPreview(); }

void TppPreview::PageChangeEvent() {
    // After a cancel, the display keeps its last state.
    if (cancelled_) return;
    TppPage& page = Viewer().GetCurrentPage();
    pageEdit_->SetText(QString::number(Viewer().GetAbsolutePageNo()));
    zoomEdit_->SetText(QString::number(Viewer().GetCalculatedZoom()));
    ShowZoomSetting();
    buttons_[paFirst]->SetEnabled(!page.FirstPage);
    buttons_[paPrior]->SetEnabled(!page.FirstPage);
    buttons_[paNext]->SetEnabled(!page.LastPage);
    buttons_[paLast]->SetEnabled(!page.LastPage);
    // The outline is shown automatically only from a first page that carries an outline draw
    // command, and only while it is hidden, allowed and the viewer is not updating.
    if (!GetOutlineVisible() && outlineAllowed_ && page.FirstPage && !Viewer().IsUpdating())
        SetOutlineVisible(page.FindDrawCommandOfClass(TppOutlineDrawCommand::StaticClass()) != nullptr);
    SyncOutline();
    if (SearchPreview()) PlaceSearchPanel();
}

void TppPreview::PrintStateChangeEvent() {
    const bool busy = Viewer().GetBusy();
    // The viewer, toolbar and status bar show the wait cursor while busy, while the cancel button
    // keeps the arrow. Its caption switches between texts 5 and 6 on the same busy state that
    // ToolButtonClick reads.
    const QCursor cursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
    Viewer().setCursor(cursor);
    toolbar_->setCursor(cursor);
    if (StatusBar()) StatusBar()->setCursor(cursor);
    pageEdit_->SetEnabled(!busy);
    zoomEdit_->SetEnabled(!busy);
    cancelButton_->SetCaption(EngineText(busy ? 5 : 6));
    cancelButton_->setCursor(Qt::ArrowCursor);
    // Applies the new shape without waiting for the mouse to move.
    RefreshCursor();
}

void TppPreview::ResetEvent() { outlineViewer_->Clear(); }

bool TppPreview::GetOutlineVisible() const { return outlineViewer_->GetVisible(); }

void TppPreview::SetOutlineVisible(bool value) {
    // SetVisible already attaches the menu when showing, unless it returned early while updating.
    // AttachPopupMenu builds the menu once and hooks the viewer only when it is not yet hooked, so
    // the second call adds nothing twice.
    outlineViewer_->SetVisible(value);
    if (value) outlineViewer_->AttachPopupMenu();
}

void TppPreview::UpdateLeftPanel() {
    const bool searchInPanel = searchPanel_ && searchPanel_->parentWidget() == leftPanel_;
    // The left panel shows for the outline, or for the search panel when that lives inside it.
    const bool visible = searchInPanel ? GetOutlineVisible() || searchPanel_->Visible() : GetOutlineVisible();
    const bool changed = leftPanel_->Visible() != visible;
    leftPanel_->SetVisible(visible);
    splitter_->SetVisible(visible);
    if (searchPanel_) StackLeftPanel(*leftPanel_, *searchPanel_, *outlineViewer_);
    // Showing or hiding the panel changes the room beside the viewer, so the current zoom setting
    // is applied again, for example recomputing page width.
    if (changed && !initializing_) Viewer().SetZoomSetting(Viewer().ZoomSetting());
}

void TppPreview::PlaceSearchPanel() {
    if (!SearchPreview()) return;
    const bool first = !searchPanel_;
    // The search panel is made once, 78 high, inside the left panel.
    if (first) {
        searchPanel_ = new TPanel(leftPanel_);
        searchPanel_->SetName(QStringLiteral("SearchPanel"));
        searchPanel_->SetBevelOuter(bvLowered);
        searchPanel_->SetBounds(0, 0, leftPanel_->Width(), 78);
    }
    SearchPreview()->LayoutPanel(*searchPanel_);
    // From then on, the left panel's resize stacks both panels, replacing the handler
    // FillPanelWith set.
    if (first) leftPanel_->OnResize = [this](QObject*) { StackLeftPanel(*leftPanel_, *searchPanel_, *outlineViewer_); };
    StackLeftPanel(*leftPanel_, *searchPanel_, *outlineViewer_);
    // The panel takes the search preview's width once only, so later splitter drags are kept; the
    // splitter's minimum follows that width on every call.
    if (!leftPanelSized_) {
        leftPanel_->SetWidth(SearchPreview()->Width());
        leftPanelSized_ = true;
    }
    splitter_->MinSize = SearchPreview()->Width();
}

void TppPreview::LanguageChanged() {
    if (SearchPreview()) SearchPreview()->LanguageChanged();
    outlineViewer_->LanguageChanged();
    const struct {
        int action;
        int text;
    } hints[] = {{paPrint, 22}, {paWholePage, 30}, {paPageWidth, 31}, {pa100Percent, 1},   {paFirst, 13},
                 {paPrior, 29}, {paNext, 15},      {paLast, 14},      {paAutoSearch, 1021}};
    // Hints come from the table; the text search hint follows the button's state.
    for (const auto& h : hints) buttons_[h.action]->SetHint(EngineText(h.text));
    buttons_[paTextSearch]->SetHint(EngineText(buttons_[paTextSearch]->Down() ? 1055 : 1054));
    cancelButton_->SetHint(EngineText(5));
    cancelButton_->SetShowHint(true);
    // The caption is set to text 6 and the button is widened to fit it with 30 pixels to spare.
    cancelButton_->SetCaption(EngineText(6));
    cancelButton_->SetWidth(QFontMetrics(cancelButton_->font()).horizontalAdvance(cancelButton_->Caption()) + 30);
}
