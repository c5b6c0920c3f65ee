// The time-grid recipes: the slot time column in 12- and 24-hour mode, cell colours, the client column's text
// of every kind of cell, and the shrinking of the fonts.
#include "data/forms/CanvasTextMeasurer.h"
#include "data/layout/BookingCell.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/Canvas.h"
#include "reports/RBTimeGrid.h"

#include <gtest/gtest.h>
#include <QImage>

namespace {

// Steps through minutes counted from midnight, in steps of 30, and splits each into hour and
// minute, so both ends are included: 8 to 14 gives 13 times, 8:00, 8:30 and so on up to 14:00.
TDvDateTimeList HalfHours(int fromHour, int toHour) {
    TDvDateTimeList times;
    for (int minute = fromHour * 60; minute <= toHour * 60; minute += 30)
        times.Add(EncodeTime(minute / 60, minute % 60, 0, 0));
    return times;
}

// Each slot is asked for in both modes from the same list, so the two lists line up slot by slot
// with the 13 half hours from 8:00 to 14:00.
TEST(RBTimeGridTest, TheTwelveHourColumnNamesTheHalfOfTheDayOnTheFirstAndTheNoonRowOnly) {
    const TDvDateTimeList times = HalfHours(8, 14);
    QStringList twelve, twentyFour;
    for (int slot = 0; slot < times.Count(); ++slot) {
        twelve << GridSlotTimeText(times, slot, false);
        twentyFour << GridSlotTimeText(times, slot, true);
    }
    EXPECT_EQ(twelve, (QStringList{"8:00 am", "8:30", "9:00", "9:30", "10:00", "10:30", "11:00", "11:30", "12:00 pm",
                                   "12:30", "1:00", "1:30", "2:00"}));
    // The 24-hour text pads the hour to two digits and does not wrap at noon, so 14:00 stays 14:00
    // where the twelve-hour text reads 2:00.
    EXPECT_EQ(twentyFour.first(), QStringLiteral("08:00"));
    EXPECT_EQ(twentyFour.last(), QStringLiteral("14:00"));
    // A column that starts in the afternoon keeps the suffix on its first row only.
    const TDvDateTimeList afternoon = HalfHours(13, 14);
    EXPECT_EQ(GridSlotTimeText(afternoon, 0, false), QStringLiteral("1:00 pm"));
    EXPECT_EQ(GridSlotTimeText(afternoon, 1, false), QStringLiteral("1:30"));
}

// Only the cell given a state turns silver: a default-built cell is white, just like a slot that
// has no cell at all.
TEST(RBTimeGridTest, UsedSlotsAreSilverAndFreeOnesWhite) {
    TBookingCell placed;
    placed.State = data::kStartsAndEnds;
    TBookingCell notPlaced;
    EXPECT_EQ(GridCellColor(&placed), 0xC0C0C0u);
    EXPECT_EQ(GridCellColor(&notPlaced), 0xFFFFFFu);
    EXPECT_EQ(GridCellColor(nullptr), 0xFFFFFFu);
}

// Cells are measured on a canvas that draws into a 1 by 1 image, so the widths depend only on the
// 9-point DejaVu Sans font set on it.
class RBTimeGridCellTextTest : public ::testing::Test {
protected:
    // The head cell is filled in here so that each continuation built by a test can point back at
    // this fixture member.
    RBTimeGridCellTextTest() {
        canvas.Font().SetName(QStringLiteral("DejaVu Sans"));
        canvas.Font().SetSize(9);
        head.State = data::kStartsAndGoesOn;
        Book(head, "Adams", "first line", "9:00 am - 11:00 am");
    }

    // The four lists grow together, so index i names the same booking in each of them, and ids are
    // numbered 1, 2, … in the order the bookings are added.
    static void Book(TBookingCell& cell, const char* client, const char* description, const char* time) {
        cell.BookingIds.Add(cell.BookingIds.Count() + 1);
        cell.Clients.Add(QLatin1String(client));
        cell.Descriptions.Add(QLatin1String(description));
        cell.TimeTexts.Add(QLatin1String(time));
    }

    // The cell is returned by value, but HeadCell points at the fixture's own head, so it stays
    // valid for as long as the test runs; its one booking has no client and no time, only a second
    // description line.
    TBookingCell Continuation(data::CellState state) {
        TBookingCell cell;
        cell.State = state;
        cell.HeadCell = &head;
        cell.ContinuationIndex = 1;
        Book(cell, "", "second line", "");
        return cell;
    }

    // The default width of 1000 is wide enough that none of the texts in these tests gets cut
    // unless a test passes a narrower width.
    TGridCellText Text(const TBookingCell* cell, TGridKind kind, bool description = true, int width = 1000) {
        return GridCellText(cell, kind, description, true, measure, width);
    }

    QImage image{1, 1, QImage::Format_RGB32};
    TCanvas canvas{&image};
    data::CanvasTextMeasurer measure{canvas};
    TBookingCell head;
};

TEST_F(RBTimeGridCellTextTest, EachKindOfCellReadsAsTheGridShowsIt) {
    using K = TGridKind;
    const TBookingCell continues = Continuation(data::kContinues);
    const TBookingCell ends = Continuation(data::kEnds);
    TBookingCell resumedByHead = Continuation(data::kResumes);
    const struct {
        const char* name;
        const TBookingCell* cell;
        TGridKind kind;
        bool description;
        const char* text;
        bool bold;
    } cases[] = {
        {"free slot", nullptr, K::DayView, true, "", false},
        {"head cell", &head, K::DayView, true, "Adams", true},
        {"head cell in a column", &head, K::Columns, true, "Adams", true},
        {"day view continuation", &continues, K::DayView, true, "", true},
        {"day view last slot", &ends, K::DayView, true, "", true},
        {"column continuation shows the wrapped line", &continues, K::Columns, true, "second line", false},
        {"column last slot without descriptions", &ends, K::Columns, false, "", false},
        {"other cell of an earlier booking", &resumedByHead, K::DayView, true, "...", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TGridCellText text = Text(c.cell, c.kind, c.description);
        EXPECT_EQ(text.Text, QLatin1String(c.text));
        EXPECT_EQ(text.Bold, c.bold);
    }
}

TEST_F(RBTimeGridCellTextTest, FurtherBookingsAreAppendedWithTheirTimesAndCutToTheColumn) {
    TBookingCell two;
    two.State = data::kSeveralStartAndEnd;
    Book(two, "A", "", "9:00 am - 9:30 am");
    Book(two, "B", "", "9:00 am - 9:30 am");
    // Two clients in one cell are joined with "; ", and the time they share is shown once, after
    // the last client.
    EXPECT_EQ(Text(&two, TGridKind::DayView).Text, QStringLiteral("A; B 9:00 am - 9:30 am"));
    // The width is that of "A; B 9:00", which is narrower than the full text, so the result has to
    // be cut and end in "...".
    const QString cut = Text(&two, TGridKind::DayView, true, canvas.TextWidth(QStringLiteral("A; B 9:00"))).Text;
    EXPECT_TRUE(cut.endsWith(QStringLiteral("..."))) << qPrintable(cut);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("A; B"))) << qPrintable(cut);
    canvas.Font().SetSize(9);
    EXPECT_LT(canvas.TextWidth(cut), canvas.TextWidth(QStringLiteral("A; B 9:00")));

    // Behind "..." a blank; behind nothing no separator; line breaks become blanks.
    TBookingCell later = Continuation(data::kResumes);
    // A client that holds a line break is shown with a blank in place of the break.
    Book(later, "C\r\nD", "", "10:00 am - 11:00 am");
    EXPECT_EQ(Text(&later, TGridKind::DayView).Text, QStringLiteral("... C D 10:00 am - 11:00 am"));
    TBookingCell continuedWithAnother = Continuation(data::kContinues);
    Book(continuedWithAnother, "E", "", "10:00 am - 10:30 am");
    EXPECT_EQ(Text(&continuedWithAnother, TGridKind::DayView).Text, QStringLiteral("E 10:00 am - 10:30 am"));
    // In the columns view the cell keeps the head's wrapped line and does not show the extra
    // booking.
    EXPECT_EQ(Text(&continuedWithAnother, TGridKind::Columns).Text, QStringLiteral("second line"));

    // A single long client is left to the engine's clipping.
    const QString longName = QString(200, QLatin1Char('x'));
    TBookingCell single;
    single.State = data::kStartsAndEnds;
    Book(single, "", "", "");
    single.Clients.Clear();
    single.Clients.Add(longName);
    // 20 is far narrower than the 200-character name, yet the text comes back whole.
    EXPECT_EQ(Text(&single, TGridKind::DayView, true, 20).Text, longName);
}

TEST(RBTimeGridTest, FontsShrinkTogetherUntilTheDayFitsOrTheBodyReachesThreePoints) {
    // Text heights of twice the size in pixels at 96 pixels per inch.
    const auto height = [](int size) { return 2 * size; };
    const auto shrink = [&](TGridFontSizes start, int slots, double printable) {
        return ShrinkGridFonts(start, slots, 0.5, printable, 96, height, height);
    };
    // 48 slots in 10.5 inches less 0.5 of bands: 10 points need 1072 px, 9 points 971, 8 points 870 (of 960).
    TGridFontSizes sizes = shrink({14, 10}, 48, 10.5);
    EXPECT_EQ(sizes.Body, 8);
    EXPECT_EQ(sizes.Title, 12);
    // The test adds up the page height in pixels: 1.5 title heights, one body height plus 2, and
    // 48 rows of one body height plus 1. For a title of 12 and a body of 8 that is 36 + 16 + 2 +
    // 816 = 870 px, which is 9.06 inches, plus 0.5 of bands gives 9.56.
    EXPECT_LE((1.5 * 2 * sizes.Title + 2 * sizes.Body + 2 + 48 * (2 * sizes.Body + 1)) / 96 + 0.5, 10.5);
    // A day that fits keeps its sizes; one that never fits stops at 3 points; 3 points at the start stays.
    sizes = shrink({14, 10}, 10, 10.5);
    EXPECT_EQ(sizes.Body, 10);
    // Both fonts shrink by the same step: the body goes from 10 to 3, seven points, so the title
    // goes from 14 to 7.
    sizes = shrink({14, 10}, 1000, 10.5);
    EXPECT_EQ(sizes.Body, 3);
    EXPECT_EQ(sizes.Title, 7);
    // The body already starts at 3, so nothing shrinks and the title keeps its 2.
    sizes = shrink({2, 3}, 1000, 10.5);
    EXPECT_EQ(sizes.Body, 3);
    EXPECT_EQ(sizes.Title, 2);
    // A title smaller than the body stops at one point.
    sizes = shrink({2, 12}, 1000, 10.5);
    // The body goes down nine points, from 12 to 3, but the title, which would fall below zero,
    // stops at 1.
    EXPECT_EQ(sizes.Body, 3);
    EXPECT_EQ(sizes.Title, 1);
}

// The run's width table answers what the canvas measures, text by text, asked again or not.
TEST_F(RBTimeGridCellTextTest, TheRunsWidthsAreTheCanvasWidthsOfEachText) {
    TGridTextWidths widths(canvas.Font().ToQFont());
    // "iiii" and "WWWW" come back at the end so that each is measured a second time; the empty
    // text must also match.
    const QStringList texts{"iiii", "WWWW", "Adams 9:00 am; Baker 10:00 am", "", "iiii", "WWWW"};
    for (const QString& text : texts) EXPECT_EQ(widths.TextWidth(text), canvas.TextWidth(text)) << qPrintable(text);
}

// Field names are matched as Qt's comparison without regard to case matches them, ASCII or not.
TEST(RBTimeGridTest, FieldNamesMatchWithoutRegardToCaseAsQtMatchesThem) {
    const QString names[] = {"FieldMon", "fIELDmon", "FIELD",      "Field",      "Fiel",        "",           "Fielx1",
                             "xField",   "Field12",  "Fie\u0141d", "Fi\u0130ld", "Fiel\u212Ad", "FIELD\u00df"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Expects a prefix match only when the name has at least five UTF-16 units and Qt finds
        // the first five equal to "field" without regard to case, so "Fiel" and "" give false.
        const bool qtPrefix =
            name.size() >= 5 && QStringView(name).left(5).compare(QLatin1String("field"), Qt::CaseInsensitive) == 0;
        EXPECT_EQ(StartsWithFolded(name, QLatin1StringView("field")), qtPrefix);
        EXPECT_EQ(EqualsFolded(name, QLatin1StringView("field")),
                  name.compare(QLatin1String("field"), Qt::CaseInsensitive) == 0);
    }
    // The Kelvin sign folds to k.
    EXPECT_TRUE(EqualsFolded(QStringLiteral("\u212Aey"), QLatin1StringView("key")));
}

}  // namespace
