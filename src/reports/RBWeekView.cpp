// The week view layout.
#include "reports/RBWeekView.h"

#include "data/bookings/ResourceBookings.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Messages.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppCtrlsGraphic.h"
#include "reports/ReportSetup.h"

#include <algorithm>
#include <cmath>

namespace {

// Weekday 1 = Monday ... 7 = Sunday; the day columns' fields are "Field" + the name.
const char* const kWeekdayNames[] = {"", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat", "Sun"};
// The lower-case table is compared against field names with case folded. Slot 0 is empty in both
// tables, so a weekday from 1 to 7 indexes them directly.
const char* const kLowerWeekdayNames[] = {"", "mon", "tue", "wed", "thr", "fri", "sat", "sun"};

// There is no range check, so weekday must be 0 to 7; 0 gives the empty name.
QString WeekdayName(int weekday) { return QLatin1String(kWeekdayNames[weekday]); }
QString DayFieldName(int weekday) { return QStringLiteral("Field") + WeekdayName(weekday); }

}  // namespace

// The grouping field is DateResourceField. Each of the seven columns gets a heading shape and
// label in the group header, plus a cell shape and text in the detail band.
TRBWeekViewForm::TRBWeekViewForm() : TRBTimeGridForm(QStringLiteral("DateResourceField")) {
    reportengine::LoadingScope scope;
    for (const char* field : {"FieldSun", "FieldMon", "FieldTue", "FieldWed", "FieldThr", "FieldFri", "FieldSat"})
        Pipeline->DefineField(QLatin1String(field), dtString, 0);
    // Named, so that a template loaded into the layout reads into these and leaves the pointers valid.
    constexpr quint32 silver = 0xC0C0C0;
    // p is a column position, not a weekday. DayLabel0 is the leftmost column, whichever weekday
    // ColumnOf puts there.
    for (size_t p = 0; p < 7; ++p) {
        const QString n = QString::number(p);
        DayLabelBorders[p] = AddShape(GroupHeaderBand, QStringLiteral("DayLabelBorder") + n, silver);
        DayLabels[p] = AddLabel(GroupHeaderBand, QStringLiteral("DayLabel") + n, {}, taCenter);
        DayLabels[p]->SetTransparent(true);
        DayTextBorders[p] = AddShape(DetailBand, QStringLiteral("DayTextBorder") + n, silver);
        DayTexts[p] = AddDBText(DetailBand, QStringLiteral("DayText") + n, {});
        // Auto-size is off so the text keeps the width that ReportBeforePrint gives its border
        // shape.
        DayTexts[p]->SetAutoSize(false);
        DayTexts[p]->SetTransparent(true);
    }
}

// With a Monday start, Monday is column 0 and Sunday is column 6. Otherwise Sunday is column 0 and
// each other weekday keeps its own number: Wednesday (3) is column 3 instead of 2.
int TRBWeekViewForm::ColumnOf(int weekday) const {
    if (firstDayOfWeek_ == 1) return weekday - 1;
    return weekday == 7 ? 0 : weekday;
}

bool TRBWeekViewForm::WeekdayShown(int weekday) const {
    const TReportSetup& s = *reportSetup_;
    // With the filter off, every weekday is shown. The table below is indexed by weekday, with a
    // dummy slot 0.
    if (!s.DowFilter) return true;
    const bool shown[] = {false,          s.DowFilterMon, s.DowFilterTue, s.DowFilterWed,
                          s.DowFilterThr, s.DowFilterFri, s.DowFilterSat, s.DowFilterSun};
    return shown[weekday];
}

int TRBWeekViewForm::VisibleWeekdays() const {
    int count = 0;
    for (int weekday = 1; weekday <= 7; ++weekday) count += WeekdayShown(weekday) ? 1 : 0;
    return count;
}

// The check runs before the base class prints, so a report with every weekday filtered out never
// starts.
void TRBWeekViewForm::PrintReport() {
    if (VisibleWeekdays() == 0) {
        MessageDlg(QStringLiteral("There are no visible days of the week to print"), mtInformation, {mbOK});
        return;
    }
    TRBTimeGridForm::PrintReport();
}

int TRBWeekViewForm::WeekCount() const {
    // A partial last week counts as a whole one. Dates 13 days apart give 13 / 7 + 1 = 2 weeks;
    // dates 14 days apart give 3.
    return static_cast<int>(std::lround(bookings_->LastDate - bookings_->FirstDate)) / 7 + 1;
}

QVariant TRBWeekViewForm::FieldValue(const QString& fieldName) {
    const int slots = SlotCount();
    const int record = RecordNumber();
    if (!bookings_ || slots == 0 || record < 0) return QString();
    const int weeks = WeekCount();
    // Records run as ((resource * weeks) + week) * slots + slot. With 20 slots and 2 weeks, record
    // 47 is resource 47 / 40 = 1, week (47 / 20) % 2 = 0, slot 7.
    const Slot at{record / (slots * weeks), (record / slots) % weeks, record % slots};
    if (at.resource >= bookings_->ResourceCount) return QString();
    // One group is one resource-week, so the group changes every slots records.
    const int group = record / slots;
    if (fieldName == QLatin1String("DateResourceField"))
        return KeyedText(breakText_, group, [&] { return GroupBreakText(group); });
    if (fieldName == QLatin1String("TimeField")) return SlotTimeText(at.slot);
    if (fieldName == QLatin1String("PageTitleField"))
        return KeyedText(titleText_, group, [&]() -> QString { return PageTitle(at); });
    const QStringView name(fieldName);
    // The name must be "Field" plus a three-letter day, compared without case, so "FIELDMON" and
    // "fieldmon" both reach Monday's cell.
    if (name.size() == 8 && StartsWithFolded(name, QLatin1StringView("field")))
        for (int weekday = 1; weekday <= 7; ++weekday)
            if (EqualsFolded(name.mid(5), QLatin1StringView(kLowerWeekdayNames[weekday])))
                return DayCellText(weekday, at);
    return QString();
}

QString TRBWeekViewForm::GroupBreakText(int group) const {
    const int weeks = bookings_ ? WeekCount() : 0;
    // Returns empty text out of range. The resource is group / weeks.
    if (weeks <= 0 || group < 0 || group / weeks >= bookings_->ResourceCount) return QString();
    return DateToStr(bookings_->FirstDate + group % weeks) + bookings_->Resources.GetItem(group / weeks)->ResourceName;
}

QString TRBWeekViewForm::PageTitle(const Slot& at) {
    const TDateTime first = bookings_->FirstDate + 7 * at.week;
    const TDateTime last = first + 6;
    // Asked at the head of each week: the day headings follow the week.
    for (int weekday = 1; weekday <= 7; ++weekday) {
        // The caption's date comes from the column and its name from the weekday, so the two agree
        // only when FirstDate falls on the first column's weekday.
        const int p = ColumnOf(weekday);
        DayLabels[static_cast<size_t>(p)]->SetCaption(rtl::WeekdayText(weekday, kWeekdayNames[weekday], false) +
                                                      QLatin1Char(' ') +
                                                      FormatDateTime(QStringLiteral("mmm dd"), first + p));
    }
    const QString& format = reportSetup_->TitleDateTimeFormat;
    // With no title format set, the range reads like "mmm dd - mmm dd yyyy". Otherwise the one
    // format is used at both ends.
    const QString dates = format.isEmpty()
                              ? FormatDateTime(QStringLiteral("mmm dd"), first) + QStringLiteral(" - ") +
                                    FormatDateTime(QStringLiteral("mmm dd yyyy"), last)
                              : FormatDateTime(format, first) + QStringLiteral(" - ") + FormatDateTime(format, last);
    return bookings_->Resources.GetItem(at.resource)->ResourceName + QStringLiteral("   ") + dates;
}

QString TRBWeekViewForm::DayCellText(int weekday, const Slot& at) {
    const auto p = static_cast<size_t>(ColumnOf(weekday));
    const TDayListBookings* days = bookings_->GetResourceDays(at.resource);
    // The day index counts from FirstDate: week 1, column 3 is day 10.
    const int dayIndex = 7 * at.week + static_cast<int>(p);
    // A window that is not whole weeks leaves the last week's later columns without days.
    const TDayBookings* day = dayIndex < days->GetCount() ? days->GetDay(dayIndex) : nullptr;
    // A missing day or slot gives a null cell, which ColourCell and CellText are handed as it is.
    const TBookingCell* cell = day && at.slot < day->GetCount() ? day->GetCell(at.slot) : nullptr;
    ColourCell(*DayTextBorders[p], cell);
    return CellText(cell, TGridKind::Columns, *DayTexts[p]).Text;
}

void TRBWeekViewForm::ReportBeforePrint() {
    ApplyGridGeometry(true);
    const int resources = bookings_ ? bookings_->ResourceCount : 0;
    // The record count is weeks * slots * resources, matching how FieldValue splits a record
    // number.
    Pipeline->InitialIndex = 1;
    Pipeline->RecordCount = resources > 0 ? WeekCount() * SlotCount() * resources : 0;

    for (int weekday = 1; weekday <= 7; ++weekday) {
        const auto p = static_cast<size_t>(ColumnOf(weekday));
        // Each column's text reads the field of the weekday that ColumnOf places there.
        DayTexts[p]->SetDataField(DayFieldName(weekday));
        const bool shown = WeekdayShown(weekday);
        for (TppPrintable* component :
             std::initializer_list<TppPrintable*>{DayLabelBorders[p], DayLabels[p], DayTextBorders[p], DayTexts[p]})
            component->SetVisible(shown);
    }

    // The shown days share what the time column leaves, each a pixel narrower so that neighbours share their
    // border line.
    const int timeWidth = TimeLabelBorder->spWidth();
    // std::max(1, ...) keeps the division from being by zero, though PrintReport already stops
    // when no day is shown.
    const int column =
        InchesToScreenPixels((GridWidth() - TimeLabelBorder->Width()) / std::max(1, VisibleWeekdays())) - 1;
    // Starts on the time column's last pixel, so the first day shares that border.
    int x = TimeLabelBorder->spLeft() + timeWidth - 1;
    for (size_t p = 0; p < 7; ++p) {
        ApplyGridBodyFont(*DayLabels[p]);
        ApplyGridBodyFont(*DayTexts[p]);
        // Fonts are set on hidden columns too. Hidden columns are skipped without moving x, so the
        // shown ones pack to the left.
        if (!DayLabelBorders[p]->Visible()) continue;
        TppShape& heading = *DayLabelBorders[p];
        heading.SetTop(TimeLabelBorder->Top());
        heading.SetHeight(TimeLabelBorder->Height());
        heading.SetspLeft(x);
        // Each shape is column + 1 wide while x moves by column, so neighbouring shapes overlap by
        // one pixel.
        heading.SetspWidth(column + 1);
        x += column;
        TppShape& detail = *DayTextBorders[p];
        detail.SetTop(TimeTextBorder->Top());
        detail.SetHeight(TimeTextBorder->Height());
        detail.SetspLeft(heading.spLeft());
        detail.SetspWidth(heading.spWidth());
        PlaceInShape(*DayLabels[p], heading, true, 2);
        PlaceInShape(*DayTexts[p], detail, false, 1);
    }

    // Descriptions wrap to the computed column width.
    if (reportSetup_->PrintDescription) WrapDescriptions(column);
}
