// TRBTaskListForm: the main window's task list, one line a task in the rows and order of the tab's query; a
// completed task is struck through in grey.
#pragma once

#include "platform/db/ADODataSet.h"
#include "platform/db/DataSource.h"
#include "reports/RBLayout.h"

#include <QHash>
#include <array>

class TppDBPipeline;
class TppDetailBand;
class TppPageRequest;
class TppPrinterSetup;

class TRBTaskListForm : public TRBLayoutForm {
public:
    TRBTaskListForm();
    ~TRBTaskListForm() override;

    // The caller sets the device and the printer setup; this starts a fresh generation on them (no page shows
    // the page count).
    void PrintReport() override;
    // The copies, collation and pages a print dialog chose, for the next job on the printer.
    void SetPrintChoices(const TppPrinterSetup& choices, const TppPageRequest& pages);

    // The caller makes it a clone of its task query.
    TADOQuery ADOQuery;
    TDataSource DataSource;
    TppDBPipeline* DBPipeline = nullptr;
    TppLabel* PageTitleLabel = nullptr;
    TppShape* ColumnHeaderBorder = nullptr;
    TppDetailBand* DetailBand = nullptr;
    TppDBText* StartDateText = nullptr;
    TppDBText* DueDateText = nullptr;
    TppDBText* PriorityText = nullptr;
    TppDBText* SubjectText = nullptr;
    TppDBText* AssigneeText = nullptr;
    // The strike-through lines: start date, due date, priority, assignee, subject.
    std::array<TppLine*, 5> Lines{};

protected:
    bool NothingToPrint() const override { return false; }

private:
    void Build();
    void ReportBeforePrint();
    void DetailBandBeforePrint();
    void AddStrikeThrough(size_t index, TppDBText* text);

    reportengine::EnginePtr<TppPageRequest> pages_;
    // The strike-through widths of the texts measured in this run, by font and text: dates, priorities and
    // assignees repeat from task to task.
    QHash<QString, int> strikeWidths_;
};
