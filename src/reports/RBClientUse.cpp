// The client use layout.
#include "reports/RBClientUse.h"

#include "core/util/DvSysUtils.h"
#include "data/bookings/ResourceList.h"
#include "data/module/DatabaseSettings.h"
#include "platform/db/ADODataSet.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/ScreenService.h"
#include "platform/sql/TextCompare.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppCtrlsCalc.h"
#include "reportengine/core/ppCtrlsGraphic.h"
#include "reportengine/core/ppDBValues.h"
#include "reports/BookingLines.h"
#include "reports/LayoutQueries.h"
#include "reports/ReportSetup.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

// Stops the pipeline feeding from lines_ before the members are destroyed, because the pipeline's
// handlers capture this and read through lines_.
TRBClientUseForm::~TRBClientUseForm() { layout_rows::StopFeeding(*Pipeline); }

TRBClientUseForm::TRBClientUseForm(TADOConnection& connection, const TDatabaseSettings* settings)
    : connection_(connection), settings_(settings) {
    reportengine::LoadingScope scope;
    Build();
}

// Defines the pipeline fields, groups the details by client with a per-client minutes total, and
// hooks the print events; the positions and sizes set here are placeholders that ReportBeforePrint
// replaces from the report setup.
void TRBClientUseForm::Build() {
    // ShownEndDateTime is a string because EndShown formats it in full; Mins is numeric so the
    // footer calc can sum it.
    const std::pair<const char*, TppDataType> fields[] = {
        {"StartDateTime", dtDateTime}, {"EndDateTime", dtDateTime}, {"BookingId", dtInteger},
        {"ResourceName", dtString},    {"Client", dtString},        {"Reminder", dtMemo},
        {"Description", dtMemo},       {"Mins", dtLongint},         {"ShownEndDateTime", dtString}};
    for (const auto& [field, type] : fields) Pipeline->DefineField(QLatin1String(field), type, 0);
    // Every field request from the engine goes to FieldValue, which answers for the record the
    // pipeline is on.
    Pipeline->OnGetFieldValue = [this](const QString& field) { return FieldValue(field); };
    layout_rows::FeedPipeline(*Pipeline, lines_);

    PageTitleLabel = AddLabel(HeaderBand, QStringLiteral("PageTitleLabel"), {}, taCenter);
    // The caption is rebuilt on each print from the setup and the report window, so changes made
    // after Build still show.
    PageTitleLabel->OnPrint = [this](reportengine::EngineObject*) { PageTitleLabelPrint(); };

    ppGroup1 = new TppGroup(form_.get());
    ppGroup1->SetName(QStringLiteral("ppGroup1"));
    ppGroup1->SetReport(Report);
    ppGroup1->SetDataPipeline(Pipeline);
    // The group breaks on the text of the hidden UCaseText component rather than on a pipeline
    // field.
    ppGroup1->SetBreakType(btCustomField);
    ppGroup1->SetBreakName(QStringLiteral("UCaseText"));
    // A client's lines stay on one page where they fit; ReportBeforePrint turns this off when each
    // client starts a new page.
    ppGroup1->SetKeepTogether(true);
    GroupHeaderBand = new TppGroupHeaderBand(form_.get());
    GroupHeaderBand->SetName(QStringLiteral("GroupHeaderBand"));
    GroupHeaderBand->SetGroup(ppGroup1);
    SetBandHeight(GroupHeaderBand, 0.6f);
    ClientText = AddDBText(GroupHeaderBand, QStringLiteral("ClientText"), QStringLiteral("Client"));
    ClientText->Font()->SetStyle(quint8(reportengine::fontstyle::fsBold));
    ClientText->SetAutoSize(true);
    // The engine hands over the Client text, which becomes the group heading "Client: Smith".
    ClientText->OnGetText = [](reportengine::EngineObject*, QString& text) {
        text = QStringLiteral("Client: ") + text;
    };
    UCaseText = AddDBText(GroupHeaderBand, QStringLiteral("UCaseText"), QStringLiteral("Client"));
    UCaseText->SetVisible(false);
    // The group's break value: clients that differ only in case are one group.
    UCaseText->OnGetText = [](reportengine::EngineObject*, QString& text) { text = text.toUpper(); };
    StartDateTimeLabel = AddLabel(GroupHeaderBand, QStringLiteral("StartDateTimeLabel"), QStringLiteral("Start"));
    EndDateTimeLabel = AddLabel(GroupHeaderBand, QStringLiteral("EndDateTimeLabel"), QStringLiteral("End"));
    TimeLabel = AddLabel(GroupHeaderBand, QStringLiteral("TimeLabel"), QStringLiteral("Time"), taRightJustify);
    ResourceNameLabel = AddLabel(GroupHeaderBand, QStringLiteral("ResourceNameLabel"), QStringLiteral("Resource"));
    DescriptionLabel = AddLabel(GroupHeaderBand, QStringLiteral("DescriptionLabel"), QStringLiteral("Description"));

    ppGroupFooterBand1 = new TppGroupFooterBand(form_.get());
    ppGroupFooterBand1->SetName(QStringLiteral("ppGroupFooterBand1"));
    ppGroupFooterBand1->SetGroup(ppGroup1);
    ppGroupFooterBand1->SetHeight(0.3f);
    // A short rule drawn above the client's total; ReportBeforePrint sets its position and width.
    HoursSummaryLine = new TppLine(form_.get());
    HoursSummaryLine->SetName(QStringLiteral("HoursSummaryLine"));
    HoursSummaryLine->SetUserName(QStringLiteral("HoursSummaryLine"));
    HoursSummaryLine->SetBand(ppGroupFooterBand1);
    HoursSummaryLine->SetWeight(0.75f);
    HoursSummaryLine->SetBoundsInUnits(0, 0, 1, 0.05f);
    // Sums Mins over the group and resets at each new client, which makes it the per-client total.
    TimeSummaryText = new TppDBCalc(form_.get());
    TimeSummaryText->SetName(QStringLiteral("TimeSummaryText"));
    TimeSummaryText->SetUserName(QStringLiteral("TimeSummaryText"));
    TimeSummaryText->SetBand(ppGroupFooterBand1);
    TimeSummaryText->SetDataPipeline(Pipeline);
    TimeSummaryText->SetDataField(QStringLiteral("Mins"));
    TimeSummaryText->SetDBCalcType(dcSum);
    TimeSummaryText->SetResetGroup(ppGroup1);
    TimeSummaryText->SetAlignment(taRightJustify);
    TimeSummaryText->SetBoundsInUnits(0, 0.05f, 1, 0.2f);

    DetailBand = new TppDetailBand(form_.get());
    DetailBand->SetName(QStringLiteral("DetailBand"));
    DetailBand->SetReport(Report);
    SetBandHeight(DetailBand, 0.2f);
    // With a dynamic height the band can grow when the description memo wraps.
    DetailBand->SetPrintHeight(phDynamic);
    LineCount = new TppDBCalc(form_.get());
    LineCount->SetName(QStringLiteral("LineCount"));
    LineCount->SetUserName(QStringLiteral("LineCount"));
    LineCount->SetBand(DetailBand);
    LineCount->SetDataPipeline(Pipeline);
    LineCount->SetDBCalcType(dcCount);
    LineCount->SetResetGroup(ppGroup1);
    LineCount->SetBoundsInUnits(0, 0, 0.3f, 0.2f);
    StartDateTimeText = AddDBText(DetailBand, QStringLiteral("StartDateTimeText"), QStringLiteral("StartDateTime"));
    // The end as shown comes whole from the record: a format handler would have the engine format it first.
    EndDateTimeText = AddDBText(DetailBand, QStringLiteral("EndDateTimeText"), QStringLiteral("ShownEndDateTime"));
    TimeText = AddDBText(DetailBand, QStringLiteral("TimeText"), QStringLiteral("Mins"));
    TimeText->SetAlignment(taRightJustify);
    // The engine's value is rounded to whole minutes before formatting, so a line of 125 and a
    // total of 1505 print as 2:05 and 25:05; the line and the total share this handler.
    const TppFormatEvent minutesFormat = [](reportengine::EngineObject*, const QString&, TppDataType,
                                            const QVariant& value,
                                            QString& text) { text = MinutesText(qRound(value.toDouble())); };
    TimeText->OnFormat = minutesFormat;
    TimeSummaryText->OnFormat = minutesFormat;
    ResourceNameText = AddDBText(DetailBand, QStringLiteral("ResourceNameText"), QStringLiteral("ResourceName"));
    DescriptionMemo = AddDBMemo(DetailBand, QStringLiteral("DescriptionMemo"), QStringLiteral("Description"));
    DateEmptyLabel = AddLabel(DetailBand, QStringLiteral("DateEmptyLabel"), QStringLiteral("No Client Use"));
    DateEmptyLabel->SetVisible(false);

    for (TppLabel* heading : {StartDateTimeLabel, EndDateTimeLabel, TimeLabel, ResourceNameLabel, DescriptionLabel})
        heading->Font()->SetStyle(quint8(reportengine::fontstyle::fsUnderline));
    // The layout is measured from the report setup just before each print.
    Report->BeforePrint = [this](reportengine::EngineObject*) { ReportBeforePrint(); };
}

namespace {

// The first batch lists about this many lines: enough for the first pages. Each later one lists sixty-four times
// as many, up to a most: the engine sorts the lines of each client in memory as it walks the clients' index, so a
// batch costs about its own lines, and few batches soon grown large list a long report in few statements.
constexpr int kFirstBatchRows = 100;
// Batch sizes run 100, then 6 400, then 409 600, which is capped at 200 000 from then on.
constexpr int kBatchGrowth = 64;
constexpr int kMaxBatchRows = 200000;

}  // namespace

QStringList TRBClientUseForm::RowsSql(const QString& columns, const QStringList& first) const {
    // When the report wants most of the bookings the indexes of resources and starts are kept out of it, and the
    // engine walks the bookings in the clients' index, looking each one's resource up (the resources are chosen
    // by the bookings' own column, else the engine would read every booking once for each resource chosen); a
    // narrow report reads its few bookings by those indexes and sorts them.
    const layout_sql::BookingAccess access =
        layout_sql::AccessFor(connection_, std::trunc(start_), std::trunc(end_), resources_->GetCount());
    QStringList sql;
    sql << QStringLiteral("select ") + columns;
    sql << QStringLiteral("from [Resources] inner join [Bookings] on [Resources].ResourceId = ") +
               layout_sql::BookingColumn(QStringLiteral("ResourceId"), access);
    layout_sql::AddBookingResourceLine(sql, *resources_, access);
    // The caller's first conditions go right after the resources' line and before the client
    // conditions.
    sql << first;
    // Texts go in as literals with their quotes doubled: a quote in a client or a filter line stays text.
    if (!selectedClients_.isEmpty()) {
        // The chosen clients are ORed inside one parenthesised condition, so any of them matches.
        sql << QStringLiteral("   and (");
        for (qsizetype i = 0; i < selectedClients_.size(); ++i)
            sql << (i == 0 ? QStringLiteral("   ") : QStringLiteral("   or ")) +
                       QStringLiteral("[Bookings].Client = ") + layout_sql::SqlText(selectedClients_[i]);
        sql << QStringLiteral("   )");
    }
    if (!filterLines_.isEmpty()) {
        sql << QStringLiteral("   and (");
        for (qsizetype i = 0; i < filterLines_.size(); ++i) {
            const QString& line = filterLines_[i];
            const int match = reportSetup_->ClientFilterMatch;
            // With match 1 the pattern is the line exactly, with match 2 it is "Smith%", and with
            // any other value it is "%Smith%".
            QString pattern = line;
            if (match != 1) pattern += QLatin1Char('%');
            if (match != 1 && match != 2) pattern.prepend(QLatin1Char('%'));
            sql << (i == 0 ? QStringLiteral("   ") : QStringLiteral("   or ")) +
                       QStringLiteral("[Bookings].Client like ") + layout_sql::SqlText(pattern);
        }
        sql << QStringLiteral("   )");
    }
    // Keeps only bookings that overlap the window; ReadKeys clips them to it afterwards.
    layout_sql::AddDateTimeWindowLines(sql, start_, end_);
    layout_sql::AddStartRangeLine(sql, connection_, std::trunc(start_), std::trunc(end_), access);
    return sql;
}

QString TRBClientUseForm::KeysSql(const QString& clientBound, int limit) const {
    // The bound compares as the column does, without regard to case: a group of clients is never split. It comes
    // first, so that the engine weighs the other conditions only for the batch's own bookings.
    QStringList bound;
    // A bound of "> 'Ada'" becomes "and ([Bookings].Client > 'Ada')"; when the bound is empty, no
    // condition is added.
    if (!clientBound.isEmpty()) bound << QStringLiteral("   and ([Bookings].Client ") + clientBound + QLatin1Char(')');
    QStringList sql = RowsSql(QStringLiteral("[Bookings].BookingId, [Bookings].Client"), bound);
    // By client first, which the clients' index gives in order: the engine sorts only each client's lines.
    if (reportSetup_->SortBy.toLower() == QLatin1String("time"))
        sql << QStringLiteral("order by Client, BookingStart, BookingEnd, ResourceName") + layout_sql::kOrderTieBreak;
    else sql << QStringLiteral("order by Client, ResourceName, BookingStart, BookingEnd") + layout_sql::kOrderTieBreak;
    // The limit line is added only when limit is positive, so 0 lists every matching booking.
    if (limit > 0) sql << QStringLiteral("limit ") + QString::number(limit);
    // Lines are joined with CRLF into one statement.
    return sql.join(QStringLiteral("\r\n"));
}

// Each call asks for at most listing.rows keys from the clients after the last one listed, keeps
// only whole clients, advances listing, and grows the next batch's size.
layout_rows::KeyBatch TRBClientUseForm::NextClients(ClientListing& listing) const {
    struct Key {
        int id;
        QString client;
    };
    const auto read = [this](const QString& jetSql) {
        std::vector<Key> keys;
        layout_sql::StatementRows rows(connection_, jetSql);
        while (rows.Next()) keys.push_back({static_cast<int>(rows.Integer(0)), rows.Text(1)});
        return keys;
    };
    // The first call has no bound; each later call starts after the last client listed, compared
    // without regard to case.
    const QString after = listing.started ? QStringLiteral("> ") + layout_sql::SqlText(listing.lastClient) : QString();
    std::vector<Key> keys = read(KeysSql(after, listing.rows));
    layout_rows::KeyBatch batch;
    // Fewer rows than the limit means the listing is exhausted; when a batch exactly fills the
    // limit, the next call returns no rows and ends the listing there.
    batch.last = keys.size() < static_cast<size_t>(listing.rows);
    // If the limit is 100 and the last three keys belong to the same client, those three are
    // dropped and that client starts the next batch. The keys cannot be empty here, because at
    // least listing.rows of them were read and that is always at least 100.
    if (!batch.last) {
        // The limit may have cut the last client's lines short: they go with the next batch, unless the batch is
        // that client's alone, which is then listed whole.
        const QString cut = keys.back().client;
        while (!keys.empty() && sql::CompareText(keys.back().client, cut) == 0) keys.pop_back();
        // When every key belonged to one client, that client is read again with no limit, so the
        // batch still makes progress.
        if (keys.empty()) keys = read(KeysSql(QStringLiteral("= ") + layout_sql::SqlText(cut)));
    }
    for (const Key& key : keys) batch.keys.push_back(key.id);
    // The position moves only when keys were listed, so an empty final batch leaves the last
    // client unchanged.
    if (!keys.empty()) {
        listing.started = true;
        listing.lastClient = keys.back().client;
    }
    listing.rows = std::min(kBatchGrowth * listing.rows, kMaxBatchRows);
    return batch;
}

// Called before printing: clears the old lines and, when there are resources, sets up batched
// listing and reading; the pipeline is restarted even when nothing was listed.
void TRBClientUseForm::LoadData() {
    lines_.Clear();
    if (resources_ && resources_->GetCount() > 0) {
        // Read on each load, so a settings change takes effect at the next LoadData.
        treat1159_ = settings_ && settings_->GetBool(QStringLiteral("Treat1159AsMidnight"));
        // The bookings are listed in report order a batch of clients at a time, as the pages reach them, through
        // the clients' index: no statement sorts every line of a long report, and none counts the clients first.
        auto listing = std::make_shared<ClientListing>(ClientListing{false, QString(), kFirstBatchRows});
        layout_rows::ResetByKeyBatches<client_use::TDateData>(
            lines_, [this, listing](size_t) { return NextClients(*listing); },
            [this](const std::vector<int>& keys) { return ReadKeys(keys); });
    }
    layout_rows::Restart(*Pipeline, lines_);
}

void TRBClientUseForm::ClearData() {
    lines_.Clear();
    layout_rows::Restart(*Pipeline, lines_);
}

// Walks lines_ until At returns null and copies each line; walking can make lines_ read the later
// lines from the database.
client_use::TDateDataList TRBClientUseForm::Entries() const {
    client_use::TDateDataList all;
    for (int i = 0; const client_use::TDateData* line = lines_.At(i); ++i)
        all.push_back(std::make_unique<client_use::TDateData>(*line));
    return all;
}

std::vector<client_use::TDateData> TRBClientUseForm::ReadKeys(const std::vector<int>& ids) const {
    // An empty id list issues no statement.
    if (ids.empty()) return {};
    const QStringList sql{
        QStringLiteral("select [Resources].ResourceName, [Bookings].BookingId, [Bookings].BookingStart, "
                       "[Bookings].BookingEnd, [Bookings].Client, [Bookings].Description"),
        QStringLiteral("from [Resources] inner join [Bookings] on [Resources].ResourceId = "
                       "[Bookings].ResourceId"),
        QStringLiteral("where [Bookings].BookingId in (") + layout_sql::IdList(ids) + QLatin1Char(')')};
    // Rows arrive in the engine's order; keying them by id lets InKeyOrder return them in the
    // order of ids and skip ids whose booking is gone.
    std::unordered_map<int, client_use::TDateData> found;
    layout_sql::StatementRows rows(connection_, sql.join(QStringLiteral("\r\n")));
    const booking_lines::Columns columns = booking_lines::FindColumns(rows);
    const int bookingId = rows.Column(QStringLiteral("BookingId"));
    while (rows.Next()) {
        client_use::TDateData entry;
        // Clipping to the window makes a booking from 8:00 that is cut at a 9:00 window start
        // count only from 9:00.
        entry.StartDateTime = std::max(rows.Date(columns.BookingStart), start_);
        entry.EndDateTime = std::min(rows.Date(columns.BookingEnd), end_);
        // Tests the clipped end. When the setting is on, a line ending at 23:59 counts to the next
        // midnight, so 9:00 to 23:59 gives 900 minutes instead of 899; the stored end stays 23:59.
        const bool toMidnight = treat1159_ && layout_sql::MinuteOfDay(entry.EndDateTime) == 23 * 60 + 59;
        const TDateTime end = toMidnight ? std::trunc(entry.EndDateTime) + 1 : entry.EndDateTime;
        // The day fraction times minutes per day is rounded to the nearest minute: 9:00 to 17:00
        // is 0.3333 days, or 480 minutes.
        entry.Mins = static_cast<int>(std::nearbyint((end - entry.StartDateTime) * layout_sql::kMinutesPerDay));
        entry.ResourceName = rows.Text(columns.ResourceName);
        entry.Client = rows.Text(columns.Client);
        entry.BookingId = static_cast<int>(rows.Integer(bookingId));
        entry.Description = rows.Text(columns.Description);
        if (reportSetup_->CompressDescription) LineBreaksToBlanks(entry.Description);
        found.emplace(entry.BookingId, std::move(entry));
    }
    return layout_rows::InKeyOrder(ids, found);
}

// Record indexes are made relative to the pipeline's initial index before the line is looked up.
const client_use::TDateData* TRBClientUseForm::Current() const {
    return lines_.At(Pipeline->RecordIndex() - Pipeline->InitialIndex);
}

QVariant TRBClientUseForm::FieldValue(const QString& fieldName) const {
    const client_use::TDateData* entry = Current();
    // Past the last line, every field reads as an empty string.
    if (!entry) return QString();
    using reportengine::IsFieldNamed;
    if (IsFieldNamed(fieldName, QLatin1String("startdatetime"))) return reportengine::DateVariant(entry->StartDateTime);
    if (IsFieldNamed(fieldName, QLatin1String("shownenddatetime"))) return EndShown(*entry);
    if (IsFieldNamed(fieldName, QLatin1String("enddatetime"))) return reportengine::DateVariant(entry->EndDateTime);
    if (IsFieldNamed(fieldName, QLatin1String("mins"))) return entry->Mins;
    // Any field not handled above goes to the shared booking-line lookup.
    return booking_lines::SharedEntryField(*entry, fieldName);
}

// Hours do not wrap at 24: 1505 reads 25:05.
QString TRBClientUseForm::MinutesText(int minutes) {
    return QString::number(minutes / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString TRBClientUseForm::FullFormat() const {
    return reportSetup_->DisplayAs24Hour ? QStringLiteral("mmm d yy hh:mm") : QStringLiteral("mmm d yy h:mm am/pm");
}

// With a start of Mar 1 9:00, an end of Mar 1 17:00 shows as the time alone, while an end of Mar 2
// 2:00 shows the full date and time.
QString TRBClientUseForm::EndShown(const client_use::TDateData& entry) const {
    const bool sameDay = std::trunc(entry.StartDateTime) == std::trunc(entry.EndDateTime);
    return FormatDateTime(sameDay ? TimeFormat() : FullFormat(), entry.EndDateTime);
}

// Lays out every column in screen pixels from the setup's fonts: a count column, then start, end
// and time columns, a gap, and resource and description filling the rest of the printable width.
void TRBClientUseForm::ReportBeforePrint() {
    const TReportSetup& setup = *reportSetup_;
    ApplyHeaderFooterGeometry(true);
    ApplyListTitleGeometry(*PageTitleLabel);

    const int titleHeight = TextHeight(setup.TitleFont, setup.TitleFontSize);
    const int bodyHeight = TextHeight(setup.Font, setup.FontSize);
    const int letter = TextWidth(setup.Font, setup.FontSize, QStringLiteral("A"));
    const int countWidth = TextWidth(setup.Font, setup.FontSize, QStringLiteral("999"));
    const int dateTimeWidth = TextWidth(setup.Font, setup.FontSize, QStringLiteral("MMM DD YY 00:00 am"));
    const int timeWidth = 6 * letter;
    // Printable width is in inches; multiplying by the screen's pixels per inch matches the units
    // of the text measurements.
    const int printable = qRound(PrintableWidth() * rtl::CurrentScreenService().PixelsPerInch());

    LineCount->SetspLeft(0);
    LineCount->SetspWidth(countWidth);
    // The first column starts after the count column plus a third of its width, so a count width
    // of 21 gives 28.
    int left = countWidth + countWidth / 3;
    const auto place = [&left](TppLabel* label, int width) {
        label->SetspLeft(left);
        // The width is floored at 1 for the engine, but left still advances by the unfloored
        // width.
        label->SetspWidth(std::max(1, width));
        left += width;
    };
    place(StartDateTimeLabel, dateTimeWidth);
    place(EndDateTimeLabel, dateTimeWidth);
    place(TimeLabel, timeWidth);
    left += timeWidth / 3;
    if (setup.PrintDescription) {
        place(ResourceNameLabel, 12 * letter);
        // The last column takes whatever width remains up to the printable edge.
        place(DescriptionLabel, printable - left);
    } else {
        place(ResourceNameLabel, printable - left);
    }

    const std::pair<TppLabel*, TppPrintable*> details[] = {{StartDateTimeLabel, StartDateTimeText},
                                                           {EndDateTimeLabel, EndDateTimeText},
                                                           {TimeLabel, TimeText},
                                                           {ResourceNameLabel, ResourceNameText},
                                                           {DescriptionLabel, DescriptionMemo}};
    for (const auto& [label, component] : details) {
        SizeHeadingInTitleFont(*label, titleHeight);
        // Headings sit four body lines down, below the client line placed at one body line: 16
        // pixels gives a top of 64.
        label->SetspTop(bodyHeight + 3 * bodyHeight);
        ApplyBodyFont(*label);
        ApplyBodyFont(*component);
        component->SetspLeft(label->spLeft());
        // TimeText keeps the heading's full width so right-aligned minutes end under the heading's
        // right edge; the other columns are narrowed by the font size to leave a gap.
        component->SetspWidth(component == TimeText ? label->spWidth()
                                                    : std::max(1, label->spWidth() - setup.FontSize));
        component->SetspTop(0);
        // When RowSizeType is 3, each detail's height is taken from the setup's RowInches;
        // otherwise each detail is one body line high.
        if (setup.RowSizeType == 3) component->SetHeight(static_cast<float>(setup.RowInches));
        else component->SetspHeight(bodyHeight);
    }
    for (TppPrintable* component : std::initializer_list<TppPrintable*>{LineCount, DateEmptyLabel, TimeSummaryText}) {
        ApplyBodyFont(*component);
        // The count, the empty label and the total take the detail height, so they line up with
        // the row.
        component->SetspHeight(StartDateTimeText->spHeight());
    }
    DetailBand->SetspHeight(StartDateTimeText->spHeight());

    ApplyBodyFont(*ClientText);
    ClientText->Font()->SetStyle(setup.BoldClient ? quint8(reportengine::fontstyle::fsBold) : quint8(0));
    ClientText->SetspLeft(0);
    ClientText->SetspTop(bodyHeight);
    ClientText->SetspHeight(bodyHeight);
    // The group header ends at the bottom of the headings.
    GroupHeaderBand->SetspHeight(StartDateTimeLabel->spTop() + StartDateTimeLabel->spHeight());

    TimeSummaryText->SetspLeft(TimeLabel->spLeft());
    TimeSummaryText->SetspWidth(TimeLabel->spWidth());
    const int captionWidth = TextWidth(setup.Font, setup.FontSize, QStringLiteral("Time"));
    // The rule ends at the time column's right edge and is as wide as the text "Time", so it sits
    // over the right-aligned total.
    HoursSummaryLine->SetspLeft(TimeLabel->spLeft() + TimeLabel->spWidth() - captionWidth);
    HoursSummaryLine->SetspWidth(captionWidth);
    HoursSummaryLine->SetspTop(0);
    TimeSummaryText->SetspTop(HoursSummaryLine->spHeight());
    // The footer leaves one blank body line after the total, before the next client.
    ppGroupFooterBand1->SetspHeight(TimeSummaryText->spTop() + TimeSummaryText->spHeight() + bodyHeight);

    DescriptionLabel->SetVisible(setup.PrintDescription);
    DescriptionMemo->SetVisible(setup.PrintDescription);
    ppGroup1->SetNewPage(setup.OneClientPerPage);
    // When each client starts on its own page, keep-together is turned off.
    if (setup.OneClientPerPage) ppGroup1->SetKeepTogether(false);
    // The start always shows the full date and time; the end goes through EndShown instead.
    StartDateTimeText->SetDisplayFormat(FullFormat());
}

void TRBClientUseForm::PageTitleLabelPrint() {
    const TReportSetup& setup = *reportSetup_;
    // The setup's own title format takes precedence; otherwise the format follows the 24-hour
    // setting.
    const QString format = !setup.TitleDateTimeFormat.isEmpty() ? setup.TitleDateTimeFormat
                           : setup.DisplayAs24Hour              ? QStringLiteral("mmm d hh:mm")
                                                                : QStringLiteral("mmm d h:mm am/pm");
    PageTitleLabel->SetCaption(QStringLiteral("Client Use for ") + setup.ResourceSelectionText() +
                               QStringLiteral(", ") + FormatDateTime(format, start_) + QStringLiteral(" to ") +
                               FormatDateTime(format, end_));
}
