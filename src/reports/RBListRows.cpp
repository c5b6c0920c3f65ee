// The list layouts over a list view's rows.
#include "reports/RBListRows.h"

#include "platform/rtl/ScreenService.h"
#include "platform/ui/ListView.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppDBValues.h"

namespace {

// Heights and tops in the report's units.
constexpr float kListRowHeight = 0.19f;
constexpr float kListHeadingTop = 0.3f;

}  // namespace

TRBListRowsForm::TRBListRowsForm(const QString& title, const std::vector<Column>& columns,
                                 const std::vector<HiddenField>& hidden) {
    reportengine::LoadingScope scope;
    // The report asks for each field's value through FieldValue as it prints.
    Report->BeforePrint = [this](reportengine::EngineObject*) { ReportBeforePrint(); };
    Pipeline->OnGetFieldValue = [this](const QString& field) { return FieldValue(field); };

    // Room for the title and one heading row: 0.3 + 0.19 + 0.08 = 0.57.
    HeaderBand->SetHeight(kListHeadingTop + kListRowHeight + 0.08f);
    PageTitleLabel = AddLabel(HeaderBand, QStringLiteral("PageTitleLabel"), title, taCenter);
    PageTitleLabel->Font()->SetSize(12);
    PageTitleLabel->Font()->SetStyle(quint8(reportengine::fontstyle::fsBold));
    PageTitleLabel->SetBoundsInUnits(0, 0, 8, 0.22f);

    DetailBand = new TppDetailBand(form_.get());
    DetailBand->SetName(QStringLiteral("DetailBand"));
    DetailBand->SetReport(Report);
    DetailBand->SetHeight(kListRowHeight + 0.02f);
    // A dynamic height lets a stretching memo, such as a status column, make its row taller.
    DetailBand->SetPrintHeight(phDynamic);

    float left = 0;
    // Columns run left to right: widths 1.6 and 1.6 put the third at 3.2; each heading and text is
    // 0.1 narrower than its column, leaving a gap.
    for (const Column& c : columns) {
        const QString field = QLatin1String(c.Field);
        Pipeline->DefineField(field, dtString, 10);
        fields_.emplace_back(field, c.Text);
        TppLabel* heading = AddLabel(HeaderBand, field + QStringLiteral("Label"), QLatin1String(c.Heading));
        heading->SetBoundsInUnits(left, kListHeadingTop, c.Width - 0.1f, kListRowHeight);
        headings_.push_back(heading);
        TppCustomText* text = AddDBText(DetailBand, field + QStringLiteral("Text"), field);
        text->SetBoundsInUnits(left, 0.01f, c.Width - 0.1f, kListRowHeight);
        texts_.push_back(text);
        left += c.Width;
    }
    // Hidden fields are defined and answered but get no component; a layout that shows one adds
    // its own.
    for (const HiddenField& h : hidden) {
        Pipeline->DefineField(QLatin1String(h.Field), dtString, 10);
        fields_.emplace_back(QLatin1String(h.Field), h.Text);
    }
}

void TRBListRowsForm::SetListView(const TListView* list) {
    // A null list gives rows with no count and no text, so nothing prints.
    if (!list) return SetRows({});
    // The functions keep the list pointer, so the list must outlive the rows; text 0 is the item's
    // caption and text n its sub-item n − 1.
    SetRows({[list] { return list->ItemCount(); },
             [list](int row, int text) {
                 const TListItem& item = list->Item(row);
                 return text == 0 ? item.Caption() : item.SubItem(text - 1);
             }});
}

// No count function means no records.
int TRBListRowsForm::RecordCount() const { return rows_.Count ? rows_.Count() : 0; }

void TRBListRowsForm::ReportBeforePrint() {
    rtl::CurrentScreenService().SetCursor(crDefault);
    PageTitleLabel->SetWidth(static_cast<float>(PrintableWidth()));
    Pipeline->InitialIndex = 1;
    Pipeline->RecordCount = RecordCount();
}

QVariant TRBListRowsForm::FieldValue(const QString& fieldName) const {
    // Record indices start at InitialIndex (1), so the first record is row 0.
    const int row = Pipeline->RecordIndex() - Pipeline->InitialIndex;
    // Without rows, or outside the record range, a field is unassigned rather than empty text.
    if (!rows_.Text || row < 0 || row >= Pipeline->RecordCount) return reportengine::UnassignedValue();
    // The first entry with the asked name answers; a name not among the fields is unassigned.
    for (const auto& [field, text] : fields_)
        if (field == fieldName) return rows_.Text(row, text);
    return reportengine::UnassignedValue();
}
