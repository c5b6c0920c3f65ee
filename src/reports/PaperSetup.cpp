// The paper setup: its text and registry forms and its exchange with the engine's printer setup.
#include "core/util/DvRegistry.h"
#include "platform/printcatalog/DeviceMode.h"
#include "reportengine/core/ppPrintrPapers.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reports/PrinterCopy.h"
#include "reports/ReportSetup.h"
#include "reports/SetupText.h"

#include <QRegularExpression>

namespace {

// The section name that LoadFromText reads under and SaveToText writes under; both must use this
// one value or a saved setup would not load back.
const QString kPaperHeader = QStringLiteral("[Paper]");

// Anything other than landscape is written as "Portrait". LoadFromText turns only "landscape" (any
// case) into landscape, so the text form round-trips. ReadFromRegistry reads the other way round:
// only "portrait" gives portrait.
QString OrientationText(TPrinterOrientation orientation) {
    return orientation == poLandscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait");
}

// Entry of the list equal to name without regard to case, optionally comparing the stripped forms.
qsizetype FindName(const QStringList& list, const QString& name, bool stripped) {
    // Linear scan where the first match wins and an empty list gives -1. With stripped, only the
    // entries are stripped, so the caller must pass an already stripped name.
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString entry = stripped ? StripPaperNameSuffix(list[i]) : list[i];
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

}  // namespace

// A function-local static built on the first call and shared by every TPaperSetup constructor, so
// all new setups start from the same printer setup.
TppPrinterSetup& DefaultPrinterSetup() {
    static TppPrinterSetup setup(nullptr);
    return setup;
}

// Cuts at the first '(' and trims, so "Letter (8.5 x 11 in)" becomes "Letter". A name without '('
// only loses its surrounding blanks.
QString StripPaperNameSuffix(const QString& name) {
    const qsizetype bracket = name.indexOf(u'(');
    return (bracket < 0 ? name : name.left(bracket)).trimmed();
}

// An unknown or custom code falls back to "Letter". Otherwise the size is cut off: in "A3 297 x
// 420 mm" the pattern matches " 297 x 420 mm", leaving "A3", which is then stripped of any
// bracketed part.
QString PaperNameForPaperCode(int paperCode) {
    if (PaperNameOfCode(paperCode) == QLatin1String("Unknown") || paperCode == kCustomPaperCode)
        return QStringLiteral("Letter");
    // The table's names carry the size after the name ("A3 297 x 420 mm").
    static const QRegularExpression size(QStringLiteral("\\s+\\d[\\d./ \\\\]*x\\s*\\d.*$"));
    return StripPaperNameSuffix(PaperNameOfCode(paperCode).remove(size));
}

// A new setup copies paper, bin, orientation and margins from the shared default printer setup.
TPaperSetup::TPaperSetup() {
    const TppPrinterSetup& source = DefaultPrinterSetup();
    PaperName = source.PaperName();
    BinName = source.BinName();
    Orientation = source.Orientation();
    MarginTop = source.MarginTop();
    MarginBottom = source.MarginBottom();
    MarginLeft = source.MarginLeft();
    MarginRight = source.MarginRight();
}

// A member-wise copy of every field.
void TPaperSetup::Assign(const TPaperSetup& source) { *this = source; }

// Gives a name only when the printer's default device mode exists and marks its paper size as set.
// Otherwise it gives an empty name, which the callers treat as "no printer paper".
QString PrinterDefaultPaperName(const TppPrinterSetup& setup) {
    const std::optional<prn::DeviceMode> mode = prn::DefaultDeviceMode(setup.PrinterDescription());
    QString name;
    if (mode && (mode->dmFields & prn::DM_PAPERSIZE)) setup.PaperNameForCode(mode->dmPaperSize, name);
    return name;
}

// A paper the printer lacks, or none chosen, gives the printer's own paper.
void TPaperSetup::ApplyToPrinterSetup(TppPrinterSetup& setup) const {
    const QStringList papers = setup.PaperNames();
    QString paper;
    // Matching is tried in order: an exact name (case ignored), then the stripped name against
    // stripped entries, which gives the stripped entry. An empty PaperName never matches, even an
    // empty entry.
    if (const qsizetype i = FindName(papers, PaperName, false); i >= 0 && !PaperName.isEmpty()) paper = papers[i];
    else if (const qsizetype j = FindName(papers, StripPaperNameSuffix(PaperName), true);
             j >= 0 && !PaperName.isEmpty())
        paper = StripPaperNameSuffix(papers[j]);
    // If neither match works, the printer's default paper is used, and "Letter" only when that is
    // empty too.
    if (paper.isEmpty()) paper = PrinterDefaultPaperName(setup);
    if (paper.isEmpty()) paper = QStringLiteral("Letter");
    setup.SetPaperName(paper);
    const QStringList bins = setup.BinNames();
    // A bin must match exactly (case ignored). Otherwise "Default" is asked for.
    const qsizetype bin = FindName(bins, BinName, false);
    setup.SetBinName(bin >= 0 ? bins[bin] : QStringLiteral("Default"));
    setup.SetOrientation(Orientation);
    // The margins are inches here, whatever unit the setup counts in.
    using reportengine::kHorizontal;
    using reportengine::kVertical;
    // Top and bottom convert along the vertical axis, left and right along the horizontal, the
    // same pairing AssignFromPrinterSetup uses to turn them back.
    setup.SetMarginTop(InchesToSetupUnits(MarginTop, kVertical, setup));
    setup.SetMarginBottom(InchesToSetupUnits(MarginBottom, kVertical, setup));
    setup.SetMarginLeft(InchesToSetupUnits(MarginLeft, kHorizontal, setup));
    setup.SetMarginRight(InchesToSetupUnits(MarginRight, kHorizontal, setup));
}

// The inverse of ApplyToPrinterSetup: names are copied as the setup holds them, and margins are
// turned back from setup units into inches.
void TPaperSetup::AssignFromPrinterSetup(const TppPrinterSetup& setup) {
    PaperName = setup.PaperName();
    BinName = setup.BinName();
    Orientation = setup.Orientation();
    using reportengine::kHorizontal;
    using reportengine::kVertical;
    MarginTop = SetupUnitsToInches(setup.MarginTop(), kVertical, setup);
    MarginBottom = SetupUnitsToInches(setup.MarginBottom(), kVertical, setup);
    MarginLeft = SetupUnitsToInches(setup.MarginLeft(), kHorizontal, setup);
    MarginRight = SetupUnitsToInches(setup.MarginRight(), kHorizontal, setup);
}

void TPaperSetup::LoadFromText(const QString& text) {
    const reports::SectionReader r(text, kPaperHeader);
    PaperName = r.String(QStringLiteral("PaperName"));
    BinName = r.String(QStringLiteral("BinName"));
    Orientation = r.String(QStringLiteral("Orientation")).compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0
                      ? poLandscape
                      : poPortrait;
    // A missing margin key reads as 1.0 inch here. The registry form falls back to
    // kPaperMarginDefault instead.
    MarginTop = r.Float(QStringLiteral("MarginTop"), 1.0);
    MarginBottom = r.Float(QStringLiteral("MarginBottom"), 1.0);
    MarginLeft = r.Float(QStringLiteral("MarginLeft"), 1.0);
    MarginRight = r.Float(QStringLiteral("MarginRight"), 1.0);
}

QString TPaperSetup::SaveToText() const {
    reports::SectionWriter w(kPaperHeader);
    w.String(QStringLiteral("PaperName"), PaperName);
    w.String(QStringLiteral("BinName"), BinName);
    w.String(QStringLiteral("Orientation"), OrientationText(Orientation));
    w.Float(QStringLiteral("MarginTop"), MarginTop);
    w.Float(QStringLiteral("MarginBottom"), MarginBottom);
    w.Float(QStringLiteral("MarginLeft"), MarginLeft);
    w.Float(QStringLiteral("MarginRight"), MarginRight);
    // Writes the same keys LoadFromText reads, so a saved text loads back unchanged.
    return w.Text(true);
}

void TPaperSetup::ReadFromRegistry(TDvRegistry& reg) {
    // A missing value reads as "Portrait". Any text other than "portrait" (any case) becomes
    // landscape, unlike LoadFromText.
    Orientation = reg.ReadStringDefault(QStringLiteral("Orientation"), QStringLiteral("Portrait"))
                              .compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0
                      ? poPortrait
                      : poLandscape;
    // The registry keys differ from the text keys: Papersize holds the paper and PaperSource the
    // bin.
    PaperName = reg.ReadStringDefault(QStringLiteral("Papersize"), QStringLiteral("Letter"));
    BinName = reg.ReadStringDefault(QStringLiteral("PaperSource"), QStringLiteral("Default"));
    MarginTop = reg.ReadFloatDefault(QStringLiteral("MarginTop"), kPaperMarginDefault);
    MarginBottom = reg.ReadFloatDefault(QStringLiteral("MarginBottom"), kPaperMarginDefault);
    MarginLeft = reg.ReadFloatDefault(QStringLiteral("MarginLeft"), kPaperMarginDefault);
    MarginRight = reg.ReadFloatDefault(QStringLiteral("MarginRight"), kPaperMarginDefault);
}

// Writes the same keys ReadFromRegistry reads.
void TPaperSetup::WriteToRegistry(TRegistry& reg) const {
    reg.WriteString(QStringLiteral("Orientation"), OrientationText(Orientation));
    reg.WriteString(QStringLiteral("Papersize"), PaperName);
    reg.WriteString(QStringLiteral("PaperSource"), BinName);
    reg.WriteFloat(QStringLiteral("MarginTop"), MarginTop);
    reg.WriteFloat(QStringLiteral("MarginBottom"), MarginBottom);
    reg.WriteFloat(QStringLiteral("MarginLeft"), MarginLeft);
    reg.WriteFloat(QStringLiteral("MarginRight"), MarginRight);
}

void TPaperSetup::LoadFromRegistryKey(HKEY root, const QString& key) {
    TDvRegistry reg(KEY_READ);
    reg.SetRootKey(root);
    if (reg.OpenKeyReadOnly(key)) {
        ReadFromRegistry(reg);
        return;
    }
    // When the key cannot be opened, the paper comes from LoadPrinterDefaults. That call clears
    // the paper when a default printer with a device mode exists, and leaves it as it was
    // otherwise. Bin, orientation and margins are then set below, overriding whatever that call
    // set.
    LoadPrinterDefaults();
    BinName = QStringLiteral("Default");
    Orientation = poPortrait;
    MarginTop = MarginBottom = MarginLeft = MarginRight = kPaperMarginDefault;
}

void TPaperSetup::SaveToRegistryKey(HKEY root, const QString& key) const {
    TRegistry reg;
    reg.SetRootKey(root);
    try {
        // A key that cannot be opened or created, or a registry exception, ends the save silently.
        // The caller gets no sign that nothing was written.
        if (!reg.OpenKey(key, true)) return;
    } catch (const ERegistryException&) {
        return;
    }
    WriteToRegistry(reg);
}

// The paper stays unnamed: it is the paper of whichever printer the setup is applied to.
void TPaperSetup::LoadPrinterDefaults() {
    const QString printer = prn::CurrentPrinterCatalog().DefaultPrinterName();
    // Without a default printer or its device mode, nothing is changed at all.
    if (printer.isEmpty()) return;
    const std::optional<prn::DeviceMode> mode = prn::DefaultDeviceMode(printer);
    if (!mode) return;
    // Orientation is taken only when the device mode marks it as set. Otherwise it keeps its
    // value.
    if (mode->dmFields & prn::DM_ORIENTATION)
        Orientation = mode->dmOrientation == prn::DMORIENT_LANDSCAPE ? poLandscape : poPortrait;
    PaperName.clear();
    BinName.clear();
    MarginTop = MarginBottom = MarginLeft = MarginRight = kPaperMarginDefault;
}
