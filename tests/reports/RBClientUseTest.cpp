// The client use over the layout database: bookings clipped to the window, grouped by client without regard to
// case, chosen clients and typed filter lines (quotes in them stay text), page breaks per client, the 23:59 rule
// and the empty list; printed through the print dialog and read back from the PDF.
#include "LayoutPrint.h"

#include "data/module/DatabaseSettings.h"
#include "platform/sql/Database.h"
#include "platform/sql/Translator.h"
#include "reportengine/core/ppCtrlsCalc.h"
#include "reportengine/core/ppCtrlsGraphic.h"
#include "reports/LayoutQueries.h"
#include "reports/RBClientUse.h"

using layout_test::At;

namespace {

class RBClientUseTest : public layout_test::AllRoomsPrintTest {
protected:
    RBClientUseTest() {
        // The week of Monday 4 January 2027, away from the shared rows.
        db.Add({201, 1, At(28, 7), At(28, 19), QStringLiteral("Baker"), {}});
        db.Add({202, 1, At(29, 10), At(29, 11, 5), QStringLiteral("Smith"), {}});
        db.Add({203, 2, At(30, 8), At(30, 18), QStringLiteral("smith"), {}});
        db.Add({204, 3, At(29, 13), At(29, 14), QStringLiteral("Smithson"), {}});
        db.Add({205, 3, At(30, 13), At(30, 14), QStringLiteral("Goldsmith"), {}});
        db.Add({206, 2, At(29, 15), At(29, 16), QStringLiteral("O\"Neil"), {}});
        db.Add({207, 1, At(31, 22), At(31, 23, 59), QStringLiteral("Late"), {}});
    }

    // The window from one date-time to another.
    TRBClientUseForm& Layout(TDateTime start, TDateTime end) {
        form.emplace(db.connection, &settings);
        form->SetResources(&resources);
        form->SetStartDateTime(start);
        form->SetEndDateTime(end);
        form->SetSelectedClients(clients);
        form->SetClientFilterLines(filterLines);
        Prepare(*form);
        form->LoadData();
        return *form;
    }

    // Tuesday 5 to Thursday 7 January, midnight to midnight.
    TRBClientUseForm& MidWeek() { return Layout(At(29, 0), At(31, 0)); }

    QStringList Clients() const {
        QStringList names;
        for (const auto& entry : form->Entries()) names << entry->Client;
        return names;
    }

    QList<QStringList> Print() {
        return PrintWith([this] { form->PrintReport(); });
    }

    TDatabaseSettings settings;
    QStringList clients;
    QStringList filterLines;
    std::optional<TRBClientUseForm> form;
};

TEST_F(RBClientUseTest, TheLayoutLoadedFromItsOwnTemplatePrintsTheSamePages) {
    Layout(At(28, 9), At(28, 17));
    layout_test::ExpectSamePagesThroughTemplates(*form->Report, output.path());
}

TEST_F(RBClientUseTest, ABookingIsClippedToTheWindow) {
    Layout(At(28, 9), At(28, 17));
    const QList<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 1);
    const QStringList expected{
        QStringLiteral("Client Use for all resources, Jan 4 9:00 am to Jan 4 5:00 pm"),
        QStringLiteral("Client: Baker"),
        QStringLiteral("Start End Time Resource"),
        QStringLiteral("1 Jan 4 27 9:00 am 5:00 pm 8:00 Room A"),
        QStringLiteral("8:00"),
    };
    EXPECT_EQ(pages[0], expected);
}

TEST_F(RBClientUseTest, ClientsThatDifferInCaseAreOneGroupWithItsTotal) {
    setup.PrintDescription = true;
    MidWeek();
    const QList<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 1);
    const QStringList& lines = pages[0];
    const qsizetype smith = lines.indexOf(QStringLiteral("Client: Smith"));
    ASSERT_GE(smith, 0) << qPrintable(lines.join('\n'));
    EXPECT_FALSE(lines.contains(QStringLiteral("Client: smith")));
    EXPECT_EQ(lines.mid(smith + 1, 4), (QStringList{"Start End Time Resource Description",
                                                    "1 Jan 5 27 10:00 am 11:05 am 1:05 Room A booking 202",
                                                    "2 Jan 6 27 8:00 am 6:00 pm 10:00 Room B booking 203", "11:05"}))
        << qPrintable(lines.join('\n'));
    PagePicture(1, 80, QStringLiteral("client-use-page"));
}

TEST_F(RBClientUseTest, FilterLinesKeepClientsByTheirMatchMode) {
    filterLines = QStringList{QStringLiteral("smith")};
    const struct {
        int match;
        QStringList clients;
    } cases[] = {
        {1, {"Smith", "smith"}},
        {2, {"Smith", "smith", "Smithson"}},
        {3, {"Goldsmith", "Smith", "smith", "Smithson"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.match);
        setup.ClientFilterMatch = c.match;
        MidWeek();
        EXPECT_EQ(Clients(), c.clients);
    }
}

// A double quote in a chosen client or a typed line is part of the text, not of the statement.
TEST_F(RBClientUseTest, QuotesInClientsAndFilterLinesStayText) {
    clients = QStringList{QStringLiteral("O\"Neil"), QStringLiteral("Goldsmith")};
    MidWeek();
    EXPECT_EQ(Clients(), (QStringList{"Goldsmith", "O\"Neil"}));
    const QStringList lines = layout_test::Joined(Print());
    EXPECT_TRUE(lines.contains(QStringLiteral("Client: O\"Neil"))) << qPrintable(lines.join('\n'));

    clients.clear();
    filterLines = QStringList{QStringLiteral("x\" or \"1\"=\"1")};
    for (int match : {1, 2, 3}) {
        setup.ClientFilterMatch = match;
        MidWeek();
        EXPECT_TRUE(form->Entries().empty()) << match;
    }
    beeps = 0;
    QDir(output.path()).removeRecursively();
    form->PrintReport();
    ExpectNothingToPrint(beeps);
}

TEST_F(RBClientUseTest, OneClientPerPageStartsEachClientOnANewPage) {
    setup.OneClientPerPage = true;
    MidWeek();
    const QList<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 4);
    const char* heads[] = {"Client: Goldsmith", "Client: O\"Neil", "Client: Smith", "Client: Smithson"};
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(pages[page].value(0),
                  QStringLiteral("Client Use for all resources, Jan 5 12:00 am to Jan 7 12:00 am"));
        EXPECT_EQ(pages[page].value(1), QLatin1String(heads[page]));
    }
}

TEST_F(RBClientUseTest, AnEndOnALaterDayShowsItsDateAndOneOnTheSameDayItsTimeAlone) {
    db.Add({401, 2, At(28, 20), At(29, 2), QStringLiteral("Zed"), {}});
    db.Add({402, 2, At(29, 3), At(29, 4), QStringLiteral("Zed"), {}});
    Layout(At(28, 0), At(30, 0));
    const QStringList lines = layout_test::Joined(Print());
    const qsizetype head = lines.indexOf(QStringLiteral("Client: Zed"));
    ASSERT_GE(head, 0) << qPrintable(lines.join('\n'));
    EXPECT_EQ(lines.mid(head + 2, 2), (QStringList{"1 Jan 4 27 8:00 pm Jan 5 27 2:00 am 6:00 Room B",
                                                   "2 Jan 5 27 3:00 am 4:00 am 1:00 Room B"}))
        << qPrintable(lines.join('\n'));
}

TEST_F(RBClientUseTest, WithTheDatabaseSettingAnEndAt2359RunsToMidnight) {
    Layout(At(31, 0), At(32, 0));
    ASSERT_EQ(form->Entries().size(), 1u);
    EXPECT_EQ(form->Entries()[0]->Mins, 119);
    settings.SetBool(QStringLiteral("Treat1159AsMidnight"), true);
    Layout(At(31, 0), At(32, 0));
    EXPECT_EQ(form->Entries()[0]->Mins, 120);
}

// The lines are read a span of bookings at a time, the first span one booking long and the next eight: a client
// whose lines cross both edges is still numbered and totalled as one group, and a booking deleted after the list
// was made drops out rather than printing blank.
TEST_F(RBClientUseTest, AClientOverSeveralSpansIsNumberedAndTotalledAsOneGroup) {
    for (int hour = 0; hour < 12; ++hour)
        db.Add({301 + hour, 2, At(28, hour), At(28, hour + 1), QStringLiteral("Aaron"), {}});
    for (const bool deleteOne : {false, true}) {
        SCOPED_TRACE(deleteOne);
        Layout(At(28, 0), At(29, 0));
        if (deleteOne) db.connection.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = 305"));
        const QStringList lines = layout_test::Joined(Print());
        const int count = deleteOne ? 11 : 12;
        const qsizetype head = lines.indexOf(QStringLiteral("Client: Aaron"));
        ASSERT_GE(head, 0) << qPrintable(lines.join('\n'));
        for (int n = 1; n <= count; ++n)
            EXPECT_TRUE(lines.value(head + 1 + n).startsWith(QStringLiteral("%1 Jan 4 27 ").arg(n)))
                << qPrintable(lines.join('\n'));
        EXPECT_EQ(lines.value(head + 2 + count), QStringLiteral("%1:00").arg(count)) << qPrintable(lines.join('\n'));
        EXPECT_EQ(lines.filter(QStringLiteral("4:00 am 5:00 am")).size(), deleteOne ? 0 : 1);
        EXPECT_TRUE(lines.contains(QStringLiteral("Client: Baker")));
    }
}

TEST_F(RBClientUseTest, MinutesPrintAsHoursAndMinutes) {
    const std::pair<int, const char*> cases[] = {
        {0, "0:00"}, {5, "0:05"}, {65, "1:05"}, {600, "10:00"}, {6001, "100:01"}};
    for (const auto& [minutes, text] : cases) EXPECT_EQ(TRBClientUseForm::MinutesText(minutes), QLatin1String(text));
}

// The geometry set when printing starts, read from the components without printing.
TEST_F(RBClientUseTest, TheTotalSitsUnderTheTimeColumn) {
    setup.BoldClient = true;
    MidWeek().Report->BeforePrint(nullptr);
    EXPECT_EQ(form->LineCount->spLeft(), 0);
    EXPECT_EQ(form->TimeSummaryText->spLeft(), form->TimeLabel->spLeft());
    EXPECT_EQ(form->TimeSummaryText->spWidth(), form->TimeLabel->spWidth());
    EXPECT_EQ(form->TimeText->spWidth(), form->TimeLabel->spWidth());
    EXPECT_EQ(form->HoursSummaryLine->spLeft() + form->HoursSummaryLine->spWidth(),
              form->TimeLabel->spLeft() + form->TimeLabel->spWidth());
    EXPECT_EQ(form->StartDateTimeText->spWidth(), form->StartDateTimeLabel->spWidth() - setup.FontSize);
    EXPECT_TRUE(form->ClientText->Font()->Style() & reportengine::fontstyle::fsBold);
    EXPECT_FALSE(form->DescriptionLabel->Visible());
}

// A window over most of the file's bookings has the table read through rather than by the index: the list is the
// same, every booking of the window in client order; a day's window keeps to the index.
TEST_F(RBClientUseTest, AWindowOverMostBookingsReadsTheTableThroughAndListsTheSameLines) {
    EXPECT_EQ(layout_sql::AccessFor(db.connection, At(0, 0), At(1, 0), 3), layout_sql::BookingAccess::Indexed);
    EXPECT_EQ(layout_sql::AccessFor(db.connection, At(0, 0), At(32, 0), 3), layout_sql::BookingAccess::Scan);
    EXPECT_EQ(layout_sql::AccessFor(db.connection, At(0, 0), At(32, 0), 0), layout_sql::BookingAccess::Indexed);
    Layout(At(0, 0), At(32, 0));
    EXPECT_EQ(Clients(), (QStringList{"Baker", "Brown", "Goldsmith", "Jones", "Late", "Night shift", "O\"Neil",
                                      "O\"Neil", "Smith", "smith", "Smith", "smith", "Smithson"}));
}

// Over most of the file the bookings are listed walking the clients' index, the engine sorting each client's lines
// alone: the first batch waits for no sort of every line of the window.
TEST_F(RBClientUseTest, AWindowOverMostBookingsIsListedThroughTheClientsIndex) {
    for (const QString& sortBy : {QStringLiteral("Time"), QStringLiteral("Resource")}) {
        SCOPED_TRACE(qPrintable(sortBy));
        setup.SortBy = sortBy;
        Layout(At(0, 0), At(32, 0));
        for (const QString& bound : {QString(), QStringLiteral("> \"Smith\"")}) {
            const auto plan = db.connection.Engine().Native().Prepare(
                QStringLiteral("EXPLAIN QUERY PLAN ") + sql::TranslateStatement(form->KeysSql(bound, 100)).sql);
            QStringList steps;
            while (plan->Step()) steps << plan->Value(3).toString();
            const QString text = steps.join(u';');
            EXPECT_TRUE(text.contains(QLatin1String("tavorin_BookingClient"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QLatin1String("USE TEMP B-TREE FOR ORDER BY"))) << text.toStdString();
        }
    }
}

// The bookings are listed a batch of clients at a time, the first batch at most a hundred lines long: clients that
// differ only in case (the first batch's edge falls inside such a group), accented and empty clients, and bookings
// outside the window, are listed as one statement over every client lists them.
TEST_F(RBClientUseTest, BatchesOfClientsListTheBookingsAsOneStatementDoes) {
    int id = 1000;
    const auto add = [&](const char* client, int day, int hour, int resource = 1) {
        db.Add({id++, resource, At(day, hour), At(day, hour, 30), QString::fromUtf8(client), {}});
    };
    add("", 15, 9);
    for (int n = 0; n < 98; ++n) add("Aaron", 14 + n % 3, n % 24, 1 + n % 3);
    // Case variants in unequal numbers: a group counted or bounded by exact text would not fill its places. The
    // group after the first batch has quotes of both kinds: they stay text in its bound.
    const std::pair<const char*, int> variants[] = {{"ABBY", 1},  {"abby", 3},         {"Abby", 2},  {"Zoë", 3},
                                                    {"zoe", 3},   {"Émile", 3},        {"emile", 1}, {"Emile", 2},
                                                    {"aaron", 2}, {"Aaron's \"B\"", 2}};
    for (const auto& [client, count] : variants)
        for (int n = 0; n < count; ++n) add(client, 14 + n, 12, 1 + n);
    add("Aaron", 17, 9);
    add("Outside", 13, 9);
    for (const QString& sortBy : {QStringLiteral("Time"), QStringLiteral("Resource")}) {
        SCOPED_TRACE(qPrintable(sortBy));
        setup.SortBy = sortBy;
        Layout(At(14, 0), At(17, 0));
        std::vector<int> ids;
        QStringList groups;
        for (const auto& entry : form->Entries()) {
            ids.push_back(entry->BookingId);
            if (groups.isEmpty() || groups.last().compare(entry->Client, Qt::CaseInsensitive) != 0)
                groups << entry->Client.toLower();
        }
        EXPECT_EQ(ids, layout_sql::ReadIds(db.connection, form->KeysSql()));
        EXPECT_EQ(ids.size(), 1u + 98 + 22);
        EXPECT_EQ(groups, (QStringList{"", "aaron", "aaron's \"b\"", "abby", "emile", "zoe", QString::fromUtf8("zoë"),
                                       QString::fromUtf8("émile")}));
    }
}

// A client with more lines than a batch lists is listed whole in a batch of its own, and the clients after it
// follow: with the first client's lines one short of, at and past the first batch's hundred. Its name has quotes of
// both kinds, which stay text in the bounds that name it.
TEST_F(RBClientUseTest, AClientWithMoreLinesThanABatchIsListedWholeBeforeTheNext) {
    int id = 1000;
    for (const int first : {99, 100, 101, 150}) {
        SCOPED_TRACE(first);
        for (int n = 0; n < first; ++n)
            db.Add({id++,
                    1 + n % 3,
                    At(14 + n % 3, n % 24),
                    At(14 + n % 3, n % 24, 30),
                    QStringLiteral("Aaron's \"A\""),
                    {}});
        for (int n = 0; n < 3; ++n) db.Add({id++, 1, At(15, 9 + n), At(15, 9 + n, 30), QStringLiteral("Bob"), {}});
        Layout(At(14, 0), At(17, 0));
        std::vector<int> ids;
        for (const auto& entry : form->Entries()) ids.push_back(entry->BookingId);
        EXPECT_EQ(ids, layout_sql::ReadIds(db.connection, form->KeysSql()));
        EXPECT_EQ(ids.size(), static_cast<size_t>(first + 3));
        db.connection.Engine().Native().Exec(QStringLiteral("DELETE FROM Bookings WHERE BookingId >= 1000"));
    }
}

TEST_F(RBClientUseTest, NoBookingsBeepsAndSaysThereIsNothingToPrint) {
    Layout(At(40, 0), At(41, 0));
    form->PrintReport();
    ExpectNothingToPrint(beeps);
}

TEST_F(RBClientUseTest, ListsOfFifteenHundredResourcesAndClientsRun) {
    resources.Clear();
    for (int id = 1; id <= 1500; ++id) {
        resources.Add(QStringLiteral("R%1").arg(id), id, {});
        clients << QStringLiteral("Client %1").arg(id);
    }
    clients << QStringLiteral("Smithson");
    MidWeek();
    EXPECT_EQ(Clients(), QStringList{"Smithson"});
}

}  // namespace
