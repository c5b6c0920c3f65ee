// The group day view over the layout database, printed through the print dialog to the test catalogue's
// printer and read back: a page for every date with a column for every resource, the column widths, the
// description flowing over a booking's later slots, and the columns made for one run only.
#include "LayoutPrint.h"

#include "data/bookings/ResourceBookings.h"
#include "platform/rtl/ScreenService.h"
#include "reportengine/core/ppCtrlsGraphic.h"
#include "reports/RBGroupDayView.h"
#include "reports/RBPrintPreview.h"
#include "support/PdfReadBack.h"

#include <QTimer>

using layout_test::At;
using layout_test::Joined;
using layout_test::Monday;

namespace {

class RBGroupDayViewTest : public layout_test::LayoutPrintTest {
protected:
    RBGroupDayViewTest() {
        booking_db::AddResource(db.connection, 4, QStringLiteral("Room D"));
        booking_db::AddResource(db.connection, 5, QStringLiteral("Room E"));
        setup.ColSizeType = 2;
        setup.ColInches = 1.0;
    }

    // The rooms' bookings from Monday to Monday + lastDay, 8:00 to 12:00 in half hours.
    TRBGroupDayViewForm& Layout(std::initializer_list<int> rooms, int lastDay) {
        TResourceList resources;
        const char* names[] = {"", "Room A", "Room B", "Room C", "Room D", "Room E"};
        for (int id : rooms) resources.Add(QLatin1String(names[id]), id, {});
        bookings.SetConnection(&db.connection);
        bookings.LoadDays(resources, 30, Monday(), Monday() + lastDay, EncodeTime(8, 0, 0, 0), EncodeTime(12, 0, 0, 0));
        std::vector<TDateTime> dates;
        for (int day = 0; day <= lastDay; ++day) dates.push_back(Monday() + day);
        form.emplace();
        Prepare(*form);
        form->SetBookings(&bookings);
        form->SetDates(dates);
        form->SetGroupName(QStringLiteral("Upstairs"));
        return *form;
    }

    QList<QStringList> Print() { return LayoutPrintTest::Print(*form); }

    TResourceBookings bookings;
    std::optional<TRBGroupDayViewForm> form;
};

TEST_F(RBGroupDayViewTest, TheLayoutLoadedFromItsOwnTemplatePrintsTheSamePages) {
    Layout({2, 1}, 2);
    layout_test::ExpectSamePagesThroughTemplates(*form->Report, output.path());
}

TEST_F(RBGroupDayViewTest, EveryDatePrintsAPageWithAColumnForEveryResource) {
    Layout({2, 1}, 2);
    int given = -1;
    form->Report->OnEndPage = [&](reportengine::EngineObject*) { given = form->Report->PageCountFirst(); };
    const QList<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(given, 3) << "a page a date, known before the run";
    const char* titles[] = {"Upstairs Dec 07 2026", "Upstairs Dec 08 2026", "Upstairs Dec 09 2026"};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(pages[page].value(0), QLatin1String(titles[page]));
        EXPECT_EQ(pages[page].value(1), QStringLiteral("Time Room A Room B")) << "the rooms in name order";
        EXPECT_EQ(pages[page].size(), 10) << qPrintable(pages[page].join('\n'));
    }
    EXPECT_EQ(pages[0].value(4), QStringLiteral("9:00 Smith"));
    EXPECT_EQ(form->Pipeline->RecordCount, 24);
    EXPECT_EQ(testing_env::ReadPdfInfo(pdf).pages, 3);
    // The columns and their fields were made for the run only.
    EXPECT_TRUE(form->Columns().empty());
    EXPECT_EQ(form->Pipeline->GetFieldForName(QStringLiteral("Field1")), nullptr);
    EXPECT_NE(form->Pipeline->GetFieldForName(QStringLiteral("TimeField")), nullptr);
    // A second run makes them afresh.
    EXPECT_EQ(Print().size(), 3);
}

TEST_F(RBGroupDayViewTest, ColumnsShareTheWidthOrTakeTheirInchesPastTheMargin) {
    const int ppi = rtl::CurrentScreenService().PixelsPerInch();
    const int printable = 8 * ppi;
    struct Edge {
        int left;
        int right;
    };
    std::vector<Edge> edges;
    const auto snapshot = [&] {
        edges.clear();
        for (const auto& column : form->Columns())
            edges.push_back(
                {column.HeadingBorder->spLeft(), column.HeadingBorder->spLeft() + column.HeadingBorder->spWidth()});
    };

    Layout({1, 2, 3, 4, 5}, 0);
    form->Report->OnEndPage = [&](reportengine::EngineObject*) { snapshot(); };
    setup.ColSizeType = 2;
    Print();
    ASSERT_EQ(edges.size(), 5u);
    EXPECT_NEAR(edges.back().right, printable, 6) << "the five columns share the width after the time column";
    EXPECT_EQ(edges[0].left, form->TimeLabelBorder->spWidth() - 1);

    setup.ColSizeType = 3;
    setup.ColInches = 2.0;
    Layout({1, 2, 3, 4, 5}, 0);
    form->Report->OnEndPage = [&](reportengine::EngineObject*) { snapshot(); };
    const QStringList lines = Joined(Print());
    ASSERT_EQ(edges.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(edges[i].right - edges[i].left, 2 * ppi + 1) << i;
    EXPECT_LE(edges[2].right, printable) << "three columns fit";
    EXPECT_GT(edges[3].right, printable) << "the fourth runs past the right margin";
    EXPECT_TRUE(lines.value(1).startsWith(QStringLiteral("Time Room A Room B Room C"))) << qPrintable(lines.value(1));

    // A fixed width of nothing shares the width as well rather than print hairline columns.
    setup.ColInches = 0;
    Layout({1, 2, 3, 4, 5}, 0);
    form->Report->OnEndPage = [&](reportengine::EngineObject*) { snapshot(); };
    Print();
    ASSERT_EQ(edges.size(), 5u);
    EXPECT_NEAR(edges.back().right, printable, 6);
}

TEST_F(RBGroupDayViewTest, ADescriptionFlowsOverTheBookingsLaterSlotsInPlainStyle) {
    const QString description = QStringLiteral(
        "Projector and screen for the quarterly review, twelve chairs in rows, a table for the speakers at the "
        "front, water and glasses for everyone, the blinds down before the first talk begins at nine, and the "
        "doors open at a quarter to nine for the guests from the other offices");
    db.Add({10, 2, At(0, 9), At(0, 11), QStringLiteral("Review"), {}, description});
    setup.PrintDescription = true;
    setup.BoldClient = true;
    Layout({2, 3}, 0);
    const QStringList lines = Joined(Print());
    const qsizetype head = lines.indexOf(QStringLiteral("9:00 Review"));
    ASSERT_GE(head, 0) << qPrintable(lines.join('\n'));
    QStringList pieces;
    const char* times[] = {"9:30 ", "10:00 ", "10:30 "};
    for (int k = 0; k < 3; ++k) {
        const QString line = lines.value(head + 1 + k);
        ASSERT_TRUE(line.startsWith(QLatin1String(times[k]))) << qPrintable(line);
        pieces << line.mid(int(strlen(times[k])));
        EXPECT_GT(pieces.last().size(), 10) << "the column's field is not cut to its length";
    }
    EXPECT_EQ(lines.value(head + 4), QStringLiteral("11:00"));
    QString flowed = pieces.join(QLatin1Char(' '));
    EXPECT_TRUE(flowed.endsWith(QStringLiteral("..."))) << "the text goes on past the last slot";
    flowed.chop(3);
    EXPECT_TRUE(description.startsWith(flowed.trimmed())) << qPrintable(flowed);

    const QStringList bold = BoldWords();
    PagePicture(1, 80, QStringLiteral("group-day-view-page"));
    EXPECT_TRUE(bold.contains(QStringLiteral("Review"))) << qPrintable(bold.join(' '));
    EXPECT_FALSE(bold.contains(QStringLiteral("Projector"))) << qPrintable(bold.join(' '));
}

// A run measures its texts in its own body font: printed again at another size, the same layout flows the
// description as a new one at that size does.
TEST_F(RBGroupDayViewTest, ASecondRunAtAnotherSizeFlowsTheDescriptionAsAFreshLayoutDoes) {
    db.Add({10,
            2,
            At(0, 9),
            At(0, 11),
            QStringLiteral("Review"),
            {},
            QStringLiteral("Projector and screen for the quarterly review, twelve chairs in rows, a table for the "
                           "speakers at the front, water and glasses for everyone")});
    setup.PrintDescription = true;
    setup.FontSize = 8;
    Layout({2, 3}, 0);
    const QStringList small = Joined(Print());
    setup.FontSize = 14;
    const QStringList again = Joined(Print());
    Layout({2, 3}, 0);
    const QStringList fresh = Joined(Print());
    EXPECT_NE(small, fresh);
    EXPECT_EQ(again, fresh);
}

// The preview is modal: the columns live while it is open, since its pages are made from them, and go when it
// closes.
TEST_F(RBGroupDayViewTest, APreviewKeepsTheColumnsUntilItCloses) {
    RBPrintPreviewRegistration registration;
    Layout({2, 1}, 2);
    form->SetDeviceName(QStringLiteral("Screen"));
    int shownColumns = 0;
    runner->OnShown<TRBPrintPreviewWindow>(QStringLiteral("RBPrintPreview"), [&](TRBPrintPreviewWindow& window) {
        // Closing frees the window, which is still being shown here: the user acts once the loop runs.
        QTimer::singleShot(0, &window, [&] {
            shownColumns = int(form->Columns().size());
            window.Close();
        });
    });
    form->PrintReport();
    EXPECT_EQ(shownColumns, 2);
    EXPECT_TRUE(form->Columns().empty());
    EXPECT_EQ(form->Pipeline->GetFieldForName(QStringLiteral("Field2")), nullptr);
}

TEST_F(RBGroupDayViewTest, NothingToPrintMakesNoColumnsAndNoJob) {
    Layout({}, 0);
    EXPECT_TRUE(Print().isEmpty());
    EXPECT_EQ(beeps, 1);
    ASSERT_EQ(messages->Requests().size(), 1u);
    EXPECT_EQ(messages->Requests()[0].text, QStringLiteral("There is nothing to print"));
    EXPECT_EQ(form->Pipeline->GetFieldForName(QStringLiteral("Field1")), nullptr);
    EXPECT_TRUE(runner->Runs().empty());
}

}  // namespace
