// The compose window's sending: the recipient lists from the grid, the send, the named recipients added to the
// address book, and the attachments on the outgoing message.
#include "data/module/DataModule.h"
#include "mail/EmailComposeForm.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StringGrid.h"

#include <QFileInfo>

namespace {

// Everything up to and including the first ":" of the list's first entry goes; the rest is trimmed.
void StripKind(TStrings& list) {
    // An empty list is left as it is.
    if (list.Count() == 0) return;
    const QString first = list.Strings(0);
    list.Put(0, first.mid(first.indexOf(u':') + 1).trimmed());
}

}  // namespace

// Rebuilds the To, Cc and Bcc lists from scratch on each call. Column 0 holds the kind and column
// 1 the address. For example, grid rows ("TO:", "x@y"), ("cc:", ""), ("To:", "z@w") give ToList
// "To: x@y", "   z@w" and an empty CcList. The kind must match "To:", "Cc:" or "Bcc:" exactly
// apart from case, so "To" without the colon is ignored.
void TEmailComposeForm::CollectAllRecipients() {
    const std::pair<const char*, TStringList*> lists[] = {{"To:", &ToList}, {"Cc:", &CcList}, {"Bcc:", &BccList}};
    for (const auto& [kind, list] : lists) {
        list->Clear();
        const QString kindText = QString::fromLatin1(kind);
        for (int row = 0; row < EMailGrid->RowCount(); ++row) {
            const QString address = EMailGrid->Cells(1, row);
            if (EMailGrid->Cells(0, row).compare(kindText, Qt::CaseInsensitive) != 0 || address.isEmpty()) continue;
            // Only the first entry carries the kind label. Every later entry is indented by three
            // spaces instead, which is why StripKind touches only entry 0.
            list->Add((list->Count() == 0 ? kindText + u' ' : QStringLiteral("   ")) + address);
        }
    }
}

void TEmailComposeForm::SendMessageItemClick() {
    // The lists are rebuilt before every check, so an aborted send leaves nothing half-stripped
    // for the next attempt.
    CollectAllRecipients();
    if (ToList.Count() == 0) {
        MessageDlg(QStringLiteral("No \"To:\" recipient specified. Can not send email."), mtInformation, {mbOK});
        return;
    }
    if (SubjectEdit->Text().trimmed().isEmpty() &&
        MessageDlg(QStringLiteral("This message has no subject. Send it anyway?"), mtConfirmation, {mbYes, mbNo}) !=
            mrYes)
        return;
    // Labels are stripped only after both checks pass, just before the lists go to SendMail.
    for (TStringList* list : {&ToList, &CcList, &BccList}) StripKind(*list);
    // The body is sent with one extra empty line at the end.
    BodyLines.SetStrings(MessageBody->Lines().ToStringList() << QString());
    // If SendMail fails, the window stays open. Sent and the attachments are left unchanged.
    if (!data_.SendMail(data_.EMailSettings, &ToList, &CcList, &BccList, SubjectEdit->Text(), net::mpNormal,
                        ReturnReceiptItem->Checked(), BodyLines))
        return;
    // The server has the message: it counts as sent whatever happens to the address book, so that it is
    // recorded and nobody sends it twice.
    Sent = true;
    // Clearing the record of this window's attachments means a later DropUnsentAttachments removes
    // nothing from the sent message.
    attached_.clear();
    try {
        // Any exception from the address book goes to the application's handler, so the window
        // still closes with mrOk.
        for (const TStringList* list : {&ToList, &CcList, &BccList}) AddRecipientsToAddressBook(*list);
    } catch (...) {
        Application->HandleException(this);
    }
    SetModalResult(mrOk);
}

void TEmailComposeForm::AddRecipientsToAddressBook(const TStrings& list) {
    for (int i = 0; i < list.Count(); ++i) {
        const QString entry = list.Strings(i);
        const qsizetype open = entry.indexOf(u'<');
        if (open < 0) continue;
        const QString name = entry.left(open).trimmed();
        const qsizetype close = entry.indexOf(u'>', open + 1);
        if (name.isEmpty() || close < 0) continue;
        data_.AddressBook->AddAddress(name, entry.mid(open + 1, close - open - 1).trimmed());
    }
}

void TEmailComposeForm::AttachFile() {
    if (!OpenDialog->Execute()) return;
    const QString file = OpenDialog->FileName();
    if (file.isEmpty()) return;
    // The full path goes both into the message and into attached_. That way DropUnsentAttachments
    // can later take back only the files added in this window.
    data_.IdMessage.Attachments << file;
    attached_ << file;
    RefreshAttachmentList();
}

void TEmailComposeForm::DeleteAttachmentClick() {
    QStringList& attachments = data_.IdMessage.Attachments;
    // Walks the list box from the end, matching each selected row to the first attachment whose
    // file name (not full path) equals the row text.
    for (int i = AttachmentListBox->Count() - 1; i >= 0; --i) {
        if (!AttachmentListBox->Selected(i)) continue;
        const QString name = AttachmentListBox->Items().Strings(i);
        for (qsizetype j = 0; j < attachments.size(); ++j) {
            if (QFileInfo(attachments[j]).fileName() != name) continue;
            // removeOne does nothing for files that were attached before this window added any.
            attached_.removeOne(attachments[j]);
            attachments.removeAt(j);
            break;
        }
    }
    RefreshAttachmentList();
}

// The list shows file names only, in the message's attachment order, so its row indices follow
// data_.IdMessage.Attachments.
void TEmailComposeForm::RefreshAttachmentList() {
    AttachmentListBox->Clear();
    for (const QString& file : data_.IdMessage.Attachments) AttachmentListBox->Items().Add(QFileInfo(file).fileName());
}

// Takes back from the message one occurrence of each path this window attached, then forgets them.
void TEmailComposeForm::DropUnsentAttachments() {
    for (const QString& file : attached_) data_.IdMessage.Attachments.removeOne(file);
    attached_.clear();
}
