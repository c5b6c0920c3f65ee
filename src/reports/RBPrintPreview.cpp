// The banded engine's preview window: zoom and page buttons over the viewer, the Close button that cancels
// while pages are generated, the keys that scroll across page ends, and the settings carried between previews.
#include "reports/RBPrintPreview.h"

#include "controls/edit/WwComboButton.h"
#include "platform/rtl/NumberParse.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Containers.h"
#include "platform/ui/MaskEdit.h"
#include "reportengine/core/ppProd.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/viewer/ppPreview.h"
#include "reportengine/viewer/ppPreviewIcons.h"
#include "reportengine/viewer/ppViewr.h"
#include "reports/RvPreview.h"

#include <QCursor>
#include <QFontMetrics>
#include <QScrollBar>

namespace {

// A lens with a plus or a minus, for zooming in and out.
template <bool Plus>
class ZoomStepIcon : public TppAutoSearchIcon {
public:
    // Draws the base lens icon, then a horizontal bar from (4,5) to (7,5) that makes the minus;
    // the plus variant adds a vertical bar from (5,3) to (5,7) across it.
    void Draw(TCanvas& canvas) override {
        TppAutoSearchIcon::Draw(canvas);
        MetaBitmapLine(canvas, 4, 5, 7, 5, clBlack);
        if (Plus) MetaBitmapLine(canvas, 5, 3, 5, 7, clBlack);
    }
};

// Moves the pointer to where it already is, so that a cursor just set on the widget under it shows
// without the user moving the mouse.
void RefreshCursor() { QCursor::setPos(QCursor::pos()); }

}  // namespace

// Lays out the toolbar left to right at fixed x positions, then the viewer under it. Loaded() runs
// last, after every child and handler exists.
TRBPrintPreviewWindow::TRBPrintPreviewWindow(QWidget* owner) : TppForm(owner) {
    setObjectName(QStringLiteral("RBPrintPreview"));
    SetCaption(QStringLiteral("Print Preview"));
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPointSize(8);
    setFont(formFont);
    SetPosition(poScreenCenter);
    SetClientWidth(581);
    SetClientHeight(365);

    pnlPreviewBar = new TPanel(this);
    pnlPreviewBar->SetName(QStringLiteral("pnlPreviewBar"));
    pnlPreviewBar->SetHeight(26);
    pnlPreviewBar->SetAlign(alTop);
    pnlPreviewBar->SetShowHint(true);
    // Each toolbar button is flat and 23 by 22. A glyph is set only when its image is non-null, so
    // Close, given an empty bitmap, shows its caption alone.
    const auto button = [this](const char* name, int left, const TBitmap& glyph) {
        auto* b = new TwwComboButton(pnlPreviewBar);
        b->SetName(QLatin1String(name));
        b->SetBounds(left, 2, 23, 22);
        b->SetFlat(true);
        b->SetShowHint(true);
        if (!glyph.Image().isNull()) b->SetGlyph(glyph);
        return b;
    };
    // Both mask edits pass their key-downs to FormKeyDown, so paging and scrolling keys still work
    // while an edit has the focus.
    const auto edit = [this](const char* name, int left, const QString& mask) {
        auto* e = new TMaskEdit(pnlPreviewBar);
        e->SetName(QLatin1String(name));
        e->SetBounds(left, 2, 37, 22);
        e->SetEditMask(mask);
        e->SetMaxLength(5);
        e->OnKeyDown = [this](QObject*, Word& key, TShiftState shift) { FormKeyDown(key, shift); };
        return e;
    };
    const auto bevel = [this](const char* name, int left) {
        auto* b = new TPanel(pnlPreviewBar);
        b->SetName(QLatin1String(name));
        b->SetBevelOuter(bvLowered);
        b->SetBounds(left, 2, 3, 22);
        return b;
    };
    spbPreviewWhole = button("spbPreviewWhole", 12, PreviewGlyph<TppZoomWholePageIcon>());
    spbPreview100Percent = button("spbPreview100Percent", 35, PreviewGlyph<TppZoom100PercentIcon>());
    spbPreviewWidth = button("spbPreviewWidth", 58, PreviewGlyph<TppZoomPageWidthIcon>());
    // Group index 1 lets only one of the three zoom kinds be down at a time.
    for (TwwComboButton* zoom : {spbPreviewWhole, spbPreview100Percent, spbPreviewWidth}) zoom->SetGroupIndex(1);
    // All three may be up at once, which a typed percentage needs; StorePreviewSettings then
    // records the percentage kind.
    spbPreviewWhole->SetAllowAllUp(true);
    mskPreviewPercentage = edit("mskPreviewPercentage", 87, QStringLiteral("999\\ %;0; "));
    SpeedButton1 = button("SpeedButton1", 126, PreviewGlyph<ZoomStepIcon<true>>());
    SpeedButton2 = button("SpeedButton2", 149, PreviewGlyph<ZoomStepIcon<false>>());
    SpeedButton1->SetHint(QStringLiteral("Zoom In"));
    SpeedButton2->SetHint(QStringLiteral("Zoom Out"));
    Bevel1 = bevel("Bevel1", 178);
    spbPreviewFirst = button("spbPreviewFirst", 185, PreviewGlyph<TppFirstIcon>());
    spbPreviewPrior = button("spbPreviewPrior", 208, PreviewGlyph<TppPriorIcon>());
    mskPreviewPage = edit("mskPreviewPage", 233, QStringLiteral("99999;0; "));
    spbPreviewNext = button("spbPreviewNext", 272, PreviewGlyph<TppNextIcon>());
    spbPreviewLast = button("spbPreviewLast", 295, PreviewGlyph<TppLastIcon>());
    Bevel2 = bevel("Bevel2", 324);
    spbPreviewPrint = button("spbPreviewPrint", 331, PreviewGlyph<TppPrinterIcon>());
    Bevel3 = bevel("Bevel3", 361);
    // Close gets its caption, and LanguageChanged sizes it to that caption.
    spbPreviewClose = button("spbPreviewClose", 371, TBitmap());
    spbPreviewClose->SetCaption(QStringLiteral("&Close"));

    auto* viewerPanel = new TPanel(this);
    viewerPanel->SetName(QStringLiteral("ViewerPanel"));
    viewerPanel->SetBevelOuter(bvNone);
    viewerPanel->SetAlign(alClient);
    ppViewer1 = new TppViewer(viewerPanel);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ppViewer1->SetPageColor(ui::ToQColor(clWindow));
    // The window opens at whole-page zoom, and FormShow presses the matching button.
    ppViewer1->SetZoomSetting(zsWholePage);
    FillPanelWith(*viewerPanel, *ppViewer1);
    ppViewer1->OnPageChange = [this](TppViewer*) { ppViewerPageChange(); };
    ppViewer1->OnStatusChange = [this](TppViewer*) { ppViewerStatusChange(); };
    ppViewer1->OnPrintStateChange = [this](TppViewer*) { ppViewer1PrintStateChange(); };

    spbPreviewWhole->OnClick = [this](QObject*) { spbPreviewWholeClick(); };
    spbPreviewWidth->OnClick = [this](QObject*) { spbPreviewWidthClick(); };
    spbPreview100Percent->OnClick = [this](QObject*) { spbPreview100PercentClick(); };
    mskPreviewPercentage->OnKeyPress = [this](QObject*, QChar& key) { mskPreviewPercentageKeyPress(key); };
    SpeedButton1->OnClick = [this](QObject*) { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this](QObject*) { SpeedButton2Click(); };
    spbPreviewFirst->OnClick = [this](QObject*) { spbPreviewFirstClick(); };
    spbPreviewPrior->OnClick = [this](QObject*) { spbPreviewPriorClick(); };
    spbPreviewNext->OnClick = [this](QObject*) { spbPreviewNextClick(); };
    spbPreviewLast->OnClick = [this](QObject*) { spbPreviewLastClick(); };
    mskPreviewPage->OnKeyPress = [this](QObject*, QChar& key) { mskPreviewPageKeyPress(key); };
    spbPreviewPrint->OnClick = [this](QObject*) { spbPreviewPrintClick(); };
    spbPreviewClose->OnClick = [this](QObject*) { spbPreviewCloseClick(); };
    OnCreate = [this](QObject*) { FormCreate(); };
    OnClose = [this](QObject*, TCloseAction& action) { FormClose(action); };
    OnKeyDown = [this](QObject*, Word& key, TShiftState shift) { FormKeyDown(key, shift); };
    // Runs after every control and handler is in place.
    Loaded();
}

TRBPrintPreviewWindow::~TRBPrintPreviewWindow() = default;

// The status bar exists only from here on. Until then StatusBar is null, which
// ppViewerStatusChange and ppViewer1PrintStateChange check for.
void TRBPrintPreviewWindow::FormCreate() {
    StatusBar = new TStatusBar(this);
    StatusBar->SetName(QStringLiteral("StatusBar"));
    StatusBar->SetSimplePanel(true);
}

// Hints and captions come from the engine's text table by index. Close is as wide as its caption
// plus 30 pixels, so a caption 40 pixels wide gives a 70-pixel button.
void TRBPrintPreviewWindow::LanguageChanged() {
    const struct {
        TwwComboButton* button;
        int text;
    } hints[] = {{spbPreviewPrint, 22}, {spbPreviewWhole, 30}, {spbPreviewWidth, 31}, {spbPreview100Percent, 1},
                 {spbPreviewFirst, 13}, {spbPreviewPrior, 29}, {spbPreviewNext, 15},  {spbPreviewLast, 14}};
    for (const auto& h : hints) h.button->SetHint(EngineText(h.text));
    spbPreviewClose->SetCaption(EngineText(6));
    spbPreviewClose->SetWidth(QFontMetrics(spbPreviewClose->font()).horizontalAdvance(spbPreviewClose->Caption()) + 30);
    SetCaption(EngineText(23));
}

// Starting at page 1 means the first page change to page 1 leaves the scroll position alone. The
// viewer is bound only when a report is set.
void TRBPrintPreviewWindow::Init() {
    lastPage_ = 1;
    if (Report()) ppViewer1->SetReport(Report());
}

// A percentage zoom matches none of the three buttons and leaves them all up.
void TRBPrintPreviewWindow::FormShow() {
    const TppZoomSettingType setting = ppViewer1->ZoomSetting();
    if (setting == zsWholePage) spbPreviewWhole->SetDown(true);
    else if (setting == zsPageWidth) spbPreviewWidth->SetDown(true);
    else if (setting == zs100Percent) spbPreview100Percent->SetDown(true);
}

// The window is freed when it closes, not just hidden.
void TRBPrintPreviewWindow::FormClose(TCloseAction& action) { action = caFree; }

// The viewer's computed zoom is shown for every zoom kind, so whole page or page width still fill
// the box with a number.
void TRBPrintPreviewWindow::ShowCalculatedZoom() {
    mskPreviewPercentage->SetText(QString::number(ppViewer1->GetCalculatedZoom()));
}

void TRBPrintPreviewWindow::spbPreviewWholeClick() {
    ppViewer1->SetZoomSetting(zsWholePage);
    ShowCalculatedZoom();
}

void TRBPrintPreviewWindow::spbPreviewWidthClick() {
    ppViewer1->SetZoomSetting(zsPageWidth);
    ShowCalculatedZoom();
}

void TRBPrintPreviewWindow::spbPreview100PercentClick() {
    ppViewer1->SetZoomSetting(zs100Percent);
    ShowCalculatedZoom();
}

// Acts only on Enter, and clears the key so it goes no further. Text that doesn't parse, such as
// an empty box, zooms to 100. Releasing the three buttons puts the window in percentage mode.
void TRBPrintPreviewWindow::mskPreviewPercentageKeyPress(QChar& key) {
    if (key != QChar(VK_RETURN)) return;
    key = QChar();
    int percent = 100;
    if (!TryStrToInt(mskPreviewPercentage->Text().trimmed(), percent)) percent = 100;
    ppViewer1->SetZoomPercentage(percent);
    for (TwwComboButton* zoom : {spbPreviewWhole, spbPreview100Percent, spbPreviewWidth}) zoom->SetDown(false);
    ShowCalculatedZoom();
}

// The zoom buttons keep their state, so that the settings still remember the kind of zoom the user chose.
void TRBPrintPreviewWindow::ZoomBy(int step) {
    // Steps from the zoom actually in effect, not the setting. At a whole-page zoom computed as
    // 63, zooming in gives 73.
    ppViewer1->SetZoomPercentage(ppViewer1->GetCalculatedZoom() + step);
    ShowCalculatedZoom();
}

// Zoom In adds 10 percentage points.
void TRBPrintPreviewWindow::SpeedButton1Click() { ZoomBy(10); }

// Zoom Out takes 10 percentage points off.
void TRBPrintPreviewWindow::SpeedButton2Click() { ZoomBy(-10); }

void TRBPrintPreviewWindow::spbPreviewFirstClick() { ppViewer1->FirstPage(); }

void TRBPrintPreviewWindow::spbPreviewPriorClick() { ppViewer1->PriorPage(); }

void TRBPrintPreviewWindow::spbPreviewNextClick() { ppViewer1->NextPage(); }

void TRBPrintPreviewWindow::spbPreviewLastClick() { ppViewer1->LastPage(); }

void TRBPrintPreviewWindow::mskPreviewPageKeyPress(QChar& key) {
    if (key != QChar(VK_RETURN)) return;
    key = QChar();
    // Goes to the page number typed in the page box, on Enter only.
    ppViewer1->GotoPage(StrToInt(mskPreviewPage->Text().trimmed()));
}

void TRBPrintPreviewWindow::spbPreviewPrintClick() { ppViewer1->Print(); }

void TRBPrintPreviewWindow::spbAutoSearchClick() { ppViewer1->AutoSearch(); }

// While the report is still printing, Close cancels the viewer's job and the window's own cancel,
// and the window stays open; otherwise it closes. Esc takes the same path.
void TRBPrintPreviewWindow::spbPreviewCloseClick() {
    if (Report() && Report()->Printing()) {
        ppViewer1->Cancel();
        DoCancel();
    } else {
        Close();
    }
}

void TRBPrintPreviewWindow::ppViewerStatusChange() {
    // The status bar is null before FormCreate, so early status changes are dropped.
    if (StatusBar) StatusBar->SetSimpleText(ppViewer1->GetStatus());
}

void TRBPrintPreviewWindow::ppViewerPageChange() {
    // The page box and the zoom box follow every page change, whether it came from the buttons,
    // the keys or the page box.
    const int page = ppViewer1->GetAbsolutePageNo();
    mskPreviewPage->SetText(QString::number(page));
    ShowCalculatedZoom();
    // Paging upwards continues at the end of the page before.
    QScrollBar* bar = ppViewer1->ScrollBox().verticalScrollBar();
    // Paging forward starts at the top of the new page. Compared with lastPage_: from page 3 to 4
    // the view shows the top, from 3 to 2 the bottom. The same page leaves the scroll position as
    // it was.
    if (page > lastPage_) bar->setValue(0);
    else if (page < lastPage_) bar->setValue(bar->maximum());
    lastPage_ = page;
}

void TRBPrintPreviewWindow::ppViewer1PrintStateChange() {
    // While pages are being made, the two edits are off and the bar, the page area and the status
    // bar show the wait cursor.
    const bool busy = ppViewer1->GetBusy();
    mskPreviewPercentage->SetEnabled(!busy);
    mskPreviewPage->SetEnabled(!busy);
    // StatusBar is skipped while it is null.
    for (QWidget* w : std::initializer_list<QWidget*>{pnlPreviewBar, &ppViewer1->PaintBox(), StatusBar}) {
        if (!w) continue;
        if (busy) w->setCursor(Qt::WaitCursor);
        else w->unsetCursor();
    }
    // Close keeps the arrow cursor, since it is the way to cancel while busy.
    if (busy) spbPreviewClose->setCursor(Qt::ArrowCursor);
    else spbPreviewClose->unsetCursor();
    // The caption switches between engine texts 5 and 6; text 6 is also what LanguageChanged sets.
    spbPreviewClose->SetCaption(EngineText(busy ? 5 : 6));
    RefreshCursor();
}

bool TRBPrintPreviewWindow::DialogKey(Word key, TShiftState shift, TControl& focused) {
    // Arrow keys are refused as focus moves, so they reach FormKeyDown and scroll the page. Every
    // other key goes to the base form.
    if (key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT) return false;
    return TppForm::DialogKey(key, shift, focused);
}

void TRBPrintPreviewWindow::FormKeyDown(Word& key, TShiftState shift) {
    QScrollBar* vertical = ppViewer1->ScrollBox().verticalScrollBar();
    QScrollBar* horizontal = ppViewer1->ScrollBox().horizontalScrollBar();
    const bool ctrl = shift.Contains(ssCtrl);
    const bool verticalShown = vertical->isVisible();
    // With no vertical scroll bar, the page counts as both at top and at bottom, so paging keys
    // turn pages at once.
    const bool atTop = !verticalShown || vertical->value() <= vertical->minimum();
    const bool atBottom = !verticalShown || vertical->value() >= vertical->maximum();
    const int boxHeight = ppViewer1->ScrollBox().height();
    switch (key) {
        case VK_PRIOR:
            // Page Up scrolls by one view height until the top, then goes to the prior page; with
            // Ctrl it always turns the page. From value 300 with a 400-pixel view, the bar's range
            // check stops it at the top.
            if (!ctrl && !atTop) vertical->setValue(vertical->value() - boxHeight);
            else ppViewer1->PriorPage();
            break;
        case VK_NEXT:
            if (!ctrl && !atBottom) vertical->setValue(vertical->value() + boxHeight);
            else ppViewer1->NextPage();
            break;
        case VK_HOME:
            // Ctrl+Home goes to the first page; Home alone scrolls to the top left of the current
            // page.
            if (ctrl) {
                ppViewer1->FirstPage();
            } else {
                vertical->setValue(0);
                horizontal->setValue(0);
            }
            break;
        case VK_END:
            // Ctrl+End goes to the last page; End alone scrolls to the bottom right.
            if (ctrl) {
                ppViewer1->LastPage();
            } else {
                vertical->setValue(vertical->maximum());
                horizontal->setValue(horizontal->maximum());
            }
            break;
        case VK_UP:
            // Ctrl+Up does nothing, but the key still counts as handled.
            if (ctrl) break;
            if (!atTop) vertical->setValue(vertical->value() - vertical->singleStep());
            else ppViewer1->PriorPage();
            break;
        case VK_DOWN:
            // Ctrl+Down does nothing, but the key still counts as handled.
            if (ctrl) break;
            if (!atBottom) vertical->setValue(vertical->value() + vertical->singleStep());
            else ppViewer1->NextPage();
            break;
        case VK_LEFT:
        case VK_RIGHT:
            // Left and Right scroll one single step sideways and never turn pages.
            if (!ctrl) horizontal->setValue(horizontal->value() + (key == VK_LEFT ? -1 : 1) * horizontal->singleStep());
            break;
        // Esc does what Close does: cancels while pages are made, else closes, as the engine's own preview does.
        case VK_ESCAPE: spbPreviewClose->Click(); break;
        // Keys not listed pass on unchanged; every handled key is cleared below.
        default: return;
    }
    key = 0;
}

// ---- the previewer

const reportengine::EngineClass& TRBPrintPreview::StaticClass() {
    // The class record is built on the first call only. It descends from TppCustomPreviewer, and
    // the made flag runs the creatable setup exactly once through static initialisation.
    static reportengine::EngineClass cls(QStringLiteral("TRBPrintPreview"), &TppCustomPreviewer::StaticClass());
    static const bool made = [] {
        reportengine::ClassBuilder<TRBPrintPreview>(cls).Creatable();
        return true;
    }();
    (void)made;
    return cls;
}

// Null when no window has been made yet.
IppPreviewViewer* TRBPrintPreview::Viewer() const { return FormWindow() ? &FormWindow()->Viewer() : nullptr; }

void TRBPrintPreview::SetWindowState(TWindowState state) {
    if (FormWindow()) FormWindow()->SetWindowState(state);
}

void TRBPrintPreview::Init() {
    if (FormWindow()) FormWindow()->Init();
}

// The result is taken before Free, and the previewer must not be used once this returns.
int TRBPrintPreview::ShowModal() {
    const int result = TppWindowedForm::ShowModal();
    Free();
    return result;
}

RBPrintPreviewRegistration::RBPrintPreviewRegistration() {
    // From here on, the engine creates TRBPrintPreview wherever it asks for TppCustomPreviewer.
    RegisterFormClass(TppCustomPreviewer::StaticClass(), TRBPrintPreview::StaticClass());
}

// Removes the mapping that the constructor made.
RBPrintPreviewRegistration::~RBPrintPreviewRegistration() { UnregisterFormClass(&TppCustomPreviewer::StaticClass()); }

// ---- settings carried between previews

namespace {

TRBPrintPreviewWindow* PreviewWindowOf(TppProducer& report) {
    // Null when the report's preview form is not this program's preview, or when it has no window.
    auto* preview = dynamic_cast<TRBPrintPreview*>(report.PreviewForm());
    return preview ? preview->FormWindow() : nullptr;
}

}  // namespace

void ApplyPreviewSettings(TRvPreview& settings, TppProducer& report) {
    TRBPrintPreviewWindow* window = PreviewWindowOf(report);
    // The size is the normal window's: a window the design opened maximized is restored to take it.
    if (window) {
        // Set back to normal first, so that the height and width below size the normal window and
        // not a maximized one.
        window->SetWindowState(wsNormal);
        window->SetHeight(settings.Height);
        window->SetWidth(settings.Width);
    }
    TppPreviewFormSettings& form = *report.PreviewFormSettings();
    // The state is given both to the report's form settings and to a window that already exists.
    form.SetWindowState(settings.WindowState);
    if (window) window->SetWindowState(settings.WindowState);
    // The stored zoom factor is cut to an integer percentage. Any last-zoom kind other than the
    // three named ones selects percentage zoom.
    form.SetZoomPercentage(int(settings.ZoomFactor));
    switch (settings.LastZoom) {
        case pzWholePage: form.SetZoomSetting(zsWholePage); break;
        case pzPageWidth: form.SetZoomSetting(zsPageWidth); break;
        case pzActualSize: form.SetZoomSetting(zs100Percent); break;
        default: form.SetZoomSetting(zsPercentage); break;
    }
}

void StorePreviewSettings(TRvPreview& settings, TppProducer& report) {
    TRBPrintPreviewWindow* window = PreviewWindowOf(report);
    // Nothing is stored when no preview window of this kind exists.
    if (!window) return;
    const TWindowState state = window->WindowState();
    // Size is stored only from a normal window, so closing while maximized keeps the last normal
    // size for the next preview.
    if (state == wsNormal) {
        settings.Height = window->Height();
        settings.Width = window->Width();
    }
    settings.WindowState = state;
    // The computed zoom is stored even for whole page or page width, so a later percentage zoom
    // starts from what the user last saw.
    settings.ZoomFactor = window->Viewer().GetCalculatedZoom();
    // The kind comes from whichever button is down; with none down, as after a typed percentage,
    // it is percentage.
    if (window->spbPreviewWhole->Down()) settings.LastZoom = pzWholePage;
    else if (window->spbPreviewWidth->Down()) settings.LastZoom = pzPageWidth;
    else if (window->spbPreview100Percent->Down()) settings.LastZoom = pzActualSize;
    else settings.LastZoom = pzPercent;
}
