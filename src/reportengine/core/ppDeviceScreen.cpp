// The screen device's job side and page layout: pages received and their status texts, navigation, the zoom
// and the image the page is rendered into.
#include "reportengine/core/ppDeviceScreen.h"

#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppProd.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <cmath>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// std::nearbyint uses the current rounding mode; under the default, halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int RoundScreen(double value) { return int(std::nearbyint(value)); }

// The system's button shadow colour: the background around the page.
QColor ButtonShadowColour() { return QGuiApplication::palette().color(QPalette::Dark); }

}  // namespace

// The inner static registers the class once, with TppRasterDevice's class as parent, and marks it
// creatable. Each later call returns the same entry.
const EngineClass& TppScreenDevice::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppScreenDevice"), &TppRasterDevice::StaticClass());
        reportengine::ClassBuilder<TppScreenDevice>(info).Creatable();
        return info;
    }();
    return cls;
}

// Built on the first call from the registered class, under the device name "Screen".
const TppDeviceClass& TppScreenDevice::DeviceClass() {
    static const TppDeviceClass deviceClass{StaticClass(), QStringLiteral("Screen")};
    return deviceClass;
}

TppScreenDevice::TppScreenDevice(EngineComponent* owner) : TppRasterDevice(owner), page_(new TppPage(nullptr)) {
    // The device listens for the no-data event and starts by asking for the first page alone.
    EventMask().set(reportengine::kEventNoData);
    PageRequest().SetPageSetting(psFirstPage);
    PageRequest().SetPageRequested(1);
}

TppScreenDevice::~TppScreenDevice() = default;

// ---- job and pages

bool TppScreenDevice::Complete() const { return Publisher() && Publisher()->LastPagePublished(); }

QString TppScreenDevice::PageStatusText(const TppPage& page) const {
    // The page-of-pages text is used only once the publisher has published the last page; until
    // then the page-number text is used.
    return Complete() ? page.GetPageOfPagesText() : page.GetPageNoText();
}

void TppScreenDevice::ReceivePage(TppPage& page) {
    // The base class handles the page first. Then one of three cases applies: a requested message
    // page only sets the status, a requested page replaces the one shown, and another calculation
    // page only updates counts.
    TppRasterDevice::ReceivePage(page);
    const QString calculating = EngineTextFormat(4, {QString::number(page.AbsolutePageNo), page.DocumentName});
    if (RequestedPage() && MessagePage()) {
        SetStatus(Complete() ? EngineTextFormat(10, {QString::number(page.AbsolutePageNo),
                                                     QString::number(page.AbsolutePageCount), page.DocumentName})
                             : calculating);
    } else if (RequestedPage()) {
        // The requested page has arrived, so the page saved when the job started is no longer
        // needed for JobFailed.
        shownBefore_ = {};
        page_->Assign(&page);
        // Rendering sets the image size, so the scroll bars are updated only after it.
        RenderPage();
        if (viewer_) viewer_->UpdateScrollBars();
        SetStatus(PageStatusText(*page_));
        if (viewer_) {
            viewer_->RepaintPage();
            viewer_->PageChanged();
        }
    } else if (page.Calculation) {
        SetStatus(calculating);
        // Only a changed total is copied onto the shown page; PageCount is taken only within the
        // same control group. Updateable commands redraw, and pending events are handled so the
        // new numbers appear while calculating, unless quiet_ is set or no application exists.
        if (page.AbsolutePageCount != page_->AbsolutePageCount) {
            page_->AbsolutePageCount = page.AbsolutePageCount;
            if (page.ControlGroupBreakNo == page_->ControlGroupBreakNo) page_->PageCount = page.PageCount;
            if (page_->HasUpdateables()) {
                page_->UpdateDrawCommands(this);
                if (!quiet_ && QCoreApplication::instance()) QCoreApplication::processEvents();
            }
        }
    }
}

void TppScreenDevice::SetStatus(const QString& text) {
    // Each status change reaches the viewer. Unless quiet_ is set, pending events are handled
    // here, so user actions can run inside this call.
    TppRasterDevice::SetStatus(text);
    if (viewer_) viewer_->StatusChanged();
    if (!quiet_ && QCoreApplication::instance()) QCoreApplication::processEvents();
}

void TppScreenDevice::StartJob() {
    // A device already busy ignores the start. A shown page (number above 0) is copied first so
    // that PutBackPageShownBefore can restore it.
    if (Busy()) return;
    shownBefore_ = {};
    if (page_->AbsolutePageNo > 0) {
        shownBefore_ = reportengine::EnginePtr<TppPage>(new TppPage(nullptr));
        shownBefore_->Assign(page_.get());
    }
    page_->Clear();
    TppRasterDevice::StartJob();
    SetStatus(EngineText(2));
    if (viewer_) viewer_->PrintStateChanged(true);
}

void TppScreenDevice::EndJob() {
    // Only a busy device ends a job; the status then names the page shown.
    if (!Busy()) return;
    TppRasterDevice::EndJob();
    SetStatus(PageStatusText(*page_));
    if (viewer_) viewer_->PrintStateChanged(false);
}

void TppScreenDevice::Cancel() {
    TppRasterDevice::Cancel();
    // The status shows the page-number text only, since after a cancel the total may be unknown.
    SetStatus(page_->GetPageNoText());
    if (viewer_) viewer_->PrintStateChanged(false);
}

void TppScreenDevice::JobFailed() {
    // A failure that did not cancel the job still ends it.
    if (Busy()) Cancel();
    // Once the failed job is set aside, the page from before the job comes back and the status
    // names it.
    ForgetFailedJob();
    PutBackPageShownBefore();
    SetStatus(PageStatusText(*page_));
}

void TppScreenDevice::PutBackPageShownBefore() {
    // The saved copy is dropped after the restore, so a second call does nothing.
    if (!shownBefore_) return;
    page_->Assign(shownBefore_.get());
    shownBefore_ = {};
    RenderPage();
    if (viewer_) {
        viewer_->RepaintPage();
        viewer_->PageChanged();
    }
}

void TppScreenDevice::Reset() {
    shownBefore_ = {};
    TppRasterDevice::Reset();
    // The empty page is redrawn with the viewed report's printer setup only for a viewer that
    // exists and is enabled. The request returns to the first page in every case.
    if (viewer_ && viewer_->ViewerEnabled()) {
        page_->Clear();
        if (TppProducer* report = viewer_->ViewedReport()) page_->SetPrinterSetup(report->PrinterSetup());
        RenderPage();
        viewer_->RepaintPage();
    }
    PageRequest().SetPageSetting(psFirstPage);
    PageRequest().SetPageRequested(1);
}

void TppScreenDevice::Notify(TppCommunicator* communicator, int operation) {
    // The comparison with Publisher() is made before the base class handles the notification; the
    // viewer is told only after it.
    const bool publisherFreed = operation == reportengine::kNotifyDestroying && communicator &&
                                communicator == static_cast<TppCommunicator*>(Publisher());
    TppRasterDevice::Notify(communicator, operation);
    if (publisherFreed && viewer_) viewer_->PublisherFreed();
}

void TppScreenDevice::EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) {
    TppRasterDevice::EventNotify(communicator, eventId, params);
    // Only the no-data event from the viewer's own report re-renders the page.
    if (eventId != reportengine::kEventNoData || !viewer_ ||
        communicator != static_cast<TppCommunicator*>(viewer_->ViewedReport()))
        return;
    RenderPage();
    viewer_->RepaintPage();
}

// ---- navigation

void TppScreenDevice::FirstPage() {
    // First and last pages are refused after a cancel. GotoPage has no such guard and asks for any
    // page not already shown.
    if (Busy() || JobCancelled() || page_->AbsolutePageNo == 1) return;
    PageRequest().SetPageSetting(psFirstPage);
    PageRequest().SetPageRequested(1);
    RequestPages();
}

void TppScreenDevice::LastPage() {
    if (Busy() || JobCancelled() || page_->LastPage) return;
    PageRequest().SetPageSetting(psLastPage);
    RequestPages();
}

void TppScreenDevice::GotoPage(int pageNo) {
    if (Busy() || page_->AbsolutePageNo == pageNo) return;
    PageRequest().SetPageSetting(psSinglePage);
    PageRequest().SetPageRequested(pageNo);
    RequestPages();
}

int TppScreenDevice::GetAbsolutePageNo() const { return page_->AbsolutePageNo; }

void TppScreenDevice::RefreshPage() {
    // Only a shown page (number 1 or above) that is not final is asked for again.
    if (Busy() || page_->AbsolutePageNo < 1 || page_->Final) return;
    PageRequest().SetPageSetting(psSinglePage);
    PageRequest().SetPageRequested(page_->AbsolutePageNo);
    RequestPages();
}

void TppScreenDevice::CancelReport() {
    if (viewer_ && viewer_->ViewedReport()) viewer_->ViewedReport()->Cancel();
}

TppDrawCommand* TppScreenDevice::FindClickable(int x, int y) const {
    // Commands are checked in clickable order; the first one containing the point wins.
    for (int i = 0; i < page_->GetClickableCount(); ++i) {
        TppDrawCommand* command = page_->GetClickable(i);
        if (command->Clickable && x >= command->DrawRectLeft && x <= command->DrawRectRight &&
            y >= command->DrawRectTop && y <= command->DrawRectBottom)
            return command;
    }
    return nullptr;
}

// ---- layout and rendering

QSize TppScreenDevice::PagePixels() const {
    const TppPageDef def = page_->PageDef();
    // The page definition's thousandths of a millimetre become screen pixels, one axis each.
    return {RoundScreen(ConvertFromMMThousandths(def.mmWidth, utScreenPixels, reportengine::kHorizontal)),
            RoundScreen(ConvertFromMMThousandths(def.mmHeight, utScreenPixels, reportengine::kVertical))};
}

void TppScreenDevice::CalcZoom() {
    const int ppi = reportengine::ScreenPixelsPerInch();
    const QSize page = PagePixels();
    const int spW = page.width(), spH = page.height();
    // m8, m4 and m2 are an eighth, a quarter and half an inch in pixels: at 96 ppi, 12, 24 and 48.
    const int m8 = RoundScreen(ppi * 0.125), m4 = RoundScreen(ppi * 0.25), m2 = RoundScreen(ppi * 0.5);
    const TppZoomSettingType setting = viewer_ ? viewer_->ZoomSetting() : zs100Percent;
    const QSize box = viewer_ ? viewer_->ScrollBoxSize() : QSize();
    QSize image;
    // At 100 % with a letter page of 816×1056 pixels and a 600×400 box, the image becomes max(600,
    // 864) × max(400, 1104) = 864×1104. Without a viewer the box is unused and the image is the
    // page plus a quarter-inch margin on each side.
    if (setting == zs100Percent || setting == zsPercentage) {
        const int percent = setting == zsPercentage ? viewer_->ZoomPercentage() : 100;
        pageHeight_ = RoundScreen(spH * percent / 100.0);
        pageWidth_ = RoundScreen(spW * percent / 100.0);
        image = viewer_
                    ? QSize(std::max(box.width(), pageWidth_ + 2 * m4), std::max(box.height(), pageHeight_ + 2 * m4))
                    : QSize(spW + 2 * m4, spH + 2 * m4);
    } else if (setting == zsWholePage) {
        image = box;
        pageHeight_ = box.height() - m4;
        pageWidth_ = RoundScreen(double(pageHeight_) * spW / spH);
        if (image.width() > m2 && image.height() > m2) {
            while (image.width() <= pageWidth_) {
                pageHeight_ -= m4;
                pageWidth_ = RoundScreen(double(pageHeight_) * spW / spH);
            }
        }
    } else {
        // Page width: the box width less two eighth-inch margins and a further fixed width. At 96
        // ppi with a 600 pixel box: 600 − 24 − 14 = 562, so the height is 562 / (816 / 1056) ≈ 727
        // and the image is 586 wide.
        pageWidth_ = box.width() - 2 * m8 - RoundScreen(ppi * 0.1458);
        pageHeight_ = RoundScreen(pageWidth_ / (double(spW) / spH));
        image = QSize(pageWidth_ + 2 * m8, std::max(box.height(), pageHeight_ + 2 * m8));
    }
    // The zoom shown follows the height. For example, 727 / 1056 × 100 rounds to 69.
    calculatedZoom_ = RoundScreen(double(pageHeight_) / spH * 100);
    // At least 1×1, so the image created from this size is never empty.
    imageSize_ = QSize(std::max(image.width(), 1), std::max(image.height(), 1));
}

void TppScreenDevice::RenderPage() {
    // Fonts and pictures need the window system's application; a program without one keeps its pages unrendered.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    const QSize page = PagePixels();
    // A zero-sized page is refused here, which keeps CalcZoom from dividing by a zero height or
    // width.
    if (page.width() <= 0 || page.height() <= 0) return;
    if (viewer_ && !viewer_->ViewerShown()) {
        viewer_->RenderWhenShown();
        return;
    }
    // A hidden scroll box runs CalcZoom through ShowScrollBox once the box has its size; otherwise
    // CalcZoom runs at once.
    if (viewer_ && !viewer_->ScrollBoxShown()) viewer_->ShowScrollBox([this] { CalcZoom(); });
    else CalcZoom();
    // The page is centred in the image; for example, an 864 pixel image and an 816 pixel page give
    // a left offset of 24.
    pageLeft_ = (imageSize_.width() - pageWidth_) / 2;
    pageTop_ = (imageSize_.height() - pageHeight_) / 2;
    hscale_ = double(pageWidth_) / page.width();
    vscale_ = double(pageHeight_) / page.height();
    pageImaged_ = page_->GetDrawCommandCount() > 0;
    if (pageImaged_) DrawPageIntoBitmap();
    if (viewer_) viewer_->PageRendered();
}

void TppScreenDevice::PaintEmptyPage(QPainter& painter, const QRect& area) const {
    // Both fills are clipped to the given area: the image's background first, then the page
    // rectangle in the viewer's page colour.
    painter.fillRect(area & QRect(QPoint(), imageSize_), ButtonShadowColour());
    painter.fillRect(area & QRect(pageLeft_, pageTop_, pageWidth_, pageHeight_),
                     viewer_ ? viewer_->PageColor() : Qt::white);
}

void TppScreenDevice::DrawPageIntoBitmap() {
    // Each page is drawn over the whole image again: one of the same size is kept, as fresh memory of a page's
    // size costs more to map than to paint.
    if (bitmap_.size() != imageSize_) bitmap_ = QImage(imageSize_, QImage::Format_RGB32);
    QPainter painter(&bitmap_);
    PaintEmptyPage(painter, bitmap_.rect());
    canvas_ = &painter;
    // selectedHeight_ is reset so that the first SelectFont on the new painter always sets its
    // font.
    selectedHeight_ = 0;
    BroadcastEvent(this, reportengine::kEventBeforePageDrawn, nullptr);
    try {
        DrawPage(*page_);
    } catch (...) {
        // canvas_ is cleared before the exception passes on, so no pointer to the destroyed
        // painter remains.
        canvas_ = nullptr;
        throw;
    }
    canvas_ = nullptr;
    BroadcastEvent(this, reportengine::kEventAfterPageDrawn, nullptr);
}

void TppScreenDevice::CalcDrawRect(TppDrawCommand& command) const {
    using reportengine::kHorizontal;
    using reportengine::kVertical;
    // Each value is truncated to whole pixels, then scaled and offset. Right and bottom come from
    // x + w, so the rounded edges do not drift with the width. For example, x = 100, w = 50,
    // hscale_ 0.5 and pageLeft_ 24 give a left of 74 and a right of 99.
    const int x = int(ConvertFromMMThousandths(command.Left, utScreenPixels, kHorizontal));
    const int y = int(ConvertFromMMThousandths(command.Top, utScreenPixels, kVertical));
    const int w = int(ConvertFromMMThousandths(command.Width, utScreenPixels, kHorizontal));
    const int h = int(ConvertFromMMThousandths(command.Height, utScreenPixels, kVertical));
    command.DrawRectLeft = RoundScreen(x * hscale_) + pageLeft_;
    command.DrawRectTop = RoundScreen(y * vscale_) + pageTop_;
    command.DrawRectRight = RoundScreen((x + w) * hscale_) + pageLeft_;
    command.DrawRectBottom = RoundScreen((y + h) * vscale_) + pageTop_;
}

bool TppScreenDevice::DrawCommand(TppDrawCommand* command) {
    // Without a painter, that is outside a page or command draw, nothing is drawn. Text returns
    // DrawText's result, the other known kinds return true, and unknown kinds return false.
    if (!command || !canvas_) return false;
    CalcDrawRect(*command);
    if (auto* text = dynamic_cast<TppDrawText*>(command)) return DrawText(*text);
    if (auto* shape = dynamic_cast<TppDrawShape*>(command)) DrawShape(*shape);
    else if (auto* line = dynamic_cast<TppDrawLine*>(command)) DrawLine(*line);
    else if (auto* image = dynamic_cast<TppDrawImage*>(command)) DrawImage(*image);
    else return false;
    return true;
}

bool TppScreenDevice::RedrawCommand(TppDrawCommand* command) {
    // Only an imaged page can take a redraw. Text is drawn opaque so that it covers the old text,
    // and its Transparent flag is restored afterwards, also when drawing throws.
    if (!pageImaged_ || !command) return false;
    auto* text = dynamic_cast<TppDrawText*>(command);
    const bool transparent = text && text->Transparent;
    if (text) text->Transparent = false;
    bool drawn = false;
    {
        QPainter painter(&bitmap_);
        canvas_ = &painter;
        selectedHeight_ = 0;
        try {
            drawn = DrawCommand(command);
        } catch (...) {
            canvas_ = nullptr;
            if (text) text->Transparent = transparent;
            throw;
        }
        canvas_ = nullptr;
    }
    if (text) text->Transparent = transparent;
    // A QRect built from two corner points includes both, so the copied area covers the right and
    // bottom edges as well.
    if (drawn && viewer_)
        viewer_->PaintDirect(QRect(QPoint(command->DrawRectLeft, command->DrawRectTop),
                                   QPoint(command->DrawRectRight, command->DrawRectBottom)));
    return drawn;
}
