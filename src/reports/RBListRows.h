// TRBListRowsForm: a list layout over the rows of a window's report-style list view, one record a row, a column
// a field taken from the row's caption or one of its sub-items. The group bookings and booking list layouts are
// made of it.
#pragma once

#include "reports/RBLayout.h"

#include <functional>
#include <vector>

class TListView;
class TppDetailBand;

class TRBListRowsForm : public TRBLayoutForm {
public:
    // The rows a window's list shows: their number when the report starts, and the text of a row (0 the caption,
    // n sub-item n - 1), asked for while the report prints.
    struct ListRows {
        std::function<int()> Count;
        std::function<QString(int row, int text)> Text;
    };
    void SetRows(ListRows rows) { rows_ = std::move(rows); }
    // The rows of a list view, the caller's, read while the report prints.
    void SetListView(const TListView* list);

    // The pipeline handler's answer for the current record; names compared exactly.
    QVariant FieldValue(const QString& fieldName) const;

    TppLabel* PageTitleLabel = nullptr;
    TppDetailBand* DetailBand = nullptr;

protected:
    // A printed column: its heading, its field, the row text it shows (0 the caption, n sub-item n - 1) and its
    // width in inches.
    struct Column {
        const char* Heading;
        const char* Field;
        int Text;
        float Width;
    };
    // A field that the pipeline answers but no column prints.
    struct HiddenField {
        const char* Field;
        int Text;
    };
    TRBListRowsForm(const QString& title, const std::vector<Column>& columns, const std::vector<HiddenField>& hidden);

    bool NothingToPrint() const override { return false; }
    int RecordCount() const override;
    void ReportBeforePrint();

    // The heading and the text of each column, in the order given.
    std::vector<TppLabel*> headings_;
    std::vector<TppCustomText*> texts_;

private:
    ListRows rows_;
    std::vector<std::pair<QString, int>> fields_;
};
