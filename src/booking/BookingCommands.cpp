// The booking window's commands on the stored booking: delete, attach, detach, print and e-mail.
#include "booking/BookingCommands.h"

#include "booking/BookingInfoList.h"
#include "booking/BookingOptionsForms.h"
#include "booking/DatabaseBusy.h"
#include "data/bookings/BookingEngine.h"
#include "data/bookings/BookingRecord.h"
#include "data/bookings/UDFField.h"
#include "data/bookings/WriteTransaction.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/ScreenService.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ProgressPanel.h"

#include <optional>

namespace {

// Carriage returns are used as line breaks in dialog text and between the lines of the group
// query.
const QString kCR = QStringLiteral("\r");
// A line of 60 dashes separates the header and each resource's block in the e-mail text.
const QString kSeparator = QString(60, u'-');
// History codes the commands write.
constexpr int kHistorySmtpEmail = 41;
// kHistoryMapiEmail is written after a MAPI send, and kHistorySmtpEmail after the window's own
// compose form sends.
constexpr int kHistoryMapiEmail = 42;

QString FieldText(const TDataSet& dataSet, const char* name) {
    return dataSet.FieldByName(QLatin1String(name)).AsString();
}

// A null field reads as 0, so a booking with no group id is treated the same as one with no group.
int IntegerField(const TDataSet& dataSet, const char* name) {
    const TField& field = dataSet.FieldByName(QLatin1String(name));
    return field.IsNull() ? 0 : static_cast<int>(field.AsInteger());
}

// A query on the connection; its parameters are those its lines name.
void Prepare(TADOQuery& query, TADOConnection& connection, const QStringList& lines) {
    query.SetConnection(&connection);
    query.SQL.SetStrings(lines);
}

// A booking as it is stored now, read by its id; without a row when it is gone.
class StoredBooking {
public:
    // The query runs at construction, and Found() reads the result from Eof, so an empty result
    // means the booking is no longer stored.
    StoredBooking(TADOConnection& connection, int bookingId) {
        Prepare(query_, connection, {QStringLiteral("select * from Bookings where BookingId = :BookingId")});
        query_.Parameters.ParamByName(QStringLiteral("BookingId")).SetValue(bookingId);
        query_.Open();
    }
    bool Found() const { return !query_.Eof(); }
    TADOQuery& Row() { return query_; }

private:
    TADOQuery query_;
};

}  // namespace

namespace booking {

// The custom columns are inserted before Reminder, so every column line before Reminder ends in a
// comma and Reminder, the last column, has none. A null field adds no line.
QStringList GroupBookingQueryLines(const TUDFField* udf1, const TUDFField* udf2) {
    QStringList lines{QStringLiteral("select BookingId, [Bookings].ResourceId, TypeName, ResourceName, ") + kCR +
                      QStringLiteral("   [Resources].Description as ResourceDescription,    [Bookings].Description "
                                     "as BookingDescription,") +
                      kCR +
                      QStringLiteral("   BookingStart, BookingEnd, Client, Email, Phone, Address, [Bookings].Notes,")};
    for (const TUDFField* udf : {udf1, udf2})
        // Bracketed: a custom column's name carries its label, which may hold blanks.
        if (udf) lines << QStringLiteral("   [Bookings].[") + udf->FieldName + QStringLiteral("],");
    lines << QStringLiteral("   [Bookings].Reminder") << QStringLiteral("from [Resources], [Bookings]")
          << QStringLiteral("where [Bookings].GroupBookingId = :GroupBookingId")
          << QStringLiteral("   and [Bookings].ResourceId = [Resources].ResourceId")
          << QStringLiteral("order by ResourceName, BookingStart, BookingEnd");
    return lines;
}

// A group id of 0 or less loads only the single booking. Otherwise every member of the group is
// loaded in the query's order: resource name, then start, then end.
void FillBookingInfoList(TData& data, TBookingInfoList& list, int groupBookingId, int bookingId) {
    if (groupBookingId <= 0) {
        StoredBooking booking(data.ADOConnection, bookingId);
        if (booking.Found()) list.LoadFromDataSet(booking.Row());
        return;
    }
    TADOQuery query;
    Prepare(query, data.ADOConnection, GroupBookingQueryLines(data.Udf1Field.get(), data.Udf2Field.get()));
    query.Parameters.ParamByName(QStringLiteral("GroupBookingId")).SetValue(groupBookingId);
    query.Open();
    for (; !query.Eof(); query.Next()) list.LoadFromDataSet(query);
}

// The end date is repeated only when the end falls on another day. A booking from 22:00 to 01:00
// the next day shows both dates, while 09:00 to 10:00 shows the date once.
QString DeleteBookingQuestion(const TDataSet& booking, const QString& time) {
    const TDateTime start = booking.FieldByName(QStringLiteral("BookingStart")).AsDateTime();
    const TDateTime end = booking.FieldByName(QStringLiteral("BookingEnd")).AsDateTime();
    const QString date = QStringLiteral("mmm d yyyy");
    QString text = QStringLiteral("Delete booking ") + QString::number(IntegerField(booking, "BookingId")) + kCR + kCR +
                   QStringLiteral("Client: ") + FieldText(booking, "Client") + kCR + FormatDateTime(date, start) +
                   u' ' + FormatDateTime(time, start) + QStringLiteral(" - ");
    // Casting to a whole number compares the day parts of the two date-times.
    if (static_cast<qint64>(DateOf(start)) != static_cast<qint64>(DateOf(end)))
        text += FormatDateTime(date, end) + u' ';
    return text + FormatDateTime(time, end) + kCR;
}

void BuildBookingEmailText(const TBookingInfoList& list, const TEmailBookingOptions& options, const TUDFField* udf1,
                           const TUDFField* udf2, int groupBookingId, const QString& timeFormat, TStrings& lines) {
    // add writes its line and then a blank line. The booking date lines call lines.Add directly,
    // so they stay together with no gaps between them.
    const auto add = [&lines](const QString& line) {
        lines.Add(line);
        lines.Add(QString());
    };
    lines.Add(QString());
    lines.Add(kSeparator);
    // A single booking takes its id from the first list item, and an empty list leaves the id
    // blank.
    if (groupBookingId < 1)
        add(QStringLiteral("Details for Booking Id: ") +
            (list.Count() > 0 ? QString::number(list.GetItem(0).BookingId) : QString()));
    else add(QStringLiteral("Details for Group Booking Id: ") + QString::number(groupBookingId));
    for (int i = 0; i < list.Count(); ++i) {
        const TBookingInfoItem& item = list.GetItem(i);
        add(item.ResourceDescription.isEmpty() ? item.ResourceName
                                               : item.ResourceName + QStringLiteral(" - ") + item.ResourceDescription);
        for (int b = 0; b < item.BookingIds.Count(); ++b)
            lines.Add(BookingDatesText(item.Starts.GetItem(b), item.Ends.GetItem(b), timeFormat) +
                      QStringLiteral("    Id: ") + QString::number(item.BookingIds.GetItem(b)));
        lines.Add(QString());
        add(QStringLiteral("Client:  ") + item.Client);
        if (options.InclEmail) add(QStringLiteral("Email: ") + item.Email);
        if (options.InclPhone) add(QStringLiteral("Phone:   ") + item.Phone);
        if (options.InclAddress) add(QStringLiteral("Address:   ") + item.Address);
        if (udf1 && options.InclUDF1) add(udf1->Caption + QStringLiteral(":   ") + item.Udf1Value.toString());
        if (udf2 && options.InclUDF2) add(udf2->Caption + QStringLiteral(":   ") + item.Udf2Value.toString());
        if (options.InclDescription) add(QStringLiteral("Description: ") + item.Description);
        if (options.InclNotes) add(QStringLiteral("Notes: ") + item.Notes);
        if (options.InclReminder) add(QStringLiteral("Reminder: ") + item.Reminder);
        if (options.InclResourceNotes) add(QStringLiteral("Resource Notes: ") + item.ResourceNotes);
        if (options.InclResourceFeatures) add(QStringLiteral("Resource Features: ") + item.ResourceFeatures);
        lines.Add(kSeparator);
    }
}

// The text passes nullptr as the earlier record, so it describes the whole booking as it is now,
// trimmed.
QString ChangedByOtherNote(TData& data, const TBookingRecord& now) {
    return QStringLiteral("Booking %1 was changed by another user after you opened it. It now reads:\r\r%2")
        .arg(now.BookingId)
        .arg(now.DescribeChanges(nullptr, data.ResourceShadowTable).trimmed());
}

QString DeletedByOtherNote(qint32 bookingId) {
    return QStringLiteral("Booking %1 was deleted by another user after you opened it.").arg(bookingId);
}

}  // namespace booking

TBookingCommands::TBookingCommands(TData& data, TSQLData& sqlData) : data_(data), sqlData_(sqlData) {}

TBookingCommands::~TBookingCommands() = default;

// The group id is read fresh from the stored row each time, giving 0 if the booking is gone or has
// no group.
int TBookingCommands::CurrentGroupId() const {
    StoredBooking booking(data_.ADOConnection, BookingId);
    return booking.Found() ? IntegerField(booking.Row(), "GroupBookingId") : 0;
}

// With no hook set the command always goes on. Only a Cancelled answer stops it, so any other
// answer proceeds.
bool TBookingCommands::Proceed(bool onlyExisting) {
    if (!Hooks.SaveBeforeProceeding) return true;
    return Hooks.SaveBeforeProceeding(onlyExisting) != booking::ProceedAnswer::Cancelled;
}

QString TBookingCommands::Udf1Caption() const { return data_.Udf1Field ? data_.Udf1Field->Caption : QString(); }

QString TBookingCommands::Udf2Caption() const { return data_.Udf2Field ? data_.Udf2Field->Caption : QString(); }

// Delete.

bool TBookingCommands::DeleteBookings() {
    // LastAction is cleared first, so any failed or cancelled delete leaves it unset.
    LastAction.reset();
    if (data_.CurrentUserId().isEmpty()) {
        ShowInformation(QStringLiteral("User identification is blank. The booking cannot be updated."));
        return false;
    }
    // The booking is read again from the database, so the trans, group, owner and permission
    // checks use its stored values.
    StoredBooking stored(data_.ADOConnection, BookingId);
    if (!stored.Found()) {
        // The views no longer hold it either.
        Changed = true;
        MessageDlg(booking::DeletedByOtherNote(BookingId), mtWarning, {mbOK});
        return false;
    }
    const TDataSet& booking = stored.Row();
    if (!sqlData_.CanWriteResourceBookings(IntegerField(booking, "ResourceId"), true, FieldText(booking, "Owner"))) {
        ShowMessage(data::PermissionRefusal(QStringLiteral("You are not allowed to delete this booking")));
        return false;
    }
    QList<int> ids;
    // ids receives either the bookings picked in the group form or this booking alone.
    if (CheckBookingDeletable(booking, ids) != DeleteCheck::Proceed) return false;
    try {
        rtl::HourGlass hourGlass;
        std::optional<ui::ProgressPanel> panel;
        // A progress panel is shown only when more than one booking is deleted. It is destroyed
        // when the try block ends, whether or not an exception is thrown.
        if (ids.size() > 1) panel.emplace(Window, QStringLiteral("Deleting group bookings..."));
        if (!DeleteChosenBookings(ids)) return false;
    } catch (const std::exception& e) {
        // Rolled back whole: every booking is still there.
        if (booking::TellIfDatabaseBusy(e)) return false;
        throw;
    }
    LastAction = data::HistoryCode::BookingDeleted;
    Changed = true;
    return true;
}

bool TBookingCommands::ConfirmDelete(const TDataSet& booking) {
    return MessageDlg(booking::DeleteBookingQuestion(booking, data_.GetTimeFormat()), mtConfirmation,
                      {mbOK, mbCancel}) == mrOk;
}

// Cancelled is returned for a transaction booking, a refused prompt or a closed form, and ids is
// then left unset.
TBookingCommands::DeleteCheck TBookingCommands::CheckBookingDeletable(const TDataSet& booking, QList<int>& ids) {
    const int bookingId = BookingId;
    if (booking.FieldByName(QStringLiteral("Trans")).AsBoolean()) {
        ShowInformation(QStringLiteral("Booking Id ") + QString::number(bookingId) +
                        QStringLiteral(" is a transaction booking and can not be modified."));
        return DeleteCheck::Cancelled;
    }
    const int groupId = IntegerField(booking, "GroupBookingId");
    // The group path runs only outside single-booking mode and for a booking that has a group.
    if (!SingleBookingMode && groupId != 0) {
        TADOQuery count;
        Prepare(count, data_.ADOConnection,
                {QStringLiteral("select count(*) as Members from Bookings where GroupBookingId = :GroupBookingId")});
        count.Parameters.ParamByName(QStringLiteral("GroupBookingId")).SetValue(groupId);
        count.Open();
        // The count includes this booking, so a group of one never opens the group booking form.
        const int members = IntegerField(count, "Members");
        count.Close();
        // A missing hook is treated as Cancel.
        const booking::GroupAnswer answer =
            Hooks.ShowGroupForm
                ? Hooks.ShowGroupForm(QStringLiteral("Delete booking"),
                                      QStringLiteral("This booking belongs to a group booking. Do you want to delete "
                                                     "any of the group bookings?"))
                : booking::GroupAnswer::Cancel;
        if (answer == booking::GroupAnswer::Cancel) return DeleteCheck::Cancelled;
        // When the answer is Yes and there are other members, the group form fills ids. When the
        // answer is No, or the group has one member, only this booking is deleted after a
        // confirmation.
        if (members > 1 && answer == booking::GroupAnswer::Yes) {
            bool listChanged = false;
            if (!Hooks.GroupBookingForm || !Hooks.GroupBookingForm(groupId, bookingId, ReadOnly, ids, listChanged))
                return DeleteCheck::Cancelled;
            if (listChanged) Changed = true;
            return DeleteCheck::Proceed;
        }
        if (!ConfirmDelete(booking)) return DeleteCheck::Cancelled;
        ids = {bookingId};
        return DeleteCheck::Proceed;
    }
    if (!ConfirmDelete(booking)) return DeleteCheck::Cancelled;
    // On this path write permission is checked again after the user confirms.
    if (!sqlData_.CanWriteResourceBookings(IntegerField(booking, "ResourceId"), true, FieldText(booking, "Owner")))
        return DeleteCheck::Cancelled;
    ids = {bookingId};
    return DeleteCheck::Proceed;
}

bool TBookingCommands::DeleteChosenBookings(const QList<int>& ids) {
    data::BookingEngine engine = data_.Engine();
    const auto mayDeleteTask = [this](const QString& owner) { return sqlData_.CanWriteTask(true, owner); };
    // The window's own booking must still be what it read, or be what the user was shown and agreed to delete.
    std::unique_ptr<TBookingRecord> shown;
    // Only the window's own booking, if it is among ids, is compared with the values the window
    // read.
    const TBookingRecord* read = ReadRecord && ids.contains(ReadRecord->BookingId) ? ReadRecord : nullptr;
    // The bookings the user kept after being shown another user's change to them.
    QList<int> kept;
    // Each pass runs every delete in one transaction. A pass that meets a changed booking asks the
    // user and runs again, and a pass without one commits and returns.
    for (;;) {
        bool deleted = false;
        bool gone = false;
        // Told once the deletes are on disk, so that nobody waits for the file while a message is open.
        QStringList refusals;
        std::optional<int> changed;
        {
            // The chosen bookings go together: a failure or a kill part way leaves every one of them in place.
            data::WriteTransaction all(data_.ADOConnection);
            for (const int id : ids) {
                // A booking the user chose to keep is skipped in every later pass.
                if (kept.contains(id)) continue;
                const TBookingRecord* own = read && read->BookingId == id ? read : nullptr;
                // Only the window's own booking is given stillAsRead, so the other group members
                // are deleted whatever their current values.
                const auto stillAsRead = [own](const TBookingRecord& stored) { return stored.SameValues(*own); };
                const data::DeleteOutcome outcome = own ? engine.DeleteBooking(id, mayDeleteTask, stillAsRead)
                                                        : engine.DeleteBooking(id, mayDeleteTask);
                // The break leaves the loop before Commit, so this pass deletes nothing and only
                // the first changed booking is reported.
                if (outcome.Result == data::DeleteResult::ChangedByOther) {
                    changed = id;
                    break;
                }
                if (outcome.Result == data::DeleteResult::Deleted) deleted = true;
                if (outcome.Result == data::DeleteResult::TaskRefused)
                    refusals
                        << QStringLiteral("Booking Id: ") + QString::number(id) + QStringLiteral(" not deleted. ") +
                               QStringLiteral(
                                   "You do not have sufficient authorization to delete its associated task id: .") +
                               QString::number(outcome.TaskId);
                // gone is tracked only for the window's own booking, which is the one the warning
                // below names.
                if (own && outcome.Result == data::DeleteResult::Gone) gone = true;
            }
            // Without a commit, leaving this scope discards the whole pass.
            if (!changed) all.Commit();
        }
        if (changed) {
            // Nothing was deleted: the user decides about the changed booking with the file free, and the
            // deletes run again.
            shown = data_.ReadBooking(*changed);
            // Yes makes the shown record the new reference, so the next pass deletes the booking
            // only if it still matches what the user saw. No adds it to kept.
            if (shown &&
                MessageDlg(booking::ChangedByOtherNote(data_, *shown) + QStringLiteral("\r\rDelete it as it is now?"),
                           mtConfirmation, {mbYes, mbNo}) == mrYes)
                read = shown.get();
            else if (shown) kept << *changed;
            // A booking deleted meanwhile is found gone by the next run, which says so.
            continue;
        }
        for (const QString& refusal : refusals) ShowMessage(refusal);
        if (gone) {
            // The views no longer hold it either.
            Changed = true;
            MessageDlg(booking::DeletedByOtherNote(read->BookingId), mtWarning, {mbOK});
        }
        // The result is true if anything was deleted, or if nothing was kept and the own booking
        // was not gone. So a single booking the user kept returns false, and one kept of two with
        // the other deleted returns true.
        return deleted || (kept.isEmpty() && !gone);
    }
}

// Attach and detach.

void TBookingCommands::RelocateAfterGroupChange(int bookingId) {
    // The booking is looked up again after the change; if it is missing the user is told, and the
    // hook runs in either case.
    if (!StoredBooking(data_.ADOConnection, bookingId).Found())
        ShowInformation(QStringLiteral("Error - BookingId ") + QString::number(bookingId) +
                        QStringLiteral(" no longer exists."));
    if (Hooks.GroupMembershipChanged) Hooks.GroupMembershipChanged();
}

void TBookingCommands::AttachItemClick() {
    if (!Proceed(false)) return;
    const int bookingId = BookingId;
    const int currentGroup = CurrentGroupId();
    if (currentGroup != 0 &&
        MessageDlg(QStringLiteral("This booking already belongs to Group Booking Id ") + QString::number(currentGroup) +
                       QStringLiteral(". Do you want to remove it from existing group booking and attach to another?"),
                   mtInformation, {mbYes, mbNo}) == mrNo)
        return;
    QString text;
    // InputQuery returns false when the user cancels, and the command then stops.
    if (!InputQuery(QStringLiteral("Attach to Group Booking"), QStringLiteral("Enter Group Booking Id"), text)) return;
    text = text.trimmed();
    int entered = 0;
    if (text.isEmpty()) {
        ShowInformation(QStringLiteral("Group Booking Id must not be blank."));
        return;
    }
    // The trimmed text must parse as an integer greater than 0 before the engine is called.
    if (!TryStrToInt(text, entered)) {
        ShowInformation(u'"' + text + QStringLiteral("\" is not an integer."));
        return;
    }
    if (entered <= 0) {
        ShowInformation(QStringLiteral("Group Booking Id must be greater than 0."));
        return;
    }

    // Only GroupNotFound is reported here, and the relocation runs after every result.
    if (data_.Engine().AttachToGroup(bookingId, entered) == data::AttachResult::GroupNotFound)
        ShowInformation(QStringLiteral("Group Booking Id ") + text + QStringLiteral(" does not exist."));
    RelocateAfterGroupChange(bookingId);
}

void TBookingCommands::DetachItemClick() {
    if (!Proceed(false)) return;
    const int bookingId = BookingId;
    // The group id shown in the question is read fresh from the stored booking.
    if (MessageDlg(QStringLiteral("Are you sure you want to detatch this booking from Group Booking ") +
                       QString::number(CurrentGroupId()),
                   mtInformation, {mbYes, mbNo}) == mrNo)
        return;
    data_.Engine().DetachFromGroup(bookingId);
    RelocateAfterGroupChange(bookingId);
}

// Print and e-mail.

bool TBookingCommands::AskIncludeGroup(const QString& caption, int groupId, bool& includeGroup) {
    // A false result means the user cancelled. A booking with no group returns true without asking
    // and leaves includeGroup false.
    includeGroup = false;
    if (groupId <= 0) return true;
    const booking::GroupAnswer answer =
        Hooks.ShowGroupForm
            ? Hooks.ShowGroupForm(caption, QStringLiteral("This booking belongs to a group booking. Do "
                                                          "you want to include any of the group bookings?"))
            : booking::GroupAnswer::Cancel;
    if (answer == booking::GroupAnswer::Cancel) return false;
    includeGroup = answer == booking::GroupAnswer::Yes;
    return true;
}

void TBookingCommands::PrintItemClick(bool preview) {
    if (!Proceed(false)) return;
    const int groupId = CurrentGroupId();
    bool includeGroup = false;
    if (!AskIncludeGroup(QStringLiteral("Print booking"), groupId, includeGroup)) return;
    TBookingInfoList list(data_);
    // A group id of -1 makes FillBookingInfoList load only this booking.
    booking::FillBookingInfoList(data_, list, includeGroup ? groupId : -1, BookingId);
    // The print options are created on first use and kept for later prints and for the options
    // form.
    if (!PrintOptions) PrintOptions = std::make_unique<TPrintBookingOptions>();
    booking::BookingDetailsPrint print;
    print.List = &list;
    print.GroupBookingId = includeGroup ? groupId : -1;
    print.DeviceType = preview ? QStringLiteral("Screen") : QStringLiteral("Printer");
    print.Options = PrintOptions.get();
    print.DocumentTitle = QStringLiteral("Tavorin Booking");
    print.DatabaseTitle = data_.GetDatabaseTitle();
    if (Hooks.PrintBookingDetails) Hooks.PrintBookingDetails(print);
    if (Hooks.BookingPrinted) Hooks.BookingPrinted();
}

void TBookingCommands::PrintOptionsItemClick() {
    if (!PrintOptions) PrintOptions = std::make_unique<TPrintBookingOptions>();
    TBookingInfoPrintOptionsForm form(nullptr, Printers);
    form.PrintOptions = PrintOptions.get();
    form.SetUdf1Caption(Udf1Caption());
    form.SetUdf2Caption(Udf2Caption());
    // The data module's printer is the report engine's; without the engine there is none to choose.
    TppPrinter* reportPrinter = Printers.CreatePrinter ? data_.GetReportPrinter() : nullptr;
    if (reportPrinter) {
        if (Printers.GetPrinterNames) form.SetPrinterNames(Printers.GetPrinterNames(*reportPrinter));
        if (Printers.GetPrinterName) form.SetPrinterName(Printers.GetPrinterName(*reportPrinter));
        form.AssignPrinter(*reportPrinter);
    }
    // The printer settings are applied only when the form closes with Ok and a report printer
    // exists.
    if (form.ShowModal() != mrOk || !reportPrinter) return;
    if (Printers.SetPrinterName) Printers.SetPrinterName(*reportPrinter, form.GetPrinterName());
    if (form.Printer() && Printers.CopyReportPrinter) Printers.CopyReportPrinter(*form.Printer(), *reportPrinter);
}

// The e-mail options are created and loaded once, on first use, and the same object is used
// afterwards.
TEmailBookingOptions& TBookingCommands::StoredEmailOptions() {
    if (!EmailOptions) {
        EmailOptions = std::make_unique<TEmailBookingOptions>();
        EmailOptions->Load();
    }
    return *EmailOptions;
}

// The form edits a copy of the options, so the stored options change only when the form closes
// with Ok.
int TBookingCommands::EditEmailOptions() {
    TBookingInfoEmailOptionsForm form(nullptr);
    form.Options().Assign(StoredEmailOptions());
    form.SetUdf1Caption(Udf1Caption());
    form.SetUdf2Caption(Udf2Caption());
    if (form.ShowModal() != mrOk) return mrCancel;
    // EmailOptions is non-null here because StoredEmailOptions created it when the form was
    // filled.
    EmailOptions->Assign(form.Options());
    return mrOk;
}

void TBookingCommands::BuildBookingEmailText(const TBookingInfoList& list, int groupBookingId, TStrings& lines) {
    booking::BuildBookingEmailText(list, StoredEmailOptions(), data_.Udf1Field.get(), data_.Udf2Field.get(),
                                   groupBookingId, data_.GetTimeFormat(), lines);
}

void TBookingCommands::ComposeItemClick() {
    if (ReadOnly) {
        ShowInformation(QStringLiteral("Can not send email because you have read only access."));
        return;
    }
    if (!Proceed(false)) return;
    // The settings wizard is offered only when MAPI is off and SMTP is not configured, and
    // declining or a failed wizard ends the command.
    if (!data_.UseMAPI && !data_.IsSmtpConfigured() &&
        (MessageDlg(QStringLiteral("You must enter your email settings before you can send email.") + kCR +
                        QStringLiteral("Would you like to enter them now?"),
                    mtInformation, {mbOK, mbCancel}) != mrOk ||
         !data_.RunEmailSettingsWizard()))
        return;
    if (!data_.InternetConnected()) {
        ShowInformation(QStringLiteral("Could not connect to the Internet. No email has been sent."));
        return;
    }
    const int groupId = CurrentGroupId();
    bool includeGroup = false;
    if (!AskIncludeGroup(QStringLiteral("Email booking"), groupId, includeGroup)) return;
    if (StoredEmailOptions().ShowBeforeSending && EditEmailOptions() != mrOk) return;

    const int bookingId = BookingId;
    StoredBooking stored(data_.ADOConnection, bookingId);
    // The recipient comes from the stored row. If the booking is gone the address is empty, and
    // the MAPI path then adds no To recipient.
    const QString email = stored.Found() ? FieldText(stored.Row(), "Email") : QString();
    TStringList body;
    {
        rtl::HourGlass hourGlass;
        TBookingInfoList list(data_);
        booking::FillBookingInfoList(data_, list, includeGroup ? groupId : -1, bookingId);
        // The body uses the same group choice as the list, so the header names the group only when
        // the group was included.
        BuildBookingEmailText(list, includeGroup ? groupId : -1, body);
    }
    const TEMailSettings& settings = data_.EMailSettings;
    if (data_.UseMAPI) {
        booking::MapiMessage message;
        if (!email.isEmpty()) message.Recipients.append({booking::MapiMessage::To, email});
        message.OriginatorName = settings.SenderName;
        message.OriginatorAddress = settings.SenderAddress;
        message.ReplyTo = settings.ReplyTo;
        if (settings.BCCSender) message.Recipients.append({booking::MapiMessage::Bcc, settings.SenderAddress});
        if (settings.BCCOther) message.Recipients.append({booking::MapiMessage::Bcc, settings.BCCOtherAddress});
        message.Subject = settings.Subject;
        message.Body = body.Text();
        // History is written only when the hook exists and reports a successful send, and the MAPI
        // path never reaches the compose form.
        if (Hooks.MapiSendMail && Hooks.MapiSendMail(message))
            data_.AddHistory(bookingId, -1, kHistoryMapiEmail, data_.CurrentUserId(),
                             QStringLiteral("Mapi email compose"));
        return;
    }
    // The compose form receives the booking's address and the body lines, and history is recorded
    // only if it reports that the message was sent.
    if (Hooks.EmailComposeForm && Hooks.EmailComposeForm(email, body.ToStringList()))
        data_.AddHistory(bookingId, -1, kHistorySmtpEmail, data_.CurrentUserId(), QStringLiteral("Tavorin email sent"));
}
