// TRBBookingDetailsForm: the details of one booking, or of the chosen bookings of a group with those that differ
// only in their dates merged, one block a booking, as the booking window prints them.
#pragma once

#include "reports/RBLayout.h"

#include <vector>

class TBookingInfoItem;
class TBookingInfoList;
class TUDFField;
class TppDetailBand;
class TppGroup;
class TppRegion;

class TRBBookingDetailsForm : public TRBLayoutForm {
public:
    // The custom fields (null when absent) name the two custom-field labels.
    TRBBookingDetailsForm(const TUDFField* udf1, const TUDFField* udf2);

    // The details to print, filled by the caller and kept while the report prints.
    void SetList(const TBookingInfoList* list) { list_ = list; }
    // The group printed with the details; -1 for none.
    int GroupBookingId = -1;
    // The times' format: the user's 12/24-hour setting.
    QString TimeFormat = QStringLiteral("h:mm am/pm");

    void SetShowPhone(bool show);
    void SetShowUDF1(bool show);
    void SetShowUDF2(bool show);
    void SetShowDescription(bool show);
    void SetShowNotes(bool show);
    void SetShowReminder(bool show);
    void SetShowResourceNotes(bool show);
    void SetShowResourceFeatures(bool show);
    void SetNewPagePerBooking(bool value);
    void SetKeepTogether(bool value);

    // The caller sets the device and the printer setup; this starts a fresh generation on them (no page shows
    // the page count).
    void PrintReport() override;

    // The pipeline handler's answer for the current record; names compared exactly.
    QVariant FieldValue(const QString& fieldName) const;

    // A label region at the left and its value region beside it.
    struct RegionPair {
        TppRegion* Label = nullptr;
        TppRegion* Value = nullptr;
        TppLabel* Caption = nullptr;
        TppDBMemo* Memo = nullptr;
    };

    TppDetailBand* DetailBand = nullptr;
    TppGroup* ppGroup1 = nullptr;
    TppShape* HeaderBorder = nullptr;
    TppLabel* TitleLabel = nullptr;
    TppDBText* IdText = nullptr;
    TppLabel* UDF1Label = nullptr;
    TppLabel* UDF2Label = nullptr;
    RegionPair RegionResource, RegionDates, RegionClient, RegionPhone, RegionUDF1, RegionUDF2, RegionDescription,
        RegionNotes, RegionReminder, RegionResourceNotes, RegionResourceFeatures;
    TppDBMemo* DatesIdMemo = nullptr;

protected:
    bool NothingToPrint() const override { return false; }

private:
    void Build();
    RegionPair AddRegionPair(const QString& name, const QString& caption, const QString& field);
    TppRegion* AddRegion(const QString& name);
    // The pairs top to bottom.
    std::vector<RegionPair*> Pairs();
    void ReportBeforePrint();
    const TBookingInfoItem* Current() const;

    const TUDFField* udf1_;
    const TUDFField* udf2_;
    const TBookingInfoList* list_ = nullptr;
};
