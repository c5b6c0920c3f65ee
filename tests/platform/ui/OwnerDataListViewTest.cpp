// The owner-data list: a million rows of which painting asks for those on screen alone, columns and their marks,
// and the selection and focus kept by row number when the rows are counted again.
#include "platform/ui/Form.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/OwnerDataListView.h"

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <set>

namespace {

// Each test gets a 300 by 200 form holding one list whose OnData records every row it is asked
// for, so tests see which rows painting requested.
struct OwnerDataListViewTest : ::testing::Test {
    TForm form;
    TOwnerDataListView* view = nullptr;
    std::set<int> asked;

    void SetUp() override {
        ui::DescribeForm(
            form, {"ListForm", "List", bsDialog, poScreenCenter, 300, 200},
            {{"List", "TOwnerDataListView", "", 0, 0, 300, 200, "", "MultiSelect=True; HideSelection=False"}});
        view = form.Find<TOwnerDataListView>("List");
        // The first column has an empty caption and zero width; the tests expect it hidden, even
        // after the rows are counted again.
        view->AddColumn("", 0);
        view->AddColumn("Row", 100);
        view->AddColumn("Client", 100);
        view->OnData = [this](int row, int column) {
            asked.insert(row);
            // Column 1 answers the row number; every other column answers "client" and the row.
            return column == 1 ? QString::number(row) : QStringLiteral("client %1").arg(row);
        };
    }

    void Paint() {
        QImage image(view->size(), QImage::Format_RGB32);
        // Rendering into an off-screen image makes the view paint, and so ask for, the rows it
        // shows.
        view->render(&image);
    }
};

TEST_F(OwnerDataListViewTest, PaintingAMillionRowsAsksForThoseOnScreenAlone) {
    view->SetItemCount(1000000);
    form.Show();
    Paint();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(*asked.begin(), 0);
    // The highest row asked plus one is the number of rows on screen; below 20 proves the other
    // rows were never requested.
    const int shown = *asked.rbegin() + 1;
    EXPECT_LT(shown, 20);
    asked.clear();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    Paint();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(*asked.rbegin(), 999999);
    // After scrolling to the bottom the first row asked must lie within the visible count (plus a
    // margin of one) of the last row.
    EXPECT_GT(*asked.begin(), 999999 - shown - 2);
    EXPECT_EQ(view->Text(999999, 1), QStringLiteral("999999"));
    // Past the rows the owner is not asked.
    asked.clear();
    // Rows outside 0 to 999999 answer an empty text without calling OnData.
    EXPECT_EQ(view->Text(1000000, 1), QString());
    EXPECT_EQ(view->Text(-1, 1), QString());
    EXPECT_TRUE(asked.empty());
}

TEST_F(OwnerDataListViewTest, ColumnsShowTheirCaptionsWidthsAndMarksAndTellTheirClicks) {
    EXPECT_TRUE(view->horizontalHeader()->isSectionHidden(0));
    EXPECT_EQ(view->ColumnWidth(2), 100);
    // A shown column is at least as wide as its caption.
    view->AddColumn(QStringLiteral("BookingId"), 1);
    EXPECT_GE(view->ColumnWidth(3),
              view->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("BookingId")));
    TImageList images;
    images.Add(QImage(16, 16, QImage::Format_RGB32));
    view->SetSmallImages(&images);
    // Only column 2 gets image 0, so the header reports a decoration for column 2 alone.
    view->SetColumnImage(2, 0);
    EXPECT_EQ(view->ColumnImage(2), 0);
    EXPECT_FALSE(view->model()->headerData(2, Qt::Horizontal, Qt::DecorationRole).isNull());
    EXPECT_TRUE(view->model()->headerData(1, Qt::Horizontal, Qt::DecorationRole).isNull());
    EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Client"));
    std::vector<int> clicked;
    view->OnColumnClick = [&clicked](QObject*, int column) { clicked.push_back(column); };
    // Emitting the header's signal directly stands for a click on the column caption.
    Q_EMIT view->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(clicked, std::vector<int>{2});
    // The view is detached from the local image list before that list goes out of scope.
    view->SetSmallImages(nullptr);
}

TEST_F(OwnerDataListViewTest, NewRowsKeepTheSelectionAndFocusWithinTheirCountAndTheColumnsTheirWidths) {
    view->SetItemCount(50);
    form.Show();
    EXPECT_EQ(view->SelectedIndex(), -1);
    view->SelectOnly(40);
    EXPECT_EQ(view->SelectedIndex(), 40);
    EXPECT_EQ(view->FocusedIndex(), 40);
    EXPECT_EQ(view->SelCount(), 1);
    view->SetColumnWidth(1, 70);
    // Shrinking to 41 rows keeps row 40, the last valid one; at 40 rows it no longer exists and
    // the selection empties.
    view->SetItemCount(41);
    EXPECT_EQ(view->SelectedIndex(), 40);
    EXPECT_EQ(view->FocusedIndex(), 40);
    EXPECT_EQ(view->ColumnWidth(1), 70);
    EXPECT_TRUE(view->horizontalHeader()->isSectionHidden(0));
    view->SetItemCount(40);
    EXPECT_EQ(view->SelectedIndex(), -1);
    EXPECT_EQ(view->SelCount(), 0);
    view->SelectOnly(3);
    // Rows 5 to 9 are added to row 3, giving six rows; SelectedIndex answers the lowest selected
    // row.
    view->selectionModel()->select(QItemSelection(view->model()->index(5, 0), view->model()->index(9, 0)),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(view->SelCount(), 6);
    EXPECT_EQ(view->SelectedIndex(), 3);
    view->SelectOnly(-1);
    EXPECT_EQ(view->SelCount(), 0);
}

}  // namespace
