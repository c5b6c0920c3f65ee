// The multi-day grid over a real database file: date columns, bars at the hours' share of a date, the clicked
// booking shown selected on all its dates, the red cell of an other meeting, the resource column.
#include "GridFixture.h"
#include "grids/BookingCellPaint.h"
#include "grids/BookingGrid.h"
#include "grids/ResourceEditorHook.h"

#include <gtest/gtest.h>
#include <QScrollBar>

#include <algorithm>

namespace {

using namespace grid_test;

class MultiDayGridTest : public GridDatabase {
protected:
    TResourceDateBookings bookings;
    TMultiDayGrid* grid = new TMultiDayGrid(&form);

    void Load(std::initializer_list<int> ids, int days) {
        ASSERT_TRUE(LoadDates(bookings, Resources(ids), data::DateListMode::Cells, Day(1), Day(days)));
        grid->LoadMultiDayBookings(bookings);
    }
    // The colour a share of the way across a cell, near its bottom (below any text).
    QRgb ColourAt(int col, int row, double share) {
        const TRect r = grid->CellRect(col, row);
        return Picture(*grid).pixel(r.Left + static_cast<int>(share * r.Width()), r.Bottom - 2) & 0xFFFFFF;
    }
};

TEST_F(MultiDayGridTest, ABookingFromTenOnDayOneToThreeOnDayThreeIsABarAcrossThreeCells) {
    Add({{1, 1, At("10:00"), At("3 15:00")}});
    Show(grid, 900, 200);
    grid->SetScrollBars(ssNone);
    grid->BookingColor = clAqua;
    grid->ColumnSize = 100;
    Load({1, 2}, 14);
    Click(*grid, Centre(grid->CellRect(10, 2)));  // away from the first cell, selected after creation
    EXPECT_EQ(grid->ColCount(), 15);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->GetText(1, 0), "Jan 05");
    EXPECT_EQ(grid->GetText(14, 0), "Jan 18");
    EXPECT_EQ(grid->GetText(0, 2), "Room B");
    EXPECT_EQ(grid->ColWidths(3), 99);
    const QRgb bar = Rgb(clAqua) & 0xFFFFFF;
    const QRgb window = Rgb(clWindow) & 0xFFFFFF;
    // 10:00 is 41.7 % of the day.
    EXPECT_EQ(ColourAt(1, 1, 0.40), window);
    EXPECT_EQ(ColourAt(1, 1, 0.44), bar);
    EXPECT_EQ(ColourAt(1, 1, 0.97), bar);
    for (int col : {2, 3})
        for (double share : {0.03, 0.5, 0.97}) EXPECT_EQ(ColourAt(col, 1, share), bar) << col << " " << share;
    EXPECT_EQ(ColourAt(4, 1, 0.5), window);
    EXPECT_EQ(ColourAt(1, 2, 0.5), window);
    // The text begins in day 1's cell and runs on: day 2's cell holds its continuation, named by the head.
    const TBookingCell* second = grid->GetCell(2, 1);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->HeadCell, nullptr);
    EXPECT_EQ(second->HeadCell, grid->GetCell(1, 1));
    EXPECT_TRUE(grid->GetCell(3, 1)->IsLastCell);
    EXPECT_FALSE(grid->GetCell(1, 1)->IsLastCell);

    // A press on day 3 shows every cell of the booking selected: the free part of day 1 turns grey.
    Click(*grid, Centre(grid->CellRect(3, 1)));
    EXPECT_EQ(ColourAt(1, 1, 0.2), Rgb(0x808080) & 0xFFFFFF);
    EXPECT_EQ(ColourAt(4, 1, 0.2), window);
}

TEST_F(MultiDayGridTest, SizedToFitANarrowWindowEachDateColumnStillShowsItsWholeCaption) {
    Show(grid, 300, 120);
    grid->AutoColumnSize = true;
    Load({1, 2}, 14);
    const int caption = grid->Canvas().TextWidth(grid->GetText(1, 0)) + grid->Font().Size();
    for (int col = 1; col < grid->ColCount(); ++col) EXPECT_GT(grid->ColWidths(col), caption) << col;

    // Where they all fit, they share the width.
    grid->resize(1400, 120);
    EXPECT_GT(grid->ColWidths(1), 90);

    // At a larger font the least width follows the captions.
    grid->Font().SetSize(2 * grid->Font().Size());
    grid->resize(300, 120);
    const int larger = grid->Canvas().TextWidth(grid->GetText(1, 0)) + grid->Font().Size();
    for (int col = 1; col < grid->ColCount(); ++col) EXPECT_GT(grid->ColWidths(col), larger) << col;
}

// Sized to the window, the date columns' least width holds any date's caption, not just the shown ones': moving from
// a fortnight of narrow captions to one of wide captions neither widens the columns nor shows or hides the bar.
TEST_F(MultiDayGridTest, SizedToTheWindowTheColumnsAndScrollBarAreTheSameForDatesOfNarrowAndOfWideCaptions) {
    TResourceDateBookings narrow;
    TResourceDateBookings wide;
    ASSERT_TRUE(LoadDates(narrow, Resources({1, 2}), data::DateListMode::Cells, Day(1), Day(14)));
    ASSERT_TRUE(LoadDates(wide, Resources({1, 2}), data::DateListMode::Cells, Day(120), Day(133)));
    Show(grid, 300, 120);
    grid->AutoColumnSize = true;
    const auto widestShownCaption = [this] {
        int widest = 0;
        for (int col = 1; col < grid->ColCount(); ++col)
            widest = std::max(widest, grid->Canvas().TextWidth(grid->GetText(col, 0)));
        return widest;
    };
    grid->LoadMultiDayBookings(narrow);
    ASSERT_EQ(grid->GetText(1, 0), "Jan 05");
    const int narrowCaption = widestShownCaption();
    grid->LoadMultiDayBookings(wide);
    ASSERT_EQ(grid->GetText(1, 0), "May 04");
    const int wideCaption = widestShownCaption();
    ASSERT_LT(narrowCaption, wideCaption) << "the fortnights' captions differ in width";

    struct State {
        int width;
        bool scrolls;
        bool operator==(const State&) const = default;
    };
    const auto state = [this](TResourceDateBookings& dates) {
        grid->LoadMultiDayBookings(dates);
        const QScrollBar& bar = *grid->horizontalScrollBar();
        return State{grid->ColWidths(1), bar.maximum() > bar.minimum()};
    };
    bool scrolled = false;
    bool fitted = false;
    // From a window where the least width rules to one where the share does, in steps finer than the captions'
    // difference.
    for (int width = 300; width <= 1400; width += 5) {
        SCOPED_TRACE(width);
        grid->resize(width, 120);
        const State atNarrow = state(narrow);
        const State atWide = state(wide);
        EXPECT_TRUE(atNarrow == atWide) << atNarrow.width << " " << atNarrow.scrolls << " against " << atWide.width
                                        << " " << atWide.scrolls;
        EXPECT_GE(atWide.width, wideCaption + 2 * grid->Font().Size()) << "the slack beside the caption";
        (atNarrow.scrolls ? scrolled : fitted) = true;
    }
    EXPECT_TRUE(scrolled);
    EXPECT_TRUE(fitted);
}

TEST_F(MultiDayGridTest, AShortBookingStillShowsAndAnOtherMeetingIsARedCell) {
    Add({{1, 1, At("13:00"), At("13:05")}, {2, 2, At("9:00"), At("3 9:00")}, {3, 2, At("2 10:00"), At("2 11:00")}});
    Show(grid, 700, 200);
    grid->SetScrollBars(ssNone);
    grid->BookingColor = clAqua;
    grid->ColumnSize = 101;
    Load({1, 2}, 5);
    Click(*grid, Centre(grid->CellRect(5, 1)));
    const TRect r = grid->CellRect(1, 1);
    const int half = grid->Font().Size() / 2;
    const int x0 = static_cast<int>(13.0 / 24 * r.Width());
    const QImage picture = Picture(*grid);
    // In the right half of the cell it grows to the left.
    EXPECT_EQ(picture.pixel(r.Left + x0 - half + 1, r.Bottom - 2) & 0xFFFFFF, Rgb(clAqua) & 0xFFFFFF);
    EXPECT_EQ(picture.pixel(r.Left + x0 + 2, r.Bottom - 2) & 0xFFFFFF, Rgb(clWindow) & 0xFFFFFF);

    ASSERT_NE(grid->GetCell(2, 2), nullptr);
    EXPECT_EQ(grid->GetCell(2, 2)->State, data::kOtherMeeting);
    EXPECT_EQ(picture.pixel(Centre(grid->CellRect(2, 2))) & 0xFFFFFF, Rgb(clRed) & 0xFFFFFF);
}

TEST_F(MultiDayGridTest, TheResourceColumnNamesItsResourcesAndOpensTheirEditor) {
    Show(grid, 700, 200);
    Load({1, 3}, 3);
    grid->SetShowRollover(true);
    Hover(*grid, Centre(grid->CellRect(0, 2)));
    EXPECT_EQ(grid->Hint(), "Van\nabout Van");
    std::vector<qint32> opened;
    const rtl::ScopedService<grids::ResourceEditorWindow> editor(
        grids::ResourceEditorSlot(), std::make_shared<grids::ResourceEditorWindow>(
                                         grids::ResourceEditorWindow{[&](qint32 id) { opened.push_back(id); }}));
    Click(*grid, Centre(grid->CellRect(0, 2)));
    Click(*grid, Centre(grid->CellRect(2, 2)));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], 3);
}

// A name too long for its date cell is cut at its end: the left of a left-to-right name shows, the right of a
// right-to-left one (where it starts), just as they show in a cell wide enough for the whole name.
TEST_F(MultiDayGridTest, ANameTooLongForItsCellShowsItsStartInEitherDirection) {
    const TFont& font = grid->Font();
    const int f = font.Size();
    grids::CellPaintOptions options;
    options.BookingColor = clAqua;
    const auto painted = [&](const QString& name, int width) {
        TBookingCell cell;
        data::BookingRow row;
        row.BookingStart = Day(1);
        row.BookingEnd = Day(2);
        cell.AddBooking(row, name, QString());
        cell.State = data::kStartsAndEnds;
        cell.IsLastCell = true;
        QImage image(width, 24, QImage::Format_RGB32);
        TCanvas canvas(&image);
        DrawDayIntervalCell(canvas, font, options, 1, 1, &cell, false, {0, 0, width, 24});
        return image;
    };
    const auto nameWidth = [&](const QString& name) {
        QImage image(1, 1, QImage::Format_RGB32);
        TCanvas canvas(&image);
        canvas.Font().Assign(font);
        grids::SetBold(canvas, true);
        return canvas.TextWidth(name);
    };
    const struct {
        const char* direction;
        QString name;
    } cases[] = {{"left to right", QStringLiteral("Bartholomew Quince-Wright")},
                 {"right to left", QString::fromUtf8("שלום עליכם בית כנסת גדול")}};
    constexpr int narrow = 70;
    constexpr int strip = 24;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        const int width = nameWidth(c.name);
        ASSERT_GT(width, narrow);
        const QImage whole = painted(c.name, width + 4 * f);
        const QImage cut = painted(c.name, narrow);
        const bool rightToLeft = c.name.isRightToLeft();
        // The first letters: at the left of the whole name and of the cell, or at the right of both.
        const QRect start = rightToLeft ? QRect(f + width - strip, 0, strip, 24) : QRect(f, 0, strip, 24);
        const QRect shown = rightToLeft ? QRect(narrow - f / 3 - strip, 0, strip, 24) : QRect(f, 0, strip, 24);
        EXPECT_EQ(cut.copy(shown), whole.copy(start));
        EXPECT_NE(whole.copy(start), painted(QString(), width + 4 * f).copy(start)) << "letters are there";
    }
}

}  // namespace
