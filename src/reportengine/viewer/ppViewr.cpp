// The page viewer: layout of the scroll box and paint box, zoom, navigation, printing from the preview, the
// mouse over clickable commands and the engine events it broadcasts.
#include "reportengine/viewer/ppViewr.h"

#include "platform/ui/Dispatch.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppProd.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

using reportengine::EnginePtr;

namespace {

constexpr int kMinZoomPercentage = 25;
constexpr int kMaxZoomPercentage = 250;
// A slice of pages calculated ahead takes about this long, so that the window answers the user between slices.
constexpr qint64 kSliceMs = 40;
// Upper bound for slicePages_, which doubles while slices finish quickly.
constexpr int kMaxSlicePages = 1000;

}  // namespace

// Both scroll bars start off; UpdateScrollBars switches each one on when the page image is larger
// than the box. The widget is not resized by the area, so the paint box keeps the image size that
// PageRendered gives it.
TppScrollBox::TppScrollBox(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

TppPaintBox::TppPaintBox(TppViewer& viewer, QWidget* parent) : QWidget(parent), viewer_(viewer) {
    // Without mouse tracking, moves with no button held would not arrive, and the hover cursor
    // over clickable commands would not change.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TppPaintBox::paintEvent(QPaintEvent* event) {
    ui::Dispatch(this, [&] {
        QPainter painter(this);
        viewer_.PaintBoxPaint(painter, event->rect());
    });
}

void TppPaintBox::mousePressEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] { viewer_.PaintBoxMouseDown(event); });
}

void TppPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        // A click counts only for the left button when it is released inside the box.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            viewer_.PaintBoxClick(event->position().toPoint());
    });
}

void TppPaintBox::mouseMoveEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] { viewer_.PaintBoxMouseMove(event->position().toPoint()); });
}

TppViewer::TppViewer(QWidget* parent)
    : QFrame(parent),
      scrollBox_(new TppScrollBox(this)),
      paintBox_(new TppPaintBox(*this, scrollBox_)),
      notifier_(new TppCommunicator(nullptr)),
      device_(new TppScreenDevice(nullptr)),
      pageColor_(palette().color(QPalette::Base)),
      calculationTimer_(new QTimer(this)) {
    // This is a single-shot, zero-interval timer. Each start runs one slice of CalculatePagesAhead
    // once the event loop is idle, and each slice restarts it while the page count is still
    // pending.
    calculationTimer_->setSingleShot(true);
    calculationTimer_->setInterval(0);
    QObject::connect(calculationTimer_, &QTimer::timeout, this,
                     [this] { ui::Dispatch(this, [this] { CalculatePagesAhead(); }); });
    QFont viewerFont(QStringLiteral("MS Sans Serif"));
    viewerFont.setPointSize(8);
    setFont(viewerFont);
    QPalette shadow = palette();
    // The dark colour fills the viewer around the page.
    shadow.setColor(QPalette::Window, palette().color(QPalette::Dark));
    setPalette(shadow);
    setAutoFillBackground(true);
    resize(320, 120);
    scrollBox_->setWidget(paintBox_);
    // Both boxes stay hidden until the screen device shows the scroll box (ShowScrollBox) and
    // renders a page (PageRendered).
    scrollBox_->hide();
    paintBox_->hide();
    scrollBox_->setGeometry(contentsRect());
    device_->SetViewer(this);
    // The notifier listens only for a freed print job, and only a job from the viewed report ends
    // a print started from the preview. The notifier joins the report's listeners only in Print.
    notifier_->EventMask().set(reportengine::kEventPrintJobFreed);
    notifier_->OnEventNotify = [this](TppCommunicator*, TppCommunicator* sender, int eventId, TraParamList*) {
        if (eventId == reportengine::kEventPrintJobFreed && sender == static_cast<TppCommunicator*>(report_))
            PrintEnded();
    };
}

TppViewer::~TppViewer() {
    // The report is detached before the device drops its viewer, so the device no longer calls
    // back into a viewer being destroyed.
    SetReport(nullptr);
    device_->SetViewer(nullptr);
}

void TppViewer::SetReport(TppProducer* report) {
    if (report_) {
        report_->RemoveEventListener(device_.get());
        report_->RemoveEventListener(notifier_.get());
    }
    report_ = report;
    device_->SetPublisher(report ? report->Publisher() : nullptr);
    // Only the device listens to a new report; the notifier is added per print run.
    if (report) report->AddEventListener(device_.get());
    UpdatePageDef();
}

void TppViewer::UpdatePageDef() {
    if (report_) device_->Page().SetPrinterSetup(report_->PrinterSetup());
}

// ---- navigation

void TppViewer::FirstPage() { device_->FirstPage(); }

void TppViewer::LastPage() { device_->LastPage(); }

void TppViewer::PriorPage() {
    // Page 1 has no prior page, and NextPage stops at the page flagged as the last.
    if (GetAbsolutePageNo() > 1) GotoPage(GetAbsolutePageNo() - 1);
}

void TppViewer::NextPage() {
    if (!GetCurrentPage().LastPage) GotoPage(GetAbsolutePageNo() + 1);
}

void TppViewer::GotoPage(int pageNo) { device_->GotoPage(pageNo); }

void TppViewer::Cancel() {
    if (report_) report_->Cancel();
}

void TppViewer::AutoSearch() {
    if (GetBusy() || !report_) return;
    if (report_->DoAutoSearchDialog()) Regenerate();
}

void TppViewer::Regenerate() {
    if (GetBusy() || !report_) return;
    // While ready_ is false, PaintBoxPaint draws nothing and RepaintPage skips. A failed clear
    // restores ready_ before the exception passes on.
    ready_ = false;
    try {
        report_->Publisher()->Clear();
        Reset();
    } catch (...) {
        ready_ = true;
        throw;
    }
    ready_ = true;
    device_->RequestPages();
}

void TppViewer::Reset() {
    UpdatePageDef();
    device_->Reset();
    Broadcast(reportengine::kEventViewerReset);
}

void TppViewer::Scroll(int direction) {
    // Directions 0 and 1 use the vertical bar and 2 and 3 the horizontal one; even directions
    // subtract. For example, 3 moves right by the box width.
    QScrollBar* bar = direction < 2 ? scrollBox_->verticalScrollBar() : scrollBox_->horizontalScrollBar();
    const int step = direction < 2 ? scrollBox_->height() : scrollBox_->width();
    bar->setValue(bar->value() + (direction % 2 == 0 ? -step : step));
}

// This is a nesting count that never drops below 0, so an unmatched SetUpdating(false) is
// harmless.
void TppViewer::SetUpdating(bool value) { updateCount_ = std::max(0, updateCount_ + (value ? 1 : -1)); }

// ---- zoom

void TppViewer::SetZoomSetting(TppZoomSettingType value) {
    zoomSetting_ = value;
    // Out of sight, the new zoom is applied by showEvent or RelayoutPage when the viewer shows.
    if (!isVisible()) {
        RenderWhenShown();
        return;
    }
    // The paint box is hidden while the page re-renders, and the scroll position goes back to the
    // top-left corner.
    paintBox_->hide();
    device_->RenderPage();
    resetScroll_ = true;
    UpdateScrollBars();
    RepaintPage();
    paintBox_->show();
}

void TppViewer::SetZoomPercentage(int value) {
    // For example, 300 becomes 250 and 10 becomes 25.
    zoomPercentage_ = std::clamp(value, kMinZoomPercentage, kMaxZoomPercentage);
    SetZoomSetting(zsPercentage);
}

void TppViewer::SetPageColor(const QColor& colour) {
    pageColor_ = colour;
    update();
}

bool TppViewer::event(QEvent* event) {
    bool handled = false;
    ui::Dispatch(this, [&] {
        // A cursor set on the viewer becomes the default shown over non-clickable parts of the
        // page. Changes made while hoverUpdate_ is set are not taken as the default.
        if (event->type() == QEvent::CursorChange && !hoverUpdate_) {
            defaultCursor_ = cursor();
            paintBox_->setCursor(defaultCursor_);
        }
        handled = QFrame::event(event);
    });
    return handled;
}

void TppViewer::resizeEvent(QResizeEvent* event) {
    ui::Dispatch(this, [&] {
        QFrame::resizeEvent(event);
        // The scroll box always fills the frame's contents. A hidden viewer only marks the page
        // for rendering when it shows.
        scrollBox_->setGeometry(contentsRect());
        if (isVisible()) RelayoutPage();
        else RenderWhenShown();
    });
}

void TppViewer::showEvent(QShowEvent* event) {
    ui::Dispatch(this, [&] {
        QFrame::showEvent(event);
        // This re-renders only if something asked for a render while the viewer was out of sight.
        if (!renderWhenShown_) return;
        renderWhenShown_ = false;
        RelayoutPage();
    });
}

void TppViewer::RelayoutPage() {
    // The SetUpdating pair makes IsUpdating true while the page renders and the scroll bars and
    // listeners catch up.
    SetUpdating(true);
    device_->RenderPage();
    UpdateScrollBars();
    if (OnPageChange) OnPageChange(this);
    RepaintPage();
    SetUpdating(false);
}

// ---- what the screen device asks

QSize TppViewer::ScrollBoxSize() const {
    // This is the room left for the page. For example, a 400 × 300 box with a 17-pixel vertical
    // bar switched on gives 383 × 300.
    QSize size = scrollBox_->size();
    if (scrollBox_->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        size.rwidth() -= scrollBox_->verticalScrollBar()->sizeHint().width();
    if (scrollBox_->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        size.rheight() -= scrollBox_->horizontalScrollBar()->sizeHint().height();
    return size;
}

bool TppViewer::ScrollBoxShown() const { return !scrollBox_->isHidden(); }

void TppViewer::ShowScrollBox(const std::function<void()>& prepare) {
    QWidget* holder = parentWidget() ? parentWidget() : this;
    // Updates of the parent, or of the viewer with no parent, stay off while prepare runs. Their
    // earlier state returns even if prepare throws.
    const bool updates = holder->updatesEnabled();
    holder->setUpdatesEnabled(false);
    scrollBox_->show();
    try {
        prepare();
    } catch (...) {
        holder->setUpdatesEnabled(updates);
        throw;
    }
    holder->setUpdatesEnabled(updates);
    RepaintPage();
}

void TppViewer::PageRendered() {
    // The scroll range follows the paint box's size, which equals the rendered image.
    paintBox_->resize(device_->ImageSize());
    paintBox_->show();
}

void TppViewer::UpdateScrollBars() {
    // Out of sight the page is not laid out: the scroll bars follow it once it shows.
    if (!isVisible()) return;
    const QSize image = device_->ImageSize();
    const QSize box = scrollBox_->size();
    scrollBox_->setHorizontalScrollBarPolicy(box.width() < image.width() ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAlwaysOff);
    scrollBox_->setVerticalScrollBarPolicy(box.height() < image.height() ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAlwaysOff);
    // resetScroll_ starts true and is set again by SetZoomSetting, so a new zoom or the first
    // layout starts at the top-left corner.
    if (resetScroll_) {
        scrollBox_->horizontalScrollBar()->setValue(0);
        scrollBox_->verticalScrollBar()->setValue(0);
        resetScroll_ = false;
    }
}

void TppViewer::RepaintPage() {
    // No repaint while pages are cleared for Regenerate or while PaintDirect copies one command.
    if (CanDraw()) paintBox_->repaint();
}

void TppViewer::PageChanged() {
    if (OnPageChange) OnPageChange(this);
    Broadcast(reportengine::kEventViewerPageChange);
}

void TppViewer::StatusChanged() {
    if (OnStatusChange) OnStatusChange(this);
    Broadcast(reportengine::kEventViewerStatusChange);
}

void TppViewer::PrintStateChanged(bool started) {
    if (started) ready_ = true;
    RepaintPage();
    if (OnPrintStateChange) OnPrintStateChange(this);
    Broadcast(reportengine::kEventViewerPrintStateChange);
    // Once a print run stops with the page count still owed, counting in slices resumes.
    if (!started && report_ && report_->PageCountPending()) calculationTimer_->start();
}

void TppViewer::CalculatePagesAhead() {
    if (!report_ || GetBusy() || !report_->PageCountPending()) return;
    QElapsedTimer clock;
    clock.start();
    // The device stays quiet during the slice; if the slice throws, it is made loud again and told
    // the job failed before the exception passes on.
    device_->SetQuiet(true);
    bool known = false;
    try {
        known = report_->CalculatePagesAhead(slicePages_);
    } catch (...) {
        device_->SetQuiet(false);
        device_->JobFailed();
        throw;
    }
    device_->SetQuiet(false);
    const qint64 took = clock.elapsed();
    // Slices under 20 ms double the page count, up to 1000; those over 40 ms halve it, down to 1.
    // For example, 8 pages taking 50 ms become 4.
    if (took < kSliceMs / 2) slicePages_ = std::min(2 * slicePages_, kMaxSlicePages);
    else if (took > kSliceMs) slicePages_ = std::max(slicePages_ / 2, 1);
    // A known count redraws the page on display. Otherwise the timer re-arms for another slice
    // while the count is still pending.
    if (known) device_->RefreshPage();
    else if (report_->PageCountPending()) calculationTimer_->start();
}

void TppViewer::PaintDirect(const QRect& area) {
    // repaint paints at once, so the flag covers exactly this one paint.
    drawingDirectly_ = true;
    paintBox_->repaint(area);
    drawingDirectly_ = false;
}

void TppViewer::PublisherFreed() {
    // The publisher is gone, so the report is dropped without touching its listeners. Reset then
    // clears the device and broadcasts the reset.
    report_ = nullptr;
    Reset();
}

void TppViewer::Broadcast(int eventId) { notifier_->BroadcastEvent(notifier_.get(), eventId, nullptr); }

// ---- paint box

void TppViewer::PaintBoxPaint(QPainter& painter, const QRect& area) {
    // A command copied straight onto the box paints only itself.
    if (!ready_) return;
    // Only the damaged rectangle is copied from the device's bitmap, at the same place.
    if (device_->PageImaged()) painter.drawImage(area, device_->Bitmap(), area);
    else device_->PaintEmptyPage(painter, area);
}

void TppViewer::PaintBoxMouseDown(QMouseEvent* event) {
    Broadcast(reportengine::kEventViewerMouseDown);
    if (OnMouseDown) OnMouseDown(this, event);
}

void TppViewer::PaintBoxClick(const QPoint& at) {
    if (TppDrawCommand* command = device_->FindClickable(at.x(), at.y())) {
        command->DoClick();
        // A command that asks for a redraw has its flag cleared, and the current page alone is
        // requested again. Pending events run before OnClick fires.
        if (command->RedrawPage) {
            command->RedrawPage = false;
            device_->PageRequest().SetPageSetting(psSinglePage);
            device_->PageRequest().SetPageRequested(GetAbsolutePageNo());
            device_->RequestPages();
            QCoreApplication::processEvents();
        }
    }
    if (OnClick) OnClick(this);
}

void TppViewer::PaintBoxMouseMove(const QPoint& at) {
    hoverUpdate_ = true;
    // Over a clickable command the hand cursor shows; anywhere else, the viewer's default cursor.
    paintBox_->setCursor(device_->FindClickable(at.x(), at.y()) ? QCursor(Qt::PointingHandCursor) : defaultCursor_);
    hoverUpdate_ = false;
}

// ---- printing from the preview

void TppViewer::Print() {
    if (GetBusy() || !report_) return;
    // The screen device is cut off from the publisher so the print run's pages do not reach the
    // screen. The device type, a copy of the printer setup and the auto-search flag are kept for
    // PrintEnded.
    device_->SetPublisher(nullptr);
    report_->SetCurrentPage(GetAbsolutePageNo() > 0 ? GetAbsolutePageNo() : 1);
    savedDeviceType_ = report_->DeviceType();
    savedPrinterSetup_ = EnginePtr<TppPrinterSetup>(new TppPrinterSetup(nullptr));
    savedPrinterSetup_->Assign(report_->PrinterSetup());
    savedShowAutoSearchDialog_ = report_->ShowAutoSearchDialog;
    // The auto-search dialog is switched off for this run.
    report_->ShowAutoSearchDialog = false;
    // The notifier hears the freed print job and calls PrintEnded.
    report_->AddEventListener(notifier_.get());
    report_->SetDeviceType(QStringLiteral("Printer"));
    try {
        report_->Print();
    } catch (...) {
        // A run that failed before its end still gives the preview back its report as it was.
        PrintEnded();
        throw;
    }
}

void TppViewer::PrintEnded() {
    // Without a saved setup the run is already over, so a second call, for example after an
    // exception and then the freed-job event, does nothing.
    if (!savedPrinterSetup_ || !report_) return;
    report_->SetDeviceType(savedDeviceType_);
    report_->ShowAutoSearchDialog = savedShowAutoSearchDialog_;
    device_->SetPublisher(report_->Publisher());
    // If the print run changed the printer setup, the preview's pages are requested again under
    // it. Clearing the saved copy marks the run as over.
    const bool changed = !savedPrinterSetup_->IsEqual(*report_->PrinterSetup());
    savedPrinterSetup_ = EnginePtr<TppPrinterSetup>();
    if (changed) device_->RequestPages();
}
