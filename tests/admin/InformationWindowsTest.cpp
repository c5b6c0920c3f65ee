// The database information, active users and About windows over a real file: what each line says of the open
// database, of no database, and where the links go.
#include "AdminFixture.h"

#include "admin/AboutForm.h"
#include "admin/CustomFields.h"
#include "admin/DatabaseInfoForm.h"
#include "admin/UserListForm.h"
#include "core/util/DvSysUtils.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SystemFacts.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "support/TextFit.h"

#include <QApplication>

using namespace admin_test;

namespace {

class InformationWindows : public AdminTest {
protected:
    QString path = data_test::DbPath(QStringLiteral("information.tvd"));

    void Open(const QString& password = {}) {
        // The handle CreateDatabase returns is dropped with reset() before data connects, so
        // data's connection is the one this fixture holds on the file; an empty password means the
        // file is not protected, as the two info tests show.
        data_test::CreateDatabase(path, password).reset();
        ASSERT_TRUE(data.ConnectDatabase(path, password));
    }
    // A booking of the resource starting on the date, an hour long.
    void Book(int id, int resourceId, TDateTime day) {
        // The times are fractions of a day: 0.375 is 09:00 and 0.4166 is about 10:00. They are
        // written into the SQL as plain numbers with six decimals.
        data.ADOConnection.Execute(QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, BookingStart, "
                                                  "BookingEnd, Client) VALUES (%1, %2, %3, %4, 'c')")
                                       .arg(id)
                                       .arg(resourceId)
                                       .arg(day + 0.375, 0, 'f', 6)
                                       .arg(day + 0.4166, 0, 'f', 6));
    }
    // FormShow fills the captions, and each TLabel caption becomes one line, so tests can split on
    // newlines and match whole lines.
    static QString Lines(TDatabaseInfoForm& info) {
        info.FormShow();
        QStringList lines;
        for (TLabel* label : info.findChildren<TLabel*>()) lines << label->Caption();
        return lines.join(u'\n');
    }
};

TEST_F(InformationWindows, DatabaseInfoDescribesTheOpenFile) {
    Open();
    // CreateDatabase makes one resource, so Hall becomes resource 2, and bookings 2 and 3 belong
    // to it.
    data.ADOConnection.Execute(QStringLiteral("INSERT INTO Resources (ResourceName, MaxBookDays) VALUES ('Hall', 0)"));
    // The first resource's earliest booking is not the earliest of all.
    Book(1, 1, EncodeDate(2026, 5, 10));
    // Of 10 May 2026, 3 Jan 2025 and 9 Jul 2025, the earliest is 3 Jan 2025, on resource 2.
    Book(2, 2, EncodeDate(2025, 1, 3));
    Book(3, 2, EncodeDate(2025, 7, 9));
    TDatabaseInfoForm info(data);
    const QString text = Lines(info);
    qint64 size = 0;
    qint64 reclaimable = 0;
    // The expected reclaimable line is built from the same GetReclaimableSpace call. The
    // percentage is cut to a whole number: 4096 of 98304 bytes is 4.17, which shows as 4%.
    data.GetReclaimableSpace(path, size, reclaimable);
    // Each line must appear whole. With no retrieval timed yet, last and average read 0.00. The
    // file name is not on its caption line but in FilenameMemo.
    for (const QString& line : QStringList{
             QStringLiteral("DBMS Name: SQLCipher"), QStringLiteral("Provider Name: Tavorin SQLCipher Provider"),
             QStringLiteral("Open Mode: ShareModeDenyNone"), QStringLiteral("Lock Mode: Row"),
             QStringLiteral("Reclaimable Space: ") + FormatByteSize(quint64(reclaimable)) +
                 QStringLiteral(" (%1%)").arg(qint64(double(reclaimable) / size * 100)),
             QStringLiteral("Password protected: No"), QStringLiteral("Username: ") + data.CurrentUserId(),
             QStringLiteral("Oldest Booking: Jan 3 2025"), QStringLiteral("Last retrieval (sec): 0.00"),
             QStringLiteral("Average retrieval: 0.00"), QStringLiteral("Filename:")})
        EXPECT_TRUE(text.split(u'\n').contains(line)) << line.toStdString() << "\n in \n" << text.toStdString();
    // Version and mode values come from the engine and system, so only their opening words are
    // checked.
    EXPECT_TRUE(text.contains(QStringLiteral("DBMS Version: SQLCipher "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("MDAC Version: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Userid Mode: "))) << text.toStdString();
    EXPECT_EQ(info.FilenameMemo->Text(), path);
    EXPECT_EQ(info.ActiveControl(), info.OkButton);
}

TEST_F(InformationWindows, DatabaseInfoTimingsAndPassword) {
    Open(QStringLiteral("secret"));
    TDatabaseInfoForm info(data);
    // Timings are set in milliseconds and shown as seconds with two decimals: 1234 gives 1.23, 905
    // gives 0.91, and the average 2000 / 4 = 500 gives 0.50.
    info.RetrievalCount = 4;
    info.LastRetrievalMs = 1234;
    info.TotalRetrievalMs = 2000;
    info.LongestRetrievalMs = 905;
    const QStringList lines = Lines(info).split(u'\n');
    // The new file has no bookings, so the oldest booking reads none. The password given to Open
    // makes it protected.
    for (const char* line : {"Last retrieval (sec): 1.23", "Longest retrieval: 0.91", "Average retrieval: 0.50",
                             "Password protected: Yes", "Oldest Booking: none"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line << "\n in \n" << lines.join(u'\n').toStdString();
}

TEST_F(InformationWindows, DatabaseInfoWithoutADatabaseShowsOnlyTheCaptions) {
    // data is never connected here, so each line is its caption with no value after it, the file
    // memo stays empty and no message box is raised.
    TDatabaseInfoForm info(data);
    const QStringList lines = Lines(info).split(u'\n');
    for (const char* line : {"Last retrieval (sec): ", "Longest retrieval: ", "Average retrieval: ", "Security: ",
                             "User Id Type: ", "Username: ", "Provider Name:", "Provider Version:", "DBMS Name:",
                             "DBMS Version:", "Open mode:", "Lock mode:", "Reclaimable space:", "Oldest Booking: none"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line;
    EXPECT_TRUE(info.FilenameMemo->Text().isEmpty());
    EXPECT_TRUE(AdminTest::Shown().empty());
}

TEST_F(InformationWindows, ActiveUsersListsThisComputerAlone) {
    Open();
    TUserListForm users(data);
    // Only this test's connection is on the file, so the list holds one row, named by this
    // computer; FormClose then empties the list.
    users.FormShow();
    ASSERT_EQ(users.ListView->ItemCount(), 1);
    EXPECT_EQ(users.ListView->Item(0).Caption(), rtl::ComputerName());
    EXPECT_EQ(users.ActiveControl(), users.OkButton);
    users.FormClose();
    EXPECT_EQ(users.ListView->ItemCount(), 0);
}

// Two instances of two users on one computer: Active Users names each user beside the computer, and an exclusive
// command refused names the other user.
TEST_F(InformationWindows, ActiveUsersAndARefusedExclusiveCommandNameEachInstancesUser) {
    if (geteuid() != 0) GTEST_SKIP() << "an instance of another user needs the right to change users";
    Open();
    // A second connection to the same file from another instance, whose user the list below shows
    // as nobody; the ASSERT stops the test if it never joined.
    data_test::OtherInstance nobodys(path, {}, false, true);
    ASSERT_TRUE(nobodys.Joined());
    const QString computer = rtl::ComputerName();
    TUserListForm users(data);
    users.FormShow();
    // Item caption is the computer and the first sub-item is the user. Rows are joined as
    // computer|user and both sides sorted, so row order does not matter.
    ASSERT_EQ(users.ListView->ColumnCount(), 2);
    QStringList rows;
    for (int i = 0; i < users.ListView->ItemCount(); ++i)
        rows << users.ListView->Item(i).Caption() + u'|' + users.ListView->Item(i).SubItem(0);
    rows.sort();
    QStringList expected{computer + QStringLiteral("|nobody"), computer + u'|' + rtl::UserName()};
    expected.sort();
    EXPECT_EQ(rows, expected);
    users.FormClose();

    // Changing custom fields needs exclusive access, which the other instance's connection denies;
    // the refusal names that instance's user and the computer, with \r\r between its two
    // sentences.
    admin::ChangeCustomFields(data, MainWindow());
    EXPECT_EQ(Shown(), std::vector<QString>{QStringLiteral("Could not get exclusive access to database\r\rThe "
                                                           "database is in use by nobody on ") +
                                            computer + u'.'});
}

TEST_F(InformationWindows, AboutShowsTheVersionsAndBothLinksOpenTheWebSite) {
    QStringList opened;
    // The form takes the function that opens a web address; this lambda records each address
    // instead, so the clicks can be counted.
    TAboutForm about([&opened](const QString& address) { opened << address; });
    EXPECT_TRUE(about.VersionLabel->Caption().startsWith(QStringLiteral("Version ")))
        << about.VersionLabel->Caption().toStdString();
    EXPECT_TRUE(about.VersionLabel->Caption().contains(QStringLiteral(" (Build ")));
    EXPECT_TRUE(about.MDAC->Caption().startsWith(QStringLiteral("MDAC version ")));
    EXPECT_TRUE(about.Jet->Caption().startsWith(QStringLiteral("Jet version ")));
    EXPECT_FALSE(about.OS->Caption().isEmpty());
    // The link label and Label2 must each hand the same address to the opener, once per click.
    about.WebLinkLabel->Click();
    about.Label2->Click();
    EXPECT_EQ(opened, QStringList(2, QStringLiteral("https://www.dulvex.example/")));
}

TEST_F(InformationWindows, EveryTextIsWholeAtEachFont) {
    Open();
    // For each test font every window is shown and pending events processed, so layout has run
    // before ExpectTextsWhole checks that no text is cut.
    testing_env::AtEachTestFont([this] {
        TDatabaseInfoForm info(data);
        info.Show();
        QApplication::processEvents();
        testing_env::ExpectTextsWhole(info);
        TUserListForm users(data);
        users.Show();
        QApplication::processEvents();
        testing_env::ExpectTextsWhole(users);
        // No link is clicked in this test, so an empty opener is enough.
        TAboutForm about({});
        about.Show();
        QApplication::processEvents();
        testing_env::ExpectTextsWhole(about);
    });
}

}  // namespace
