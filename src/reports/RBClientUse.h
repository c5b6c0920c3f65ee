// TRBClientUseForm: client by client, the bookings of the chosen resources that overlap the report window, each
// clipped to the window, with its hours and minutes and a total per client. The bookings' ids are listed once in
// report order, a batch of clients at a time through the engine's index of clients (as the pages reach them); their
// lines are read a span of ids at a time, as the pages need them, and fed to the report through the event pipeline.
#pragma once

#include "platform/rtl/DateUtils.h"
#include "reports/DaySpanRecords.h"
#include "reports/RBLayout.h"

#include <QStringList>
#include <memory>
#include <vector>

class TADOConnection;
class TDatabaseSettings;
class TResourceList;
class TppDBCalc;
class TppDetailBand;
class TppGroup;
class TppGroupFooterBand;
class TppGroupHeaderBand;
class TppLine;

namespace client_use {

// One printed line: a booking clipped to the report window. The daily list has a line class of the same name.
class TDateData {
public:
    TDateTime StartDateTime = 0;
    TDateTime EndDateTime = 0;
    // Minutes from start to end, rounded halves to even.
    int Mins = 0;
    int BookingId = 0;
    QString ResourceName;
    QString Client;
    QString Reminder;
    QString Description;

    bool operator==(const TDateData&) const = default;
};

using TDateDataList = std::vector<std::unique_ptr<TDateData>>;

}  // namespace client_use

template <>
struct layout_rows::RecordPacking<client_use::TDateData> {
    static constexpr bool kPacks = true;
    static void Fields(auto& io, auto& line) {
        io(line.StartDateTime, line.EndDateTime, line.Mins, line.BookingId, line.ResourceName, line.Client,
           line.Reminder, line.Description);
    }
};

class TRBClientUseForm : public TRBLayoutForm {
public:
    // Reads through the data module's connection; the database settings say whether 23:59 is midnight (none:
    // it is not).
    explicit TRBClientUseForm(TADOConnection& connection, const TDatabaseSettings* settings = nullptr);
    ~TRBClientUseForm() override;

    // The caller keeps the list.
    void SetResources(const TResourceList* resources) { resources_ = resources; }
    // Full date-times: the first date and start time, the last date and end time.
    void SetStartDateTime(TDateTime value) { start_ = value; }
    void SetEndDateTime(TDateTime value) { end_ = value; }
    // The clients chosen in the client filter; empty: every client.
    void SetSelectedClients(const QStringList& clients) { selectedClients_ = clients; }
    // The typed filter lines (non-blank, trimmed), each a pattern of the setup's ClientFilterMatch.
    void SetClientFilterLines(const QStringList& lines) { filterLines_ = lines; }

    // Lists the report's bookings and reads the first lines; database errors of those reads reach the caller
    // (later ones stop the report with the engine's print error).
    void LoadData();
    void ClearData();
    // Every line at once, for callers that want them all; the report itself reads them a span at a time.
    client_use::TDateDataList Entries() const;
    // The ids and clients of the report's bookings in report order, bookings alike in every key by id, in Jet SQL:
    // of the clients that meet the bound ("> text", "= text", compared without regard to case; empty: every
    // client), at most limit of them (0: all).
    QString KeysSql(const QString& clientBound = QString(), int limit = 0) const;
    // The lines of the bookings of the ids that are still there, in the ids' order.
    std::vector<client_use::TDateData> ReadKeys(const std::vector<int>& ids) const;

    // The pipeline handler's answer for the current record; names compared without case.
    QVariant FieldValue(const QString& fieldName) const;
    // Minutes as hours and minutes: 65 reads 1:05.
    static QString MinutesText(int minutes);

    TppLabel* PageTitleLabel = nullptr;
    TppGroup* ppGroup1 = nullptr;
    TppGroupHeaderBand* GroupHeaderBand = nullptr;
    TppDBText* ClientText = nullptr;
    TppDBText* UCaseText = nullptr;
    TppLabel* StartDateTimeLabel = nullptr;
    TppLabel* EndDateTimeLabel = nullptr;
    TppLabel* TimeLabel = nullptr;
    TppLabel* ResourceNameLabel = nullptr;
    TppLabel* DescriptionLabel = nullptr;
    TppDetailBand* DetailBand = nullptr;
    TppDBCalc* LineCount = nullptr;
    TppDBText* StartDateTimeText = nullptr;
    TppDBText* EndDateTimeText = nullptr;
    TppDBText* TimeText = nullptr;
    TppDBText* ResourceNameText = nullptr;
    TppDBMemo* DescriptionMemo = nullptr;
    TppLabel* DateEmptyLabel = nullptr;
    TppGroupFooterBand* ppGroupFooterBand1 = nullptr;
    TppDBCalc* TimeSummaryText = nullptr;
    TppLine* HoursSummaryLine = nullptr;

protected:
    bool NothingToPrint() const override { return lines_.Empty(); }

private:
    void Build();
    // "select" the columns, from and where of the report's bookings, in Jet SQL, the first conditions ("   and ...")
    // right after the resources'.
    QStringList RowsSql(const QString& columns, const QStringList& first = {}) const;
    // Where the listing of the report's bookings has come to: the last client listed, and the lines the next batch
    // lists at most.
    struct ClientListing {
        bool started;
        QString lastClient;
        int rows;
    };
    // The next batch of whole clients' bookings, from the client after the last listed.
    layout_rows::KeyBatch NextClients(ClientListing& listing) const;
    const client_use::TDateData* Current() const;
    QString FullFormat() const;

    void ReportBeforePrint();
    // The line's end as shown: the time alone when it ends on the day it starts.
    QString EndShown(const client_use::TDateData& entry) const;
    void PageTitleLabelPrint();

    TADOConnection& connection_;
    const TDatabaseSettings* settings_;
    const TResourceList* resources_ = nullptr;
    TDateTime start_ = 0;
    TDateTime end_ = 0;
    QStringList selectedClients_;
    QStringList filterLines_;
    bool treat1159_ = false;
    // Read as the pages ask; the pipeline's handlers read through it while the report prints.
    mutable layout_rows::DaySpanRecords<client_use::TDateData> lines_;
};
