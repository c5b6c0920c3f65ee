// The report chooser's kinds: choosing one, its setup to the controls and back, and the options it shows.
#include "reports/Reports.h"

#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBComboBox.h"
#include "grids/BookingGrid.h"
#include "grids/MonthGrid.h"
#include "platform/rtl/NumberParse.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reports/EndUnitCombos.h"
#include "reports/ReportSetup.h"

namespace {

// Option boxes stack from a top of 8, 24 apart: the third box shown sits at 8 + 2 × 24 = 56.
constexpr int kOptionTop = 8;
constexpr int kOptionStep = 24;

// Maps each option to its bool member, so the option boxes can be read and written in one loop by
// index. ClientDatasetFilter, and any value outside the switch, yields the ClientDatasetFilter
// member.
bool TReportSetup::*OptionField(TReportOption option) {
    switch (option) {
        case TReportOption::BoldClient: return &TReportSetup::BoldClient;
        case TReportOption::OneDayPerPage: return &TReportSetup::OneDayPerPage;
        case TReportOption::PrintDescription: return &TReportSetup::PrintDescription;
        case TReportOption::KeepDatesTogether: return &TReportSetup::KeepDatesTogether;
        case TReportOption::ShowEmptyDates: return &TReportSetup::ShowEmptyDates;
        case TReportOption::OneClientPerPage: return &TReportSetup::OneClientPerPage;
        case TReportOption::CompressDescription: return &TReportSetup::CompressDescription;
        case TReportOption::StretchRows: return &TReportSetup::StretchRows;
        case TReportOption::PrintStartTime: return &TReportSetup::PrintStartTime;
        case TReportOption::ClientDatasetFilter: break;
    }
    return &TReportSetup::ClientDatasetFilter;
}

// The item equal to the text (without regard to case), else the fallbacks in turn; -1 when none is there.
int ItemOf(const TStrings& items, const QString& text, std::initializer_list<QString> fallbacks = {}) {
    int index = items.IndexOf(text);
    // Fallbacks are tried only while nothing has matched, so the first one present wins.
    for (const QString& fallback : fallbacks)
        if (index < 0) index = items.IndexOf(fallback);
    return index;
}

void SelectText(TComboBox& combo, const QString& text, std::initializer_list<QString> fallbacks = {}) {
    combo.SetItemIndex(ItemOf(combo.Items(), text, fallbacks));
}

// A font combo: the font, else "Arial", else the first font.
void SelectFont(TComboBox& combo, const QString& font) {
    const int index = ItemOf(combo.Items(), font, {QStringLiteral("Arial")});
    // When nothing matches and the list is empty, the index stays -1 and the selection is cleared.
    combo.SetItemIndex(index < 0 && combo.Items().Count() > 0 ? 0 : index);
}

// A case-insensitive comparison of the whole text: "Fit To Page" equals "fit to page".
bool IsText(const QString& text, const char* name) {
    return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Does nothing until Loaded is set or while no kind is checked. A kind's setup is loaded once and
// kept for later clicks. Switching kinds does not copy the controls into the previous kind's
// setup; only ControlsToSetup does that.
void TReportsForm::ViewRadioButtonClick() {
    if (!Loaded) return;
    const TReportKind kind = CheckedKind();
    if (kind == TReportKind::None) return;
    // The end unit combo is filled with mode 1 for the week view, 2 for the month view and 0 for
    // the other kinds.
    FillEndUnitCombo(*EndDateUnitComboBox, kind == TReportKind::WeekView ? 1 : kind == TReportKind::MonthView ? 2 : 0);
    if (!KindSetup(kind)) {
        // A setup loaded for the first time takes the main window's dates and times only while the
        // form is visible. The flag tells TakeMainWindowState whether stored settings were found.
        const bool existed = LoadReportSetup(kind);
        if (isVisible()) TakeMainWindowState(kind, *KindSetup(kind), existed);
    }
    CurrentSetup = KindSetup(kind);
    SetupToControls(*CurrentSetup);
    // The kind's paper goes to the shared printer setup, so the next run and page setup start from
    // this kind's paper.
    CurrentSetup->PaperSetup.ApplyToPrinterSetup(reportPrinter_->GetPrinterSetup());
    ArrangeOptions(kind);
}

// Overwrites the dates and times of a newly loaded setup with what the main window shows. The
// time-grid kinds take the current date and the grid's hours and slot size. The month view takes
// the whole displayed month, all day, in 1440-minute rows. The other kinds take the current date
// and the day grid's hours.
void TReportsForm::TakeMainWindowState(TReportKind kind, TReportSetup& setup, bool keyExisted) {
    TReportDateSettings& d = setup.DateSettings;
    const auto timesOf = [&d](const TTimeIntervalBookingGrid* grid) {
        if (!grid) return;
        d.StartTime = grid->StartTime;
        d.EndTime = grid->EndTime;
    };
    switch (kind) {
        case TReportKind::DayView:
        case TReportKind::GroupDayView:
        case TReportKind::WeekView: {
            const TTimeIntervalBookingGrid* grid =
                kind == TReportKind::WeekView ? static_cast<const TTimeIntervalBookingGrid*>(WeekGrid) : DayGrid;
            d.DatesStartOn = d.DatesEndOn = CurrentDate;
            d.EndTimeKind = QStringLiteral("to");
            timesOf(grid);
            if (grid) setup.SetMinsPerRow(grid->SlotMinutes);
            break;
        }
        case TReportKind::MonthView: {
            // Landscape is set only for a setup with no stored settings, so a saved orientation is
            // kept.
            if (!keyExisted) setup.PaperSetup.Orientation = poLandscape;
            d.AllDay = true;
            d.ToMidnight = false;
            // With no month grid, or with a MonthStart of 0, today's month is used. Example: a
            // grid showing a 30-day month gives day 1 to day 30 of that month.
            const TDateTime shown = MonthGrid && MonthGrid->Info.MonthStart != 0 ? MonthGrid->Info.MonthStart : Date();
            d.DatesStartOn = StartOfTheMonth(shown);
            d.DatesEndOn = DateOf(EndOfTheMonth(shown));
            d.StartTime = 0;
            d.EndTimeKind = QStringLiteral("for");
            // The time window is 0:00 for 24 hours, with a single 1440-minute row per day.
            d.SetEndTimeForValue(24);
            d.EndTimeForUnit = QStringLiteral("Hours");
            setup.SetMinsPerRow(1440);
            break;
        }
        default:
            d.DatesStartOn = d.DatesEndOn = CurrentDate;
            timesOf(DayGrid);
            break;
    }
}

// Reads the controls into s whether or not ArrangeOptions shows them for the kind, so hidden
// controls still write their values.
void TReportsForm::ControlsToSetup(TReportSetup& s) {
    const TReportKind kind = CheckedKind();
    // With no kind checked, ReportSelection keeps its old text.
    if (kind != TReportKind::None) s.ReportSelection = QLatin1String(ReportKindInfo(kind).selection);
    if (AllResourcesRadioButton->Checked()) {
        s.ResourcesSelection = QStringLiteral("All Resources");
        s.ResourcesValue.clear();
    } else if (ResourceRadioButton->Checked()) {
        s.ResourcesSelection = QStringLiteral("Resource");
        s.ResourcesValue = ResourceComboBox->Text();
    } else {
        s.ResourcesSelection = QStringLiteral("Resource Group");
        s.ResourcesValue = ResourceGroupsComboBox->Text();
    }
    // Relies on OptionCheckBoxes being in TReportOption order, so box i belongs to option i.
    for (std::size_t option = 0; option < kReportOptionCount; ++option)
        s.*OptionField(static_cast<TReportOption>(option)) = OptionCheckBoxes[option]->Checked();
    s.TitleBold = TitleBoldCheckBox->Checked();
    s.TitleJustify = TitleJustifyComboBox->Text();
    s.TitleFont = TitleFontComboBox->Text();
    s.TitleFontSize = StrToInt(TitleFontSizeComboBox->Text());
    s.TitleDateTimeFormat = TitleDateTimeFormatEdit->Text();
    s.Font = FontComboBox->Text();
    s.FontSize = StrToInt(FontSizeComboBox->Text());
    s.SortBy = SortByComboBox->Text();
    // Column sizes are coded 2 for fit to page and 3 for fixed. Only a fixed size stores inches,
    // so a fit setup keeps its last ColInches.
    if (IsText(ColSizeComboBox->Text(), "fit to page")) {
        s.ColSizeType = 2;
    } else {
        s.ColSizeType = 3;
        s.ColInches = StrToFloat(ColFixedSizeEdit->Text());
    }
    // Row sizes are coded 2 for shrink to page, 1 for fit to font and 3 for fixed, where only
    // fixed stores inches.
    if (IsText(RowSizeComboBox->Text(), "shrink to page")) {
        s.RowSizeType = 2;
    } else if (IsText(RowSizeComboBox->Text(), "fit to font")) {
        s.RowSizeType = 1;
    } else {
        s.RowSizeType = 3;
        s.RowInches = StrToFloat(RowFixedSizeEdit->Text());
    }
    s.SetMinsPerRow(StrToInt(MinsPerRowEdit->Text()));
    THeaderFooter& h = s.HeaderFooter;
    h.HeaderFont = HeaderFontComboBox->Text();
    h.HeaderFontSize = StrToInt(HeaderFontSizeComboBox->Text());
    h.PrintHeader = HeaderCheckBox->Checked();
    h.PrintFooter = FooterCheckBox->Checked();
    h.Header = HeaderEdit->Text();
    h.Footer = FooterEdit->Text();
    s.ClientFilter = ClientFilterMemo->Text();
    const QString match = ClientFilterMatchComboBox->Text();
    // Match codes: 3 for anywhere, 1 for exact, and 2 for any other text, which SetupToControls
    // shows as "Match at beginning".
    s.ClientFilterMatch = IsText(match, "match anywhere") ? 3 : IsText(match, "exact match") ? 1 : 2;
    TReportDateSettings& d = s.DateSettings;
    d.EndDateKind = EndDateKindComboBox->Text();
    d.EndDateForUnit = EndDateUnitComboBox->Text();
    d.SetEndDateForValue(StrToInt(EndDateForValueEdit->Text()));
    d.EndTimeKind = EndTimeKindComboBox->Text();
    d.EndTimeForUnit = EndTimeUnitComboBox->Text();
    d.SetEndTimeForValue(StrToInt(EndTimeForValueEdit->Text()));
    // The times as shown, so that a saved report and the kind's next choice keep what the user set.
    d.StartTime = TimeOf(StartTimePicker->Time());
    d.EndTime = TimeOf(EndTimePicker->Time());
    d.AllDay = AllDayCheckBox->Checked();
    d.ToMidnight = ToMidnightCheckBox->Checked();
    s.DisplayAs24Hour = PrintAs24HourCheckBox->Checked();
    s.DowFilter = DowFilterCheckBox->Checked();
    // Weekdays start at Sunday, matching DayCheckBoxes index 0 to 6.
    bool* days[] = {&s.DowFilterSun, &s.DowFilterMon, &s.DowFilterTue, &s.DowFilterWed,
                    &s.DowFilterThr, &s.DowFilterFri, &s.DowFilterSat};
    for (int day = 0; day < 7; ++day) *days[day] = DayCheckBoxes[day]->Checked();
}

// The combo is rebuilt, so its selection is lost and the caller must set it again, as
// SetupToControls does. "Shrink to page" is offered only for the time-grid kinds.
void TReportsForm::FillRowSizeCombo(TReportKind kind) {
    RowSizeComboBox->Items().Clear();
    RowSizeComboBox->Items().Add(QStringLiteral("Fit to font"));
    RowSizeComboBox->Items().Add(QStringLiteral("Fixed"));
    if (IsTimeGridKind(kind)) RowSizeComboBox->Items().Add(QStringLiteral("Shrink to page"));
}

// Writes s into the controls, with fallbacks when a stored text is no longer an item: justify and
// sort take their first item, and fonts take Arial or the first font. It ends with the one-day,
// end date and end time handlers, so the controls that depend on them follow the new values.
void TReportsForm::SetupToControls(const TReportSetup& s) {
    for (std::size_t option = 0; option < kReportOptionCount; ++option)
        OptionCheckBoxes[option]->SetChecked(s.*OptionField(static_cast<TReportOption>(option)));
    TitleBoldCheckBox->SetChecked(s.TitleBold);
    SelectText(*TitleJustifyComboBox, s.TitleJustify);
    if (TitleJustifyComboBox->ItemIndex() < 0) TitleJustifyComboBox->SetItemIndex(0);
    SelectFont(*TitleFontComboBox, s.TitleFont);
    TitleFontSizeComboBox->SetText(QString::number(s.TitleFontSize));
    TitleDateTimeFormatEdit->SetText(s.TitleDateTimeFormat);
    SelectFont(*FontComboBox, s.Font);
    FontSizeComboBox->SetText(QString::number(s.FontSize));
    SelectText(*SortByComboBox, s.SortBy);
    if (SortByComboBox->ItemIndex() < 0) SortByComboBox->SetItemIndex(0);
    if (s.ColSizeType == 3) {
        SelectText(*ColSizeComboBox, QStringLiteral("Fixed"));
        ColFixedSizeEdit->SetText(QString::number(s.ColInches));
    } else {
        SelectText(*ColSizeComboBox, QStringLiteral("Fit to page"));
    }
    const TReportKind kind = CheckedKind();
    FillRowSizeCombo(kind);
    // Row type 2 shows as "Shrink to page" only where that item exists; elsewhere it, like any
    // unknown code, shows "Fit to font". Example: a daily list setup with RowSizeType 2 shows "Fit
    // to font", and ControlsToSetup then stores 1.
    if (s.RowSizeType == 1) SelectText(*RowSizeComboBox, QStringLiteral("Fit to font"));
    else if (s.RowSizeType == 3) SelectText(*RowSizeComboBox, QStringLiteral("Fixed"));
    else if (IsTimeGridKind(kind)) SelectText(*RowSizeComboBox, QStringLiteral("Shrink to page"));
    else SelectText(*RowSizeComboBox, QStringLiteral("Fit to font"));
    RowFixedSizeEdit->SetText(QString::number(s.RowInches));
    MinsPerRowEdit->SetText(QString::number(s.GetMinsPerRow()));
    const THeaderFooter& h = s.HeaderFooter;
    // The header font falls back to Arial; when neither is present the index is -1, with no
    // fallback to the first item.
    HeaderFontComboBox->SetItemIndex(ItemOf(HeaderFontComboBox->Items(), h.HeaderFont, {QStringLiteral("Arial")}));
    HeaderFontSizeComboBox->SetText(QString::number(h.HeaderFontSize));
    HeaderCheckBox->SetChecked(h.PrintHeader);
    FooterCheckBox->SetChecked(h.PrintFooter);
    HeaderEdit->SetText(h.Header);
    FooterEdit->SetText(h.Footer);
    ClientFilterMemo->SetText(s.ClientFilter);
    // Codes 2 and 3 map back to their texts, and any other code shows "Exact match".
    SelectText(*ClientFilterMatchComboBox, s.ClientFilterMatch == 2   ? QStringLiteral("Match at beginning")
                                           : s.ClientFilterMatch == 3 ? QStringLiteral("Match anywhere")
                                                                      : QStringLiteral("Exact match"));
    const TReportDateSettings& d = s.DateSettings;
    // A zero date leaves the picker's current date in place.
    if (d.DatesStartOn != 0) StartDatePicker->SetDate(DateOf(d.DatesStartOn));
    if (d.DatesEndOn != 0) EndDatePicker->SetDate(DateOf(d.DatesEndOn));
    SelectItemOrFirst(*EndDateKindComboBox, d.EndDateKind);
    SelectItemOrFirst(*EndDateUnitComboBox, d.EndDateForUnit);
    EndDateForValueEdit->SetText(QString::number(d.GetEndDateForValue()));
    SelectItemOrFirst(*EndTimeKindComboBox, d.EndTimeKind);
    SelectItemOrFirst(*EndTimeUnitComboBox, d.EndTimeForUnit);
    EndTimeForValueEdit->SetText(QString::number(d.GetEndTimeForValue()));
    StartTimePicker->SetTime(d.StartTime);
    EndTimePicker->SetTime(d.EndTime);
    AllDayCheckBox->SetChecked(d.AllDay);
    ToMidnightCheckBox->SetChecked(d.ToMidnight);
    PrintAs24HourCheckBox->SetChecked(s.DisplayAs24Hour);
    DowFilterCheckBox->SetChecked(s.DowFilter);
    const bool days[] = {s.DowFilterSun, s.DowFilterMon, s.DowFilterTue, s.DowFilterWed,
                         s.DowFilterThr, s.DowFilterFri, s.DowFilterSat};
    for (int day = 0; day < 7; ++day) DayCheckBoxes[day]->SetChecked(days[day]);
    OneDayCheckBoxClick();
    EndDateKindComboBoxChange();
    EndTimeKindComboBoxChange();
}

// Hides every option box, then shows the kind's options in the order ReportKindOptions gives,
// stacked with no gaps for the hidden ones.
void TReportsForm::ArrangeOptions(TReportKind kind) {
    for (TCheckBox* box : OptionCheckBoxes) box->SetVisible(false);
    int top = kOptionTop;
    for (TReportOption option : ReportKindOptions(kind)) {
        TCheckBox* box = OptionCheckBoxes[static_cast<std::size_t>(option)];
        box->SetTop(top);
        box->SetVisible(true);
        top += kOptionStep;
    }
    // ReportKindGeneral returns flags, and each control group is shown only when its bit is set.
    // Example: with rgFont set and rgSortBy clear, the font controls show and the sort controls
    // hide.
    const int general = ReportKindGeneral(kind);
    const auto show = [general](int flag, std::initializer_list<TControl*> controls) {
        for (TControl* control : controls) control->SetVisible((general & flag) != 0);
    };
    show(rgFont, {FontLabel, FontComboBox, FontSizeComboBox});
    show(rgSortBy, {SortByLabel, SortByComboBox});
    show(rgRowSize, {RowSizeLabel, RowSizeComboBox, RowFixedSizeEdit});
    show(rgColSize, {ColSizeLabel, ColSizeComboBox, ColFixedSizeEdit});
    show(rgMinsPerRow, {MinsPerRowLabel, MinsPerRowEdit});
    FilterTabSheet->SetTabVisible(kind == TReportKind::ClientUse);
    // The duration list and client use get no weekday filter, so the box is cleared and disabled.
    // Its click handler runs for every kind, so the controls tied to it match the box's state.
    const bool noDowFilter = kind == TReportKind::DurationList || kind == TReportKind::ClientUse;
    if (noDowFilter) DowFilterCheckBox->SetChecked(false);
    DowFilterCheckBox->SetEnabled(!noDowFilter);
    DowFilterCheckBoxClick();
    // The month view's all-day and to-midnight boxes are disabled and keep the values its setup
    // holds.
    AllDayCheckBox->SetEnabled(kind != TReportKind::MonthView);
    ToMidnightCheckBox->SetEnabled(kind != TReportKind::MonthView);
    // Runs last, so the time and size controls follow the states set above.
    UpdateTimeControls();
    SizeComboBoxChange();
}
