// The rich text draw command: its fields, comparison, stream and drawing on the printer.
#include "reportengine/core/ppDrwCmdRichText.h"

#include "platform/richtext/RtfReader.h"
#include "platform/rtl/Streams.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/PaintTools.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppPrintrCanvas.h"
#include "reportengine/core/ppPrnDev.h"
#include "reportengine/core/ppRTFEngine.h"

#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QtEndian>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Width and Height are in thousandths of a millimetre, 25.4 mm × 1000 to the inch: a Width of
// 50800 at 600 dpi lays out 2 inches, which is 1200 pixels.
constexpr int kMMThousandthsPerInch = 25400;
// QImage keeps its resolution in dots per metre, so 600 dpi becomes 600 / 0.0254 ≈ 23622.05,
// rounded to 23622.
constexpr double kMetresPerInch = 0.0254;

// A namespace-scope object registers the class with the engine when it is built and unregisters it
// when it goes. StaticClass builds the class info on first use, so the info exists even when this
// constructor runs during static initialisation.
struct DrawRichTextRegistration {
    DrawRichTextRegistration() { reportengine::RegisterClass(TppDrawRichText::StaticClass()); }
    ~DrawRichTextRegistration() { reportengine::UnregisterClass(TppDrawRichText::StaticClass()); }
};
const DrawRichTextRegistration drawRichTextRegistration;

// Lines as a text reader gives them: ended by CR LF, CR or LF.
QList<QByteArray> RichTextLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            line.append(c);
            continue;
        }
        // CR LF is one break, and a lone CR or LF is one each. So "a\r\nb\rc\nd" gives a, b, c and
        // d, and "a\n\nb" keeps the empty line between a and b.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        lines.append(line);
        line.clear();
    }
    // A trailing break adds no empty line: "a\n" and "a" both give the single line a.
    if (!line.isEmpty()) lines.append(line);
    return lines;
}

}  // namespace

// The lambda runs once, on the first call. It makes the info a child of TppDrawCommand's class and
// marks it creatable before any caller sees it.
const EngineClass& TppDrawRichText::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppDrawRichText"), &TppDrawCommand::StaticClass());
        reportengine::ClassBuilder<TppDrawRichText>(info).Creatable();
        return info;
    }();
    return cls;
}

TppDrawRichText::TppDrawRichText(EngineComponent* owner) : TppDrawCommand(owner) { DataType = dtBLOB; }

TppDrawRichText::~TppDrawRichText() = default;

// The base copies the shared fields first. A source of another kind stops there and leaves these
// fields as they were.
void TppDrawRichText::Assign(reportengine::EnginePersistent* source) {
    TppDrawCommand::Assign(source);
    auto* other = dynamic_cast<TppDrawRichText*>(source);
    if (!other) return;
    Color = other->Color;
    EndCharPos = other->EndCharPos;
    StartCharPos = other->StartCharPos;
    Transparent = other->Transparent;
    RichTextStream = other->RichTextStream;
}

bool TppDrawRichText::SameBounds(const TppDrawCommand& other) const {
    if (!TppDrawCommand::SameBounds(other)) return false;
    const auto* rich = dynamic_cast<const TppDrawRichText*>(&other);
    if (!rich || Color != rich->Color || EndCharPos != rich->EndCharPos || StartCharPos != rich->StartCharPos ||
        Transparent != rich->Transparent)
        return false;
    // The size test is cheap and goes first. When the sizes are equal, only the break characters
    // can differ without being seen: "a\rb" and "a\nb" both split into a and b, so they count as
    // the same.
    return RichTextStream.size() == rich->RichTextStream.size() &&
           RichTextLines(RichTextStream) == RichTextLines(rich->RichTextStream);
}

void TppDrawRichText::DefineProperties(reportengine::Filer& filer) {
    TppDrawCommand::DefineProperties(filer);
    filer.DefineBinaryProperty(
        QStringLiteral("RTFStream"),
        [this](TStream& stream) {
            quint32 count = 0;
            // A stream too short to hold the count reads nothing and leaves RichTextStream
            // untouched.
            if (stream.Read(&count, sizeof count) != sizeof count) return;
            count = qFromLittleEndian(count);
            const qint64 available = std::max<qint64>(0, stream.Size() - stream.Position());
            // The count is capped by what remains in the stream: a count of 100 with 40 bytes left
            // reads 40, and a position past the end reads 0 bytes.
            QByteArray bytes(static_cast<qsizetype>(std::min<qint64>(count, available)), '\0');
            stream.ReadBuffer(bytes.data(), bytes.size());
            RichTextStream.append(bytes);
        },
        [this](TStream& stream) {
            // The count is swapped before the raw write, so it is little-endian on any host and
            // matches the reader's qFromLittleEndian.
            const quint32 count = qToLittleEndian(static_cast<quint32>(RichTextStream.size()));
            stream.WriteBuffer(&count, sizeof count);
            stream.WriteBuffer(RichTextStream.constData(), RichTextStream.size());
        },
        true);
}

bool TppDrawRichText::Draw(TppDevice* device) {
    if (auto* printerDevice = dynamic_cast<TppPrinterDevice*>(device)) return DrawOnPrinter(*printerDevice);
    if (auto* screen = dynamic_cast<TppScreenDevice*>(device)) return DrawOnScreen(*screen);
    return false;
}

bool TppDrawRichText::DrawOnPrinter(TppPrinterDevice& device) {
    QPainter* canvas = device.Printer().GetCanvas().Painter();
    if (!canvas) return false;
    // CalcDrawRect fills the DrawRect fields that the next line reads, so it must come first.
    device.CalcDrawRect(*this);
    // A QRect made from two corners includes both of them, hence the minus one: left 100 and right
    // 300 give a width of 200.
    const QRect rect(QPoint(DrawRectLeft, DrawRectTop), QPoint(DrawRectRight - 1, DrawRectBottom - 1));
    // save and restore keep the fill colour, the brush change and whatever RenderRange sets from
    // reaching the rest of the page.
    canvas->save();
    if (!Transparent) canvas->fillRect(rect, reportengine::PaintColour(Color));
    canvas->setBrush(Qt::NoBrush);
    if (!RichTextStream.isEmpty()) {
        QTextDocument document;
        // Each draw parses the RTF into a fresh document. The printer's own paint device serves as
        // the layout reference.
        richtext::ReadRtf(RichTextStream, document);
        TppRTFEngine::RenderRange(document, *canvas->device(), {StartCharPos, EndCharPos}, rect, *canvas);
    }
    canvas->restore();
    return true;
}

bool TppDrawRichText::DrawOnScreen(TppScreenDevice& device) {
    QPainter* canvas = device.Canvas();
    if (!canvas) return false;
    device.CalcDrawRect(*this);
    const QRect rect(QPoint(DrawRectLeft, DrawRectTop), QPoint(DrawRectRight - 1, DrawRectBottom - 1));
    // Laid out at the printer's resolution and scaled into the rectangle, so that the lines break on the screen
    // where they will on paper; the screen's resolution without a printer.
    const TppPrinter* printer = GlobalPrinter();
    const int dpiX = printer ? printer->PixelsPerInch(reportengine::kHorizontal) : reportengine::ScreenPixelsPerInch();
    const int dpiY = printer ? printer->PixelsPerInch(reportengine::kVertical) : reportengine::ScreenPixelsPerInch();
    const int width = reportengine::RoundHalfEven(Width * dpiX / double(kMMThousandthsPerInch));
    const int height = reportengine::RoundHalfEven(Height * dpiY / double(kMMThousandthsPerInch));
    canvas->save();
    if (!Transparent) canvas->fillRect(rect, reportengine::PaintColour(Color));
    // A zero width or height would divide by zero in the scale below, and an empty rectangle would
    // show nothing.
    if (!RichTextStream.isEmpty() && width > 0 && height > 0 && !rect.isEmpty()) {
        QTextDocument document;
        richtext::ReadRtf(RichTextStream, document);
        // The 1×1 image only carries the chosen resolution, so the layout measures the text as the
        // printer would.
        QImage reference(1, 1, QImage::Format_RGB32);
        reference.setDotsPerMeterX(qRound(dpiX / kMetresPerInch));
        reference.setDotsPerMeterY(qRound(dpiY / kMetresPerInch));
        // The canvas is translated before it is scaled, so the scale acts about the rectangle's
        // corner. Example: a Width of 50800 at 600 dpi is 1200 layout pixels, and a rectangle 192
        // pixels wide scales by 0.16.
        canvas->translate(rect.topLeft());
        canvas->scale(rect.width() / double(width), rect.height() / double(height));
        TppRTFEngine::RenderRange(document, reference, {StartCharPos, EndCharPos}, QRect(0, 0, width, height), *canvas);
    }
    canvas->restore();
    return true;
}
