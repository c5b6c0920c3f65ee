// The query printout to PDF through the fake printer: a result of 30 columns and 200 rows in column sets, each
// over every row from a new page with counted footers; the bookings' full rows with a field wider than the page;
// and the SQL window's Page Setup, Print (through the Print dialog) and Preview (through the preview window).
#include "AdminFixture.h"

#include "admin/DataQuery.h"
#include "admin/RvPrintQueryForm.h"
#include "core/util/VersionHistory.h"
#include "platform/print/BaseReport.h"
#include "platform/print/QtPrintDriver.h"
#include "platform/print/RvPrinterDevice.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Menus.h"
#include "reports/PageSetupForm.h"
#include "reports/PaperSetupFrame.h"
#include "reports/RavePrinterSetupDialog.h"
#include "reports/RvPreviewForm.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>

using namespace admin_test;

namespace {

class QueryPrintout : public AdminTest {
protected:
    QString path = data_test::DbPath(QStringLiteral("printout.tvd"));

    void SetUp() override {
        CreateVersionHistory();
        catalog->SetOutputFolder(folder.path());
        ASSERT_TRUE(TData().CreateDatabase(path, false));
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
    }

    // The one printed file; empty when nothing was printed.
    QString Printed() const {
        const QStringList files = QDir(folder.path()).entryList({"*.pdf"}, QDir::Files);
        EXPECT_LE(files.size(), 1);
        return files.isEmpty() ? QString() : QDir(folder.path()).filePath(files.first());
    }

    // Opens the query on the statement and prints its result with the counted footer.
    void PrintOpened(TADOQuery& query, const QString& sql) {
        query.SetConnection(&data.ADOConnection);
        query.SQL.SetText(sql);
        query.Open();
        TRvPrintQueryForm print;
        print.RvSystem.DefaultDest = rdPrinter;
        print.PrintFooter = true;
        print.DataSet = &query;
        print.RvSystem.Execute();
    }

    // Every page is footed "Page n of N".
    static void ExpectCountedFooters(const QStringList& pages) {
        for (int page = 1; page <= pages.size(); ++page)
            EXPECT_EQ(pages[page - 1].count(QStringLiteral("Page %1 of %2").arg(page).arg(pages.size())), 1)
                << "page " << page;
    }

    // The table Wide of 30 text columns; AddWideRows adds rows first to last, each value "r<row>c<column>".
    void CreateWide() {
        QStringList columns;
        for (int c = 1; c <= 30; ++c) columns << QStringLiteral("C%1 TEXT(8)").arg(c);
        data.ADOConnection.Execute(QStringLiteral("CREATE TABLE Wide (%1)").arg(columns.join(", ")));
    }
    void AddWideRows(int first, int last) {
        for (int r = first; r <= last; ++r) {
            QStringList values;
            for (int c = 1; c <= 30; ++c) values << QStringLiteral("'r%1c%2'").arg(r).arg(c);
            data.ADOConnection.Execute(QStringLiteral("INSERT INTO Wide VALUES (%1)").arg(values.join(", ")));
        }
    }

    // A print of every row of Wide with counted footers, as the SQL window makes it.
    struct WideJob {
        explicit WideJob(TADOConnection& connection) {
            query.SetConnection(&connection);
            query.SQL.SetText(QStringLiteral("select * from Wide"));
            print.RvSystem.DefaultDest = rdPrinter;
            print.PrintFooter = true;
            print.DataSet = &query;
        }
        TADOQuery query;
        TRvPrintQueryForm print;
    };

    QTemporaryDir folder;
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    rtl::ScopedService<prn::RvPrinterDevice> device{prn::RvPrinterSlot(), std::make_shared<prn::RvPrinterDevice>()};
};

TEST_F(QueryPrintout, ThirtyColumnsPrintInSetsEachOverEveryRowFromANewPage) {
    CreateWide();
    AddWideRows(1, 200);
    WideJob job(data.ADOConnection);
    job.print.RvSystem.Execute();
    EXPECT_FALSE(job.query.Active()) << "the job closes what it opened";

    const QStringList pages = testing_env::PdfPageTexts(Printed());
    ASSERT_GT(pages.size(), 3);
    const QString shots = qEnvironmentVariable("TAVORIN_UI_SHOTS");
    if (!shots.isEmpty()) {
        QProcess keep;
        keep.start("pdftoppm", {"-r", "80", "-png", "-singlefile", "-f", "2", "-l", "2", Printed(),
                                QDir(shots).filePath("query-printout-page")});
        keep.waitForFinished(60000);
    }
    ExpectCountedFooters(pages);
    // Every value once: each row once in each set, each column in one set.
    const QRegularExpression value(QStringLiteral("^r(\\d+)c(\\d+)$"));
    QHash<QString, int> seen;
    int sets = 0;
    for (const QString& page : pages) {
        const QStringList words = page.split(u' ');
        const auto first =
            std::find_if(words.begin(), words.end(), [&](const QString& w) { return value.match(w).hasMatch(); });
        ASSERT_NE(first, words.end());
        // A set begins on its own page with its labels and the first row.
        if (first->startsWith(QStringLiteral("r1c"))) {
            ++sets;
            EXPECT_EQ(words.front(), QStringLiteral("C") + first->mid(3));
        }
        for (const QString& word : words)
            if (value.match(word).hasMatch()) ++seen[word];
    }
    EXPECT_GE(sets, 2);
    EXPECT_EQ(seen.size(), 30 * 200);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

// The job names its page count before its first footer, so that each page goes to the printer as it is made:
// the sets times the pages the rows take, a full last page and a row more alike, and a page a set without rows.
TEST_F(QueryPrintout, ThePageCountIsKnownAtTheFirstFooterWhateverTheRowsLeaveOnTheLastPage) {
    CreateWide();
    int rows = 0;
    const auto addRows = [&](int count) {
        AddWideRows(rows + 1, rows + count);
        rows += count;
    };
    // The pages of a job over the table's rows; known: the count the first footer found.
    const auto print = [&](std::optional<int>& known) {
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        WideJob job(data.ADOConnection);
        // A short page: a few rows fill it.
        job.print.MarginBottom = 6.5;
        known.reset();
        const auto footer = job.print.RvSystem.OnPrintFooter;
        job.print.RvSystem.OnPrintFooter = [&](TBaseReport& report) {
            if (report.CurrentPage() == 1) known = report.TotalPages();
            footer(report);
        };
        job.print.RvSystem.Execute();
        return testing_env::PdfPageTexts(Printed());
    };
    std::optional<int> known;
    const int sets = print(known).size();
    EXPECT_EQ(known, sets) << "a page a set without rows";
    ASSERT_GE(sets, 2);
    addRows(60);
    const QStringList first = print(known)[0].split(u' ');
    const int perPage = int(std::count_if(first.begin(), first.end(), [](const QString& w) {
        return w.startsWith(u'r') && w.endsWith(QStringLiteral("c1"));
    }));
    ASSERT_GT(perPage, 1);
    ASSERT_LT(perPage, 60);
    rows = 0;
    data.ADOConnection.Execute(QStringLiteral("DELETE FROM Wide"));
    for (const int total : {perPage, perPage + 1, 2 * perPage}) {
        SCOPED_TRACE(total);
        addRows(total - rows);
        const QStringList pages = print(known);
        EXPECT_EQ(pages.size(), sets * ((total + perPage - 1) / perPage));
        EXPECT_EQ(known, pages.size());
        ExpectCountedFooters(pages);
    }
}

TEST_F(QueryPrintout, AFieldWiderThanThePagePrintsAloneCutToItAndTheJobEnds) {
    data.ADOConnection.Execute(QStringLiteral("CREATE TABLE Long (Id INTEGER, Note TEXT(255), Tail TEXT(5))"));
    data.ADOConnection.Execute(QStringLiteral("INSERT INTO Long VALUES (7, '%1', 'end')").arg(QString(255, u'x')));
    TADOQuery query;
    PrintOpened(query, QStringLiteral("select * from Long"));
    EXPECT_TRUE(query.Active()) << "the job leaves an open result open";
    const QStringList pages = testing_env::PdfPageTexts(Printed());
    ASSERT_EQ(pages.size(), 3);
    ExpectCountedFooters(pages);
    EXPECT_TRUE(pages[0].startsWith("Id 7 "));
    EXPECT_TRUE(pages[1].startsWith("Note xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"));
    EXPECT_FALSE(pages[1].contains(QString(255, u'x')));
    EXPECT_TRUE(pages[2].startsWith("Tail end "));
    // The cut text stays within the printable width.
    for (const testing_env::PdfWord& word : testing_env::PdfPageWords(Printed(), 2))
        EXPECT_LE(word.box.right(), (8.5 - 0.5) * 72 + 0.5) << word.text.toStdString();
}

// Texts of every kind in a memo column, longer than any column: each stays in its own column, the one after it is
// printed clear of it, and the job ends.
TEST_F(QueryPrintout, LongAndBrokenTextsStayInTheirColumns) {
    data.ADOConnection.Execute(QStringLiteral("CREATE TABLE Memo (Id INTEGER, Note TEXT, Tail TEXT(5))"));
    QString words;
    for (int word = 0; words.size() < 10000; ++word) words += QStringLiteral("word%1 ").arg(word);
    const QStringList notes{words, QString(3000, u'W'), QStringLiteral("first\nsecond\r\nthird\ttab"),
                            QStringLiteral("bell\x07 \u202eevil\u202c \U0001F600 e\u0301\u0301")};
    for (int id = 0; id < notes.size(); ++id) {
        auto insert = data.ADOConnection.Engine().Prepare(QStringLiteral("INSERT INTO Memo VALUES (:I, :N, 'end')"));
        insert->Bind(0, id);
        insert->Bind(1, notes[id]);
        insert->Step();
    }
    TADOQuery query;
    PrintOpened(query, QStringLiteral("select * from Memo"));
    const QString pdf = Printed();
    const QStringList pages = testing_env::PdfPageTexts(pdf);
    ASSERT_FALSE(pages.isEmpty());
    ExpectCountedFooters(pages);
    for (int page = 1; page <= pages.size(); ++page) {
        const QList<testing_env::PdfWord> pageWords = testing_env::PdfPageWords(pdf, page);
        double tail = 0;
        for (const testing_env::PdfWord& word : pageWords)
            if (word.text == QLatin1String("Tail")) tail = word.box.left();
        if (tail == 0) continue;
        for (const testing_env::PdfWord& word : pageWords)
            if (word.box.left() < tail) {
                EXPECT_LE(word.box.right(), tail) << page << " " << word.text.toStdString();
            }
    }
}

TEST_F(QueryPrintout, TheWindowPrintsEveryBookingColumnAndPreviews) {
    data.ADOConnection.Execute(QStringLiteral("insert into Resources (ResourceName, MaxBookDays) values ('Room', 0)"));
    data.ADOConnection.Execute(
        QStringLiteral("insert into Bookings (BookingId, ResourceId, BookingStart, BookingEnd, Client, Trans) "
                       "values (1, 1, 45000, 45000.5, 'Smith', 0)"));
    int dialogs = 0;
    int previews = 0;
    runner->OnShown<TRavePrinterSetupDialog>(QStringLiteral("RavePrinterSetupDialog"),
                                             [&dialogs](TRavePrinterSetupDialog& d) {
                                                 ++dialogs;
                                                 EXPECT_EQ(d.Caption(), QStringLiteral("Print"));
                                                 QTest::mouseClick(d.btnOK, Qt::LeftButton);
                                             });
    runner->OnShown<TRvPreviewForm>(QStringLiteral("RvPreviewForm"), [&previews](TRvPreviewForm& form) {
        ++previews;
        EXPECT_GT(form.RenderPreview().Pages(), 1);
        form.Close();
    });
    // The paper turned in Page Setup prints the result across the page.
    runner->OnShown<TPageSetupForm>(QStringLiteral("PageSetupForm"), [](TPageSetupForm& d) {
        QTest::mouseClick(d.PaperSetupFrame->LandscapeRadioButton, Qt::LeftButton);
        QTest::mouseClick(d.OkButton, Qt::LeftButton);
    });
    QStringList fields;
    runner->OnShown<TDataQueryForm>(QStringLiteral("DataQueryForm"), [&](TDataQueryForm& form) {
        form.SQLMemo->SetText(QStringLiteral("select * from Bookings"));
        form.ExecuteQueryButton->Click();
        for (int i = 0; i < form.Query.FieldCount(); ++i) fields << form.Query.Fields()[i]->FieldName();
        EXPECT_TRUE(form.PrintButton->Enabled());
        form.PageSetupButton->Click();
        form.PrintButton->Click();
        form.PreviewItem->Click();
        form.CloseButton->Click();
    });
    {
        TDataQueryForm form(data);
        form.ShowModal();
    }
    EXPECT_EQ(dialogs, 1) << "only printing offers the dialog";
    EXPECT_EQ(previews, 1);
    const QStringList pages = testing_env::PdfPageTexts(Printed());
    ASSERT_GT(pages.size(), 1);
    ExpectCountedFooters(pages);
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(Printed());
    EXPECT_GT(info.pageSizes[0].width(), info.pageSizes[0].height()) << "landscape";
    // The window keeps its paper for the next time.
    EXPECT_EQ(TDataQueryForm(data).PaperSetup.Orientation, poLandscape);
    const QString all = pages.join(u' ');
    ASSERT_TRUE(fields.contains(QStringLiteral("Address")));
    for (const QString& field : fields) EXPECT_TRUE(all.contains(field)) << field.toStdString();
    // The preview's size and zoom are kept for the next one.
    TRegistry reg;
    EXPECT_TRUE(reg.OpenKeyReadOnly(VersionHistory->GetCurrentKey() + QStringLiteral("\\Preview")));
}

}  // namespace
