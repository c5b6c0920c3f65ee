// A daily list built in code the way the program's report layouts are: Letter with quarter-inch margins, two
// passes, a blank report when there is no data, header labels showing the page, a group per day kept together
// with its date, detail texts and a stretching description memo, a heading region hidden before printing, and a
// footer; fed by a just-in-time pipeline over known rows. For tests and the benchmark; needs fonts.
#pragma once

#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppMemo.h"
#include "reportengine/core/ppRegion.h"
#include "reportengine/core/ppReportComponent.h"

#include <functional>
#include <vector>

namespace reportengine::testing {

struct DailyListRow {
    double startDate = 0;
    // A day without bookings: only the date is set.
    bool empty = false;
    double startTime = 0;
    double endTime = 0;
    int bookingId = 0;
    QString resourceName;
    QString client;
    QString description;
};

class SampleDailyList {
public:
    explicit SampleDailyList(std::vector<DailyListRow> rows);
    SampleDailyList(const SampleDailyList&) = delete;
    SampleDailyList& operator=(const SampleDailyList&) = delete;

    // The pipeline handler's answer for a row (0-based) and a field name of any case; empty texts without rows.
    QVariant FieldValue(int row, const QString& fieldName) const;
    // Called with the row and field of every value the pipeline hands out.
    std::function<void(int row, const QString& fieldName)> OnFieldValue;

    EnginePtr<TppCommunicator> form{new TppCommunicator(nullptr)};
    TppReport* report = nullptr;
    TppJITPipeline* pipeline = nullptr;
    TppLabel* dateEmptyLabel = nullptr;
    TppRegion* reminderRegion = nullptr;
    TppDBMemo* descriptionMemo = nullptr;

private:
    void Build();
    template <class Kind>
    Kind* Band(qint32 height);
    TppLabel* Label(TppBand* band, const QString& name, const QString& caption, qint32 left, qint32 top, qint32 width,
                    TAlignment alignment = taLeftJustify);
    TppDBText* Text(TppBand* band, const QString& name, const QString& field, qint32 left, qint32 width,
                    const QString& format = QString());
    void DetailBeforePrint();
    void GroupHeaderBeforeGenerate();
    QString PageText() const;

    std::vector<DailyListRow> rows_;
    std::vector<TppComponent*> detailTexts_;
    std::vector<TppComponent*> headings_;
    TppDBText* startDateText_ = nullptr;
    TppLabel* header_[3] = {};
};

}  // namespace reportengine::testing
