// The report setup's text and registry forms, with the defaults each form reads.
#include "reports/ReportSetup.h"

#include "core/util/DvRegistry.h"
#include "platform/rtl/DateUtils.h"
#include "reports/ReportTexts.h"
#include "reports/SetupText.h"
#include "util/CodeNames.h"

#include <array>

using reports::SectionReader;
using reports::SectionWriter;

namespace {

// Section headers: each object reads and writes its own section of one shared text, so a full
// setup text holds all of them and each reader finds its own.
const QString kDateHeader = QStringLiteral("[Date]");
const QString kHeaderFooterHeader = QStringLiteral("[HeaderFooter]");
const QString kPrintInfoHeader = QStringLiteral("[PrintInfo]");

// Case-insensitive equality with a Latin-1 word, e.g. "Months" equals "months".
bool SameWord(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Registry size rules outside 0 to 3 are none.
int SizeTypeFromRegistry(int value) { return value >= 0 && value <= 3 ? value : 0; }

// The kind code is the last part of the setup's key ("...\Reports\DV").
QString KindCode(const QString& key) { return key.section(u'\\', -1); }

// Each weekday's flag, Sunday first.
template <class Setup>
auto DowFlags(Setup& s) {
    // Pointers to the seven weekday flags, Sunday first. The order must match kDowTextKeys,
    // kDowRegistryKeys and the "smtwtfs" letters, which are all indexed the same way. Being a
    // template, it gives pointers to const flags for a const setup, so the same helper serves both
    // reading and writing.
    return std::array{&s.DowFilterSun, &s.DowFilterMon, &s.DowFilterTue, &s.DowFilterWed,
                      &s.DowFilterThr, &s.DowFilterFri, &s.DowFilterSat};
}

// The text form's weekday keys. kDowRegistryKeys below holds the registry's shorter names for the
// same days, at the same indices.
const char* const kDowTextKeys[] = {"DowFilterSun", "DowFilterMon", "DowFilterTue", "DowFilterWed",
                                    "DowFilterThr", "DowFilterFri", "DowFilterSat"};
const char* const kDowRegistryKeys[] = {"DowSun", "DowMon", "DowTue", "DowWed", "DowThr", "DowFri", "DowSat"};

}  // namespace

// --- THeaderFooter

void THeaderFooter::Assign(const THeaderFooter& source) { *this = source; }

// Reads only the [HeaderFooter] section. Absent keys give size 10 and no header or footer, unlike
// ReadFromRegistry, whose defaults print a footer.
void THeaderFooter::LoadFromText(const QString& text) {
    const SectionReader r(text, kHeaderFooterHeader);
    HeaderFont = r.String(QStringLiteral("HeaderFont"));
    HeaderFontSize = r.Integer(QStringLiteral("HeaderFontSize"), 10);
    PrintHeader = r.Boolean(QStringLiteral("PrintHeader"), false);
    Header = r.String(QStringLiteral("Header"));
    PrintFooter = r.Boolean(QStringLiteral("PrintFooter"), false);
    Footer = r.String(QStringLiteral("Footer"));
}

// The keys written here match the ones LoadFromText reads, one for one.
QString THeaderFooter::SaveToText() const {
    SectionWriter w(kHeaderFooterHeader);
    w.String(QStringLiteral("HeaderFont"), HeaderFont);
    w.Integer(QStringLiteral("HeaderFontSize"), HeaderFontSize);
    w.Boolean(QStringLiteral("PrintHeader"), PrintHeader);
    w.String(QStringLiteral("Header"), Header);
    w.Boolean(QStringLiteral("PrintFooter"), PrintFooter);
    w.String(QStringLiteral("Footer"), Footer);
    return w.Text(true);
}

// Reads from whatever key the caller has opened. Missing values give an Arial header font and a
// printed footer with the text "&d".
void THeaderFooter::ReadFromRegistry(TDvRegistry& reg) {
    HeaderFont = reg.ReadStringDefault(QStringLiteral("HeaderFont"), QStringLiteral("Arial"));
    HeaderFontSize = reg.ReadIntegerDefault(QStringLiteral("HeaderFontSize"), 10);
    PrintHeader = reg.ReadBoolDefault(QStringLiteral("PrintHeader"), false);
    Header = reg.ReadStringDefault(QStringLiteral("Header"), QString());
    PrintFooter = reg.ReadBoolDefault(QStringLiteral("PrintFooter"), true);
    Footer = reg.ReadStringDefault(QStringLiteral("Footer"), QStringLiteral("&d"));
}

// Writes into the key the caller opened, under the same value names ReadFromRegistry reads.
void THeaderFooter::WriteToRegistry(TRegistry& reg) const {
    reg.WriteString(QStringLiteral("HeaderFont"), HeaderFont);
    reg.WriteInteger(QStringLiteral("HeaderFontSize"), HeaderFontSize);
    reg.WriteBool(QStringLiteral("PrintHeader"), PrintHeader);
    reg.WriteString(QStringLiteral("Header"), Header);
    reg.WriteBool(QStringLiteral("PrintFooter"), PrintFooter);
    reg.WriteString(QStringLiteral("Footer"), Footer);
}

// --- TReportDateSettings

TReportDateSettings::TReportDateSettings()
    : DatesStartOn(Date()), DatesEndOn(Date()), EndTime(EncodeTime(23, 59, 0, 0)) {}

// The plain copy is followed by writing EndDateForValue and EndTimeForValue through the source's
// getters, so the copy holds what the getters return, not the raw fields.
void TReportDateSettings::Assign(const TReportDateSettings& source) {
    *this = source;
    EndDateForValue = source.GetEndDateForValue();
    EndTimeForValue = source.GetEndTimeForValue();
}

// Absent keys default to code 1 (Today in the save dialog), start code 3, today's date for both
// date bounds, and the current time of day, read once, for both times.
void TReportDateSettings::LoadFromText(const QString& text) {
    const SectionReader r(text, kDateHeader);
    const TDateTime now = TimeOf(Now());
    DatesForReport = r.Integer(QStringLiteral("DatesForReport"), 1);
    DatesStart = r.Integer(QStringLiteral("DatesStart"), 3);
    DatesStartOn = r.Date(QStringLiteral("DatesStartOn"), Date());
    DatesEndOn = r.Date(QStringLiteral("DatesEndOn"), Date());
    EndDateKind = r.String(QStringLiteral("EndDateKind"));
    EndDateForUnit = r.String(QStringLiteral("EndDateForUnit"));
    EndDateForValue = r.Integer(QStringLiteral("EndDateForValue"), 0);
    StartTime = r.DateTime(QStringLiteral("StartTime"), now);
    EndTime = r.DateTime(QStringLiteral("EndTime"), now);
    EndTimeKind = r.String(QStringLiteral("EndTimeKind"));
    EndTimeForValue = r.Integer(QStringLiteral("EndTimeForValue"), 0);
    EndTimeForUnit = r.String(QStringLiteral("EndTimeForUnit"));
    AllDay = r.Boolean(QStringLiteral("AllDay"), false);
    ToMidnight = r.Boolean(QStringLiteral("ToMidnight"), false);
}

// Besides the fields, writes DatesForDays, the span in days derived by GetDatesForDays;
// ReadDatesForDays later reads it back for UpgradeDateSettings.
QString TReportDateSettings::SaveToText() const {
    SectionWriter w(kDateHeader);
    w.Integer(QStringLiteral("DatesForReport"), DatesForReport);
    w.Integer(QStringLiteral("DatesStart"), DatesStart);
    w.Date(QStringLiteral("DatesStartOn"), DatesStartOn);
    w.Date(QStringLiteral("DatesEndOn"), DatesEndOn);
    w.String(QStringLiteral("EndDateKind"), EndDateKind);
    w.String(QStringLiteral("EndDateForUnit"), EndDateForUnit);
    w.Integer(QStringLiteral("EndDateForValue"), EndDateForValue);
    w.Time(QStringLiteral("StartTime"), StartTime);
    w.Time(QStringLiteral("EndTime"), EndTime);
    w.String(QStringLiteral("EndTimeKind"), EndTimeKind);
    w.Integer(QStringLiteral("EndTimeForValue"), EndTimeForValue);
    w.String(QStringLiteral("EndTimeForUnit"), EndTimeForUnit);
    w.Boolean(QStringLiteral("AllDay"), AllDay);
    w.Boolean(QStringLiteral("ToMidnight"), ToMidnight);
    w.Integer(QStringLiteral("DatesForDays"), GetDatesForDays());
    return w.Text(true);
}

// The registry holds only the end kinds, their values and units, AllDay and ToMidnight.
// DatesForReport, DatesStart, the date bounds and the times keep their current values. Defaults
// are "For" 1 "Days" and "For" 24 "Hours".
void TReportDateSettings::ReadFromRegistry(TDvRegistry& reg) {
    EndDateKind = reg.ReadStringDefault(QStringLiteral("EndDateKind"), QStringLiteral("For"));
    EndTimeKind = reg.ReadStringDefault(QStringLiteral("EndTimeKind"), QStringLiteral("For"));
    EndDateForValue = reg.ReadIntegerDefault(QStringLiteral("EndDateForValue"), 1);
    EndTimeForValue = reg.ReadIntegerDefault(QStringLiteral("EndTimeForValue"), 24);
    EndDateForUnit = reg.ReadStringDefault(QStringLiteral("EndDateForUnit"), QStringLiteral("Days"));
    EndTimeForUnit = reg.ReadStringDefault(QStringLiteral("EndTimeForUnit"), QStringLiteral("Hours"));
    AllDay = reg.ReadBoolDefault(QStringLiteral("AllDay"), false);
    ToMidnight = reg.ReadBoolDefault(QStringLiteral("ToMidnight"), false);
}

// Values go through the getters, as in Assign.
void TReportDateSettings::WriteToRegistry(TRegistry& reg) const {
    reg.WriteString(QStringLiteral("EndDateKind"), EndDateKind);
    reg.WriteString(QStringLiteral("EndTimeKind"), EndTimeKind);
    reg.WriteInteger(QStringLiteral("EndDateForValue"), GetEndDateForValue());
    reg.WriteInteger(QStringLiteral("EndTimeForValue"), GetEndTimeForValue());
    reg.WriteString(QStringLiteral("EndDateForUnit"), EndDateForUnit);
    reg.WriteString(QStringLiteral("EndTimeForUnit"), EndTimeForUnit);
    reg.WriteBool(QStringLiteral("AllDay"), AllDay);
    reg.WriteBool(QStringLiteral("ToMidnight"), ToMidnight);
}

// Approximates the span in days: 2 months gives int(2 × 30.5 + 1) = 62 and 3 weeks gives 21. Days,
// or any other unit, return the value unchanged.
int TReportDateSettings::GetDatesForDays() const {
    const int n = GetEndDateForValue();
    if (SameWord(EndDateForUnit, "months")) return int(n * 30.5 + 1);
    if (SameWord(EndDateForUnit, "weeks")) return 7 * n;
    return n;
}

// Reads the stored DatesForDays from a setup text, giving 1 when the key is absent.
int TReportDateSettings::ReadDatesForDays(const QString& text) {
    return SectionReader(text, kDateHeader).Integer(QStringLiteral("DatesForDays"), 1);
}

// --- TReportSetup

void TReportSetup::Assign(const TReportSetup& source) {
    // RegistryKey is saved first and restored last, so a copy keeps its own registry place and
    // WriteToRegistry still writes where this setup was read from.
    const QString key = RegistryKey;
    // MinsPerRow is copied as the raw field, whereas the text and registry forms go through
    // SetMinsPerRow and GetMinsPerRow.
    MinsPerRow = source.MinsPerRow;
    ReportSelection = source.ReportSelection;
    ResourcesSelection = source.ResourcesSelection;
    ResourcesValue = source.ResourcesValue;
    // The sub-objects copy through their own Assign, so the date settings pick up their getters'
    // values.
    DateSettings.Assign(source.DateSettings);
    PaperSetup.Assign(source.PaperSetup);
    HeaderFooter.Assign(source.HeaderFooter);
    TitleBold = source.TitleBold;
    TitleJustify = source.TitleJustify;
    TitleFont = source.TitleFont;
    TitleFontSize = source.TitleFontSize;
    TitleDateTimeFormat = source.TitleDateTimeFormat;
    Font = source.Font;
    FontSize = source.FontSize;
    SortBy = source.SortBy;
    BoldClient = source.BoldClient;
    PrintDescription = source.PrintDescription;
    PrintStartTime = source.PrintStartTime;
    CompressDescription = source.CompressDescription;
    OneDayPerPage = source.OneDayPerPage;
    OneClientPerPage = source.OneClientPerPage;
    KeepDatesTogether = source.KeepDatesTogether;
    ShowEmptyDates = source.ShowEmptyDates;
    ColSizeType = source.ColSizeType;
    ColWidths = source.ColWidths;
    ColInches = source.ColInches;
    RowSizeType = source.RowSizeType;
    RowInches = source.RowInches;
    ClientDatasetFilter = source.ClientDatasetFilter;
    ClientFilterMatch = source.ClientFilterMatch;
    ClientFilter = source.ClientFilter;
    DisplayAs24Hour = source.DisplayAs24Hour;
    DowFilter = source.DowFilter;
    // Weekday flags are copied pair by pair through the two pointer arrays, which share their
    // order.
    const auto to = DowFlags(*this);
    const auto from = DowFlags(source);
    for (size_t i = 0; i < to.size(); ++i) *to[i] = *from[i];
    StretchRows = source.StretchRows;
    RegistryKey = key;
}

// The sub-objects read their own sections from the same text before the [PrintInfo] keys below are
// read.
void TReportSetup::LoadFromText(const QString& text) {
    DateSettings.LoadFromText(text);
    PaperSetup.LoadFromText(text);
    HeaderFooter.LoadFromText(text);
    const SectionReader r(text, kPrintInfoHeader);
    ReportSelection = r.String(QStringLiteral("ReportSelection"));
    ResourcesSelection = r.String(QStringLiteral("ResourcesSelection"));
    ResourcesValue = r.String(QStringLiteral("ResourcesValue"));
    TitleBold = r.Boolean(QStringLiteral("TitleBold"), true);
    TitleJustify = r.String(QStringLiteral("TitleJustify"));
    TitleFont = r.String(QStringLiteral("TitleFont"));
    TitleFontSize = r.Integer(QStringLiteral("TitleFontSize"), 12);
    TitleDateTimeFormat = r.String(QStringLiteral("TitleDateTimeFormat"));
    Font = r.String(QStringLiteral("Font"));
    FontSize = r.Integer(QStringLiteral("FontSize"), 12);
    SortBy = r.String(QStringLiteral("SortBy"));
    BoldClient = r.Boolean(QStringLiteral("BoldClient"), true);
    PrintDescription = r.Boolean(QStringLiteral("PrintDescription"), true);
    PrintStartTime = r.Boolean(QStringLiteral("PrintStartTime"), true);
    CompressDescription = r.Boolean(QStringLiteral("CompressDescription"), true);
    OneDayPerPage = r.Boolean(QStringLiteral("OneDayPerPage"), true);
    OneClientPerPage = r.Boolean(QStringLiteral("OneClientPerPage"), false);
    KeepDatesTogether = r.Boolean(QStringLiteral("KeepDatesTogether"), true);
    ShowEmptyDates = r.Boolean(QStringLiteral("ShowEmptyDates"), true);
    ColSizeType = r.Integer(QStringLiteral("ColSizeType"), 2);
    ColWidths.clear();
    ColInches = r.Float(QStringLiteral("ColInches"), 1.0);
    RowSizeType = r.Integer(QStringLiteral("RowSizeType"), 0);
    RowInches = r.Float(QStringLiteral("RowInches"), 0.25);
    // Goes through SetMinsPerRow rather than setting the field directly; 30 when absent.
    SetMinsPerRow(r.Integer(QStringLiteral("MinsPerRow"), 30));
    StretchRows = r.Boolean(QStringLiteral("StretchRows"), true);
    ClientDatasetFilter = r.Boolean(QStringLiteral("ClientDatasetFilter"), false);
    // The filter's names were encoded into one line on save, so they are decoded back into a list
    // here.
    ClientFilter = reports::DecodeLines(r.String(QStringLiteral("ClientFilter")));
    ClientFilterMatch = r.Integer(QStringLiteral("ClientFilterMatch"), 2);
    DisplayAs24Hour = r.Boolean(QStringLiteral("DisplayAs24Hour"), false);
    DowFilter = r.Boolean(QStringLiteral("DowFilter"), false);
    const auto flags = DowFlags(*this);
    // Weekday flags default to on here, but to off in ReadFromRegistry.
    for (size_t i = 0; i < flags.size(); ++i) *flags[i] = r.Boolean(QLatin1String(kDowTextKeys[i]), true);
    // Must run last, because it reads ReportSelection and the date settings loaded above, plus the
    // raw text for DatesForDays.
    UpgradeDateSettings(text);
}

// Sections come out as Date, Paper, HeaderFooter, then PrintInfo, each from its own SaveToText.
QString TReportSetup::SaveToText() const {
    SectionWriter w(kPrintInfoHeader);
    w.String(QStringLiteral("ReportSelection"), ReportSelection);
    w.String(QStringLiteral("ResourcesSelection"), ResourcesSelection);
    w.String(QStringLiteral("ResourcesValue"), ResourcesValue);
    w.Boolean(QStringLiteral("TitleBold"), TitleBold);
    w.String(QStringLiteral("TitleJustify"), TitleJustify);
    w.String(QStringLiteral("TitleFont"), TitleFont);
    w.Integer(QStringLiteral("TitleFontSize"), TitleFontSize);
    w.String(QStringLiteral("TitleDateTimeFormat"), TitleDateTimeFormat);
    w.String(QStringLiteral("Font"), Font);
    w.Integer(QStringLiteral("FontSize"), FontSize);
    w.String(QStringLiteral("SortBy"), SortBy);
    w.Boolean(QStringLiteral("BoldClient"), BoldClient);
    w.Boolean(QStringLiteral("PrintDescription"), PrintDescription);
    w.Boolean(QStringLiteral("PrintStartTime"), PrintStartTime);
    w.Boolean(QStringLiteral("CompressDescription"), CompressDescription);
    w.Boolean(QStringLiteral("OneDayPerPage"), OneDayPerPage);
    w.Boolean(QStringLiteral("OneClientPerPage"), OneClientPerPage);
    w.Boolean(QStringLiteral("KeepDatesTogether"), KeepDatesTogether);
    w.Boolean(QStringLiteral("ShowEmptyDates"), ShowEmptyDates);
    w.Integer(QStringLiteral("ColSizeType"), ColSizeType);
    // ColWidths is written as one text value through IntArrayToText.
    w.String(QStringLiteral("ColWidths"), IntArrayToText(ColWidths));
    w.Float(QStringLiteral("ColInches"), ColInches);
    w.Integer(QStringLiteral("RowSizeType"), RowSizeType);
    w.Float(QStringLiteral("RowInches"), RowInches);
    w.Integer(QStringLiteral("MinsPerRow"), GetMinsPerRow());
    w.Boolean(QStringLiteral("StretchRows"), StretchRows);
    // Written as the text "-1" or "0" rather than through Boolean.
    w.String(QStringLiteral("ClientDatasetFilter"), ClientDatasetFilter ? QStringLiteral("-1") : QStringLiteral("0"));
    // A filter of several names would otherwise put its later names on lines of their own.
    w.String(QStringLiteral("ClientFilter"), ClientFilter.isEmpty() ? QString() : reports::EncodeLines(ClientFilter));
    w.Integer(QStringLiteral("ClientFilterMatch"), ClientFilterMatch);
    w.Boolean(QStringLiteral("DisplayAs24Hour"), DisplayAs24Hour);
    w.Boolean(QStringLiteral("DowFilter"), DowFilter);
    const auto flags = DowFlags(*this);
    for (size_t i = 0; i < flags.size(); ++i) w.Boolean(QLatin1String(kDowTextKeys[i]), *flags[i]);
    return DateSettings.SaveToText() + PaperSetup.SaveToText() + HeaderFooter.SaveToText() + w.Text(false);
}

// Remembers the key for WriteToRegistry, then reads each section from its own subkey under the
// current user's root, opened read-only.
void TReportSetup::ReadFromRegistry(const QString& key) {
    RegistryKey = key;
    TDvRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_CURRENT_USER);
    // Closes the previous subkey before each open, so only one is open at a time, and returns
    // whether the open succeeded.
    const auto open = [&](const char* sub) {
        reg.CloseKey();
        // The subkey path is the stored key, a backslash and the section's name, e.g. key +
        // "\Date".
        return reg.OpenKeyReadOnly(key + u'\\' + QLatin1String(sub));
    };
    // The results for Date, HeaderFooter and PrintInfo are not checked, so their reads go ahead
    // whatever the open returned. Only Paper falls back, to the printer's defaults, when its
    // subkey cannot be opened.
    open("Date");
    DateSettings.ReadFromRegistry(reg);
    if (open("Paper")) PaperSetup.ReadFromRegistry(reg);
    else PaperSetup.LoadPrinterDefaults();
    open("HeaderFooter");
    HeaderFooter.ReadFromRegistry(reg);
    open("PrintInfo");
    // PrintInfo defaults: Arial 10, titles in bold centred Arial 12, sorted by "Time".
    Font = reg.ReadStringDefault(QStringLiteral("Font"), QStringLiteral("Arial"));
    FontSize = reg.ReadIntegerDefault(QStringLiteral("FontSize"), 10);
    BoldClient = reg.ReadBoolDefault(QStringLiteral("BoldClient"), true);
    PrintDescription = reg.ReadBoolDefault(QStringLiteral("PrintDescription"), true);
    PrintStartTime = reg.ReadBoolDefault(QStringLiteral("PrintStartTime"), true);
    CompressDescription = reg.ReadBoolDefault(QStringLiteral("CompressDescription"), true);
    // The registry names OneDay, KeepTogether, ColFixed and RowSize differ from the text form's
    // OneDayPerPage, KeepDatesTogether, ColInches and RowInches.
    OneDayPerPage = reg.ReadBoolDefault(QStringLiteral("OneDay"), true);
    // Defaults to true here but to false in LoadFromText.
    OneClientPerPage = reg.ReadBoolDefault(QStringLiteral("OneClientPerPage"), true);
    KeepDatesTogether = reg.ReadBoolDefault(QStringLiteral("KeepTogether"), true);
    ShowEmptyDates = reg.ReadBoolDefault(QStringLiteral("ShowEmptyDates"), true);
    TitleBold = reg.ReadBoolDefault(QStringLiteral("TitleBold"), true);
    TitleJustify = reg.ReadStringDefault(QStringLiteral("TitleJustify"), QStringLiteral("Center"));
    TitleFont = reg.ReadStringDefault(QStringLiteral("TitleFont"), QStringLiteral("Arial"));
    TitleFontSize = reg.ReadIntegerDefault(QStringLiteral("TitleFontSize"), 12);
    TitleDateTimeFormat = reg.ReadStringDefault(QStringLiteral("TitleDateTimeFormat"), QString());
    SortBy = reg.ReadStringDefault(QStringLiteral("SortBy"), QStringLiteral("Time"));
    // Stored values outside 0 to 3 become 0; e.g. 5 reads as 0, while 2 stays 2.
    ColSizeType = SizeTypeFromRegistry(reg.ReadIntegerDefault(QStringLiteral("ColSizeType"), 2));
    ColInches = reg.ReadFloatDefault(QStringLiteral("ColFixed"), 1.0);
    // The kind comes from the key's last part, upper-cased: a key ending in "\Reports\wv" gives
    // "WV". The time-grid kinds DV, GDV and WV default RowSizeType to 2, all others to 1.
    const QString kind = KindCode(key).toUpper();
    const int rowDefault =
        kind == QLatin1String("DV") || kind == QLatin1String("GDV") || kind == QLatin1String("WV") ? 2 : 1;
    RowSizeType = SizeTypeFromRegistry(reg.ReadIntegerDefault(QStringLiteral("RowSizeType"), rowDefault));
    RowInches = reg.ReadFloatDefault(QStringLiteral("RowSize"), 0.25);
    StretchRows = reg.ReadBoolDefault(QStringLiteral("StretchRows"), true);
    SetMinsPerRow(reg.ReadIntegerDefault(QStringLiteral("MinsPerRow"), 30));
    // ClientFilter itself is not read from the registry and keeps its current value.
    ClientDatasetFilter = reg.ReadBoolDefault(QStringLiteral("ClientDatasetFilter"), false);
    ClientFilterMatch = reg.ReadIntegerDefault(QStringLiteral("ClientFilterMatch"), 2);
    DisplayAs24Hour = reg.ReadBoolDefault(QStringLiteral("DisplayAs24Hour"), false);
    DowFilter = reg.ReadBoolDefault(QStringLiteral("DowFilter"), false);
    const auto flags = DowFlags(*this);
    for (size_t i = 0; i < flags.size(); ++i)
        *flags[i] = reg.ReadBoolDefault(QLatin1String(kDowRegistryKeys[i]), false);
}

// Writes to RegistryKey, the key remembered by ReadFromRegistry and kept by Assign, opening each
// subkey with creation allowed.
void TReportSetup::WriteToRegistry() const {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    // A registry exception while opening becomes false, so a subkey that cannot be opened skips
    // only its own section.
    const auto open = [&](const char* sub) {
        reg.CloseKey();
        try {
            return reg.OpenKey(RegistryKey + u'\\' + QLatin1String(sub), true);
        } catch (const ERegistryException&) {
            return false;
        }
    };
    if (open("Date")) DateSettings.WriteToRegistry(reg);
    if (open("Paper")) PaperSetup.WriteToRegistry(reg);
    if (open("HeaderFooter")) HeaderFooter.WriteToRegistry(reg);
    // Without the PrintInfo subkey nothing further is written; the sections above are already
    // stored.
    if (!open("PrintInfo")) return;
    reg.WriteString(QStringLiteral("Font"), Font);
    reg.WriteInteger(QStringLiteral("FontSize"), FontSize);
    reg.WriteBool(QStringLiteral("BoldClient"), BoldClient);
    reg.WriteBool(QStringLiteral("PrintDescription"), PrintDescription);
    reg.WriteBool(QStringLiteral("PrintStartTime"), PrintStartTime);
    reg.WriteBool(QStringLiteral("CompressDescription"), CompressDescription);
    reg.WriteBool(QStringLiteral("OneDay"), OneDayPerPage);
    reg.WriteBool(QStringLiteral("OneClientPerPage"), OneClientPerPage);
    reg.WriteBool(QStringLiteral("KeepTogether"), KeepDatesTogether);
    reg.WriteBool(QStringLiteral("ShowEmptyDates"), ShowEmptyDates);
    reg.WriteBool(QStringLiteral("TitleBold"), TitleBold);
    reg.WriteString(QStringLiteral("TitleJustify"), TitleJustify);
    reg.WriteString(QStringLiteral("TitleFont"), TitleFont);
    reg.WriteInteger(QStringLiteral("TitleFontSize"), TitleFontSize);
    reg.WriteString(QStringLiteral("TitleDateTimeFormat"), TitleDateTimeFormat);
    reg.WriteString(QStringLiteral("SortBy"), SortBy);
    reg.WriteInteger(QStringLiteral("ColSizeType"), ColSizeType);
    reg.WriteFloat(QStringLiteral("ColFixed"), ColInches);
    reg.WriteInteger(QStringLiteral("RowSizeType"), RowSizeType);
    reg.WriteFloat(QStringLiteral("RowSize"), RowInches);
    reg.WriteBool(QStringLiteral("StretchRows"), StretchRows);
    reg.WriteInteger(QStringLiteral("MinsPerRow"), GetMinsPerRow());
    reg.WriteBool(QStringLiteral("ClientDatasetFilter"), ClientDatasetFilter);
    reg.WriteInteger(QStringLiteral("ClientFilterMatch"), ClientFilterMatch);
    reg.WriteBool(QStringLiteral("DisplayAs24Hour"), DisplayAs24Hour);
    reg.WriteBool(QStringLiteral("DowFilter"), DowFilter);
    const auto flags = DowFlags(*this);
    // Weekday flags go under the shorter registry names, Sunday first.
    for (size_t i = 0; i < flags.size(); ++i) reg.WriteBool(QLatin1String(kDowRegistryKeys[i]), *flags[i]);
}

// Either resource form, in any case, gives the chosen name; anything else, empty included, gives
// "all resources".
QString TReportSetup::ResourceSelectionText() const {
    return SameWord(ResourcesSelection, "resource") || SameWord(ResourcesSelection, "resource group")
               ? ResourcesValue
               : QStringLiteral("all resources");
}

// Gives one letter per enabled day and "-" for the others, Sunday first: with only Monday to
// Friday on, the text is "-mtwtf-". When the locale's week starts on Monday
// (LocaleFirstDayOfWeek() == 1), Sunday moves to the end: "mtwtf--".
QString TReportSetup::DayOfWeekFilterText() const {
    const QString letters = QStringLiteral("smtwtfs");
    const auto flags = DowFlags(*this);
    QString text;
    for (size_t i = 0; i < flags.size(); ++i) text += *flags[i] ? letters[qsizetype(i)] : QChar(u'-');
    return LocaleFirstDayOfWeek() == 1 ? text.mid(1) + text.left(1) : text;
}

// Converts a setup saved without EndDateKind. Only the Starting code 3 with a blank kind is
// changed: its kind becomes "for", sized from the stored DatesForDays. Any other setup is left
// alone.
void TReportSetup::UpgradeDateSettings(const QString& text) {
    if (DateSettings.DatesForReport != 3 || !DateSettings.EndDateKind.trimmed().isEmpty()) return;
    DateSettings.EndDateKind = QStringLiteral("for");
    int days = TReportDateSettings::ReadDatesForDays(text);
    const QString kind = ReportSelection.toLower();
    static const QStringList dayKinds{"day view",      "group day view", "daily list", "duration list",
                                      "reminder list", "utilization",    "client use"};
    // Day-based kinds take the day count with unit "days". The week view turns days into whole
    // weeks, rounding up with at least 1. Other kinds, such as the month view, keep their unit and
    // take the day count as the value.
    if (dayKinds.contains(kind)) {
        DateSettings.EndDateForUnit = QStringLiteral("days");
    } else if (kind == QLatin1String("week view")) {
        DateSettings.EndDateForUnit = QStringLiteral("weeks");
        // Example: 10 days gives 10/7 = 1, plus 1 for the remainder of 3, so 2 weeks; 14 days
        // gives 2; 0 days gives max(1, 0) = 1.
        days = qMax(1, days / 7 + (days % 7 > 0 ? 1 : 0));
    }
    // The day count, or for the week view the rounded week count, replaces EndDateForValue for
    // every kind.
    DateSettings.EndDateForValue = days;
}
