// The search results layout.
#include "reports/RBFindList.h"

#include "core/util/DvLists.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/ScreenService.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppDBPipe.h"

#include <cmath>

namespace {

constexpr float kFindRowHeight = 0.19f;
const QString kDateAndTime = QStringLiteral("mmm dd yy hh:mm");

}  // namespace

TRBFindListForm::TRBFindListForm(TADOConnection& connection) {
    Query.SetConnection(&connection);
    reportengine::LoadingScope scope;
    Build();
}

TRBFindListForm::~TRBFindListForm() { DBPipeline->SetDataSource(nullptr); }

void TRBFindListForm::Build() {
    DataSource.SetDataSet(&Query);
    DBPipeline = new TppDBPipeline(form_.get());
    DBPipeline->SetName(QStringLiteral("DBPipeline"));
    DBPipeline->SetUserName(QStringLiteral("DBPipeline"));
    DBPipeline->SetDataSource(&DataSource);
    DBPipeline->OnRecordPositionChange = [this](reportengine::EngineObject*) { PipelineRecordPositionChange(); };
    Report->SetDataPipeline(DBPipeline);
    Report->BeforePrint = [this](reportengine::EngineObject*) { ReportBeforePrint(); };

    SetBandHeight(HeaderBand, 0.55f);
    PageTitleLabel = AddLabel(HeaderBand, QStringLiteral("PageTitleLabel"), {}, taCenter);
    PageTitleLabel->Font()->SetSize(12);
    PageTitleLabel->Font()->SetStyle(quint8(reportengine::fontstyle::fsBold));
    PageTitleLabel->SetBoundsInUnits(0, 0, 8, 0.22f);
    PageTitleLabel->OnPrint = [this](reportengine::EngineObject*) {
        PageTitleLabel->SetCaption(QStringLiteral("Booking Summary"));
    };

    DetailBand = new TppDetailBand(form_.get());
    DetailBand->SetName(QStringLiteral("DetailBand"));
    DetailBand->SetReport(Report);
    SetBandHeight(DetailBand, kFindRowHeight + 0.02f);
    DetailBand->SetPrintHeight(phDynamic);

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

void TRBFindListForm::PrintReport() {
    Report->Reset();
    Query.Close();
    Query.SQL.SetText(BookingsSql());
    Query.Open();
    Report->Print();
}

void TRBFindListForm::ReportBeforePrint() {
    rtl::CurrentScreenService().SetCursor(crDefault);
    PageTitleLabel->SetWidth(static_cast<float>(PrintableWidth()));
    const std::pair<TppLabel*, TppPrintable*> columns[] = {{StartDateTimeLabel, StartDateTimeText},
                                                           {EndDateTimeLabel, EndDateTimeText},
                                                           {ResourceNameLabel, ResourceNameText},
                                                           {CLientLabel, ClientText},
                                                           {DescriptionLabel, DescriptionMemo}};
    const float top = PageTitleLabel->Top() + PageTitleLabel->Height() + StartDateTimeLabel->Height();
    for (const auto& [label, text] : columns) {
        label->SetTop(top);
        label->SetLeft(text->Left());
    }
    HeaderBand->SetHeight(std::max(HeaderBand->Height(), top + StartDateTimeLabel->Height()));
    StartDateTimeText->SetDisplayFormat(kDateAndTime);
}

void TRBFindListForm::PipelineRecordPositionChange() {
    if (!Query.Active() || Query.Eof()) return;
    const TDateTime start = Query.FieldByName(QStringLiteral("BookingStart")).AsDateTime();
    const TDateTime end = Query.FieldByName(QStringLiteral("BookingEnd")).AsDateTime();
    const QString format = std::floor(start) != std::floor(end) ? kDateAndTime : QStringLiteral("hh:mm");
    // Setting a format tells the report its design changed: only a row that needs the other one does.
    if (EndDateTimeText->DisplayFormat() != format) EndDateTimeText->SetDisplayFormat(format);
}
