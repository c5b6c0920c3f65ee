// The compose window over a real address book file, sending to an SMTP server on loopback: the recipient grid and its
// lists, completion, sending and its failures, the address panel over the address book and a slapd directory,
// attachments, the remembered panel, and the texts at both test fonts.
#include "AddressBookDataFixture.h"
#include "MailFixture.h"
#include "SmtpTestServer.h"
#include "mail/EmailComposeForm.h"
#include "mail/MailWindowsInstall.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/InplaceEdit.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/Timer.h"
#include "platform/ui/ToolBar.h"
#include "support/TextFit.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace address_book_window_test {
namespace {

using testing_smtp::SmtpTestServer;

class EmailComposeTest : public AddressBookDataTest {
protected:
    EmailComposeTest() {
        // The handler given here answers false on every call, whatever strings it is passed.
        mail::InstallMailWindows([](const QString&, QString&) { return false; });
        // Members are built before this body runs, so the window already exists when these
        // settings are assigned; the send in the failure test also changes the port after the
        // window is built and still reaches the changed port.
        data.EMailSettings = MailFixture::SettingsFor(server);
        // The subject the grid test expects to be copied into a cleared subject edit when the
        // recipient grid takes focus.
        data.EMailSettings.Subject = QStringLiteral("Your booking");
    }

    // Holds nullptr in the mail windows slot for as long as the fixture lives.
    const rtl::ScopedService<data::MailWindows> mailWindows{data::MailWindowsSlot(), nullptr};

    // Runs the action on the shown window; answers Execute.
    bool Run(const std::function<void(TEmailComposeForm&)>& action) {
        // The action runs once the form named EmailComposeForm is shown; Execute then returns its
        // modal outcome, which the tests read as true after a send and false after a close or a
        // failed send.
        runner->OnShown<TEmailComposeForm>(QStringLiteral("EmailComposeForm"), action);
        return window->Execute();
    }
    // Must be called before each send that is meant to reach the status form: once that form
    // shows, the fake timers move on 100 ms, which is what lets the send go on inside the modal
    // loop.
    void RunNextStatusDialog() {
        runner->OnShown(QStringLiteral("EmailStatusForm"), [this](QWidget&) { timers.Advance(100); });
    }
    QString File(const QString& name, const QByteArray& bytes) {
        // Files go to the test temp directory under the given name, so the same name overwrites;
        // the QFile is flushed and closed when it leaves scope after the path is copied out.
        const QString path = testing_env::TempDir() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    void Attach(TEmailComposeForm& w, const QString& path) {
        // The dialog's file name is set and an OK answer queued before the click, so the attach
        // button's open dialog returns at once with that path.
        w.OpenDialog->SetFileName(path);
        runner->Answer(QStringLiteral("OpenDialog"), mrOk);
        w.AttachToolButton->Click();
    }
    // Types into the address of the current row.
    static TInplaceEdit& Type(TEmailComposeForm& w, const QString& text) {
        // Keys go to the grid's in-place editor, so the text lands in whichever row and column the
        // grid has current, normally the address column.
        TInplaceEdit& editor = *w.EMailGrid->InplaceEditor();
        QTest::keyClicks(&editor, text);
        return editor;
    }
    // Reads back the cards saved for one exact address, oldest first, each as
    // FirstName|LastName|DisplayName; an empty list means no card was stored for it.
    QStringList CardsWith(const QString& address) {
        TADOQuery query;
        query.SetConnection(&connection);
        query.SQL.SetText(
            QStringLiteral("select FirstName, LastName, DisplayName from AddressBook where EmailAddress = '") +
            address + QStringLiteral("' order by Id"));
        query.Open();
        QStringList rows;
        for (; !query.Eof(); query.Next())
            rows << query.FieldByName(QStringLiteral("FirstName")).AsString() + u'|' +
                        query.FieldByName(QStringLiteral("LastName")).AsString() + u'|' +
                        query.FieldByName(QStringLiteral("DisplayName")).AsString();
        return rows;
    }

    // Declared before window, so the server exists before the form is built and is destroyed after
    // it.
    SmtpTestServer server;
    // A unique_ptr so tests can destroy and rebuild the form over the same data, as the attachment
    // and panel tests do.
    std::unique_ptr<TEmailComposeForm> window = std::make_unique<TEmailComposeForm>(data);
};

// Column 0 of every row, including the trailing empty row the grid keeps.
QStringList Kinds(const TEmailComposeForm& w) {
    QStringList kinds;
    for (int row = 0; row < w.EMailGrid->RowCount(); ++row) kinds << w.EMailGrid->Cells(0, row);
    return kinds;
}

TEST_F(EmailComposeTest, TheGridsRowsGiveTheListsInOrderAndRowsWithoutAnAddressAreSkipped) {
    // A cleared grid has four rows with only the first given a kind, and the cursor on the address
    // column of row 0.
    window->ClearRecipients();
    EXPECT_EQ(window->EMailGrid->RowCount(), 4);
    EXPECT_EQ(window->EMailGrid->Col(), 1);
    EXPECT_EQ(window->EMailGrid->Row(), 0);
    EXPECT_EQ(Kinds(*window), (QStringList{"To:", "", "", ""}));
    window->AddRecipient(QStringLiteral("To:"), QStringLiteral("  ann@x.org "));
    window->AddRecipient(QStringLiteral("Cc:"), QStringLiteral("cy@x.org"));
    // The lower-case kind is kept as typed in the grid but still counts as To when the lists are
    // collected below.
    window->AddRecipient(QStringLiteral("to:"), QStringLiteral("Bob Ray <bob@x.org>"));
    // The move into the last row brought one more; the row reached took the kind above without an address.
    EXPECT_EQ(window->EMailGrid->RowCount(), 5);
    EXPECT_EQ(window->EMailGrid->Row(), 3);
    EXPECT_EQ(Kinds(*window), (QStringList{"To:", "Cc:", "to:", "to:", ""}));
    // Row 3 has the kind "to:" it took from above but no address, so it adds nothing to any list.
    window->CollectAllRecipients();
    EXPECT_EQ(window->ToList.ToStringList(), (QStringList{"To: ann@x.org", "   Bob Ray <bob@x.org>"}));
    EXPECT_EQ(window->CcList.ToStringList(), QStringList{"Cc: cy@x.org"});
    EXPECT_EQ(window->BccList.Count(), 0);
}

TEST_F(EmailComposeTest, KindCellsOpenTheKindMenuAndRowsFollowTheAddressAbove) {
    Run([&](TEmailComposeForm& w) {
        TStringGrid& grid = *w.EMailGrid;
        grid.SetCells(1, 0, QStringLiteral("ann@x.org"));
        // The handler clicks the Bcc item as soon as the popup shows, so the menu is dismissed
        // with that choice inside the FocusCell call below.
        runner->OnShown(QStringLiteral("PopupMenu"), [&](QWidget&) { w.BccItem->Click(); });
        // Focusing a kind cell opens the menu and then moves the cursor back to the address column
        // of the same row.
        grid.FocusCell(0, 0, true);
        EXPECT_EQ(grid.Col(), 1);
        EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("Bcc:"));
        // An empty kind cell opens nothing.
        grid.FocusCell(0, 2, true);
        // Only one popup has run, so focusing the empty kind cell of row 2 opened nothing.
        EXPECT_EQ(runner->Runs(), (std::vector<QString>{"EmailComposeForm", "PopupMenu"}));
        // Below an address the row takes the kind above; the last row brings one more.
        grid.FocusCell(1, 1, true);
        EXPECT_EQ(grid.Cells(0, 1), QStringLiteral("Bcc:"));
        grid.SetCells(1, 1, QStringLiteral("bob@x.org"));
        grid.FocusCell(1, 2, true);
        // Below an empty address the row needs a kind of its own.
        grid.FocusCell(1, 3, true);
        EXPECT_EQ(grid.Row(), 2);
        grid.SetCells(1, 2, QStringLiteral("cy@x.org"));
        grid.FocusCell(1, 3, true);
        EXPECT_EQ(grid.Row(), 3);
        EXPECT_EQ(Kinds(w), (QStringList{"Bcc:", "Bcc:", "Bcc:", "Bcc:", ""}));
        // Row 3 has a kind but an empty address, so row 4 cannot be entered either.
        grid.FocusCell(1, 4, true);
        EXPECT_EQ(grid.Row(), 3);
    });
}

TEST_F(EmailComposeTest, OneMatchCompletesInlineAndEnterKeepsTheSuggestion) {
    AddCard(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann@x.org"));
    AddCard(QStringLiteral("Bob"), QStringLiteral("Moss"), QStringLiteral("bob@x.org"));
    Run([&](TEmailComposeForm& w) {
        TInplaceEdit& editor = Type(w, QStringLiteral("an"));
        // The completion search waits for 1000 ms of timer time after typing; at 999 ms the editor
        // still holds only the typed text.
        timers.Advance(999);
        EXPECT_EQ(editor.Text(), QStringLiteral("an"));
        timers.Advance(1);
        EXPECT_EQ(w.Suggestion, QStringLiteral("Ann Lee <ann@x.org>"));
        EXPECT_EQ(editor.Text(), QStringLiteral("ann Lee <ann@x.org>"));
        EXPECT_EQ(editor.SelStart(), 2);
        EXPECT_EQ(editor.SelText(), QStringLiteral("n Lee <ann@x.org>"));
        EXPECT_FALSE(w.CompletionListBox->Visible());
        // Typing the suggested next character walks over it without a search.
        QTest::keyClick(&editor, Qt::Key_N);
        EXPECT_FALSE(w.Timer->Enabled());
        EXPECT_EQ(editor.Text(), QStringLiteral("ann Lee <ann@x.org>"));
        EXPECT_EQ(editor.SelText(), QStringLiteral(" Lee <ann@x.org>"));
        // Enter writes the suggestion in its own case into the cell and moves the cursor to the
        // next row.
        QTest::keyClick(&editor, Qt::Key_Return);
        EXPECT_EQ(w.EMailGrid->Cells(1, 0), QStringLiteral("Ann Lee <ann@x.org>"));
        EXPECT_EQ(w.EMailGrid->Row(), 1);
        // Without a completion on show Escape leaves the address alone (the last typed prefix was another row's).
        w.EMailGrid->SetCells(1, 1, QStringLiteral("cy@x.org"));
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_EQ(w.EMailGrid->Cells(1, 1), QStringLiteral("cy@x.org"));
        w.EMailGrid->SetCells(1, 1, QString());

        // Found by the address, the text still goes on from the typed length.
        Type(w, QStringLiteral("bob@"));
        timers.Advance(1000);
        EXPECT_EQ(w.EMailGrid->Cells(1, 1), QStringLiteral("bob@Moss <bob@x.org>"));
    });
}

TEST_F(EmailComposeTest, EnteringTheGridFillsAnEmptySubjectAndLeavingItActsAsEnter) {
    AddCard(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann@x.org"));
    Run([&](TEmailComposeForm& w) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The message body holds the focus when the window first shows.
        EXPECT_TRUE(w.MessageBody->hasFocus());
        w.SubjectEdit->Clear();
        w.EMailGrid->setFocus();
        EXPECT_EQ(w.SubjectEdit->Text(), QStringLiteral("Your booking"));
        TInplaceEdit& editor = Type(w, QStringLiteral("an"));
        ASSERT_TRUE(editor.hasFocus());
        timers.Advance(1000);
        // Moving the focus out of the grid commits the shown completion and moves to the next row,
        // as Enter does.
        w.MessageBody->setFocus();
        EXPECT_EQ(w.EMailGrid->Cells(1, 0), QStringLiteral("Ann Lee <ann@x.org>"));
        EXPECT_EQ(w.EMailGrid->Row(), 1);
        // Going from the grid to its editor is no leaving.
        w.EMailGrid->setFocus();
        EXPECT_EQ(w.EMailGrid->Row(), 1);
    });
}

TEST_F(EmailComposeTest, SeveralMatchesShowTheFirstAndTheListUnderTheRowAndEscapeRestoresTheTypedText) {
    AddCard(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann@x.org"));
    AddCard(QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("anna@x.org"));
    Run([&](TEmailComposeForm& w) {
        TInplaceEdit& editor = Type(w, QStringLiteral("an"));
        timers.Advance(1000);
        // With several matches the editor shows the typed text, then " >> " and the first match in
        // quotes, with the caret left after the typed part.
        EXPECT_EQ(editor.Text(), QStringLiteral("an >> \"Ann Lee <ann@x.org>\""));
        EXPECT_EQ(editor.SelStart(), 2);
        TListBox& list = *w.CompletionListBox;
        ASSERT_TRUE(list.Visible());
        EXPECT_EQ(list.Items().ToStringList(), (QStringList{"Ann Lee <ann@x.org>", "Anna Berg <anna@x.org>"}));
        const QRect row = QRect(w.EMailGrid->mapTo(list.parentWidget(), QPoint(0, 0)), w.EMailGrid->size());
        // The list is placed below the current row: its top lies between one and two default row
        // heights under the grid's top, with 4 pixels of slack, and its left edge starts 2 pixels
        // right of the kind column.
        EXPECT_GT(list.Top(), row.top() + w.EMailGrid->DefaultRowHeight());
        EXPECT_LT(list.Top(), row.top() + 2 * w.EMailGrid->DefaultRowHeight() + 4);
        EXPECT_EQ(list.Left(), row.left() + w.EMailGrid->ColWidths(0) + 2);

        // With the list showing the next search follows at once.
        QTest::keyClick(&editor, Qt::Key_N);
        EXPECT_EQ(w.Timer->Interval(), 1);
        timers.Advance(1);
        EXPECT_EQ(w.TypedPrefix, QStringLiteral("ann"));
        // Escape hides the list and puts back only what was typed, with the caret at its end.
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_FALSE(list.Visible());
        EXPECT_EQ(editor.Text(), QStringLiteral("ann"));
        EXPECT_EQ(editor.SelStart(), 3);

        // A deletion searches again at once and lists even a single match, here both.
        QTest::keyClick(&editor, Qt::Key_Backspace);
        EXPECT_EQ(w.Suggestion, QString());
        timers.Advance(1);
        EXPECT_EQ(editor.Text(), QStringLiteral("an"));
        ASSERT_TRUE(list.Visible());
        // Up from no selection takes the first, then wraps to the last.
        QTest::keyClick(&editor, Qt::Key_Up);
        QTest::keyClick(&editor, Qt::Key_Up);
        EXPECT_EQ(list.ItemIndex(), 1);
        EXPECT_EQ(w.EMailGrid->Row(), 0);
        QTest::keyClick(&editor, Qt::Key_Return);
        EXPECT_EQ(w.EMailGrid->Cells(1, 0), QStringLiteral("Anna Berg <anna@x.org>"));
        EXPECT_FALSE(list.Visible());
    });
}

TEST_F(EmailComposeTest, WithoutAToAddressNothingIsSentAndAFailedSendKeepsEverything) {
    // The file exists on disk so it can be attached and listed before the failed send.
    const QString plan = File(QStringLiteral("plan.pdf"), "plan");
    EXPECT_FALSE(Run([&](TEmailComposeForm& w) {
        // Only a Cc row exists at first, so the send stops before any connection with an
        // information message.
        w.EMailGrid->SetCells(0, 0, QStringLiteral("Cc:"));
        w.EMailGrid->SetCells(1, 0, QStringLiteral("cy@x.org"));
        w.SendToolButton->Click();
        EXPECT_EQ(testing_env::Messages().Texts().back(),
                  QStringLiteral("No \"To:\" recipient specified. Can not send email."));
        EXPECT_EQ(testing_env::Messages().Requests().back().type, mtInformation);

        w.EMailGrid->SetCells(0, 1, QStringLiteral("To:"));
        w.EMailGrid->SetCells(1, 1, QStringLiteral("Ann Lee <ann@x.org>"));
        w.MessageBody->SetText(QStringLiteral("Room 3"));
        w.SubjectEdit->SetText(QStringLiteral("Friday"));
        Attach(w, plan);
        // A port nothing listens on, so the connection is refused after the window has been filled
        // in.
        data.EMailSettings.Port = testing_smtp::FreePort();
        RunNextStatusDialog();
        w.SendMessageItem->Click();
        EXPECT_EQ(testing_env::Messages().Texts().back(),
                  QStringLiteral("Could not connect to host 127.0.0.1. Connection refused"));
        // After the failed send the window stays open with its recipients, body, subject and
        // attachments as they were, and the Run returns false.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.EMailGrid->Cells(1, 0), QStringLiteral("cy@x.org"));
        EXPECT_EQ(w.EMailGrid->Cells(1, 1), QStringLiteral("Ann Lee <ann@x.org>"));
        EXPECT_EQ(w.MessageBody->Text(), QStringLiteral("Room 3"));
        EXPECT_EQ(w.SubjectEdit->Text(), QStringLiteral("Friday"));
        EXPECT_EQ(w.AttachmentListBox->Items().ToStringList(), QStringList{"plan.pdf"});
        EXPECT_EQ(data.IdMessage.Attachments, QStringList{plan});
    }));
    EXPECT_TRUE(server.Messages().empty());
    // No card was saved for the address of a message that was never sent.
    EXPECT_TRUE(CardsWith(QStringLiteral("ann@x.org")).isEmpty());
    // What this window attached and did not send does not ride on the next message.
    window.reset();
    EXPECT_TRUE(data.IdMessage.Attachments.isEmpty());
}

TEST_F(EmailComposeTest, AnAddressBookFailureAfterTheSendIsShownOnceAndTheMessageCountsAsSent) {
    // This display name is longer than the address book can store, which is what makes saving the
    // card fail after the send.
    window->AddRecipient(QStringLiteral("To:"), QStringLiteral("Maximiliana-Josefinae Berg <mj@x.org>"));
    RunNextStatusDialog();
    EXPECT_TRUE(Run([&](TEmailComposeForm& w) { w.SendToolButton->Click(); }));
    ASSERT_EQ(server.Messages().size(), 1u);
    EXPECT_EQ(server.Messages()[0].rcptTos, QStringList{"mj@x.org"});
    const auto& requests = testing_env::Messages().Requests();
    // The send itself succeeded, so the save error is the only message shown, and it appears once.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, QStringLiteral("The field is too small to accept the amount of data you attempted to "
                                               "add. Try inserting or pasting less data."));
    // The failing save leaves no card behind, while the Run still returns true for the sent
    // message.
    EXPECT_TRUE(CardsWith(QStringLiteral("mj@x.org")).isEmpty());
}

TEST_F(EmailComposeTest, SendingWithoutASubjectAsksFirstAndNoKeepsTheWindow) {
    const QString question = QStringLiteral("This message has no subject. Send it anyway?");
    window->AddRecipient(QStringLiteral("To:"), QStringLiteral("ann@x.org"));
    EXPECT_TRUE(Run([&](TEmailComposeForm& w) {
        // A subject made only of spaces counts as no subject, just like an empty one.
        for (const char* subject : {"", "  "}) {
            SCOPED_TRACE(subject);
            testing_env::Messages().Clear();
            w.SubjectEdit->SetText(QLatin1String(subject));
            // No is queued before the click, so the question is answered inside it and the window
            // stays with nothing sent.
            testing_env::Messages().QueueAnswer(mrNo);
            w.SendToolButton->Click();
            EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{question});
            EXPECT_EQ(testing_env::Messages().Requests().back().type, mtConfirmation);
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(server.Messages().empty());
        }
        // Yes lets the send go on, and the status dialog is armed for it.
        testing_env::Messages().QueueAnswer(mrYes);
        RunNextStatusDialog();
        w.SendToolButton->Click();
    }));
    ASSERT_EQ(server.Messages().size(), 1u);
    // Messages were last cleared in the second loop pass, so the last text being the question
    // shows nothing was shown after the successful send.
    EXPECT_EQ(testing_env::Messages().Texts().back(), question) << "asked once more, and nothing after the send";
}

TEST_F(EmailComposeTest, ClosingOverATypedMessageAsksFirstAndAnUntouchedOneClosesAtOnce) {
    const QString question = QStringLiteral("This message has not been sent. Discard it?");
    // As the booking window opens it: the booking in the body is no typing.
    window->MessageBody->SetText(QStringLiteral("Room 3, Friday"));
    EXPECT_FALSE(Run([&](TEmailComposeForm& w) { w.Close(); }));
    EXPECT_TRUE(testing_env::Messages().Texts().empty());

    const std::pair<const char*, std::function<void(TEmailComposeForm&)>> typings[] = {
        {"body", [](TEmailComposeForm& w) { w.MessageBody->SetText(QStringLiteral("Room 3, Friday, 9:00")); }},
        {"subject", [](TEmailComposeForm& w) { w.SubjectEdit->SetText(QStringLiteral("Your room")); }},
    };
    for (const auto& [name, typing] : typings) {
        SCOPED_TRACE(name);
        testing_env::Messages().Clear();
        EXPECT_FALSE(Run([&](TEmailComposeForm& w) {
            typing(w);
            // The modal window closes once the handler that asked has returned.
            testing_env::Messages().QueueAnswer(mrNo);
            w.Close();
            // The close takes effect only after the handler that asked has returned, so events are
            // processed before the modal result is read.
            QApplication::processEvents();
            // Answering No leaves the modal result at mrNone, keeping the window open.
            EXPECT_EQ(w.ModalResult(), mrNone) << "kept open";
            testing_env::Messages().QueueAnswer(mrYes);
            w.Close();
            QApplication::processEvents();
            // Answering Yes discards the message and closes the window with mrCancel.
            EXPECT_EQ(w.ModalResult(), mrCancel);
        }));
        // Each pass asks the question twice, once per close, in the body pass as in the subject
        // pass.
        EXPECT_EQ(testing_env::Messages().Texts(), (std::vector<QString>{question, question}));
    }
}

TEST_F(EmailComposeTest, AttachmentsAreListedByNameAndDeletedFromTheMessage) {
    const QStringList files{File(QStringLiteral("a.txt"), "a"), File(QStringLiteral("b.txt"), "b"),
                            File(QStringLiteral("c.txt"), "c")};
    Run([&](TEmailComposeForm& w) {
        for (const QString& file : files) Attach(w, file);
        // The list shows only each file's name, in the order attached.
        EXPECT_EQ(w.AttachmentListBox->Items().ToStringList(), (QStringList{"a.txt", "b.txt", "c.txt"}));
        w.AttachmentListBox->SetSelected(0, true);
        w.DeleteAttachment->Click();
        EXPECT_EQ(w.AttachmentListBox->Items().ToStringList(), (QStringList{"b.txt", "c.txt"}));
        // Deleting the selected entry also removes its full path from the message's attachments,
        // keeping the rest in order.
        EXPECT_EQ(data.IdMessage.Attachments, files.mid(1));
    });
}

TEST_F(EmailComposeTest, ThePanelSearchesTheAddressBookAndADirectoryAndAddsThePickedCard) {
    AddCard(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann@x.org"), QStringLiteral("555 0101"),
            QStringLiteral("Acme"));
    AddCard(QStringLiteral("Bob"), QStringLiteral("Moss"), QStringLiteral("bob@x.org"));
    AddDirectory(QStringLiteral("Corp"));
    Run([&](TEmailComposeForm& w) {
        // The address book comes first in the box, followed by each directory by its name.
        EXPECT_EQ(w.AddressBookComboBox->Items().ToStringList(), (QStringList{"Address Book", "Corp"}));
        EXPECT_EQ(w.StatusBar->SimpleText(), QStringLiteral("Total Cards: 2"));
        // The first card's sub-items hold its company and its phone number.
        EXPECT_EQ(w.CardListView->Item(0).SubItem(1), QStringLiteral("Acme"));
        EXPECT_EQ(w.CardListView->Item(0).SubItem(2), QStringLiteral("555 0101"));
        w.SearchEdit->SetText(QStringLiteral("b"));
        timers.Advance(600);
        w.SearchEdit->SetText(QStringLiteral("bo"));
        timers.Advance(400);
        // After 600 ms of "b" and 400 ms more of "bo" the status bar counts the matches for "bo",
        // only Bob Moss.
        EXPECT_EQ(w.StatusBar->SimpleText(), QStringLiteral("1 matches found"));
        // The picked card is added as "First Last <address>" to the current row.
        w.AddToButton->Click();
        EXPECT_EQ(w.EMailGrid->Cells(1, 0), QStringLiteral("Bob Moss <bob@x.org>"));

        w.AddressBookComboBox->SetItemIndex(1);
        // The select handler is fired by hand after the index is set; switching to the directory
        // empties the card list until a search is made.
        ui::Fire(w.AddressBookComboBox->OnSelect, w.AddressBookComboBox);
        EXPECT_EQ(w.CardListView->ItemCount(), 0);
        w.SearchEdit->SetText(QStringLiteral("Lee"));
        timers.Advance(1000);
        // Captions comes from the data fixture; both entries are served by the slapd directory
        // added above.
        ASSERT_EQ(Captions(*w.CardListView), (std::vector<QString>{"Ann Lee", "Bob Lee"}));
        EXPECT_EQ(w.CardListView->Item(0).SubItem(0), QStringLiteral("ann@corp.example"));
        EXPECT_EQ(w.CardListView->Item(0).SubItem(2), QStringLiteral("555 0100"));
        // Cc adds to the next row and sets its kind to Cc.
        w.AddCcButton->Click();
        EXPECT_EQ(w.EMailGrid->Cells(0, 1), QStringLiteral("Cc:"));
        EXPECT_EQ(w.EMailGrid->Cells(1, 1), QStringLiteral("Ann Lee <ann@corp.example>"));
        // A directory that cannot be reached leaves the list as it was.
        data.LDAPServerList.Servers(0)->Port = testing_smtp::FreePort();
        w.SearchEdit->SetText(QStringLiteral("Bob"));
        timers.Advance(1000);
        EXPECT_EQ(w.CardListView->ItemCount(), 2);
    });
}

TEST_F(EmailComposeTest, ThePanelsVisibilityIsRememberedFromWindowToWindow) {
    EXPECT_TRUE(window->PanelLeft->Visible());
    // Hiding the panel is stored in the shared data, so the next form built from it starts with
    // the panel hidden.
    window->SpeedButton1->Click();
    window.reset();
    window = std::make_unique<TEmailComposeForm>(data);
    EXPECT_FALSE(window->PanelLeft->Visible());
    // The address tool button shows the panel again, and that too carries over to the next window.
    window->AddressToolButton->Click();
    EXPECT_TRUE(window->PanelLeft->Visible());
    window.reset();
    window = std::make_unique<TEmailComposeForm>(data);
    EXPECT_TRUE(window->PanelLeft->Visible());
}

// With TAVORIN_UI_SHOTS, the picture of docs/: the panel and a completion list showing.
TEST_F(EmailComposeTest, TheWindowShowsItsTextsWholeAtEachFont) {
    // The card with a long company name and a longer address gives the list and panel wide texts
    // to fit.
    AddCard(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann.lee@example.org"),
            QStringLiteral("555 0100"), QStringLiteral("Acme Travel"));
    AddCard(QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("anna@example.org"));
    AddCard(QStringLiteral("Bob"), QStringLiteral("Moss"), QStringLiteral("bob@example.org"));
    testing_env::AtEachTestFont([&] {
        // A form is built afresh for each test font, so each one lays out its texts at that font.
        TEmailComposeForm form(data);
        form.ClearRecipients();
        form.AddRecipient(QStringLiteral("To:"), QStringLiteral("smith@example.com"));
        form.MessageBody->SetText(QStringLiteral("Details for Booking Id: 12\nRoom A, Friday 9:00 - 11:00"));
        form.Show();
        QApplication::processEvents();
        Attach(form, File(QStringLiteral("floor plan.pdf"), "plan"));
        // Every text in the shown window must fit whole, and the attachment must not have scrolled
        // the recipient grid off its top row.
        testing_env::ExpectTextsWhole(form);
        EXPECT_EQ(form.EMailGrid->TopRow(), 0);
        // The list drops over the other controls, so it is only pictured.
        Type(form, QStringLiteral("an"));
        timers.Advance(1000);
        ASSERT_TRUE(form.CompletionListBox->Visible());
        testing_env::SaveShotWhenAsked(form);
        form.close();
    });
}

}  // namespace
}  // namespace address_book_window_test
