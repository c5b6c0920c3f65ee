// TBaseReport: the drawing surface of the second print engine. Everything is in inches from the page's top left;
// each page becomes a recorded list of operations, and a text's vertical position is its baseline.
#pragma once

#include "platform/print/RvPage.h"
#include "platform/printcatalog/PrinterOrientation.h"
#include "platform/ui/Canvas.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum TPrintJustify { pjLeft, pjCenter, pjRight };

class TBaseReport {
public:
    // Starts from the mode's paper and orientation (Letter portrait without one).
    explicit TBaseReport(const std::optional<prn::DeviceMode>& mode);
    ~TBaseReport();
    TBaseReport(const TBaseReport&) = delete;
    TBaseReport& operator=(const TBaseReport&) = delete;

    // The page, set before the first page begins; later changes are ignored.
    double PageWidth() const { return store_->pageWidth; }
    double PageHeight() const { return store_->pageHeight; }
    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation orientation);
    // False, with nothing changed, when the printer has no paper or bin of that name (compared without case).
    bool SelectPaper(const QString& name);
    bool SelectBin(const QString& name);
    QString PaperName() const;
    QString BinName() const;
    QStringList Bins() const;

    double MarginTop = 0.5;
    double MarginBottom = 0.5;
    double MarginLeft = 0.5;
    double MarginRight = 0.5;

    // The pen (width in pixels at 96 to the inch) and brush of lines and rectangles; a solid brush also fills
    // behind texts.
    TPen Pen;
    TBrush Brush;
    void SetBrushClear() { Brush.Style = bsClear; }

    // Fonts by name and size in points; styles and colour apply from the next text.
    void SetFont(const QString& name, double size);
    QString FontName() const { return font_.name; }
    double FontSize() const { return font_.size; }
    TFontStyles FontStyle() const;
    void SetFontStyle(TFontStyles style);
    void SetBold(bool bold) { font_.bold = bold; }
    void SetFontColor(TColor color) { font_.color = color; }
    double LineHeight() const;
    double FontAscent() const;
    double FontDescent() const;
    double TextWidth(const QString& text) const;

    // The header and footer section: the margins, unless moved until the next reset.
    double SectionTop() const { return sectionTop_.value_or(MarginTop); }
    double SectionBottom() const { return PageHeight() - sectionBottom_.value_or(MarginBottom); }
    double SectionLeft() const { return MarginLeft; }
    double SectionRight() const { return PageWidth() - MarginRight; }
    void SetTopSection(double y) { sectionTop_ = y; }
    // y is measured from the page's top, as every position is.
    void SetBottomSection(double y) { sectionBottom_ = PageHeight() - y; }
    void ResetSection();
    // A text justified between the section's sides, on its first line (header) or its last (footer).
    void PrintHeader(const QString& text, TPrintJustify justify);
    void PrintFooter(const QString& text, TPrintJustify justify);

    // The current position; its y is the baseline of the current line.
    double XPos = 0;
    double YPos = 0;
    void GotoXY(double x, double y);
    // The first line of the section: at its top and left.
    void Home();
    // The first line of the section, keeping x.
    void SetTopOfPage();
    // Ends the line: the left of the section, one line down, the first tab next.
    void NewLine();
    // Whole lines from the current one that still end above the section's bottom.
    int LinesLeft() const;

    void Print(const QString& text);
    void PrintXY(double x, double y, const QString& text);
    void PrintLeft(const QString& text, double x);
    void PrintCenter(const QString& text, double x);
    void PrintRight(const QString& text, double x);
    // Within left and right on the current line.
    void PrintJustify(const QString& text, double left, double right, TPrintJustify justify);

    // Tab stops: a stop at pos, width inches wide, its text placed by justify inside.
    void ClearTabs();
    void SetTab(double pos, TPrintJustify justify, double width);
    // The text in the next stop of the line; past the last stop it follows the text before.
    void PrintTab(const QString& text);

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    // The brush's area, unless the brush is clear.
    void FillRect(double x1, double y1, double x2, double y2);
    // The brush's area framed by the pen.
    void Rectangle(double x1, double y1, double x2, double y2);

    // Ends the page and begins the next.
    void NewPage();
    int CurrentPage() const { return handed_ + int(store_->pages.size()); }
    // Stands for the job's page count and reads as it once the job ends, or at once when the count is set.
    static QString TotalPagesText();
    // The job's page count, known before its pages are made: placeholders read as it when they are printed, so that
    // their pages need not wait for the end of the job. It must be the count the job ends with.
    void SetTotalPages(int count) { totalPages_ = count; }
    std::optional<int> TotalPages() const { return totalPages_; }
    // The printer settings the pages are laid out for.
    const prn::DeviceMode& Mode() const { return store_->mode; }
    // The engine keeps no line buffer; kept for callers that switch it off.
    void NoBufferLine() {}

    // Hooks of the report system: a page begins (after the first is opened, after every NewPage) and ends.
    std::function<void()> PageStarted;
    std::function<void()> PageEnding;
    // Takes each finished page (and its number) as soon as no page-count placeholder before or on it waits for the
    // count, then the pages that waited when the job ends, in order; the page is then dropped, so that a job holds
    // one page at a time. Answering false at the first page keeps every page for Finish, as without it.
    std::function<bool(prn::RvPage& page, int number)> PageDone;
    bool HandsPagesOver() const { return bool(PageDone) && !keepAll_; }

    // Opens the first page (once).
    void Begin();
    // Ends the last page and places the page count; the pages not handed over then belong to the caller.
    std::shared_ptr<prn::RvPageStore> Finish();

private:
    struct TabStop {
        double pos;
        TPrintJustify justify;
        double width;
    };
    void MeasurePaper();
    // A font's metrics and the widths of the texts measured in it lately, a bounded number of them.
    struct FontMeasures {
        prn::RvFont shape;
        QFontMetricsF metrics;
        QHash<QString, double> widths;
    };
    FontMeasures& Measures() const;
    const QFontMetricsF& Metrics() const { return Measures().metrics; }
    // The text at x, as wide as measured.
    void AddText(double x, double y, const QString& text, TPrintJustify justify, double anchor, double width);
    void AddJustified(const QString& text, double anchor, double y, TPrintJustify justify);
    prn::RvPage& Page();
    // The page count in place of the placeholder, and the text placed again by its anchor.
    void PlaceTotal(prn::RvOp& op, const QString& count);
    // Hands the finished pages over when nothing waits for the count.
    void HandOver();
    // A rectangle filled with the brush unless it is clear, without a frame.
    prn::RvOp RectOp(double x1, double y1, double x2, double y2) const;
    double PenInches() const { return Pen.Width / prn::kRvPenDpi; }

    std::shared_ptr<prn::RvPageStore> store_;
    std::optional<prn::DriverCapabilities> capabilities_;
    prn::RvFont font_;
    // The fonts measured in this job, few: a report switches among a handful.
    mutable std::vector<std::unique_ptr<FontMeasures>> measures_;
    mutable FontMeasures* current_ = nullptr;
    std::optional<double> sectionTop_;
    std::optional<double> sectionBottom_;
    QList<TabStop> tabs_;
    int tabIndex_ = 0;
    double penX_ = 0;
    double penY_ = 0;
    bool begun_ = false;
    std::optional<int> totalPages_;
    // Pages handed over; a page-count placeholder waits for the end of the job; the taker wants all pages at the end.
    int handed_ = 0;
    bool waiting_ = false;
    bool keepAll_ = false;
    QList<prn::RvOp> spare_;
};
