// TwwCustomDBGrid's cell painting: titles with their pictures and group headers, the indicator, data cells
// with their colours and texts, the group-field rule and the row lines of data cells. The paint cycle
// (WwDBGridLines.cpp) draws the other lines after the cells.
#include "controls/edit/WwDrawing.h"
#include "controls/edit/WwWindows.h"
#include "controls/grid/WwDBGrid.h"
#include "controls/grid/WwSelectedList.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageList.h"

#include <QApplication>
#include <QPainter>

namespace {

// The glyphs are drawn in a box of this size.
constexpr int kGlyphWidth = 6;
constexpr int kGlyphHeight = 9;

// The library's five indicator pictures, drawn in the icon colour with their top left at (x, y).
void PaintIndicatorGlyph(TCanvas& canvas, int glyph, int x, int y, TColor color) {
    // The glyph numbers come from IndicatorGlyph: 0 is the current record while browsing, 1 edit,
    // 2 insert, 3 a selected row that is not current, 4 a current row that is also selected. Any
    // other number draws nothing. The painter state is saved and restored, so the pen, brush and
    // antialiasing set here do not carry over to later cells.
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor qcolor = ui::ToQColor(color);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qcolor);
    const auto arrow = [&] {
        // The triangle points right and fills columns x+1 to x+5 and rows y to y+8, so it fits the
        // 6 by 9 glyph box.
        const QPoint points[] = {{x + 1, y}, {x + 5, y + 4}, {x + 1, y + 8}};
        painter.drawPolygon(points, 3);
    };
    switch (glyph) {
        case 0: arrow(); break;
        case 1:  // an I-beam: the record is being edited
            painter.fillRect(x + 2, y, 2, kGlyphHeight, qcolor);
            painter.fillRect(x, y, kGlyphWidth, 1, qcolor);
            painter.fillRect(x, y + kGlyphHeight - 1, kGlyphWidth, 1, qcolor);
            break;
        case 2:  // a star: the record is being inserted
            painter.fillRect(x + 2, y + 1, 2, 7, qcolor);
            painter.fillRect(x, y + 4, kGlyphWidth, 1, qcolor);
            painter.fillRect(x, y + 2, 1, 1, qcolor);
            painter.fillRect(x + 5, y + 2, 1, 1, qcolor);
            painter.fillRect(x, y + 6, 1, 1, qcolor);
            painter.fillRect(x + 5, y + 6, 1, 1, qcolor);
            break;
        // The selected-row mark is a 4 by 4 square inside the box, covering columns x+1 to x+4 and
        // rows y+3 to y+6.
        case 3: painter.fillRect(x + 1, y + 3, 4, 4, qcolor); break;
        case 4:
            arrow();
            // The arrow gets a 2 by 3 bar at its left edge, so a current row that is also selected
            // looks different from a plain current row.
            painter.fillRect(x, y + 3, 2, 3, qcolor);
            break;
        default: break;
    }
    painter.restore();
}

// A one-pixel horizontal line from left up to, not including, right.
void HorzLine(TCanvas& canvas, int left, int right, int y, TColor color) {
    // An empty or reversed span draws nothing. For example, left 10 and right 10 gives no pixels.
    if (right <= left) return;
    // The caller's brush is copied and put back afterwards, so the cell's own brush colour, which
    // later text drawing may use, is unchanged.
    const TBrush brush = canvas.Brush();
    canvas.Brush().Color = color;
    canvas.Brush().Style = bsSolid;
    canvas.FillRect({left, y, right, y + 1});
    canvas.Brush() = brush;
}

}  // namespace

// ---- record access

int TwwCustomDBGrid::RecordOfDataRow(int dataRow) const {
    // Data rows map to the link's buffer by subtracting firstRecordOffset_. For example, with an
    // offset of 2, data row 5 is record 3. Any result outside 0 to RecordCount()-1 becomes -1.
    const int record = dataRow - firstRecordOffset_;
    return record >= 0 && record < dataLink_->RecordCount() ? record : -1;
}

void TwwCustomDBGrid::WithRowRecord(int dataRow, const std::function<void()>& step) {
    // Title rows (negative data rows), an inactive link and rows outside the buffer run the step
    // with the active record left as it is.
    const int record = dataRow >= 0 && dataLink_->Active() ? RecordOfDataRow(dataRow) : -1;
    if (record < 0) {
        step();
        return;
    }
    // Painting never moves the dataset: the link shows the drawn record and goes back.
    const int active = dataLink_->ActiveRecord();
    dataLink_->SetActiveRecord(record);
    // If the step throws, the active record is still restored before the exception goes on, so the
    // link is never left on the drawn row.
    try {
        step();
    } catch (...) {
        dataLink_->SetActiveRecord(active);
        throw;
    }
    dataLink_->SetActiveRecord(active);
}

// "Prior" is relative to the link's active record. Inside WithRowRecord that is the row being
// drawn. The result is false, and value is left untouched, on the first buffer record, on an
// inactive link or dataset, or for an unknown field name. The record index is turned back into a
// data row by adding firstRecordOffset_, because WithRowRecord subtracts it again.
bool TwwCustomDBGrid::GetPriorRecordValue(const QString& fieldName, QString& value) {
    TDataSet* dataSet = dataLink_->DataSet();
    const int active = dataLink_->ActiveRecord();
    if (!dataLink_->Active() || !dataSet || !dataSet->Active() || active <= 0) return false;
    TField* field = dataSet->FindField(fieldName);
    if (!field) return false;
    WithRowRecord(active - 1 + firstRecordOffset_, [&] { value = field->AsString(); });
    return true;
}

// This mirrors GetPriorRecordValue and returns false when the active record is the last one in the
// buffer.
bool TwwCustomDBGrid::GetNextRecordValue(const QString& fieldName, QString& value) {
    TDataSet* dataSet = dataLink_->DataSet();
    const int active = dataLink_->ActiveRecord();
    if (!dataLink_->Active() || !dataSet || !dataSet->Active() || active >= dataLink_->RecordCount() - 1) return false;
    TField* field = dataSet->FindField(fieldName);
    if (!field) return false;
    WithRowRecord(active + 1 + firstRecordOffset_, [&] { value = field->AsString(); });
    return true;
}

TColor TwwCustomDBGrid::GetActiveRecordColor() const {
    // clNone in the paint option means the system highlight colour is used.
    return PaintOptions.ActiveRecordColor() == clNone ? clHighlight : PaintOptions.ActiveRecordColor();
}

bool TwwCustomDBGrid::HorzLinesVisible() const {
    // Row lines count as visible when dgRowLines is set, or when dgRowLinesDisableFixed is not
    // set.
    return options_.Contains(dgRowLines) || !options_.Contains(dgRowLinesDisableFixed);
}

// ---- the overridable steps

bool TwwCustomDBGrid::IsHighlighted(int, int dataRow, TGridDrawState state, const QString&) {
    // With multi-select, a non-fixed cell is highlighted only when its row is selected. Otherwise
    // a cell is highlighted when it is selected, or when it is on the current row and an active
    // record colour is set. Without dgAlwaysShowSelection the grid must also have the focus.
    if (options_.Contains(dgMultiSelect) && !state.Contains(gdFixed)) return IsRowSelected(dataRow);
    bool highlighted =
        state.Contains(gdSelected) || (dataRow == DataRowOf(Row()) && PaintOptions.ActiveRecordColor() != clNone);
    if (!options_.Contains(dgAlwaysShowSelection)) highlighted = highlighted && Focused();
    return highlighted;
}

// The base grid has no selected rows, so multi-select never highlights a row here.
bool TwwCustomDBGrid::IsRowSelected(int) { return false; }

bool TwwCustomDBGrid::IsSelected() { return false; }

void TwwCustomDBGrid::DoCalcTitleAttributes(const QString& fieldName, TFont& font, TAlignment& alignment,
                                            TBrush& brush) {
    if (OnCalcTitleAttributes) OnCalcTitleAttributes(&Widget(), fieldName, font, brush, alignment);
}

void TwwCustomDBGrid::DoCalcCellColors(TField* field, TGridDrawState state, bool highlight, TFont& font,
                                       TBrush& brush) {
    if (OnCalcCellColors) OnCalcCellColors(&Widget(), field, state, highlight, font, brush);
}

// The result tells whether the handler changed the brush colour. whiteBackground_ records whether
// the final brush is pure white.
bool TwwCustomDBGrid::CalcCellColors(TField* field, TGridDrawState state, TBrush& brush, TFont& font, bool highlight) {
    const TColor before = brush.Color;
    DoCalcCellColors(field, state, highlight, font, brush);
    whiteBackground_ = ColorToRGB(brush.Color) == 0xFFFFFF;
    return brush.Color != before;
}

void TwwCustomDBGrid::DoDrawTitleCell(TCanvas& canvas, TField* field, bool& defaultDrawing, const TRect& rect) {
    if (OnDrawTitleCell) OnDrawTitleCell(&Widget(), canvas, field, rect, defaultDrawing);
}

void TwwCustomDBGrid::DoDrawDataCell(const TRect& rect, TField* field, TGridDrawState state) {
    if (OnDrawDataCell) OnDrawDataCell(&Widget(), rect, field, state);
}

// Returns a glyph number for PaintIndicatorGlyph, or -1 for none. Edit and insert marks appear
// only on the current record. While browsing, the current row shows the arrow, or glyph 4 when
// multi-select is on and IsSelected holds, and other rows show 3 only when they are selected.
// Without a dataset the result is the arrow, 0. Any other dataset state shows nothing.
int TwwCustomDBGrid::IndicatorGlyph(int dataRow) {
    TDataSet* dataSet = dataLink_->DataSet();
    if (!dataSet) return 0;
    const bool current = RecordOfDataRow(dataRow) == dataLink_->ActiveRecord();
    const bool multi = options_.Contains(dgMultiSelect);
    switch (dataSet->State()) {
        case dsEdit: return current ? 1 : -1;
        case dsInsert: return current ? 2 : -1;
        case dsBrowse:
            if (current) return multi && IsSelected() ? 4 : 0;
            return multi && IsRowSelected(dataRow) ? 3 : -1;
        default: return -1;
    }
}

// ---- DrawCell

void TwwCustomDBGrid::DrawCell(int col, int row, const TRect& area, TGridDrawState state) {
    const int dataRow = DataRowOf(row);
    const int dataCol = DataColumnOf(col);
    // Rows cut by the bottom edge and rows past the records keep the background.
    if (row >= FixedRows() && row >= TopRow() + VisibleRowCount()) return;
    TDataSet* dataSet = dataLink_->DataSet();
    // When the dataset has records but this data row falls outside the buffer, the cell keeps the
    // background. An empty dataset (Bof and Eof both true) still draws its cells.
    if (dataRow >= 0 && dataLink_->Active() && dataSet && dataSet->Active() && !(dataSet->Bof() && dataSet->Eof()) &&
        RecordOfDataRow(dataRow) < 0)
        return;
    // A grouped column's title is drawn in two parts: the header over its group, then its own lower half.
    if (dataRow < 0 && dataCol >= 0 && !drawingTitleParts_ && options_.Contains(dgTitles) &&
        !ColumnGroupName(dataCol).isEmpty()) {
        // The flag makes the two nested DrawCell calls skip this branch and draw each part
        // normally. DrawTitleCell tells the header part from the lower part by a rect top of 0.
        // The flag is cleared on exceptions too, so later titles are split again.
        drawingTitleParts_ = true;
        try {
            TRect part;
            int first = 0, last = 0;
            GetGroupHeaderRect(col, part, false, first, last);
            DrawCell(col, row, part, state);
            GetTitleCellRect(col, row, part);
            DrawCell(col, row, part, state);
        } catch (...) {
            drawingTitleParts_ = false;
            throw;
        }
        drawingTitleParts_ = false;
        return;
    }
    // These per-cell flags are reset before each cell, because the title, data and line steps
    // below set and read them.
    linesDrawn_ = false;
    focusFramePending_ = false;
    brushChanged_ = false;
    TRect rect = area;
    // The right edge is limited to twice the grid width, so a very wide column does not produce a
    // huge paint rectangle.
    rect.Right = std::min(rect.Right, 2 * Width());
    TCanvas& canvas = GetPaintCanvas();
    canvas.Font().Assign(state.Contains(gdFixed) ? titleFont_ : Font());
    // cellInfo_ starts at its defaults for every cell. The group rule and OnBeforeDrawCell may
    // clear its Default* flags, and the background, text and line steps below read them.
    cellInfo_ = {};
    cellInfo_.Rect = rect;
    cellInfo_.State = state;
    cellInfo_.DataRow = dataRow;
    cellInfo_.DataCol = dataCol;
    cellInfo_.Field = dataCol >= 0 ? GetColumnField(dataCol) : nullptr;
    if (!GroupFieldName.isEmpty() || OnBeforeDrawCell) {
        // The group rule and the handler run with the drawn row's record active, so field values
        // are those of this row.
        WithRowRecord(dataRow, [&] {
            ApplyGroupFieldRule();
            if (OnBeforeDrawCell) OnBeforeDrawCell(this, cellInfo_);
        });
        if (dataCol >= 0 && dataCol < static_cast<int>(columns_.size())) {
            std::vector<quint8>& flags = columns_[dataCol]->RowLineFlags;
            // The flag array is created on first use with 256 zero bytes. Data rows from 256 on
            // are not recorded.
            if (flags.empty()) flags.assign(256, 0);
            if (dataRow >= 0 && dataRow < 256)
                flags[dataRow] = (cellInfo_.DefaultDrawBottomLine ? 0 : 1) | (cellInfo_.DefaultDrawTopLine ? 0 : 2);
        }
    }
    canvas.Brush().Color = state.Contains(gdFixed) ? TitleColor : Color();
    canvas.Brush().Style = bsSolid;
    // Title rows, the indicator column and data cells each get their own step. A data cell is
    // drawn by DrawDataCell only when DrawControlCell returns false.
    if (dataRow < 0) DrawTitleCell(col, rect, state);
    else if (dataCol < 0) DrawIndicatorCell(dataRow, rect);
    else if (!DrawControlCell(col, row, rect, state)) DrawDataCell(col, row, rect, state);
    if (!OnAfterDrawCell && GroupFieldName.isEmpty()) return;
    WithRowRecord(dataRow, [&] {
        // When the next record's group value differs from this row's, a black line is drawn at the
        // cell bottom to close the group. With A, A, B the line falls under the second A. The last
        // buffer record gets no line because GetNextRecordValue fails there.
        if (!GroupFieldName.isEmpty() && dataRow >= 0 && dataSet && dataSet->FindField(GroupFieldName)) {
            QString next;
            if (GetNextRecordValue(GroupFieldName, next) && next != dataSet->FindField(GroupFieldName)->AsString())
                HorzLine(canvas, cellInfo_.Rect.Left, cellInfo_.Rect.Right, cellInfo_.Rect.Bottom, clBlack);
        }
        if (OnAfterDrawCell) OnAfterDrawCell(this, cellInfo_);
    });
}

// Applies only to data cells of the group field's own column. A run A, A, A shows its text once:
// the first row loses its bottom line, the middle row loses its text and both lines, and the last
// row loses its text and top line.
void TwwCustomDBGrid::ApplyGroupFieldRule() {
    if (GroupFieldName.isEmpty() || cellInfo_.DataRow < 0 || !cellInfo_.Field ||
        cellInfo_.Field->FieldName() != GroupFieldName)
        return;
    const QString value = cellInfo_.Field->AsString();
    QString other;
    if (GetNextRecordValue(GroupFieldName, other) && other == value) cellInfo_.DefaultDrawBottomLine = false;
    if (GetPriorRecordValue(GroupFieldName, other) && other == value) {
        cellInfo_.DefaultDrawText = false;
        cellInfo_.DefaultDrawTopLine = false;
    }
}

void TwwCustomDBGrid::DrawTitleCell(int col, const TRect& rect, TGridDrawState) {
    TCanvas& canvas = GetPaintCanvas();
    const int dataCol = DataColumnOf(col);
    // pastFields marks columns beyond the available fields. Such columns get no title text, no
    // title image and no draw handler.
    const bool pastFields = dataCol >= GetFieldCount();
    // The title background, one pixel wider to the left: the blended title strip or the brush.
    const auto fillTitle = [&](const TRect& r) {
        // The fill starts one pixel further left, so it also covers the column line to the left.
        const TRect wide{r.Left - 1, r.Top, r.Right, r.Bottom};
        if (const TwwBitmap* image = PaintOptions.FixedRowImage()) TwwGridPaintOptions::CopyRect(canvas, wide, *image);
        else canvas.FillRect(wide);
    };
    // The indicator's title, and columns past the fields when TFields are used, get only their
    // background.
    if (dataCol < 0 || (pastFields && useTFields_)) {
        if (cellInfo_.DefaultDrawBackground) fillTitle(rect);
        return;
    }
    TAlignment alignment = titleAlignment_;
    TField* field = cellInfo_.Field;
    // Without TFields, the title comes from the selected_ entry whose field part matches the field
    // name, ignoring case. When the column has no field, the name is taken from the selected_
    // entry at the same index.
    QString title = field && !pastFields ? field->DisplayLabel() : QString();
    QString fieldName;
    if (useTFields_) {
        if (field) fieldName = field->FieldName();
    } else {
        if (field) fieldName = field->FieldName();
        else if (dataCol < selected_.Count())
            fieldName = controls::SelectedLinePart(selected_.Strings(dataCol), controls::SelectedPart::Field);
        int index = -1;
        for (int i = 0; i < selected_.Count(); ++i)
            if (controls::SelectedLinePart(selected_.Strings(i), controls::SelectedPart::Field)
                    .compare(fieldName, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
        if (index >= 0) title = controls::SelectedLinePart(selected_.Strings(index), controls::SelectedPart::Title);
    }
    const QString group = ColumnGroupName(dataCol);
    TwwTitleImageAttributes attributes;
    // Only the header part built by DrawCell's split starts at the top of the grid, so a rect top
    // of 0 marks a group header.
    attributes.IsGroupHeader = !group.isEmpty() && rect.Top == 0;
    if (attributes.IsGroupHeader) {
        fieldName = group;
        alignment = taCenter;
    }
    const TColor brushBefore = canvas.Brush().Color;
    DoCalcTitleAttributes(fieldName, canvas.Font(), alignment, canvas.Brush());
    // When the handler changed the brush, the cell is filled with that plain colour instead of the
    // title picture.
    brushChanged_ = canvas.Brush().Color != brushBefore;
    // A header reaching left over the fixed columns is painted from their boundary on.
    TRect background = rect;
    if (col >= FixedCols() && background.Left < Horz().FixedBoundary()) background.Left = Horz().FixedBoundary();
    if (cellInfo_.DefaultDrawBackground) {
        if (brushChanged_) canvas.FillRect(background);
        else fillTitle(background);
    }
    if (!pastFields) DoCalcTitleImage(field, attributes);
    // A pressed title shifts its image and text one pixel right and down.
    const int pressed = IsTitlePressed(col, attributes.IsGroupHeader) ? 1 : 0;
    TRect textRect = rect;
    bool imageCentred = false;
    // For example, with a rect from 100 to 200, an image width of 16 and a margin of 4: left
    // alignment draws at x 104 and text starts at 120, while right alignment draws at 180 and text
    // ends at 180. A centred image suppresses the text altogether.
    if (attributes.ImageIndex >= 0 && TitleImageList && cellInfo_.DefaultDrawBackground) {
        const int width = TitleImageList->Width();
        const int y = (rect.Top + rect.Bottom - TitleImageList->Height()) / 2 + pressed;
        int x;
        switch (attributes.ImageAlignment) {
            case taLeftJustify:
                x = rect.Left + attributes.ImageMargin + pressed;
                textRect.Left = std::min(rect.Left + attributes.ImageMargin + width, rect.Right);
                break;
            case taRightJustify:
                x = rect.Right + pressed - width - attributes.ImageMargin;
                textRect.Right = std::max(rect.Right - width - attributes.ImageMargin, rect.Left);
                break;
            default:
                x = (rect.Left + rect.Right - width) / 2 + pressed;
                imageCentred = true;
                break;
        }
        TitleImageList->Draw(canvas, x, y, attributes.ImageIndex);
    }
    bool defaultDrawing = true;
    if (!pastFields) {
        if (attributes.IsGroupHeader) DoDrawGroupHeaderCell(canvas, group, defaultDrawing, rect);
        else DoDrawTitleCell(canvas, field, defaultDrawing, rect);
    }
    // No text is drawn when a handler cleared defaultDrawing or when the image is centred.
    if (!defaultDrawing || imageCentred) return;
    if (attributes.IsGroupHeader) title = group;
    // Each "~" starts a new line; a one-line title row centres the first and cuts off the rest.
    const QStringList lines = title.split(QLatin1Char('~'));
    // For example, a 40-pixel rect, a text height of 14 and two lines with titleLines_ other than
    // 1 give a top of 20 - 14 = 6.
    const int centred = titleLines_ != 1 ? static_cast<int>(lines.size()) : 1;
    const int textHeight = canvas.TextHeight(QStringLiteral("W"));
    const int top = static_cast<int>(textRect.Height() / 2.0 - textHeight * centred / 2.0) + pressed;
    int options = controls::etNoBackground | controls::etEndEllipsis;
    if (!useTFields_) options |= controls::etShowPrefix;
    // A header starting left of the scrollable columns keeps its text off the fixed ones.
    QPainter& painter = canvas.Painter();
    painter.save();
    if (col >= FixedCols() && textRect.Left < Horz().FixedBoundary())
        painter.setClipRect(QRect(QPoint(Horz().FixedBoundary(), 0), QPoint(ClientWidth(), ClientHeight())));
    // Lines whose top would fall below the text rect's height are not drawn.
    for (int i = 0; i < lines.size() && top + i * textHeight < textRect.Height(); ++i)
        DrawEditText(canvas, textRect, 2 + pressed, top + i * textHeight, lines[i], alignment, options);
    painter.restore();
}

void TwwCustomDBGrid::DoDrawGroupHeaderCell(TCanvas& canvas, const QString& groupName, bool& defaultDrawing,
                                            const TRect& rect) {
    if (OnDrawGroupHeaderCell) OnDrawGroupHeaderCell(&Widget(), canvas, groupName, rect, defaultDrawing);
}

void TwwCustomDBGrid::DoCalcTitleImage(TField* field, TwwTitleImageAttributes& attributes) {
    if (OnCalcTitleImage) OnCalcTitleImage(&Widget(), field, attributes);
}

void TwwCustomDBGrid::DrawIndicatorCell(int dataRow, const TRect& rect) {
    TCanvas& canvas = GetPaintCanvas();
    if (cellInfo_.DefaultDrawBackground) {
        // The background reaches one pixel up and left, and one pixel below unless
        // dgHideBottomDataLine is set, so it covers the surrounding grid lines.
        const int bottom = rect.Bottom + (options_.Contains(dgHideBottomDataLine) ? 0 : 1);
        PaintFixedBackground({rect.Left - 1, rect.Top - 1, rect.Right, bottom}, -1, TitleColor);
    }
    if (!dataLink_->Active()) return;
    const int glyph = IndicatorGlyph(dataRow);
    // Stores the grid row of the current record. Scroll uses it to repaint the previous indicator
    // cell.
    if (RecordOfDataRow(dataRow) == dataLink_->ActiveRecord()) oldCurrentRow_ = dataRow + titleRows_;
    if (glyph < 0) return;
    // The glyph is centred across the cell width, but vertically within DefaultRowHeight(). For
    // example, a cell 11 wide gives x = left + 2 + 1.
    const int x = rect.Left + (rect.Width() - kGlyphWidth) / 2 + 1;
    const int y = rect.Top + (DefaultRowHeight() - kGlyphHeight) / 2;
    PaintIndicatorGlyph(canvas, glyph, x, y, indicatorIconColor_);
}

void TwwCustomDBGrid::DrawDataCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (!dataLink_->Active()) return;
    TCanvas& canvas = GetPaintCanvas();
    const int dataRow = cellInfo_.DataRow;
    const int dataCol = cellInfo_.DataCol;
    TField* field = cellInfo_.Field;
    // DrawControlCell has painted the background of a cell with a field.
    const bool fixedColumn = dataCol < FixedCols() - indicatorOffset_;
    WithRowRecord(dataRow, [&] {
        // The drawn cell's coordinates are set only while the record is active and are reset to -1
        // afterwards.
        drawnDataRow_ = dataRow;
        drawnDataCol_ = dataCol;
        const QString text = GetCellText(dataCol);
        // Columns of kind "URL-Link" show underlined text, red for the hot cell and blue
        // otherwise.
        if (col < static_cast<int>(colInfo_.size()) && colInfo_[col].Kind == QLatin1String("URL-Link")) {
            canvas.Font().SetColor(hotURLCell_ == TGridCoord{col, row} ? clRed : clBlue);
            canvas.Font().SetStyle(canvas.Font().Style() + TFontStyles{fsUnderline});
        }
        const bool highlight = ApplyDataCellColors(col, row, state, text);
        // Under themes an in-place editor holding the focus shows the highlighted cell itself.
        const QWidget* focus = QApplication::focusWidget();
        // Under themes, when a focused child widget (not the viewport) sits inside the grid on a
        // highlighted cell, this step leaves the cell to that widget.
        leftToEditor_ =
            highlight && ThemesEnabledFor(this) && focus && focus != this && focus != viewport() && isAncestorOf(focus);
        const bool drawing = DefaultDrawing() && !leftToEditor_;
        const TAlignment alignment = field ? field->Alignment() : taLeftJustify;
        // Fixed columns and filled data cells always get a background. Otherwise a background is
        // painted only when the text is hidden, and then one pixel taller at each edge to cover
        // the row lines.
        if (cellInfo_.DefaultDrawBackground) {
            const int bottom = rect.Bottom + (options_.Contains(dgHideBottomDataLine) ? 0 : 1);
            if (fixedColumn) PaintFixedBackground({rect.Left, rect.Top, rect.Right, bottom}, dataRow, clNone);
            else if (PaintOptions.FillsDataCells()) PaintDataBackground(rect, dataRow, clNone);
            else if (drawing && !cellInfo_.DefaultDrawText)
                PaintDataBackground({rect.Left, rect.Top - 1, rect.Right, rect.Bottom + 1}, dataRow, clNone);
        }
        if (drawing && cellInfo_.DefaultDrawText) {
            // Unless the cell is highlighted or the handler changed the brush, the text is drawn
            // without a fill, over the background already painted.
            int options = highlight || brushChanged_ ? 0 : controls::etNoBackground;
            if (options_.Contains(dgWordWrap)) {
                options |= controls::etWordBreak;
                // With word wrap, a trailing ellipsis is added only when the rect is one line
                // high.
                if (options_.Contains(dgTrailingEllipsis) && IsOneLineHigh(canvas, rect))
                    options |= controls::etEndEllipsis;
            } else if (options_.Contains(dgTrailingEllipsis)) {
                options |= controls::etEndEllipsis;
            }
            // The text is inset 2 pixels from the left, and 2 from the top when row lines are
            // visible, otherwise 1.
            DrawEditText(canvas, rect, 2, HorzLinesVisible() ? 2 : 1, text, alignment, options);
        }
        try {
            DoDrawDataCell(rect, field, state);
        } catch (const std::exception&) {
            // A form's own drawing of a cell must not stop the rest of the grid from painting.
        }
        drawnDataRow_ = -1;
        drawnDataCol_ = -1;
    });
    // The lines are drawn after the record is restored, over whatever the cell and its handler
    // painted.
    DrawCellLines(rect, col, state, row);
}

bool TwwCustomDBGrid::ApplyDataCellColors(int col, int row, TGridDrawState state, const QString& text) {
    TCanvas& canvas = GetPaintCanvas();
    const bool highlight = IsHighlighted(cellInfo_.DataCol, cellInfo_.DataRow, state, text);
    if (highlight) {
        canvas.Brush().Color = GetActiveRecordColor();
        // In a highlighted row, the current cell itself gets clHighlight unless whole rows are
        // selected.
        if (col == Col() && row == Row() && !options_.Contains(dgRowSelect)) canvas.Brush().Color = clHighlight;
        canvas.Font().SetColor(clHighlightText);
    }
    // The cell-colour handler runs after the highlight colours are set, so it can override them.
    brushChanged_ = CalcCellColors(cellInfo_.Field, state, canvas.Brush(), canvas.Font(), highlight);
    return highlight;
}

// Draws at most once per cell because of linesDrawn_. Fixed data cells are skipped when
// dgRowLinesDisableFixed is set, and scrollable cells are skipped without dgRowLines.
void TwwCustomDBGrid::DrawCellLines(const TRect& rect, int col, TGridDrawState state, int row) {
    const int dataRow = DataRowOf(row);
    const bool fixed = state.Contains(gdFixed);
    if (linesDrawn_ || (fixed && dataRow >= 0 && options_.Contains(dgRowLinesDisableFixed)) ||
        (!fixed && !options_.Contains(dgRowLines)))
        return;
    linesDrawn_ = true;
    TCanvas& canvas = GetPaintCanvas();
    const TColor brush = canvas.Brush().Color;
    // The line sits at the row's full height below its top, so it does not depend on the height of
    // the rect passed in.
    const int bottom = rect.Top + RowHeights(row);
    // In the dynamic style, the colour that decides "white" is the cell's brush; otherwise it is
    // the grid colour. The result for the first data row is stored per column as DarkLines.
    whiteBackground_ = ColorToRGB(LineStyle == glsDynamic ? brush : Color()) == 0xFFFFFF;
    TwwCacheColInfoItem* item = col >= 0 && col < static_cast<int>(colInfo_.size()) ? &colInfo_[col] : nullptr;
    if (dataRow == 0 && item) item->DarkLines = whiteBackground_;
    if (PaintOptions.FillsDataCells()) whiteBackground_ = true;
    if (dataRow < 0 || DataColumnOf(col) < 0) return;
    // On a white grid the highlight counts as white: the lines keep their light-background colours.
    if (ColorToRGB(Color()) == 0xFFFFFF && state.Contains(gdSelected) &&
        (brush == clHighlight || PaintOptions.ActiveRecordColor() != clNone)) {
        whiteBackground_ = true;
        if (item) item->DarkLines = true;
    }
    if (!options_.Contains(dgRowLines) || HideAllLines) return;
    // Single lines, or dynamic lines on white, draw only a bottom line in the data colour. Any
    // other case draws a 3D pair: a shadow bottom line, and a highlight top line except on a
    // marked current row.
    if (LineStyle == glsSingle || (LineStyle == glsDynamic && whiteBackground_)) {
        if (cellInfo_.DefaultDrawBottomLine) HorzLine(canvas, rect.Left, rect.Right, bottom, LineColors.DataColor);
        return;
    }
    if (cellInfo_.DefaultDrawBottomLine) HorzLine(canvas, rect.Left, rect.Right, bottom, LineColors.ShadowColor);
    const bool marksCurrentRow = options_.Contains(dgRowSelect) || PaintOptions.ActiveRecordColor() != clNone;
    const bool currentRow = row == Row() && (Focused() || options_.Contains(dgAlwaysShowEditor)) && marksCurrentRow;
    if (!currentRow && cellInfo_.DefaultDrawTopLine)
        HorzLine(canvas, rect.Left, rect.Right, rect.Top, LineColors.HighlightColor);
}
