// The grid's mouse and columns: a title click against a drag, columns moved by dragging their titles (with
// the group rules) rewriting Selected, widths written back in characters, link cells and cell hints.
#include "GridFixture.h"

#include "platform/db/Field.h"
#include "platform/ui/InplaceEdit.h"
#include "support/TestEnvironment.h"
#include "util/DesktopOpen.h"

#include <gtest/gtest.h>
#include <QMouseEvent>

using grid_test::GridTest;

namespace {

// Records the addresses handed to the desktop.
class RecordingOpener : public util::AddressOpener {
public:
    bool Open(const QUrl& url) override {
        opened << url.toString();
        return true;
    }
    QStringList opened;
};

class GridMouseTest : public GridTest {
protected:
    TADOQuery query;

    // The lines become Selected entries with tab-separated parts: field name, width in characters,
    // title, read-only flag T or F, and an optional group name. The tasks are added and Selected
    // is filled before Open, so the grid builds its columns from these lines over the new rows.
    // processEvents lets the layout settle before the test measures cells.
    void OpenWith(const QStringList& lines, int tasks = 3) {
        AddTasks(tasks);
        grid->Selected().SetStrings(lines);
        Open(query);
        QApplication::processEvents();
    }

    // The button that caused the event is Left for a press or release and NoButton for a move,
    // while held gives the buttons down during it. The global position is mapped from the viewport
    // so both coordinates in the event agree.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &event);
    }

    // Press at one point, move through the others with the button held, release at the last.
    void Drag(const std::vector<QPoint>& points) {
        // The first point also gets a move event, so a one-point list is a plain click: press,
        // move in place, release.
        Send(QEvent::MouseButtonPress, points.front(), Qt::LeftButton);
        for (const QPoint& p : points) Send(QEvent::MouseMove, p, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, points.back(), Qt::NoButton);
    }

    // A point in a grid column's title; upper: in its upper half (a grouped column's group header).
    QPoint Title(int col, bool upper = false) const {
        // Row 0 is the title row. Top + 2 reaches the group header that fills the upper half of a
        // grouped column's title, and Bottom - 2 reaches the column's own title.
        const TRect r = grid->CellRect(col, 0);
        return {r.Left + r.Width() / 2, upper ? r.Top + 2 : r.Bottom - 2};
    }

    // Only the pixels strictly inside the cell's border are scanned, and only an exact Qt::red
    // counts.
    bool HasRedInside(const TRect& cell) const {
        const QImage shot = grid->viewport()->grab().toImage();
        for (int y = cell.Top + 1; y < cell.Bottom; ++y)
            for (int x = cell.Left + 1; x < cell.Right; ++x)
                if (shot.pixelColor(x, y) == QColor(Qt::red)) return true;
        return false;
    }

    // The first tab-separated part of each Selected line is its field name, so the result is the
    // field names in the current column order.
    QStringList Fields() const {
        QStringList fields;
        for (const QString& line : grid->Selected().ToStringList()) fields << line.section(QLatin1Char('\t'), 0, 0);
        return fields;
    }
};

// Grid column 0 is the indicator, so grid column 2 is PercentCompleted (data column 1). Row 4
// below the single title row shows the fourth task. The click changes both the record and the
// column, yet OnCellChanged must fire only once.
TEST_F(GridMouseTest, AClickMovesTheRecordAndColumnWithOneCellChange) {
    OpenWith({"Subject\t10\tSubject\tF", "PercentCompleted\t6\tDone\tF"}, 5);
    int changes = 0;
    grid->OnCellChanged = [&](QObject*) { ++changes; };
    const TRect cell = grid->CellRect(2, 4);
    Drag({QPoint(cell.Left + 3, cell.Top + 3)});
    EXPECT_EQ(query.FieldByName(QStringLiteral("Subject")).AsString(), "Task 4");
    EXPECT_EQ(grid->GetCurrentDataColumn(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(grid->EditorMode());
    // A click on the cell that is already current opens the inplace editor, and it adds no further
    // cell change.
    Drag({QPoint(cell.Left + 3, cell.Top + 3)});  // the current cell again: its editor
    EXPECT_TRUE(grid->InplaceEditor() && grid->InplaceEditor()->isVisible());
    EXPECT_EQ(changes, 1);
}

// A move of 2 pixels on each axis still counts as a click. On a grouped column the lower half
// fires with the column's field name and the upper half fires with the group name ("Work"). After
// each release no title stays pressed, so PressedTitle().X is -1.
TEST_F(GridMouseTest, ATitleClickFiresTheButtonADragBeyondTwoPixelsDoesNot) {
    OpenWith({"Subject\t10\tSubject\tF", "PercentCompleted\t6\tDone\tF\tWork", "Notes\t6\tNotes\tF\tWork"});
    grid->TitleButtons = true;
    QStringList clicked;
    grid->OnTitleButtonClick = [&](QObject*, const QString& name) { clicked << name; };
    const QPoint subject = Title(1);
    Drag({subject, subject + QPoint(2, 2)});
    Drag({Title(2, false)});
    Drag({Title(2, true)});
    EXPECT_EQ(clicked, (QStringList{"Subject", "PercentCompleted", "Work"}));
    EXPECT_EQ(grid->PressedTitle().X, -1);

    // Here the move is 3 pixels, which makes it a drag. It fires no button, and the column order
    // stays the same because it is dropped back in its own place.
    Drag({subject, subject + QPoint(3, 0)});  // a drag, though it lands on its own title
    EXPECT_EQ(clicked.size(), 3);
    EXPECT_EQ(Fields(), (QStringList{"Subject", "PercentCompleted", "Notes"}));
}

// The first 10-pixel move starts the drag and the second carries it to the last column's title. A
// drop there moves Subject after Notes. OnColumnMoved reports data-column indexes, so grid columns
// 1 to 3 arrive as 0 to 2. GetFields(2) shows that the field order follows the new Selected order.
TEST_F(GridMouseTest, AColumnDraggedByItsTitleRewritesSelectedInTheNewOrder) {
    OpenWith({"Subject\t10\tSubject\tF", "PercentCompleted\t6\tDone\tT", "Notes\t6\tNotes\tF"});
    std::vector<std::pair<int, int>> moved;
    grid->OnColumnMoved = [&](QObject*, int from, int to) { moved.emplace_back(from, to); };
    Send(QEvent::MouseButtonPress, Title(1), Qt::LeftButton);
    Send(QEvent::MouseMove, Title(1) + QPoint(10, 0), Qt::LeftButton);
    Send(QEvent::MouseMove, Title(3), Qt::LeftButton);
    ASSERT_NE(grid->TitleDragImage(), nullptr);
    EXPECT_TRUE(grid->TitleDragImage()->isVisible());
    ASSERT_NE(grid->InsertionMark(), nullptr);  // its arrow points at the right border of the last column
    EXPECT_EQ(grid->InsertionMark()->geometry().right(), grid->CellRect(3, 0).Right - 1);
    Send(QEvent::MouseButtonRelease, Title(3), Qt::NoButton);
    EXPECT_EQ(grid->TitleDragImage(), nullptr);
    EXPECT_EQ(grid->Selected().ToStringList(),
              (QStringList{"PercentCompleted\t6\tDone\tT", "Notes\t6\tNotes\tF", "Subject\t10\tSubject\tF"}));
    EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(grid->GetFields(2)->FieldName(), "Subject");
    // A drop left of every scrollable column lands on the first one.
    Drag({Title(3), Title(3) - QPoint(10, 0), QPoint(2, Title(1).y())});
    // The drop left of all data columns puts Subject back first, which restores the initial order.
    EXPECT_EQ(Fields(), (QStringList{"Subject", "PercentCompleted", "Notes"}));
}

// from and onto are grid columns, so 1 is the first data column. groupHeader grabs the group
// header instead of the column title, which drags the whole group. expected is the field order
// after the drop.
struct GroupDropCase {
    const char* name;
    int from;
    bool groupHeader;
    int onto;
    QStringList expected;
};

class GroupDrop : public GridMouseTest, public ::testing::WithParamInterface<GroupDropCase> {};

// The Owner column is added to the table so there are four columns, with PercentCompleted and
// Notes forming group G at grid columns 2 and 3. The 600-pixel width keeps every title on screen.
// The 5-pixel nudge toward the target starts the drag before the drop title is reached.
TEST_P(GroupDrop, GroupsAreNeverSplit) {
    const GroupDropCase& c = GetParam();
    connection.Execute("ALTER TABLE Tasks ADD COLUMN Owner TEXT(20)");
    OpenWith({"Subject\t6\tA\tF", "PercentCompleted\t6\tB\tF\tG", "Notes\t6\tC\tF\tG", "Owner\t6\tD\tF"}, 1);
    Resize(600, 300);
    const QPoint from = Title(c.from, c.groupHeader);
    Drag({from, from + QPoint(c.onto > c.from ? 5 : -5, 0), Title(c.onto)});
    EXPECT_EQ(Fields(), c.expected);
}

// Each case follows one rule. For example, Subject (1) dropped on Notes (3) while moving right
// lands after the whole group: PercentCompleted, Notes, Subject, Owner. Notes dropped on Owner
// cannot leave G, so the order is unchanged.
INSTANTIATE_TEST_SUITE_P(
    Grid, GroupDrop,
    ::testing::Values(
        GroupDropCase{"PlainColumnOntoAGroupMovingRightLandsAfterIt",
                      1,
                      false,
                      3,
                      {"PercentCompleted", "Notes", "Subject", "Owner"}},
        GroupDropCase{"PlainColumnOntoAGroupMovingLeftLandsBeforeIt",
                      4,
                      false,
                      3,
                      {"Subject", "Owner", "PercentCompleted", "Notes"}},
        GroupDropCase{"ColumnMovesInsideItsGroup", 2, false, 3, {"Subject", "Notes", "PercentCompleted", "Owner"}},
        GroupDropCase{"ColumnNeverLeavesItsGroup", 2, false, 4, {"Subject", "PercentCompleted", "Notes", "Owner"}},
        GroupDropCase{"WholeGroupMovesRight", 2, true, 4, {"Subject", "Owner", "PercentCompleted", "Notes"}},
        GroupDropCase{"WholeGroupMovesLeft", 3, true, 1, {"PercentCompleted", "Notes", "Subject", "Owner"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A font whose "0" is 7 pixels wide, when the test machine has one.
bool UseZeroOfSeven(TwwCustomDBGrid& grid) {
    // Pixel sizes from 8 to 20 are tried through a negative height, and the first font whose "0"
    // measures 7 is given to the grid. When none matches, the grid's font is left untouched and
    // the function returns false.
    for (int pixels = 8; pixels <= 20; ++pixels) {
        TFont font;
        font.Assign(grid.Font());
        font.SetHeight(-pixels);
        if (grid_test::TextWidthIn(font, QStringLiteral("0")) == 7) {
            grid.Font().Assign(font);
            return true;
        }
    }
    return false;
}

// A "0" of exactly 7 pixels makes the conversion between characters and pixels exact, which lets
// the expected numbers below be written out.
TEST_F(GridMouseTest, AResizedWidthIsWrittenBackInCharactersAndSetColWidthsIsNot) {
    OpenWith({"Subject\t10\tSubject\tF", "PercentCompleted\t6\tDone\tF\tWork"});
    if (!UseZeroOfSeven(*grid)) GTEST_SKIP() << "no font size gives a 0 of 7 pixels";
    ASSERT_EQ(Zero(), 7);
    grid->SetColWidths(1, 120);  // a window's width: shown, not stored
    EXPECT_EQ(grid->GetColWidths(1), 120);
    // The Selected line still holds the 10 characters it started with.
    EXPECT_EQ(grid->Selected().Strings(0), "Subject\t10\tSubject\tF");

    // The user drags the border of column 1 to 70 pixels.
    const int border = grid->CellRect(1, 0).Right;
    const int y = grid->CellRect(1, 0).Top + 3;
    // The 1-pixel move starts the border drag, and the last point takes the 120-pixel column down
    // to 70 pixels.
    Drag({{border, y}, {border + 1, y}, {border - 50, y}});
    // 70 pixels become characters as (70 - 4) / 7 = 9 after truncation, so the line stores 9. The
    // other column's line is left untouched.
    EXPECT_EQ(grid->Selected().Strings(0), "Subject\t9\tSubject\tF");
    EXPECT_EQ(grid->Selected().Strings(1), "PercentCompleted\t6\tDone\tF\tWork");
    // The shown width is then rebuilt from the stored characters, 9 * 7 + 4 = 67, and not the 70
    // that was dragged.
    EXPECT_EQ(grid->GetColWidths(1), 9 * 7 + 4);
}

// A and B share group G, so at the title's top the border between them lies under the group
// header, and dragging it leaves the width unchanged. Below the header, in the column titles, the
// same border resizes column 1.
TEST_F(GridMouseTest, AGroupsInnerBorderIsDraggedOnlyBelowItsHeader) {
    OpenWith({"Subject\t10\tA\tF\tG", "PercentCompleted\t10\tB\tF\tG", "Notes\t10\tC\tF"});
    const TRect title = grid->CellRect(1, 0);
    const int before = grid->GetColWidths(1);
    Drag({{title.Right, title.Top + 2}, {title.Right + 20, title.Top + 2}});
    EXPECT_EQ(grid->GetColWidths(1), before);
    Drag({{title.Right, title.Bottom - 2}, {title.Right + 20, title.Bottom - 2}});
    EXPECT_GT(grid->GetColWidths(1), before);
}

// The column lookup ignores case ("SUBJECT" finds Subject). Each column answers from its Selected
// line: the width, title, T as read-only, and the group name. Grid column 7 has no line, so it is
// the default column with an empty field name, and a width set on it is not kept. Setting a real
// column's width rewrites its line and its pixel width, 12 * Zero() + 4.
TEST_F(GridMouseTest, ColumnsAnswerFromTheirSelectedLinesAndTheDefaultColumnForNone) {
    OpenWith({"Subject\t10\tTitle\tT\tG", "PercentCompleted\t6\tDone"});
    TwwColumn* subject = grid->FindColumn(QStringLiteral("SUBJECT"));
    EXPECT_EQ(subject->GetDisplayWidth(), 10);
    EXPECT_EQ(subject->GetDisplayLabel(), "Title");
    EXPECT_TRUE(subject->GetReadOnly());
    EXPECT_EQ(subject->GetGroupName(), "G");
    EXPECT_EQ(grid->GetColumnByDataCol(1)->FieldName, "PercentCompleted");
    TwwColumn* none = grid->GetColumn(7);
    EXPECT_TRUE(none->FieldName.isEmpty());
    none->SetDisplayWidth(3);
    EXPECT_EQ(none->GetDisplayWidth(), 0);
    subject->SetDisplayWidth(12);
    EXPECT_EQ(grid->Selected().Strings(0), "Subject\t12\tTitle\tT\tG");
    EXPECT_EQ(grid->GetColWidths(1), 12 * Zero() + 4);
}

// The fit is the pixel width of "Task 1" plus 4, converted to characters by integer division by
// Zero(). A 45-character run of W would need more than half the grid, so the second AutoSizeColumn
// leaves the line exactly as it was.
TEST_F(GridMouseTest, AutoSizeFitsTheWidestVisibleTextButNeverPastHalfTheGrid) {
    OpenWith({"Subject\t30\tS\tF"});
    grid->AutoSizeColumn(1);
    const int needed = grid_test::TextWidthIn(grid->Font(), QStringLiteral("Task 1")) + 4;
    EXPECT_EQ(grid->Selected().Strings(0), QStringLiteral("Subject\t%1\tS\tF").arg(needed / Zero()));

    query.Edit();
    query.FieldByName(QStringLiteral("Subject")).SetAsString(QString(45, QLatin1Char('W')));
    query.Post();
    const QString before = grid->Selected().Strings(0);
    grid->AutoSizeColumn(1);
    EXPECT_EQ(grid->Selected().Strings(0), before);
}

// value is stored into the last task's Subject, and opened is the address the desktop should
// receive.
struct LinkCase {
    const char* name;
    const char* value;
    const char* opened;  // empty: nothing is opened
};

class LinkCells : public GridMouseTest, public ::testing::WithParamInterface<LinkCase> {};

// The Subject;URL-Link entry in ControlType makes Subject a link column before the grid opens. The
// edited last task shows in grid row 2. The recording opener replaces the desktop opener for the
// test's scope. Hovering makes the cell hot, with a hand cursor and red text. The click opens the
// address without editing the value, and a refused address raises one message instead.
TEST_P(LinkCells, OnlyWebAndMailAddressesAreOpened) {
    const LinkCase& c = GetParam();
    grid->ControlType().SetStrings({"Subject;URL-Link"});
    OpenWith({"Subject\t30\tS\tF"}, 2);
    query.Last();
    query.Edit();
    query.FieldByName(QStringLiteral("Subject")).SetAsString(QString::fromUtf8(c.value));
    query.Post();
    query.First();
    const rtl::ScopedService<util::AddressOpener, RecordingOpener> opener(util::AddressOpenerSlot(),
                                                                          std::make_shared<RecordingOpener>());
    // The reference stays valid because the opener lives until the end of the test.
    const QStringList& opened = opener->opened;
    const TRect cell = grid->CellRect(1, 2);
    const QPoint at(cell.Left + 3, cell.Top + 3);
    Send(QEvent::MouseMove, at, Qt::NoButton);
    EXPECT_EQ(grid->HotURLCell().X, 1);
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(HasRedInside(cell)) << "the hot link shows in red";
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(query.FieldByName(QStringLiteral("Subject")).AsString(), QString::fromUtf8(c.value));
    // A non-empty opened string means the address must be opened.
    if (*c.opened) {
        EXPECT_EQ(opened, QStringList{QString::fromUtf8(c.opened)});
        EXPECT_TRUE(testing_env::Messages().Requests().empty());
    } else {
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(testing_env::Messages().Requests().size(), 1u);
    }
    // A move to (2, 2), outside the cell, clears the hot cell.
    Send(QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
    EXPECT_EQ(grid->HotURLCell().X, -1);
    EXPECT_FALSE(HasRedInside(cell)) << "and in the plain link colour once the mouse has left";
}

// Text before "#" is what the cell shows and the part after it is the address. A bare mail address
// gets "mailto:" in front, and a file or a program path is never opened.
INSTANTIATE_TEST_SUITE_P(
    Grid, LinkCells,
    ::testing::Values(LinkCase{"WebAddressAfterItsText", "Home page#https://example.org/a", "https://example.org/a"},
                      LinkCase{"BareMailAddressGetsTheMailScheme", "anna@example.org", "mailto:anna@example.org"},
                      LinkCase{"MailSchemeInAnyCaseStaysAsItIs", "mailto:anna@example.org", "mailto:anna@example.org"},
                      LinkCase{"DotBeforeTheAtIsNoMailAddress", "a.b@example", ""},
                      LinkCase{"LocalFileIsRefused", "Notes#file:///etc/passwd", ""},
                      LinkCase{"ProgramIsRefused", "/usr/bin/xterm", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The 8-character column fits "Task 1" but not the long subject given to task 2. The hint is wider
// than the cell and starts at the cell's left edge in global coordinates. It survives 16 HintTick
// calls at the same point and closes on the 17th. Hovering again after leaving reopens it, and a
// tick at a point 20 pixels below the cell closes it at once.
TEST_F(GridMouseTest, ALongTextShowsAHintUntilTheMouseLeavesOrItsTimeIsUp) {
    grid->SetOptions(grid->Options() + TwwDBGridOptions{dgShowCellHint});
    OpenWith({"Subject\t8\tS\tF"}, 2);
    query.Last();
    query.Edit();
    query.FieldByName(QStringLiteral("Subject")).SetAsString(QStringLiteral("A subject far too long for its cell"));
    query.Post();
    query.First();
    const TRect shortCell = grid->CellRect(1, 1);
    Send(QEvent::MouseMove, QPoint(shortCell.Left + 2, shortCell.Top + 2), Qt::NoButton);
    EXPECT_EQ(grid->CellHintWindow(), nullptr);  // "Task 1" fits

    const TRect cell = grid->CellRect(1, 2);
    const QPoint inside(cell.Left + 2, cell.Top + 2);
    Send(QEvent::MouseMove, inside, Qt::NoButton);
    QWidget* hint = grid->CellHintWindow();
    ASSERT_NE(hint, nullptr);
    EXPECT_GT(hint->width(), cell.Width());
    EXPECT_EQ(hint->mapToGlobal(QPoint(0, 0)).x(), grid->viewport()->mapToGlobal(QPoint(cell.Left, 0)).x());
    for (int tick = 0; tick < 16; ++tick) grid->HintTick(inside.x(), inside.y());
    EXPECT_NE(grid->CellHintWindow(), nullptr);
    grid->HintTick(inside.x(), inside.y());
    EXPECT_EQ(grid->CellHintWindow(), nullptr);

    Send(QEvent::MouseMove, QPoint(shortCell.Left + 2, shortCell.Top + 2), Qt::NoButton);
    Send(QEvent::MouseMove, inside, Qt::NoButton);
    ASSERT_NE(grid->CellHintWindow(), nullptr);
    grid->HintTick(cell.Left + 2, cell.Bottom + 20);
    EXPECT_EQ(grid->CellHintWindow(), nullptr);
}

}  // namespace
