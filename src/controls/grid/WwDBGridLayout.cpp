// TwwCustomDBGrid's layout: the field map, column widths in characters, proportional widths, row heights,
// the row count that follows the data link's buffer, and the current row.
#include "controls/grid/WwDBGrid.h"

#include "controls/edit/WwWindows.h"
#include "controls/grid/WwCounterScope.h"
#include "controls/grid/WwSelectedList.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/NumberParse.h"

#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <map>

namespace {

using controls::CounterScope;

// Redrawing of the viewport suspended for the life of a block.
class RedrawLock {
public:
    // When active is false the stored widget is null, so neither the constructor nor the
    // destructor touches the widget. Updates are switched back on in the destructor, so they come
    // back on even when an exception leaves the block.
    RedrawLock(QWidget* widget, bool active) : widget_(active ? widget : nullptr) {
        if (widget_) widget_->setUpdatesEnabled(false);
    }
    ~RedrawLock() {
        if (widget_) widget_->setUpdatesEnabled(true);
    }
    // Copying is deleted so that one lock re-enables updates exactly once.
    RedrawLock(const RedrawLock&) = delete;
    RedrawLock& operator=(const RedrawLock&) = delete;

private:
    QWidget* widget_;
};

}  // namespace

TCanvas& TwwCustomDBGrid::GetPaintCanvas() { return Canvas(); }

// The grid font is assigned before measuring, so the result is the width of "0" in that font.
// Callers use it as the unit for character widths: pixels = chars * zero + 4.
int TwwCustomDBGrid::ZeroWidth() {
    TCanvas& canvas = GetPaintCanvas();
    canvas.Font().Assign(Font());
    return canvas.TextWidth(QStringLiteral("0"));
}

// Each '~'-separated piece is measured in the title font and the widest wins, plus 4 pixels. For
// example, pieces of 30 and 40 pixels give 44. The grid font is restored afterwards so later
// measurements on the shared canvas use it again.
int TwwCustomDBGrid::TitleWidth(const QString& title) {
    TCanvas& canvas = GetPaintCanvas();
    canvas.Font().Assign(titleFont_);
    int widest = 0;
    for (const QString& piece : title.split(QLatin1Char('~'))) widest = std::max(widest, canvas.TextWidth(piece));
    canvas.Font().Assign(Font());
    return widest + 4;
}

// Sums columns 0..col, each with its width plus the grid line width, and counts negative widths as
// 0. For example, widths 11 and 64 with 1-pixel lines give 77 for col 1. A col at or past ColCount
// stops at the last column.
int TwwCustomDBGrid::RightEdgeOf(int col) const {
    int edge = 0;
    for (int c = 0; c <= col && c < ColCount(); ++c) edge += std::max(ColWidths(c), 0) + Horz().LineWidth();
    return edge;
}

// Returns early while loading, before the window exists, or on re-entry. The entry scope keeps
// layoutEntry_ raised so nested calls from the steps below return at once.
void TwwCustomDBGrid::RebuildLayout() {
    if (loading_ || !windowCreated_ || layoutEntry_ > 0) return;
    CounterScope entry(layoutEntry_);
    lastClientWidth_ = ClientWidth();
    {
        CounterScope busy(layoutBusy_);
        titleRows_ = 0;
        if (showHorzScrollBar_ && IsProportionalColResize() && (ScrollBars() == ssHorizontal || ScrollBars() == ssBoth))
            SetShowHorzScrollBar(showHorzScrollBar_);
        if (options_.Contains(dgTitles)) titleRows_ = 1;
        PlaceFooter();
        UpdateRowHeights();
        // With the indicator, every data column is shifted right by one grid column.
        indicatorOffset_ = options_.Contains(dgIndicator) ? 1 : 0;

        dataLink_->ClearFieldMap();
        if (dataLink_->Active()) DefineFieldMap();

        // Without mapped fields (for example an inactive link) and without TFields, the selected
        // lines still give the column count. At least one data column is kept, so 3 mapped fields
        // plus the indicator make 4 columns.
        int dataCols = dataLink_->MappedCount();
        if (dataCols == 0 && !useTFields_) dataCols = selected_.Count();
        SetColCount(std::max(dataCols, 1) + indicatorOffset_);
        SetFixedCols(indicatorOffset_);
        if (options_.Contains(dgIndicator)) {
            SetColWidths(0, kIndicatorWidth);
            // Column 0 is the fixed indicator, so a current cell there is moved to the first data
            // column.
            if (Col() == 0) MoveColRow(1, Row(), true, false);
        }

        HideCellControl();
        UpdateRowCount();
        const int visibleRows = VisibleRowCount();
        SetColumnAttributes();
        CacheColumnInfo();
        // Setting widths and tab stops can change how many rows fit, so the row count is
        // recomputed only when that number moved.
        if (VisibleRowCount() != visibleRows) UpdateRowCount();
        CheckFooterUpdate();
    }
    // This runs after the busy scope ends, so the row move happens with layoutBusy_ back at its
    // outer value.
    SyncCurrentRow();
    ClearHotURLCell();
    if (designing_ && options_.Contains(dgPerfectRowFit)) FitHeightToRows();
    InvalidateGrid();
    PaintOptions.FixedColumnTint = TitleColor;
    PaintOptions.FixedRowTint = TitleColor;
}

// The map is built either from the dataset's visible fields in field order or from the selected
// lines in their order. columns_ is then rebuilt with one column per mapped field.
void TwwCustomDBGrid::DefineFieldMap() {
    TDataSet* dataSet = dataLink_->DataSet();
    if (!dataSet) return;
    if (useTFields_) {
        for (int i = 0; i < dataSet->FieldCount(); ++i) {
            TField* field = dataSet->Fields()[i];
            if (field->Visible()) dataLink_->AddMapping(field->FieldName());
        }
    } else {
        // The index advances only for kept lines, because Delete shifts the later lines down onto
        // i.
        for (int i = 0; i < selected_.Count();) {
            const QString name = controls::SelectedLinePart(selected_.Strings(i), controls::SelectedPart::Field);
            // A line whose field the open dataset lacks is stale: the forms keep no such line.
            if (dataLink_->Active() && !dataSet->FindField(name)) {
                selected_.Delete(i);
                continue;
            }
            dataLink_->AddMapping(name);
            ++i;
        }
    }
    // Footer values are keyed by upper-cased field name, so they survive case differences. When
    // two old columns share a name, the later one's footer wins.
    std::map<QString, QString> footers;
    for (const auto& column : columns_) footers[column->FieldName.toUpper()] = column->FooterValue;
    std::vector<std::unique_ptr<TwwColumn>> rebuilt;
    for (int i = 0; i < dataLink_->MappedCount(); ++i) {
        const QString name = dataLink_->GetMappedField(i)->FieldName();
        auto column = std::make_unique<TwwColumn>(name, this);
        const auto old = footers.find(name.toUpper());
        if (old != footers.end()) column->FooterValue = old->second;
        rebuilt.push_back(std::move(column));
    }
    columns_ = std::move(rebuilt);
}

// Each data column's width is its character count times the "0" width plus 4. That count is
// DisplayWidth with TFields, or 64 pixels when there is no field, and the line's Width part
// otherwise. For example, 10 characters at 7 pixels give 74.
void TwwCustomDBGrid::SetColumnAttributes() {
    TDataSet* dataSet = dataLink_->DataSet();
    if (!GetDataSource() || !dataSet) return;
    const int count = useTFields_ ? dataLink_->MappedCount() : selected_.Count();
    const int zero = ZeroWidth();
    const bool proportional = IsProportionalColResize();
    // With base widths already made, the widths computed here are shown and the current ones become the base;
    // otherwise the computed ones become the base, for the proportional pass to spread.
    bool applyWidths = true;
    // baseWidths_ is indexed by grid column and sized count + 1, so slot 0 can hold the indicator
    // column.
    if (proportional) {
        const bool existed = !baseWidths_.empty();
        baseWidths_.assign(count + 1, 0);
        if (existed) {
            for (int c = 0; c <= count && c < ColCount(); ++c) baseWidths_[c] = qint16(ColWidths(c));
        } else {
            applyWidths = false;
            if (indicatorOffset_ > 0) baseWidths_[0] = qint16(ColWidths(0));
        }
    }
    // Titles widen a column only without proportional resizing and without dgNoLimitColSize.
    const bool measureTitles = !proportional && options_.Contains(dgTitles) && !options_.Contains(dgNoLimitColSize);
    for (int i = 0; i < count; ++i) {
        const int col = i + indicatorOffset_;
        // There may be fewer grid columns than lines; the extra lines are ignored.
        if (col >= ColCount()) break;
        TField* field = nullptr;
        QString line;
        int width;
        if (useTFields_) {
            field = GetFields(i);
            width = field ? field->DisplayWidth() * zero + 4 : 64;
        } else {
            line = selected_.Strings(i);
            field = dataSet->FindField(controls::SelectedLinePart(line, controls::SelectedPart::Field));
            width = StrToInt(controls::SelectedLinePart(line, controls::SelectedPart::Width)) * zero + 4;
        }
        if (measureTitles) {
            QString title;
            // A line's own Title part is used only when the line has at least two tabs; otherwise
            // the field's display label is used.
            if (useTFields_) title = field ? field->DisplayLabel() : QString();
            else if (line.count(QLatin1Char('\t')) >= 2)
                title = controls::SelectedLinePart(line, controls::SelectedPart::Title);
            else title = field ? field->DisplayLabel() : QString();
            width = std::max(width, TitleWidth(title));
        }
        if (applyWidths) SetColWidths(col, width);
        else baseWidths_[col] = qint16(width);
        // A column is a tab stop unless its field is read-only, its line is marked read-only, or
        // the field is calculated while EditCalculated is off.
        if (field) {
            bool tabStop = !field->ReadOnly();
            if (!useTFields_ && controls::IsSelectedLineReadOnly(line)) tabStop = false;
            if (tabStop && field->Calculated() && !EditCalculated) tabStop = false;
            SetTabStops(col, tabStop);
        }
    }
    if (proportional && count > 0) ApplyProportionalWidths();
    lastClientWidth_ = ClientWidth();
}

void TwwCustomDBGrid::ApplyProportionalWidths() {
    // Proportional widths need base widths for every grid column and at least one selected line,
    // and they apply only without TFields.
    if (baseWidths_.empty() || int(baseWidths_.size()) < ColCount() || useTFields_ || selected_.Count() == 0) return;
    const int line = options_.Contains(dgColLines) ? 1 : 0;
    const int zero = ZeroWidth();
    const int minimum = 2 * zero + 4;
    const int resized = resizedCol_;
    const auto base = [this](int col) { return int(baseWidths_[col]); };
    const auto groupOf = [this](int col) {
        const int dataCol = col - indicatorOffset_;
        return dataCol >= 0 && dataCol < selected_.Count()
                   ? controls::SelectedLinePart(selected_.Strings(dataCol), controls::SelectedPart::Group)
                   : QString();
    };

    CounterScope busy(layoutBusy_);
    int firstToFill = indicatorOffset_;
    if (resized >= 0 && resized < ColCount()) {
        const QString group = groupOf(resized);
        const bool lastOfGroup = !group.isEmpty() && (resized + 1 >= ColCount() || groupOf(resized + 1) != group);
        if (lastOfGroup) {
            int groupStart = resized;
            while (groupStart - 1 >= indicatorOffset_ && groupOf(groupStart - 1) == group) --groupStart;
            int d = ColWidths(resized) - resizedColWidth_;
            int s = 0;
            for (int c = groupStart; c <= resized; ++c) s += (c == resized ? resizedColWidth_ : base(c)) + line;
            for (int c = groupStart; c <= resized && s > 0; ++c) {
                const int b = c == resized ? resizedColWidth_ : base(c);
                const int given =
                    c == resized ? std::max(minimum, resizedColWidth_ + d) : std::max(minimum, b * (s + d) / s);
                SetColWidths(c, given);
                d += b - given;
                s -= b;
            }
        }
        // Only the columns right of the resized one are refilled.
        firstToFill = resized + 1;
    }
    // Weight is the sum of base plus line over the columns to fill, minus 1. It is 0 or below only
    // when there is no such column.
    int weight = -1;
    for (int c = firstToFill; c < ColCount(); ++c) weight += base(c) + line;
    if (weight <= 0) return;

    int available;
    if (resized >= 0) available = ClientWidth() - RightEdgeOf(resized) - 2;
    else if (indicatorOffset_ > 0) available = ClientWidth() - RightEdgeOf(0) - 2;
    else available = ClientWidth() - 2;
    // When the frame around the viewport is at most 9 pixels, the vertical scroll bar's extent
    // plus one is taken from the space as well.
    const int nonClient = Width() - viewport()->width();
    if (showVertScrollBar_ && nonClient <= 9) available -= style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 1;

    // Every column but the last gets its share rounded down to whole characters, at least two. The
    // last takes what is left. Bases 40 and 60 with 300 pixels and a 7-pixel "0" give weight 101:
    // the first gets (41*300/101 - 4)/7 = 16 characters, that is 116 pixels, and the last gets
    // 183.
    for (int c = firstToFill; c < ColCount(); ++c) {
        int pixels;
        if (c == ColCount() - 1) {
            pixels = std::max(available, 0);
        } else {
            const int w = weight > 0 ? (base(c) + 1) * available / weight : 0;
            const int chars = (w - 4) / zero;
            pixels = std::max(minimum, chars * zero + 4);
        }
        SetColWidths(c, pixels);
        const int dataCol = c - indicatorOffset_;
        // The line's Width part is stored in characters so the next SetColumnAttributes rebuilds
        // the same pixels.
        if (dataCol >= 0 && dataCol < selected_.Count())
            controls::SetSelectedLinePart(selected_, dataCol, controls::SelectedPart::Width,
                                          QString::number((pixels - 4) / zero));
        available -= pixels + line;
        weight -= base(c) + line;
    }
}

void TwwCustomDBGrid::UpdateRowHeights() {
    const bool lines = options_.Contains(dgRowLines);
    TCanvas& canvas = GetPaintCanvas();
    canvas.Font().Assign(Font());
    const int textHeight = canvas.TextHeight(QStringLiteral("W"));
    // Row height is the "W" height plus 2, plus 1 with row lines, scaled by rowHeightPercent_. For
    // example, 16, 1 and 100% give 19, and 150% gives 28.
    const int rowHeight = (textHeight + 2 + (lines ? 1 : 0)) * rowHeightPercent_ / 100;
    if (rowHeight != DefaultRowHeight()) SetDefaultRowHeight(rowHeight);
    if (options_.Contains(dgTitles)) {
        int titleHeight;
        // Inside a parent grid the title height uses the grid font per title line. Otherwise it
        // uses the title font plus 4, and one more pixel without row lines.
        if (dynamic_cast<TCustomGrid*>(FindControl(parentWidget()))) {
            titleHeight = titleLines_ * (textHeight + 3 + (lines ? 1 : 0)) - 1;
        } else {
            canvas.Font().Assign(titleFont_);
            titleHeight = canvas.TextHeight(QStringLiteral("W")) * titleLines_ + 4;
            canvas.Font().Assign(Font());
        }
        if (!lines) ++titleHeight;
        SetRowHeights(0, titleHeight);
    }
}

void TwwCustomDBGrid::UpdateRowCount() {
    // The flag blocks re-entry, for example from SyncCurrentRow below. It is cleared on both the
    // normal and the exception path, so a failure doesn't block later calls.
    if (updatingRowCount_) return;
    updatingRowCount_ = true;
    // With row select, or with fixed cells editable while scrolled fully left, the left column is
    // restored afterwards. The lock hides redraws while the row count changes.
    const bool keepLeftCol =
        options_.Contains(dgRowSelect) || (options_.Contains(dgFixedEditable) && LeftCol() <= FixedCols());
    const int oldLeftCol = LeftCol();
    try {
        RedrawLock lock(viewport(), keepLeftCol);
        if (RowCount() < titleRows_ + 1) SetRowCount(titleRows_ + 1);
        SetFixedRows(titleRows_);
        TDataSet* dataSet = dataLink_->DataSet();
        if (dataLink_->Active() && dataSet && dataSet->Active() && dataLink_->RecordCount() > 0) {
            // As many rows as could ever show, to count those that fit.
            SetRowCount(1000);
            // VisibleRowCount is read while the row count is large, so it reports how many rows
            // fit rather than how many records exist. The data link's buffer is then sized to
            // that.
            const int visible = VisibleRowCount();
            // If the buffer shrinks below the current row, that row would fall outside the new
            // buffer, so the grid is repainted and the top-row change reported first.
            if (visible < dataLink_->BufferCount() && Row() >= visible + titleRows_) {
                InvalidateGrid();
                DoTopRowChanged();
            }
            dataLink_->SetBufferCount(visible);
            SetRowCount(dataLink_->RecordCount() + titleRows_);
            SyncCurrentRow();
        } else {
            // With no records, one empty data row is kept below the titles.
            SetRowCount(titleRows_ + 1);
        }
        if (keepLeftCol && oldLeftCol < ColCount()) SetLeftCol(oldLeftCol);
    } catch (...) {
        updatingRowCount_ = false;
        throw;
    }
    updatingRowCount_ = false;
    if (keepLeftCol) InvalidateGrid();
}

void TwwCustomDBGrid::SyncCurrentRow() {
    if (!dataLink_->Active()) return;
    // The target row is the active record plus the title rows and firstRecordOffset_; record 2
    // with one title row and offset 0 gives row 3.
    int wanted = dataLink_->ActiveRecord() + titleRows_ + firstRecordOffset_;
    if (wanted != Row()) {
        if (!options_.Contains(dgAlwaysShowEditor)) HideEditor();
        const int lastVisible = TopRow() + VisibleRowCount() - 1;
        // A target past the last visible row triggers a row recount and is then limited to the
        // last visible row. Any result is clamped between the fixed rows and the last row.
        if (wanted > lastVisible) {
            UpdateRowCount();
            wanted = TopRow() + VisibleRowCount() - 1;
        }
        wanted = std::clamp(wanted, FixedRows(), RowCount() - 1);
        MoveColRow(Col(), wanted, false, false);
    }
    oldCurrentRow_ = Row();
    // Editor invalidation is skipped when the parent inherits TwwDBCustomLookupcombo. Otherwise
    // the editor is invalidated only when the field's edit text differs from lastEditText_.
    if (InheritsFromClassName(parentWidget(), QStringLiteral("TwwDBCustomLookupcombo"))) return;
    const TField* field = GetSelectedField();
    if (field && field->EditText() != lastEditText_) InvalidateEditor();
}

bool TwwCustomDBGrid::FitHeightToRows() {
    // This acts only at design time with dgPerfectRowFit, outside loading, and with alignment
    // none, left or right.
    if (!designing_ || !options_.Contains(dgPerfectRowFit) || loading_) return false;
    if (Align() != alNone && Align() != alLeft && Align() != alRight) return false;
    int rowsBottom = 0;
    for (int r = 0; r < RowCount(); ++r) rowsBottom += std::max(RowHeights(r), 0) + Vert().LineWidth();
    // The extent is every row with its line, plus one default row and 1. Three 20-pixel rows with
    // 1-pixel lines give 63 + 20 + 1 = 84, and 88 without a horizontal scroll bar.
    const int extent = rowsBottom + DefaultRowHeight() + 1;
    int columnsWidth = 0;
    for (int c = 0; c < ColCount(); ++c) columnsWidth += ColWidths(c) + (options_.Contains(dgColLines) ? 1 : 0);
    const int thumb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    columnsWidth += showVertScrollBar_ ? thumb + 1 : 1;
    // The horizontal scroll bar counts only when the columns, with their lines and the vertical
    // scroll bar allowance, are wider than the grid and horizontal bars are allowed.
    const bool horizontal = columnsWidth > Width() && (ScrollBars() == ssHorizontal || ScrollBars() == ssBoth);
    const int allowance = horizontal ? 5 : 4;
    const int oldHeight = Height();
    if (horizontal) {
        const int height = extent + allowance - 1 + thumb;
        // The height is set only when the current height is below the target plus one default row.
        // Anything a full row or more taller is left alone, and the return value reports whether
        // the height changed.
        if (oldHeight < height + DefaultRowHeight()) SetHeight(height);
    } else if (oldHeight < extent + allowance + DefaultRowHeight()) {
        SetHeight(extent + allowance);
    }
    return Height() != oldHeight;
}
