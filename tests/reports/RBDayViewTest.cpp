// The day view over the layout database, printed through the print dialog to the test catalogue's printer and
// read back: its page groups by resource and date, the slot time column, the texts and colours of the slots,
// the columns with and without descriptions, the row heights and shrinking, the empty container, and its bands
// through a template.
#include "LayoutPrint.h"

#include "data/bookings/ResourceBookings.h"
#include "platform/rtl/ScreenService.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppCtrlsGraphic.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppUtilsUnits.h"
#include "reportengine/support/TemplateText.h"
#include "reports/RBDayView.h"
#include "support/PdfReadBack.h"

#include <QDir>
#include <QRegularExpression>

using layout_test::At;
using layout_test::Joined;
using layout_test::Monday;

namespace {

class RBDayViewTest : public layout_test::LayoutPrintTest {
protected:
    // The rooms' bookings from Monday to Monday + lastDay, fromHour to toMinute (minutes of the day) in slots of
    // the given minutes, with the days of dropped (offsets from Monday) deleted as the chooser deletes filtered
    // days.
    TRBDayViewForm& Layout(std::initializer_list<int> rooms, int lastDay, int fromHour, int toMinute,
                           std::vector<int> dropped = {}, int slotMinutes = 30) {
        TResourceList resources;
        layout_test::LayoutDatabase::Rooms(resources, rooms);
        bookings.SetConnection(&db.connection);
        bookings.SetDisplayAs24Hour(setup.DisplayAs24Hour);
        // A load without resources fails and leaves the container empty: the layout's own check answers it.
        bookings.LoadDays(resources, slotMinutes, Monday(), Monday() + lastDay, EncodeTime(fromHour, 0, 0, 0),
                          toMinute / 1440.0);
        std::vector<TDateTime> dates;
        for (int day = lastDay; day >= 0; --day) {
            if (std::find(dropped.begin(), dropped.end(), day) == dropped.end()) {
                dates.insert(dates.begin(), Monday() + day);
                continue;
            }
            for (int r = 0; r < bookings.ResourceCount; ++r) bookings.GetResourceDays(r)->Delete(day);
        }
        form.emplace();
        Prepare(*form);
        form->SetBookings(&bookings);
        form->SetDates(dates);
        return *form;
    }

    QList<QStringList> Print() { return LayoutPrintTest::Print(*form); }

    // The first word of every line below the headings of a page: the time column.
    static QStringList Times(const QStringList& page) {
        QStringList times;
        for (const QString& line : page.mid(2)) times << line.section(QLatin1Char(' '), 0, 0);
        return times;
    }

    TResourceBookings bookings;
    std::optional<TRBDayViewForm> form;
};

TEST_F(RBDayViewTest, TheLayoutLoadedFromItsOwnTemplatePrintsTheSamePages) {
    Layout({1, 2}, 2, 8, 12 * 60, {1});
    layout_test::ExpectSamePagesThroughTemplates(*form->Report, output.path());
}

TEST_F(RBDayViewTest, EveryResourceAndDatePrintsItsOwnPageGroup) {
    Layout({1, 2}, 2, 8, 12 * 60, {1});
    const QList<QStringList> pages = Print();
    EXPECT_EQ(form->Pipeline->RecordCount, 32);
    ASSERT_EQ(pages.size(), 4);
    const char* titles[] = {"Room A Dec 07 2026", "Room A Dec 09 2026", "Room B Dec 07 2026", "Room B Dec 09 2026"};
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(pages[page].value(0), QLatin1String(titles[page]));
        EXPECT_EQ(pages[page].value(1), QStringLiteral("Time Client"));
        EXPECT_EQ(pages[page].size(), 10) << qPrintable(pages[page].join('\n'));
    }
    // Smith's booking from 9:00 to 10:30 names its client in its first slot only.
    EXPECT_EQ(pages[0].mid(2, 4), (QStringList{"8:00 am", "8:30", "9:00 Smith", "9:30"}));
    EXPECT_EQ(testing_env::ReadPdfInfo(pdf).pages, 4);
}

TEST_F(RBDayViewTest, TheTimeColumnNamesTheHalfOfTheDayOnItsFirstAndNoonRows) {
    Layout({3}, 0, 8, 14 * 60 + 30);
    QList<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(Times(pages[0]), (QStringList{"8:00", "8:30", "9:00", "9:30", "10:00", "10:30", "11:00", "11:30", "12:00",
                                            "12:30", "1:00", "1:30", "2:00"}));
    EXPECT_EQ(pages[0].value(2), QStringLiteral("8:00 am"));
    EXPECT_EQ(pages[0].value(10), QStringLiteral("12:00 pm"));

    setup.DisplayAs24Hour = true;
    Layout({3}, 0, 8, 14 * 60 + 30);
    pages = Print();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(Times(pages[0]).first(), QStringLiteral("08:00"));
    EXPECT_EQ(Times(pages[0]).last(), QStringLiteral("14:00"));
}

// The time column and the titles are made once a run: printing the same layout again after the setup and the
// dates changed prints the new ones.
TEST_F(RBDayViewTest, PrintingAgainFollowsTheChangedSetupAndDates) {
    Layout({1}, 1, 8, 9 * 60);
    QList<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].value(0), QStringLiteral("Room A Dec 07 2026"));
    EXPECT_EQ(Times(pages[0]), (QStringList{"8:00", "8:30"}));

    setup.DisplayAs24Hour = true;
    setup.TitleDateTimeFormat = QStringLiteral("dddd d mmmm");
    form->SetDates({Monday() + 1});
    for (int r = 0; r < bookings.ResourceCount; ++r) bookings.GetResourceDays(r)->Delete(0);
    pages = Print();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].value(0), QStringLiteral("Room A Tuesday 8 December"));
    EXPECT_EQ(Times(pages[0]), (QStringList{"08:00", "08:30"}));
}

TEST_F(RBDayViewTest, ASlotOfTwoBookingsNamesBothAndIsCutToItsColumn) {
    // Times inside the slot give the bookings time texts.
    db.Add({7, 1, At(0, 11, 5), At(0, 11, 25), QStringLiteral("Adams"), {}});
    db.Add({8, 1, At(0, 11, 5), At(0, 11, 25), QStringLiteral("Baker"), {}});
    Layout({1}, 0, 8, 12 * 60);
    QStringList lines = Joined(Print());
    EXPECT_TRUE(lines.contains(QStringLiteral("11:00 Adams; Baker at 11:05 am until 11:25 am")))
        << qPrintable(lines.join('\n'));

    db.Add({9, 1, At(0, 11, 5), At(0, 11, 25), QStringLiteral("Whittingham"), {}});
    setup.PrintDescription = true;
    Layout({1}, 0, 8, 12 * 60);
    lines = Joined(Print());
    const qsizetype row = lines.indexOf(QRegularExpression(QStringLiteral("11:00 Adams; Baker.*")));
    ASSERT_GE(row, 0) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines[row].contains(QStringLiteral("..."))) << qPrintable(lines[row]);
    EXPECT_FALSE(lines[row].contains(QStringLiteral("Whittingham"))) << qPrintable(lines[row]);
    EXPECT_TRUE(lines[row].endsWith(QStringLiteral("booking 7"))) << "the first description follows";
    PagePicture(1, 80, QStringLiteral("day-view-page"));
}

TEST_F(RBDayViewTest, BookedSlotsAreSilverAndFreeOnesWhite) {
    Layout({1}, 0, 8, 12 * 60);
    Print();
    const QImage page = PagePicture(1, 72);
    ASSERT_FALSE(page.isNull());
    const auto rowOf = [&](const QString& time) {
        for (const testing_env::PdfWord& word : testing_env::PdfPageWords(pdf, 1))
            if (word.text == time) return word.box;
        return QRectF();
    };
    const int clientX = page.width() / 2;
    const struct {
        const char* time;
        QRgb client;
    } rows[] = {{"8:00", qRgb(255, 255, 255)},
                {"9:00", qRgb(192, 192, 192)},
                {"10:00", qRgb(192, 192, 192)},
                {"10:30", qRgb(255, 255, 255)}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.time);
        const QRectF box = rowOf(QLatin1String(r.time));
        ASSERT_FALSE(box.isNull());
        const int y = qRound(box.center().y());
        EXPECT_EQ(page.pixel(clientX, y) & 0xFFFFFF, r.client & 0xFFFFFF);
        EXPECT_EQ(page.pixel(qRound(box.left()) - 3, y) & 0xFFFFFF, qRgb(192, 192, 192) & 0xFFFFFF)
            << "the time column stays silver";
    }
}

TEST_F(RBDayViewTest, TheClientColumnTakesTheWidthWithoutDescriptionsAndAThirdWithThem) {
    const int printable = qRound(8.0 * rtl::CurrentScreenService().PixelsPerInch());
    for (bool descriptions : {false, true}) {
        SCOPED_TRACE(descriptions);
        setup.PrintDescription = descriptions;
        Layout({1}, 0, 8, 12 * 60);
        const QStringList lines = Joined(Print());
        EXPECT_EQ(lines.value(1),
                  descriptions ? QStringLiteral("Time Client Description") : QStringLiteral("Time Client"));
        EXPECT_EQ(lines.contains(QStringLiteral("9:00 Smith booking 1")), descriptions) << qPrintable(lines.join('\n'));
        const TppShape& time = *form->TimeLabelBorder;
        const TppShape& client = *form->ClientLabelBorder;
        EXPECT_EQ(client.spLeft(), time.spLeft() + time.spWidth() - 1);
        EXPECT_EQ(form->ClientTextBorder->spLeft(), client.spLeft());
        EXPECT_EQ(form->DescriptionText->Visible(), descriptions);
        if (descriptions) {
            EXPECT_EQ(client.spWidth(), (printable - time.spWidth()) / 3);
            EXPECT_EQ(form->DescriptionLabelBorder->spLeft() + form->DescriptionLabelBorder->spWidth(), printable);
        } else {
            EXPECT_EQ(client.spLeft() + client.spWidth(), printable);
        }
    }
}

TEST_F(RBDayViewTest, RowsAreHalfAnInchOrShrinkUntilTheDayFitsAPage) {
    const auto timeRows = [this] {
        QList<double> tops;
        for (const testing_env::PdfWord& word : testing_env::PdfPageWords(pdf, 1))
            if (word.text.contains(QLatin1Char(':'))) tops << word.box.top();
        return tops;
    };
    setup.RowSizeType = 3;
    setup.RowInches = 0.5;
    Layout({1}, 0, 8, 12 * 60);
    Print();
    QList<double> tops = timeRows();
    ASSERT_GE(tops.size(), 3);
    EXPECT_NEAR(tops[2] - tops[1], 36.0, 1.0) << "half an inch in points";

    // A whole day in quarter hours: 96 rows do not fit at 9 points.
    setup.RowSizeType = 2;
    setup.FontSize = 12;
    setup.TitleFontSize = 16;
    Layout({1, 2}, 1, 0, 24 * 60, {}, 15);
    const QList<QStringList> pages = Print();
    EXPECT_EQ(pages.size(), 4) << "one page for each room and day";
    EXPECT_LT(form->ClientText->Font()->Size(), 12);
    EXPECT_EQ(form->PageTitleText->Font()->Size() - form->ClientText->Font()->Size(), 4) << "shrunk together";
    tops = timeRows();
    ASSERT_EQ(tops.size(), 96);
    EXPECT_LT(tops.last(), 11 * 72.0);

    // Without shrinking, the same day runs over two pages for each room and day.
    setup.RowSizeType = 0;
    Layout({1, 2}, 1, 0, 24 * 60, {}, 15);
    EXPECT_GT(Print().size(), 4);
}

TEST_F(RBDayViewTest, HeaderFooterTitleFormatAndBoldClientsFollowTheSetup) {
    setup.HeaderFooter.PrintHeader = true;
    setup.HeaderFooter.Header = QStringLiteral("Rooms");
    setup.HeaderFooter.PrintFooter = true;
    setup.HeaderFooter.Footer = QStringLiteral(";Page &page of &pages");
    setup.TitleDateTimeFormat = QStringLiteral("dddd d mmmm");
    setup.BoldClient = true;
    Layout({1, 2}, 0, 8, 12 * 60);
    const QList<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 2);
    for (int page = 0; page < 2; ++page) {
        EXPECT_EQ(pages[page].first(), QStringLiteral("Rooms"));
        EXPECT_EQ(pages[page].value(1), QStringLiteral("Room %1 Monday 7 December").arg(QChar(u'A' + page)));
        EXPECT_EQ(pages[page].last(), QStringLiteral("Page %1 of 2").arg(page + 1));
    }
    EXPECT_EQ(BoldWords(), QStringList{QStringLiteral("Smith")});
}

// Every page group that fits its page makes one page, so a print gives the engine its count first and the pages
// are made once; a group a row too tall, or neighbouring groups that share a break value (the engine joins
// them), leave the count to the engine's counting pass. The footers number the pages right either way.
TEST_F(RBDayViewTest, APrintGivesItsPageCountFirstOnlyWhenEveryPageGroupFitsAPage) {
    setup.HeaderFooter.PrintHeader = true;
    setup.HeaderFooter.Header = QStringLiteral("Rooms");
    setup.HeaderFooter.PrintFooter = true;
    setup.HeaderFooter.Footer = QStringLiteral(";Page &page of &pages");
    setup.RowSizeType = 3;
    setup.RowInches = 0.25;
    constexpr int kSlots = 8;
    // slack: thousandths of a millimetre left below the groups' last row (none: the layout's own margins).
    const auto print = [&](std::optional<qint32> slack, bool twins, int given, int pageCount) {
        SCOPED_TRACE(testing::Message() << "slack " << slack.value_or(-99) << (twins ? " twins" : ""));
        Layout({1, 2}, twins ? 0 : 1, 8, 12 * 60);
        if (twins) bookings.Resources.GetItem(1)->ResourceName = bookings.Resources.GetItem(0)->ResourceName;
        if (slack) {
            // Over the job's paper, the bottom margin that leaves the slack below the bands the run sets.
            const auto layoutBefore = form->Report->BeforePrint;
            form->Report->BeforePrint = [&, layoutBefore](reportengine::EngineObject* sender) {
                layoutBefore(sender);
                TppPrinterSetup& paper = *form->Report->PrinterSetup();
                const qint32 used = qint32(paper.MarginTop()) + form->HeaderBand->mmHeight() +
                                    form->GroupHeaderBand->mmHeight() + kSlots * form->DetailBand->mmHeight() +
                                    form->FooterBand->mmHeight();
                paper.SetMarginBottom(float(paper.PageDef().mmHeight - used - *slack));
                layoutBefore(sender);
            };
        }
        int seen = -1;
        form->Report->OnEndPage = [&](reportengine::EngineObject*) { seen = form->Report->PageCountFirst(); };
        const QList<QStringList> pages = Print();
        EXPECT_EQ(seen, given);
        ASSERT_EQ(pages.size(), pageCount);
        for (int page = 0; page < pageCount; ++page)
            EXPECT_EQ(pages[page].last(), QStringLiteral("Page %1 of %2").arg(page + 1).arg(pageCount)) << page;
        EXPECT_EQ(form->Report->PageCountFirst(), 0) << "the count is the run's own";
    };
    print(std::nullopt, false, 4, 4);
    print(0, false, 4, 4);
    print(-1, false, 0, 8);
    print(std::nullopt, true, 0, 1);
}

// Every print lays its texts out in their shapes alike, the first as the later ones: an empty client and
// description, and the headings, a pixel and two short of their shapes' height, with bold clients and without.
TEST_F(RBDayViewTest, TheFirstPrintLaysOutItsTextsAsEveryLaterPrintDoes) {
    setup.PrintDescription = true;
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold);
        setup.BoldClient = bold;
        Layout({1}, 0, 8, 12 * 60);
        const QStringList first = layout_test::RecordedPages(*form->Report);
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(first.join(u'\n').toStdString(), layout_test::RecordedPages(*form->Report).join(u'\n').toStdString());
        const int shape = form->ClientTextBorder->spHeight();
        EXPECT_EQ(form->ClientText->spHeight(), shape - 1);
        EXPECT_EQ(form->DescriptionText->spHeight(), shape - 2);
        EXPECT_EQ(form->ClientLabel->spHeight(), form->ClientLabelBorder->spHeight() - 2);
        // The first slot is free: its client and description are empty texts of those heights.
        const QRegularExpression empty(QStringLiteral("^Text band=Detail .* H=(\\d+) text=\"\" "));
        QList<int> heights;
        for (const QString& line : first.first().split(u'\n')) {
            const QRegularExpressionMatch match = empty.match(line);
            if (match.hasMatch()) heights << match.captured(1).toInt();
            if (heights.size() == 2) break;
        }
        const auto thousandths = [](int pixels) {
            return ConvertToMMThousandths(utScreenPixels, reportengine::kVertical, nullptr, float(pixels));
        };
        EXPECT_EQ(heights, (QList<int>{thousandths(shape - 1), thousandths(shape - 2)}));
    }
}

TEST_F(RBDayViewTest, NothingToPrintBeepsSaysSoAndMakesNoJob) {
    const auto expectNothing = [this](const char* why) {
        SCOPED_TRACE(why);
        const int before = beeps;
        EXPECT_TRUE(Print().isEmpty());
        EXPECT_EQ(beeps, before + 1);
        ASSERT_FALSE(messages->Requests().empty());
        EXPECT_EQ(messages->Requests().back().text, QStringLiteral("There is nothing to print"));
        EXPECT_EQ(messages->Requests().back().type, mtInformation);
    };
    Layout({}, 0, 8, 12 * 60);
    expectNothing("no resource");
    Layout({1}, 0, 8, 12 * 60, {0});
    expectNothing("the only day filtered out");
    EXPECT_TRUE(runner->Runs().empty());
}

}  // namespace

// The group's footer band, which the layout holds, goes by its name through a template: a template without it is
// refused and the layout prints as before; one written before the band had a name reads into it and prints the same.
TEST_F(RBDayViewTest, TheGroupFooterBandIsHeldByNameThroughATemplate) {
    using reportengine::testing::WithoutObject;
    Layout({1, 2}, 2, 8, 12 * 60, {1});
    const QStringList built = layout_test::RecordedPages(*form->Report);
    const QByteArray text =
        layout_test::SavedTemplateText(*form->Report, QDir(output.path()).filePath(QStringLiteral("day.rtm")));
    const QByteArray named = "object GroupFooterBand: TppGroupFooterBand";
    ASSERT_TRUE(text.contains(named));
    QByteArray unnamed = text;
    unnamed.replace(named, "object TppGroupFooterBand");
    const std::pair<QByteArray, QString> cases[] = {
        {WithoutObject(text, "GroupFooterBand"), "TppGroupFooterBand named \"GroupFooterBand\""}, {unnamed, {}}};
    for (const auto& [edited, refusal] : cases) {
        SCOPED_TRACE(refusal.toStdString());
        layout_test::LoadTemplateText(*form->Report, edited);
        const std::vector<QString> shown = messages->Texts();
        EXPECT_EQ(shown.size(), refusal.isEmpty() ? 0u : 1u);
        EXPECT_EQ(!shown.empty() && shown[0].contains(refusal), !refusal.isEmpty()) << qPrintable(shown.front());
        messages->Clear();
        EXPECT_EQ(form->ppGroup2->FooterBand(), form->GroupFooterBand);
        EXPECT_EQ(form->GroupFooterBand->Name(), QStringLiteral("GroupFooterBand"));
        EXPECT_EQ(layout_test::RecordedPages(*form->Report).join(u'\n').toStdString(), built.join(u'\n').toStdString());
    }
}
