// The daily list and reminder list layout.
#include "reports/RBDailyList.h"

#include "core/util/DvSysUtils.h"
#include "data/bookings/ResourceList.h"
#include "platform/db/ADODataSet.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/ScreenService.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDBValues.h"
#include "reports/BookingLines.h"
#include "reports/LayoutQueries.h"
#include "reports/ReportSetup.h"
#include "reports/ReportTexts.h"

#include <algorithm>
#include <bit>
#include <cmath>

// Build fed the pipeline from lines_, so the feed is stopped here while lines_ still exists.
// Members are destroyed only after this body runs.
TRBDailyListForm::~TRBDailyListForm() { layout_rows::StopFeeding(*Pipeline); }

TRBDailyListForm::TRBDailyListForm(TADOConnection& connection) : connection_(connection) {
    reportengine::LoadingScope scope;
    Build();
}

// Defines the pipeline's fields and routes every field read to FieldValue. Builds a group that
// breaks on StartDate, so that each day gets its own group header. Then adds the header, group and
// detail components and hooks their print events.
void TRBDailyListForm::Build() {
    // ShownEndTime is text because EndTimeShown formats it. The other names are answered by
    // FieldNamed's cases or, failing those, by SharedEntryField.
    const std::pair<const char*, TppDataType> fields[] = {
        {"StartDate", dtDate}, {"EndDate", dtDate},      {"Empty", dtBoolean},       {"StartTime", dtTime},
        {"EndTime", dtTime},   {"BookingId", dtInteger}, {"ResourceName", dtString}, {"Client", dtString},
        {"Reminder", dtMemo},  {"Description", dtMemo},  {"ShownEndTime", dtString}};
    for (const auto& [field, type] : fields) Pipeline->DefineField(QLatin1String(field), type, 0);
    // Each field read answers for the record the pipeline is on, which FieldValue finds through
    // Current.
    Pipeline->OnGetFieldValue = [this](const QString& field) { return FieldValue(field); };
    layout_rows::FeedPipeline(*Pipeline, lines_);

    PageTitleLabel = AddLabel(HeaderBand, QStringLiteral("PageTitleLabel"), {}, taCenter);
    PageTitleLabel->OnPrint = [this](reportengine::EngineObject*) { PageTitleLabelPrint(); };

    ppGroup1 = new TppGroup(form_.get());
    ppGroup1->SetName(QStringLiteral("ppGroup1"));
    ppGroup1->SetReport(Report);
    ppGroup1->SetBreakName(QStringLiteral("StartDate"));
    ppGroup1->SetDataPipeline(Pipeline);
    // This is only the designed default: ReportBeforePrint sets keep-together and new-page again
    // from the setup on every run.
    ppGroup1->SetKeepTogether(true);
    GroupHeaderBand = new TppGroupHeaderBand(form_.get());
    GroupHeaderBand->SetName(QStringLiteral("GroupHeaderBand"));
    GroupHeaderBand->SetGroup(ppGroup1);
    // The designed height is overwritten in GroupHeaderBandBeforePrint, which sizes the band for
    // the date line and headings of each day.
    SetBandHeight(GroupHeaderBand, 0.5f);
    auto* groupFooter = new TppGroupFooterBand(form_.get());
    groupFooter->SetGroup(ppGroup1);
    // The footer exists only to close the group; with no height it prints nothing.
    SetBandHeight(groupFooter, 0);
    StartDateText = AddDBText(GroupHeaderBand, QStringLiteral("StartDateText"), QStringLiteral("StartDate"),
                              QStringLiteral("mmm d"));
    StartTimeLabel = AddLabel(GroupHeaderBand, QStringLiteral("StartTimeLabel"), QStringLiteral("Start"));
    EndTimeLabel = AddLabel(GroupHeaderBand, QStringLiteral("EndTimeLabel"), QStringLiteral("End"));
    ResourceNameLabel = AddLabel(GroupHeaderBand, QStringLiteral("ResourceNameLabel"), QStringLiteral("Resource"));
    CLientLabel = AddLabel(GroupHeaderBand, QStringLiteral("CLientLabel"), QStringLiteral("Client"));
    ReminderLabel = AddLabel(GroupHeaderBand, QStringLiteral("ReminderLabel"), QStringLiteral("Reminder"));
    DescriptionLabel = AddLabel(GroupHeaderBand, QStringLiteral("DescriptionLabel"), QStringLiteral("Description"));
    // The band's BeforePrint still sees the group before; BeforeGenerate sees the day it heads.
    GroupHeaderBand->BeforeGenerate = [this](reportengine::EngineObject*) { GroupHeaderBandBeforePrint(); };

    DetailBand = new TppDetailBand(form_.get());
    DetailBand->SetName(QStringLiteral("DetailBand"));
    DetailBand->SetReport(Report);
    SetBandHeight(DetailBand, 0.2f);
    // Dynamic print height leaves the band free of the fixed 0.2 set just above.
    DetailBand->SetPrintHeight(phDynamic);
    StartTimeText = AddDBText(DetailBand, QStringLiteral("StartTimeText"), QStringLiteral("StartTime"));
    // The end as shown comes whole from the record: a format handler would have the engine format it first.
    EndTimeText = AddDBText(DetailBand, QStringLiteral("EndTimeText"), QStringLiteral("ShownEndTime"));
    ResourceNameText = AddDBText(DetailBand, QStringLiteral("ResourceNameText"), QStringLiteral("ResourceName"));
    ClientText = AddDBText(DetailBand, QStringLiteral("ClientText"), QStringLiteral("Client"));
    DescriptionMemo = AddDBMemo(DetailBand, QStringLiteral("DescriptionMemo"), QStringLiteral("Description"));
    ReminderMemo = AddDBMemo(DetailBand, QStringLiteral("ReminderMemo"), QStringLiteral("Reminder"));
    // SetReminderList replaces this caption when the form is used as the reminder list.
    DateEmptyLabel = AddLabel(DetailBand, QStringLiteral("DateEmptyLabel"), QStringLiteral("No Bookings"));
    DetailBand->BeforePrint = [this](reportengine::EngineObject*) { DetailBandBeforePrint(); };

    // ReportBeforePrint lays out columns and fonts again at the start of every run, so setup
    // changes between runs take effect.
    Report->BeforePrint = [this](reportengine::EngineObject*) { ReportBeforePrint(); };
}

// Only the whole-day part is kept: a date of 45123.75 is stored as 45123.
void TRBDailyListForm::SetStartDate(TDateTime date) { startDate_ = std::trunc(date); }

void TRBDailyListForm::SetEndDate(TDateTime date) { endDate_ = std::trunc(date); }

void TRBDailyListForm::SetReminderList(bool value) {
    reminderList_ = value;
    DateEmptyLabel->SetCaption(value ? QStringLiteral("No Reminders") : QStringLiteral("No Bookings"));
}

// An end time of 00:00 means the window runs up to midnight, so the end date itself holds nothing.
// With end date the 10th and end time 00:00, the last day printed is the 9th.
TDateTime TRBDailyListForm::LastDay() const { return layout_sql::MinuteOfDay(endTime_) == 0 ? endDate_ - 1 : endDate_; }

// With no day-of-week filter every day is shown; otherwise DayOfWeekIncluded decides for the given
// day.
bool TRBDailyListForm::DayShown(TDateTime day) const {
    return !reportSetup_->DowFilter || DayOfWeekIncluded(*reportSetup_, day);
}

QString TRBDailyListForm::BookingsSql() const { return BookingsSql(startDate_, LastDay()); }

// ownStarts starts false here, so the statement also reads the bookings that began before first
// and reach into the range.
QString TRBDailyListForm::BookingsSql(TDateTime first, TDateTime last) const {
    bool ownStarts = false;
    return BookingsSql(first, last, ownStarts);
}

// Builds the statement line by line and joins the lines with CRLF. An end time of 00:00 becomes
// kMinutesPerDay, so a window that closes at midnight ends at the day's end rather than its start.
QString TRBDailyListForm::BookingsSql(TDateTime first, TDateTime last, bool& ownStarts) const {
    const int windowStart = layout_sql::MinuteOfDay(startTime_);
    const int windowEnd =
        layout_sql::MinuteOfDay(endTime_) == 0 ? layout_sql::kMinutesPerDay : layout_sql::MinuteOfDay(endTime_);
    QStringList sql;
    sql << QStringLiteral("select [Resources].ResourceName, [Resources].ResourceName, [Bookings].*")
        << QStringLiteral("from [Resources], [Bookings]");
    layout_sql::AddResourceIdLines(sql, *resources_);
    sql << QStringLiteral("   and [Resources].ResourceId = [Bookings].ResourceId");
    // The reminder list keeps only the bookings that have a reminder.
    if (reminderList_) sql << QStringLiteral("   and [Bookings].Reminder is not null");
    layout_sql::AddDateWindowLines(sql, first, last);
    // The own-start line is tried only when the caller asks for it. If AddOwnStartRangeLine cannot
    // apply it, ownStarts is cleared so the caller knows the statement also reads the earlier
    // starts, and the ordinary start range is used. Short-circuiting means nothing is tried when
    // ownStarts is false.
    if (!ownStarts || !layout_sql::AddOwnStartRangeLine(sql, connection_, first, last)) {
        ownStarts = false;
        layout_sql::AddStartRangeLine(sql, connection_, first, last);
    }
    layout_sql::AddTimeOfDayLines(sql, windowStart, windowEnd);
    // The tie break gives a fixed order. ReadDays relies on that order for the rows it hands on to
    // the next span.
    sql << layout_sql::DayListOrderBy(reportSetup_->SortBy) + layout_sql::kOrderTieBreak;
    return sql.join(QStringLiteral("\r\n"));
}

// Resets lines_ so that it loads spans through ReadDays on demand. It looks back for
// earlier-starting bookings only when there are resources to read; with none, ReadDays reads
// nothing, so the look-back is 0. The handing-on state is reset so that the span beginning at
// startDate_ starts a fresh chain. Cached end-time texts are dropped too.
void TRBDailyListForm::LoadBookings() {
    // Each span reads the bookings that began before it as well: the spans are made long enough to pay for it.
    const bool reads = resources_ && resources_->GetCount() > 0;
    lines_.Reset(
        startDate_, LastDay(), [this](TDateTime first, TDateTime last) { return ReadDays(first, last); },
        layout_rows::DaySpanRecords<TDateData>::kMaxSpanDays,
        reads ? layout_sql::StartReachBackDays(connection_, startDate_) : 0);
    carriedTo_.reset();
    carried_.clear();
    carryStarts_ = true;
    endTimesShown_.clear();
    layout_rows::Restart(*Pipeline, lines_);
}

// carryStarts_ is cleared so no span starts handing on. Restarting the pipeline on the empty
// lines_ makes NoLines and NothingToPrint true.
void TRBDailyListForm::ClearBookings() {
    carriedTo_.reset();
    carried_.clear();
    carryStarts_ = false;
    lines_.Clear();
    layout_rows::Restart(*Pipeline, lines_);
}

TDateDataList TRBDailyListForm::Entries() {
    TDateDataList all;
    // Goes through lines_ by index until At returns null past the last line.
    for (int i = 0; const TDateData* line = lines_.At(i); ++i) all.push_back(*line);
    return all;
}

// With resources, reads the span's bookings and turns each into day lines with AddBookingEntries.
// With ShowEmptyDates it then adds an empty line for each shown day that has none. Finally it
// sorts the lines into report order.
TDateDataList TRBDailyListForm::ReadDays(TDateTime first, TDateTime last) {
    TDateDataList lines;
    if (resources_ && resources_->GetCount() > 0) {
        // A span read in order after the one before it takes the bookings that began before it from that one; a
        // span read again (or out of order) reads them and leaves the handing on as it was.
        bool ownStarts = carriedTo_ && *carriedTo_ == first;
        // The span beginning at startDate_ right after LoadBookings is also in order. It has
        // nothing to take over but starts the chain.
        const bool inOrder = ownStarts || (carryStarts_ && first == startDate_);
        std::vector<BookingRow> before;
        // The handed-on state is taken and cleared before the read. If the statement throws, no
        // stale rows remain, and the next span reads its earlier starts itself.
        if (inOrder) {
            before = std::move(carried_);
            carried_.clear();
            carriedTo_.reset();
            carryStarts_ = false;
        }
        // BookingsSql may clear ownStarts. In that case the statement reads the earlier starts
        // itself, and the taken rows are not added again below.
        layout_sql::StatementRows rows(connection_, BookingsSql(first, last, ownStarts));
        std::vector<BookingRow> onward;
        // Each booking in the statement's order: those handed on began before the span's first day, so before
        // any it reads.
        const auto add = [&](const BookingRow& row) {
            AddBookingEntries(row, first, last, lines);
            // A row is handed on when it starts before the next span's first day and ends at or
            // after it. With last the 10th, a booking from the 9th 22:00 to the 11th 02:00 is
            // handed on. So is one ending at the 11th 00:00, though AddBookingEntries gives it no
            // line on the 11th.
            if (inOrder && row.Start < last + 1 && row.End >= last + 1) onward.push_back(row);
        };
        if (ownStarts)
            for (const BookingRow& row : before) add(row);
        // Column positions are looked up once, not on every row.
        const int start = rows.Column(QStringLiteral("BookingStart"));
        const int end = rows.Column(QStringLiteral("BookingEnd"));
        const int id = rows.Column(QStringLiteral("BookingId"));
        const int resource = rows.Column(QStringLiteral("ResourceName"));
        const int client = rows.Column(QStringLiteral("Client"));
        const int reminder = rows.Column(QStringLiteral("Reminder"));
        const int description = rows.Column(QStringLiteral("Description"));
        // The row is reused for each record. Reminder is assigned only for the reminder list, so
        // otherwise it stays empty throughout.
        BookingRow row;
        while (rows.Next()) {
            row.Start = rows.Date(start);
            row.End = rows.Date(end);
            row.BookingId = static_cast<int>(rows.Integer(id));
            row.ResourceName = rows.Text(resource);
            row.Client = rows.Text(client);
            if (reminderList_) row.Reminder = rows.Text(reminder);
            row.Description = rows.Text(description);
            // CompressDescription turns the description's line breaks into blanks before the lines
            // copy it.
            if (reportSetup_->CompressDescription) LineBreaksToBlanks(row.Description);
            add(row);
        }
        if (inOrder) {
            carried_ = std::move(onward);
            // The next span to be read in order is the one starting the day after last.
            carriedTo_ = last + 1;
        }
    }
    // Sorting the booked days lets each day of the span be checked by binary search. For a span of
    // the 1st to the 3rd with bookings only on the 2nd, the 1st and 3rd get Empty lines, provided
    // DayShown allows them.
    if (reportSetup_->ShowEmptyDates) {
        std::vector<TDateTime> days;
        for (const TDateData& line : lines) days.push_back(line.StartDate);
        std::sort(days.begin(), days.end());
        for (TDateTime day = first; day <= last; day += 1) {
            if (!DayShown(day) || std::binary_search(days.begin(), days.end(), day)) continue;
            TDateData& empty = lines.emplace_back();
            empty.StartDate = day;
            empty.Empty = true;
        }
    }
    // SortBy is compared without case. Any value other than "time" sorts by resource first.
    const bool byTime = reportSetup_->SortBy.toLower() == QLatin1String("time");
    // Lines go by day first. Then by resource name, start and end by default; with time sorting,
    // by start and end, and name only as the last key. The stable sort keeps the statement's order
    // for full ties. Empty lines are alone on their day, so they sort by date only.
    std::stable_sort(lines.begin(), lines.end(), [byTime](const TDateData& a, const TDateData& b) {
        if (a.StartDate != b.StartDate) return a.StartDate < b.StartDate;
        const int names = QString::localeAwareCompare(a.ResourceName, b.ResourceName);
        if (!byTime && names != 0) return names < 0;
        if (a.StartTime != b.StartTime) return a.StartTime < b.StartTime;
        if (a.EndTime != b.EndTime) return a.EndTime < b.EndTime;
        return byTime && names < 0;
    });
    return lines;
}

// Adds one line per shown day of the booking that lies both in the report and in
// firstShown..lastShown. A booking spanning several days is kept only if at least one of its shown
// days in the report meets the daily time window.
void TRBDailyListForm::AddBookingEntries(const BookingRow& row, TDateTime firstShown, TDateTime lastShown,
                                         TDateDataList& lines) const {
    const TDateTime start = row.Start;
    const TDateTime end = row.End;
    const TDateTime first = std::trunc(start);
    TDateTime last = std::trunc(end);
    // A booking that ends at 00:00 ends with the day before: it gives that day no line of its own.
    if (last > first && layout_sql::MinuteOfDay(end) == 0 && TimeOf(end) == 0) last -= 1;
    const int windowStart = layout_sql::MinuteOfDay(startTime_);
    const int windowEnd =
        layout_sql::MinuteOfDay(endTime_) == 0 ? layout_sql::kMinutesPerDay : layout_sql::MinuteOfDay(endTime_);
    const TDateTime lastDay = LastDay();
    // The daily window is weighed over all the booking's days in the report, whichever of them are read now.
    bool meetsWindow = last == first;  // a booking within one day was chosen by the statement
    // Lines go straight to the list when the booking is known to meet the window, else wait until it is known.
    TDateDataList own;
    TDateDataList& target = meetsWindow ? lines : own;
    // The loop runs over the booking's days clipped to startDate_..LastDay. The window is tested
    // before the span test below, so every span reaches the same verdict for the same booking.
    for (TDateTime day = std::max(first, startDate_); day <= lastDay && day <= last; day += 1) {
        if (!DayShown(day)) continue;
        // Days after the first start at 00:00, and days before the last end at 00:00, marking that
        // the booking goes on.
        const TDateTime startTime = day == first ? TimeOf(start) : 0;
        const TDateTime endTime = day == last ? TimeOf(end) : 0;
        if (!meetsWindow) {
            // Minutes of the day the booking covers on this day. For a booking from the 10th 22:00
            // to the 11th 06:00: on the 10th from 22:00 to the day's end, on the 11th from the
            // day's start to 06:00.
            const int from = day == first ? layout_sql::MinuteOfDay(start) : 0;
            const int to = day == last && endTime != 0 ? layout_sql::MinuteOfDay(end) : layout_sql::kMinutesPerDay;
            meetsWindow = layout_sql::MeetsWindow(from, to, windowStart, windowEnd);
        }
        if (day < firstShown || day > lastShown) continue;
        TDateData& entry = target.emplace_back();
        entry.StartDate = day;
        entry.StartTime = startTime;
        entry.EndTime = endTime;
        entry.BookingId = row.BookingId;
        entry.ResourceName = row.ResourceName;
        entry.Client = row.Client;
        entry.Reminder = row.Reminder;
        entry.Description = row.Description;
    }
    // No shown day met the window, so the gathered lines are dropped.
    if (!meetsWindow) return;
    for (TDateData& line : own) lines.push_back(std::move(line));
}

const TDateData* TRBDailyListForm::Current() const {
    // The pipeline's record index is offset by InitialIndex. Subtracting it gives the line's index
    // in lines_, and At returns null past the end.
    return lines_.At(Pipeline->RecordIndex() - Pipeline->InitialIndex);
}

// Gives an empty string when there are no lines or no current line. The day and times are given as
// dates, the shown end as text, and every other field through SharedEntryField.
QVariant TRBDailyListForm::FieldValue(const QString& fieldName) const {
    if (NoLines()) return QString();
    const TDateData* entry = Current();
    if (!entry) return QString();
    switch (FieldNamed(fieldName)) {
        case Field::StartDate: return reportengine::DateVariant(entry->StartDate);
        case Field::StartTime: return reportengine::DateVariant(entry->StartTime);
        case Field::ShownEndTime: return EndTimeShown(entry->EndTime);
        case Field::EndTime: return reportengine::DateVariant(entry->EndTime);
        case Field::Empty: return entry->Empty;
        case Field::Shared: break;
    }
    return booking_lines::SharedEntryField(*entry, fieldName);
}

// Each distinct spelling is matched once. Unknown names are cached too, as Shared, so fieldNames_
// grows by one entry per new spelling asked for.
TRBDailyListForm::Field TRBDailyListForm::FieldNamed(const QString& fieldName) const {
    // The components ask by the few names they were given, over and over: an exact match of one of those answers
    // without comparing names regardless of case.
    for (const auto& [name, field] : fieldNames_)
        if (name == fieldName) return field;
    using reportengine::IsFieldNamed;
    const std::pair<const char*, Field> named[] = {{"startdate", Field::StartDate},
                                                   {"starttime", Field::StartTime},
                                                   {"shownendtime", Field::ShownEndTime},
                                                   {"endtime", Field::EndTime},
                                                   {"empty", Field::Empty}};
    Field field = Field::Shared;
    for (const auto& [name, which] : named)
        if (IsFieldNamed(fieldName, QLatin1String(name))) {
            field = which;
            break;
        }
    fieldNames_.emplace_back(fieldName, field);
    return field;
}

// The date line and the date range in the title are used only when the report covers several days
// and does not print one day per page.
bool TRBDailyListForm::DateLineShown() const { return !reportSetup_->OneDayPerPage && startDate_ != LastDay(); }

void TRBDailyListForm::ReportBeforePrint() {
    const TReportSetup& setup = *reportSetup_;
    // The time format and the locale's settings may have changed since the last run.
    endTimesShown_.clear();
    ApplyHeaderFooterGeometry(true);
    ApplyListTitleGeometry(*PageTitleLabel);
    StartDateText->SetVisible(DateLineShown());

    const int titleHeight = TextHeight(setup.TitleFont, setup.TitleFontSize);
    // Both time columns are as wide as this sample text in the body font. The resource column is
    // 12 letters wide.
    const int timeWidth = TextWidth(setup.Font, setup.FontSize, QStringLiteral("00:00 am A"));
    const int letter = TextWidth(setup.Font, setup.FontSize, QStringLiteral("A"));
    bodyHeight_ = TextHeight(setup.Font, setup.FontSize);
    // The printable width is turned into screen pixels, the unit of the sp* sizes set below.
    const int printable = qRound(PrintableWidth() * rtl::CurrentScreenService().PixelsPerInch());
    // The client column gets 16 letters when a reminder or description column follows. Otherwise
    // it takes all the remaining width.
    const bool extra = reminderList_ || setup.PrintDescription;
    std::vector<std::pair<TppLabel*, int>> columns{
        {StartTimeLabel, timeWidth}, {EndTimeLabel, timeWidth}, {ResourceNameLabel, 12 * letter}};
    const int fixed = 2 * timeWidth + 12 * letter;
    if (extra) {
        columns.emplace_back(CLientLabel, 16 * letter);
        // For example, with printable 700, timeWidth 60 and letter 8: fixed is 216, the client
        // takes 128, and rest is 356. With both extra columns, reminder and description get 178
        // each; an odd rest gives the extra pixel to the description.
        const int rest = printable - fixed - 16 * letter;
        if (reminderList_ && setup.PrintDescription) {
            columns.emplace_back(ReminderLabel, rest / 2);
            columns.emplace_back(DescriptionLabel, rest - rest / 2);
        } else {
            columns.emplace_back(reminderList_ ? ReminderLabel : DescriptionLabel, rest);
        }
    } else {
        columns.emplace_back(CLientLabel, printable - fixed);
    }
    const std::pair<TppLabel*, TppPrintable*> details[] = {
        {StartTimeLabel, StartTimeText}, {EndTimeLabel, EndTimeText},   {ResourceNameLabel, ResourceNameText},
        {CLientLabel, ClientText},       {ReminderLabel, ReminderMemo}, {DescriptionLabel, DescriptionMemo}};
    // Columns are laid side by side from the left edge. A heading not in columns keeps its earlier
    // place, and its visibility is set in the band handlers.
    int left = 0;
    for (const auto& [label, width] : columns) {
        label->SetspLeft(left);
        label->SetspWidth(width);
        left += width;
    }
    for (const auto& [label, component] : details) {
        SizeHeadingInTitleFont(*label, titleHeight);
        ApplyBodyFont(*label);
        ApplyBodyFont(*component);
        component->SetspLeft(label->spLeft());
        // Each detail component sits under its heading, narrower by the font size to leave a gap,
        // but never below 1. With width 128 and FontSize 10 it is 118.
        component->SetspWidth(std::max(1, label->spWidth() - setup.FontSize));
        component->SetspTop(0);
        // Row size type 3 sets a fixed height in inches; any other type gives one line of body
        // text.
        if (setup.RowSizeType == 3) component->SetHeight(static_cast<float>(setup.RowInches));
        else component->SetspHeight(bodyHeight_);
    }
    ApplyBodyFont(*StartDateText);
    ApplyBodyFont(*DateEmptyLabel);
    StartDateText->SetspHeight(bodyHeight_);
    StartDateText->SetspWidth(printable);
    DateEmptyLabel->SetspTop(0);
    // The empty-day label and the detail band take the start time's height, so an empty day's line
    // is as tall as a booking's.
    DateEmptyLabel->SetspHeight(StartTimeText->spHeight());
    DateEmptyLabel->SetspWidth(printable);
    DetailBand->SetspHeight(StartTimeText->spHeight());

    // One day per page starts a new page for each day; keeping a day together then does not apply.
    ppGroup1->SetNewPage(setup.OneDayPerPage);
    ppGroup1->SetKeepTogether(!setup.OneDayPerPage && setup.KeepDatesTogether);
    // A blank title date format falls back to the default.
    titleDateFormat_ =
        setup.TitleDateTimeFormat.trimmed().isEmpty() ? QStringLiteral("ddd mmm d") : setup.TitleDateTimeFormat;
    StartTimeText->SetDisplayFormat(TimeFormat());
}

// Current here is the day's first line. The date sits one line down; the headings go two lines
// below it, or one line down when there is no date line. An empty day hides the headings and keeps
// only the date's space. With no lines at all the header takes no height.
void TRBDailyListForm::GroupHeaderBandBeforePrint() {
    const TDateData* entry = Current();
    const bool dateLine = DateLineShown() && !NoLines();
    StartDateText->SetVisible(dateLine);
    StartDateText->SetspTop(bodyHeight_);
    const int headingsTop = dateLine ? 3 * bodyHeight_ : bodyHeight_;
    const bool empty = !entry || entry->Empty;
    const std::pair<TppLabel*, bool> headings[] = {
        {StartTimeLabel, true}, {EndTimeLabel, true},           {ResourceNameLabel, true},
        {CLientLabel, true},    {ReminderLabel, reminderList_}, {DescriptionLabel, reportSetup_->PrintDescription}};
    for (const auto& [label, shown] : headings) {
        label->SetVisible(!empty && shown);
        label->SetspTop(headingsTop);
    }
    if (NoLines()) GroupHeaderBand->SetspHeight(0);
    else if (empty) GroupHeaderBand->SetspHeight(dateLine ? 3 * bodyHeight_ : bodyHeight_);
    else GroupHeaderBand->SetspHeight(headingsTop + StartTimeLabel->spHeight());
}

// An empty day's record shows only the "No Bookings" or "No Reminders" label. Reminder and
// description memos show only in their list and setup.
void TRBDailyListForm::DetailBandBeforePrint() {
    const TDateData* entry = Current();
    const bool empty = !entry || entry->Empty;
    DateEmptyLabel->SetVisible(empty);
    for (TppPrintable* text :
         std::initializer_list<TppPrintable*>{StartTimeText, EndTimeText, ResourceNameText, ClientText})
        text->SetVisible(!empty);
    ReminderMemo->SetVisible(!empty && reminderList_);
    DescriptionMemo->SetVisible(!empty && reportSetup_->PrintDescription);
}

// 00:00 is the day's end and is handled before the cache. Other values are cached by their exact
// bits. The cache is emptied whole once it holds 4096 texts, and again in ReportBeforePrint and
// LoadBookings.
QString TRBDailyListForm::EndTimeShown(TDateTime time) const {
    if (TimeOf(time) == 0) return reportSetup_->DisplayAs24Hour ? QStringLiteral("24:00") : QStringLiteral("midnight");
    const auto key = std::bit_cast<quint64>(time);
    if (const auto shown = endTimesShown_.find(key); shown != endTimesShown_.end()) return shown->second;
    QString text = FormatDateTime(TimeFormat(), time);
    // Times of day to the minute are few; texts of other values go when there are too many.
    if (endTimesShown_.size() >= 4096) endTimesShown_.clear();
    return endTimesShown_.emplace(key, std::move(text)).first->second;
}

// The title is the list kind, the resources, then either the report's date range (with the
// day-of-week filter's text) or the current line's day. With no current line it falls back to
// startDate_. Unless the report is all-day, the time window follows, its end shown as the day's
// end when the window runs to midnight.
void TRBDailyListForm::PageTitleLabelPrint() {
    const TReportSetup& setup = *reportSetup_;
    QString title = reminderList_ ? QStringLiteral("Reminders for ") : QStringLiteral("Bookings for ");
    title += setup.ResourceSelectionText() + QStringLiteral(", ");
    if (DateLineShown()) {
        title += FormatDateTime(titleDateFormat_, startDate_) + QStringLiteral(" - ") +
                 FormatDateTime(titleDateFormat_, LastDay());
        if (setup.DowFilter) title += QStringLiteral(" (") + setup.DayOfWeekFilterText() + QLatin1Char(')');
    } else {
        const TDateData* entry = Current();
        title += FormatDateTime(titleDateFormat_, entry ? entry->StartDate : startDate_);
    }
    if (!setup.DateSettings.AllDay) {
        const QString end = !setup.DateSettings.ToMidnight ? FormatDateTime(TimeFormat(), endTime_)
                            : setup.DisplayAs24Hour        ? QStringLiteral("24:00")
                                                           : QStringLiteral("midnight");
        title += QStringLiteral(", ") + FormatDateTime(TimeFormat(), startTime_) + QStringLiteral(" - ") + end;
    }
    PageTitleLabel->SetCaption(title);
}
