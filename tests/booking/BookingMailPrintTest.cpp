// Printing and e-mailing a booking: the group question, what the printout and the mail windows are given, and the
// History rows of a sent message.
#include "BookingCommandsFixture.h"

#include "booking/BookingInfoList.h"
#include "booking/BookingOptionsForms.h"
#include "core/mail/DvMapi.h"
#include "data/module/MailWindows.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Lists.h"
#include "support/TempDesktop.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <array>

using namespace booking_test;

namespace {

// The fixture swaps the commands' group form, print, printed-notice and compose-window hooks for
// recorders. Each test can then read what those hooks were handed and script their answers. SetUp
// ends with the SMTP route usable and positioned on booking 3001, so each test starts from a
// compose that goes through.
class BookingMailPrintTest : public BookingCommandsTest {
protected:
    // The answer the fake group form returns. No is the default, so a print or a mail covers only
    // the positioned booking unless a test asks for the group.
    booking::GroupAnswer groupAnswer = booking::GroupAnswer::No;
    // What the printout was given.
    QStringList printed;
    // What the compose window was given; it answers sent.
    QString composedTo;
    QStringList composedBody;
    // The fake compose window's result. When it is false the window answers not sent, and the
    // compose test then expects the History count to stay at one.
    bool composeSends = true;

    void SetUp() override {
        BookingCommandsTest::SetUp();
        // The caption goes into `calls` in order with BookingPrinted, so a test can see whether
        // the print step ran after each question.
        commands->Hooks.ShowGroupForm = [this](const QString& caption, const QString&) {
            calls.push_back(QStringLiteral("ShowGroupForm ") + caption);
            return groupAnswer;
        };
        commands->Hooks.PrintBookingDetails = [this](const booking::BookingDetailsPrint& print) {
            // Folds each print request into one line: device, group booking id, listed item count,
            // document title and the NewPage flag. For example, "Printer -1 1 items Tavorin
            // Booking 1" is an answer of No: the group id is -1, one item is listed and NewPage is
            // 1.
            printed << QStringLiteral("%1 %2 %3 items %4 %5")
                           .arg(print.DeviceType)
                           .arg(print.GroupBookingId)
                           .arg(print.List->Count())
                           .arg(print.DocumentTitle)
                           .arg(print.Options->NewPage);
        };
        commands->Hooks.BookingPrinted = [this] { calls.push_back(QStringLiteral("BookingPrinted")); };
        commands->Hooks.EmailComposeForm = [this](const QString& to, const QStringList& body) {
            composedTo = to;
            composedBody = body;
            return composeSends;
        };
        // Online, on the SMTP route, with a host and a sender address. Every compose guard
        // therefore passes unless a test undoes one of them.
        data.InternetConnected = [] { return true; };
        data.UseMAPI = false;
        data.EMailSettings.Host = QStringLiteral("mail.example.com");
        data.EMailSettings.SenderAddress = QStringLiteral("desk@example.com");
        // Two bookings share the value "3000", which the group answer Yes brings back as the group
        // booking id. Positioning on 3001 is why every History row below names 3001.
        for (const int id : {3001, 3002}) Add({id, 1, QStringLiteral("3000")});
        Position(3001);
    }

    // Switches to the mail-program route and fills the settings that the MAPI tests expect to find
    // in the message: the sender's name, reply-to, subject, and a Bcc copy to the sender address.
    void UseMapi() {
        data.UseMAPI = true;
        data.EMailSettings.SenderName = QStringLiteral("Front Desk");
        data.EMailSettings.ReplyTo = QStringLiteral("reply@example.com");
        data.EMailSettings.Subject = QStringLiteral("Your booking");
        data.EMailSettings.BCCSender = true;
    }

    // Each History row comes back as one pipe-joined string, for example "41|3001|jsmith|Tavorin
    // email sent", so a whole row can be compared at once.
    QStringList MailHistory() {
        return Rows(QStringLiteral("SELECT HistoryCode, BookingId, Userid, Description FROM History"));
    }

    // E-mail options that are not shown before sending.
    void SendWithoutOptionsDialog() {
        // A fresh options object keeps ShowBeforeSending false, so no options form opens.
        // InclEmail is set so the body carries the "Email:" line the tests look for.
        commands->EmailOptions = std::make_unique<TEmailBookingOptions>();
        commands->EmailOptions->InclEmail = true;
    }
};

TEST_F(BookingMailPrintTest, PrintingAsksAboutTheGroupAndHandsOverTheDetails) {
    // The Boolean picks the device: false gave "Printer" and true gave "Screen". With Yes the
    // request names group 3000. Cancel stops after the question, so only two lines are printed and
    // the last question has no BookingPrinted after it.
    commands->PrintItemClick(false);
    groupAnswer = booking::GroupAnswer::Yes;
    commands->PrintItemClick(true);
    groupAnswer = booking::GroupAnswer::Cancel;
    commands->PrintItemClick(false);
    EXPECT_EQ(printed, QStringList({"Printer -1 1 items Tavorin Booking 1", "Screen 3000 1 items Tavorin Booking 1"}));
    EXPECT_EQ(calls,
              std::vector<QString>({"ShowGroupForm Print booking", "BookingPrinted", "ShowGroupForm Print booking",
                                    "BookingPrinted", "ShowGroupForm Print booking"}));
}

TEST_F(BookingMailPrintTest, ComposeSendsTheTextThroughTheComposeWindowAndRecordsIt) {
    SendWithoutOptionsDialog();
    groupAnswer = booking::GroupAnswer::Yes;
    // With Yes the third body line names the group, "Details for Group Booking Id: 3000", rather
    // than the single booking.
    commands->ComposeItemClick();
    EXPECT_EQ(calls, std::vector<QString>{"ShowGroupForm Email booking"});
    EXPECT_EQ(composedTo, QStringLiteral("smith@example.com"));
    EXPECT_EQ(composedBody.mid(2, 1), QStringList{"Details for Group Booking Id: 3000"});
    EXPECT_TRUE(composedBody.contains(QStringLiteral("Email: smith@example.com")));
    // History code 41 marks a message sent through the compose window. The row names the
    // positioned booking 3001 even though the text covered the group.
    EXPECT_EQ(MailHistory(), QStringList{"41|3001|jsmith|Tavorin email sent"});

    composeSends = false;
    // The compose window now answers not sent, so no second History row may appear.
    commands->ComposeItemClick();
    EXPECT_EQ(MailHistory().size(), 1);
}

TEST_F(BookingMailPrintTest, ThroughTheMailProgramTheMessageCarriesTheSettings) {
    SendWithoutOptionsDialog();
    UseMapi();
    booking::MapiMessage sent;
    // Captures the message in place of a real mail program, and reports success so the send is
    // recorded.
    commands->Hooks.MapiSendMail = [&sent](const booking::MapiMessage& message) {
        sent = message;
        return true;
    };
    commands->ComposeItemClick();
    // Two recipients: the booking's address as To, and, because BCCSender is set, the sender's own
    // address as Bcc.
    ASSERT_EQ(sent.Recipients.size(), 2);
    EXPECT_EQ(sent.Recipients[0].Class, booking::MapiMessage::To);
    EXPECT_EQ(sent.Recipients[0].Address, QStringLiteral("smith@example.com"));
    EXPECT_EQ(sent.Recipients[1].Class, booking::MapiMessage::Bcc);
    EXPECT_EQ(sent.Recipients[1].Address, QStringLiteral("desk@example.com"));
    EXPECT_EQ(sent.OriginatorName, QStringLiteral("Front Desk"));
    EXPECT_EQ(sent.ReplyTo, QStringLiteral("reply@example.com"));
    EXPECT_EQ(sent.Subject, QStringLiteral("Your booking"));
    EXPECT_TRUE(sent.Body.contains(QStringLiteral("Details for Booking Id: 3001")));
    // The MAPI route records code 42 rather than 41. Only booking 3001 is named, because the group
    // form kept its default answer of No.
    EXPECT_EQ(MailHistory(), QStringList{"42|3001|jsmith|Mapi email compose"});
}

TEST_F(BookingMailPrintTest, TheMailProgramGetsTheMessageAndAFailedHandOverRecordsNothing) {
    SendWithoutOptionsDialog();
    UseMapi();
    testing_env::TempDesktop desktop;
    // A fake xdg-email that exits with status 4. The test expects that to be shown as "General
    // MAPI failure" with no History row. Status 0, installed below, lets the second send through.
    desktop.InstallXdgEmail(4);
    TDvMapiConnection mapi;
    commands->Hooks.MapiSendMail = [&mapi](const booking::MapiMessage& message) {
        return booking::SendThroughMailProgram(mapi, message);
    };
    commands->ComposeItemClick();
    // The sender's name and the reply-to address are not handed over.
    const QStringList arguments = desktop.XdgEmailArguments();
    // Eight arguments: the six options checked next, then the body, then the To address last.
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments.mid(0, 6),
              (QStringList{"--utf8", "--bcc", "desk@example.com", "--subject", "Your booking", "--body"}));
    EXPECT_TRUE(arguments[6].contains(QStringLiteral("\nDetails for Booking Id: 3001\n")));
    EXPECT_EQ(arguments[7], QStringLiteral("smith@example.com"));
    // The failed hand-over is reported once, and the check below shows that it recorded nothing.
    EXPECT_EQ(Shown(), std::vector<QString>{"General MAPI failure"});
    EXPECT_TRUE(MailHistory().isEmpty());

    desktop.InstallXdgEmail(0);
    commands->ComposeItemClick();
    EXPECT_EQ(MailHistory(), QStringList{"42|3001|jsmith|Mapi email compose"});
}

TEST_F(BookingMailPrintTest, ComposeStopsWithItsMessagesAndSendsNothing) {
    SendWithoutOptionsDialog();
    // Three guards stop the compose in turn: read-only access, no Internet connection, then an
    // empty mail host. Each one shows its message, and none reaches the compose window or writes
    // History.
    commands->ReadOnly = true;
    commands->ComposeItemClick();
    commands->ReadOnly = false;
    data.InternetConnected = [] { return false; };
    commands->ComposeItemClick();
    data.EMailSettings.Host.clear();
    // Cancel answers the question about entering settings now, so no settings dialog opens and the
    // send stops.
    testing_env::Messages().QueueAnswer(mrCancel);
    commands->ComposeItemClick();
    EXPECT_EQ(Shown(), std::vector<QString>({"Can not send email because you have read only access.",
                                             "Could not connect to the Internet. No email has been sent.",
                                             "You must enter your email settings before you can send email.\rWould "
                                             "you like to enter them now?"}));
    EXPECT_TRUE(composedBody.isEmpty());
    EXPECT_TRUE(MailHistory().isEmpty());
}

TEST_F(BookingMailPrintTest, TheOptionsShownBeforeSendingDecideTheText) {
    commands->EmailOptions = std::make_unique<TEmailBookingOptions>();
    // With ShowBeforeSending set, the options form opens first. Its script ticks Phone, which
    // starts unchecked in a fresh object, and presses OK.
    commands->EmailOptions->ShowBeforeSending = true;
    runner->OnShown<TBookingInfoEmailOptionsForm>(QStringLiteral("BookingInfoEmailOptionsForm"),
                                                  [](TBookingInfoEmailOptionsForm& form) {
                                                      EXPECT_FALSE(form.PhoneCheckBox->Checked());
                                                      form.PhoneCheckBox->SetChecked(true);
                                                      form.OkButton->click();
                                                  });
    commands->ComposeItemClick();
    EXPECT_TRUE(composedBody.contains(QStringLiteral("Phone:   555-0100")));
    // OK copies the form's boxes back into the commands' own options, so the choice outlasts this
    // one message.
    EXPECT_TRUE(commands->EmailOptions->InclPhone);

    composedBody.clear();
    // Cancel on the options form ends the compose before the compose window is reached, so the
    // body stays empty.
    runner->Answer(QStringLiteral("BookingInfoEmailOptionsForm"), mrCancel);
    commands->ComposeItemClick();
    EXPECT_TRUE(composedBody.isEmpty());
}

TEST_F(BookingMailPrintTest, AWindowsEmailOptionsAreTheStoredOnesFromItsFirstMessage) {
    // Nothing stored: the defaults, which show the options before sending with the phone included.
    bool shown = false;
    runner->OnShown<TBookingInfoEmailOptionsForm>(QStringLiteral("BookingInfoEmailOptionsForm"),
                                                  [&shown](TBookingInfoEmailOptionsForm& form) {
                                                      shown = true;
                                                      EXPECT_TRUE(form.PhoneCheckBox->Checked());
                                                      form.OkButton->click();
                                                  });
    // With no EmailOptions set, the commands load the stored options. Nothing is stored, so the
    // defaults from Load apply: the form is shown and Phone is already ticked.
    commands->ComposeItemClick();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(composedBody.contains(QStringLiteral("Phone:   555-0100")));

    // What a window stored when it closed is what the next window (after a restart too) starts from.
    TEmailBookingOptions stored;
    // Load then Save writes the changed values into the stored options. A commands object created
    // afterwards starts from them, as it would after a restart.
    stored.Load();
    stored.ShowBeforeSending = false;
    stored.InclPhone = false;
    stored.InclNotes = true;
    stored.Save();
    // A second commands object on the same data and the same hooks, so the fixture's recorders
    // still capture its group question and compose body.
    TBookingCommands next(data, *sqlData);
    next.BookingId = commands->BookingId;
    next.Hooks = commands->Hooks;
    shown = false;
    composedBody.clear();
    next.ComposeItemClick();
    EXPECT_FALSE(shown);
    // The joined body is printed if the check fails, to show which Phone line slipped through.
    EXPECT_TRUE(composedBody.filter(QStringLiteral("Phone:")).isEmpty()) << composedBody.join(u'\n').toStdString();
    EXPECT_TRUE(composedBody.contains(QStringLiteral("Email: smith@example.com")));
}

}  // namespace

namespace {

TEST_F(BookingMailPrintTest, PrintOptionsEditTheWindowsOptionsAndChooseTheReportPrinter) {
    // The report engine's printers are opaque here: the fake hooks tell them apart by address only.
    const auto holders = std::make_shared<std::array<int, 2>>();
    // The two ints give two distinct addresses. The aliasing constructor makes both pointers share
    // ownership of the array, so nothing is ever deleted as a TppPrinter.
    const std::shared_ptr<TppPrinter> reportPrinter(holders, reinterpret_cast<TppPrinter*>(&(*holders)[0]));
    const std::shared_ptr<TppPrinter> ownPrinter(holders, reinterpret_cast<TppPrinter*>(&(*holders)[1]));
    // For the rest of the test the report-printer factory returns `reportPrinter`, the one the
    // "report" label stands for below.
    const rtl::ScopedService<data::ReportPrinterFactory> printerFactory(
        data::ReportPrinterFactorySlot(), std::make_shared<data::ReportPrinterFactory>([&] { return reportPrinter; }));
    const auto name = [&](TppPrinter& p) {
        return &p == reportPrinter.get() ? QStringLiteral("report") : QStringLiteral("own");
    };
    booking::ReportPrinterHooks& printers = commands->Printers;
    printers.CreatePrinter = [&] { return ownPrinter; };
    printers.GetPrinterNames = [](TppPrinter&) { return QStringList{"Default", "Screen", "Laser"}; };
    printers.GetPrinterName = [](TppPrinter&) { return QStringLiteral("Default"); };
    printers.SetPrinterName = [&](TppPrinter& p, const QString& printer) {
        calls.push_back(QStringLiteral("SetPrinterName ") + name(p) + u' ' + printer);
    };
    printers.CopyReportPrinter = [&](TppPrinter& source, TppPrinter& target) {
        calls.push_back(QStringLiteral("CopyReportPrinter ") + name(source) + QStringLiteral(" to ") + name(target));
    };
    runner->OnShown<TBookingInfoPrintOptionsForm>(QStringLiteral("BookingInfoPrintOptionsForm"),
                                                  [](TBookingInfoPrintOptionsForm& form) {
                                                      EXPECT_EQ(form.GetPrinterName(), QStringLiteral("Default"));
                                                      EXPECT_FALSE(form.Udf1CheckBox->isVisibleTo(&form));
                                                      // Index 2 of {"Default", "Screen", "Laser"} is
                                                      // Laser, the name the expected SetPrinterName call
                                                      // carries.
                                                      form.PrinterComboBox->SetItemIndex(2);
                                                      form.ReminderCheckBox->SetChecked(true);
                                                      form.OkButton->click();
                                                  });
    commands->PrintOptionsItemClick();
    // OK on the form leaves the commands holding print options, and the ticked Reminder box is
    // copied into them.
    ASSERT_TRUE(commands->PrintOptions);
    EXPECT_TRUE(commands->PrintOptions->InclReminder);
    EXPECT_EQ(calls, std::vector<QString>({"CopyReportPrinter report to own", "SetPrinterName report Laser",
                                           "CopyReportPrinter own to report"}));
}

}  // namespace
