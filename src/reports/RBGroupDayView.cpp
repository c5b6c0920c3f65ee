// The group day view layout.
#include "reports/RBGroupDayView.h"

#include "data/bookings/ResourceBookings.h"
#include "platform/rtl/DateTimeFormat.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppCtrlsGraphic.h"
#include "reportengine/core/ppDBField.h"
#include "reports/ReportSetup.h"

TRBGroupDayViewForm::TRBGroupDayViewForm() : TRBTimeGridForm(QStringLiteral("DateField")) {}

void TRBGroupDayViewForm::BeforeReportPrint() {
    // Removes any columns and fields left from an earlier run first, so a repeated call does not
    // add a second set under the same names.
    AfterReportPrint();
    reportengine::LoadingScope scope;
    // Resource i gets field "Field" + (i + 1); FieldValue maps that number back through
    // ColumnNumber minus one.
    for (int i = 0; i < bookings_->ResourceCount; ++i) {
        const QString n = QString::number(i + 1);
        const QString field = QStringLiteral("Field") + n;
        Pipeline->DefineField(field, dtString, 10);
        Column column;
        column.HeadingBorder = AddShape(GroupHeaderBand, QStringLiteral("ColumnLabelBorder") + n, 0xC0C0C0);
        column.HeadingLabel = AddLabel(GroupHeaderBand, QStringLiteral("ColumnLabel") + n,
                                       bookings_->Resources.GetItem(i)->ResourceName, taCenter);
        column.HeadingLabel->SetTransparent(true);
        column.TextBorder = AddShape(DetailBand, QStringLiteral("ColumnTextBorder") + n, 0xFFFFFF);
        column.Text = AddDBText(DetailBand, QStringLiteral("ColumnText") + n, field);
        // With auto size off, the text keeps the width ReportBeforePrint gives it.
        column.Text->SetAutoSize(false);
        column.Text->SetTransparent(true);
        columns_.push_back(column);
    }
}

void TRBGroupDayViewForm::AfterReportPrint() {
    for (const Column& column : columns_) {
        // The field name is read before the text is freed, because the pipeline field is looked up
        // by it afterwards.
        const QString field = column.Text->DataField();
        for (TppPrintable* component : std::initializer_list<TppPrintable*>{column.Text, column.TextBorder,
                                                                            column.HeadingLabel, column.HeadingBorder})
            component->Free();
        // A field already gone is skipped rather than removed twice.
        if (TppField* defined = Pipeline->GetFieldForName(field)) {
            Pipeline->RemoveField(defined);
            defined->Free();
        }
    }
    columns_.clear();
}

void TRBGroupDayViewForm::ReportBeforePrint() {
    const TReportSetup& setup = *reportSetup_;
    ApplyGridGeometry(true);
    Pipeline->InitialIndex = 1;
    // One record per slot of each date: 3 dates of 48 slots give 144 records; record r is date r /
    // slots, slot r % slots.
    Pipeline->RecordCount = static_cast<int>(dates_.size()) * SlotCount();

    const int resources = static_cast<int>(columns_.size());
    const double timeWidth = TimeLabelBorder->Width();
    // A fixed width of nothing (a setup typed as 0) would print every column as a hairline: it shares the width.
    const bool fixed = setup.ColSizeType != 2 && setup.ColInches > 0;
    const double columnInches = fixed ? setup.ColInches : (GridWidth() - timeWidth) / std::max(1, resources);
    const int width = InchesToScreenPixels(columnInches);
    // Starting one pixel inside the time border and one pixel wider lets neighbouring frames share
    // a single line.
    const int first = TimeLabelBorder->spLeft() + TimeLabelBorder->spWidth() - 1;
    for (int i = 0; i < resources; ++i) {
        const Column& column = columns_[static_cast<size_t>(i)];
        column.HeadingBorder->SetTop(TimeLabelBorder->Top());
        column.HeadingBorder->SetHeight(TimeLabelBorder->Height());
        column.HeadingBorder->SetspLeft(first + i * width);
        column.HeadingBorder->SetspWidth(width + 1);
        column.TextBorder->SetTop(TimeTextBorder->Top());
        column.TextBorder->SetHeight(TimeTextBorder->Height());
        column.TextBorder->SetspLeft(column.HeadingBorder->spLeft());
        column.TextBorder->SetspWidth(column.HeadingBorder->spWidth());
        ApplyGridBodyFont(*column.HeadingLabel);
        ApplyGridBodyFont(*column.Text);
        PlaceInShape(*column.HeadingLabel, *column.HeadingBorder, false, 2);
        PlaceInShape(*column.Text, *column.TextBorder, false, 2);
    }
    // All columns have the same width, so the first column's text gives the wrap width for every
    // description.
    if (setup.PrintDescription && !columns_.empty()) WrapDescriptions(columns_.front().Text->spWidth());
}

namespace {

// The number after "Field": plain digits are read here, since every column asks on every record; anything else
// is read as a number is, 0 when it is none.
int ColumnNumber(QStringView fieldName) {
    // mid(5) skips "Field", or "field" in any case, which FieldValue checked: "Field12" gives
    // "12".
    const QStringView digits = fieldName.mid(5);
    int number = 0;
    for (const QChar c : digits) {
        // A non-digit, or a number past 100000 before it could overflow, falls back to toInt,
        // which gives 0 for "FieldX".
        if (c < u'0' || c > u'9' || number > 100000) return digits.toInt();
        number = number * 10 + (c.unicode() - u'0');
    }
    // A bare "Field" gives 0, so the column index becomes -1 and ColumnValue answers empty.
    return digits.isEmpty() ? 0 : number;
}

}  // namespace

QVariant TRBGroupDayViewForm::FieldValue(const QString& fieldName) {
    const int slots = SlotCount();
    const int dates = static_cast<int>(dates_.size());
    const int record = RecordNumber();
    // Empty slots or dates would divide by zero below, so they answer empty text.
    if (slots == 0 || dates == 0 || record < 0) return QString();
    // Kept for ColumnValue, which reads the slot and date of the record FieldValue was last asked
    // about.
    slot_ = record % slots;
    // The modulo keeps the date index inside dates_ even when the record count runs past dates ×
    // slots.
    dateIndex_ = (record / slots) % dates;
    const TDateTime date = dates_[static_cast<size_t>(dateIndex_)];
    // The date heading changes only with the date group, record / slots, which is the key handed
    // to KeyedText.
    if (fieldName == QLatin1String("DateField"))
        return KeyedText(breakText_, record / slots, [&] { return GroupBreakText(record / slots); });
    if (fieldName == QLatin1String("TimeField")) return SlotTimeText(slot_);
    if (fieldName == QLatin1String("PageTitleField"))
        return KeyedText(titleText_, record / slots,
                         [&]() -> QString { return groupName_ + QStringLiteral("   ") + TitleDate(date); });
    // Matched without case; "DateField", "TimeField" and "PageTitleField" are answered above and
    // never reach this test.
    if (StartsWithFolded(fieldName, QLatin1StringView("field"))) return ColumnValue(ColumnNumber(fieldName) - 1);
    return QString();
}

QString TRBGroupDayViewForm::GroupBreakText(int group) const {
    if (dates_.empty() || group < 0) return QString();
    // Wraps a group past the last date back into dates_.
    return DateToStr(dates_[static_cast<size_t>(group) % dates_.size()]);
}

QVariant TRBGroupDayViewForm::ColumnValue(int resource) {
    // Also rejects -1 from a field name without a number.
    if (resource < 0 || resource >= static_cast<int>(columns_.size())) return QString();
    const TDayListBookings* days = bookings_->GetResourceDays(resource);
    // A resource with fewer days or slots than the grid passes a null cell to ColourCell and
    // CellText.
    const TDayBookings* day = dateIndex_ < days->GetCount() ? days->GetDay(dateIndex_) : nullptr;
    const TBookingCell* cell = day && slot_ < day->GetCount() ? day->GetCell(slot_) : nullptr;
    const Column& column = columns_[static_cast<size_t>(resource)];
    // The border is coloured on each record before the text is answered, so the colour follows the
    // cell.
    ColourCell(*column.TextBorder, cell);
    return CellText(cell, TGridKind::Columns, *column.Text).Text;
}
