// The booking list dialog: its rows, sorting by a column, and editing or deleting a row's booking.
#include "app/main/BookingListForm.h"

#include "data/bookings/BookingRecord.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/OwnerDataListView.h"
#include "platform/ui/StandardIcons.h"

#include <QStyle>
#include <QTimer>

namespace {

// The sub-items of a row.
enum SubItem { kStart = 0, kEnd = 1, kResource = 2, kClient = 3, kStatus = 4, kBookingId = 5 };

// Shown by both the edit and the delete command when TData reports the booking as staged in a
// transaction; neither command goes on after it.
const QString kStaged = QStringLiteral("Transaction bookings can not be modified");

// What each column sorts by.
data::BookingListKey KeyOf(int column) {
    // Column 0 is the caption column, which FormCreate hides, so column n sorts by sub-item n - 1.
    // Column 0 and any column past 6 give None.
    switch (column) {
        case 1: return data::BookingListKey::Start;
        case 2: return data::BookingListKey::End;
        case 3: return data::BookingListKey::ResourceName;
        case 4: return data::BookingListKey::Client;
        case 5: return data::BookingListKey::Status;
        case 6: return data::BookingListKey::BookingId;
        default: return data::BookingListKey::None;
    }
}

// The Status column's text. A booking with no mark shows an empty cell.
QString MarkText(data::BookingListMark mark) {
    switch (mark) {
        case data::BookingListMark::Modified: return QStringLiteral("Modified");
        case data::BookingListMark::Deleted: return QStringLiteral("Deleted");
        case data::BookingListMark::None: break;
    }
    return {};
}

}  // namespace

// The controls must exist before the columns and handlers are set up, and FormCreate runs last
// because it reads the column widths just added.
TBookingListForm::TBookingListForm(QWidget* owner, TData& data, TBookingListServices services)
    : TForm(owner), data_(data), services_(std::move(services)) {
    ui::DescribeForm(*this, {"BookingListForm", "Booking List", bsSizeable, poScreenCenter, 704, 300},
                     {
                         // name           class        parent    left top width height caption  properties
                         {FORM_MEMBER(StatusBar), "TStatusBar", "", 0, 281, 704, 19},
                         {FORM_MEMBER(Panel1), "TPanel", "", 0, 240, 704, 41, "", "Align=alBottom; BevelOuter=bvNone"},
                         {FORM_MEMBER(PreviewButton), "TButton", "Panel1", 138, 8, 75, 25, "Pre&view"},
                         {FORM_MEMBER(PrintButton), "TButton", "Panel1", 225, 8, 75, 25, "&Print"},
                         {FORM_MEMBER(DeleteButton), "TButton", "Panel1", 312, 8, 75, 25, "&Delete"},
                         {FORM_MEMBER(EditButton), "TButton", "Panel1", 399, 8, 75, 25, "&Edit"},
                         {FORM_MEMBER(CloseButton), "TButton", "Panel1", 486, 8, 75, 25, "&Close",
                          "Cancel=True; ModalResult=mrCancel"},
                         {FORM_MEMBER(BookingListView), "TOwnerDataListView", "", 0, 0, 704, 240, "",
                          "Align=alClient; MultiSelect=True; HideSelection=False"},
                     });
    StatusBar->SetSimplePanel(true);
    // The sort marks: 0 ascending, 1 descending.
    images_ = std::make_unique<TImageList>();
    // The order of adding decides the image index: 0 is the up arrow and 1 the down arrow, as
    // BookingListViewColumnClick and FormShow expect.
    for (QStyle::StandardPixmap arrow : {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown})
        images_->Add(ui::StandardIcon(arrow).pixmap(16, 16).toImage());
    BookingListView->SetSmallImages(images_.get());
    // Seven columns, matching KeyOf and RowText. The caption column's width of 60 is set to 0
    // again in FormCreate.
    const std::pair<const char*, int> columns[] = {{"", 60},        {"Start", 140}, {"End", 140},     {"Resource", 100},
                                                   {"Client", 160}, {"Status", 85}, {"BookingId", 75}};
    for (const auto& [caption, width] : columns) BookingListView->AddColumn(QString::fromLatin1(caption), width);

    // Only Preview and Print depend on their hook here; the edit and delete handlers test their
    // own hooks when clicked.
    PreviewButton->SetEnabled(bool(services_.PrintBookingList));
    PrintButton->SetEnabled(bool(services_.PrintBookingList));
    // The second argument is toScreen: true previews, false prints.
    PreviewButton->OnClick = [this](QObject*) { services_.PrintBookingList(*this, true); };
    PrintButton->OnClick = [this](QObject*) { services_.PrintBookingList(*this, false); };
    DeleteButton->OnClick = [this](QObject*) { DeleteButtonClick(); };
    EditButton->OnClick = [this](QObject*) { EditButtonClick(); };
    BookingListView->OnColumnClick = [this](QObject*, int column) { BookingListViewColumnClick(column); };
    // The list view holds no text of its own: it asks RowText for each visible cell as it paints.
    BookingListView->OnData = [this](int row, int column) { return RowText(row, column); };
    // A double-click edits only while the Edit button is visible, so hiding that button also
    // disables editing by double-click.
    BookingListView->OnDblClick = [this](QObject*) {
        if (EditButton->Visible()) EditButtonClick();
    };
    OnShow = [this](QObject*) { FormShow(); };
    OnResize = [this](QObject*) { FormResize(); };
    FormCreate();
    Loaded();
}

// images_ is destroyed right after this body, so the view is detached from the image list first
// and never keeps a pointer to it.
TBookingListForm::~TBookingListForm() { BookingListView->SetSmallImages(nullptr); }

void TBookingListForm::FormCreate() {
    TimeFormat = QStringLiteral("h:mm am/pm");
    // Column 3 is Resource, so the list opens sorted by resource name, ascending.
    SortColumn = 3;
    SortDescending = false;
    BookingListView->SetColumnWidth(0, 0);
    int width = 0;
    // This adds up columns 1 to 6: 140 + 140 + 100 + 160 + 85 + 75 = 700. The form's client width
    // then becomes 700 plus the view's frame (Width minus ClientWidth) plus 1, so every visible
    // column fits without scrolling.
    for (int i = 1; i < BookingListView->ColumnCount(); ++i) width += BookingListView->ColumnWidth(i);
    SetClientWidth(width + BookingListView->Width() - BookingListView->ClientWidth() + 1);
    // The width just changed, so the buttons are placed again.
    FormResize();
}

// Every showing starts with Changed false and the default sort. The previous sort column's arrow
// is cleared before SortColumn is reset, or it would stay drawn.
void TBookingListForm::FormShow() {
    Changed = false;
    BookingListView->SetColumnImage(SortColumn, -1);
    SortColumn = 3;
    SortDescending = false;
    BookingListView->SetColumnImage(SortColumn, 0);
    SortRows();
}

void TBookingListForm::FormResize() {
    // Delete is centred, Edit and Close follow it to the right, and Preview then Print run to its
    // left, all 12 pixels apart. For example, a client width of 701 and a 75-wide Delete button
    // give Delete left 313, Edit 400, Close 487, Preview 226 and Print 139.
    DeleteButton->SetLeft((ClientWidth() - DeleteButton->Width()) / 2);
    EditButton->SetLeft(DeleteButton->Left() + DeleteButton->Width() + 12);
    CloseButton->SetLeft(EditButton->Left() + EditButton->Width() + 12);
    PreviewButton->SetLeft(DeleteButton->Left() - 12 - PreviewButton->Width());
    PrintButton->SetLeft(PreviewButton->Left() - 12 - PrintButton->Width());
}

QString TBookingListForm::DateTimeText(TDateTime value) const {
    // Two spaces separate the date from the time.
    return FormatDateTime(QStringLiteral("mmm dd yyyy  ") + TimeFormat, value);
}

void TBookingListForm::ListBookings(std::optional<QList<qint32>> bookingIds) {
    // Replacing rows_ discards the previous rows. Passing nullopt lists every booking.
    rows_ = std::make_unique<data::BookingListRows>(data_.ADOConnection.Engine(), std::move(bookingIds));
    // Counted again while the list paints: the new count is shown once the painting is over.
    rows_->OnChanged = [this] {
        QTimer::singleShot(0, this, [this] {
            ui::Dispatch(this, [this] {
                if (rows_) BookingListView->SetItemCount(rows_->Count());
            });
        });
    };
    SortRows();
}

// Without a ListBookings call there are no rows, so the count is 0.
int TBookingListForm::RowCount() { return rows_ ? rows_->Count() : 0; }

QString TBookingListForm::RowText(int row, int text) {
    // Column 0 is the hidden caption and has no text. A row whose BookingId is 0 shows blank in
    // every column.
    if (!rows_ || text == 0) return {};
    const data::BookingListRow& booking = rows_->At(row);
    if (booking.BookingId == 0) return {};
    // text - 1 selects the sub-item: text 1 is kStart and text 6 is kBookingId.
    switch (text - 1) {
        case kStart: return DateTimeText(booking.Start);
        case kEnd:
            // An end on the same day as the start shows only its time, such as "3:00 pm". An end
            // on a later day shows the full date as well.
            return DateOf(booking.End) == DateOf(booking.Start) ? FormatDateTime(TimeFormat, booking.End)
                                                                : DateTimeText(booking.End);
        case kResource: return booking.ResourceName;
        case kClient: return booking.Client;
        case kStatus: return MarkText(rows_->MarkOf(booking.BookingId));
        // Ids below 1 show an empty cell rather than the number.
        case kBookingId: return booking.BookingId < 1 ? QString() : QString::number(booking.BookingId);
        default: return {};
    }
}

// A click on the current column reverses the direction. A click on another column sorts by it but
// keeps the direction already in force, so after a descending sort the new column also sorts
// descending.
void TBookingListForm::BookingListViewColumnClick(int column) {
    BookingListView->SetColumnImage(SortColumn, -1);
    if (column == SortColumn) SortDescending = !SortDescending;
    else SortColumn = column;
    SortRows();
    BookingListView->SetColumnImage(column, SortDescending ? 1 : 0);
}

// The selected booking is read before the order changes so that ShowRows can select it again at
// its new position.
void TBookingListForm::SortRows() {
    if (!rows_) return;
    const std::optional<data::BookingListRow> selected = SelectedRow();
    rows_->SetOrder(KeyOf(SortColumn), SortDescending);
    ShowRows(selected ? selected->BookingId : 0);
}

void TBookingListForm::ShowRows(qint32 selectedBookingId) {
    // The rows are refreshed before counting, so the count and the index of the reselected booking
    // both come from the new order. An id of 0 clears the selection.
    rows_->Refresh();
    BookingListView->SetItemCount(rows_->Count());
    BookingListView->SelectOnly(selectedBookingId == 0 ? -1 : rows_->IndexOf(selectedBookingId));
}

std::optional<data::BookingListRow> TBookingListForm::SelectedRow() {
    const int index = BookingListView->SelectedIndex();
    // Gives nullopt when no rows are loaded or nothing is selected.
    if (!rows_ || index < 0) return std::nullopt;
    return rows_->At(index);
}

void TBookingListForm::EditButtonClick() {
    // Each edit uses a new window from CreateBookingWindow, destroyed when this method returns.
    // Without a selection or without the hook, nothing happens.
    const std::optional<data::BookingListRow> row = SelectedRow();
    if (!row || !services_.CreateBookingWindow) return;
    const std::unique_ptr<TBookingWindow> window = services_.CreateBookingWindow();
    // The window is made before the id is checked, so a row with an id below 1 only builds and
    // discards a window.
    if (!window || row->BookingId < 1) return;
    // The tables are read again before locating, so a booking deleted elsewhere since the list was
    // read is not found. Its row is then marked Deleted and shown with that mark instead of being
    // opened.
    data_.RequeryBookingTables();
    if (!window->LocateBooking(row->BookingId)) {
        rows_->MarkDeleted(*row);
        return ShowRows(row->BookingId);
    }
    if (data_.BookingStaged(row->BookingId)) {
        MessageDlg(kStaged, mtInformation, {mbOK});
        return;
    }
    window->ShowModal();
    if (!window->IsModified()) return;
    Changed = true;
    // Any other last action still counts as a change and redraws the list, but it sets no mark.
    if (window->LastAction() == data::HistoryCode::BookingModified) rows_->MarkModified(row->BookingId);
    else if (window->LastAction() == data::HistoryCode::BookingDeleted) rows_->MarkDeleted(*row);
    ShowRows(row->BookingId);
}

// Deleting goes through the program's own booking window, not a new one. A missing window, delete
// hook or lookup module each stop the command without a message.
void TBookingListForm::DeleteButtonClick() {
    const std::optional<data::BookingListRow> row = SelectedRow();
    if (!row) return;
    data_.RequeryBookingTables();
    TBookingWindow* window = services_.BookingWindow;
    if (!window || !services_.DeleteBookings) return;
    // Its resource and owner, which decide the right to delete it, as stored now.
    const std::unique_ptr<TBookingRecord> stored = data_.ReadBooking(row->BookingId);
    // A booking no longer in the table, or one the window cannot locate, is marked Deleted and is
    // not deleted again.
    if (!stored || !window->LocateBooking(row->BookingId)) {
        rows_->MarkDeleted(*row);
        return ShowRows(row->BookingId);
    }
    if (data_.BookingStaged(row->BookingId)) {
        MessageDlg(kStaged, mtInformation, {mbOK});
        return;
    }
    // The right to delete is checked with the resource and owner just read from storage, not with
    // the values in the list row.
    if (!services_.Lookup || !services_.Lookup->CanWriteResourceBookings(stored->ResourceId, true, stored->Owner))
        return;
    // The window is initialised for the located booking before the delete hook runs. The row is
    // marked and Changed is set only when the hook reports the deletion ran.
    window->Init();
    if (!services_.DeleteBookings(*window)) return;
    rows_->MarkDeleted(*row);
    Changed = true;
    ShowRows(row->BookingId);
}
