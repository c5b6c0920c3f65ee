// The sample daily list.
#include "reportengine/support/SampleDailyList.h"

#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDBValues.h"

namespace reportengine::testing {

namespace {

// Letter less two margins of 6350.
constexpr qint32 kPrintableWidth = 203200;
// One row height is shared by every label, every text, the detail band and the reminder region, so
// the rows line up.
constexpr qint32 kRowHeight = 4500;

}  // namespace

SampleDailyList::SampleDailyList(std::vector<DailyListRow> rows) : rows_(std::move(rows)) {
    {
        // The inner braces end the scope right after Build, before the constructor returns.
        LoadingScope scope;
        Build();
    }
}

QVariant SampleDailyList::FieldValue(int row, const QString& fieldName) const {
    // A row outside the data gives an empty string, not an unassigned value. For example, row -1,
    // or any row when there are no rows.
    if (rows_.empty() || row < 0 || row >= static_cast<int>(rows_.size())) return QString();
    const DailyListRow& entry = rows_[static_cast<size_t>(row)];
    // Field names match in any case, so "STARTDATE" and "StartDate" give the same value.
    const QString name = fieldName.toLower();
    if (name == QLatin1String("startdate")) return DateVariant(entry.startDate);
    if (name == QLatin1String("starttime")) return DateVariant(entry.startTime);
    if (name == QLatin1String("endtime")) return DateVariant(entry.endTime);
    if (name == QLatin1String("bookingid")) return entry.bookingId;
    if (name == QLatin1String("resourcename")) return entry.resourceName;
    if (name == QLatin1String("client")) return entry.client;
    if (name == QLatin1String("description")) return entry.description;
    if (name == QLatin1String("empty")) return entry.empty;
    // Defined fields without a member in the row, EndDate and Reminder, fall through here along
    // with unknown names.
    return UnassignedValue();
}

template <class Kind>
Kind* SampleDailyList::Band(qint32 height) {
    // Each band is owned by the form and attached to the report, with its height given in
    // thousandths of a mm.
    auto* band = new Kind(form.get());
    band->SetReport(report);
    band->SetmmHeight(height);
    return band;
}

TppLabel* SampleDailyList::Label(TppBand* band, const QString& name, const QString& caption, qint32 left, qint32 top,
                                 qint32 width, TAlignment alignment) {
    auto* label = new TppLabel(form.get());
    label->SetName(name);
    label->SetUserName(name);
    label->SetBand(band);
    // Auto-size is off, so the label keeps the given width even for an empty caption.
    label->SetAutoSize(false);
    label->SetCaption(caption);
    label->SetAlignment(alignment);
    label->SetBounds(left, top, width, kRowHeight);
    return label;
}

TppDBText* SampleDailyList::Text(TppBand* band, const QString& name, const QString& field, qint32 left, qint32 width,
                                 const QString& format) {
    auto* text = new TppDBText(form.get());
    text->SetName(name);
    text->SetUserName(name);
    text->SetBand(band);
    text->SetDataPipeline(pipeline);
    text->SetDataField(field);
    text->SetDisplayFormat(format);
    // Texts always sit at the band's top.
    text->SetBounds(left, 0, width, kRowHeight);
    return text;
}

QString SampleDailyList::PageText() const {
    // The page number and the count are read at call time, so the header's BeforePrint shows the
    // page being printed.
    return QStringLiteral("Page %1 of %2").arg(report->GetPageNo()).arg(report->GetPageCount());
}

void SampleDailyList::Build() {
    report = new TppReport(form.get());
    report->SetName(QStringLiteral("Report"));
    TppPrinterSetup* setup = report->PrinterSetup();
    setup->SetUnits(utMMThousandths);
    // The paper width of 215900 less two margins of 6350 is the 203200 of kPrintableWidth. The two
    // must change together.
    setup->SetPaperWidth(215900);
    setup->SetPaperHeight(279401);
    for (auto margin : {&TppPrinterSetup::SetMarginLeft, &TppPrinterSetup::SetMarginTop,
                        &TppPrinterSetup::SetMarginRight, &TppPrinterSetup::SetMarginBottom})
        (setup->*margin)(6350);
    report->SetPassSetting(psTwoPass);
    report->SetNoDataBehaviors(TppNoDataBehaviors{ndBlankReport});
    report->AutoStop = false;
    report->SavePrinterSetup = true;
    report->SetDeviceType(QStringLiteral("Screen"));

    pipeline = new TppJITPipeline(form.get());
    pipeline->SetName(QStringLiteral("Pipeline"));
    pipeline->SetUserName(QStringLiteral("Pipeline"));
    // Rows are found as RecordIndex - InitialIndex. Record index 1 is row 0.
    pipeline->InitialIndex = 1;
    pipeline->RecordCount = static_cast<int>(rows_.size());
    const std::pair<const char*, TppDataType> fields[] = {
        {"StartDate", dtDate}, {"EndDate", dtDate},      {"Empty", dtBoolean},       {"StartTime", dtTime},
        {"EndTime", dtTime},   {"BookingId", dtInteger}, {"ResourceName", dtString}, {"Client", dtString},
        {"Reminder", dtMemo},  {"Description", dtMemo}};
    for (const auto& [field, type] : fields) pipeline->DefineField(QLatin1String(field), type, 0);
    // OnFieldValue sees every request before the value is looked up, so tests can record which
    // fields are read and when.
    pipeline->OnGetFieldValue = [this](const QString& field) -> QVariant {
        const int row = pipeline->RecordIndex() - pipeline->InitialIndex;
        if (OnFieldValue) OnFieldValue(row, field);
        return FieldValue(row, field);
    };
    report->SetDataPipeline(pipeline);

    auto* header = Band<TppHeaderBand>(15000);
    const TAlignment alignments[] = {taLeftJustify, taCenter, taRightJustify};
    const char* names[] = {"HeaderLeftLabel", "HeaderMiddleLabel", "HeaderRightLabel"};
    // All three labels span the full width and overlap. Only their alignment tells them apart.
    for (int i = 0; i < 3; ++i)
        header_[i] = Label(header, QLatin1String(names[i]), QString(), 0, 0, kPrintableWidth, alignments[i]);
    Label(header, QStringLiteral("PageTitleLabel"), QStringLiteral("Bookings for all resources"), 0, 7000,
          kPrintableWidth, taCenter);
    header->BeforePrint = [this](EngineObject*) {
        header_[0]->SetCaption(QStringLiteral("Daily list"));
        header_[1]->SetCaption(QStringLiteral("All resources"));
        // Captions are set on every header print, so the page text follows the page.
        header_[2]->SetCaption(PageText());
    };

    auto* group = new TppGroup(form.get());
    group->SetName(QStringLiteral("ppGroup1"));
    group->SetReport(report);
    // A new group starts wherever StartDate changes, and keep-together moves the whole group to
    // the next page when it does not fit.
    group->SetBreakName(QStringLiteral("StartDate"));
    group->SetDataPipeline(pipeline);
    group->SetKeepTogether(true);
    auto* groupHeader = new TppGroupHeaderBand(form.get());
    groupHeader->SetGroup(group);
    groupHeader->SetmmHeight(11000);
    auto* groupFooter = new TppGroupFooterBand(form.get());
    groupFooter->SetGroup(group);
    // The footer has a height of zero, so the group footer takes no space.
    groupFooter->SetmmHeight(0);
    startDateText_ = Text(groupHeader, QStringLiteral("StartDateText"), QStringLiteral("StartDate"), 0, 40000,
                          QStringLiteral("mmm d"));
    const std::tuple<const char*, const char*, qint32, qint32> headings[] = {
        {"StartTimeLabel", "Start", 0, 25000},
        {"EndTimeLabel", "End", 26000, 25000},
        {"ResourceNameLabel", "Resource", 52000, 35000},
        {"CLientLabel", "Client", 88000, 40000},
        {"DescriptionLabel", "Description", 129000, 74200}};
    for (const auto& [name, caption, left, width] : headings)
        headings_.push_back(Label(groupHeader, QLatin1String(name), QLatin1String(caption), left, 5500, width));
    // The reminder heading shows only on the reminder list; its region is hidden before printing.
    reminderRegion = new TppRegion(form.get());
    reminderRegion->SetName(QStringLiteral("ReminderRegion"));
    reminderRegion->SetUserName(QStringLiteral("ReminderRegion"));
    reminderRegion->SetBand(groupHeader);
    reminderRegion->SetBounds(160000, 5500, 43200, kRowHeight);
    TppLabel* reminderLabel =
        Label(groupHeader, QStringLiteral("ReminderLabel"), QStringLiteral("Reminder"), 161000, 5500, 40000);
    reminderLabel->SetRegion(reminderRegion);
    // The header's BeforePrint still sees the last record of the group before; BeforeGenerate sees the new one.
    groupHeader->BeforeGenerate = [this](EngineObject*) { GroupHeaderBeforeGenerate(); };

    auto* detail = Band<TppDetailBand>(kRowHeight);
    // A dynamic height lets the detail band grow with the stretching memo, and makes texts check
    // the page bottom.
    detail->SetPrintHeight(phDynamic);
    detailTexts_ = {Text(detail, QStringLiteral("StartTimeText"), QStringLiteral("StartTime"), 0, 25000,
                         QStringLiteral("h:mm am/pm")),
                    Text(detail, QStringLiteral("EndTimeText"), QStringLiteral("EndTime"), 26000, 25000,
                         QStringLiteral("h:mm am/pm")),
                    Text(detail, QStringLiteral("ResourceNameText"), QStringLiteral("ResourceName"), 52000, 35000),
                    Text(detail, QStringLiteral("ClientText"), QStringLiteral("Client"), 88000, 40000)};
    descriptionMemo = new TppDBMemo(form.get());
    descriptionMemo->SetName(QStringLiteral("DescriptionMemo"));
    descriptionMemo->SetUserName(QStringLiteral("DescriptionMemo"));
    descriptionMemo->SetBand(detail);
    descriptionMemo->SetBounds(129000, 0, 74200, kRowHeight);
    descriptionMemo->SetDataPipeline(pipeline);
    descriptionMemo->SetDataField(QStringLiteral("Description"));
    descriptionMemo->SetStretch(true);
    // The memo is added to detailTexts_, so it is hidden together with the other texts on empty
    // rows.
    detailTexts_.push_back(descriptionMemo);
    // This label overlaps StartTimeText at left 0. DetailBeforePrint makes exactly one of them
    // visible.
    dateEmptyLabel = Label(detail, QStringLiteral("DateEmptyLabel"), QStringLiteral("No Bookings"), 0, 0, 50000);
    detail->BeforePrint = [this](EngineObject*) { DetailBeforePrint(); };

    auto* footer = Band<TppFooterBand>(12700);
    Label(footer, QStringLiteral("FooterLeftLabel"), QStringLiteral("Tavorin"), 0, 4000, kPrintableWidth);
    Label(footer, QStringLiteral("FooterMiddleLabel"), QString(), 0, 4000, kPrintableWidth, taCenter);
    Label(footer, QStringLiteral("FooterRightLabel"), QString(), 0, 4000, kPrintableWidth, taRightJustify);

    // The region is hidden again on every print, so each run starts with the reminder heading
    // hidden.
    report->BeforePrint = [this](EngineObject*) { reminderRegion->SetVisible(false); };
}

void SampleDailyList::GroupHeaderBeforeGenerate() {
    // A day counts as empty when there are no rows at all, or when the row's Empty field is true.
    // The read goes through OnGetFieldValue.
    const bool empty = rows_.empty() || pipeline->GetFieldValue(QStringLiteral("Empty")).toBool();
    // The date text hides only when there are no rows. The headings also hide on days marked
    // Empty.
    startDateText_->SetVisible(!rows_.empty());
    for (TppComponent* heading : headings_) heading->SetVisible(!empty);
}

void SampleDailyList::DetailBeforePrint() {
    const bool empty = rows_.empty() || pipeline->GetFieldValue(QStringLiteral("Empty")).toBool();
    // The "No Bookings" label and the row's texts are opposite states of one flag.
    dateEmptyLabel->SetVisible(empty);
    for (TppComponent* text : detailTexts_) text->SetVisible(!empty);
}

}  // namespace reportengine::testing
