// TwwFilterDialog: the library's query-by-form search. The user gives fields values or ranges in its window;
// on OK the dataset is restricted record by record (its filter event, narrowed by an index range on a
// TwwTable), through its Filter text, or by a WHERE clause written into its SQL text.
#pragma once

#include "controls/edit/WwDialog.h"
#include "platform/db/DataLink.h"
#include "platform/db/DbTypes.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/EnumSet.h"

#include <functional>
#include <memory>
#include <vector>

class QTextDocument;
class TDataSource;
class TField;
class TQuery;
class TwwFilterDlg;
class TwwFilterDialog;

enum TwwFilterDialogOption {
    fdCaseSensitive,
    fdShowCaseSensitive,
    fdShowOKCancel,
    fdShowViewSummary,
    fdShowFieldOrder,
    fdShowValueRangeTab,
    fdShowNonMatching,
    fdHidePartialAnywhere,
    fdDisableDateTimePicker,
    fdSizeable,
    fdTabsAtTop,
};
using TwwFilterDialogOptions = ui::SetOf<TwwFilterDialogOption>;

enum TwwFilterDialogSort { fdSortByFieldNo, fdSortByFieldName };
enum TwwFilterMethod { fdByFilter, fdByQueryModify };
// How a criterion compares; the default offered for a field without one is among the first three.
enum TwwFilterMatchType { fdMatchStart, fdMatchAny, fdMatchExact, fdMatchEnd, fdMatchRange, fdMatchNone };
using TwwDefaultMatchType = TwwFilterMatchType;
enum TwwDefaultFilterBy { fdSmartFilter, fdFilterByRange, fdFilterByValue };
enum TwwFilterFieldsFetchType { fmUseTTable, fmUseSQL, fmUseTFields };
enum TwwQueryFormatDateMode { qfdMonthDayYear, qfdDayMonthYear, qfdYearMonthDay };
enum TwwFilterRoundingMethod { fdrmFixed, fdrmRelative };
enum TwwDatasetFilterType { fdUseOnFilter, fdUseFilterProp, fdUseBothFilterTypes };
enum TwwOnFilterPropertyOption { fdClearWhenNoCriteria, fdClearWhenCloseDataSet };
using TwwOnFilterPropertyOptions = ui::SetOf<TwwOnFilterPropertyOption>;
enum TwwFilterOptimization { fdNone, fdUseActiveIndex, fdUseAllIndexes };

// One criterion.
struct TwwFieldInfo {
    QString FieldName;         // the field's name in the dataset
    QString DisplayFieldName;  // as the window lists it
    TwwFilterMatchType MatchType = fdMatchNone;
    QString FilterValue;
    QString MinValue;
    QString MaxValue;
    bool CaseSensitive = false;
    bool NonMatching = false;
    bool operator==(const TwwFieldInfo&) const = default;
};

// One searchable field.
struct TwwDBFieldInfo {
    QString FieldName;  // as listed, made unique
    QString SQLFieldName;
    QString TableName;  // table name or alias
    TFieldType DataType = ftUnknown;
    QString DisplayLabel;
    int Size = 0;
};

// The words that join values and stand for an empty field; set through the setters, which warn when two
// words are the same.
class TwwFieldOperators {
public:
    const QString& OrChar() const { return or_; }
    const QString& AndChar() const { return and_; }
    const QString& NullChar() const { return null_; }
    void SetOrChar(const QString& word);
    void SetAndChar(const QString& word);
    void SetNullChar(const QString& word);

private:
    void Set(QString& member, const QString& word);
    QString or_ = QStringLiteral("or"), and_ = QStringLiteral("and"), null_ = QStringLiteral("null");
};

struct TwwFilterDialogRounding {
    double Epsilon = 0.0001;
    TwwFilterRoundingMethod RoundingMethod = fdrmFixed;
};

struct TwwFilterPropertyOptions {
    TwwDatasetFilterType DatasetFilterType = fdUseOnFilter;
    bool UseLikeOperator = false;
    QString LikeWildcardChar = QStringLiteral("%");
    bool LikeSupportsUpperKeyword = false;
    bool UseBracketsAroundFields = true;
};

struct TwwSQLTablesCollectionItem {
    QString TableName;
    QString TableAliasName;
    // Its index, " - " and its alias, else its table name, else "<Unassigned>".
    QString DisplayName(int index) const;
};

using TwwEncodeValueEvent = std::function<void(TFieldType AFieldType, const QString& AFieldName, QString& AUserValue)>;
using TwwEncodeDateTimeEvent = std::function<void(TDateTime ADateTime, TFieldType AFieldType, const QString& AFieldName,
                                                  QString& FormattedDateStr)>;
using TwwFilterSelectFieldEvent =
    std::function<void(QObject* Sender, const QString& FieldName, QString& PictureMask, TStrings& ComboList)>;
using TwwInitTempDataSetEvent = std::function<void(QObject* Sender, TDataSet& OrigDataSet, TDataSet& TempDataSet)>;
using TwwAcceptFilterRecordEvent =
    std::function<void(QObject* Sender, TDataSet& DataSet, bool& Accept, bool& DefaultFiltering)>;
using TwwDialogSummaryEvent =
    std::function<void(QObject* Sender, const std::vector<TwwFieldInfo>& AFieldInfo, bool& DoDefault)>;

// The terms of a value: joined by OR (isOr) or AND, or one term.
struct FilterTerms {
    QStringList terms;
    bool isOr = true;
    // The value held an operator word.
    bool joined = false;
};

// The object that carries the record test the dataset's filter event calls.
class TwwDummyForm {
public:
    explicit TwwDummyForm(TwwFilterDialog& component);
    ~TwwDummyForm();
    // The record test: every criterion must pass.
    void FilterRecord(TDataSet& DataSet, bool& Accept);

private:
    bool TestCriterion(TDataSet& dataSet, const TwwFieldInfo& criterion);
    bool TestRange(const TField& field, const QString& text, const TwwFieldInfo& criterion);
    TwwFilterDialog& component_;
    // Reads rich-text blobs as plain text; made on first use.
    std::unique_ptr<QTextDocument> richText_;
};

class TwwFilterDialog : public TwwCustomDialog {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)

public:
    explicit TwwFilterDialog(QObject* owner = nullptr);
    ~TwwFilterDialog() override;

    TDataSource* DataSource() const { return dataLink_.DataSource(); }
    // A source whose dataset is a TTable sets fdByFilter.
    void SetDataSource(TDataSource* source);
    TwwFilterDialogOptions Options{fdShowCaseSensitive, fdShowOKCancel, fdShowViewSummary, fdShowFieldOrder,
                                   fdShowValueRangeTab};
    TwwFilterDialogSort SortBy = fdSortByFieldNo;
    QString Caption;
    TwwFilterMethod FilterMethod() const { return filterMethod_; }
    // fdByQueryModify only for a dataset with an SQL text; otherwise a warning and the value stays.
    void SetFilterMethod(TwwFilterMethod method);
    TwwDefaultMatchType DefaultMatchType = fdMatchStart;
    TwwDefaultFilterBy DefaultFilterBy = fdSmartFilter;
    QString DefaultField;
    TStringList SelectedFields;
    TwwFilterFieldsFetchType FieldsFetchMethod = fmUseTTable;
    TwwFieldOperators FieldOperators;
    TwwFilterDialogRounding Rounding;
    TwwFilterPropertyOptions FilterPropertyOptions;
    TwwOnFilterPropertyOptions OnFilterPropertyOptions{fdClearWhenNoCriteria, fdClearWhenCloseDataSet};
    TwwFilterOptimization FilterOptimization = fdNone;
    char16_t UpperRangePadChar = u'z';
    int DlgHeight = 267;
    TwwQueryFormatDateMode QueryFormatDateMode = qfdMonthDayYear;
    std::vector<TwwSQLTablesCollectionItem> SQLTables;
    QString SQLUpperString;
    QString SQLPropertyName;

    std::function<void(TwwFilterDlg& Dialog)> OnInitDialog;
    std::function<void(TwwFilterDlg* Dialog, TQuery& Query)> OnExecuteSQL;
    TwwEncodeValueEvent OnEncodeValue;
    TwwEncodeDateTimeEvent OnEncodeDateTime;
    TwwFilterSelectFieldEvent OnSelectField;
    TwwInitTempDataSetEvent OnInitTempDataSet;
    TwwAcceptFilterRecordEvent OnAcceptFilterRecord;
    TwwDialogSummaryEvent OnDialogSummary;

    bool Execute() override;
    TDataSet* GetPrimaryDataSet() override;

    virtual void ShowSummary(const std::vector<TwwFieldInfo>& criteria);
    virtual void GetSQLPropertyName(QString& name);
    virtual void DoInitDialog();
    virtual void DataSetActiveChanged(bool active);
    virtual void DoSelectField(const QString& fieldName, QString& pictureMask, TStrings& values);
    virtual void DoInitTempDataSet(TDataSet& searched, TDataSet& temp);
    virtual void DoAcceptFilterRecord(TDataSet& dataSet, bool& accept, bool& defaultFiltering);
    virtual void LoadSQLFieldInfos();
    virtual void LoadDataSetFieldInfos();
    virtual void InsertSQLConditions(const QStringList& conditions);
    // The dataset that holds the SQL text.
    virtual TDataSet* GetSQLDataSet(TDataSet* dataSet);
    virtual void LoadFieldInfos();

    // Frees all criteria; with fdByQueryModify the unfiltered SQL text goes back into the dataset.
    void ClearCriteria();

    // The criteria kept between searches; set directly to search without the window.
    std::vector<TwwFieldInfo> FieldInfo;
    const std::vector<TwwDBFieldInfo>& DBFieldInfo() const { return dbFieldInfo_; }
    // The window while it is shown.
    TwwFilterDlg* Dialog() const { return dialog_; }

    // Restricts the dataset by the criteria as the settings say (what OK does).
    void ApplyFilter();
    // The value's terms.
    FilterTerms SplitTerms(const QString& value) const;
    // The Filter text lines; false when a criterion's field is missing (after the warning).
    bool BuildFilterText(QStringList& lines);
    // The condition lines for the SQL text; false when a criterion's field has no description (after the
    // warning).
    bool BuildSQLConditions(QStringList& lines);
    // Date and time texts for SQL and filter texts.
    QString FormatSQLDate(TDateTime value, TFieldType type, const QString& fieldName) const;
    QString FormatSQLTime(TDateTime value, TFieldType type, const QString& fieldName) const;
    QString FormatSQLDateTime(TDateTime value, TFieldType type, const QString& fieldName) const;
    // The SQL text of the SQL dataset; null when it has none.
    TStrings* SQLLines();
    // The name of the field the criterion searches, resolved through the display labels when missing.
    QString ResolveFieldName(const TwwFieldInfo& criterion) const;
    // The field description listed under the name, or the one a SelectedFields line shows under it.
    const TwwDBFieldInfo* FindDBFieldInfo(const QString& shownName) const;
    // A value that filtering through OnEncodeValue may rewrite.
    QString EncodeValue(TFieldType type, const QString& fieldName, QString value) const;
    // A date, time or date-time text in the search's format, or the text itself when it reads as none.
    QString FormatTemporal(const QString& text, TFieldType type, const QString& fieldName) const;
    // Whether the dataset is filtering at the moment.
    bool DataSetFiltering() const;
    // The index range the last search set is still in force.
    bool RangeApplied() const { return rangeApplied_; }

private:
    friend class TwwDummyForm;
    // The text after OnEncodeDateTime.
    QString Encoded(QString text, TDateTime value, TFieldType type, const QString& fieldName) const;
    friend class TwwFilterDlg;
    class Link;

    bool ApplyFilterText();
    void ApplyLocalFilter();
    void ApplyIndexRange();
    void ApplySQLSearch();
    void InstallRecordFilter(TDataSet& dataSet, bool install);
    void AddSQLTableFields(const QString& table, const QString& alias, QStringList& seen);

    std::unique_ptr<Link> link_;
    TDataLink& dataLink_;
    TwwFilterMethod filterMethod_ = fdByFilter;
    std::vector<TwwDBFieldInfo> dbFieldInfo_;
    TwwDummyForm dummyForm_;
    QStringList unfilteredSQL_;
    bool sqlSaved_ = false;
    bool closingDataSet_ = false;
    bool rangeApplied_ = false;
    TwwFilterDlg* dialog_ = nullptr;
};
