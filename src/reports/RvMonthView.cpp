// The month view's job: its inputs, the engine's events, the header and footer, the page layout, the months and
// their title blocks.
#include "reports/RvMonthView.h"

#include "grids/MonthGrid.h"
#include "platform/print/BaseReport.h"
#include "platform/print/RvRenderPreview.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Application.h"
#include "reports/ReportSetup.h"
#include "reports/ReportTexts.h"

namespace {

// Indexed by weekday - 1, with 1 for Monday, as WeekdayOfColumn numbers the days.
const char* const kMonthViewDayNames[] = {"Mon", "Tue", "Wed", "Thr", "Fri", "Sat", "Sun"};

// The header and footer codes on the drawing surface: the page count is the engine's placeholder.
class MonthViewPageInfo : public IReportPageInfo {
public:
    explicit MonthViewPageInfo(const TBaseReport& report) : report_(report) {}
    // The object is built on each PrintHeaderFooter call, so the number is the page being
    // finished.
    QString PageNoText() const override { return QString::number(report_.CurrentPage()); }
    QString PageCountText() const override { return TBaseReport::TotalPagesText(); }

private:
    const TBaseReport& report_;
};

// Tells whether a header or footer text asks for the page count.
class PageCountAsked : public IReportPageInfo {
public:
    QString PageNoText() const override { return {}; }
    QString PageCountText() const override {
        // The flag is mutable because the split receives the probe as const; it stays set once any
        // split text asks for the count.
        asked = true;
        return {};
    }
    mutable bool asked = false;
};

// Clears the job's events however the run ends.
class MonthViewEventBinding {
public:
    explicit MonthViewEventBinding(TRvSystem& system) : system_(system) {}
    // The installed handlers capture this, so they are removed before the view can go away.
    ~MonthViewEventBinding() {
        system_.OnPrint = nullptr;
        system_.OnBeforePrint = nullptr;
        system_.OnPreviewShow = nullptr;
    }
    MonthViewEventBinding(const MonthViewEventBinding&) = delete;
    MonthViewEventBinding& operator=(const MonthViewEventBinding&) = delete;

private:
    TRvSystem& system_;
};

}  // namespace

TRvMonthView::TRvMonthView() : grid_(std::make_unique<TTavorinMonthGrid>()) { grid_->PrintMode = true; }

TRvMonthView::~TRvMonthView() = default;

// The setup is dereferenced in Print, BeforePrint and the drawing, so it must be set before Print.
// The header and footer texts are copied now.
void TRvMonthView::SetReportSetup(const TReportSetup& setup) {
    setup_ = &setup;
    headerText_ = setup.HeaderFooter.Header;
    footerText_ = setup.HeaderFooter.Footer;
}

void TRvMonthView::SetFirstDayOfWeek(int day) { grid_->SetFirstDayOfWeek(day); }

// System must be set before this call.
void TRvMonthView::SetDestination(TReportDest destination) { System->DefaultDest = destination; }

void TRvMonthView::Print() {
    // Unchecked weekdays are hidden; nothing here shows a day again, so days hidden earlier stay
    // hidden. The shown array runs Monday first and is indexed by day - 1.
    if (setup_->DowFilter) {
        const bool shown[] = {setup_->DowFilterMon, setup_->DowFilterTue, setup_->DowFilterWed, setup_->DowFilterThr,
                              setup_->DowFilterFri, setup_->DowFilterSat, setup_->DowFilterSun};
        for (int day = 1; day <= 7; ++day)
            if (!shown[day - 1]) grid_->SetDayVisible(day, false);
    }
    // The check comes before any handler is bound, so no job starts.
    if (grid_->VisibleDayCount() == 0) {
        MessageDlg(QStringLiteral("There are no visible days of the week to print"), mtInformation, {mbOK});
        return;
    }
    // The binding is declared before the handlers are installed, so its destructor clears them
    // after Execute returns or throws.
    MonthViewEventBinding binding(*System);
    System->OnPrint = [this](TBaseReport& report) { PrintReport(report); };
    System->OnBeforePrint = [this](TBaseReport& report) { BeforePrint(report); };
    System->OnPreviewShow = [this](TRvRenderPreview& preview) { PreviewShow(preview); };
    System->Execute();
}

void TRvMonthView::BeforePrint(TBaseReport& report) {
    System->SystemPreview.MarginPercent = 2.0;
    const TPaperSetup& paper = setup_->PaperSetup;
    report.SetOrientation(paper.Orientation);
    report.SelectPaper(paper.PaperName);
    // The paper's bin is tried first, then "Auto", then "Default"; the last result is not checked.
    if (!report.SelectBin(paper.BinName) && !report.SelectBin(QStringLiteral("Auto")))
        report.SelectBin(QStringLiteral("Default"));
    report.MarginTop = paper.MarginTop;
    report.MarginBottom = paper.MarginBottom;
    report.MarginLeft = paper.MarginLeft;
    report.MarginRight = paper.MarginRight;
    // Margins that leave a day's cell no room for its number would print pages of empty grids: refused before the
    // job makes a page.
    px_ = 1.0 / Screen->PixelsPerInch();
    ComputeLayout(report);
    if (!GridHasRoom(report)) {
        MessageDlg(QStringLiteral("The margins leave no room on the page for the month's days. Make them smaller "
                                  "in Page Setup and print again."),
                   mtError, {mbOK});
        Abort();
    }
}

bool TRvMonthView::GridHasRoom(TBaseReport& report) const {
    // A cell prints from a line below its row's top and ends two lines above the body's bottom; its number is
    // right-aligned inside its column.
    UseBodyFont(report);
    // The widest day number is assumed to be two digits, plus the 4-pixel right inset. Every
    // visible column has the same width, so the first one stands for all.
    const double widest = report.TextWidth(QStringLiteral("30")) + 4 * px_;
    const TDRect& column = columns_[visible_.front()];
    // The number line plus two booking lines must fit; the 1e-9 tolerance keeps rounding from
    // refusing an exact fit.
    return body_.Top + 3 * lb_ <= body_.Bottom + 1e-9 && column.Right - column.Left >= widest;
}

void TRvMonthView::PreviewShow(TRvRenderPreview& preview) {
    // The fit-page zoom is lowered by (ShadowDepth + 5) / 10, for example by 0.8 when the shadow
    // depth is 3.
    preview.SetZoomFactor(preview.ZoomPageFactor() - (preview.ShadowDepth + 5) / 10.0);
}

void TRvMonthView::PrintReport(TBaseReport& report) {
    report.NoBufferLine();
    px_ = 1.0 / Screen->PixelsPerInch();
    // The header and footer rectangles and the grid layout must exist before any month is drawn.
    ComputeHeaderFooter(report);
    ComputeLayout(report);
    // Pages that go to the printer as they are made need the page count before the first footer.
    counting_ = false;
    // pagesCounted_ starts at 1 because EndPage counts only page changes: three months that need
    // no continued pages give 1 + 2 = 3.
    if (report.HandsPagesOver() && AsksForPageCount()) {
        counting_ = true;
        pagesCounted_ = 1;
        PrintMonths(report);
        counting_ = false;
        report.SetTotalPages(pagesCounted_);
    }
    PrintMonths(report);
    // EndPage prints the header and footer only before a new page, so the last page gets them
    // here.
    PrintHeaderFooter(report);
}

bool TRvMonthView::AsksForPageCount() const {
    const PageCountAsked probe;
    QString left, centre, right;
    // Only blocks that are printed can ask for the count; the split parts are discarded.
    if (header_.Printed) SplitReportHeaderFooter(probe, headerText_, left, centre, right);
    if (footer_.Printed) SplitReportHeaderFooter(probe, footerText_, left, centre, right);
    return probe.asked;
}

void TRvMonthView::PrintMonths(TBaseReport& report) {
    // Adding the month's length moves from one month's first day to the next month's first day, so
    // FirstMonth must be a first of the month; January's first plus 31 gives February's first.
    for (TDateTime month = FirstMonth; month <= LastMonth;) {
        if (month != FirstMonth) EndPage(report);
        PrintMonth(report, month);
        int year, monthNo, day;
        DecodeDate(month, year, monthNo, day);
        month += DaysInAMonth(year, monthNo);
    }
}

void TRvMonthView::EndPage(TBaseReport& report) {
    // While counting, a page change only adds one, with no drawing and no new page.
    if (counting_) {
        ++pagesCounted_;
        return;
    }
    PrintHeaderFooter(report);
    report.NewPage();
}

void TRvMonthView::ComputeHeaderFooter(TBaseReport& report) {
    const THeaderFooter& texts = setup_->HeaderFooter;
    report.SetFont(texts.HeaderFont, texts.HeaderFontSize);
    const double lh = report.LineHeight();
    header_.Printed = texts.PrintHeader;
    footer_.Printed = texts.PrintFooter;
    // The fields run Top, Left, Bottom, Right: three header-font lines ending at the top margin,
    // between the side margins.
    header_.Rect = {report.MarginTop - 3 * lh, report.MarginLeft, report.MarginTop,
                    report.PageWidth() - report.MarginRight};
    const double bottom = report.PageHeight() - report.MarginBottom;
    // The footer takes three lines starting at the bottom margin's edge.
    footer_.Rect = {bottom, report.MarginLeft, bottom + 3 * lh, report.PageWidth() - report.MarginRight};
}

void TRvMonthView::PrintHeaderFooter(TBaseReport& report) {
    if (!header_.Printed && !footer_.Printed) return;
    const THeaderFooter& texts = setup_->HeaderFooter;
    report.SetFont(texts.HeaderFont, texts.HeaderFontSize);
    report.SetBold(false);
    report.SetBrushClear();
    const MonthViewPageInfo info(report);
    const auto printBlock = [&](TRRHeaderFooter& block, const QString& text, bool top) {
        // The three parts are stored in the block; empty ones print nothing.
        SplitReportHeaderFooter(info, text, block.Left, block.Centre, block.Right);
        for (auto [part, justify] :
             {std::pair{&block.Left, pjLeft}, std::pair{&block.Centre, pjCenter}, std::pair{&block.Right, pjRight}}) {
            if (part->isEmpty()) continue;
            if (top) report.PrintHeader(*part, justify);
            else report.PrintFooter(*part, justify);
        }
        report.ResetSection();
    };
    if (header_.Printed) {
        report.SetTopSection(header_.Rect.Top);
        printBlock(header_, headerText_, true);
    }
    if (footer_.Printed) {
        // The footer section ends two lines below the edge of the bottom margin.
        report.SetBottomSection(report.PageHeight() - report.MarginBottom + 2 * report.LineHeight());
        printBlock(footer_, footerText_, false);
    }
}

// The visible columns share the width between the margins equally: 7.5 inches over five columns
// gives 1.5 each. Hidden columns keep stale rectangles but are reached only through visible_.
// Print ensures that at least one day is visible.
void TRvMonthView::ComputeLayout(TBaseReport& report) {
    visible_.clear();
    for (int col = 0; col < 7; ++col)
        if (ColumnVisible(col)) visible_.push_back(col);
    const double left = report.MarginLeft;
    const double right = report.PageWidth() - report.MarginRight;
    const double width = (right - left) / static_cast<double>(visible_.size());
    double x = left;
    for (const int col : visible_) {
        columns_[col].Left = x;
        columns_[col].Right = x + width;
        x += width;
    }
    report.SetFont(setup_->TitleFont, setup_->TitleFontSize);
    const double lt = report.LineHeight();
    UseBodyFont(report);
    lb_ = report.LineHeight();
    monthHeader_.Rect = {report.MarginTop, left, 0, right};
    // Downward from the top margin: title line, 6-pixel gap, weekday rule, one body line plus 4
    // pixels to the weekday line, then 4 pixels to the header's bottom, where the body begins.
    monthHeader_.TitleLine = report.MarginTop + lt + 6 * px_;
    monthHeader_.WeekdayTop = monthHeader_.TitleLine + 6 * px_;
    monthHeader_.WeekdayLine = monthHeader_.WeekdayTop + lb_ + 4 * px_;
    monthHeader_.Rect.Bottom = monthHeader_.WeekdayLine + 4 * px_;
    body_ = {monthHeader_.Rect.Bottom, left, report.PageHeight() - report.MarginBottom, right};
}

void TRvMonthView::PrintMonth(TBaseReport& report, TDateTime month) {
    // The grid is loaded in the counting run too, so both runs page the same way.
    grid_->ShowMonth(month);
    grid_->LoadMonthBookings(*Bookings);
    if (!counting_) {
        DrawMonthHeader(report, month, false);
        DrawBodyFrame(report);
    }
    const int rows = grid_->Info.WeekRows;
    // The rows share the body's height equally. PrintWeekRow returns the next row's top, which can
    // be on a later page.
    const double rh = (body_.Bottom - body_.Top) / rows;
    double y0 = body_.Top;
    for (int row = 1; row <= rows; ++row) y0 = PrintWeekRow(report, month, row, y0, rh);
}

// The month continues on the new page with its header marked as continued.
void TRvMonthView::CompletePage(TBaseReport& report, TDateTime month) {
    EndPage(report);
    if (counting_) return;
    DrawMonthHeader(report, month, true);
    DrawBodyFrame(report);
}

void TRvMonthView::DrawMonthHeader(TBaseReport& report, TDateTime month, bool continued) {
    const TDRect& area = monthHeader_.Rect;
    report.SetBrushClear();
    report.Rectangle(area.Left, area.Top, area.Right, area.Bottom);
    report.SetFont(setup_->Font, setup_->FontSize + 2);
    report.SetBold(false);
    QString title = FormatDateTime(QStringLiteral("mmmm yyyy"), month);
    if (continued) title += QStringLiteral(" - Continued");
    report.YPos = monthHeader_.TitleLine;
    report.PrintCenter(title, (area.Left + area.Right) / 2);
    report.MoveTo(area.Left, monthHeader_.WeekdayTop);
    report.LineTo(area.Right, monthHeader_.WeekdayTop);
    UseBodyFont(report);
    report.YPos = monthHeader_.WeekdayLine;
    for (const int col : visible_) {
        report.MoveTo(columns_[col].Right, monthHeader_.WeekdayTop);
        report.LineTo(columns_[col].Right, area.Bottom);
        report.PrintCenter(rtl::WeekdayText(WeekdayOfColumn(col), kMonthViewDayNames[WeekdayOfColumn(col) - 1], false),
                           (columns_[col].Left + columns_[col].Right) / 2);
    }
}

// No top edge is drawn; the month header's rectangle closes the frame.
void TRvMonthView::DrawBodyFrame(TBaseReport& report) {
    report.MoveTo(body_.Left, body_.Top);
    report.LineTo(body_.Left, body_.Bottom);
    report.LineTo(body_.Right, body_.Bottom);
    report.LineTo(body_.Right, body_.Top);
}

void TRvMonthView::UseBodyFont(TBaseReport& report) const {
    report.SetFont(setup_->Font, setup_->FontSize);
    report.SetBold(false);
}

int TRvMonthView::WeekdayOfColumn(int col) const {
    // With Sunday first, column 0 is day 7 and column n is day n (column 3 is Wednesday, day 3).
    // Any other first day is treated as Monday.
    if (grid_->Info.FirstDayOfWeek == 7) return col == 0 ? 7 : col;
    return col + 1;
}

bool TRvMonthView::ColumnVisible(int col) const { return grid_->GetDayVisible(WeekdayOfColumn(col)); }

// Column 2 of row 3 with an offset of 4 gives 2 + 14 + 4 = 20; these indexes are compared with a
// booking's FirstIndex and LastIndex.
int TRvMonthView::DayIndex(int col, int row) const { return col + 7 * (row - 1) + grid_->Info.FirstIndexOffset; }
