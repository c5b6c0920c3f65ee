// The owner-data list view: its model asking the owner for the rows shown, columns, selection and header marks.
#include "platform/ui/OwnerDataListView.h"

#include "platform/ui/Dispatch.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPixmap>

// The model holds no texts of its own: the row count is the view's count_, the columns are its
// captions, and each cell is asked of the view whenever it is painted.
class TOwnerDataListView::Model : public QAbstractTableModel {
public:
    explicit Model(TOwnerDataListView& view) : view_(view) {}

    // The table is flat: a valid parent has no rows or columns beneath it.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : view_.count_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : view_.ColumnCount(); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        QString text;
        // Only display text is given; the owner's OnData runs through Dispatch, and rows out of
        // range or a missing OnData give an empty text.
        ui::Dispatch(&view_, [&] { text = view_.Text(index.row(), index.column()); });
        return text;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= view_.ColumnCount()) return {};
        // captions_ and images_ run in parallel with one entry per column, added together by
        // AddColumn, so the range check covers both.
        if (role == Qt::DisplayRole) return view_.captions_[static_cast<size_t>(section)];
        if (role == Qt::DecorationRole) {
            const QImage image =
                view_.smallImages_ ? view_.smallImages_->Image(view_.images_[static_cast<size_t>(section)]) : QImage();
            return image.isNull() ? QVariant() : QVariant(QIcon(QPixmap::fromImage(image)));
        }
        return {};
    }

    // The change must come between begin and end, so that the view drops its cached rows,
    // selection and current index before the new count is read.
    void Reset(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }
    void RowsChanged() {
        // The whole grid is repainted with fresh texts at the same count; an empty grid is skipped
        // because index(-1, -1) would be invalid.
        if (rowCount({}) > 0 && columnCount({}) > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount({}) - 1, columnCount({}) - 1), {Qt::DisplayRole});
    }
    void HeaderChanged(int column) { Q_EMIT headerDataChanged(Qt::Horizontal, column, column); }

private:
    TOwnerDataListView& view_;
};

TOwnerDataListView::TOwnerDataListView(QWidget* parent)
    : ControlOf<QTableView>(parent), model_(std::make_unique<Model>(*this)) {
    setModel(model_.get());
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // One height for every row, so that the list never measures rows it does not show.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at the font height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        ui::Dispatch(this, [this, section] {
            if (OnColumnClick && section >= 0 && section < ColumnCount()) OnColumnClick(this, section);
        });
    });
    connect(this, &QTableView::doubleClicked, this,
            [this] { ui::Dispatch(this, [this] { ui::Fire(OnDblClick, this); }); });
}

// Members are destroyed before the view's base class, so the model is detached first to keep the
// view from reaching a model already freed.
TOwnerDataListView::~TOwnerDataListView() { setModel(nullptr); }

void TOwnerDataListView::AddColumn(const QString& caption, int width) {
    // The new column's index is the count before adding. A reset is needed because the column
    // count changes, and the width is raised to fit the caption.
    const int column = ColumnCount();
    model_->Reset([&] {
        captions_.push_back(caption);
        images_.push_back(-1);
    });
    SetColumnWidth(column, ui::ListColumnWidth(*horizontalHeader(), caption, width));
}

void TOwnerDataListView::SetColumnWidth(int column, int width) {
    // A width of 0 or less hides the column and keeps its stored width at 0.
    setColumnWidth(column, std::max(width, 0));
    horizontalHeader()->setSectionHidden(column, width <= 0);
}

void TOwnerDataListView::SetColumnImage(int column, int image) {
    images_.at(static_cast<size_t>(column)) = image;
    model_->HeaderChanged(column);
}

void TOwnerDataListView::SetSmallImages(const TImageList* images) {
    smallImages_ = images;
    if (images) horizontalHeader()->setIconSize(QSize(images->Width(), images->Height()));
    // Every header icon is read again, since each one comes from the new list.
    if (ColumnCount() > 0) Q_EMIT model_->headerDataChanged(Qt::Horizontal, 0, ColumnCount() - 1);
}

void TOwnerDataListView::SetItemCount(int count) {
    // A reset clears the selection and current row, so both are saved and restored when still
    // below the new count. For example, with row 7 selected and the count cut to 5, nothing stays
    // selected. In multi-select only the first selected row comes back.
    const int focused = FocusedIndex();
    const int selected = SelectedIndex();
    model_->Reset([&] { count_ = std::max(count, 0); });
    if (selected >= 0 && selected < count_)
        selectionModel()->select(model_->index(selected, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (focused >= 0 && focused < count_)
        selectionModel()->setCurrentIndex(model_->index(focused, 0), QItemSelectionModel::NoUpdate);
}

void TOwnerDataListView::Invalidate() {
    model_->RowsChanged();
    viewport()->update();
}

QString TOwnerDataListView::Text(int row, int column) const {
    QString text;
    if (OnData && row >= 0 && row < count_) text = OnData(row, column);
    return text;
}

int TOwnerDataListView::SelectedIndex() const {
    int first = -1;
    // The first selected row is the lowest top among the ranges, or -1 when nothing is selected.
    for (const QItemSelectionRange& range : selectionModel()->selection())
        if (first < 0 || range.top() < first) first = range.top();
    return first;
}

int TOwnerDataListView::SelCount() const {
    int count = 0;
    // Row selection makes each range span whole rows, so the sum of the range heights counts the
    // selected rows.
    for (const QItemSelectionRange& range : selectionModel()->selection()) count += range.height();
    return count;
}

void TOwnerDataListView::SelectOnly(int row) {
    // A row out of range clears the selection but leaves the current row as it is.
    if (row < 0 || row >= count_) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex at = model_->index(row, 0);
    // The row becomes the only selected row as well as the current one, and it is scrolled into
    // view.
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(at);
}

int TOwnerDataListView::FocusedIndex() const {
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TOwnerDataListView::SetMultiSelect(bool multi) {
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TOwnerDataListView::SetHideSelection(bool hide) { ui::ShowInactiveSelection(*this, hide); }

bool TOwnerDataListView::WantsKey(Word key, TShiftState) const { return ui::IsListMoveKey(key); }
