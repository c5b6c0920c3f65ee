// Printing of the rich edit: the body of each page laid out from the control's document in printer pixels
// between the margins, with a header and a footer line of three texts.
#include "controls/richedit/WwRichEdit.h"
#include "platform/printcatalog/PrintDriver.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Color.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Page rectangles and margins are held in twips at this many per inch, then converted to printer
// pixels with the page's dots per inch.
constexpr int kTwipsPerPrinterInch = 1440;
// Our documents print the full sheet: the printable area starts at the paper's edge.
constexpr int kOffsetX = 0;
constexpr int kOffsetY = 0;

const QString kNoPrinter = QStringLiteral("There is no printer to print on.");
const QString kNoWordProcessor = QStringLiteral(
    "Printing through a word processor is not available on this system. Print the text with the Print command.");

// Left, centre and right texts of a header or footer line with their top at y.
void DrawLine(QPainter& painter, const QRect& rect, int y, const QString& left, const QString& center,
              const QString& right) {
    // Each text sits on a baseline one ascent below y. The right text ends at the rect's right
    // edge, the centre text is centred between the edges, and an empty text draws nothing.
    const QFontMetrics metrics(painter.font(), painter.device());
    const auto draw = [&](int x, const QString& text) {
        if (!text.isEmpty()) painter.drawText(QPoint(x, y + metrics.ascent()), text);
    };
    draw(rect.left(), left);
    draw(rect.right() - metrics.horizontalAdvance(right), right);
    draw(rect.left() + (rect.right() - rect.left() - metrics.horizontalAdvance(center)) / 2, center);
}

void DrawSeparator(QPainter& painter, int left, int right, int y, int width) {
    // Saving and restoring the painter keeps the separator pen from colouring the texts drawn
    // after it.
    painter.save();
    painter.setPen(QPen(Qt::black, width));
    painter.drawLine(left, y, right, y);
    painter.restore();
}

}  // namespace

// The width follows the paper only under rewPrinterSize and while at least one printer is listed.
bool TwwCustomRichEdit::UsePrinterWidth() const {
    return EditWidth == rewPrinterSize && !prn::CurrentPrinterCatalog().Printers().isEmpty();
}

// The stored setup wins while its printer is still listed. Otherwise the default printer, or
// failing that the first listed one, is used with its default mode. No printer at all gives no
// mode, which Print reports.
std::optional<prn::DeviceMode> TwwCustomRichEdit::PrinterMode() const {
    prn::PrinterCatalog& catalog = prn::CurrentPrinterCatalog();
    const auto listed = [&catalog](const QString& name) {
        for (const prn::PrinterEntry& printer : catalog.Printers())
            if (printer.name == name) return true;
        return false;
    };
    if (printerSetup_ && listed(printerSetup_->PrinterName)) {
        prn::DeviceMode mode = *printerSetup_;
        if (UsePrinterWidth()) ApplyPaperSize(mode);
        return mode;
    }
    QString name = catalog.DefaultPrinterName();
    if (name.isEmpty() && !catalog.Printers().isEmpty()) name = catalog.Printers().first().name;
    if (name.isEmpty()) return std::nullopt;
    // A printer that cannot be asked still gets its job, so that the print system gives its reason.
    std::optional<prn::DeviceMode> mode = prn::DefaultDeviceMode(name);
    // The paper size goes only into a mode whose defaults could be read.
    if (!mode) mode = prn::DeviceMode{.PrinterName = name};
    else if (UsePrinterWidth()) ApplyPaperSize(*mode);
    return mode;
}

// Standard codes below DMPAPER_USER take their size from QPageSize; other codes are looked up in
// the printer's own paper list. Sizes are in tenths of a millimetre, so a 210 × 297 mm page gives
// 2100 × 2970. When neither source yields a size, the mode is left as it was.
void TwwCustomRichEdit::ApplyPaperSize(prn::DeviceMode& mode) const {
    QSize tenths;
    const QPageSize standard(QPageSize::id(printPageSize_));
    if (printPageSize_ > 0 && printPageSize_ < prn::DMPAPER_USER && standard.isValid()) {
        const QSizeF millimetres = standard.size(QPageSize::Millimeter);
        tenths = QSize(int(std::lround(millimetres.width() * 10)), int(std::lround(millimetres.height() * 10)));
    } else if (const auto capabilities = prn::CurrentPrinterCatalog().Capabilities(mode.PrinterName)) {
        const qsizetype index = capabilities->paperCodes.indexOf(printPageSize_);
        if (index >= 0 && index < capabilities->paperSizes.size()) tenths = capabilities->paperSizes[index];
    }
    if (tenths.isEmpty()) return;
    mode.dmFields |= prn::DM_PAPERSIZE | prn::DM_PAPERWIDTH | prn::DM_PAPERLENGTH;
    mode.dmPaperSize = printPageSize_;
    mode.dmPaperWidth = tenths.width();
    mode.dmPaperLength = tenths.height();
}

// A set PageRect, in printer pixels, wins: at 600 dpi, a left edge of 300 px gives 720 twips.
// Otherwise the margins become twips and are clamped into the sheet, with right never left of left
// and bottom never above top. For example, a sheet 12240 twips wide with 1440-twip side margins
// gives left 1440 and right 10800.
QRect TwwCustomRichEdit::MarginRect(const prn::PageMetrics& page) const {
    const auto twipsX = [&](int px) { return int(qint64(px) * kTwipsPerPrinterInch / page.PixelsPerInchX); };
    const auto twipsY = [&](int px) { return int(qint64(px) * kTwipsPerPrinterInch / page.PixelsPerInchY); };
    QRect rect;
    if (!PageRect.isEmpty()) {
        rect.setCoords(twipsX(PageRect.left()), twipsY(PageRect.top()), twipsX(PageRect.right()),
                       twipsY(PageRect.bottom()));
        return rect;
    }
    const int pw = twipsX(page.PhysicalWidth);
    const int ph = twipsY(page.PhysicalHeight);
    const int ox = twipsX(kOffsetX);
    const int oy = twipsY(kOffsetY);
    const auto twips = [&](double margin) { return TextToTwips(UnitsToText(margin)); };
    const int left = std::min(std::max(0, twips(PrintMargins.Left) - ox), pw - 2 * ox);
    const int right = std::min(std::max(left, pw - twips(PrintMargins.Right) - ox), pw - 2 * ox);
    const int top = std::min(std::max(0, twips(PrintMargins.Top) - oy), ph - oy);
    const int bottom = std::min(std::max(top, ph - twips(PrintMargins.Bottom) - oy), ph - 2 * oy);
    rect.setCoords(left, top, right, bottom);
    return rect;
}

void TwwCustomRichEdit::DoPrintHeader(const QRect& DrawRect, int PageNumber, QString& LeftText, QString& CenterText,
                                      QString& RightText, bool& DoDefault) {
    // The handler may change the three texts or clear DoDefault to draw the header itself; with no
    // handler, the defaults stand.
    if (OnPrintHeader) OnPrintHeader(this, DrawRect, PageNumber, LeftText, CenterText, RightText, DoDefault);
}

void TwwCustomRichEdit::DoPrintFooter(const QRect& DrawRect, int PageNumber, QString& LeftText, QString& CenterText,
                                      QString& RightText, bool& DoDefault) {
    if (OnPrintFooter) OnPrintFooter(this, DrawRect, PageNumber, LeftText, CenterText, RightText, DoDefault);
}

// Shows the message and returns false on every call; the template is not used.
bool TwwCustomRichEdit::PrintWithWordProcessor(const QString& /*Template*/) {
    MessageDlg(kNoWordProcessor, mtInformation, {mbOK});
    return false;
}

void TwwCustomRichEdit::Print(const QString& Caption) {
    const std::optional<prn::DeviceMode> mode = PrinterMode();
    if (!mode) {
        MessageDlg(kNoPrinter, mtError, {mbOK});
        return;
    }
    // When StartDocument returns no job without throwing, it leaves its reason here for the
    // message below.
    QString reason;
    std::unique_ptr<prn::PrintJob> job;
    try {
        job = prn::CurrentPrintDriver().StartDocument(*mode, Caption, {}, reason);
    } catch (const EAbort&) {
        return;  // the user cancelled the job's file name
    } catch (const Exception& e) {
        reason = e.Message();
    }
    if (!job) {
        MessageDlg(reason, mtError, {mbOK});
        return;
    }
    try {
        reason = PrintPages(*job, *mode);
    } catch (const Exception& e) {
        reason = e.Message();
    }
    // A clean run ends the document, and any reason from that is still reported; an earlier reason
    // aborts the job instead.
    if (reason.isEmpty()) reason = job->EndDocument();
    else job->Abort();
    if (!reason.isEmpty()) MessageDlg(reason, mtError, {mbOK});
}

QString TwwCustomRichEdit::PrintPages(prn::PrintJob& job, const prn::DeviceMode& mode) {
    QString reason = job.StartPage(mode);
    if (!reason.isEmpty()) return reason;
    QPainter& painter = job.Painter();
    const prn::PageMetrics page = job.Metrics();
    const auto pxX = [&](int t) { return int(qint64(t) * page.PixelsPerInchX / kTwipsPerPrinterInch); };
    const auto pxY = [&](int t) { return int(qint64(t) * page.PixelsPerInchY / kTwipsPerPrinterInch); };
    // The margin rectangle in twips becomes the body's pixel origin and size on this page's
    // device.
    const QRect twips = MarginRect(page);
    const int bodyLeft = pxX(twips.left());
    const int bodyTop = pxY(twips.top());
    const int bodyWidth = pxX(twips.right()) - bodyLeft;
    const int bodyHeight = pxY(twips.bottom()) - bodyTop;

    // The body is laid out in printer pixels, pages breaking between lines.
    std::unique_ptr<QTextDocument> body(document()->clone());
    // With the printer as paint device, fonts lay out in printer pixels. A zero document margin
    // plus the page size make each layout page exactly one body rectangle tall.
    body->documentLayout()->setPaintDevice(painter.device());
    body->setDocumentMargin(0);
    // With an empty body or no room between the margins, one page still prints, carrying only the
    // header and footer.
    const bool laidOut = bodyWidth > 0 && bodyHeight > 0 && !body->isEmpty();
    if (laidOut) body->setPageSize(QSizeF(bodyWidth, bodyHeight));
    const int pages = laidOut ? std::max(1, body->pageCount()) : 1;

    for (int number = 1; number <= pages; ++number) {
        if (number > 1) {
            job.EndPage();
            reason = job.StartPage(mode);
            if (!reason.isEmpty()) return reason;
        }
        // The separator is 6 twips thick: at 600 dpi, that is 2 pixels after truncation.
        const int separatorWidth = pxX(6);

        QRect header;
        // VertMargin is taken in inches from the paper's top, so at 600 dpi a margin of 0.5 puts
        // the header top at pixel 300. The header box runs down to the body top.
        header.setCoords(pxX(twips.left()), int(std::trunc(page.PixelsPerInchY * PrintHeader.VertMargin)) - kOffsetY,
                         pxX(twips.right()), bodyTop);
        QString left = PrintHeader.LeftText, center = PrintHeader.CenterText, right = PrintHeader.RightText;
        bool doDefault = true;
        painter.setFont(PrintHeader.Font.ToQFont());
        painter.setPen(ui::ToQColor(PrintHeader.Font.Color()));
        DoPrintHeader(header, number, left, center, right, doDefault);
        if (doDefault) {
            DrawLine(painter, header, header.top(), left, center, right);
            if (PrintHeader.LineSeparator) {
                const int h = QFontMetrics(painter.font(), painter.device()).height();
                // The separator runs 28 twips below the header text's line height.
                DrawSeparator(painter, header.left(), header.right(), header.top() + h + pxY(28), separatorWidth);
            }
        }

        // The footer box is 720 twips tall and ends VertMargin inches above the paper's bottom.
        // Its texts sit on the box's bottom edge, with the separator 28 twips above them.
        const double footerEdge = page.PhysicalHeight - page.PixelsPerInchY * PrintFooter.VertMargin;
        QRect footer;
        footer.setCoords(pxX(twips.left()), int(std::trunc(footerEdge - pxY(720))), pxX(twips.right()),
                         int(std::trunc(footerEdge - kOffsetY)));
        left = PrintFooter.LeftText, center = PrintFooter.CenterText, right = PrintFooter.RightText;
        doDefault = true;
        painter.setFont(PrintFooter.Font.ToQFont());
        painter.setPen(ui::ToQColor(PrintFooter.Font.Color()));
        DoPrintFooter(footer, number, left, center, right, doDefault);
        if (doDefault) {
            const int h = QFontMetrics(painter.font(), painter.device()).height();
            DrawLine(painter, footer, footer.bottom() - h, left, center, right);
            if (PrintFooter.LineSeparator)
                DrawSeparator(painter, footer.left(), footer.right(), footer.bottom() - h - pxY(28), separatorWidth);
        }

        if (laidOut) {
            painter.save();
            // Page n shows the slice of the laid-out body starting at (n - 1) × bodyHeight. For
            // example, bodyHeight 6000 on page 3 gives 12000 to 18000, shifted up so it starts at
            // bodyTop.
            const QRectF clip(0, double(number - 1) * bodyHeight, bodyWidth, bodyHeight);
            painter.translate(bodyLeft, bodyTop - clip.top());
            painter.setClipRect(clip);
            QAbstractTextDocumentLayout::PaintContext context;
            // Paragraphs are drawn when they meet the clip; pulled in by half a pixel, it leaves out those that
            // only touch this page's edges. A paragraph running over the edge is cut by the painter's clip.
            context.clip = clip.adjusted(0, 0.5, 0, -0.5);
            // Text without its own colour prints black, whatever the screen palette is.
            context.palette.setColor(QPalette::Text, Qt::black);
            body->documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }
    // The last page is ended here; each earlier page ends just before the next one starts.
    job.EndPage();
    return {};
}
