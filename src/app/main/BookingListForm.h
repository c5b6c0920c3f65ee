// TBookingListForm: a sortable list of bookings (those of one month-view day) to edit or delete one by one,
// preview or print.
#pragma once

#include "app/main/MainWindowServices.h"
#include "data/bookings/BookingListRows.h"
#include "platform/ui/Form.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

class TData;
class TButton;
class TPanel;
class TStatusBar;
class TOwnerDataListView;
class TImageList;

// What the dialog reaches beyond itself: a booking window of its own for each edit, the program's booking
// window and its delete for deleting, and the printout of the list. An empty hook leaves its button disabled.
struct TBookingListServices {
    std::function<std::unique_ptr<TBookingWindow>()> CreateBookingWindow;
    TBookingWindow* BookingWindow = nullptr;
    std::function<bool(TBookingWindow& bookingWindow)> DeleteBookings;
    std::function<void(TBookingListForm& list, bool toScreen)> PrintBookingList;
    // The program's lookup module, which checks the right to delete; without one nothing is deleted.
    TSQLData* Lookup = nullptr;
};

class TBookingListForm : public TForm {
public:
    TBookingListForm(QWidget* owner, TData& data, TBookingListServices services);
    ~TBookingListForm() override;

    // Lists the bookings of the ids (every booking without them), read from the file in the order shown as the
    // list scrolls to them: the list holds the rows on screen and a few pages around them, however many there are.
    void ListBookings(std::optional<QList<qint32>> bookingIds);
    // The text of a row as the list shows it: 0 the caption, n sub-item n - 1.
    QString RowText(int row, int text);
    int RowCount();

    QString TimeFormat;
    // A booking was modified or deleted while the dialog showed.
    bool Changed = false;
    int SortColumn = 3;
    bool SortDescending = false;

    TPanel* Panel1;
    TButton* PreviewButton;
    TButton* PrintButton;
    TButton* DeleteButton;
    TButton* EditButton;
    TButton* CloseButton;
    TOwnerDataListView* BookingListView;
    TStatusBar* StatusBar;

    void EditButtonClick();
    void DeleteButtonClick();
    void BookingListViewColumnClick(int column);

private:
    void FormCreate();
    void FormShow();
    void FormResize();
    void SortRows();
    // The rows counted again and shown, the booking's row selected (none for 0).
    void ShowRows(qint32 selectedBookingId);
    QString DateTimeText(TDateTime value) const;
    // The selected row's values; none without a selection.
    std::optional<data::BookingListRow> SelectedRow();

    TData& data_;
    TBookingListServices services_;
    std::unique_ptr<TImageList> images_;
    std::unique_ptr<data::BookingListRows> rows_;
};
