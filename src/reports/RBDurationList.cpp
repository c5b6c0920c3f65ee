// The duration list layout.
#include "reports/RBDurationList.h"

#include "core/util/DvSysUtils.h"
#include "data/bookings/ResourceList.h"
#include "platform/db/ADODataSet.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/ScreenService.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppDBValues.h"
#include "reports/LayoutQueries.h"
#include "reports/ReportSetup.h"

#include <cmath>

// Stops the pipeline feeding from rows_ before the form goes, since the pipeline's handlers
// capture this and read through rows_.
TRBDurationListForm::~TRBDurationListForm() { layout_rows::StopFeeding(*DBPipeline); }

TRBDurationListForm::TRBDurationListForm(TADOConnection& connection) : connection_(connection) {
    reportengine::LoadingScope scope;
    Build();
}

// Build wires the pipeline to this form: field values come from FieldValue, each record move goes
// to DBPipelineRecordPositionChange, and the rows come from rows_, which ReadRows fills before
// each print.
void TRBDurationListForm::Build() {
    DBPipeline = new TppJITPipeline(form_.get());
    DBPipeline->SetName(QStringLiteral("DBPipeline"));
    DBPipeline->SetUserName(QStringLiteral("DBPipeline"));
    booking_lines::DefineFields(*DBPipeline);
    DBPipeline->OnGetFieldValue = [this](const QString& field) { return FieldValue(field); };
    DBPipeline->OnRecordPositionChange = [this](reportengine::EngineObject*) { DBPipelineRecordPositionChange(); };
    // The pipeline is tied to rows_ here once; ReadRows later refills rows_ and Restart rewinds
    // the pipeline over it.
    layout_rows::FeedPipeline(*DBPipeline, rows_);
    Report->SetDataPipeline(DBPipeline);

    // The caption is left empty because PageTitleLabelPrint sets it each time the label prints.
    PageTitleLabel = AddLabel(HeaderBand, QStringLiteral("PageTitleLabel"), {}, taCenter);
    PageTitleLabel->OnPrint = [this](reportengine::EngineObject*) { PageTitleLabelPrint(); };
    StartDateTimeLabel = AddLabel(HeaderBand, QStringLiteral("StartDateTimeLabel"), QStringLiteral("Start"));
    EndDateTimeLabel = AddLabel(HeaderBand, QStringLiteral("EndDateTimeLabel"), QStringLiteral("End"));
    ResourceNameLabel = AddLabel(HeaderBand, QStringLiteral("ResourceNameLabel"), QStringLiteral("Resource"));
    CLientLabel = AddLabel(HeaderBand, QStringLiteral("CLientLabel"), QStringLiteral("Client"));
    DescriptionLabel = AddLabel(HeaderBand, QStringLiteral("DescriptionLabel"), QStringLiteral("Description"));

    DetailBand = new TppDetailBand(form_.get());
    DetailBand->SetName(QStringLiteral("DetailBand"));
    DetailBand->SetReport(Report);
    // The design height is only a start: ReportBeforePrint sets the band to the text height on
    // every print.
    SetBandHeight(DetailBand, 0.2f);
    DetailBand->SetPrintHeight(phDynamic);
    StartDateTimeText = AddDBText(DetailBand, QStringLiteral("StartDateTimeText"), QStringLiteral("BookingStart"));
    EndDateTimeText = AddDBText(DetailBand, QStringLiteral("EndDateTimeText"), QStringLiteral("BookingEnd"));
    ResourceNameText = AddDBText(DetailBand, QStringLiteral("ResourceNameText"), QStringLiteral("ResourceName"));
    ClientText = AddDBText(DetailBand, QStringLiteral("ClientText"), QStringLiteral("Client"));
    DescriptionMemo = AddDBMemo(DetailBand, QStringLiteral("DescriptionMemo"), QStringLiteral("Description"));
    // The memo asks for its lines through this handler, and a null list is ignored.
    DescriptionMemo->OnGetMemo = [this](reportengine::EngineObject*, TStrings* lines) {
        if (lines) DescriptionMemoGetMemo(*lines);
    };
    for (TppDBText* text : {StartDateTimeText, EndDateTimeText, ResourceNameText, ClientText})
        text->SetDataPipeline(DBPipeline);
    DescriptionMemo->SetDataPipeline(DBPipeline);
    // DateEmptyLabel shares the detail band with the texts; DetailBandBeforePrint shows either it
    // or them, never both.
    DateEmptyLabel = AddLabel(DetailBand, QStringLiteral("DateEmptyLabel"), QStringLiteral("No Bookings"));
    DetailBand->BeforePrint = [this](reportengine::EngineObject*) { DetailBandBeforePrint(); };

    for (TppLabel* heading : {StartDateTimeLabel, EndDateTimeLabel, ResourceNameLabel, CLientLabel, DescriptionLabel})
        heading->Font()->SetStyle(quint8(reportengine::fontstyle::fsUnderline));
    Report->BeforePrint = [this](reportengine::EngineObject*) { ReportBeforePrint(); };
}

void TRBDurationListForm::SetStartDate(TDateTime date) { startDate_ = std::trunc(date); }

void TRBDurationListForm::SetEndDate(TDateTime date) { endDate_ = std::trunc(date); }

TDateTime TRBDurationListForm::LastDay() const {
    // A window ending at 00:00 takes no time from its end date, so the last day is the one before:
    // endDate_ 45002 with endTime_ 0:00 gives 45001, and with 9:30 gives 45002.
    return layout_sql::MinuteOfDay(endTime_) == 0 ? endDate_ - 1 : endDate_;
}

QString TRBDurationListForm::BookingsSql() const { return BookingsSql(startDate_, LastDay()); }

// The date window always spans the whole report, startDate_ to LastDay; first and last only narrow
// which start days this span reads.
QString TRBDurationListForm::BookingsSql(TDateTime first, TDateTime last) const {
    QStringList sql;
    sql << QStringLiteral("select [Resources].ResourceName, [Resources].ResourceName, [Bookings].*")
        << QStringLiteral("from [Resources], [Bookings]");
    layout_sql::AddResourceIdLines(sql, *resources_);
    sql << layout_sql::ResourceJoin(layout_sql::ByStartsAlone(connection_, resources_->GetCount()));
    layout_sql::AddDateWindowLines(sql, startDate_, LastDay());
    // A span's bookings start on its days; those that began before the report come with the first span.
    layout_sql::AddSpanStartRangeLine(sql, connection_, startDate_, LastDay(), first, last);
    sql << layout_sql::DayListOrderBy(reportSetup_->SortBy) + layout_sql::kOrderTieBreak;
    return sql.join(QStringLiteral("\r\n"));
}

// One statement per span; the columns are looked up once, and each row is then read through them.
std::vector<TDurationRow> TRBDurationListForm::ReadDays(TDateTime first, TDateTime last) {
    std::vector<TDurationRow> rows;
    layout_sql::StatementRows found(connection_, BookingsSql(first, last));
    const booking_lines::Columns columns = booking_lines::FindColumns(found);
    while (found.Next()) rows.push_back(booking_lines::Read(found, columns));
    return rows;
}

// rows_ keeps the reader and calls ReadDays for further spans as the pages reach them, so only the
// first span is read here.
void TRBDurationListForm::ReadRows() {
    // No resource chosen reads nothing: the list is empty.
    if (resources_ && resources_->GetCount() > 0)
        rows_.Reset(startDate_, LastDay(), [this](TDateTime first, TDateTime last) { return ReadDays(first, last); });
    else rows_.Clear();
    // The restart follows either branch so the pipeline never walks rows from an earlier print.
    layout_rows::Restart(*DBPipeline, rows_);
}

// Re-reads from the first span, then walks At(i) until it returns null; each At past the read rows
// reads the next span.
std::vector<TDurationRow> TRBDurationListForm::Rows() {
    ReadRows();
    std::vector<TDurationRow> all;
    for (int i = 0; const TDurationRow* row = rows_.At(i); ++i) all.push_back(*row);
    return all;
}

// The report is reset before the rows are read, so the base PrintReport sees only fresh rows when
// it asks NothingToPrint.
void TRBDurationListForm::PrintReport() {
    Report->Reset();
    ReadRows();
    TRBLayoutForm::PrintReport();
}

// With no rows the report still prints when ShowEmptyDates is set, and DetailBandBeforePrint then
// shows the "No Bookings" label.
bool TRBDurationListForm::NothingToPrint() const { return rows_.Empty() && !reportSetup_->ShowEmptyDates; }

// The pipeline's record index less its initial index is the row number in rows_; past the last row
// At gives null.
const TDurationRow* TRBDurationListForm::Current() const {
    return rows_.At(DBPipeline->RecordIndex() - DBPipeline->InitialIndex);
}

QVariant TRBDurationListForm::FieldValue(const QString& fieldName) const {
    const TDurationRow* row = Current();
    return row ? booking_lines::FieldValue(*row, fieldName) : QVariant();
}

// The layout is worked out on every print from the setup's fonts and page, so a changed setup
// takes effect on the next print.
void TRBDurationListForm::ReportBeforePrint() {
    const TReportSetup& setup = *reportSetup_;
    ApplyHeaderFooterGeometry(true);
    ApplyListTitleGeometry(*PageTitleLabel);
    timeFormat_ = TimeFormat();

    const int titleHeight = TextHeight(setup.TitleFont, setup.TitleFontSize);
    // The sample string measures a date and time as wide as the "mmm dd yy" display plus the time
    // format.
    const int dateTimeWidth = TextWidth(setup.Font, setup.FontSize, QStringLiteral("Dec 00 00 00:00 am A"));
    const int letter = TextWidth(setup.Font, setup.FontSize, QStringLiteral("A"));
    const int bodyHeight = TextHeight(setup.Font, setup.FontSize);
    // Printable width in inches times pixels per inch gives the same pixel units that TextWidth
    // and TextHeight return.
    const int printable = qRound(PrintableWidth() * rtl::CurrentScreenService().PixelsPerInch());
    std::vector<std::pair<TppLabel*, int>> columns{
        {StartDateTimeLabel, dateTimeWidth}, {EndDateTimeLabel, dateTimeWidth}, {ResourceNameLabel, 12 * letter}};
    // Start, end and resource columns take a fixed width, and the client or description column
    // takes the rest: with dateTimeWidth 150, letter 10 and printable 768, fixed is 420, and the
    // description gets 768 - 420 - 160 = 188, or the client gets 348 when descriptions are off.
    const int fixed = 2 * dateTimeWidth + 12 * letter;
    if (setup.PrintDescription) {
        columns.emplace_back(CLientLabel, 16 * letter);
        columns.emplace_back(DescriptionLabel, printable - fixed - 16 * letter);
    } else {
        columns.emplace_back(CLientLabel, printable - fixed);
    }
    DescriptionLabel->SetVisible(setup.PrintDescription);
    const float headingsTop = PageTitleLabel->Top() + PageTitleLabel->Height();
    int left = 0;
    for (const auto& [label, width] : columns) {
        label->SetspLeft(left);
        // The remaining width can fall to zero or below on a narrow page, and max(1, ...) keeps
        // every column at least one pixel wide.
        label->SetspWidth(std::max(1, width));
        left += width;
    }
    const std::pair<TppLabel*, TppPrintable*> details[] = {{StartDateTimeLabel, StartDateTimeText},
                                                           {EndDateTimeLabel, EndDateTimeText},
                                                           {ResourceNameLabel, ResourceNameText},
                                                           {CLientLabel, ClientText},
                                                           {DescriptionLabel, DescriptionMemo}};
    for (const auto& [label, component] : details) {
        SizeHeadingInTitleFont(*label, titleHeight);
        // Each heading sits one heading height below the bottom of the title.
        label->SetTop(headingsTop + label->Height());
        ApplyBodyFont(*label);
        ApplyBodyFont(*component);
        component->SetspLeft(label->spLeft());
        // Each field is FontSize pixels narrower than its heading, which leaves a gap before the
        // next column.
        component->SetspWidth(std::max(1, label->spWidth() - setup.FontSize));
        component->SetspTop(0);
        // RowSizeType 3 sets a fixed row height in inches from the setup; any other type gets one
        // line of body text.
        if (setup.RowSizeType == 3) component->SetHeight(static_cast<float>(setup.RowInches));
        else component->SetspHeight(bodyHeight);
    }
    // The headings are in the header band, below the title: the band grows to hold them.
    HeaderBand->SetHeight(std::max(HeaderBand->Height(), StartDateTimeLabel->Top() + StartDateTimeLabel->Height()));
    ApplyBodyFont(*DateEmptyLabel);
    DateEmptyLabel->SetspTop(0);
    // The empty label is as tall as a text row and spans the full printable width.
    DateEmptyLabel->SetspHeight(StartDateTimeText->spHeight());
    DateEmptyLabel->SetspWidth(printable);
    DetailBand->SetspHeight(StartDateTimeText->spHeight());
    // Both times get date and time here; DBPipelineRecordPositionChange then shortens the end to
    // time alone on same-day rows.
    StartDateTimeText->SetDisplayFormat(QStringLiteral("mmm dd yy ") + timeFormat_);
    EndDateTimeText->SetDisplayFormat(QStringLiteral("mmm dd yy ") + timeFormat_);
}

void TRBDurationListForm::DetailBandBeforePrint() {
    const bool empty = rows_.Empty();
    DateEmptyLabel->SetVisible(empty);
    for (TppPrintable* text :
         std::initializer_list<TppPrintable*>{StartDateTimeText, EndDateTimeText, ResourceNameText, ClientText})
        text->SetVisible(!empty);
    // The description also follows PrintDescription, whether or not there are rows.
    DescriptionMemo->SetVisible(!empty && reportSetup_->PrintDescription);
}

void TRBDurationListForm::DBPipelineRecordPositionChange() {
    const TDurationRow* row = Current();
    if (!row) return;
    const TDateTime start = row->BookingStart;
    const TDateTime end = row->BookingEnd;
    // Start 45000.40 and end 45000.60 truncate to the same day, so the end shows only the time; an
    // end of 45001.10 shows date and time.
    const QString format =
        std::trunc(start) == std::trunc(end) ? timeFormat_ : QStringLiteral("mmm dd yy ") + timeFormat_;
    // Setting a format formats the text afresh: only when the row needs another.
    if (EndDateTimeText->DisplayFormat() != format) EndDateTimeText->SetDisplayFormat(format);
}

void TRBDurationListForm::DescriptionMemoGetMemo(TStrings& lines) {
    // With descriptions off or no current row the lines are left as given.
    const TDurationRow* row = reportSetup_->PrintDescription ? Current() : nullptr;
    if (!row) return;
    QString description = row->Description;
    // CompressDescription turns a multi-line description into one line.
    if (reportSetup_->CompressDescription) LineBreaksToBlanks(description);
    lines.SetText(description);
}

void TRBDurationListForm::PageTitleLabelPrint() {
    const TReportSetup& setup = *reportSetup_;
    // An empty TitleDateTimeFormat falls back to "mmm dd yyyy".
    const QString format =
        setup.TitleDateTimeFormat.isEmpty() ? QStringLiteral("mmm dd yyyy") : setup.TitleDateTimeFormat;
    QString title = QStringLiteral("Duration Bookings for ") + setup.ResourceSelectionText() + QStringLiteral(", ") +
                    FormatDateTime(format, startDate_);
    // The range appears only when the report covers more than one day.
    if (LastDay() != startDate_) title += QStringLiteral(" to ") + FormatDateTime(format, LastDay());
    if (!setup.DateSettings.AllDay) {
        // A window running to midnight shows "24:00" or "midnight" according to DisplayAs24Hour,
        // since formatting a 0:00 end time would read as the start of the day.
        const QString end = !setup.DateSettings.ToMidnight ? FormatDateTime(TimeFormat(), endTime_)
                            : setup.DisplayAs24Hour        ? QStringLiteral("24:00")
                                                           : QStringLiteral("midnight");
        title += QStringLiteral(", ") + FormatDateTime(TimeFormat(), startTime_) + QStringLiteral(" - ") + end;
    }
    PageTitleLabel->SetCaption(title);
}
