// The booking search window: its criteria, the query they build, the results and what can be done with them.
#include "booking/FindForm.h"

#include "controls/edit/DatePickerPairs.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/grid/WwGridFormClasses.h"
#include "core/util/DvLists.h"
#include "data/bookings/BookingPeriodQuery.h"
#include "data/module/DataModule.h"
#include "platform/db/Field.h"
#include "platform/db/Parameters.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"
#include "platform/sql/DateLiterals.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Lists.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <algorithm>

namespace {

// The match choices are compared in lower case on both sides, so a difference in case between the
// list's text and these constants still matches.
const QString kExactMatch = QStringLiteral("Exact match");
const QString kMatchAtBeginning = QStringLiteral("Match at beginning");
const QString kMatchAnywhere = QStringLiteral("Match anywhere");

// The fields the first three criteria rows preselect.
const char* const kDefaultFields[] = {"Client", "Resource", "Description"};

// Minutes since midnight with seconds dropped, e.g. 13:45:30 gives 13 * 60 + 45 = 825.
int MinutesOf(TDateTime time) {
    int hour = 0, minute = 0, second = 0, ms = 0;
    DecodeTime(time, hour, minute, second, ms);
    return hour * 60 + minute;
}

// The SQL counterpart of MinutesOf for a Bookings column; both %1 are filled with the column, e.g.
// BookingStart gives (HOUR([Bookings].BookingStart) * 60 + MINUTE([Bookings].BookingStart)).
QString MinutesExpression(const QString& column) {
    return QStringLiteral("(HOUR([Bookings].%1) * 60 + MINUTE([Bookings].%1))").arg(column);
}

}  // namespace

// Each criteria row holds a field list, a value edit and a match list, 30 pixels below the
// previous one starting at 12. Names take a 1-based suffix, e.g. FieldEdit1 for index 0.
TFindForm::TFindForm(QWidget* owner, TData& data, TFindFormHooks hooks)
    : TForm(owner), data_(data), hooks_(std::move(hooks)) {
    controls::RegisterGridFormClasses();
    std::vector<ui::ControlRow> rows;
    for (int i = 0; i < kCriteria; ++i) {
        const int top = 12 + i * 30;
        const QString n = QString::number(i + 1);
        rows.push_back({ui::ControlName(QStringLiteral("FieldComboBox") + n, FieldComboBoxes[i]), "TComboBox", "", 12,
                        top, 130, 23});
        rows.push_back(
            {ui::ControlName(QStringLiteral("FieldEdit") + n, FieldEdits[i]), "TEdit", "", 150, top, 210, 23});
        rows.push_back({ui::ControlName(QStringLiteral("MatchComboBox") + n, MatchComboBoxes[i]), "TComboBox", "", 368,
                        top, 160, 23});
    }
    const std::vector<ui::ControlRow> rest = {
        // name              class                 parent left top width height caption properties
        {FORM_MEMBER(DatesCheckBox), "TCheckBox", "", 12, 166, 80, 21, " Dates"},
        {FORM_MEMBER(FromDatePicker), "TwwDBDateTimePicker", "", 96, 164, 120, 23},
        {FORM_MEMBER(ToDatePicker), "TwwDBDateTimePicker", "", 224, 164, 120, 23},
        {FORM_MEMBER(TimesCheckBox), "TCheckBox", "", 12, 196, 80, 21, " Times"},
        {FORM_MEMBER(FromTimePicker), "TwwDBDateTimePicker", "", 96, 194, 120, 23},
        {FORM_MEMBER(ToTimePicker), "TwwDBDateTimePicker", "", 224, 194, 120, 23},
        {"SortLabel", "TLabel", "", 360, 166, 60, 21, "Sort by"},
        {FORM_MEMBER(SortComboBox), "TComboBox", "", 424, 164, 104, 23},
        {FORM_MEMBER(Memo), "TMemo", "", 540, 12, 186, 212, "", "ReadOnly=True; ScrollBars=ssVertical"},
        {FORM_MEMBER(FindButton), "TButton", "", 738, 12, 124, 25, "&Find", "Default=True"},
        {FORM_MEMBER(ClearButton), "TButton", "", 738, 42, 124, 25, "C&lear"},
        {FORM_MEMBER(EditButton), "TButton", "", 738, 72, 124, 25, "&Edit"},
        {FORM_MEMBER(PrintAllButton), "TButton", "", 738, 102, 124, 25, "Print &All"},
        {FORM_MEMBER(PrintSelectedButton), "TButton", "", 738, 132, 124, 25, "Print &Selected"},
        {FORM_MEMBER(PreviewCheckBox), "TCheckBox", "", 738, 162, 124, 21, "Preview"},
        {FORM_MEMBER(CloseButton), "TButton", "", 738, 199, 124, 25, "Close", "Cancel=True; ModalResult=mrCancel"},
        {FORM_MEMBER(BookingList), "TListView", "", 12, 236, 850, 230, "", "MultiSelect=True; HideSelection=False"},
        {FORM_MEMBER(StatusBar), "TStatusBar", "", 0, 478, 874, 22, "", "Align=alBottom"},
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    // DescribeForm creates the controls and fills the member pointers, so every setup below has to
    // follow it.
    ui::DescribeForm(*this, {"FindForm", "Search Bookings", bsSizeable, poScreenCenter, 874, 500}, rows);
    // Field lists are sorted, so their indexes do not follow fieldInfos_; fields are found by
    // caption through FindFieldInfo instead.
    for (int i = 0; i < kCriteria; ++i) {
        FieldComboBoxes[i]->SetStyle(csDropDownList);
        FieldComboBoxes[i]->SetSorted(true);
        MatchComboBoxes[i]->SetStyle(csDropDownList);
        for (const QString& match : {kExactMatch, kMatchAtBeginning, kMatchAnywhere})
            MatchComboBoxes[i]->Items().Add(match);
        // The row index is captured by value, so that each edit enables only its own row's match
        // list.
        FieldEdits[i]->OnChange = [this, i](QObject*) { FieldEditChange(i); };
    }
    // The match lists show their longest choice whole at the window's font, taking the room from the values.
    const int matchGrow = MatchComboBoxes[0]->WidthForItems() - MatchComboBoxes[0]->Width();
    // The growth is measured on the first row and applied to every row. E.g. a match list 160 wide
    // whose items need 190 gives 30: each list moves 30 left and becomes 190 wide, and each edit
    // shrinks from 210 to 180. A negative value narrows the lists and widens the edits.
    for (int i = 0; i < kCriteria; ++i) {
        MatchComboBoxes[i]->SetBounds(MatchComboBoxes[i]->Left() - matchGrow, MatchComboBoxes[i]->Top(),
                                      MatchComboBoxes[i]->Width() + matchGrow, MatchComboBoxes[i]->Height());
        FieldEdits[i]->SetWidth(FieldEdits[i]->Width() - matchGrow);
    }

    // The pickers get their starting values under the same flag that DateChange and TimeChange
    // check before acting.
    settingPickers_ = true;
    for (TwwDBDateTimePicker* picker : {FromDatePicker, ToDatePicker}) {
        picker->SetUnboundDataType(wwDTEdtDate);
        picker->SetDate(Date());
    }
    for (TwwDBDateTimePicker* picker : {FromTimePicker, ToTimePicker}) {
        picker->SetUnboundDataType(wwDTEdtTime);
        picker->SetDisplayFormat(data_.GetTimeFormat());
    }
    // The starting time range covers the whole day, 00:00 to 23:59.
    FromTimePicker->SetTime(EncodeTime(0, 0, 0, 0));
    ToTimePicker->SetTime(EncodeTime(23, 59, 0, 0));
    settingPickers_ = false;
    SortComboBox->SetStyle(csDropDownList);
    for (const char* sort : {"Date", "Client", "Resource"}) SortComboBox->Items().Add(QString::fromLatin1(sort));
    StatusBar->SetSimplePanel(true);

    // Captions and widths in the order the rows fill them; sub-item n belongs to column n + 1,
    // which SelectedRowsText and ShowDetails both rely on.
    const std::pair<const char*, int> columns[] = {{"BookingId", 70}, {"Date", 80},      {"Time", 70},
                                                   {"Client", 140},   {"Resource", 110}, {"Description", 150},
                                                   {"Notes", 110},    {"Reminder", 100}};
    for (const auto& [caption, width] : columns) BookingList->AddColumn(QString::fromLatin1(caption), width);

    FindQuery.SetConnection(&data_.ADOConnection);
    BookingsTable.SetConnection(&data_.ADOConnection);
    BookingsTable.TableName = QStringLiteral("Bookings");
    BookingsTable.RowsInHand = true;
    FindQuery.CursorType = ctStatic;

    FromDatePicker->OnChange = [this](QObject*) { DateChange(true); };
    ToDatePicker->OnChange = [this](QObject*) { DateChange(false); };
    FromTimePicker->OnChange = [this](QObject*) { TimeChange(true); };
    ToTimePicker->OnChange = [this](QObject*) { TimeChange(false); };
    FindButton->OnClick = [this](QObject*) { FindButtonClick(); };
    ClearButton->OnClick = [this](QObject*) { ClearCriteria(); };
    EditButton->OnClick = [this](QObject*) { EditButtonClick(); };
    BookingList->OnDblClick = [this](QObject*) { EditButtonClick(); };
    PrintAllButton->OnClick = [this](QObject*) { Print(false); };
    PrintSelectedButton->OnClick = [this](QObject*) { Print(true); };
    CloseButton->OnClick = [this](QObject*) { Close(); };
    // Only a selection refreshes the details; a deselection leaves the memo as it was.
    BookingList->OnSelectItem = [this](QObject*, TListItem& item, bool selected) {
        if (selected) ShowDetails(&item);
    };
    BookingList->OnKeyDown = [this](QObject*, Word& key, TShiftState shift) {
        if (shift.Contains(ssCtrl) && (key == 'C' || key == 'c')) CopyToClipboard();
    };
    OnResize = [this](QObject*) { FormResize(); };
    // On each show the field list is rebuilt, picking up the current UDF captions, and the
    // criteria go back to their defaults; the constructor does both once as well, so the lists
    // have items from the start.
    OnShow = [this](QObject*) {
        BuildFieldList();
        ClearCriteria();
    };
    BuildFieldList();
    ClearCriteria();
    UpdateButtons();
    Loaded();
    FormResize();
}

// Unhooked first, so that no selection event reaches ShowDetails while the form is being
// destroyed.
TFindForm::~TFindForm() { BookingList->OnSelectItem = nullptr; }

// Maps each field caption to its column and table: Resource reads ResourceName from Resources, and
// every other field reads Bookings. A UDF field is offered only when the data module has one. Each
// field list keeps its earlier choice by caption; the index is -1 when that caption is no longer
// there.
void TFindForm::BuildFieldList() {
    fieldInfos_.clear();
    const auto add = [this](const QString& caption, const QString& fieldName, const QString& tableName) {
        fieldInfos_.push_back({caption, fieldName, tableName});
    };
    const QString bookings = QStringLiteral("Bookings");
    add(QStringLiteral("Client"), QStringLiteral("Client"), bookings);
    add(QStringLiteral("Resource"), QStringLiteral("ResourceName"), QStringLiteral("Resources"));
    for (const char* name : {"Description", "Notes", "Reminder", "Phone", "Email", "Address"})
        add(QString::fromLatin1(name), QString::fromLatin1(name), bookings);
    for (const TUDFField* udf : {data_.Udf1Field.get(), data_.Udf2Field.get()})
        if (udf) add(udf->Caption, udf->FieldName, bookings);
    for (TComboBox* combo : FieldComboBoxes) {
        const QString chosen = combo->Text();
        combo->Items().Clear();
        for (const TFieldInfo& info : fieldInfos_) combo->Items().Add(info.Caption);
        combo->SetItemIndex(combo->Items().IndexOf(chosen));
    }
}

// The first caption equal to the given one, ignoring case, wins; on false fieldName and tableName
// are left as they were.
bool TFindForm::FindFieldInfo(const QString& caption, QString& fieldName, QString& tableName) const {
    for (const TFieldInfo& info : fieldInfos_) {
        if (info.Caption.compare(caption, Qt::CaseInsensitive) != 0) continue;
        fieldName = info.FieldName;
        tableName = info.TableName;
        return true;
    }
    return false;
}

// Answers an empty string for an unknown caption, and FindButtonClick then skips that row. E.g.
// Client, exact, Criterion1 gives "   and +Bookings.[Client] = :Criterion1"; any other match gives
// "   and Bookings.[Client] LIKE :Criterion1".
QString TFindForm::MatchClause(const QString& caption, const QString& match, const QString& parameter) const {
    QString fieldName, tableName;
    if (!FindFieldInfo(caption, fieldName, tableName)) return QString();
    // The typed text is never part of the statement: it is bound to the parameter. The unary plus before an
    // equality keeps the engine from walking every booking through the (ResourceId, BookingStart) index, which
    // it otherwise picks and which is some forty times slower than reading the table (bench_booking_find).
    const bool exact = match.toLower() == kExactMatch.toLower();
    return QStringLiteral("   and ") + (exact ? QStringLiteral("+") : QString()) + tableName + QStringLiteral(".[") +
           fieldName + QLatin1Char(']') + (exact ? QStringLiteral(" = ") : QStringLiteral(" LIKE ")) +
           QLatin1Char(':') + parameter;
}

// The pattern bound to the row's parameter: e.g. "Sm" gives "Sm" for an exact match, "Sm%" at
// beginning, and "%Sm%" for anywhere or for any text not recognised.
QString TFindForm::MatchPattern(const QString& text, const QString& match) {
    const QString kind = match.toLower();
    if (kind == kExactMatch.toLower()) return text;
    if (kind == kMatchAtBeginning.toLower()) return text + QLatin1Char('%');
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// Rows four and five default to the UDF captions when the fields exist, else Reminder and Notes.
// Each match list is reset to anywhere and disabled, since its value edit is now empty.
void TFindForm::ClearCriteria() {
    const QString fourth = data_.Udf1Field ? data_.Udf1Field->Caption : QStringLiteral("Reminder");
    const QString fifth = data_.Udf2Field ? data_.Udf2Field->Caption : QStringLiteral("Notes");
    const QString fields[kCriteria] = {QString::fromLatin1(kDefaultFields[0]), QString::fromLatin1(kDefaultFields[1]),
                                       QString::fromLatin1(kDefaultFields[2]), fourth, fifth};
    for (int i = 0; i < kCriteria; ++i) {
        FieldComboBoxes[i]->SetItemIndex(FieldComboBoxes[i]->Items().IndexOf(fields[i]));
        FieldEdits[i]->SetText(QString());
        MatchComboBoxes[i]->SetItemIndex(MatchComboBoxes[i]->Items().IndexOf(kMatchAnywhere));
        MatchComboBoxes[i]->SetEnabled(false);
    }
    DatesCheckBox->SetChecked(false);
    TimesCheckBox->SetChecked(false);
    SortComboBox->SetItemIndex(0);
}

// A row's match choice is usable only while its value has text, because FindButtonClick skips rows
// with empty values.
void TFindForm::FieldEditChange(int row) { MatchComboBoxes[row]->SetEnabled(!FieldEdits[row]->Text().isEmpty()); }

// At least one value must be typed; the dates and times alone never start a search. The Resources
// join supplies the resource name shown in the list.
void TFindForm::FindButtonClick() {
    if (std::all_of(FieldEdits.begin(), FieldEdits.end(), [](const TEdit* edit) { return edit->Text().isEmpty(); })) {
        MessageDlg(QStringLiteral("You have not specified any search criteria."), mtInformation, {mbOK});
        return;
    }
    QStringList sql{
        QStringLiteral("Select [Resources].ResourceName,"),
        QStringLiteral("   [Bookings].BookingId, [Bookings].BookingStart, [Bookings].BookingEnd,"),
        QStringLiteral("   [Bookings].Client, [Bookings].Description, [Bookings].Notes, [Bookings].Reminder"),
        QStringLiteral("from [Resources], [Bookings]"),
        QStringLiteral("where [Resources].ResourceId = [Bookings].ResourceId")};
    // A booking is found when it starts in the range, ends in it, or spans it from start to end.
    // E.g. for Mar 3 to Mar 5, a booking from Mar 1 to Mar 10 matches only by the third test.
    if (DatesCheckBox->Checked()) {
        const TDateTime first = DateOf(FromDatePicker->Date()), last = DateOf(ToDatePicker->Date());
        const QString s = sql::DateLiteral(first), e = sql::DateLiteral(last), next = sql::DayAfterBound(last);
        sql << QStringLiteral("   and ((([Bookings].BookingStart >= %1) and ([Bookings].BookingStart < %2))")
                   .arg(s, next)
            << QStringLiteral("       or (([Bookings].BookingEnd >= %1) and ([Bookings].BookingEnd < %2))").arg(s, next)
            << QStringLiteral("       or (([Bookings].BookingStart <= %1) and ([Bookings].BookingEnd >= %2)))")
                   .arg(s, e);
        // The same rows, the start bounded so that the start index serves the search rather than every booking.
        const data::StartRange range = data::AnyResourceStartRange(data_.ADOConnection, first, last);
        // range.From and range.Before are written as whole numbers with no decimals.
        sql << QStringLiteral("   and ([Bookings].BookingStart >= %1) and ([Bookings].BookingStart < %2)")
                   .arg(range.From, 0, 'f', 0)
                   .arg(range.Before, 0, 'f', 0);
    }
    // Times compare minutes of the day and ignore dates, both ends inclusive. E.g. 9:00 to 10:00
    // gives 540 to 600, and a booking from 8:00 to 11:00 (480 to 660) matches by the third test.
    if (TimesCheckBox->Checked()) {
        const int s = MinutesOf(FromTimePicker->Time()), e = MinutesOf(ToTimePicker->Time());
        const QString start = MinutesExpression(QStringLiteral("BookingStart"));
        const QString end = MinutesExpression(QStringLiteral("BookingEnd"));
        sql << QStringLiteral("   and (")
            << QStringLiteral("       ((%1 >= %2) and (%1 <= %3))").arg(start).arg(s).arg(e)
            << QStringLiteral("          or ((%1 >= %2) and (%1 <= %3))").arg(end).arg(s).arg(e)
            << QStringLiteral("          or ((%1 < %2) and (%3 > %4))").arg(start).arg(s).arg(end).arg(e)
            << QStringLiteral("   )");
    }
    // Parameter names follow the row index, so a skipped row leaves a gap, e.g. Criterion1 and
    // Criterion3, and each name is bound only when its line was added.
    std::vector<std::pair<QString, QString>> values;
    for (int i = 0; i < kCriteria; ++i) {
        const QString text = FieldEdits[i]->Text();
        if (text.isEmpty()) continue;
        const QString parameter = QStringLiteral("Criterion%1").arg(i + 1);
        const QString line = MatchClause(FieldComboBoxes[i]->Text(), MatchComboBoxes[i]->Text(), parameter);
        if (line.isEmpty()) continue;
        sql << line;
        values.emplace_back(parameter, MatchPattern(text, MatchComboBoxes[i]->Text()));
    }
    // Anything other than Client or Resource, including Date, sorts by start.
    const QString sort = SortComboBox->Text();
    sql << (sort == QLatin1String("Client")     ? QStringLiteral("order by Bookings.Client")
            : sort == QLatin1String("Resource") ? QStringLiteral("order by Resources.ResourceName")
                                                : QStringLiteral("order by Bookings.BookingStart"));

    rtl::HourGlass hourGlass;
    FindQuery.Close();
    FindQuery.SQL.SetText(sql.join(u'\n'));
    for (const auto& [parameter, value] : values) FindQuery.Parameters.ParamByName(parameter).SetValue(value);
    // A statement the engine refuses raises before the list loses its rows.
    FindQuery.Open();
    BookingList->ClearItems();
    Memo->SetText(QString());
    int count = 0;
    // Each row's caption is the booking id, followed by date, time, client, resource, description,
    // notes and reminder in column order; BookingEnd is selected but not listed.
    for (FindQuery.First(); !FindQuery.Eof(); FindQuery.Next()) {
        const TDateTime start = FindQuery.FieldByName(QStringLiteral("BookingStart")).AsDateTime();
        TListItem& item = BookingList->AddItem();
        item.SetCaption(FindQuery.FieldByName(QStringLiteral("BookingId")).AsString());
        item.AddSubItem(FormatDateTime(QStringLiteral("mmm dd yy"), start));
        item.AddSubItem(FormatDateTime(data_.GetTimeFormat(), start));
        for (const char* name : {"Client", "ResourceName", "Description", "Notes", "Reminder"})
            item.AddSubItem(FindQuery.FieldByName(QString::fromLatin1(name)).AsString());
        ++count;
    }
    // The rows are copied into the list, so the query is closed at once; a search with no rows
    // still reports "Found 0 records".
    FindQuery.Close();
    if (count > 0) BookingList->scrollToTop();
    StatusBar->SetSimpleText(QStringLiteral("Found %1 records").arg(count));
    UpdateButtons();
}

// Locate answers false when the booking is no longer stored, and the callers then show nothing or
// report it.
bool TFindForm::LocateBooking(int bookingId) {
    // As it is stored now: another user may have changed or deleted it since the search.
    if (BookingsTable.Active()) BookingsTable.Requery();
    else BookingsTable.Open();
    return BookingsTable.Locate(QStringLiteral("BookingId"), bookingId);
}

// The memo is cleared first, so that a booking that can no longer be located leaves it empty. The
// resource comes from the list row (sub-item 3, the Resource column) and everything else is
// re-read from the table. The end shows its date only when it falls on another day than the start.
void TFindForm::ShowDetails(TListItem* item) {
    Memo->SetText(QString());
    if (!item) return;
    TADOTable& bookings = BookingsTable;
    if (!LocateBooking(item->Caption().toInt())) return;
    const auto value = [&bookings](const char* name) {
        return bookings.FieldByName(QString::fromLatin1(name)).AsString();
    };
    const TDateTime start = bookings.FieldByName(QStringLiteral("BookingStart")).AsDateTime();
    const TDateTime end = bookings.FieldByName(QStringLiteral("BookingEnd")).AsDateTime();
    const QString time = data_.GetTimeFormat();
    const QString endText = DateOf(end) == DateOf(start) ? FormatDateTime(time, end)
                                                         : FormatDateTime(QStringLiteral("mmm d yyyy ") + time, end);
    const QStringList lines{QStringLiteral("Client: ") + value("Client"),
                            QStringLiteral("Resource: ") + item->SubItem(3),
                            QStringLiteral("Date: ") + FormatDateTime(QStringLiteral("mmm d yyyy ") + time, start) +
                                QStringLiteral(" to ") + endText,
                            QStringLiteral("Phone: ") + value("Phone"),
                            QStringLiteral("Email: ") + value("Email"),
                            QStringLiteral("Address: ") + value("Address"),
                            QStringLiteral("Description: ") + value("Description"),
                            QStringLiteral("Notes: ") + value("Notes"),
                            QStringLiteral("Reminder: ") + value("Reminder")};
    Memo->SetText(lines.join(u'\n'));
    Memo->moveCursor(QTextCursor::Start);
}

// Needs both a selected row and a BookingForm hook; a booking deleted since the search is reported
// instead of opened.
void TFindForm::EditButtonClick() {
    TListItem* item = BookingList->Selected();
    if (!item || !hooks_.BookingForm) return;
    const int id = item->Caption().toInt();
    if (!LocateBooking(id)) {
        MessageDlg(QStringLiteral("There is no selected booking id ") + item->Caption(), mtInformation, {mbOK});
        return;
    }
    hooks_.BookingForm(id);
}

// Selected rows in list order, one per line ending in CR LF, columns separated by tabs. Line
// breaks in the id become spaces, and columns of zero width are left out.
QString TFindForm::SelectedRowsText() const {
    QString text;
    for (int i = 0; i < BookingList->ItemCount(); ++i) {
        const TListItem& item = BookingList->Item(i);
        if (!item.Selected()) continue;
        QString id = item.Caption();
        id.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
        text += id;
        for (int col = 1; col < BookingList->ColumnCount(); ++col)
            if (BookingList->Column(col).Width() != 0) text += QLatin1Char('\t') + item.SubItem(col - 1);
        text += QStringLiteral("\r\n");
    }
    return text;
}

void TFindForm::CopyToClipboard() { QGuiApplication::clipboard()->setText(SelectedRowsText()); }

// Passes the ids of every row, or only the selected ones, in list order. The document name carries
// the database title when there is one, and Preview sends the report to the screen rather than the
// printer.
void TFindForm::Print(bool selectedOnly) {
    if (!hooks_.RBFindListForm) return;
    TDvIntegerList ids;
    for (int i = 0; i < BookingList->ItemCount(); ++i) {
        const TListItem& item = BookingList->Item(i);
        if (!selectedOnly || item.Selected()) ids.Add(item.Caption().toInt());
    }
    const QString title = data_.GetDatabaseTitle();
    const QString documentName =
        QStringLiteral("Tavorin Search Bookings") + (title.isEmpty() ? QString() : QStringLiteral(" - ") + title);
    hooks_.RBFindListForm(ids, documentName,
                          PreviewCheckBox->Checked() ? QStringLiteral("Screen") : QStringLiteral("Printer"));
}

// Changing either date ticks the Dates box. The flag stops re-entry when KeepDatesInOrder moves
// the other picker, and the scope guard clears it even if that call raises.
void TFindForm::DateChange(bool first) {
    if (settingPickers_) return;
    settingPickers_ = true;
    const auto done = qScopeGuard([this] { settingPickers_ = false; });
    DatesCheckBox->SetChecked(true);
    controls::KeepDatesInOrder(*FromDatePicker, *ToDatePicker, first);
}

// Times are kept in order only when dates are on and cover a single day; across several days the
// from-time may lie after the to-time.
void TFindForm::TimeChange(bool first) {
    if (settingPickers_) return;
    settingPickers_ = true;
    const auto done = qScopeGuard([this] { settingPickers_ = false; });
    TimesCheckBox->SetChecked(true);
    if (DatesCheckBox->Checked() && DateOf(FromDatePicker->Date()) == DateOf(ToDatePicker->Date()))
        controls::KeepTimesInOrder(*FromTimePicker, *ToTimePicker, first);
}

// The buttons depend only on which hooks were given, not on whether the list has rows.
void TFindForm::UpdateButtons() {
    EditButton->SetEnabled(static_cast<bool>(hooks_.BookingForm));
    PrintAllButton->SetEnabled(static_cast<bool>(hooks_.RBFindListForm));
    PrintSelectedButton->SetEnabled(static_cast<bool>(hooks_.RBFindListForm));
}

// The list fills the height left above the status bar with a 12-pixel margin and keeps equal side
// margins, never shrinking below 40 in either direction.
void TFindForm::FormResize() {
    BookingList->SetHeight(std::max(ClientHeight() - BookingList->Top() - StatusBar->Height() - 12, 40));
    BookingList->SetWidth(std::max(ClientWidth() - 2 * BookingList->Left(), 40));
}
