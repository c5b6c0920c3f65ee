// The floor the printout benchmarks measure against: a printout run once through a driver that keeps every
// QPainter call the program made on each page (texts with their fonts, rectangles, lines, paths, pens, brushes,
// clips and transforms), then the same calls made again with plain QPainter straight onto a QPdfWriter at the
// same resolution and paper. The floor draws the very pages the program draws, page for page, and pays nothing
// of laying them out.
#pragma once

#include "platform/printcatalog/PrintDriver.h"

#include <benchmark/benchmark.h>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QRegion>
#include <QTransform>
#include <memory>

namespace bench_support {

// What a few painter calls carry beyond positions and texts.
struct RecordedExtra {
    QPen pen;
    QBrush brush;
    QFont font;
    QTransform transform;
    QPainterPath path;
    QRegion region;
    QPolygonF points;
    QImage image;
    Qt::ClipOperation clipOperation = Qt::ReplaceClip;
    bool clipByPath = false;
};

// One painter call, or one change of the painter's state before the next call.
struct RecordedOp {
    enum Kind {
        Pen,
        Brush,
        Font,
        Transform,
        Clip,
        ClipOff,
        Hints,
        Opacity,
        Background,
        Rects,
        Lines,
        Path,
        Polygon,
        Polyline,
        Points,
        Ellipse,
        Text,
        Image
    };
    Kind kind = Rects;
    int number = 0;   // render hints, background mode, fill rule
    qreal value = 0;  // opacity
    QPointF at;
    QString text;
    QList<QRectF> rects;
    QList<QLineF> lines;
    std::shared_ptr<RecordedExtra> extra;
    RecordedExtra& Extra() {
        if (!extra) extra = std::make_shared<RecordedExtra>();
        return *extra;
    }
};

struct RecordedPage {
    QPageLayout layout;
    QList<RecordedOp> ops;
};

struct RecordedDocument {
    int resolution = 0;
    QList<RecordedPage> pages;
};

// While installed, print jobs go through the driver that was installed before, painting nothing, and their pages
// are kept in the document.
class RecordingPrintDriver : public prn::PrintDriver {
public:
    explicit RecordingPrintDriver(std::shared_ptr<RecordedDocument> document);
    std::unique_ptr<prn::PrintJob> StartDocument(const prn::DeviceMode& mode, const QString& documentName,
                                                 const QString& outputFileName, QString& reason) override;
    bool ShowPropertiesDialog(prn::DeviceMode& mode) override;

private:
    prn::PrintDriver& inner_;
    std::shared_ptr<RecordedDocument> document_;
};

// Runs print once with the recording driver installed and answers what it painted.
RecordedDocument RecordPrintout(const std::function<void()>& print);

// The same pages made with QPainter onto a QPdfWriter writing path.
void PaintRecordedOntoPdf(const RecordedDocument& document, const QString& path);

// Times painting the recorded pages, on the allocator settings of a print job.
void PaintRecordedFloor(benchmark::State& state, const RecordedDocument& document);

}  // namespace bench_support
