// The booking export over a real file: the columns and their order, quoting, line breaks, the date range by
// start, the remembered options, the overwrite question and a failed write that keeps the old file.
#include "AdminFixture.h"

#include "admin/ExportData.h"
#include "controls/edit/DateTimePicker.h"
#include "core/util/VersionHistory.h"
#include "data/module/LookupQueries.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "support/SmallFileSystem.h"
#include "support/TextFit.h"
#include "util/DesktopOpen.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>

using namespace admin_test;

namespace {

// The expected column order, ending with udf1Colour, the column SetUp adds to Bookings; an added
// column therefore appears in the export after the built-in ones.
const QString kHeader = QStringLiteral(
    "ResourceName,BookingId,GroupBookingId,BookingStart,BookingEnd,Client,Phone,Email,Address,Description,Notes,"
    "Reminder,Owner,udf1Colour");

class ExportData : public AdminTest {
protected:
    QString path = data_test::DbPath(QStringLiteral("export.tvd"));
    QString exportFile;

    // Each test gets a new file with no export file left over, so a test's first export never
    // meets the overwrite question. Rooms are inserted B then A, so B is resource 1 and A resource
    // 2, and an export sorted by name lists A first although its id is higher.
    void SetUp() override {
        CreateVersionHistory();
        ASSERT_TRUE(TData().CreateDatabase(path, false));
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
        exportFile = data_test::DbPath(QStringLiteral("TavorinExport.csv"));
        QFile::remove(exportFile);
        data.ADOConnection.Execute(QStringLiteral("alter table Bookings add column udf1Colour text(20)"));
        for (const char* name : {"Room B", "Room A"})
            data::ExecuteWith(data.ADOConnection,
                              QStringLiteral("insert into Resources (ResourceName, MaxBookDays) values (:n, 0)"),
                              {{QStringLiteral("n"), QString::fromLatin1(name)}});
        // Room B is resource 1, Room A resource 2.
        Book(1, 1, March(5, 23), March(6, 1), QStringLiteral("Lee, Ann"), QStringLiteral("say \"hi\""),
             QStringLiteral("first\r\nsecond"));
        Book(2, 2, March(4, 10), March(5, 10), QStringLiteral("Zoë Smith"), {}, {});
        Book(3, 2, March(5, 9), March(5, 10), QStringLiteral("Jones"), {}, {});
    }

    // March(5, 23) is 5 March 2024 at 23:00.
    static TDateTime March(int day, int hour) { return EncodeDate(2024, 3, day) + EncodeTime(hour, 0, 0, 0); }

    // An empty description or note is stored as null, not as empty text.
    void Book(int id, int resource, TDateTime start, TDateTime end, const QString& client, const QString& description,
              const QString& notes) {
        data::ExecuteWith(data.ADOConnection,
                          QStringLiteral("insert into Bookings (BookingId, ResourceId, BookingStart, BookingEnd, "
                                         "Client, Description, Notes, Trans) values (:i, :r, :s, :e, :c, :d, :n, 0)"),
                          {{QStringLiteral("i"), id},
                           {QStringLiteral("r"), resource},
                           {QStringLiteral("s"), start},
                           {QStringLiteral("e"), end},
                           {QStringLiteral("c"), client},
                           {QStringLiteral("d"), description.isEmpty() ? QVariant() : QVariant(description)},
                           {QStringLiteral("n"), notes.isEmpty() ? QVariant() : QVariant(notes)}});
    }

    // Shows the window on 5 March 2024, lets the action work in it and closes it.
    void Run(const std::function<void(TExportForm&)>& action) {
        // The action is always followed by Cancel, which closes the window so that ShowModal
        // returns.
        runner->OnShown<TExportForm>(QStringLiteral("ExportForm"), [action](TExportForm& form) {
            action(form);
            form.CancelButton->Click();
        });
        TExportForm(data, EncodeDate(2024, 3, 5)).ShowModal();
    }

    // Read as UTF-8 so a name such as "Zoë Smith" compares whole.
    QString Exported() const { return QString::fromUtf8(data_test::FileBytes(exportFile)); }
};

TEST_F(ExportData, EntireDatabaseInResourceAndStartOrderQuotedWhereNeededWithLineBreaksKept) {
    QString status;
    Run([&](TExportForm& form) {
        EXPECT_EQ(form.FilenameEdit->Text(), exportFile);
        EXPECT_FALSE(form.StopButton->Enabled());
        form.StartButton->Click();
        status = form.StatusBar->PanelText(1);
        EXPECT_EQ(form.Percent, 100);
    });
    EXPECT_EQ(status, QStringLiteral("Records exported 3"));
    // The note's line break stays inside its quotes, so the third booking takes two lines of the file.
    const QStringList lines = Exported().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 6) << Exported().toStdString();
    EXPECT_EQ(lines[0], kHeader);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Room A,2,,3/4/2024 10:00:00 AM,3/5/2024 10:00:00 AM,Zoë Smith,")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Room A,3,"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Room B,1,,3/5/2024 11:00:00 PM,3/6/2024 1:00:00 AM,")));
    // "Lee, Ann" is quoted because of its comma, while say "hi" stays bare despite its quotes; the
    // quoted note field opens here and closes on the next line.
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(",\"Lee, Ann\",,,,say \"hi\",\"first"))) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("second\",,"))) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].isEmpty());
}

// With the range around 5 March, bookings 1 and 3 start inside it. Booking 2 runs from 4 to 5
// March, so it overlaps the range but starts before it and is left out.
TEST_F(ExportData, DurationTakesTheBookingsThatStartInTheRange) {
    const QString longNote(3000, u'x');
    data::ExecuteWith(data.ADOConnection, QStringLiteral("update Bookings set Notes = :n where BookingId = 3"),
                      {{QStringLiteral("n"), longNote}});
    Run([&](TExportForm& form) {
        form.DurationRadioButton->SetChecked(true);
        form.StartButton->Click();
    });
    const QString text = Exported();
    // Jones is followed by empty Phone, Email, Address and Description, then the 3000-character
    // note, then empty Reminder, Owner and udf1Colour.
    EXPECT_TRUE(text.contains(QStringLiteral(",Jones,,,,,") + longNote + QStringLiteral(",,,\r\n"))) << "written whole";
    EXPECT_TRUE(text.contains(QStringLiteral("Room B,1,")));
    EXPECT_FALSE(text.contains(QStringLiteral("Room A,2,"))) << "starts on 4 March";
}

TEST_F(ExportData, AnEmptyResultWritesTheHeaderOnly) {
    QString status;
    Run([&](TExportForm& form) {
        form.DurationRadioButton->SetChecked(true);
        // A start after the end pulls the end along, so the range becomes 1 January 2025 alone,
        // which holds no bookings.
        form.StartDatePicker->SetDate(EncodeDate(2025, 1, 1));
        form.StartButton->Click();
        status = form.StatusBar->PanelText(1);
    });
    EXPECT_EQ(status, QStringLiteral("Records exported 0"));
    EXPECT_EQ(Exported(), kHeader + QStringLiteral("\r\n"));
}

// In a folder a group shares, the export is the group's, so that a colleague's next export can replace it.
TEST_F(ExportData, AnExportInAGroupsFolderIsTheGroups) {
    const ScopedGroupFolder shared(QFileInfo(exportFile).absolutePath());
    for (int run = 0; run < 2; ++run) {
        // The second run finds the first run's file, so the overwrite question is answered OK in
        // advance.
        if (run == 1) testing_env::Messages().QueueAnswer(mrOk);  // "Overwrite ..."
        Run([&](TExportForm& form) { form.StartButton->Click(); });
        EXPECT_TRUE(ScopedGroupFolder::Shared(exportFile)) << run;
    }
}

TEST_F(ExportData, ARangeUpToTheLastDayADateCanHaveExportsItsBookings) {
    const TDateTime last = EncodeDate(9999, 12, 31);
    // A booking on the last day a date can have, with the end picker set to that day.
    Book(9, 1, last + EncodeTime(9, 0, 0, 0), last + EncodeTime(10, 0, 0, 0), QStringLiteral("Last"), {}, {});
    QString status;
    Run([&](TExportForm& form) {
        form.DurationRadioButton->SetChecked(true);
        form.EndDatePicker->SetDate(last);
        form.StartButton->Click();
        status = form.StatusBar->PanelText(1);
    });
    // The count of 3 is bookings 1 and 3, which start on 5 March, plus the new booking 9, so the
    // range end on the last day includes that day.
    EXPECT_EQ(status, QStringLiteral("Records exported 3"));
    EXPECT_TRUE(Exported().contains(QStringLiteral(",Last,"))) << Exported().toStdString();
}

TEST_F(ExportData, OptionsQuoteEverythingOrDropTheHeaderAndAreReadBackAtTheNextShow) {
    Run([&](TExportForm& form) {
        EXPECT_FALSE(form.AlwaysDelimitWithDoubleQuoteCheckBox->Checked());
        EXPECT_TRUE(form.ShowFieldNamesCheckBox->Checked());
        form.AlwaysDelimitWithDoubleQuoteCheckBox->SetChecked(true);
        form.StartButton->Click();
    });
    const QStringList lines = Exported().split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"ResourceName\",\"BookingId\",")));
    // With quoting always on, every field is quoted, empty ones as "".
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"Room A\",\"2\",\"\",")));
    testing_env::Messages().QueueAnswer(mrOk);  // overwrite
    Run([&](TExportForm& form) {
        EXPECT_TRUE(form.AlwaysDelimitWithDoubleQuoteCheckBox->Checked());
        form.AlwaysDelimitWithDoubleQuoteCheckBox->SetChecked(false);
        form.ShowFieldNamesCheckBox->SetChecked(false);
        form.StartButton->Click();
    });
    // The overwrite question, naming the path, is the only message.
    EXPECT_EQ(Shown(), std::vector<QString>{QStringLiteral("Overwrite ") + exportFile});
    EXPECT_TRUE(Exported().startsWith(QStringLiteral("Room A,2,")));
    // The third run exports nothing; it only checks that both options were saved.
    Run([&](TExportForm& form) {
        EXPECT_FALSE(form.AlwaysDelimitWithDoubleQuoteCheckBox->Checked());
        EXPECT_FALSE(form.ShowFieldNamesCheckBox->Checked());
    });
}

TEST_F(ExportData, StopEndsAfterTheRowInHandAndKeepsWhatWasWritten) {
    QString status;
    Run([&](TExportForm& form) {
        // The click waits in the queue until the export lets window messages through after its first row.
        const QPoint centre = form.StopButton->rect().center();
        // The press and release are posted, not sent, so they wait in the queue for the export to
        // process events.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                form.StopButton, new QMouseEvent(type, centre, form.StopButton->mapToGlobal(centre), Qt::LeftButton,
                                                 Qt::LeftButton, Qt::NoModifier));
        form.StartButton->Click();
        status = form.StatusBar->PanelText(1);
        EXPECT_EQ(form.Count(), 1);
        EXPECT_FALSE(form.Running);
    });
    EXPECT_EQ(status, QStringLiteral(" Processing cancelled by user."));
    // Header plus one booking row gives two line ends.
    EXPECT_EQ(Exported().count(QStringLiteral("\r\n")), 2);
}

TEST_F(ExportData, DecliningToOverwriteOrAFailedWriteKeepsTheOldFile) {
    {
        QFile old(exportFile);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // The existing file makes the export ask about overwriting; Cancel leaves it untouched.
    testing_env::Messages().QueueAnswer(mrCancel);
    Run([&](TExportForm& form) { form.StartButton->Click(); });
    EXPECT_EQ(Exported(), QStringLiteral("old"));

    // The disk refuses a line part-way: an error, never a count of exported records.
    int failures = 0;
    // Each pass makes a later failAt fail, and the loop ends at the first pass where the fault is
    // never hit because the export finished before reaching it. More than two hits must have
    // happened, and each one left the old file.
    for (int failAt = 1; failAt <= 12; ++failAt) {
        // Each pass starts with no messages and a queued OK, since the old file is there every
        // time.
        testing_env::Messages().Clear();
        testing_env::Messages().QueueAnswer(mrOk);
        QString status, error;
        bool hit = false;
        Run([&](TExportForm& form) {
            rtl::ScopedFault fault(failAt);
            // The button's click raises to the event loop's dispatch, which shows the error.
            try {
                form.StartButton->Click();
            } catch (const Exception& e) {
                error = e.Message();
            }
            hit = fault.Hit();
            status = form.StatusBar->PanelText(1);
            // The start button is enabled again after the failure.
            EXPECT_TRUE(form.StartButton->Enabled());
        });
        if (!hit) break;
        ++failures;
        EXPECT_FALSE(error.isEmpty()) << failAt;
        EXPECT_FALSE(status.startsWith(QStringLiteral("Records exported"))) << failAt;
        EXPECT_EQ(Exported(), QStringLiteral("old")) << failAt;
    }
    EXPECT_GT(failures, 2);
}

TEST_F(ExportData, AReallyFullDiskIsAnErrorAndKeepsTheOldFile) {
    const QString target = testing_env::FileInNewFolder("full", "TavorinExport.csv", "old");
    const QString folder = QFileInfo(target).path();
    testing_env::SmallFileSystem disk(folder);
    if (!disk.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here";
    // With the disk filled, the export can only fail when its buffered lines are written.
    disk.Fill();
    // The few lines stay in the file's buffer until it is put in place: that is where the disk refuses them.
    testing_env::Messages().QueueAnswer(mrOk);
    QString status;
    Run([&](TExportForm& form) {
        form.FilenameEdit->SetText(target);
        try {
            form.StartButton->Click();
        } catch (const Exception&) {
        }
        status = form.StatusBar->PanelText(1);
    });
    EXPECT_FALSE(status.startsWith(QStringLiteral("Records exported"))) << status.toStdString();
    EXPECT_EQ(data_test::FileBytes(target), QByteArray("old"));
    // No partial or temporary file is left beside the target, only the filler and the old file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"filler", "TavorinExport.csv"}));
}

TEST_F(ExportData, AFileThatCannotBeCreatedIsNamedWithItsCause) {
    const QString missing = data_test::DbPath(QStringLiteral("no such folder/TavorinExport.csv"));
    Run([&](TExportForm& form) {
        form.FilenameEdit->SetText(missing);
        form.StartButton->Click();
    });
    const QString named = QStringLiteral("Could not create export file \"%1\"").arg(missing);
    ASSERT_EQ(Shown().size(), 1u);
    const QString shown = Shown().front();
    // Two CRs separate the named file from its cause, and the length check proves the cause is not
    // empty.
    EXPECT_TRUE(shown.startsWith(named + QStringLiteral("\r\r"))) << shown.toStdString();
    EXPECT_GT(shown.size(), named.size() + 2) << "no cause";
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(ExportData, DatePickersKeepTheirOrderAndViewFileOpensTheFile) {
    // The recording viewer replaces the file viewer for this scope, so View records the path
    // instead of opening it.
    rtl::ScopedService viewer(util::FileViewerSlot(), std::make_shared<RecordingViewer>());
    Run([&](TExportForm& form) {
        form.StartDatePicker->SetDate(EncodeDate(2024, 3, 9));
        // A start after the end moves the end to it, and an end before the start moves the start
        // back.
        EXPECT_EQ(form.EndDatePicker->Date(), EncodeDate(2024, 3, 9));
        form.EndDatePicker->SetDate(EncodeDate(2024, 3, 1));
        EXPECT_EQ(form.StartDatePicker->Date(), EncodeDate(2024, 3, 1));
        form.FilenameEdit->SetText(QString());
        // An empty file name disables both Start and View.
        EXPECT_FALSE(form.StartButton->Enabled());
        EXPECT_FALSE(form.ViewButton->Enabled());
        form.FilenameEdit->SetText(QStringLiteral("/tmp/x.csv"));
        form.ViewButton->Click();
    });
    EXPECT_EQ(viewer->opened, QStringList{QStringLiteral("/tmp/x.csv")});
}

TEST_F(ExportData, TextsAreWholeAtEachFont) {
    testing_env::AtEachTestFont([&] {
        Run([&](TExportForm& form) {
            form.DurationRadioButton->SetChecked(true);
            // Exporting first fills the status bar, so its text is among those checked.
            form.StartButton->Click();
            testing_env::ExpectTextsWhole(form);
        });
    });
}

}  // namespace
