// The report setup and its parts (paper, header and footer, dates), each with its text and registry forms.
#pragma once

#include "platform/printcatalog/PrinterOrientation.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/DateUtils.h"

#include <QList>
#include <QString>

class TDvRegistry;
class TppPrinterSetup;

// The margin, in inches, of a paper setup read where none was stored.
inline constexpr double kPaperMarginDefault = 0.5;

class TPaperSetup {
public:
    // Takes the program's default printer setup's paper, bin, orientation and margins.
    TPaperSetup();

    void Assign(const TPaperSetup& source);
    void ApplyToPrinterSetup(TppPrinterSetup& setup) const;
    void AssignFromPrinterSetup(const TppPrinterSetup& setup);
    void LoadFromText(const QString& text);
    QString SaveToText() const;
    void ReadFromRegistry(TDvRegistry& reg);
    void WriteToRegistry(TRegistry& reg) const;
    void LoadFromRegistryKey(HKEY root, const QString& key);
    void SaveToRegistryKey(HKEY root, const QString& key) const;
    // The default printer's orientation, and no paper named: the setup then takes the paper of the printer it is
    // applied to. Unchanged when there is no printer to ask.
    void LoadPrinterDefaults();

    QString PaperName;
    QString BinName;
    TPrinterOrientation Orientation = poPortrait;
    double MarginTop = 0;
    double MarginBottom = 0;
    double MarginLeft = 0;
    double MarginRight = 0;
};

// 'A4 (210 x 297 mm)' gives 'A4'.
QString StripPaperNameSuffix(const QString& name);
// The name, among the setup's papers, of the paper its printer starts with; empty when the printer cannot tell.
QString PrinterDefaultPaperName(const TppPrinterSetup& setup);
// The short name of a device-mode paper code from the engine's paper table ("A3" for 8); "Letter" for a code
// the table lacks.
QString PaperNameForPaperCode(int paperCode);
// The one printer setup new paper setups copy, made at first use (the program makes it at start).
TppPrinterSetup& DefaultPrinterSetup();

class THeaderFooter {
public:
    void Assign(const THeaderFooter& source);
    void LoadFromText(const QString& text);
    QString SaveToText() const;
    void ReadFromRegistry(TDvRegistry& reg);
    void WriteToRegistry(TRegistry& reg) const;

    QString HeaderFont;
    int HeaderFontSize = 0;
    bool PrintHeader = false;
    QString Header;
    bool PrintFooter = false;
    QString Footer;
};

class TReportDateSettings {
public:
    TReportDateSettings();

    void Assign(const TReportDateSettings& source);
    void LoadFromText(const QString& text);
    QString SaveToText() const;
    void ReadFromRegistry(TDvRegistry& reg);
    void WriteToRegistry(TRegistry& reg) const;
    int GetDatesForDays() const;
    // The "DatesForDays" value of a [Date] section's text; 1 when missing.
    static int ReadDatesForDays(const QString& text);
    int GetEndDateForValue() const { return qMax(1, EndDateForValue); }
    void SetEndDateForValue(int value) { EndDateForValue = value; }
    int GetEndTimeForValue() const { return qMax(1, EndTimeForValue); }
    void SetEndTimeForValue(int value) { EndTimeForValue = value; }

    int DatesForReport = 1;
    int DatesStart = 3;
    TDateTime DatesStartOn = 0;
    TDateTime DatesEndOn = 0;
    QString EndDateKind = QStringLiteral("For");
    // Stored as given; read through GetEndDateForValue.
    int EndDateForValue = 1;
    QString EndDateForUnit = QStringLiteral("Days");
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    QString EndTimeKind = QStringLiteral("For");
    int EndTimeForValue = 24;
    QString EndTimeForUnit = QStringLiteral("Hours");
    bool AllDay = true;
    bool ToMidnight = false;
};

class TReportSetup {
public:
    TReportSetup() = default;
    TReportSetup(const TReportSetup&) = delete;
    TReportSetup& operator=(const TReportSetup&) = delete;

    void Assign(const TReportSetup& source);
    void LoadFromText(const QString& text);
    QString SaveToText() const;
    // Reads the four subkeys below key (HKEY_CURRENT_USER) and keeps key as RegistryKey.
    void ReadFromRegistry(const QString& key);
    void WriteToRegistry() const;
    int GetMinsPerRow() const { return qMax(1, MinsPerRow); }
    void SetMinsPerRow(int value) { MinsPerRow = qMax(1, value); }
    QString ResourceSelectionText() const;
    QString DayOfWeekFilterText() const;
    void UpgradeDateSettings(const QString& text);

    QString RegistryKey;
    int MinsPerRow = 0;
    QString ReportSelection;
    QString ResourcesSelection;
    QString ResourcesValue;
    TReportDateSettings DateSettings;
    TPaperSetup PaperSetup;
    THeaderFooter HeaderFooter;
    bool TitleBold = false;
    QString TitleJustify;
    QString TitleFont;
    int TitleFontSize = 0;
    QString TitleDateTimeFormat;
    QString Font;
    int FontSize = 0;
    QString SortBy;
    bool BoldClient = false;
    bool PrintDescription = false;
    bool PrintStartTime = false;
    bool CompressDescription = false;
    bool OneDayPerPage = false;
    bool OneClientPerPage = false;
    bool KeepDatesTogether = false;
    bool ShowEmptyDates = false;
    int ColSizeType = 0;
    QList<int> ColWidths;
    double ColInches = 0;
    int RowSizeType = 0;
    double RowInches = 0;
    bool ClientDatasetFilter = false;
    int ClientFilterMatch = 0;
    // One client name a line.
    QString ClientFilter;
    bool DisplayAs24Hour = false;
    bool DowFilter = false;
    bool DowFilterSun = false;
    bool DowFilterMon = false;
    bool DowFilterTue = false;
    bool DowFilterWed = false;
    bool DowFilterThr = false;
    bool DowFilterFri = false;
    bool DowFilterSat = false;
    bool StretchRows = false;
};
