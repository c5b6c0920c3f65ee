// TppScreenDevice: the screen output device. It keeps a copy of the page on display, renders it at the zoom its
// viewer asks for into an image and tells the viewer what happened; the viewer (a window, supplied by the viewer
// library through IppScreenViewer) shows that image. A device without viewer renders pages off screen at 100 %.
#pragma once

#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppDeviceOutput.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppEventIds.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <functional>

class QFontMetrics;
class QPainter;
class TppProducer;

// What the screen device asks of the viewer that owns it.
class IppScreenViewer {
public:
    virtual ~IppScreenViewer() = default;
    virtual TppProducer* ViewedReport() const = 0;
    virtual TppZoomSettingType ZoomSetting() const = 0;
    virtual int ZoomPercentage() const = 0;
    virtual QColor PageColor() const = 0;
    // The room the page is shown in: the scroll box's client size.
    virtual QSize ScrollBoxSize() const = 0;
    virtual bool ScrollBoxShown() const = 0;
    // Whether the viewer is on screen: one out of sight renders the page once it shows.
    virtual bool ViewerShown() const = 0;
    virtual void RenderWhenShown() = 0;
    // Shows the scroll box with the window's updates held, runs prepare once it has its size, then repaints.
    virtual void ShowScrollBox(const std::function<void()>& prepare) = 0;
    virtual bool ViewerEnabled() const = 0;
    // A page was rendered into the device's image.
    virtual void PageRendered() = 0;
    virtual void UpdateScrollBars() = 0;
    virtual void RepaintPage() = 0;
    // A new page is on display.
    virtual void PageChanged() = 0;
    virtual void StatusChanged() = 0;
    // A job started (true), ended or was cancelled.
    virtual void PrintStateChanged(bool started) = 0;
    // Copies one part of the device's image straight onto the window, without a full repaint.
    virtual void PaintDirect(const QRect& area) = 0;
    // The publisher the device showed is being freed.
    virtual void PublisherFreed() = 0;
};

class TppScreenDevice : public TppRasterDevice {
    REPORTENGINE_CLASS(TppScreenDevice)
public:
    explicit TppScreenDevice(reportengine::EngineComponent* owner);

    // The registry's entry, first of all device classes.
    static const TppDeviceClass& DeviceClass();
    QString DeviceName() const override { return DeviceClass().DeviceName(); }
    // A provisional page is shown as it is.
    bool NonFinalPageIsMessage() const override { return false; }
    void ReceivePage(TppPage& page) override;
    // A new job starts with an empty page; the page shown before comes back when the job fails without giving
    // the page asked for.
    void StartJob() override;
    void EndJob() override;
    void Cancel() override;
    void Reset() override;
    void SetStatus(const QString& text) override;
    bool DrawCommand(TppDrawCommand* command) override;
    // Draws an updated command again, opaque, and copies it straight onto the viewer.
    bool RedrawCommand(TppDrawCommand* command) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) override;

    IppScreenViewer* Viewer() const { return viewer_; }
    void SetViewer(IppScreenViewer* viewer) { viewer_ = viewer; }

    // Navigation: each asks the publisher for the page unless the device is busy (or cancelled, for the first
    // and last pages) or the page is already shown.
    void FirstPage();
    void LastPage();
    void GotoPage(int pageNo);
    int GetAbsolutePageNo() const;
    // Asks for the page on display again unless it is final: made once more, it carries the page count.
    void RefreshPage();
    // While set, pages received and status texts let no pending event be handled: the viewer calculates pages
    // ahead in short slices of the event loop's own time, between the user's events.
    void SetQuiet(bool value) { quiet_ = value; }
    bool Quiet() const { return quiet_; }
    // The page on display.
    TppPage& Page() { return *page_; }
    TppPage* GetPage() { return page_.get(); }
    void CancelReport();
    // Pages failed to be made (the failure is on its way to the user): the page shown before stays, and the next
    // request for a page (first and last included) tries again.
    void JobFailed();

    // Lays the page out at the viewer's zoom and draws the page's commands into the image; a viewer out of sight
    // is asked to render once it shows. A page without commands is only laid out: the viewer paints it as the
    // empty page, and no image of a page's size is filled for what the first page replaces at once.
    void RenderPage();
    // Paints the part of the background and the empty page that lies in the area.
    void PaintEmptyPage(QPainter& painter, const QRect& area) const;
    // The command's rectangle in the image's pixels.
    void CalcDrawRect(TppDrawCommand& command) const;
    // The first clickable command whose rectangle holds the point (edges included).
    TppDrawCommand* FindClickable(int x, int y) const;

    // The image holds the page only while PageImaged(); the area the page lies in is ImageSize() either way.
    const QImage& Bitmap() const { return bitmap_; }
    bool PageImaged() const { return pageImaged_; }
    QSize ImageSize() const { return imageSize_; }
    int CalculatedZoom() const { return calculatedZoom_; }
    int PageLeft() const { return pageLeft_; }
    int PageTop() const { return pageTop_; }
    int PageWidth() const { return pageWidth_; }
    int PageHeight() const { return pageHeight_; }
    // The painter of the image while a page or command is drawn; draw commands that paint themselves use it.
    QPainter* Canvas() const { return canvas_; }

protected:
    ~TppScreenDevice() override;
    void RequestFailed() override { JobFailed(); }

private:
    // The page's size in screen pixels at 100 %, rounded.
    QSize PagePixels() const;
    // Sizes the image's area and the page inside it by the zoom setting.
    void CalcZoom();
    void DrawPageIntoBitmap();
    QString PageStatusText(const TppPage& page) const;
    bool Complete() const;

    bool DrawText(TppDrawText& text);
    void DrawShape(const TppDrawShape& shape);
    void DrawLine(const TppDrawLine& line);
    void DrawImage(const TppDrawImage& image);
    // Switches the painter's font only when the command's differs from the one last set.
    void SelectFont(const TppDrawFont& font, int height);

    QPainter* canvas_ = nullptr;
    reportengine::EnginePtr<TppPage> page_;
    // The page shown when the job started, until the job gives the page asked for.
    reportengine::EnginePtr<TppPage> shownBefore_;
    void PutBackPageShownBefore();
    QImage bitmap_;
    QSize imageSize_;
    bool pageImaged_ = false;
    int pageLeft_ = 0;
    int pageTop_ = 0;
    int pageHeight_ = 0;
    int pageWidth_ = 0;
    double hscale_ = 1.0;
    double vscale_ = 1.0;
    IppScreenViewer* viewer_ = nullptr;
    int calculatedZoom_ = 100;
    // The font last set on the painter, by the command's values and the pixel height used.
    TppDrawFont selectedFont_;
    int selectedHeight_ = 0;
    bool quiet_ = false;
};
