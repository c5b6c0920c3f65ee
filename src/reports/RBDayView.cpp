// The day view layout.
#include "reports/RBDayView.h"

#include "data/bookings/ResourceBookings.h"
#include "platform/rtl/DateTimeFormat.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppCtrlsGraphic.h"
#include "reports/ReportSetup.h"

TRBDayViewForm::TRBDayViewForm() : TRBTimeGridForm(QStringLiteral("DateResourceField")) {
    reportengine::LoadingScope scope;
    // ClientField and DescriptionField are added to the fields defined when the grid form was
    // constructed.
    for (const char* field : {"ClientField", "DescriptionField"})
        Pipeline->DefineField(QLatin1String(field), dtString, 0);
    constexpr quint32 silver = 0xC0C0C0;
    ClientLabelBorder = AddShape(GroupHeaderBand, QStringLiteral("ClientLabelBorder"), silver);
    DescriptionLabelBorder = AddShape(GroupHeaderBand, QStringLiteral("DescriptionLabelBorder"), silver);
    ClientLabel = AddLabel(GroupHeaderBand, QStringLiteral("ClientLabel"), QStringLiteral("Client"));
    DescriptionLabel = AddLabel(GroupHeaderBand, QStringLiteral("DescriptionLabel"), QStringLiteral("Description"));
    ClientTextBorder = AddShape(DetailBand, QStringLiteral("ClientTextBorder"), silver);
    DescriptionTextBorder = AddShape(DetailBand, QStringLiteral("DescriptionTextBorder"), silver);
    ClientText = AddDBText(DetailBand, QStringLiteral("ClientText"), QStringLiteral("ClientField"));
    DescriptionText = AddDBText(DetailBand, QStringLiteral("DescriptionText"), QStringLiteral("DescriptionField"));
    // The texts are transparent, so the border shapes drawn under them, whose colour ColourCell
    // sets per cell, show through.
    for (TppPrintable* text :
         std::initializer_list<TppPrintable*>{ClientLabel, DescriptionLabel, ClientText, DescriptionText})
        text->SetTransparent(true);
}

void TRBDayViewForm::ReportBeforePrint() {
    const TReportSetup& setup = *reportSetup_;
    ApplyGridGeometry(false);
    const int resources = bookings_ ? bookings_->ResourceCount : 0;
    // There is one record per resource, date and slot. Two dates of 24 slots for 3 resources give
    // 144 records, numbered from 1.
    Pipeline->InitialIndex = 1;
    Pipeline->RecordCount = static_cast<int>(dates_.size()) * SlotCount() * resources;

    const int width = InchesToScreenPixels(GridWidth());
    const int timeWidth = TimeLabelBorder->spWidth();
    const bool descriptions = setup.PrintDescription;
    ClientLabelBorder->SetspLeft(TimeLabelBorder->spLeft() + timeWidth - 1);
    // With descriptions, the client column takes a third of the width beyond the time column, and
    // the description column runs from the client's right edge to the grid's edge. Otherwise the
    // client reaches the edge. Each left edge is set one pixel back, so neighbouring borders
    // overlap on one line. With width 600 and time 90, the client is 170 wide.
    ClientLabelBorder->SetspWidth(descriptions ? (width - timeWidth) / 3 : width - ClientLabelBorder->spLeft());
    DescriptionLabelBorder->SetspLeft(ClientLabelBorder->spLeft() + ClientLabelBorder->spWidth() - 1);
    DescriptionLabelBorder->SetspWidth(width - DescriptionLabelBorder->spLeft());
    for (TppPrintable* component : std::initializer_list<TppPrintable*>{DescriptionLabel, DescriptionLabelBorder,
                                                                        DescriptionText, DescriptionTextBorder})
        component->SetVisible(descriptions);

    const std::pair<TppShape*, TppShape*> columns[] = {{ClientLabelBorder, ClientTextBorder},
                                                       {DescriptionLabelBorder, DescriptionTextBorder}};
    // Detail borders share their heading's columns and take the time cell's top and height in
    // their bands.
    for (const auto& [heading, detail] : columns) {
        heading->SetTop(TimeLabelBorder->Top());
        heading->SetHeight(TimeLabelBorder->Height());
        detail->SetTop(TimeTextBorder->Top());
        detail->SetHeight(TimeTextBorder->Height());
        detail->SetspLeft(heading->spLeft());
        detail->SetspWidth(heading->spWidth());
    }
    // The fonts first: a text whose font changes takes its font's height, which would replace its place in the
    // shape at the first print only, while later prints find the font already set.
    for (TppPrintable* text :
         std::initializer_list<TppPrintable*>{ClientLabel, DescriptionLabel, ClientText, DescriptionText})
        ApplyGridBodyFont(*text);
    // The client text is bold only when BoldClient is set; otherwise the style is cleared.
    ClientText->Font()->SetStyle(setup.BoldClient ? quint8(reportengine::fontstyle::fsBold) : quint8(0));
    PlaceInShape(*ClientLabel, *ClientLabelBorder, false, 2);
    PlaceInShape(*DescriptionLabel, *DescriptionLabelBorder, false, 2);
    PlaceInShape(*ClientText, *ClientTextBorder, false, 1);
    PlaceInShape(*DescriptionText, *DescriptionTextBorder, false, 2);
}

// The record decomposes with the slot varying fastest, then the date, then the resource. With 24
// slots and 2 dates, record 53 is slot 5, date index 0 and resource 1. Out-of-range values give an
// empty string.
QVariant TRBDayViewForm::FieldValue(const QString& fieldName) {
    const int slots = SlotCount();
    const int dates = static_cast<int>(dates_.size());
    const int record = RecordNumber();
    if (!bookings_ || slots == 0 || dates == 0 || record < 0) return QString();
    const int slot = record % slots;
    const int dateIndex = (record / slots) % dates;
    const int resource = record / (dates * slots);
    if (resource >= bookings_->ResourceCount) return QString();
    const TDayListBookings* days = bookings_->GetResourceDays(resource);
    const TDayBookings* day = dateIndex < days->GetCount() ? days->GetDay(dateIndex) : nullptr;
    const TBookingCell* cell = day && slot < day->GetCount() ? day->GetCell(slot) : nullptr;
    // The detail borders are coloured for this record's cell on every field read, including those
    // of an empty slot.
    ColourCell(*ClientTextBorder, cell);
    ColourCell(*DescriptionTextBorder, cell);

    const TDateTime date = dates_[static_cast<size_t>(dateIndex)];
    const QString& resourceName = bookings_->Resources.GetItem(resource)->ResourceName;
    // A group is one resource on one date, so its break and title texts are keyed by group.
    const int group = record / slots;
    if (fieldName == QLatin1String("DateResourceField"))
        return KeyedText(breakText_, group, [&] { return GroupBreakText(group); });
    if (fieldName == QLatin1String("TimeField")) return SlotTimeText(slot);
    if (fieldName == QLatin1String("ClientField")) return CellText(cell, TGridKind::DayView, *ClientText).Text;
    if (fieldName == QLatin1String("DescriptionField")) {
        if (!cell || cell->Descriptions.Count() == 0) return QString();
        // Only the first description is shown, with its CRLF line breaks turned into blanks.
        return QString(cell->Descriptions[0]).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    }
    if (fieldName == QLatin1String("PageTitleField"))
        return KeyedText(titleText_, group,
                         [&]() -> QString { return resourceName + QStringLiteral("   ") + TitleDate(date); });
    return QString();
}

// The break text is the date's text followed by the resource name. With 2 dates, group 3 is date
// index 1 of resource 1.
QString TRBDayViewForm::GroupBreakText(int group) const {
    const int dates = static_cast<int>(dates_.size());
    if (!bookings_ || dates == 0 || group < 0 || group / dates >= bookings_->ResourceCount) return QString();
    return DateToStr(dates_[static_cast<size_t>(group % dates)]) +
           bookings_->Resources.GetItem(group / dates)->ResourceName;
}
