// TwwColumn and the grid's column operations: lookups, widths set by windows, widths written back in
// characters, automatic width and column moves.
#include "controls/grid/WwCounterScope.h"
#include "controls/grid/WwDBGrid.h"
#include "controls/grid/WwSelectedList.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/NumberParse.h"

#include <algorithm>

namespace {

using controls::SelectedPart;

using controls::CounterScope;

// The field a column shows under UseTFields; null otherwise or without it.
TField* TFieldOf(const TwwColumn& column) {
    if (!column.Grid || !column.Grid->UseTFields()) return nullptr;
    TDataSet* dataSet = column.Grid->DataLink().DataSet();
    return dataSet ? dataSet->FindField(column.FieldName) : nullptr;
}

// Without a grid there is no Selected list to read, so every part reads as empty; otherwise the
// part is looked up by this column's FieldName.
QString PartOf(const TwwColumn& column, SelectedPart part) {
    if (!column.Grid) return {};
    return controls::GetSelectedPart(column.Grid->Selected(), column.FieldName, part);
}

}  // namespace

// ---- TwwColumn

void TwwColumn::SetFooterValue(const QString& value) {
    // Setting an equal value returns early, so the footer strip is not repainted for nothing.
    if (value == FooterValue) return;
    FooterValue = value;
    // Only the footer strip is repainted, not the whole grid.
    if (Grid && Grid->FooterStrip()) Grid->FooterStrip()->update();
}

void TwwColumn::SetDisplayWidth(int width) {
    if (!Grid) return;
    {
        // The inner block ends this CounterScope on layoutEntry_ before SetColumnAttributes runs.
        CounterScope entry(Grid->layoutEntry_);
        // The Selected line gets the width in either mode; under UseTFields the field's
        // DisplayWidth is set as well.
        controls::SetSelectedPart(Grid->Selected(), FieldName, SelectedPart::Width, QString::number(width));
        if (TField* field = TFieldOf(*this)) field->SetDisplayWidth(width);
    }
    Grid->SetColumnAttributes();
}

int TwwColumn::GetDisplayWidth() const {
    if (TField* field = TFieldOf(*this)) return field->DisplayWidth();
    // Under UseTFields the field's width wins; otherwise the Width part of the Selected line is
    // parsed, and a column without a grid gives 0.
    return Grid ? StrToInt(PartOf(*this, SelectedPart::Width)) : 0;
}

QString TwwColumn::GetDisplayLabel() const {
    if (TField* field = TFieldOf(*this)) return field->DisplayLabel();
    return PartOf(*this, SelectedPart::Title);
}

// Read-only holds only when the ReadOnly part is exactly "T"; any other text, or no grid, reads as
// writable.
bool TwwColumn::GetReadOnly() const { return Grid && PartOf(*this, SelectedPart::ReadOnly) == QLatin1String("T"); }

QString TwwColumn::GetGroupName() const { return PartOf(*this, SelectedPart::Group); }

// ---- lookups

TwwColumn* TwwCustomDBGrid::FindColumn(const QString& fieldName) {
    // Field names are compared without regard to case, and the first match wins.
    for (const auto& column : columns_)
        if (column->FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return column.get();
    // An unmatched name gets the default column, created on first use and reused after, so this
    // never returns null.
    if (!defaultColumn_) defaultColumn_ = std::make_unique<TwwColumn>();
    return defaultColumn_.get();
}

TwwColumn* TwwCustomDBGrid::GetColumnByDataCol(int dataCol) {
    // With mapped fields the column is found by its field's name; otherwise it is found by the
    // Field part of the Selected line at that index. Bad indices search with an empty name, which
    // reaches the default column unless some column has an empty FieldName.
    if (dataLink_->MappedCount() > 0) {
        TField* field = dataCol >= 0 ? dataLink_->GetMappedField(dataCol) : nullptr;
        return FindColumn(field ? field->FieldName() : QString());
    }
    if (dataCol < 0 || dataCol >= selected_.Count()) return FindColumn(QString());
    return FindColumn(controls::SelectedLinePart(selected_.Strings(dataCol), SelectedPart::Field));
}

TwwColumn* TwwCustomDBGrid::GetColumn(int index) {
    // The index must be below both the mapped (or Selected) count and the number of held columns;
    // e.g. 5 mapped fields with 3 columns sends index 4 to the default column.
    const int limit = dataLink_->MappedCount() > 0 ? dataLink_->MappedCount() : selected_.Count();
    if (index >= 0 && index < limit && index < static_cast<int>(columns_.size())) return columns_[index].get();
    return FindColumn(QString());
}

QString TwwCustomDBGrid::GetColumnFieldName(int dataCol) const {
    // An active link names the column by its mapped field; an inactive one falls back to the Field
    // part of the Selected line.
    if (dataLink_->Active()) {
        const TField* field = GetColumnField(dataCol);
        return field ? field->FieldName() : QString();
    }
    if (dataCol < 0 || dataCol >= selected_.Count()) return {};
    return controls::SelectedLinePart(selected_.Strings(dataCol), SelectedPart::Field);
}

// ---- widths

void TwwCustomDBGrid::SetColWidths(int index, int width) {
    // Raising layoutBusy_ marks the width change as the grid's own, so ColWidthsChanged does not
    // write it back.
    CounterScope busy(layoutBusy_);
    TCustomGrid::SetColWidths(index, width);
}

void TwwCustomDBGrid::InvalidateCurrentRow() { InvalidateRowCells(Row()); }

void TwwCustomDBGrid::ColWidthsChanged() {
    TCustomGrid::ColWidthsChanged();
    // Widths are written back only when the change did not come through SetColWidths, write-back
    // is on, the link is active and the window exists.
    if (layoutBusy_ > 0 || !widthWriteBack_ || !dataLink_->Active() || !windowCreated_) return;
    {
        CounterScope entry(layoutEntry_);
        // The zero width is clamped to at least 1 so the division below cannot divide by zero.
        const int zero = std::max(ZeroWidth(), 1);
        // Pixels become characters: add max(0, zero/2 - 3), subtract 4, divide by zero; e.g. zero
        // 8 and 68 pixels give (68 + 1 - 4) / 8 = 8.
        const auto characters = [zero](int pixels) { return (pixels + std::max(0, zero / 2 - 3) - 4) / zero; };
        for (int dataCol = 0; dataCol < dataLink_->MappedCount(); ++dataCol) {
            // Grid columns sit indicatorOffset_ to the right of data columns.
            const int col = dataCol + indicatorOffset_;
            if (col >= ColCount()) break;
            const int width = characters(ColWidths(col));
            // Under UseTFields only the field's DisplayWidth takes the width; the Selected list is
            // left alone.
            if (useTFields_) {
                if (TField* field = GetColumnField(dataCol)) field->SetDisplayWidth(width);
                continue;
            }
            if (dataCol >= selected_.Count()) break;
            // The line is tab-separated: parts 0 and 2 are kept, part 1 becomes the new width, and
            // parts 3 and 4 are appended only when present, so a three-part line stays three
            // parts.
            const QStringList parts = selected_.Strings(dataCol).split(QLatin1Char('\t'));
            QString line =
                parts.value(0) + QLatin1Char('\t') + QString::number(width) + QLatin1Char('\t') + parts.value(2);
            if (parts.size() > 3) line += QLatin1Char('\t') + parts.value(3);
            if (parts.size() > 4) line += QLatin1Char('\t') + parts.value(4);
            selected_.Put(dataCol, line);
        }
    }
    // RebuildLayout runs after the scope on layoutEntry_ has ended.
    RebuildLayout();
}

void TwwCustomDBGrid::AutoSizeColumn(int col) {
    // The grid column is mapped to its data column; a column without a field has nothing to
    // measure.
    const int dataCol = DataColumnOf(col);
    TField* field = GetColumnField(dataCol);
    if (!field) return;
    TCanvas& canvas = GetPaintCanvas();
    // The paint canvas takes the grid's font, so the measured widths match the drawn text.
    canvas.Font().Assign(Font());
    int needed = 0;
    // Each record in the link's buffer is measured by its DisplayText inside WithRowRecord for
    // that row; the widest text wins.
    for (int dataRow = 0; dataRow < dataLink_->RecordCount(); ++dataRow)
        WithRowRecord(dataRow, [&] { needed = std::max(needed, canvas.TextWidth(field->DisplayText())); });
    // Four pixels are added to the widest text.
    needed += 4;
    const int current = ColWidths(col);
    // A column never grows past half the grid.
    if (current < needed && (Width() / 2 < current || Width() / 2 < needed)) return;
    // Pixels become characters by truncating division by the zero width; e.g. needed 84 with zero
    // 8 stores 10. The column's setter then reapplies the grid's column attributes.
    GetColumnByDataCol(dataCol)->SetDisplayWidth(needed / std::max(ZeroWidth(), 1));
}

// ---- moves

void TwwCustomDBGrid::ColumnMoved(int from, int to) {
    // The base grid moves the column first; from and to are then turned into data indices.
    TCustomGrid::ColumnMoved(from, to);
    const int fromData = from - indicatorOffset_;
    const int toData = to - indicatorOffset_;
    if (!useTFields_) {
        // Without TFields the Selected lines are reordered only when both indices are in range,
        // and the layout is rebuilt in either case.
        if (fromData >= 0 && fromData < selected_.Count() && toData >= 0 && toData < selected_.Count()) {
            selected_.Move(fromData, toData);
        }
        RebuildLayout();
    } else if (dataLink_->Active() && dataLink_->MappedCount() > 0) {
        TField* moved = GetColumnField(fromData);
        TField* target = GetColumnField(toData);
        // With TFields the dataset's field order changes instead: the dragged field takes the
        // target field's Index.
        if (moved && target) moved->SetIndex(target->Index());
    }
    if (footer_) footer_->update();
    // The handler gets data indices, which are below zero for grid columns left of
    // indicatorOffset_.
    if (OnColumnMoved) OnColumnMoved(&Widget(), fromData, toData);
}
