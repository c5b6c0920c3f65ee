// TRvMonthView: the month view report, calendar pages drawn in code on the second print engine: per month a grid
// of week rows and weekday columns whose cells hold the day number and the bookings' lines and bars.
#pragma once

#include "platform/print/RvPage.h"
#include "platform/print/RvSystem.h"
#include "platform/rtl/DateUtils.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class TBaseReport;
class TMonthDateBookingCellRow;
class TReportSetup;
class TResourceDateBookings;
class TRvRenderPreview;
class TTavorinMonthGrid;

// Inches.
struct TDRect {
    double Top = 0;
    double Left = 0;
    double Bottom = 0;
    double Right = 0;
};

struct TRRHeaderFooter {
    TDRect Rect;
    bool Printed = false;
    QString Left;
    QString Centre;
    QString Right;
};

struct TMonthHeader {
    TDRect Rect;
    double TitleLine = 0;
    double WeekdayTop = 0;
    double WeekdayLine = 0;
};

class TRvMonthView {
public:
    TRvMonthView();
    ~TRvMonthView();
    TRvMonthView(const TRvMonthView&) = delete;
    TRvMonthView& operator=(const TRvMonthView&) = delete;

    TRvSystem* System = nullptr;
    // The first dates of the first and of the last month to print.
    TDateTime FirstMonth = 0;
    TDateTime LastMonth = 0;
    // Loaded in month mode over the shown days of those months.
    TResourceDateBookings* Bookings = nullptr;
    QString TimeFormat = QStringLiteral("h:mm am/pm");

    // Kept, not copied: the setup outlives the print.
    void SetReportSetup(const TReportSetup& setup);
    // 1 Monday, 7 Sunday.
    void SetFirstDayOfWeek(int day);
    // The printer or the preview.
    void SetDestination(TReportDest destination);
    // Shows a message and runs no job when the filter leaves no weekday.
    void Print();

    TTavorinMonthGrid& Grid() { return *grid_; }

private:
    struct RowPass;
    struct BarMark;

    void BeforePrint(TBaseReport& report);
    void PreviewShow(TRvRenderPreview& preview);
    void PrintReport(TBaseReport& report);

    // The months, or while counting only how many pages they take.
    void PrintMonths(TBaseReport& report);
    void EndPage(TBaseReport& report);
    bool AsksForPageCount() const;
    void ComputeHeaderFooter(TBaseReport& report);
    void ComputeLayout(TBaseReport& report);
    // Whether the laid-out grid holds a day's number in its cells.
    bool GridHasRoom(TBaseReport& report) const;
    void PrintHeaderFooter(TBaseReport& report);
    void CompletePage(TBaseReport& report, TDateTime month);
    void PrintMonth(TBaseReport& report, TDateTime month);
    void DrawMonthHeader(TBaseReport& report, TDateTime month, bool continued);
    void DrawBodyFrame(TBaseReport& report);
    double PrintWeekRow(TBaseReport& report, TDateTime month, int row, double y0, double rh);
    void CellsPass(TBaseReport& report, int row, double y0, double rh, RowPass& pass, bool draw);
    void DrawOneDayLine(TBaseReport& report, const TMonthDateBookingCellRow& booking, int col, double y);
    void DrawBarSegment(TBaseReport& report, const TMonthDateBookingCellRow& booking, int col, int row, double y,
                        RowPass& pass);
    // The bar's left and right in a cell of its row.
    std::pair<double, double> BarExtent(TBaseReport& report, const TMonthDateBookingCellRow& booking, int col,
                                        int row) const;
    void PrintBarMarks(TBaseReport& report, const RowPass& pass);
    void UseBodyFont(TBaseReport& report) const;
    // The width of a text in the report's font, and the text cut to a room.
    double Width(const TBaseReport& report, const QString& text) const;
    QString Cut(const TBaseReport& report, const QString& text, double room) const;
    int DayIndex(int col, int row) const;
    int WeekdayOfColumn(int col) const;
    bool ColumnVisible(int col) const;

    const TReportSetup* setup_ = nullptr;
    TRRHeaderFooter header_;
    TRRHeaderFooter footer_;
    std::unique_ptr<TTavorinMonthGrid> grid_;
    TMonthHeader monthHeader_;
    std::array<TDRect, 7> columns_;
    // Visible column positions, left to right.
    std::vector<int> visible_;
    TDRect body_;
    QString headerText_;
    QString footerText_;
    double px_ = 1.0 / 96;
    double lb_ = 0;
    // A run through the months that only counts their pages: the same paging as the drawing, without drawing.
    bool counting_ = false;
    int pagesCounted_ = 0;
};
