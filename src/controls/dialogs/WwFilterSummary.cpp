// The summary window of the filter dialog's criteria.
#include "controls/dialogs/WwFilterDlg.h"

#include "controls/edit/WwCommon.h"
#include "controls/edit/WwIntl.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/StringGrid.h"

namespace {

// Strips the accelerator ampersands from a label before it is shown in the grid.
QString WithoutAmpersands(QString text) { return text.remove(u'&'); }

}  // namespace

// Each row holds the shown name (the display name, else the field name), the match label, and the
// value. Range values read as ">=10, <=20" for bounds 10 and 20, with NonMatching not shown.
std::vector<QStringList> FilterSummaryRows(const TwwFilterDialog& component,
                                           const std::vector<TwwFieldInfo>& criteria) {
    const TwwFilterDialogIntl& texts = TwwIntl::Global().FilterDialog;
    std::vector<QStringList> rows;
    for (const TwwFieldInfo& criterion : criteria) {
        const QString shown = criterion.DisplayFieldName.isEmpty() ? criterion.FieldName : criterion.DisplayFieldName;
        QString type, value;
        switch (criterion.MatchType) {
            case fdMatchExact: type = texts.MatchExactLabel; break;
            case fdMatchStart: type = texts.MatchStartLabel; break;
            case fdMatchAny: type = texts.MatchAnyLabel; break;
            case fdMatchRange: type = texts.ByRangeLabel; break;
            default: break;
        }
        if (criterion.MatchType == fdMatchRange) {
            QStringList ends;
            if (!criterion.MinValue.isEmpty()) ends << QStringLiteral(">=") + criterion.MinValue;
            if (!criterion.MaxValue.isEmpty()) ends << QStringLiteral("<=") + criterion.MaxValue;
            value = ends.join(QStringLiteral(", "));
        } else if (!type.isEmpty()) {
            value = criterion.FilterValue;
            // Terms joined by an operator are bracketed, and a non-matching criterion is prefixed
            // with the not text.
            if (component.SplitTerms(value).joined) value = u'(' + value + u')';
            if (criterion.NonMatching) value = texts.ViewSummaryNotText + u' ' + value;
        } else {
            // A match type without a label here, fdMatchEnd among them, shows the field name
            // alone.
            rows.push_back({shown, QString(), QString()});
            continue;
        }
        rows.push_back({shown, WithoutAmpersands(type), value});
    }
    return rows;
}

TwwFilterDialogView::TwwFilterDialogView(QWidget* owner) : TForm(owner) {
    ui::DescribeForm(
        *this, {"wwFilterDialogView", "Show Search Summary", bsDialog, poScreenCenter, 489, 200},
        {
            {FORM_MEMBER(StringGrid1), "TStringGrid", "", 12, 8, 464, 150},
            {FORM_MEMBER(CancelBtn), "TButton", "", -200, 0, 75, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    CancelBtn->Hide();
    // Sizes are given at 96 DPI and scaled to the screen, so the layout keeps its proportions on
    // high-DPI displays.
    SetClientWidth(ScaleFrom96Dpi(489, Screen->PixelsPerInch()));
    StringGrid1->SetWidth(ScaleFrom96Dpi(464, Screen->PixelsPerInch()));
    StringGrid1->SetColCount(3);
    StringGrid1->SetRowCount(8);
    StringGrid1->SetFixedCols(0);
    StringGrid1->SetDefaultRowHeight(ScaleFrom96Dpi(18, Screen->PixelsPerInch()));
    // Column widths of 120, 140 and 197 sum to 457, which fits the 464-wide grid.
    const int widths[] = {120, 140, 197};
    for (int col = 0; col < 3; ++col)
        StringGrid1->SetColWidths(col, ScaleFrom96Dpi(widths[col], Screen->PixelsPerInch()));
    OKBtn = CreateDialogButton(*this, dbkOK);
    OKBtn->SetModalResult(mrOk);
    OKBtn->SetTop(StringGrid1->Top() + StringGrid1->Height() + ScaleFrom96Dpi(9, Screen->PixelsPerInch()));
    // OK is centered under the grid, and the client height below is set to end 9 scaled pixels
    // beneath it.
    OKBtn->SetLeft((ClientWidth() - OKBtn->Width()) / 2);
    OKBtn->SetDefault(true);
    OKBtn->Show();
    SetClientHeight(OKBtn->Top() + OKBtn->Height() + ScaleFrom96Dpi(9, Screen->PixelsPerInch()));
    Loaded();
}

void ShowFilterSummary(TwwFilterDialog& component, const std::vector<TwwFieldInfo>& criteria) {
    const TwwFilterDialogIntl& texts = TwwIntl::Global().FilterDialog;
    TwwFilterDialogView view(nullptr);
    view.Font().SetStyle(TwwIntl::Global().DialogFontStyle);
    if (!texts.SummaryCaption.isEmpty()) view.SetCaption(texts.SummaryCaption);
    const std::vector<QStringList> rows = FilterSummaryRows(component, criteria);
    TStringGrid& grid = *view.StringGrid1;
    // Row 0 holds the headings, so 10 criteria need 11 rows; the grid never has fewer than 8 rows.
    grid.SetRowCount(std::max(8, int(rows.size()) + 1));
    grid.SetCells(0, 0, texts.SummaryFieldLabel);
    grid.SetCells(1, 0, texts.SummarySearchLabel);
    grid.SetCells(2, 0, texts.SummaryValueLabel);
    for (int row = 0; row < int(rows.size()); ++row)
        for (int col = 0; col < 3; ++col) grid.SetCells(col, row + 1, rows[row][col]);
    // The view lives on the stack, so it is destroyed when the modal loop returns.
    view.ShowModal();
}
