// The task list over the layout database's tasks, printed to the test catalogue's printer and read back: a
// completed task's texts are struck through by grey lines as wide as each text, other tasks' are not.
#include "LayoutPrint.h"

#include "reportengine/core/ppDevice.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/dialogs/ppPrintOptions.h"
#include "reports/RBTaskList.h"
#include "support/PdfReadBack.h"

#include <QImage>

namespace {

class RBTaskListTest : public layout_test::LayoutPrintTest {
protected:
    void AddTask(int percentCompleted, const QString& subject) {
        db.connection.Execute(
            QStringLiteral(
                "INSERT INTO Tasks (PercentCompleted, Priority, Subject, Assignee) VALUES (%1, 2, '%2', 'Kim')")
                .arg(percentCompleted)
                .arg(subject));
    }

    QList<QStringList> Print() {
        layout.ADOQuery.SetConnection(&db.connection);
        layout.ADOQuery.SQL.SetText(QStringLiteral("select * from Tasks order by TaskId"));
        layout.ADOQuery.Open();
        layout.Report->PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
        layout.Report->SetDeviceType(QStringLiteral("Printer"));
        return PrintWith([this] { layout.PrintReport(); });
    }

    // The longest run of grey pixels along any pixel row through the word's box, in points.
    static double GreyRun(const QImage& page, const testing_env::PdfWord& word, double dpi) {
        const double scale = dpi / 72;
        int longest = 0;
        for (int y = int(word.box.top() * scale); y <= int(word.box.bottom() * scale); ++y) {
            int run = 0;
            for (int x = int((word.box.left() - 10) * scale); x <= int((word.box.right() + 10) * scale); ++x) {
                const QColor c = page.pixelColor(x, y);
                const bool grey = qAbs(c.red() - 0x80) < 0x18 && c.red() == c.green() && c.green() == c.blue();
                run = grey ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest / scale;
    }

    TRBTaskListForm layout;
};

TEST_F(RBTaskListTest, TheListLoadedFromItsOwnTemplatePrintsTheSamePages) {
    AddTask(100, QStringLiteral("Order chairs"));
    AddTask(40, QStringLiteral("Book the hall"));
    ASSERT_EQ(Print().size(), 1);
    layout_test::ExpectSamePagesThroughTemplates(*layout.Report, output.path());
}

TEST_F(RBTaskListTest, OnlyCompletedTasksAreStruckThroughAsWideAsTheirTexts) {
    AddTask(100, QStringLiteral("Renew"));
    AddTask(50, QStringLiteral("Reorganisation"));
    AddTask(100, QStringLiteral("Decommissioning"));
    AddTask(0, QStringLiteral("Paint"));
    const QList<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 1);
    constexpr double dpi = 144;
    const QImage page = testing_env::PdfPageImage(pdf, 1, int(dpi));
    ASSERT_FALSE(page.isNull());
    const QList<testing_env::PdfWord> words = testing_env::PdfPageWords(pdf, 1);
    const auto word = [&](const QString& text) {
        for (const testing_env::PdfWord& w : words)
            if (w.text == text) return w;
        ADD_FAILURE() << "no word " << qPrintable(text);
        return testing_env::PdfWord{};
    };
    // Each completed task's line is its own text's width, also after a longer or a shorter text before it.
    for (const char* struck : {"Renew", "Decommissioning"}) {
        SCOPED_TRACE(struck);
        const testing_env::PdfWord w = word(QLatin1String(struck));
        EXPECT_NEAR(GreyRun(page, w, dpi), w.box.width(), w.box.width() * 0.1 + 1);
    }
    for (const char* plain : {"Reorganisation", "Paint"}) {
        SCOPED_TRACE(plain);
        EXPECT_LT(GreyRun(page, word(QLatin1String(plain)), dpi), 3);
    }
}

// The widths measured for one run are not those of the next: a larger font strikes through further.
TEST_F(RBTaskListTest, APrintAfterTheFontGrewStrikesThroughTheWiderText) {
    AddTask(100, QStringLiteral("Decommissioning"));
    ASSERT_EQ(Print().size(), 1);
    layout.ADOQuery.Close();
    layout.SubjectText->Font()->SetSize(16);
    ASSERT_EQ(Print().size(), 1);
    constexpr double dpi = 144;
    const QImage page = testing_env::PdfPageImage(pdf, 1, int(dpi));
    int found = 0;
    for (const testing_env::PdfWord& w : testing_env::PdfPageWords(pdf, 1)) {
        if (w.text != QLatin1String("Decommissioning")) continue;
        ++found;
        EXPECT_NEAR(GreyRun(page, w, dpi), w.box.width(), w.box.width() * 0.1 + 1);
    }
    EXPECT_EQ(found, 1);
}

// The printed list shows no page count, so it is laid out once; every task still prints once, in order, across
// the pages, also for the copies and the pages a print dialog chose, and the same layout printed again keeps its
// header.
TEST_F(RBTaskListTest, ALongListPrintsEachTaskOnceInOrderForTheChosenPagesAndCopies) {
    constexpr int kTasks = 130;
    for (int i = 0; i < kTasks; ++i) AddTask(i % 2 ? 100 : 0, QStringLiteral("Job%1").arg(i, 3, 10, QLatin1Char('0')));
    const auto subjects = [](const QStringList& lines) {
        QStringList found;
        for (const QString& line : lines)
            for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (word.startsWith(QLatin1String("Job"))) found << word;
        return found;
    };
    QStringList all;
    for (int i = 0; i < kTasks; ++i) all << QStringLiteral("Job%1").arg(i, 3, 10, QLatin1Char('0'));

    // The column headings stand below the title, with the tasks below them, at every print.
    const auto expectHeadingsBelowTitle = [this] {
        double titleBottom = -1, headingTop = -1, headingBottom = -1, firstTaskTop = -1;
        for (const testing_env::PdfWord& w : testing_env::PdfPageWords(pdf, 1)) {
            if (w.text == QLatin1String("Tasks")) titleBottom = w.box.bottom();
            if (w.text == QLatin1String("Subject")) headingTop = w.box.top(), headingBottom = w.box.bottom();
            if (w.text.startsWith(QLatin1String("Job")) && firstTaskTop < 0) firstTaskTop = w.box.top();
        }
        EXPECT_GT(titleBottom, 0);
        EXPECT_GE(headingTop, titleBottom);
        EXPECT_GE(firstTaskTop, headingBottom);
    };
    const QList<QStringList> pages = Print();
    ASSERT_GE(pages.size(), 3);
    expectHeadingsBelowTitle();
    EXPECT_EQ(subjects(Joined(pages)), all);
    const QStringList second = subjects(pages[1]);

    const struct {
        const char* name;
        int copies;
        const char* pageList;  // empty: all pages
        QStringList expected;
    } cases[] = {
        {"two collated copies", 2, "", all + all},
        {"the second page", 1, "2", second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layout.ADOQuery.Close();
        TppPrinterSetup choices(nullptr);
        choices.SetCopies(c.copies);
        choices.SetCollation(true);
        const reportengine::EnginePtr<TppPageRequest> request(new TppPageRequest);
        if (*c.pageList) {
            ASSERT_TRUE(ReadPageList(QLatin1String(c.pageList), *request));
        }
        layout.SetPrintChoices(choices, *request);
        EXPECT_EQ(subjects(Joined(Print())), c.expected);
        expectHeadingsBelowTitle();
    }
}

// A completed task without dates has no text to strike through in their columns, and no mark is left there.
TEST_F(RBTaskListTest, AnEmptyTextOfACompletedTaskLeavesNoMark) {
    AddTask(100, QStringLiteral("Renew"));
    ASSERT_EQ(Print().size(), 1);
    constexpr double dpi = 144;
    const QImage page = testing_env::PdfPageImage(pdf, 1, int(dpi));
    ASSERT_FALSE(page.isNull());
    testing_env::PdfWord priority;
    for (const testing_env::PdfWord& w : testing_env::PdfPageWords(pdf, 1))
        if (w.text == QLatin1String("Urgent") || w.text == QLatin1String("High")) priority = w;
    ASSERT_GT(priority.box.width(), 0);
    // The row of the task, from the left edge to its priority: the start and due columns.
    const double scale = dpi / 72;
    int marks = 0;
    for (int y = int(priority.box.top() * scale); y <= int(priority.box.bottom() * scale); ++y)
        for (int x = 0; x < int((priority.box.left() - 4) * scale); ++x)
            if (page.pixelColor(x, y).lightness() < 240) ++marks;
    EXPECT_EQ(marks, 0);
}

// Tasks deleted by someone else after the list was read, before their rows were fetched, are left out rather than
// printed as blank rows: the pages are those of the list read afresh without them.
TEST_F(RBTaskListTest, TasksDeletedSinceTheListWasReadAreLeftOut) {
    constexpr int kTasks = 450;
    for (int i = 0; i < kTasks; ++i) AddTask(0, QStringLiteral("Job%1").arg(i, 3, 10, QLatin1Char('0')));
    layout.ADOQuery.SetConnection(&db.connection);
    layout.ADOQuery.SQL.SetText(QStringLiteral("select * from Tasks order by TaskId"));
    layout.ADOQuery.Open();
    // Past the rows read with the list.
    db.connection.Execute(QStringLiteral("DELETE FROM Tasks WHERE Subject BETWEEN 'Job300' AND 'Job309'"));
    const QList<QStringList> pages = Print();
    QStringList expected;
    for (int i = 0; i < kTasks; ++i)
        if (i < 300 || i > 309) expected << QStringLiteral("Job%1").arg(i, 3, 10, QLatin1Char('0'));
    QStringList printed;
    for (const QString& line : Joined(pages))
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (word.startsWith(QLatin1String("Job"))) printed << word;
    EXPECT_EQ(printed, expected);
    layout.ADOQuery.Close();
    EXPECT_EQ(Print(), pages) << "the pages of the list read afresh";
}

}  // namespace
