// The booking details layout.
#include "reports/RBBookingDetails.h"

#include "booking/BookingInfoList.h"
#include "data/bookings/UDFField.h"
#include "platform/rtl/ScreenService.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDBValues.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppRegion.h"

namespace {

constexpr quint32 kDetailsSilver = 0xC0C0C0;
constexpr qint32 kDetailsInch = 25400;
constexpr float kLabelWidth = 1.6f;
constexpr float kDetailsRowHeight = 0.19f;
constexpr float kRowGap = 0.04f;
constexpr float kFirstRowTop = 0.4f;
// The merged-booking ids start where the narrowed dates memo ends: 1.6 + 3.2 = 4.8.
constexpr float kDatesWidth = 3.2f;
constexpr float kDatesIdWidth = 1.2f;

// One blank keeps an empty region one line high.
QString NonEmpty(const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; }

}  // namespace

// The UDF fields may be null. Their captions are read only at print time, and a null field gives
// an empty caption.
TRBBookingDetailsForm::TRBBookingDetailsForm(const TUDFField* udf1, const TUDFField* udf2) : udf1_(udf1), udf2_(udf2) {
    reportengine::LoadingScope scope;
    Build();
}

void TRBBookingDetailsForm::Build() {
    Report->SetNoDataBehaviors(TppNoDataBehaviors{});
    Report->PrinterSetup()->SetMarginRight(kDetailsInch);
    Report->PrinterSetup()->SetMarginBottom(kDetailsInch);
    // All positioning depends on the printable width, so it is done just before printing rather
    // than here.
    Report->BeforePrint = [this](reportengine::EngineObject*) { ReportBeforePrint(); };

    // The group breaks on the record's index, read as text at every record: given as text, it needs no number
    // formatting there.
    Pipeline->DefineField(QStringLiteral("RecordIndex"), dtString, 0);
    // Every shown field is a memo, so multi-line values such as dates joined by '\r' print in
    // full.
    for (const char* field : {"Id", "ResourceName", "Dates", "DatesId", "Client", "Phone", "UDF1", "UDF2",
                              "Description", "Notes", "Reminder", "ResourceNotes", "ResourceFeatures"})
        Pipeline->DefineField(QLatin1String(field), dtMemo, 0);
    // Values are not stored in the pipeline. Each one is computed from the current record when the
    // engine asks for it.
    Pipeline->OnGetFieldValue = [this](const QString& field) { return FieldValue(field); };

    SetBandHeight(HeaderBand, 0);
    SetBandHeight(FooterBand, 0);

    // Each record has its own index, so the group breaks at every record. The 0.25 group footer
    // spaces the bookings apart, and NewPage and KeepTogether then act per booking.
    ppGroup1 = new TppGroup(form_.get());
    ppGroup1->SetName(QStringLiteral("ppGroup1"));
    ppGroup1->SetReport(Report);
    ppGroup1->SetBreakName(QStringLiteral("RecordIndex"));
    ppGroup1->SetDataPipeline(Pipeline);
    auto* groupHeader = new TppGroupHeaderBand(form_.get());
    groupHeader->SetGroup(ppGroup1);
    SetBandHeight(groupHeader, 0);
    auto* groupFooter = new TppGroupFooterBand(form_.get());
    groupFooter->SetGroup(ppGroup1);
    SetBandHeight(groupFooter, 0.25f);

    DetailBand = new TppDetailBand(form_.get());
    DetailBand->SetName(QStringLiteral("DetailBand"));
    DetailBand->SetReport(Report);
    // The 2.0 height is only a starting value. ReportBeforePrint sets it to the stacked rows, and
    // the dynamic print height lets stretching memos grow it.
    SetBandHeight(DetailBand, 2.0f);
    DetailBand->SetPrintHeight(phDynamic);
    HeaderBorder = AddShape(DetailBand, QStringLiteral("HeaderBorder"), kDetailsSilver);
    // The 7.5 width is a placeholder, replaced by the printable width in ReportBeforePrint. IdText
    // is moved there too.
    HeaderBorder->SetBoundsInUnits(0, 0, 7.5f, 0.3f);
    TitleLabel = AddLabel(DetailBand, QStringLiteral("TitleLabel"), QStringLiteral("Booking Details"));
    TitleLabel->SetTransparent(true);
    TitleLabel->Font()->SetStyle(quint8(reportengine::fontstyle::fsBold));
    TitleLabel->SetBoundsInUnits(0.05f, 0.06f, 2.5f, kDetailsRowHeight);
    IdText = AddDBText(DetailBand, QStringLiteral("IdText"), QStringLiteral("Id"));
    IdText->SetTransparent(true);
    IdText->SetAlignment(taRightJustify);
    IdText->SetBoundsInUnits(3.5f, 0.06f, 3.5f, kDetailsRowHeight);

    RegionResource =
        AddRegionPair(QStringLiteral("RegionResource"), QStringLiteral("Resource:"), QStringLiteral("ResourceName"));
    RegionDates = AddRegionPair(QStringLiteral("RegionDates"), QStringLiteral("Dates:"), QStringLiteral("Dates"));
    // The ids of merged bookings stand beside their dates, in the same region, so that both stretch together.
    DatesIdMemo = AddDBMemo(DetailBand, QStringLiteral("DatesIdMemo"), QStringLiteral("DatesId"));
    DatesIdMemo->SetRegion(RegionDates.Value);
    RegionClient = AddRegionPair(QStringLiteral("RegionClient"), QStringLiteral("Client:"), QStringLiteral("Client"));
    RegionPhone = AddRegionPair(QStringLiteral("RegionPhone"), QStringLiteral("Phone:"), QStringLiteral("Phone"));
    // The UDF captions start empty and are filled from the field captions in ReportBeforePrint.
    // The labels are renamed so each can be found by its own name.
    RegionUDF1 = AddRegionPair(QStringLiteral("RegionUDF1"), QString(), QStringLiteral("UDF1"));
    UDF1Label = RegionUDF1.Caption;
    UDF1Label->SetName(QStringLiteral("UDF1Label"));
    RegionUDF2 = AddRegionPair(QStringLiteral("RegionUDF2"), QString(), QStringLiteral("UDF2"));
    UDF2Label = RegionUDF2.Caption;
    UDF2Label->SetName(QStringLiteral("UDF2Label"));
    RegionDescription = AddRegionPair(QStringLiteral("RegionDescription"), QStringLiteral("Description:"),
                                      QStringLiteral("Description"));
    RegionNotes = AddRegionPair(QStringLiteral("RegionNotes"), QStringLiteral("Notes:"), QStringLiteral("Notes"));
    RegionReminder =
        AddRegionPair(QStringLiteral("RegionReminder"), QStringLiteral("Reminder:"), QStringLiteral("Reminder"));
    RegionResourceNotes = AddRegionPair(QStringLiteral("RegionResourceNotes"), QStringLiteral("Resource: Notes:"),
                                        QStringLiteral("ResourceNotes"));
    RegionResourceFeatures = AddRegionPair(QStringLiteral("RegionResourceFeatures"),
                                           QStringLiteral("Resource: Features:"), QStringLiteral("ResourceFeatures"));
}

// Every region starts at the same placeholder bounds, since ReportBeforePrint gives each shown
// region its real row.
TppRegion* TRBBookingDetailsForm::AddRegion(const QString& name) {
    auto* region = new TppRegion(form_.get());
    region->SetName(name);
    region->SetUserName(name);
    region->SetBand(DetailBand);
    region->SetBoundsInUnits(0, kFirstRowTop, 1, kDetailsRowHeight);
    return region;
}

// The label region holds the caption and the value region holds a memo named after the field and
// bound to it. Both regions are returned so they can be hidden and shifted together.
TRBBookingDetailsForm::RegionPair TRBBookingDetailsForm::AddRegionPair(const QString& name, const QString& caption,
                                                                       const QString& field) {
    RegionPair pair;
    pair.Label = AddRegion(name + QStringLiteral("Label"));
    pair.Value = AddRegion(name);
    pair.Caption = AddLabel(DetailBand, name + QStringLiteral("Caption"), caption);
    pair.Caption->SetRegion(pair.Label);
    pair.Memo = AddDBMemo(DetailBand, field + QStringLiteral("Memo"), field);
    pair.Memo->SetRegion(pair.Value);
    // Built in the loading scope, the stretching memo does not make its region stretch: only a region some other
    // shifts below would, and the last one shown would keep the memo to its first line.
    pair.Value->SetStretch(true);
    return pair;
}

// This order is the print order, top to bottom. DatesIdMemo is not listed because it lives inside
// RegionDates.
std::vector<TRBBookingDetailsForm::RegionPair*> TRBBookingDetailsForm::Pairs() {
    return {&RegionResource, &RegionDates,         &RegionClient,          &RegionPhone,
            &RegionUDF1,     &RegionUDF2,          &RegionDescription,     &RegionNotes,
            &RegionReminder, &RegionResourceNotes, &RegionResourceFeatures};
}

// Hiding a value region is what makes ReportBeforePrint skip a pair. There is no setter here for
// Resource, Dates or Client.
void TRBBookingDetailsForm::SetShowPhone(bool show) {
    RegionPhone.Label->SetVisible(show);
    RegionPhone.Value->SetVisible(show);
}
void TRBBookingDetailsForm::SetShowUDF1(bool show) {
    RegionUDF1.Label->SetVisible(show);
    RegionUDF1.Value->SetVisible(show);
}
void TRBBookingDetailsForm::SetShowUDF2(bool show) {
    RegionUDF2.Label->SetVisible(show);
    RegionUDF2.Value->SetVisible(show);
}
void TRBBookingDetailsForm::SetShowDescription(bool show) {
    RegionDescription.Label->SetVisible(show);
    RegionDescription.Value->SetVisible(show);
}
void TRBBookingDetailsForm::SetShowNotes(bool show) {
    RegionNotes.Label->SetVisible(show);
    RegionNotes.Value->SetVisible(show);
}
void TRBBookingDetailsForm::SetShowReminder(bool show) {
    RegionReminder.Label->SetVisible(show);
    RegionReminder.Value->SetVisible(show);
}
void TRBBookingDetailsForm::SetShowResourceNotes(bool show) {
    RegionResourceNotes.Label->SetVisible(show);
    RegionResourceNotes.Value->SetVisible(show);
}
void TRBBookingDetailsForm::SetShowResourceFeatures(bool show) {
    RegionResourceFeatures.Label->SetVisible(show);
    RegionResourceFeatures.Value->SetVisible(show);
}
// Both settings act on the per-record group, so they apply to each booking.
void TRBBookingDetailsForm::SetNewPagePerBooking(bool value) { ppGroup1->SetNewPage(value); }
void TRBBookingDetailsForm::SetKeepTogether(bool value) { ppGroup1->SetKeepTogether(value); }

void TRBBookingDetailsForm::PrintReport() { PrintPagesAsMade(); }

void TRBBookingDetailsForm::ReportBeforePrint() {
    rtl::CurrentScreenService().SetCursor(crDefault);
    const auto width = static_cast<float>(PrintableWidth());
    const auto caption = [](const TUDFField* field) { return field ? field->Caption + QLatin1Char(':') : QString(); };
    UDF1Label->SetCaption(caption(udf1_));
    UDF2Label->SetCaption(caption(udf2_));
    HeaderBorder->SetWidth(width);
    // The id is right-aligned, ending 0.5 short of the printable width.
    IdText->SetLeft(width - IdText->Width() - 0.5f);

    // The shown pairs stand one under the other, each shifting down with the value region above it.
    float top = kFirstRowTop;
    TppRegion* above = nullptr;
    for (RegionPair* pair : Pairs()) {
        // Every region, shown or not, loses its border and its shift link. This keeps a pair
        // hidden since an earlier run from staying chained to a region that is no longer laid out.
        for (TppRegion* region : {pair->Label, pair->Value}) {
            TppDrawPen pen = region->Pen();
            pen.Style = TppPenStyle::Clear;
            region->SetPen(pen);
            region->SetShiftRelativeTo(nullptr);
        }
        // A hidden pair takes no row and is not an anchor, so the next shown pair shifts relative
        // to the last shown value region.
        if (!pair->Value->Visible()) continue;
        const bool dates = pair == &RegionDates;
        pair->Label->SetBoundsInUnits(0, top, kLabelWidth, kDetailsRowHeight);
        pair->Value->SetBoundsInUnits(kLabelWidth, top, width - kLabelWidth, kDetailsRowHeight);
        pair->Caption->SetBoundsInUnits(0.05f, top, kLabelWidth - 0.1f, kDetailsRowHeight);
        pair->Memo->SetBoundsInUnits(kLabelWidth, top, pair->Value->Width(), kDetailsRowHeight);
        if (dates) {
            // The dates memo is narrowed only after taking the value region's width, leaving room
            // for the ids at 4.8.
            pair->Memo->SetWidth(kDatesWidth);
            DatesIdMemo->SetBoundsInUnits(kLabelWidth + kDatesWidth, top, kDatesIdWidth, kDetailsRowHeight);
        }
        // The first shown pair has no anchor and stays at 0.4.
        if (above) {
            pair->Label->SetShiftRelativeTo(above);
            pair->Value->SetShiftRelativeTo(above);
        }
        above = pair->Value;
        top += kDetailsRowHeight + kRowGap;
    }
    // With all 11 pairs shown, top ends at 0.4 + 11 × 0.23 = 2.93, which becomes the band height.
    DetailBand->SetHeight(top);
    Pipeline->InitialIndex = 1;
    // Without a list, the report has no records.
    Pipeline->RecordCount = list_ ? list_->Count() : 0;
}

const TBookingInfoItem* TRBBookingDetailsForm::Current() const {
    // Pipeline indexes start at InitialIndex, so record index 1 is list item 0. A missing list or
    // an out-of-range index gives null, and every field then reads as unassigned.
    const int index = Pipeline->RecordIndex() - Pipeline->InitialIndex;
    return list_ && index >= 0 && index < list_->Count() ? &list_->GetItem(index) : nullptr;
}

QVariant TRBBookingDetailsForm::FieldValue(const QString& fieldName) const {
    const TBookingInfoItem* item = Current();
    if (!item) return reportengine::UnassignedValue();
    if (fieldName == QLatin1String("RecordIndex")) return QString::number(Pipeline->RecordIndex());
    if (fieldName == QLatin1String("Id")) {
        // A single booking shows its own id. Merged bookings leave this empty because their ids
        // print in DatesId. Example: id 42 with group 7 gives "Id: 42", three spaces, then "
        // Group Id: 7".
        QString text =
            item->BookingIds.Count() == 1 ? QStringLiteral("Id: ") + QString::number(item->BookingId) : QString();
        if (GroupBookingId > 0) {
            if (!text.isEmpty()) text += QStringLiteral("   ");
            text += QStringLiteral("   Group Id: ") + QString::number(GroupBookingId);
        }
        return NonEmpty(text);
    }
    if (fieldName == QLatin1String("ResourceName"))
        return NonEmpty(item->ResourceDescription.isEmpty()
                            ? item->ResourceName
                            : item->ResourceName + QStringLiteral(" - ") + item->ResourceDescription);
    if (fieldName == QLatin1String("Dates")) {
        QStringList lines;
        // Starts and Ends are read at the same index, one line per booking period, joined with
        // '\r'.
        for (int i = 0; i < item->Starts.Count(); ++i)
            lines << BookingDatesText(item->Starts.GetItem(i), item->Ends.GetItem(i), TimeFormat);
        return NonEmpty(lines.join(QLatin1Char('\r')));
    }
    if (fieldName == QLatin1String("DatesId")) {
        QStringList lines;
        // Ids are listed only for merged bookings, matching the Id field, which is blank in that
        // case.
        if (item->BookingIds.Count() > 1)
            for (int i = 0; i < item->BookingIds.Count(); ++i)
                lines << QStringLiteral("Id: ") + QString::number(item->BookingIds.GetItem(i));
        return NonEmpty(lines.join(QLatin1Char('\r')));
    }
    if (fieldName == QLatin1String("Client")) return NonEmpty(item->Client);
    if (fieldName == QLatin1String("Phone")) return NonEmpty(item->Phone);
    if (fieldName == QLatin1String("Description")) return NonEmpty(item->Description);
    if (fieldName == QLatin1String("Notes")) return NonEmpty(item->Notes);
    if (fieldName == QLatin1String("Reminder")) return NonEmpty(item->Reminder);
    if (fieldName == QLatin1String("UDF1")) return NonEmpty(item->Udf1Value.toString());
    if (fieldName == QLatin1String("UDF2")) return NonEmpty(item->Udf2Value.toString());
    if (fieldName == QLatin1String("ResourceNotes")) return NonEmpty(item->ResourceNotes);
    if (fieldName == QLatin1String("ResourceFeatures")) return NonEmpty(item->ResourceFeatures);
    // Field names not handled above read as unassigned.
    return reportengine::UnassignedValue();
}
