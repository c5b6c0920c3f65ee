// The group booking list: its modes, rows, counts, column widths and commands.
#include "booking/GroupBooking.h"

#include "core/util/DvRegistry.h"
#include "core/util/VersionHistory.h"
#include "data/bookings/BookingRecord.h"
#include "data/bookings/Trans.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/ListView.h"
#include "util/DvFormUtils.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>

namespace {

// Registry keys for the saved column widths and window position; both are opened through
// VersionHistory or TDvFormPosition.
const QString kColWidthsKey = QStringLiteral("\\Forms\\GB\\ColWidths");
const QString kWindowKey = QStringLiteral("\\Forms\\GB\\Window");
constexpr int kButtonGap = 12;
// The buttons' width when the window has room for them.
constexpr int kButtonWidth = 130;

// How one mode shows the window: its caption, the Ok and Cancel captions, and which of the Edit,
// Delete, Select All and Select Original buttons are visible.
struct ModeLook {
    const char* caption;
    // The Ok button's caption, empty when it is hidden; the Cancel button's likewise.
    const char* ok;
    const char* cancel;
    bool edit, remove, selectAll, selectOriginal;
};

// The print job's name: the title, and the database's title after it when there is one.
QString FormatDocumentName(const QString& title, const QString& databaseTitle) {
    // For example, "Title" with "Main" gives "Title - Main", and an empty database title gives
    // just "Title".
    return databaseTitle.isEmpty() ? title : title + QStringLiteral(" - ") + databaseTitle;
}

// Modes 1 to 7 pick rows 1 to 7 of the table. Any value outside that range is clamped, so 0 uses
// the first row and 9 uses the last.
const ModeLook& LookOf(int mode) {
    static const ModeLook looks[] = {
        {"Select group bookings to update", "&Update", "&Cancel", false, false, true, true},
        {"Select group bookings to delete", "&Delete", "&Cancel", false, false, true, true},
        {"Repeat booking results", "&Ok", "&Cancel", false, false, false, false},
        {"Group Bookings", "&Close", "", true, false, false, true},
        {"Group booking update results", "&Accept", "&Cancel", true, false, true, false},
        {"Choose Booking to View", "", "&Close", true, false, false, false},
        {"Choose Booking to Delete", "", "&Cancel", false, true, false, false},
    };
    return looks[std::clamp(mode, 1, 7) - 1];
}

}  // namespace

namespace booking {

// A 300 by 100 panel centred on the client area; a 760 by 300 client puts it at (230, 100). The
// panel is freed when the BusyPanel is destroyed.
BusyPanel::BusyPanel(TForm& form, const QString& caption) : panel_(std::make_unique<TPanel>(form.ClientArea())) {
    panel_->SetCaption(caption);
    panel_->SetBounds((form.ClientWidth() - 300) / 2, (form.ClientHeight() - 100) / 2, 300, 100);
    panel_->Show();
    panel_->raise();
    // repaint paints at once, so the caption shows even while the caller keeps the event loop
    // busy.
    panel_->repaint();
}

BusyPanel::~BusyPanel() = default;

}  // namespace booking

// UpdateCounts matches these texts after lowercasing them, so changing "Conflict", "Denied",
// "Error", "Changed" or "Deleted" changes the counts.
QString BookingStatusText(int status) {
    using data::BookingStatus;
    switch (static_cast<BookingStatus>(status)) {
        case BookingStatus::Ok: return QStringLiteral("Ok");
        case BookingStatus::Original: return QStringLiteral("Original");
        case BookingStatus::Conflict: return QStringLiteral("Conflict");
        case BookingStatus::TryLater: return QStringLiteral("Try later");
        case BookingStatus::NoRight:
        case BookingStatus::BeyondLimit: return QStringLiteral("Denied");
        case BookingStatus::Error: return QStringLiteral("Error");
        // Another user's change or delete since the list was shown: this update left it alone.
        case BookingStatus::ChangedByOther: return QStringLiteral("Changed");
        case BookingStatus::DeletedByOther: return QStringLiteral("Deleted");
        // Not come to yet: the column stays empty.
        case BookingStatus::NotChecked: return {};
    }
    // A value outside the enum gives an empty status.
    return {};
}

// Only reasons 7 to 10 have a text; any other reason leaves the note empty.
QString DenialReasonText(int reason) {
    switch (reason) {
        case 7: return QStringLiteral("Exceeds global days ahead");
        case 8: return QStringLiteral("Exceeds global until date");
        case 9: return QStringLiteral("Exceeds resource max days ahead");
        case 10: return QStringLiteral("Exceeds resource until date");
        default: return {};
    }
}

TGroupBookingForm::TGroupBookingForm(QWidget* owner, TData& data, TSQLData& sqlData, TGroupBookingHooks hooks)
    : TForm(owner), data_(data), sqlData_(sqlData), hooks_(std::move(hooks)) {
    ui::DescribeForm(
        *this, {"GroupBookingForm", "Group Bookings", bsSizeable, poScreenCenter, 760, 300},
        {
            // name                class         parent left top width height caption properties
            {FORM_MEMBER(BookingList), "TListView", "", 0, 0, 760, 200, "", "MultiSelect=True"},
            {FORM_MEMBER(HelpButton), "TButton", "", 0, 224, 130, 25, "&Help", "Visible=False"},
            {FORM_MEMBER(CancelButton), "TButton", "", 0, 224, 130, 25, "&Cancel", "Cancel=True; ModalResult=mrCancel"},
            {FORM_MEMBER(OkButton), "TButton", "", 0, 224, 130, 25, "&Ok", "Default=True"},
            {FORM_MEMBER(EditButton), "TButton", "", 0, 224, 130, 25, "&Edit"},
            {FORM_MEMBER(DeleteButton), "TButton", "", 0, 224, 130, 25, "&Delete"},
            {FORM_MEMBER(SelectAllButton), "TButton", "", 0, 224, 130, 25, "Select &All"},
            {FORM_MEMBER(SelectOriginalButton), "TButton", "", 0, 224, 130, 25, "Select &Original"},
            {FORM_MEMBER(PrintButton), "TButton", "", 0, 224, 130, 25, "&Print"},
            {FORM_MEMBER(PreviewButton), "TButton", "", 0, 224, 130, 25, "Pre&view"},
            {FORM_MEMBER(StatusBar), "TStatusBar", "", 0, 281, 760, 19},
        });
    // A single simple panel holds the counts text set by UpdateCounts.
    StatusBar->SetSimplePanel(true);

    // The window's own Bookings table on the shared connection, so locating rows here does not
    // move the data module's tables.
    BookingsTable.SetConnection(&data_.ADOConnection);
    BookingsTable.TableName = QStringLiteral("Bookings");
    BookingsTable.RowsInHand = true;
    GroupBookingsQuery.SetConnection(&data_.ADOConnection);
    // The group's members joined with their resources, earliest first; LoadGroup binds
    // :GroupBookingId before opening.
    GroupBookingsQuery.SQL.SetText(
        QStringLiteral("select BookingId,  [Bookings].ResourceId, ResourceName,  BookingStart, BookingEnd, Client, "
                       "Phone, Email, Address, \n"
                       "   [Bookings].Description as BookingDescription, [Bookings].Notes as BookingNotes, "
                       "[Bookings].Reminder as BookingReminder, EMailHeader\n"
                       "from [Resources], [Bookings]\n"
                       "where [Bookings].GroupBookingId = :GroupBookingId\n"
                       "   and [Bookings].ResourceId = [Resources].ResourceId\n"
                       "order by BookingStart, BookingEnd"));

    // Column 0 is the row caption and holds the start. The rest hold sub-items, in the order the
    // si indexes use. The width of 50 is replaced by LoadColumnWidths.
    for (const char* caption : {"Start", "End", "Resource", "Client", "Status", "BookingId", "Notes"})
        BookingList->AddColumn(QLatin1String(caption), 50);
    position_ = std::make_unique<TDvFormPosition>(this);

    OkButton->OnClick = [this](QObject*) { OkButtonClick(); };
    SelectAllButton->OnClick = [this](QObject*) { SelectAllButtonClick(); };
    SelectOriginalButton->OnClick = [this](QObject*) { SelectOriginalButtonClick(); };
    EditButton->OnClick = [this](QObject*) { EditButtonClick(); };
    DeleteButton->OnClick = [this](QObject*) { DeleteButtonClick(); };
    PrintButton->OnClick = [this](QObject*) { PrintButtonClick(false); };
    PreviewButton->OnClick = [this](QObject*) { PrintButtonClick(true); };
    // A double-click edits only in modes whose look shows the Edit button.
    BookingList->OnDblClick = [this](QObject*) {
        if (EditButton->Visible()) EditButtonClick();
    };
    OnShow = [this](QObject*) { FormShow(); };
    OnClose = [this](QObject*, TCloseAction&) { FormClose(); };

    // Both loads run after the columns exist, because LoadColumnWidths sets each column's width.
    position_->LoadPosition(kWindowKey);
    LoadColumnWidths();
    Loaded();
}

TGroupBookingForm::~TGroupBookingForm() = default;

void TGroupBookingForm::LoadColumnWidths() {
    // Wide enough for a long sample date and time in the list's own font.
    const int dateWidth =
        QFontMetrics(BookingList->font()).horizontalAdvance(QStringLiteral("XJan 31 2000  12:00 amX "));
    const int defaults[kColumnCount] = {dateWidth, dateWidth, 100, 85, 75, 75, 100};
    TDvRegistry reg(KEY_READ);
    // With no VersionHistory, or no key to read, every column takes its fallback width.
    const bool opened = VersionHistory && VersionHistory->OpenReadKey(reg, kColWidthsKey);
    for (int i = 0; i < kColumnCount; ++i) {
        // Unless the user sized it, a column is wide enough for its heading at any font.
        const int fallback = std::max(defaults[i], BookingList->header()->sectionSizeHint(i));
        const int width = opened ? reg.ReadIntegerDefault(QStringLiteral("Col%1").arg(i), fallback) : fallback;
        // At least 16 pixels, so a saved width that is too small can never hide a column.
        widths_[i] = std::max(width, 16);
        BookingList->Column(i).SetWidth(widths_[i]);
    }
}

void TGroupBookingForm::SaveColumnWidths() {
    TDvRegistry reg;
    if (!VersionHistory || !VersionHistory->OpenWriteKey(reg, kColWidthsKey)) return;
    for (int i = 0; i < kColumnCount; ++i) {
        // Columns hidden by a mode keep the widths saved before.
        const int width = BookingList->Column(i).Width();
        // Zero widths are skipped, so the columns a choose mode hides keep their width from an
        // earlier save.
        if (width > 0) reg.WriteInteger(QStringLiteral("Col%1").arg(i), width);
    }
}

QList<TButton*> TGroupBookingForm::VisibleButtons() const {
    QList<TButton*> shown;
    // The order matters: LayOutButtons places the first button at the right edge, so Help would
    // sit rightmost, then Cancel, then Ok, and so on leftwards.
    for (TButton* button : {HelpButton, CancelButton, OkButton, EditButton, DeleteButton, SelectAllButton,
                            SelectOriginalButton, PrintButton, PreviewButton})
        if (button->Visible()) shown.append(button);
    return shown;
}

void TGroupBookingForm::FormShow() {
    const ModeLook& look = LookOf(Mode);
    SetCaption(QLatin1String(look.caption));
    // An empty caption in the mode's look hides the button; for example, the view-choosing mode
    // has no Ok button and only Close.
    OkButton->SetVisible(*look.ok != 0);
    OkButton->SetCaption(QLatin1String(look.ok));
    CancelButton->SetVisible(*look.cancel != 0);
    CancelButton->SetCaption(QLatin1String(look.cancel));
    EditButton->SetVisible(look.edit);
    DeleteButton->SetVisible(look.remove);
    SelectAllButton->SetVisible(look.selectAll);
    SelectOriginalButton->SetVisible(look.selectOriginal);
    HelpButton->SetVisible(false);
    PrintButton->SetVisible(true);
    PreviewButton->SetVisible(true);
    // Without the report layout there is nothing to print: the buttons say so by being disabled.
    PrintButton->SetEnabled(bool(hooks_.RBGroupBookingsForm));
    PreviewButton->SetEnabled(bool(hooks_.RBGroupBookingsForm));
    const bool chooseOne = Mode == gbmChooseView || Mode == gbmChooseDelete;
    BookingList->SetMultiSelect(!chooseOne);
    // Choose modes hide Start and Resource by setting their width to zero, and they allow only a
    // single selection.
    if (chooseOne) {
        BookingList->Column(0).SetWidth(0);
        BookingList->Column(2).SetWidth(0);
    }

    const int buttons = static_cast<int>(VisibleButtons().size());
    const int border = width() - ClientWidth();
    // Room for every visible button and the gaps around them; with five buttons that is border +
    // 650 + 72.
    setMinimumWidth(border + buttons * kButtonWidth + (buttons + 1) * kButtonGap);
    int columns = 0;
    for (int i = 0; i < kColumnCount; ++i) columns += BookingList->Column(i).Width();
    // Wide enough to show every column, counting the list's frame beyond its viewport, but never
    // narrower than the buttons need.
    SetClientWidth(
        std::max(BookingList->Width() - BookingList->viewport()->width() + columns, minimumWidth() - border));
    FormResize();
    // Reset on each show; only EditButtonClick sets it again, after the booking window reports a
    // change.
    Changed = false;
    UpdateCounts();
    if (!BookingsTable.Active()) BookingsTable.Open();
}

void TGroupBookingForm::FormClose() {
    BookingsTable.Close();
    SaveColumnWidths();
    position_->SavePosition(kWindowKey);
}

// The layout is deferred until after the resize. The check skips it while BookingList is not yet
// set, since resizes can arrive before DescribeForm has built the controls.
void TGroupBookingForm::resizeEvent(QResizeEvent* e) {
    TForm::resizeEvent(e);
    ui::Dispatch(this, [this] {
        if (BookingList) FormResize();
    });
}

void TGroupBookingForm::FormResize() {
    const int buttonHeight = OkButton->Height();
    // A 300 pixel client with a 25 pixel button and a 19 pixel status bar gives a list of 300 - 25
    // - 19 - 36 = 220 pixels, and the list is never shorter than 40.
    const int listHeight = std::max(ClientHeight() - buttonHeight - StatusBar->Height() - 36, 40);
    BookingList->SetBounds(0, 0, ClientWidth(), listHeight);
    LayOutButtons();
}

void TGroupBookingForm::LayOutButtons() {
    const int top = BookingList->Height() + 24;
    const QList<TButton*> buttons = VisibleButtons();
    // A screen narrower than the row narrows the buttons, so that none is cut off: the window shows only its own
    // width of a client area that scrolls wider.
    const int room = std::min(ClientWidth(), width());
    const int count = static_cast<int>(buttons.size());
    // Five buttons in 600 pixels get (600 - 72) / 5 = 105 pixels each. The width is never wider
    // than 130 or below 0.
    const int buttonWidth =
        count == 0 ? kButtonWidth : std::clamp((room - (count + 1) * kButtonGap) / count, 0, kButtonWidth);
    int right = ClientWidth() - kButtonGap;
    for (TButton* button : buttons) {
        button->SetBounds(right - buttonWidth, top, buttonWidth, button->Height());
        right -= buttonWidth + kButtonGap;
    }
}

void TGroupBookingForm::SetRowTimes(TListItem& row, TDateTime start, TDateTime end) const {
    const QString time = data_.GetTimeFormat();
    const QString dateTime = QStringLiteral("mmm d yyyy ") + time;
    // Three cases. A start and end on the same day show the full start and only the end time.
    // Midnight to the next midnight shows the date and "All Day". Any other span shows both in
    // full.
    if (DateOf(start) == DateOf(end)) {
        row.SetCaption(FormatDateTime(dateTime, start));
        row.SetSubItem(siEnd, FormatDateTime(time, end));
    } else if (DateOf(end) == DateOf(start) + 1 && TimeOf(start) == 0 && TimeOf(end) == 0) {
        row.SetCaption(FormatDateTime(QStringLiteral("mmm d yyyy"), start));
        row.SetSubItem(siEnd, QStringLiteral("All Day"));
    } else {
        row.SetCaption(FormatDateTime(dateTime, start));
        row.SetSubItem(siEnd, FormatDateTime(dateTime, end));
    }
}

void TGroupBookingForm::AddResultRow(const QString& resourceName, const QString& client, qint32 bookingId, int reason,
                                     int status, TDateTime endTime, TDateTime startTime, TDateTime date) {
    // The duration comes from the times of day alone; 09:00 to 10:30 gives 1.5 hours whatever the
    // dates are.
    AddResultRowSpan(resourceName, client, bookingId, reason, status, TimeOf(endTime) - TimeOf(startTime), startTime,
                     date);
}

void TGroupBookingForm::AddResultRowSpan(const QString& resourceName, const QString& client, qint32 bookingId,
                                         int reason, int status, double duration, TDateTime startTime, TDateTime date) {
    TListItem& row = BookingList->AddItem();
    // The start takes the date from date and the time from startTime, and the end is that start
    // plus the duration.
    const TDateTime start = ComposeDateTime(date, startTime);
    SetRowTimes(row, start, start + duration);
    row.SetSubItem(siResource, resourceName);
    row.SetSubItem(siClient, client);
    row.SetSubItem(siStatus, BookingStatusText(status));
    // An id of zero or less leaves the column empty, and RowId then reads such a row as 0.
    row.SetSubItem(siBookingId, bookingId > 0 ? QString::number(bookingId) : QString());
    QString note;
    if (status == 7) note = DenialReasonText(reason);
    else if (status == 6) note = QStringLiteral("Incorrect password");
    row.SetSubItem(siNotes, note);
}

qint32 TGroupBookingForm::RowId(const TListItem& row) {
    bool ok = false;
    // Empty or non-numeric text gives 0. The Ok, Edit and Delete commands skip such rows.
    const qint32 id = row.SubItem(siBookingId).toInt(&ok);
    return ok ? id : 0;
}

void TGroupBookingForm::FillRowFromDataSet(TDataSet& dataSet, TListItem& row) {
    SetRowTimes(row, dataSet.FieldByName(QStringLiteral("BookingStart")).AsDateTime(),
                dataSet.FieldByName(QStringLiteral("BookingEnd")).AsDateTime());
    const QVariant resourceId = dataSet.FieldByName(QStringLiteral("ResourceId")).AsInteger();
    // The resource name comes from the shadow Resources table and is left empty when that table
    // lacks the id.
    row.SetSubItem(siResource, data_.ResourceShadowTable.Locate(QStringLiteral("ResourceId"), resourceId)
                                   ? data_.ResourceShadowTable.FieldByName(QStringLiteral("ResourceName")).AsString()
                                   : QString());
    row.SetSubItem(siClient, dataSet.FieldByName(QStringLiteral("Client")).AsString());
    // An id already shown is kept; RefreshRows relies on this to leave the original id in place
    // after it fills a row from the working booking.
    if (row.SubItem(siBookingId).isEmpty())
        row.SetSubItem(siBookingId, QString::number(dataSet.FieldByName(QStringLiteral("BookingId")).AsInteger()));
}

// Reads the current record of BookingsTable, so the caller must have located the booking first.
// The id and status columns are left untouched, and a missing resource shows as question marks.
void TGroupBookingForm::RefreshRow(TListItem& row) {
    TDataSet& bookings = BookingsTable;
    SetRowTimes(row, bookings.FieldByName(QStringLiteral("BookingStart")).AsDateTime(),
                bookings.FieldByName(QStringLiteral("BookingEnd")).AsDateTime());
    const QVariant resourceId = bookings.FieldByName(QStringLiteral("ResourceId")).AsInteger();
    row.SetSubItem(siResource, data_.ResourceShadowTable.Locate(QStringLiteral("ResourceId"), resourceId)
                                   ? data_.ResourceShadowTable.FieldByName(QStringLiteral("ResourceName")).AsString()
                                   : QStringLiteral("??????"));
    row.SetSubItem(siClient, bookings.FieldByName(QStringLiteral("Client")).AsString());
}

// Clears the list and reopens the query for the group, returning its row count. Rows are added
// only by a later FillFromQuery.
int TGroupBookingForm::LoadGroup(qint32 groupBookingId) {
    GroupBookingId = groupBookingId;
    BookingList->ClearItems();
    GroupBookingsQuery.Close();
    GroupBookingsQuery.Parameters.ParamByName(QStringLiteral("GroupBookingId")).SetValue(groupBookingId);
    GroupBookingsQuery.Open();
    return GroupBookingsQuery.RecordCount();
}

void TGroupBookingForm::CloseGroup() { GroupBookingsQuery.Close(); }

bool TGroupBookingForm::MatchesChangedFields(qint32 bookingId, const TBookingRecord& flags,
                                             const TBookingRecord& reference) {
    // A booking missing from the table never matches.
    if (!BookingsTable.Locate(QStringLiteral("BookingId"), bookingId)) return false;
    const std::unique_ptr<TBookingRecord> member = data_.NewBookingRecord(BookingsTable);
    member->Load();
    return member->SameInFlaggedFields(reference, flags);
}

int TGroupBookingForm::FillFromQuery(booking::GroupSelection selection, qint32 originalBookingId,
                                     const TBookingRecord& changed, const TBookingRecord& reference) {
    using booking::GroupSelection;
    OriginalBookingId = originalBookingId;
    // The members compared as stored now, as the query has just read them.
    if (selection == GroupSelection::SameAsOriginal) {
        if (BookingsTable.Active()) BookingsTable.Requery();
        else BookingsTable.Open();
    }
    GroupBookingsQuery.First();
    while (!GroupBookingsQuery.Eof()) {
        TListItem& row = BookingList->AddItem();
        FillRowFromDataSet(GroupBookingsQuery, row);
        const qint32 id = static_cast<qint32>(GroupBookingsQuery.FieldByName(QStringLiteral("BookingId")).AsInteger());
        bool select = false;
        if (selection == GroupSelection::All) select = true;
        else if (selection == GroupSelection::Original) select = id == originalBookingId;
        else if (selection == GroupSelection::SameAsOriginal) select = MatchesChangedFields(id, changed, reference);
        // Every row's selection is set, so a selection kind not tested above leaves all rows
        // unselected.
        row.SetSelected(select);
        GroupBookingsQuery.Next();
    }
    return BookingList->ItemCount();
}

void TGroupBookingForm::SetRowStatus(qint32 bookingId, data::BookingStatus status) {
    qint32 id = bookingId;
    qint32 original = 0;
    // The rows show original ids, so a working id is mapped back before the search. Only the first
    // matching row is updated.
    if (data_.BookingsTrans.FindOriginalId(bookingId, original)) id = original;
    for (int i = 0; i < BookingList->ItemCount(); ++i) {
        if (RowId(BookingList->Item(i)) != id) continue;
        BookingList->Item(i).SetSubItem(siStatus, BookingStatusText(data::StatusCode(status)));
        return;
    }
}

void TGroupBookingForm::RefreshRows() {
    if (!BookingsTable.Active()) BookingsTable.Open();
    for (int i = 0; i < BookingList->ItemCount(); ++i) {
        TListItem& row = BookingList->Item(i);
        qint32 id = RowId(row);
        qint32 working = 0;
        // The reverse of SetRowStatus: a row's original id is mapped to its working booking to
        // read that booking's current values.
        if (data_.BookingsTrans.FindWorkingId(id, working)) id = working;
        if (id > 0 && BookingsTable.Locate(QStringLiteral("BookingId"), id)) FillRowFromDataSet(BookingsTable, row);
    }
}

void TGroupBookingForm::UpdateCounts() {
    int bookings = 0, conflicts = 0, errors = 0, denied = 0;
    for (int i = 0; i < BookingList->ItemCount(); ++i) {
        // Each row is counted by its shown status text. "Changed" and "Deleted" count as errors
        // only in update-results mode. Empty, "Modified", "Ok" and any other text count as
        // bookings.
        const QString status = BookingList->Item(i).SubItem(siStatus).toLower();
        const bool notUpdated =
            Mode == gbmUpdateResults && (status == QLatin1String("changed") || status == QLatin1String("deleted"));
        if (status == QLatin1String("conflict")) ++conflicts;
        else if (status == QLatin1String("error") || notUpdated) ++errors;
        else if (status == QLatin1String("denied")) ++denied;
        else ++bookings;
    }
    QString text = QStringLiteral("Bookings: ") + QString::number(bookings);
    // Only the two results modes show the conflict, denial and error counts.
    if (Mode == gbmRepeatResults || Mode == gbmUpdateResults)
        text += QStringLiteral("   Conflicts: %1   Denied: %2   Errors: %3").arg(conflicts).arg(denied).arg(errors);
    StatusBar->SetSimpleText(text);
}

bool TGroupBookingForm::IsStaged(TDataSet& dataSet) const {
    // A true Trans field marks a staged transaction booking, which Ok, Edit and Delete refuse to
    // change.
    return dataSet.FieldByName(QStringLiteral("Trans")).AsBoolean();
}

void TGroupBookingForm::OkButtonClick() {
    // The view modes close with no ids collected and check no permissions.
    if (Mode == gbmViewGroup || Mode == gbmChooseView) {
        SelectedIds.clear();
        SetModalResult(mrOk);
        return;
    }
    rtl::HourGlass hourGlass;
    std::unique_ptr<booking::BusyPanel> panel;
    // The busy panel appears only when there is more than one row.
    if (BookingList->ItemCount() > 1)
        panel = std::make_unique<booking::BusyPanel>(*this, QStringLiteral("Processing..."));
    // In read-only use nothing stays selected, so nothing is collected. The repeat-results mode
    // still closes with mrOk, while other modes report that nothing was selected.
    if (ReadOnly) BookingList->clearSelection();
    SelectedIds.clear();
    if (!BookingsTable.Active()) BookingsTable.Open();
    bool refused = false;
    bool transactionRefused = false;
    for (int i = 0; i < BookingList->ItemCount(); ++i) {
        TListItem& row = BookingList->Item(i);
        if (!row.Selected()) continue;
        const qint32 id = RowId(row);
        // A row with no id, or whose booking is gone, is skipped and stays selected without a
        // note.
        if (id <= 0 || !BookingsTable.Locate(QStringLiteral("BookingId"), id)) continue;
        // Staged bookings are refused only when selecting bookings to update or delete.
        if ((Mode == gbmSelectUpdate || Mode == gbmSelectDelete) && IsStaged(BookingsTable)) {
            row.SetSelected(false);
            refused = transactionRefused = true;
            continue;
        }
        const qint32 resourceId =
            static_cast<qint32>(BookingsTable.FieldByName(QStringLiteral("ResourceId")).AsInteger());
        const QString owner = BookingsTable.FieldByName(QStringLiteral("Owner")).AsString();
        // Each row's resource and owner are checked, and a refused row is unselected and marked.
        if (sqlData_.CanWriteResourceBookings(resourceId, true, owner)) {
            SelectedIds.append(id);
        } else {
            row.SetSelected(false);
            row.SetSubItem(siStatus, QStringLiteral("Not authorized"));
            refused = true;
        }
    }
    // The panel is removed before any message box appears.
    panel.reset();
    if (!refused) {
        // Repeat results close even with nothing selected; other modes need at least one id.
        if (Mode == gbmRepeatResults || !SelectedIds.isEmpty()) SetModalResult(mrOk);
        else MessageDlg(QStringLiteral("You have not selected any bookings."), mtInformation, {mbOK}, 0);
        return;
    }
    // When both kinds of refusal happen, the transaction message is the one shown.
    MessageDlg(transactionRefused
                   ? QStringLiteral("Transaction bookings can not be modified. These bookings have been "
                                    "unselected.")
                   : data::PermissionRefusal(QStringLiteral("You are not authorized to modify some of the selected "
                                                            "bookings. These bookings have been unselected.")),
               mtInformation, {mbOK}, 0);
}

void TGroupBookingForm::SelectAllButtonClick() {
    for (int i = 0; i < BookingList->ItemCount(); ++i) BookingList->Item(i).SetSelected(true);
}

void TGroupBookingForm::SelectOriginalButtonClick() {
    for (int i = 0; i < BookingList->ItemCount(); ++i)
        BookingList->Item(i).SetSelected(RowId(BookingList->Item(i)) == OriginalBookingId);
}

// Both tables are requeried so that changes made in other windows are seen. An id of zero or less
// is never located.
bool TGroupBookingForm::LocateInData(qint32 bookingId) {
    if (BookingsTable.Active()) BookingsTable.Requery();
    else BookingsTable.Open();
    data_.BookingsShadowTable.Requery();
    return bookingId > 0 && BookingsTable.Locate(QStringLiteral("BookingId"), bookingId);
}

void TGroupBookingForm::EditButtonClick() {
    TListItem* row = BookingList->Selected();
    if (!row || RowId(*row) <= 0) return;
    const qint32 id = RowId(*row);
    // A booking that is no longer stored is marked Deleted instead of opened.
    if (!LocateInData(id)) {
        row->SetSubItem(siStatus, QStringLiteral("Deleted"));
    } else if (IsStaged(BookingsTable)) {
        MessageDlg(QStringLiteral("Transaction bookings can not be modified"), mtInformation, {mbOK}, 0);
    } else if (hooks_.BookingForm && hooks_.BookingForm(id, Mode == gbmViewGroup)) {
        Changed = true;
        if (LocateInData(id)) {
            RefreshRow(*row);
            row->SetSubItem(siStatus, QStringLiteral("Modified"));
        } else {
            row->SetSubItem(siStatus, QStringLiteral("Deleted"));
        }
    }
    UpdateCounts();
}

// Deletes only a stored, unstaged booking that the user may write, and marks it Deleted only when
// it is really gone afterwards.
void TGroupBookingForm::DeleteButtonClick() {
    TListItem* row = BookingList->Selected();
    if (!row || RowId(*row) <= 0) return;
    const qint32 id = RowId(*row);
    if (LocateInData(id)) {
        if (IsStaged(BookingsTable)) {
            MessageDlg(QStringLiteral("Transaction bookings can not be modified"), mtInformation, {mbOK}, 0);
        } else if (sqlData_.CanWriteResourceBookings(
                       static_cast<qint32>(BookingsTable.FieldByName(QStringLiteral("ResourceId")).AsInteger()), true,
                       BookingsTable.FieldByName(QStringLiteral("Owner")).AsString())) {
            if (hooks_.BookingFormDelete) hooks_.BookingFormDelete(id);
            if (!LocateInData(id)) row->SetSubItem(siStatus, QStringLiteral("Deleted"));
        }
    }
    UpdateCounts();
}

void TGroupBookingForm::PrintButtonClick(bool preview) {
    // Without the report hook both print buttons are disabled, and this returns at once.
    if (!hooks_.RBGroupBookingsForm) return;
    TGroupBookingHooks::PrintJob job;
    job.DocumentName = FormatDocumentName(QStringLiteral("Tavorin Group Bookings"), data_.GetDatabaseTitle());
    job.Preview = preview;
    // Only repeat results print the status column.
    job.ShowStatus = Mode == gbmRepeatResults;
    hooks_.RBGroupBookingsForm(*this, job);
}
