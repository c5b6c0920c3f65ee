// The search results layout.
#include "reports/RBFindList.h"

#include "core/util/DvLists.h"
#include "platform/rtl/ScreenService.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reports/LayoutQueries.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// The detail band is 0.02 taller than this row height, and each field sits 0.01 below its top.
constexpr float kFindRowHeight = 0.19f;
// Start always uses this format; the end uses it only when the booking ends on a later day.
const QString kDateAndTime = QStringLiteral("mmm dd yy hh:mm");

}  // namespace

// Stops the pipeline feeding from rows_ before the form goes, since the pipeline's handlers
// capture this and read through rows_.
TRBFindListForm::~TRBFindListForm() { layout_rows::StopFeeding(*DBPipeline); }

TRBFindListForm::TRBFindListForm(TADOConnection& connection) : connection_(connection) {
    // Query is only for callers that run BookingsSql themselves; the report reads through
    // ReadKeys.
    Query.SetConnection(&connection);
    reportengine::LoadingScope scope;
    Build();
}

void TRBFindListForm::Build() {
    DBPipeline = new TppJITPipeline(form_.get());
    DBPipeline->SetName(QStringLiteral("DBPipeline"));
    DBPipeline->SetUserName(QStringLiteral("DBPipeline"));
    booking_lines::DefineFields(*DBPipeline);
    DBPipeline->OnGetFieldValue = [this](const QString& field) { return FieldValue(field); };
    layout_rows::FeedPipeline(*DBPipeline, rows_);
    DBPipeline->OnRecordPositionChange = [this](reportengine::EngineObject*) { PipelineRecordPositionChange(); };
    Report->SetDataPipeline(DBPipeline);
    Report->BeforePrint = [this](reportengine::EngineObject*) { ReportBeforePrint(); };

    SetBandHeight(HeaderBand, 0.55f);
    PageTitleLabel = AddLabel(HeaderBand, QStringLiteral("PageTitleLabel"), {}, taCenter);
    PageTitleLabel->Font()->SetSize(12);
    PageTitleLabel->Font()->SetStyle(quint8(reportengine::fontstyle::fsBold));
    // The width of 8 is replaced by the printable width in ReportBeforePrint.
    PageTitleLabel->SetBoundsInUnits(0, 0, 8, 0.22f);
    PageTitleLabel->OnPrint = [this](reportengine::EngineObject*) {
        PageTitleLabel->SetCaption(QStringLiteral("Booking Summary"));
    };

    DetailBand = new TppDetailBand(form_.get());
    DetailBand->SetName(QStringLiteral("DetailBand"));
    DetailBand->SetReport(Report);
    SetBandHeight(DetailBand, kFindRowHeight + 0.02f);
    DetailBand->SetPrintHeight(phDynamic);

    // Each heading's left and width give its column; a heading is 0.1 narrower than its column,
    // which leaves a gap before the next one.
    const struct {
        const char* heading;
        const char* label;
        TppLabel** labelField;
        float left;
        float width;
    } headings[] = {
        {"Start", "StartDateTimeLabel", &StartDateTimeLabel, 0, 1.4f},
        {"End", "EndDateTimeLabel", &EndDateTimeLabel, 1.4f, 1.4f},
        {"Resource", "ResourceNameLabel", &ResourceNameLabel, 2.8f, 1.3f},
        {"Client", "CLientLabel", &CLientLabel, 4.1f, 1.5f},
        {"Description", "DescriptionLabel", &DescriptionLabel, 5.6f, 2.4f},
    };
    for (const auto& h : headings) {
        *h.labelField = AddLabel(HeaderBand, QLatin1String(h.label), QLatin1String(h.heading));
        (*h.labelField)->SetBoundsInUnits(h.left, 0.3f, h.width - 0.1f, kFindRowHeight);
    }
    // Each field is placed at its heading's left, with the same width, so the fields line up under
    // the headings.
    const auto text = [this](const char* name, const char* field, const TppLabel* heading) {
        TppDBText* t = AddDBText(DetailBand, QLatin1String(name), QLatin1String(field));
        t->SetDataPipeline(DBPipeline);
        t->SetBoundsInUnits(heading->Left(), 0.01f, heading->Width(), kFindRowHeight);
        return t;
    };
    StartDateTimeText = text("StartDateTimeText", "BookingStart", StartDateTimeLabel);
    EndDateTimeText = text("EndDateTimeText", "BookingEnd", EndDateTimeLabel);
    ResourceNameText = text("ResourceNameText", "ResourceName", ResourceNameLabel);
    ClientText = text("ClientText", "Client", CLientLabel);
    DescriptionMemo = AddDBMemo(DetailBand, QStringLiteral("DescriptionMemo"), QStringLiteral("Description"));
    DescriptionMemo->SetDataPipeline(DBPipeline);
    DescriptionMemo->SetBoundsInUnits(DescriptionLabel->Left(), 0.01f, DescriptionLabel->Width(), kFindRowHeight);
}

void TRBFindListForm::SetDeviceType(const QString& name) { Report->SetDeviceType(name); }

// Ids 5 and 9 give "( [Bookings].BookingId = 5", then "or [Bookings].BookingId = 9", then ")":
// only the first id has no "or".
QString TRBFindListForm::BookingsSql() const {
    QStringList sql{QStringLiteral("select [Resources].ResourceName, [Resources].ResourceName, [Bookings].*"),
                    QStringLiteral("from [Resources], [Bookings]"),
                    QStringLiteral("where [Resources].ResourceId = [Bookings].ResourceId"), QStringLiteral("   and (")};
    for (int i = 0; ids_ && i < ids_->Count(); ++i)
        sql << (i == 0 ? QString() : QStringLiteral("   or ")) + QStringLiteral(" [Bookings].BookingId = ") +
                   QString::number(ids_->GetItem(i));
    // No id chooses no booking: the report prints blank over an open, empty query rather than failing on a closed
    // one.
    if (!ids_ || ids_->Count() == 0) sql << QStringLiteral(" [Bookings].BookingId is null");
    sql << QStringLiteral("   )");
    return sql.join(QStringLiteral("\r\n"));
}

// One statement with an in-list fetches the whole batch. Rows go into a map by BookingId, and
// InKeyOrder returns them in the order of ids. An id with no booking row gets no line, and emplace
// keeps the first row of a repeated id.
std::vector<TBookingLine> TRBFindListForm::ReadKeys(const std::vector<int>& ids) const {
    // An empty batch returns at once, so no statement is built with an empty in-list.
    if (ids.empty()) return {};
    const QStringList sql{
        QStringLiteral("select [Resources].ResourceName, [Bookings].BookingId, "
                       "[Bookings].BookingStart, [Bookings].BookingEnd, [Bookings].Client, "
                       "[Bookings].Description"),
        QStringLiteral("from [Resources], [Bookings]"),
        QStringLiteral("where [Resources].ResourceId = [Bookings].ResourceId"),
        QStringLiteral("   and [Bookings].BookingId in (") + layout_sql::IdList(ids) + QLatin1Char(')')};
    std::unordered_map<int, TBookingLine> found;
    layout_sql::StatementRows rows(connection_, sql.join(QStringLiteral("\r\n")));
    const booking_lines::Columns columns = booking_lines::FindColumns(rows);
    const int bookingId = rows.Column(QStringLiteral("BookingId"));
    while (rows.Next()) found.emplace(static_cast<int>(rows.Integer(bookingId)), booking_lines::Read(rows, columns));
    return layout_rows::InKeyOrder(ids, found);
}

void TRBFindListForm::PrintReport() {
    Report->Reset();
    const auto read = [this](const std::vector<int>& keys) { return ReadKeys(keys); };
    const int count = ids_ ? ids_->Count() : 0;
    bool increasing = true;
    // The check is strict, so a repeated id (3, 7, 7) counts as out of order and goes through the
    // sorted, de-duplicated path.
    for (int i = 1; increasing && i < count; ++i) increasing = ids_->GetItem(i - 1) < ids_->GetItem(i);
    if (increasing) {
        // The find window lists its ids in order, each once: they are handed to the pages a batch at a time as
        // they reach them, so that the first page waits for no copy of a million ids.
        layout_rows::ResetByKeyBatches<TBookingLine>(
            rows_,
            [this, count](size_t batch) {
                // Batch b covers ids b * idBatch_ up to idBatch_ more, clamped to count: with
                // count 10000 and idBatch_ 4096, batch 2 starts at 8192 and ends at min(1808,
                // 4096) + 8192 = 10000, which marks it last.
                const int first = static_cast<int>(std::min<size_t>(batch * size_t(idBatch_), size_t(count)));
                const int end = std::min(count - first, idBatch_) + first;
                // The flag marks the last batch once end reaches count, so rows_ asks for no
                // further batches.
                layout_rows::KeyBatch keys{{}, end == count};
                keys.keys.reserve(static_cast<size_t>(end - first));
                for (int i = first; i < end; ++i) keys.keys.push_back(ids_->GetItem(i));
                return keys;
            },
            read);
    } else {
        // A booking found twice prints once, and the bookings come in the order of their ids, as the single
        // statement gave them.
        std::vector<int> ids;
        ids.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) ids.push_back(ids_->GetItem(i));
        // Sorting and then std::unique drop the repeated ids; unique removes only adjacent
        // repeats, which is why the sort comes first.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        layout_rows::ResetByKeys<TBookingLine>(rows_, std::move(ids), read);
    }
    // The pipeline is rewound over the new rows before printing, so it never starts at a record
    // left from an earlier print.
    layout_rows::Restart(*DBPipeline, rows_);
    Report->Print();
}

// The pipeline's record index less its initial index is the row number in rows_; past the last row
// At gives null.
const TBookingLine* TRBFindListForm::Current() const {
    return rows_.At(DBPipeline->RecordIndex() - DBPipeline->InitialIndex);
}

QVariant TRBFindListForm::FieldValue(const QString& fieldName) const {
    const TBookingLine* row = Current();
    return row ? booking_lines::FieldValue(*row, fieldName) : QVariant();
}

void TRBFindListForm::ReportBeforePrint() {
    // The cursor is set back to the default as printing starts.
    rtl::CurrentScreenService().SetCursor(crDefault);
    PageTitleLabel->SetWidth(static_cast<float>(PrintableWidth()));
    const std::pair<TppLabel*, TppPrintable*> columns[] = {{StartDateTimeLabel, StartDateTimeText},
                                                           {EndDateTimeLabel, EndDateTimeText},
                                                           {ResourceNameLabel, ResourceNameText},
                                                           {CLientLabel, ClientText},
                                                           {DescriptionLabel, DescriptionMemo}};
    // The headings sit one heading height below the bottom of the title.
    const float top = PageTitleLabel->Top() + PageTitleLabel->Height() + StartDateTimeLabel->Height();
    for (const auto& [label, text] : columns) {
        label->SetTop(top);
        // Each heading takes its field's left, so the two stay aligned if a field moves.
        label->SetLeft(text->Left());
    }
    // The header band grows, if needed, to hold the headings below the title.
    HeaderBand->SetHeight(std::max(HeaderBand->Height(), top + StartDateTimeLabel->Height()));
    StartDateTimeText->SetDisplayFormat(kDateAndTime);
}

void TRBFindListForm::PipelineRecordPositionChange() {
    const TBookingLine* row = Current();
    if (!row) return;
    const TDateTime start = row->BookingStart;
    const TDateTime end = row->BookingEnd;
    // floor gives the day: start 45000.40 with end 45000.90 shows only "hh:mm", and an end of
    // 45001.10 shows date and time.
    const QString format = std::floor(start) != std::floor(end) ? kDateAndTime : QStringLiteral("hh:mm");
    // Setting a format tells the report its design changed: only a row that needs the other one does.
    if (EndDateTimeText->DisplayFormat() != format) EndDateTimeText->SetDisplayFormat(format);
}
