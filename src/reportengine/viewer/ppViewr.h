// TppViewer: the page viewer of every preview. A panel holding a scroll box and a paint box; its own screen device
// renders the page on display, the paint box copies that image. It offers navigation, zoom, printing from the
// preview, cancelling and status texts to the window that hosts it.
#pragma once

#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppViewerServices.h"

#include <QCursor>
#include <QFrame>
#include <QScrollArea>
#include <functional>

class QTimer;
class TppPrinterSetup;
class TppProducer;
class TppViewer;

// The scroll box the page moves in.
class TppScrollBox : public QScrollArea {
public:
    explicit TppScrollBox(QWidget* parent);
};

// Paints the screen device's image and passes the mouse to the viewer.
class TppPaintBox : public QWidget {
public:
    TppPaintBox(TppViewer& viewer, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TppViewer& viewer_;
};

class TppViewer : public QFrame, public IppScreenViewer, public IppPreviewViewer {
public:
    using TppViewerEvent = std::function<void(TppViewer* Sender)>;

    explicit TppViewer(QWidget* parent = nullptr);
    ~TppViewer() override;

    TppProducer* Report() const { return report_; }
    // Connects the screen device to the report's publisher (none: disconnects it).
    void SetReport(TppProducer* report);

    void FirstPage();
    void LastPage();
    void PriorPage();
    void NextPage();
    void GotoPage(int pageNo);
    int GetAbsolutePageNo() const { return device_->GetAbsolutePageNo(); }
    TppPage& GetCurrentPage() const { return device_->Page(); }
    int GetCalculatedZoom() const { return device_->CalculatedZoom(); }
    QString GetStatus() const { return device_->Status(); }
    bool GetBusy() const { return device_->Busy(); }
    TppScreenDevice& ScreenDevice() const { return *device_; }

    void SetZoomSetting(TppZoomSettingType value) override;
    // Clamped to 25 .. 250; switches the setting to a percentage.
    void SetZoomPercentage(int value) override;
    void SetPageColor(const QColor& colour);

    // Prints the report on the printer and comes back to the screen when that run is over.
    void Print();
    void Cancel();
    // Unless busy, the report asks for its search values; once confirmed, the pages are made afresh.
    void AutoSearch();
    // Clears the report's pages and generates them afresh from page 1.
    void Regenerate();
    void Reset();
    // 0: a box height up, 1: down, 2: a box width left, 3: right.
    void Scroll(int direction);
    void SetUpdating(bool value);
    bool IsUpdating() const { return updateCount_ > 0; }
    // Paints the paint box from the device's image.
    void RepaintPage() override;

    // The notifier through which the viewer broadcasts its engine events.
    TppCommunicator& Notifier() const { return *notifier_; }
    TppScrollBox& ScrollBox() const { return *scrollBox_; }
    TppPaintBox& PaintBox() const { return *paintBox_; }
    // While set, the paint box does not repaint itself (one command is copied onto it directly).
    bool DrawingDirectly() const { return drawingDirectly_; }
    void SetDrawingDirectly(bool value) { drawingDirectly_ = value; }

    TppViewerEvent OnPageChange;
    TppViewerEvent OnStatusChange;
    TppViewerEvent OnPrintStateChange;
    std::function<void(TppViewer* Sender, QMouseEvent* event)> OnMouseDown;
    TppViewerEvent OnClick;

    // ---- what the screen device asks
    TppProducer* ViewedReport() const override { return report_; }
    TppZoomSettingType ZoomSetting() const override { return zoomSetting_; }
    int ZoomPercentage() const override { return zoomPercentage_; }
    QColor PageColor() const override { return pageColor_; }
    QSize ScrollBoxSize() const override;
    bool ScrollBoxShown() const override;
    bool ViewerShown() const override { return isVisible(); }
    void RenderWhenShown() override { renderWhenShown_ = true; }
    void ShowScrollBox(const std::function<void()>& prepare) override;
    bool ViewerEnabled() const override { return isEnabled(); }
    void PageRendered() override;
    void UpdateScrollBars() override;
    void PageChanged() override;
    void StatusChanged() override;
    void PrintStateChanged(bool started) override;
    void PaintDirect(const QRect& area) override;
    void PublisherFreed() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A new cursor of the viewer becomes the paint box's, shown wherever no clickable command is.
    bool event(QEvent* event) override;

private:
    friend class TppPaintBox;
    bool CanDraw() const { return ready_ && !drawingDirectly_; }
    void UpdatePageDef();
    // Renders the page at the viewer's size and zoom and shows it.
    void RelayoutPage();
    void PaintBoxPaint(QPainter& painter, const QRect& area);
    void PaintBoxMouseDown(QMouseEvent* event);
    void PaintBoxClick(const QPoint& at);
    void PaintBoxMouseMove(const QPoint& at);
    void PrintEnded();
    void Broadcast(int eventId);
    // A report that still owes its page count makes it in slices between the user's events; once it is known the
    // page on display is made again with it.
    void CalculatePagesAhead();

    TppScrollBox* scrollBox_;
    TppPaintBox* paintBox_;
    reportengine::EnginePtr<TppCommunicator> notifier_;
    reportengine::EnginePtr<TppScreenDevice> device_;
    TppProducer* report_ = nullptr;
    TppZoomSettingType zoomSetting_ = zsWholePage;
    int zoomPercentage_ = 100;
    QColor pageColor_;
    bool drawingDirectly_ = false;
    bool resetScroll_ = true;
    bool ready_ = true;
    // Set when the page was to be rendered while the viewer was out of sight.
    bool renderWhenShown_ = false;
    int updateCount_ = 0;
    QCursor defaultCursor_;
    // Set while the mouse over the page changes the paint box's cursor.
    bool hoverUpdate_ = false;
    // Held only while the report prints from the viewer.
    QString savedDeviceType_;
    reportengine::EnginePtr<TppPrinterSetup> savedPrinterSetup_;
    bool savedShowAutoSearchDialog_ = false;
    QTimer* calculationTimer_;
    // Pages per slice, adapted to the time a slice takes.
    int slicePages_ = 1;
};
