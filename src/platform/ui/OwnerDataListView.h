// TOwnerDataListView: a report-style list whose rows its owner gives as they are shown, however many it has.
#pragma once

#include "platform/ui/Control.h"

#include <QIcon>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

class TImageList;

// The list asks OnData for the texts of the rows on screen only (column 0 the caption, column n sub-item n - 1),
// so it holds nothing of the rows themselves; selection and focus are row numbers. Rows have one height.
class TOwnerDataListView : public ui::ControlOf<QTableView> {
public:
    explicit TOwnerDataListView(QWidget* parent);
    ~TOwnerDataListView() override;

    void AddColumn(const QString& caption, int width);
    int ColumnCount() const { return static_cast<int>(captions_.size()); }
    int ColumnWidth(int column) const { return columnWidth(column); }
    // A column of width 0 is hidden.
    void SetColumnWidth(int column, int width);
    // The picture of the small images shown in the column's header (a sort mark); -1 for none.
    int ColumnImage(int column) const { return images_.at(static_cast<size_t>(column)); }
    void SetColumnImage(int column, int image);
    void SetSmallImages(const TImageList* images);

    int ItemCount() const { return count_; }
    // The rows are new: every one is asked for again, selection and focus kept by number within the count.
    void SetItemCount(int count);
    // The rows shown are asked for again.
    void Invalidate();
    QString Text(int row, int column) const;

    // The first selected row, -1 when none.
    int SelectedIndex() const;
    int SelCount() const;
    // Selects the row alone and gives it the focus frame, scrolled into view; -1 selects nothing.
    void SelectOnly(int row);
    int FocusedIndex() const;
    void SetMultiSelect(bool multi);
    void SetHideSelection(bool hide);

    bool WantsKey(Word key, TShiftState shift) const override;

    std::function<QString(int row, int column)> OnData;
    std::function<void(QObject* sender, int column)> OnColumnClick;

protected:
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }

private:
    class Model;
    std::unique_ptr<Model> model_;
    std::vector<QString> captions_;
    std::vector<int> images_;
    const TImageList* smallImages_ = nullptr;
    int count_ = 0;
};
