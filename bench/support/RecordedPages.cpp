// Recording a printout's painter calls and making them again on a plain QPdfWriter.
#include "support/RecordedPages.h"

#include "platform/print/QtPrintDriver.h"
#include "platform/printcatalog/PrintDriver.h"
#include "support/PrinterToPdf.h"

#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>

namespace bench_support {

namespace {

// Keeps the calls as the painter hands them over: every feature claimed, so that nothing is turned into paths
// or images on the way.
class RecordingEngine : public QPaintEngine {
public:
    // Every painter call reaches this engine as made; the functions below only copy what the call
    // carries into a new op on the current page and draw nothing.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // The page that Add appends to. RecordingJob::StartPage points it at each new page before that
    // page is drawn on, and Add dereferences it, so no call may come before the first StartPage.
    RecordedPage* page = nullptr;

    // Beginning and ending need no setup and always succeed: the recorded ops live in the
    // document's pages, not in the engine.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Each dirty flag becomes its own op, appended in the order of the checks below, so Replay
    // restores the state in that same order before the next drawing op. A state change with no
    // matching flag here records nothing.
    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen) Add(RecordedOp::Pen).Extra().pen = state.pen();
        if (dirty & DirtyBrush) Add(RecordedOp::Brush).Extra().brush = state.brush();
        if (dirty & DirtyTransform) Add(RecordedOp::Transform).Extra().transform = state.transform();
        if (dirty & DirtyHints) Add(RecordedOp::Hints).number = int(state.renderHints());
        if (dirty & DirtyOpacity) Add(RecordedOp::Opacity).value = state.opacity();
        // Background brush and mode share one op, so a change to either one replays both.
        if (dirty & (DirtyBackground | DirtyBackgroundMode)) {
            RecordedOp& op = Add(RecordedOp::Background);
            op.Extra().brush = state.backgroundBrush();
            op.number = int(state.backgroundMode());
        }
        // A clip path or region is given in the coordinates of the transform in force when it was
        // set. The op therefore keeps that transform, and Replay sets it for the clip and then
        // puts its own transform back.
        if (dirty & (DirtyClipRegion | DirtyClipPath)) {
            if (state.clipOperation() == Qt::NoClip) {
                Add(RecordedOp::ClipOff);
            } else {
                RecordedOp& op = Add(RecordedOp::Clip);
                op.Extra().transform = state.transform();
                op.Extra().clipOperation = state.clipOperation();
                // When both clip flags are dirty, the path is read and the region is not.
                op.Extra().clipByPath = (dirty & DirtyClipPath) != 0;
                if (op.extra->clipByPath) op.extra->path = state.clipPath();
                else op.extra->region = state.clipRegion();
            }
        } else if ((dirty & DirtyClipEnabled) && !state.isClipEnabled()) {
            Add(RecordedOp::ClipOff);
        }
    }

    // The floating-point overloads copy the whole array in one go. The integer overloads convert
    // each element, so every kind is replayed through a single QRectF or QLineF call.
    void drawRects(const QRectF* rects, int count) override {
        Add(RecordedOp::Rects).rects = QList<QRectF>(rects, rects + count);
    }
    void drawRects(const QRect* rects, int count) override {
        RecordedOp& op = Add(RecordedOp::Rects);
        for (int i = 0; i < count; ++i) op.rects.append(QRectF(rects[i]));
    }
    void drawLines(const QLineF* lines, int count) override {
        Add(RecordedOp::Lines).lines = QList<QLineF>(lines, lines + count);
    }
    void drawLines(const QLine* lines, int count) override {
        RecordedOp& op = Add(RecordedOp::Lines);
        for (int i = 0; i < count; ++i) op.lines.append(QLineF(lines[i]));
    }
    // An ellipse reuses rects with exactly one entry, which Replay reads with first().
    void drawEllipse(const QRectF& rect) override { Add(RecordedOp::Ellipse).rects = {rect}; }
    void drawEllipse(const QRect& rect) override { drawEllipse(QRectF(rect)); }
    void drawPath(const QPainterPath& path) override { Add(RecordedOp::Path).Extra().path = path; }
    void drawPoints(const QPointF* points, int count) override {
        // Points go into the shared extra as a QPolygonF, the type Replay hands straight to
        // drawPoints.
        Add(RecordedOp::Points).Extra().points = QPolygonF(QList<QPointF>(points, points + count));
    }
    void drawPoints(const QPoint* points, int count) override {
        RecordedOp& op = Add(RecordedOp::Points);
        for (int i = 0; i < count; ++i) op.Extra().points.append(QPointF(points[i]));
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        // PolylineMode becomes the Polyline kind, whose replay ignores number. Otherwise number
        // holds the fill rule: WindingMode gives WindingFill, and OddEvenMode and ConvexMode both
        // give OddEvenFill.
        RecordedOp& op = Add(mode == PolylineMode ? RecordedOp::Polyline : RecordedOp::Polygon);
        op.Extra().points = QPolygonF(QList<QPointF>(points, points + count));
        op.number = mode == WindingMode ? int(Qt::WindingFill) : int(Qt::OddEvenFill);
    }
    // Integer points are converted and passed to the QPointF overload, so both overloads record
    // the same ops.
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i) polygon.append(QPointF(points[i]));
        drawPolygon(polygon.constData(), count, mode);
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        // Texts carry their own font; a change is kept once, where it happens.
        // The painter adds underline, overline and strike-out as lines of their own, kept as such; drawn
        // again from a plain font, so that they are not drawn twice.
        QFont font = item.font();
        font.setUnderline(false);
        font.setOverline(false);
        font.setStrikeOut(false);
        // fontSet_ separates the first text from a later one whose font happens to equal a default
        // QFont. For example, three texts in one font record one Font op and three Text ops. The
        // last font lasts for the engine's life, so it carries across pages.
        if (!fontSet_ || font != font_) {
            font_ = font;
            fontSet_ = true;
            Add(RecordedOp::Font).Extra().font = font_;
        }
        RecordedOp& op = Add(RecordedOp::Text);
        // Only the position and the string are kept. Replay lays the string out again with
        // drawText in whatever font was last set.
        op.at = at;
        op.text = item.text();
    }
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override {
        // A pixmap is turned into an image when it is recorded, so replay only ever draws images.
        drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
    }
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override {
        RecordedOp& op = Add(RecordedOp::Image);
        // The target goes at index 0 and the source at index 1, the order Replay reads them in.
        op.rects = {target, source};
        op.Extra().image = image;
    }

private:
    // The font of the last Font op, compared with the font of each new text.
    QFont font_;
    bool fontSet_ = false;

    // Appends a default op and answers a reference into the page's list. A later append may move
    // the list's storage, so each caller fills in its op before it calls Add again.
    RecordedOp& Add(RecordedOp::Kind kind) {
        page->ops.append(RecordedOp{});
        RecordedOp& op = page->ops.last();
        op.kind = kind;
        return op;
    }
};

// A device that measures as the real printer's page does and keeps what is painted on it.
class RecordingDevice : public QPaintDevice {
public:
    // The device of the inner job's painter, set by RecordingJob::StartPage before the recording
    // painter begins. metric reads it on every call.
    QPaintDevice* real = nullptr;
    mutable RecordingEngine engine;

    // The engine is mutable because paintEngine is const yet must hand out a pointer that can be
    // changed.
    QPaintEngine* paintEngine() const override { return &engine; }

protected:
    // Each metric comes from the real device, so code that measures through the recording painter
    // sees the real page's size and resolution. Metrics not listed answer 0.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth: return real->width();
            case PdmHeight: return real->height();
            case PdmWidthMM: return real->widthMM();
            case PdmHeightMM: return real->heightMM();
            case PdmNumColors: return real->colorCount();
            case PdmDepth: return real->depth();
            case PdmDpiX: return real->logicalDpiX();
            case PdmDpiY: return real->logicalDpiY();
            case PdmPhysicalDpiX: return real->physicalDpiX();
            case PdmPhysicalDpiY: return real->physicalDpiY();
            // The ratio is cut to an int, so 1.5 answers 1. The scaled form keeps the fraction by
            // multiplying by devicePixelRatioFScale first.
            case PdmDevicePixelRatio: return int(real->devicePixelRatio());
            case PdmDevicePixelRatioScaled: return int(real->devicePixelRatio() * devicePixelRatioFScale());
        }
        return 0;
    }
};

// The inner job still starts and ends its pages and document. The program draws only through
// Painter(), which is the recording painter, so every call goes to the recording device.
class RecordingJob : public prn::PrintJob {
public:
    RecordingJob(std::unique_ptr<prn::PrintJob> inner, std::shared_ptr<RecordedDocument> document)
        : inner_(std::move(inner)), document_(std::move(document)) {}

    // The inner page is started first, and on a problem nothing is recorded. The painter begins
    // only at the first page, taking the resolution from that page's device. Later pages keep the
    // same active painter and only move the engine to the new page. The layout is kept only when
    // the device is paged; otherwise the page keeps a default QPageLayout.
    QString StartPage(const prn::DeviceMode& mode) override {
        const QString problem = inner_->StartPage(mode);
        if (!problem.isEmpty()) return problem;
        QPaintDevice* real = inner_->Painter().device();
        document_->pages.append(RecordedPage{});
        RecordedPage& page = document_->pages.last();
        if (auto* paged = dynamic_cast<QPagedPaintDevice*>(real)) page.layout = paged->pageLayout();
        // Appending may move earlier pages, but the engine only ever points at the page just
        // appended.
        device_.engine.page = &page;
        if (!painter_.isActive()) {
            document_->resolution = real->logicalDpiX();
            device_.real = real;
            painter_.begin(&device_);
        }
        return {};
    }
    void EndPage() override { inner_->EndPage(); }
    // The recording painter ends first, if it began at all, and the answer is whatever the inner
    // job answers.
    QString EndDocument() override {
        if (painter_.isActive()) painter_.end();
        return inner_->EndDocument();
    }
    void Abort() override {
        if (painter_.isActive()) painter_.end();
        inner_->Abort();
    }
    // Callers draw with this painter, never with the inner job's.
    QPainter& Painter() override { return painter_; }
    prn::PageMetrics Metrics() const override { return inner_->Metrics(); }

private:
    std::unique_ptr<prn::PrintJob> inner_;
    std::shared_ptr<RecordedDocument> document_;
    RecordingDevice device_;
    QPainter painter_;
};

// Makes one recorded call again on painter. For every kind except Rects, Lines and Text, extra
// must have been filled in when the op was recorded.
void Replay(QPainter& painter, const RecordedOp& op) {
    switch (op.kind) {
        case RecordedOp::Pen: painter.setPen(op.extra->pen); break;
        case RecordedOp::Brush: painter.setBrush(op.extra->brush); break;
        case RecordedOp::Font: painter.setFont(op.extra->font); break;
        case RecordedOp::Transform: painter.setTransform(op.extra->transform); break;
        case RecordedOp::Hints: painter.setRenderHints(QPainter::RenderHints(op.number), true); break;
        case RecordedOp::Opacity: painter.setOpacity(op.value); break;
        case RecordedOp::Background:
            painter.setBackground(op.extra->brush);
            painter.setBackgroundMode(Qt::BGMode(op.number));
            break;
        case RecordedOp::ClipOff: painter.setClipping(false); break;
        // The painter's own transform is saved, the clip is applied under the transform it was
        // recorded with, and then the saved transform is restored. Without this the clip would
        // shift whenever the two transforms differ.
        case RecordedOp::Clip: {
            const QTransform now = painter.transform();
            const RecordedExtra& clip = *op.extra;
            painter.setTransform(clip.transform);
            if (clip.clipByPath) painter.setClipPath(clip.path, clip.clipOperation);
            else painter.setClipRegion(clip.region, clip.clipOperation);
            painter.setTransform(now);
            break;
        }
        case RecordedOp::Rects: painter.drawRects(op.rects.constData(), int(op.rects.size())); break;
        case RecordedOp::Lines: painter.drawLines(op.lines.constData(), int(op.lines.size())); break;
        case RecordedOp::Path: painter.drawPath(op.extra->path); break;
        case RecordedOp::Polygon: painter.drawPolygon(op.extra->points, Qt::FillRule(op.number)); break;
        case RecordedOp::Polyline: painter.drawPolyline(op.extra->points); break;
        case RecordedOp::Points: painter.drawPoints(op.extra->points); break;
        case RecordedOp::Ellipse: painter.drawEllipse(op.rects.first()); break;
        case RecordedOp::Text: painter.drawText(op.at, op.text); break;
        case RecordedOp::Image: painter.drawImage(op.rects[0], op.extra->image, op.rects[1]); break;
    }
}

}  // namespace

// inner_ is bound to the driver that is current when this one is built. RecordPrintout builds it
// as the argument to ScopedService, before the install, so jobs go to the driver installed
// earlier.
RecordingPrintDriver::RecordingPrintDriver(std::shared_ptr<RecordedDocument> document)
    : inner_(prn::CurrentPrintDriver()), document_(std::move(document)) {}

std::unique_ptr<prn::PrintJob> RecordingPrintDriver::StartDocument(const prn::DeviceMode& mode,
                                                                   const QString& documentName,
                                                                   const QString& outputFileName, QString& reason) {
    // When the inner driver gives no job, that null and its reason are passed back and the
    // document is left as it was. Pages are cleared at each new document, so only the last
    // document's pages remain.
    std::unique_ptr<prn::PrintJob> job = inner_.StartDocument(mode, documentName, outputFileName, reason);
    if (!job) return job;
    document_->pages.clear();
    return std::make_unique<RecordingJob>(std::move(job), document_);
}

bool RecordingPrintDriver::ShowPropertiesDialog(prn::DeviceMode& mode) { return inner_.ShowPropertiesDialog(mode); }

// The block removes the recording driver before the document is moved out, so the driver that was
// installed before is back in place when this returns.
RecordedDocument RecordPrintout(const std::function<void()>& print) {
    auto document = std::make_shared<RecordedDocument>();
    {
        rtl::ScopedService<prn::PrintDriver> recording(prn::PrintDriverSlot(),
                                                       std::make_shared<RecordingPrintDriver>(document));
        print();
    }
    return std::move(*document);
}

// The resolution and the first page's layout are set before the painter opens the writer, so they
// apply to the first page. For later pages the layout is set again only when it differs from the
// page before, and always before newPage. For example, two A4 pages and then a landscape page call
// setPageLayout once more, before the third page.
void PaintRecordedOntoPdf(const RecordedDocument& document, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(document.resolution);
    if (!document.pages.isEmpty()) writer.setPageLayout(document.pages.first().layout);
    QPainter painter(&writer);
    for (qsizetype no = 0; no < document.pages.size(); ++no) {
        const RecordedPage& page = document.pages[no];
        if (no > 0) {
            if (page.layout != document.pages[no - 1].layout) writer.setPageLayout(page.layout);
            writer.newPage();
        }
        for (const RecordedOp& op : page.ops) Replay(painter, op);
    }
}

// The allocator settings are held for the whole loop. Each iteration rewrites the same floor.pdf,
// and the page count of one pass feeds the per-page figure.
void PaintRecordedFloor(benchmark::State& state, const RecordedDocument& document) {
    OutputFolder output;
    const auto heap = prn::KeepHeapWhilePrinting();
    for (auto _ : state) PaintRecordedOntoPdf(document, output.filePath(QStringLiteral("floor.pdf")));
    CountPages(state, int(document.pages.size()));
}

}  // namespace bench_support
