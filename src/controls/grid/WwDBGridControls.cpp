// TwwCustomDBGrid's control-type cells: the ControlType list (field ";" kind [";" parameters]), the per-column
// cache of kinds and controls, and the painting of cells through an edit control of the owner form.
#include "controls/edit/WwCheckBox.h"
#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwProps.h"
#include "controls/edit/WwStrings.h"
#include "controls/edit/WwWindows.h"
#include "controls/grid/WwControlTypeLines.h"
#include "controls/grid/WwDBGrid.h"
#include "controls/grid/WwSelectedList.h"
#include "platform/db/Field.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Form.h"

#include <QPainter>
#include <QWidget>

namespace {

const QString kSemicolon = QStringLiteral(";");

}  // namespace

// The dataset's own list is used only when ControlInfoInDataset is on, a dataset is linked and it
// carries a list. Otherwise the grid's list is used, so the result is never null.
const TStrings* TwwCustomDBGrid::GetControlTypeList() const {
    TDataSet* dataSet = dataLink_->DataSet();
    if (ControlInfoInDataset && dataSet)
        if (const TStrings* own = GetControlTypeProp(dataSet)) return own;
    return &controlType_;
}

// Scans from the last line backwards, so the last line naming the field wins. Both outputs are
// cleared first, so a field without a line gets an empty kind and empty parameters. After the
// kind, a positive position means text remains, and the parameters are everything past the second
// ";" (at most 255 characters). For example, "Active;CheckBox;T;F" gives kind "CheckBox" and
// parameters "T;F".
void TwwCustomDBGrid::GetControlInfo(const QString& fieldName, QString& kind, QString& params) const {
    kind.clear();
    params.clear();
    const TStrings& lines = *GetControlTypeList();
    for (int i = lines.Count() - 1; i >= 0; --i) {
        const QString line = lines[i];
        int position = 1;
        if (GetToken(line, kSemicolon, position) != fieldName) continue;
        kind = GetToken(line, kSemicolon, position);
        if (position > 0) params = line.mid(position - 1, 255);
        return;
    }
}

void TwwCustomDBGrid::CacheColumnInfo() {
    // Each grid column starts with an empty item. The indicator and columns without a field keep
    // it, and std::max keeps a negative count from reaching assign.
    colInfo_.assign(std::max(ColCount(), 0), {});
    for (int col = 0; col < ColCount(); ++col) {
        const TField* field = GetColumnField(DataColumnOf(col));
        if (!field) continue;
        TwwCacheColInfoItem& item = colInfo_[col];
        GetControlInfo(field->FieldName(), item.Kind, item.Params);
        if (!IsEditControlKind(item.Kind)) continue;
        // For an edit-control kind the parameters are "control;T…": the second part "T" asks for
        // the control to be pictured in every row. For example, "Notes;CustomEdit;NotesEdit;T"
        // gives parameters "NotesEdit;T".
        item.AlwaysPaintControl = item.Params.section(kSemicolon, 1, 1) == QLatin1String("T");
        // A control that cannot be found leaves the column a plain text column.
        if (!GetCellControl(col, titleRows_, item.Control)) {
            item.Control = nullptr;
            item.AlwaysPaintControl = false;
            item.Kind.clear();
        }
    }
}

// Non-data cells and columns without a field give an empty list without consulting the ControlType
// list.
QStringList TwwCustomDBGrid::FirstControlTypeLine(int col, int row,
                                                  const std::function<bool(const QStringList&)>& accept) const {
    if (!IsDataCell(col, row)) return {};
    const TField* field = GetColumnField(DataColumnOf(col));
    return field ? controls::FirstControlTypeLine(*GetControlTypeList(), field->FieldName(), accept) : QStringList();
}

bool TwwCustomDBGrid::GetCheckBoxValues(int col, int row, QString& unchecked, QString& checked) const {
    if (!IsDataCell(col, row)) return false;
    const TField* field = GetColumnField(DataColumnOf(col));
    // The helper takes the checked value before the unchecked one, the reverse of this method's
    // own parameter order.
    return field && controls::GetCheckBoxValues(*GetControlTypeList(), field->FieldName(), checked, unchecked);
}

bool TwwCustomDBGrid::GetCellControl(int col, int row, TControl*& control) const {
    // The first edit-control line decides, whether its control is found or not.
    const QStringList parts =
        FirstControlTypeLine(col, row, [](const QStringList& line) { return IsEditControlKind(line[1]); });
    // The parts are field, kind and control name; a line with no third part yields no control.
    control = parts.size() > 2 ? FindEditControl(parts[2]) : nullptr;
    return control != nullptr;
}

TControl* TwwCustomDBGrid::FindEditControl(const QString& name) const {
    // Empty names and names with a "." are refused before any search.
    if (name.isEmpty() || name.contains(QLatin1Char('.'))) return nullptr;
    // Without an owner form the window holding the grid stands for it.
    QWidget* self = const_cast<QWidget*>(static_cast<const QWidget*>(this));
    QWidget* root = FindOwnerForm(self) ? &FindOwnerForm(self)->Widget() : self->window();
    // A grid that is itself the top-level window has nothing to search.
    if (!root || root == self) return nullptr;
    QWidget* widget = root->findChild<QWidget*>(name);
    TControl* control = widget ? FindControl(widget) : nullptr;
    // The match must be the control's own widget, not one of its inner children carrying the same
    // object name.
    return control && &control->Widget() == widget ? control : nullptr;
}

bool TwwCustomDBGrid::DrawControlCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (!cellInfo_.Field) return false;
    // The background is painted even when no cached kind applies, so a false return still leaves
    // the cell filled.
    if (cellInfo_.DefaultDrawBackground) {
        if (col < FixedCols()) {
            // The bool adds 1 only when both dgRowLinesDisableFixed and dgRowLines are set. A
            // fixed cell then also covers the pixel row above it, and always the column left of
            // it.
            const int top = rect.Top - (options_.Contains(dgRowLinesDisableFixed) && options_.Contains(dgRowLines));
            PaintFixedBackground({rect.Left - 1, top, rect.Right, rect.Bottom}, cellInfo_.DataRow, TitleColor);
        } else {
            PaintDataBackground(rect, cellInfo_.DataRow, clNone);
        }
    }
    if (col < 0 || col >= static_cast<int>(colInfo_.size())) return false;
    const TwwCacheColInfoItem& item = colInfo_[col];
    const bool picture = item.Kind == QLatin1String("Bitmap") || item.Kind == QLatin1String("ImageIndex");
    if (picture || item.Kind == QLatin1String("CheckBox")) {
        // Picture and check box cells read the record of the row being drawn, not the link's
        // active record; WithRowRecord sets the active record back afterwards.
        WithRowRecord(cellInfo_.DataRow, [&] {
            if (item.Kind == QLatin1String("Bitmap")) DrawBitmapCell(col, row, rect, state, item.Params);
            else if (item.Kind == QLatin1String("ImageIndex")) DrawImageIndexCell(col, row, rect, state, item.Params);
            else DrawCheckBoxCell(col, row, rect, state, item.Params);
        });
        // DrawCheckBoxCell marks the cell it draws in drawnDataRow_/drawnDataCol_; clearing them
        // here keeps that mark from carrying over to the next cell.
        drawnDataRow_ = -1;
        drawnDataCol_ = -1;
        DrawCellLines(rect, col, state, row);
        return true;
    }
    const bool editKind = item.Kind.compare(QLatin1String("CustomEdit"), Qt::CaseInsensitive) == 0 ||
                          item.Kind.compare(QLatin1String("RichEdit"), Qt::CaseInsensitive) == 0;
    // Only controls that ask for it are pictured in cells; the others edit the current cell alone.
    if (!editKind || !item.Control || !item.AlwaysPaintControl) return false;
    // The visible control at the current cell is the live editor. Returning true leaves that cell
    // unpainted so the control shows through.
    const bool live = item.Control->Widget().isVisible() && col == Col() && row == Row();
    if (live) return true;
    WithRowRecord(cellInfo_.DataRow, [&] {
        PaintControlCellBackground(col, row, rect, state);
        if (brushChanged_) GetPaintCanvas().FillRect(rect);
        // An exception from the data-cell handler only leaves the lambda: the control is not
        // rendered, but the cell's lines are still drawn below.
        try {
            DoDrawDataCell(rect, cellInfo_.Field, state);
        } catch (const std::exception&) {
            // A failing form handler keeps the control from being pictured here.
            return;
        }
        PaintControlIntoCell(*item.Control, rect);
    });
    drawnDataRow_ = -1;
    drawnDataCol_ = -1;
    DrawCellLines(rect, col, state, row);
    return true;
}

void TwwCustomDBGrid::PaintControlIntoCell(TControl& control, const TRect& rect) {
    QWidget& widget = control.Widget();
    // The control is sized to the cell before rendering, so its layout matches the cell rather
    // than its size on the form.
    if (widget.width() != rect.Width() || widget.height() != rect.Height()) widget.resize(rect.Width(), rect.Height());
    QPainter& painter = GetPaintCanvas().Painter();
    painter.save();
    painter.setClipRect(ui::ToQRect(rect));
    // The copy scope is held for the whole render and ends before the painter is restored.
    const controls::PaintCopyScope copy(control);
    widget.render(&painter, QPoint(rect.Left, rect.Top), QRegion(), QWidget::DrawChildren);
    painter.restore();
}

void TwwCustomDBGrid::DrawCheckBoxCell(int col, int row, const TRect& rect, TGridDrawState state,
                                       const QString& params) {
    // The parameters are "checked;unchecked"; a missing part gives an empty value.
    const QString checkedValue = params.section(kSemicolon, 0, 0);
    const QString uncheckedValue = params.section(kSemicolon, 1, 1);
    TField* field = cellInfo_.Field;
    const int dataRow = cellInfo_.DataRow;
    {
        drawnDataRow_ = dataRow;
        drawnDataCol_ = cellInfo_.DataCol;
        // A calculated "selected" field shows the multi-selection rather than a stored value.
        const QString text = field->Calculated() && field->FieldName().toLower() == QLatin1String("selected")
                                 ? (IsRowSelected(dataRow) ? checkedValue : uncheckedValue)
                                 : GetCellText(cellInfo_.DataCol);
        PaintControlCellBackground(col, row, rect, state);
        if (brushChanged_) GetPaintCanvas().FillRect(rect);
        // Centres the 10-pixel square. For a cell from 100 to 140, left = (100 + 140 - 10) / 2 =
        // 115, so the box spans 115..125 with 15 pixels on each side.
        const int left = (rect.Left + rect.Right - 10) / 2;
        const int top = (rect.Top + rect.Bottom - 10) / 2;
        // A value in neither list shows unchecked.
        DrawCheckBox({left, top, left + 10, top + 10}, col, text.compare(checkedValue, Qt::CaseInsensitive) == 0, row);
    }
}

void TwwCustomDBGrid::DrawCheckBox(const TRect& rect, int col, bool checked, int) {
    constexpr int kBoxSize = 13;
    // The painter is created once, hidden and without text or focus rectangle, and reused for
    // every check box cell afterwards.
    if (!checkBoxPainter_) {
        checkBoxPainter_ = new TwwCheckBox(&Widget());
        checkBoxPainter_->Widget().hide();
        checkBoxPainter_->ShowText = false;
        checkBoxPainter_->ShowFocusRect = false;
        checkBoxPainter_->Widget().resize(kBoxSize, kBoxSize);
        // The box's own indent would push it off the square the grid gives it.
        checkBoxPainter_->Indents().SetButtonX(-checkBoxPainter_->GetButtonRect().Left);
    }
    const int dataCol = DataColumnOf(col);
    // Read-only is taken from the column's Selected line only without UseTFields. Columns past the
    // Selected list count as editable.
    const bool readOnly = !useTFields_ && dataCol >= 0 && dataCol < selected_.Count() &&
                          controls::IsSelectedLineReadOnly(selected_.Strings(dataCol));
    checkBoxPainter_->Widget().setEnabled(!readOnly);
    checkBoxPainter_->SetChecked(checked);
    // The system's 13-pixel box spans one pixel left and above the 10 x 10 square and two right and below.
    checkBoxPainter_->PaintCopyInto(GetPaintCanvas().Painter(),
                                    {rect.Left - 1, rect.Top - 1, rect.Left - 1 + kBoxSize, rect.Top - 1 + kBoxSize});
}
