// The time-grid layouts' shared frame.
#include "reports/RBTimeGridForm.h"

#include "data/bookings/ResourceBookings.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Canvas.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppCtrlsGraphic.h"
#include "reports/ReportSetup.h"

namespace {

constexpr quint32 kSilver = 0xC0C0C0;

}  // namespace

TRBTimeGridForm::TRBTimeGridForm(const QString& breakField) {
    // The bands and components are built inside the loading scope.
    reportengine::LoadingScope scope;
    // The break field is a text made once a page group: a date field would be formatted again for every slot.
    Pipeline->DefineField(breakField, dtString, 0);
    // These values come from the subclass's FieldValue through the pipeline callback, which runs
    // only once printing reads records.
    for (const char* field : {"TimeField", "PageTitleField"}) Pipeline->DefineField(QLatin1String(field), dtString, 0);
    Pipeline->OnGetFieldValue = [this](const QString& field) { return FieldValue(field); };

    // One group on the break field, and each new group starts a new page.
    ppGroup2 = new TppGroup(form_.get());
    ppGroup2->SetName(QStringLiteral("ppGroup2"));
    ppGroup2->SetReport(Report);
    ppGroup2->SetBreakName(breakField);
    ppGroup2->SetDataPipeline(Pipeline);
    ppGroup2->SetNewPage(true);
    GroupHeaderBand = new TppGroupHeaderBand(form_.get());
    GroupHeaderBand->SetName(QStringLiteral("GroupHeaderBand"));
    GroupHeaderBand->SetGroup(ppGroup2);
    // This height is only a start: ApplyGridGeometry later sizes the group header to the bottom of
    // the heading row.
    SetBandHeight(GroupHeaderBand, 0.5f);
    GroupFooterBand = new TppGroupFooterBand(form_.get());
    GroupFooterBand->SetName(QStringLiteral("GroupFooterBand"));
    GroupFooterBand->SetGroup(ppGroup2);
    SetBandHeight(GroupFooterBand, 0);
    PageTitleText = AddDBText(GroupHeaderBand, QStringLiteral("PageTitleText"), QStringLiteral("PageTitleField"));
    PageTitleText->SetAlignment(taCenter);
    DateText = AddDBText(GroupHeaderBand, QStringLiteral("DateText"), breakField);
    DateText->SetVisible(false);
    // Never shown, it names the break field without a value made for it at every record.
    DateText->SetDataPipeline(nullptr);
    TimeLabelBorder = AddShape(GroupHeaderBand, QStringLiteral("TimeLabelBorder"), kSilver);
    TimeLabel = AddLabel(GroupHeaderBand, QStringLiteral("TimeLabel"), QStringLiteral("Time"), taCenter);
    TimeLabel->SetTransparent(true);
    // The invisible TestBorder serves as a measuring tool: InchesToScreenPixels and the
    // whole-pixel width both resize it.
    TestBorder = AddShape(GroupHeaderBand, QStringLiteral("TestBorder"), 0xFFFFFF);
    TestBorder->SetVisible(false);

    DetailBand = new TppDetailBand(form_.get());
    DetailBand->SetName(QStringLiteral("DetailBand"));
    DetailBand->SetReport(Report);
    SetBandHeight(DetailBand, 0.2f);
    TimeTextBorder = AddShape(DetailBand, QStringLiteral("TimeTextBorder"), kSilver);
    TimeText = AddDBText(DetailBand, QStringLiteral("TimeText"), QStringLiteral("TimeField"));
    TimeText->SetAlignment(taCenter);
    TimeText->SetTransparent(true);

    // The page count is set after the subclass's ReportBeforePrint, since PagesKnownFirst reads
    // the slot count and band heights that the run's geometry sets.
    Report->BeforePrint = [this](reportengine::EngineObject*) {
        ReportBeforePrint();
        Report->SetPageCountFirst(PagesKnownFirst());
    };
}

bool TRBTimeGridForm::GroupFitsPage() const {
    const TppPageDef& page = Report->ReportPageDef();
    // The bands are laid down in mm from the top margin against the bottom margin, less the page
    // footer if it is visible.
    qint64 bottom = page.mmHeight - page.mmMarginBottom;
    if (FooterBand->Visible()) bottom -= FooterBand->mmHeight();
    qint64 top = page.mmMarginTop;
    const auto place = [&top](const TppBand& band, qint64 times) {
        // The height of a band that is not static can't be known ahead, so any such band makes the
        // answer false. An invisible static band adds nothing.
        if (band.PrintHeight() != phStatic) return false;
        if (band.Visible()) top += times * (band.mmHeight() + band.mmBottomOffset());
        return true;
    };
    // The detail band is counted once for each slot, since each group holds slotCount_ records.
    if (!place(*HeaderBand, 1) || !place(*GroupHeaderBand, 1) || !place(*DetailBand, slotCount_) ||
        !place(*GroupFooterBand, 1))
        return false;
    return top <= bottom;
}

int TRBTimeGridForm::PagesKnownFirst() const {
    // The count is left to the engine for a screen preview, for no slots, and when the records are
    // not a whole number of groups.
    if (deviceName_ == QLatin1String("Screen") || slotCount_ == 0 || Pipeline->RecordCount % slotCount_ != 0) return 0;
    const int groups = Pipeline->RecordCount / slotCount_;
    if (groups <= 0 || !GroupFitsPage()) return 0;
    QString last = GroupBreakText(0);
    for (int group = 1; group < groups; ++group) {
        QString next = GroupBreakText(group);
        // Two neighbouring groups with one break text would be joined by the engine, making the
        // count unknown.
        if (next == last) return 0;
        last = std::move(next);
    }
    return groups;
}

TppShape* TRBTimeGridForm::AddShape(TppBand* band, const QString& name, quint32 color) {
    auto* shape = new TppShape(form_.get());
    shape->SetName(name);
    shape->SetUserName(name);
    shape->SetBand(band);
    shape->SetBrush(TppDrawBrush{color});
    // These default bounds only place the shape; the geometry resizes it for each run.
    shape->SetBoundsInUnits(0, 0, 1, 0.2f);
    return shape;
}

void TRBTimeGridForm::ColourCell(TppShape& shape, const TBookingCell* cell) {
    const TppDrawBrush brush{GridCellColor(cell)};
    // The brush is compared before it is set because this runs on every record.
    if (!(shape.Brush() == brush)) shape.SetBrush(brush);
}

bool TRBTimeGridForm::NothingToPrint() const {
    if (!bookings_ || bookings_->ResourceCount == 0) return true;
    const TDayListBookings* days = bookings_->GetResourceDays(0);
    return !days || days->GetCount() == 0 || days->GetDay(0)->GetCount() == 0;
}

int TRBTimeGridForm::InchesToScreenPixels(double inches) {
    // The width is set in inches and read back in screen pixels, which leaves TestBorder at that
    // width.
    TestBorder->SetWidth(static_cast<float>(inches));
    return TestBorder->spWidth();
}

void TRBTimeGridForm::ApplyGridBodyFont(TppPrintable& component) const {
    ApplyBodyFont(component);
    component.Font()->SetSize(sizes_.Body);
}

void TRBTimeGridForm::PlaceInShape(TppPrintable& text, const TppPrintable& shape, bool timeColumn,
                                   int heightLess) const {
    text.SetspTop(shape.spTop() + 1);
    // With a body size of 10, a cell text sits 5 pixels in and is 10 pixels narrower than its
    // shape.
    text.SetspLeft(shape.spLeft() + (timeColumn ? 1 : sizes_.Body / 2));
    text.SetspHeight(shape.spHeight() - heightLess);
    text.SetspWidth(shape.spWidth() - (timeColumn ? 2 : sizes_.Body));
}

void TRBTimeGridForm::ApplyGridGeometry(bool wholePixelWidth) {
    const TReportSetup& setup = *reportSetup_;
    ApplyHeaderFooterGeometry(false);
    width_ = PrintableWidth();
    if (wholePixelWidth) {
        // The printable width makes a round trip through screen pixels, so width_ becomes a whole
        // number of pixels.
        TestBorder->SetspWidth(InchesToScreenPixels(width_));
        width_ = TestBorder->Width();
    }
    // The slot count is taken from the first resource's first day.
    slotCount_ = NothingToPrint() ? 0 : bookings_->GetResourceDays(0)->GetDay(0)->GetCount();
    slotTexts_.clear();
    // Slot texts are made only where SlotTimes has a time. SlotTimeText makes any others on
    // demand.
    for (int slot = 0; slot < slotCount_ && slot < bookings_->SlotTimes.Count(); ++slot)
        slotTexts_.push_back(GridSlotTimeText(bookings_->SlotTimes, slot, setup.DisplayAs24Hour));
    // Both caches are reset to key -1 so the new run makes its break and title texts afresh.
    breakText_ = {};
    titleText_ = {};

    sizes_ = {setup.TitleFontSize, setup.FontSize};
    // Row size type 2 shrinks the fonts until a day fits the page. The visible header and footer
    // heights go in as the bands.
    if (setup.RowSizeType == 2) {
        double bands = 0;
        if (HeaderBand->Visible()) bands += HeaderBand->Height();
        if (FooterBand->Visible()) bands += FooterBand->Height();
        sizes_ = ShrinkGridFonts(
            sizes_, slotCount_, bands, PrintableHeight(), rtl::CurrentScreenService().PixelsPerInch(),
            [&](int size) { return TextHeight(setup.TitleFont, size); },
            [&](int size) { return TextHeight(setup.Font, size); });
    }

    // The body font may have changed size, so BodyWidths makes a new measurer on its next call.
    bodyWidths_.reset();

    ApplyTitleFont(*PageTitleText);
    PageTitleText->Font()->SetSize(sizes_.Title);
    PageTitleText->SetspHeight(TextHeight(setup.TitleFont, sizes_.Title));
    PageTitleText->SetTop(0);
    PageTitleText->SetLeft(0);
    PageTitleText->SetWidth(static_cast<float>(width_));

    const int bodyHeight = TextHeight(setup.Font, sizes_.Body);
    TimeLabelBorder->SetspHeight(bodyHeight + 2);
    // The heading row starts 1.5 title heights below the title's top, the same factor that
    // ShrinkGridFonts counts.
    TimeLabelBorder->SetTop(PageTitleText->Top() + 1.5f * PageTitleText->Height());
    TimeLabelBorder->SetspLeft(0);
    // The time column is as wide as "00:00" in the body font plus four times the font size in
    // pixels.
    TimeLabelBorder->SetspWidth(TextWidth(setup.Font, sizes_.Body, QStringLiteral("00:00")) + 4 * sizes_.Body);
    GroupHeaderBand->SetspHeight(TimeLabelBorder->spTop() + TimeLabelBorder->spHeight());
    ApplyGridBodyFont(*TimeLabel);
    PlaceInShape(*TimeLabel, *TimeLabelBorder, true, 2);

    TimeTextBorder->SetspTop(0);
    TimeTextBorder->SetspLeft(0);
    TimeTextBorder->SetspWidth(TimeLabelBorder->spWidth());
    // Row size type 3 uses the setup's fixed row height; otherwise a slot row is as tall as the
    // heading row.
    if (setup.RowSizeType == 3) TimeTextBorder->SetHeight(static_cast<float>(setup.RowInches));
    else TimeTextBorder->SetHeight(TimeLabelBorder->Height());
    // The band ends one pixel above the shape's bottom, so the next row's shape starts on this
    // row's last pixel line. This matches the body + 1 per slot in ShrinkGridFonts.
    DetailBand->SetspHeight(TimeTextBorder->spTop() + TimeTextBorder->spHeight() - 1);
    ApplyGridBodyFont(*TimeText);
    PlaceInShape(*TimeText, *TimeTextBorder, true, 2);
}

int TRBTimeGridForm::RecordNumber() const { return Pipeline->RecordIndex() - Pipeline->InitialIndex; }

QString TRBTimeGridForm::SlotTimeText(int slot) const {
    // A text made with the geometry is used when there is one; otherwise it is made now from the
    // slot times.
    if (slot >= 0 && slot < static_cast<int>(slotTexts_.size())) return slotTexts_[static_cast<size_t>(slot)];
    return GridSlotTimeText(bookings_->SlotTimes, slot, reportSetup_->DisplayAs24Hour);
}

QString TRBTimeGridForm::TitleDate(TDateTime date) const {
    const QString& format = reportSetup_->TitleDateTimeFormat;
    return FormatDateTime(format.isEmpty() ? QStringLiteral("mmm dd yyyy") : format, date);
}

TGridCellText TRBTimeGridForm::CellText(const TBookingCell* cell, TGridKind kind, TppPrintable& text) {
    const TReportSetup& setup = *reportSetup_;
    // The size is reset on every call. Only the column views then set the style, so the day view
    // keeps the component's own style.
    text.Font()->SetSize(sizes_.Body);
    TGridCellText result =
        GridCellText(cell, kind, setup.PrintDescription, setup.BoldClient, BodyWidths(), text.spWidth());
    if (kind == TGridKind::Columns)
        text.Font()->SetStyle(result.Bold ? quint8(reportengine::fontstyle::fsBold) : quint8(0));
    return result;
}

TGridTextWidths& TRBTimeGridForm::BodyWidths() {
    // The measurer is made lazily at the current shrunk body size and reused until the next
    // geometry resets it.
    if (!bodyWidths_)
        bodyWidths_ = std::make_unique<TGridTextWidths>(Measuring(reportSetup_->Font, sizes_.Body).Font().ToQFont());
    return *bodyWidths_;
}

void TRBTimeGridForm::WrapDescriptions(int width) {
    for (int r = 0; r < bookings_->ResourceCount; ++r) {
        const TDayListBookings* days = bookings_->GetResourceDays(r);
        // A resource without days is skipped.
        for (int d = 0; days && d < days->GetCount(); ++d) days->GetDay(d)->WrapCellTexts(BodyWidths(), width);
    }
}
