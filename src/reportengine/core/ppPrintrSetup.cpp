// The printer setup: its defaults, the paper rules against the printer's capabilities and the notifications.
#include "reportengine/core/ppPrintrSetup.h"

#include "platform/rtl/FormatSettings.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrPapers.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reportengine/core/ppUtils.h"

#include <cstdlib>
#include <utility>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::kHorizontal;
using reportengine::kVertical;

namespace {

// The name for a paper that matches none of the printer's papers, and the name a new setup starts
// with. SetPaperName stores it as it is, without looking up a size, and PaperName resolves it
// again from the size on every read.
const QString kSetupCustomPaper = QStringLiteral("Custom");
// Serves as both the bin name and the printer name. SetBinName and SetPrinterName also store
// "Current" as this value.
const QString kSetupDefault = QStringLiteral("Default");
const QString kSetupCurrent = QStringLiteral("Current");
// Papers within this many tenths of a millimetre count as the same size.
constexpr int kPaperSizeTolerance = 10;

// A namespace-scope object, so it is constructed during static initialisation of this file.
const reportengine::ClassRegistration<TppPrinterSetup> printerSetupClassRegistration;

// Gives 0 instead of indexing past the end, so a heights list shorter than the widths list yields
// a zero height.
int SetupTextToInt(const QStringList& list, int index) { return index < list.size() ? list[index].toInt() : 0; }

// Paper names are looked up as the engine looks up every name, without regard to case.
int SetupIndexOfName(const QStringList& list, const QString& name) {
    // Returns the first match, or -1 when no entry matches; an empty list always gives -1.
    for (int i = 0; i < list.size(); ++i)
        if (TextEqualsIgnoreCase(list[i], name)) return i;
    return -1;
}

}  // namespace

// The lambda runs once, because a function-local static is initialised only once, and that
// initialisation is thread-safe in C++.
const EngineClass& TppPrinterSetup::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        using Setup = TppPrinterSetup;
        static const reportengine::EnumTypeInfo duplexType{QStringLiteral("TppDuplexType"),
                                                           reportengine::EnumNames<TppDuplexType>()};
        static const reportengine::EnumTypeInfo orientationType{
            QStringLiteral("TPrinterOrientation"), {QStringLiteral("poPortrait"), QStringLiteral("poLandscape")}};
        // The published properties register on this class, which has EnginePersistent as its base
        // class.
        static EngineClass info(QStringLiteral("TppPrinterSetup"), &EnginePersistent::StaticClass());
        // The lengths travel as thousandths of a millimetre beside the published properties, not in the unit.
        reportengine::ClassBuilder<Setup>(info)
            .Property(QStringLiteral("BinName"), &Setup::BinName, &Setup::SetBinName)
            .Property(QStringLiteral("Collation"), &Setup::Collation, &Setup::SetCollation)
            .Default(1)
            .Property(QStringLiteral("Copies"), &Setup::Copies, &Setup::SetCopies)
            .Default(1)
            .Property(QStringLiteral("DocumentName"), &Setup::DocumentName, &Setup::SetDocumentName)
            .EnumProperty(QStringLiteral("Duplex"), duplexType, &Setup::Duplex, &Setup::SetDuplex)
            .Default(dpNone)
            .Property(QStringLiteral("MarginBottom"), &Setup::MarginBottom, &Setup::SetMarginBottom)
            .NotStored()
            .Property(QStringLiteral("MarginLeft"), &Setup::MarginLeft, &Setup::SetMarginLeft)
            .NotStored()
            .Property(QStringLiteral("MarginRight"), &Setup::MarginRight, &Setup::SetMarginRight)
            .NotStored()
            .Property(QStringLiteral("MarginTop"), &Setup::MarginTop, &Setup::SetMarginTop)
            .NotStored()
            .EnumProperty(QStringLiteral("Orientation"), orientationType, &Setup::Orientation, &Setup::SetOrientation)
            .Default(poPortrait)
            .Property(QStringLiteral("PaperHeight"), &Setup::PaperHeight, &Setup::SetPaperHeight)
            .NotStored()
            .Property(QStringLiteral("PaperName"), &Setup::PaperName, &Setup::SetPaperName)
            .Property(QStringLiteral("PaperWidth"), &Setup::PaperWidth, &Setup::SetPaperWidth)
            .NotStored()
            .Property(QStringLiteral("PrinterName"), &Setup::PrinterName, &Setup::SetPrinterName);
        return info;
    }();
    return cls;
}

// Bin and printer both start as "Default", and the paper as "Custom" until a name is set or
// resolved.
TppPrinterSetup::TppPrinterSetup(EngineComponent* owner)
    : owner_(owner), binName_(kSetupDefault), paperName_(kSetupCustomPaper), printerName_(kSetupDefault) {
    // Letter where numbers are written the American way, A4 elsewhere. The Letter height is 279401, as
    // stored reports have it.
    const bool letter = FormatSettings.DecimalSeparator == QLatin1Char('.');
    pageDef_.mmWidth = letter ? 215900 : 210000;
    pageDef_.mmHeight = letter ? 279401 : 297000;
    // Each margin is 6350 thousandths of a millimetre, which is 6.35 mm.
    pageDef_.mmMarginLeft = pageDef_.mmMarginRight = pageDef_.mmMarginTop = pageDef_.mmMarginBottom = 6350;
    // This may give no printer info. GetPaperCode, PaperNameForCode, PaperNameForSize and
    // GetPaperSizeForName all check for that case, and PaperNames and BinNames go through
    // InfoOrNoPrinter.
    printerInfo_ = GlobalPrinterList().GetPrinterInfo(kSetupDefault);
}

// Only the reading state counts here. NotificationsEnabled also treats loading as quiet.
bool TppPrinterSetup::OwnerReading() const { return owner_ && (owner_->ComponentState() & reportengine::csReading); }

bool TppPrinterSetup::NotificationsEnabled() const {
    const std::lock_guard guard(lock_);
    // While the owner loads or reads, the notifications stay off whatever the flag says. The flag
    // itself is left alone, so the notifications resume after the load without anyone re-enabling
    // them.
    if (owner_ && (owner_->ComponentState() & (reportengine::csLoading | reportengine::csReading))) return false;
    return notificationsEnabled_;
}

void TppPrinterSetup::SetNotificationsEnabled(bool enabled) {
    const std::lock_guard guard(lock_);
    notificationsEnabled_ = enabled;
}

// `valid` starts true, so without a handler, or while notifications are off, every candidate is
// accepted. OfferLength and SetPaperName copy the changed lengths back from the candidate, so a
// handler that edits those lengths has its edit kept.
bool TppPrinterSetup::ValidatePageDef(TppPageDef& candidate) {
    const std::lock_guard guard(lock_);
    bool valid = true;
    // NotificationsEnabled locks lock_ again. The mutex is recursive, so this nesting does not
    // block.
    if (OnValidatePageDef && NotificationsEnabled()) OnValidatePageDef(this, &candidate, valid);
    return valid;
}

void TppPrinterSetup::DoPageDefChange() {
    const std::lock_guard guard(lock_);
    if (OnPageDefChange && NotificationsEnabled()) OnPageDefChange(this);
}

void TppPrinterSetup::DoSettingsChange() {
    const std::lock_guard guard(lock_);
    if (OnSettingsChange && NotificationsEnabled()) OnSettingsChange(this);
}

// Setting a value equal to the current one does nothing and raises no OnSettingsChange.
template <class T>
void TppPrinterSetup::ChangeSetting(T& field, const T& value) {
    const std::lock_guard guard(lock_);
    if (value == field) return;
    field = value;
    DoSettingsChange();
}

// Only printer-pixel units need a device resolution. For every other unit the conversions get
// nullptr.
const reportengine::PrinterResolution* TppPrinterSetup::GetConversionPrinter() const {
    const std::lock_guard guard(lock_);
    if (units_ != utPrinterPixels) return nullptr;
    const reportengine::PrinterResolution* printer = nullptr;
    // The handler takes a non-const Sender, so `this` is cast; it may leave `printer` null.
    if (OnGetPrinter) OnGetPrinter(const_cast<TppPrinterSetup*>(this), printer);
    // A setup nobody supplies a printer for measures with the shared one; without printers the screen serves.
    return printer ? printer : GlobalPrinter();
}

float TppPrinterSetup::FromPageDef(qint32 value, int axis) const {
    return ConvertFromMMThousandths(value, units_, axis, GetConversionPrinter());
}

qint32 TppPrinterSetup::ToPageDef(float value, int axis) const {
    return ConvertToMMThousandths(units_, axis, GetConversionPrinter(), value);
}

TppPrinterInfo& TppPrinterSetup::InfoOrNoPrinter() const { return printerInfo_ ? *printerInfo_ : NoPrinterInfo(); }

// A source that is not a setup goes to the base class's Assign.
void TppPrinterSetup::Assign(reportengine::EnginePersistent* source) {
    auto* other = dynamic_cast<TppPrinterSetup*>(source);
    if (!other) {
        EnginePersistent::Assign(source);
        return;
    }
    // Returns before locking, so the scoped_lock below never receives the same mutex twice.
    if (other == this) return;
    // std::scoped_lock takes both mutexes with a deadlock-avoiding algorithm, whatever order two
    // threads assign in.
    const std::scoped_lock guard(lock_, other->lock_);
    CopyFrom(*other);
}

// A null source or a self-assignment is ignored. The pending code is copied after CopyFrom,
// because CopyFrom clears it.
void TppPrinterSetup::AssignWithPaperCode(TppPrinterSetup* source) {
    if (!source || source == this) return;
    const std::scoped_lock guard(lock_, source->lock_);
    CopyFrom(*source);
    pendingPaperCode_ = source->pendingPaperCode_;
}

// Callers hold both locks. The owner, the callbacks, the notification flag, the scratch and parked
// values are not copied, and no notification fires.
void TppPrinterSetup::CopyFrom(const TppPrinterSetup& source) {
    collation_ = source.collation_;
    copies_ = source.copies_;
    delegateCopies_ = source.delegateCopies_;
    documentName_ = source.documentName_;
    outputFileName_ = source.outputFileName_;
    printerName_ = source.printerName_;
    duplex_ = source.duplex_;
    orientation_ = source.orientation_;
    pageDef_ = source.pageDef_;
    paperName_ = source.paperName_;
    binName_ = source.binName_;
    units_ = source.units_;
    // The printer is looked up again by name instead of sharing the source's info object.
    printerInfo_ = GlobalPrinterList().GetPrinterInfo(printerName_);
    pendingPaperCode_ = 0;
}

// Comparing PrinterDescription makes "Default" equal to an explicit name for the default printer.
// The paper name and the units are not compared, only the page definition's lengths.
bool TppPrinterSetup::IsEqual(const TppPrinterSetup& other) const {
    const std::scoped_lock guard(lock_, other.lock_);
    return PrinterDescription() == other.PrinterDescription() && binName_ == other.binName_ &&
           collation_ == other.collation_ && copies_ == other.copies_ && delegateCopies_ == other.delegateCopies_ &&
           documentName_ == other.documentName_ && outputFileName_ == other.outputFileName_ &&
           duplex_ == other.duplex_ && orientation_ == other.orientation_ && pageDef_.IsEqual(other.pageDef_);
}

// Orientation and paper name are compared, but not the size, so two "Custom" papers of different
// sizes count as the same paper.
bool TppPrinterSetup::IsSamePaper(const TppPrinterSetup& other) const {
    const std::scoped_lock guard(lock_, other.lock_);
    return PrinterDescription() == other.PrinterDescription() && orientation_ == other.orientation_ &&
           paperName_ == other.paperName_;
}

// Paper codes are kept as text in PaperCodes, parallel to PaperNames, and parsed with toInt.
int TppPrinterSetup::GetPaperCode() const {
    const std::lock_guard guard(lock_);
    if (!printerInfo_) return 0;
    const TppPrinterCapabilities& capabilities = printerInfo_->GetCapabilities();
    int index = SetupIndexOfName(capabilities.PaperNames, paperName_);
    // The first paper may be the custom one (the screen's list starts with it): the size decides then.
    if (index <= 0) index = SetupIndexOfName(capabilities.PaperNames, PaperNameForSize(PaperHeight(), PaperWidth()));
    // Covers both a name that is still unknown and a code list shorter than the name list.
    if (index < 0 || index >= capabilities.PaperCodes.size()) return kCustomPaperCode;
    return capabilities.PaperCodes[index].toInt();
}

bool TppPrinterSetup::PaperNameForCode(int code, QString& name) const {
    const std::lock_guard guard(lock_);
    name.clear();
    if (!printerInfo_) return false;
    const TppPrinterCapabilities& capabilities = printerInfo_->GetCapabilities();
    // The code is turned to text to match the stored entries; the first equal entry wins.
    const int index = capabilities.PaperCodes.indexOf(QString::number(code));
    if (index < 0 || index >= capabilities.PaperNames.size()) return false;
    name = capabilities.PaperNames[index];
    return true;
}

// Heights and widths are compared in tenths of a millimetre.
QString TppPrinterSetup::PaperNameForSize(float height, float width) const {
    const std::lock_guard guard(lock_);
    if (!printerInfo_) return paperName_;
    const reportengine::PrinterResolution* printer = GetConversionPrinter();
    qint32 paperHeight = UnitsToTenthsMM(units_, kVertical, printer, height);
    qint32 paperWidth = UnitsToTenthsMM(units_, kHorizontal, printer, width);
    // The printer lists its papers upright.
    if (orientation_ == poLandscape) std::swap(paperHeight, paperWidth);
    const TppPrinterCapabilities& capabilities = printerInfo_->GetCapabilities();
    // Only the positions present in both lists are searched, so a ragged list cannot be read past
    // its end.
    const qsizetype count = std::min(capabilities.PaperHeights.size(), capabilities.PaperWidths.size());
    for (int i = 0; i < count; ++i) {
        // For example, a request of 2100 x 2970 tenths matches a listed 2099 x 2972, because the
        // differences of 1 and 2 are within the tolerance of 10. A listed 2159 x 2794 is rejected
        // on the height.
        if (std::abs(capabilities.PaperHeights[i].toInt() - paperHeight) > kPaperSizeTolerance) continue;
        if (std::abs(capabilities.PaperWidths[i].toInt() - paperWidth) > kPaperSizeTolerance) continue;
        // A size match beyond the end of the name list still reports "Custom".
        return i < capabilities.PaperNames.size() ? capabilities.PaperNames[i] : kSetupCustomPaper;
    }
    return kSetupCustomPaper;
}

// Callers fill width and height with the current size first, because an unknown name or a missing
// printer leaves both untouched.
void TppPrinterSetup::GetPaperSizeForName(const QString& name, float& width, float& height) const {
    const std::lock_guard guard(lock_);
    if (!printerInfo_) return;
    const TppPrinterCapabilities& capabilities = printerInfo_->GetCapabilities();
    const int index = SetupIndexOfName(capabilities.PaperNames, name);
    if (index < 0 || index >= capabilities.PaperWidths.size()) return;
    const qint32 paperWidth = capabilities.PaperWidths[index].toInt();
    // A heights list shorter than the widths list gives a height of 0 here.
    const qint32 paperHeight = SetupTextToInt(capabilities.PaperHeights, index);
    const reportengine::PrinterResolution* printer = GetConversionPrinter();
    const bool landscape = orientation_ == poLandscape;
    width = TenthsMMToUnits(landscape ? paperHeight : paperWidth, units_, kHorizontal, printer);
    height = TenthsMMToUnits(landscape ? paperWidth : paperHeight, units_, kVertical, printer);
}

QString TppPrinterSetup::BinName() const { return Locked(binName_); }

void TppPrinterSetup::SetBinName(const QString& value) {
    // "Current" is stored as "Default", so the two compare equal afterwards.
    ChangeSetting(binName_, value == kSetupCurrent ? kSetupDefault : value);
}

bool TppPrinterSetup::Collation() const { return Locked(collation_); }

void TppPrinterSetup::SetCollation(bool value) { ChangeSetting(collation_, value); }

int TppPrinterSetup::Copies() const { return Locked(copies_); }

void TppPrinterSetup::SetCopies(int value) {
    // Zero and negative counts are dropped without any notification.
    if (value > 0) ChangeSetting(copies_, value);
}

QString TppPrinterSetup::DocumentName() const { return Locked(documentName_); }

void TppPrinterSetup::SetDocumentName(const QString& value) { ChangeSetting(documentName_, value); }

TppDuplexType TppPrinterSetup::Duplex() const { return Locked(duplex_); }

void TppPrinterSetup::SetDuplex(TppDuplexType value) { ChangeSetting(duplex_, value); }

// Callers hold lock_. The handler sees a whole page with just one length changed; only that length
// is committed, and no change is announced from here.
bool TppPrinterSetup::OfferLength(qint32 TppPageDef::*field, float value, int axis) {
    scratch_ = pageDef_;
    scratch_.*field = ToPageDef(value, axis);
    if (!ValidatePageDef(scratch_)) return false;
    pageDef_.*field = scratch_.*field;
    return true;
}

float TppPrinterSetup::Length(qint32 TppPageDef::*field, int axis) const {
    const std::lock_guard guard(lock_);
    return FromPageDef(pageDef_.*field, axis);
}

// A margin set to its present value still announces the change.
void TppPrinterSetup::SetMargin(qint32 TppPageDef::*field, float value, int axis) {
    const std::lock_guard guard(lock_);
    // Negative margins are ignored. An accepted margin fires OnPageDefChange even when its value
    // was already there, because no comparison is made.
    if (value >= 0 && OfferLength(field, value, axis)) DoPageDefChange();
}

float TppPrinterSetup::MarginBottom() const { return Length(&TppPageDef::mmMarginBottom, kVertical); }

void TppPrinterSetup::SetMarginBottom(float value) { SetMargin(&TppPageDef::mmMarginBottom, value, kVertical); }

float TppPrinterSetup::MarginLeft() const { return Length(&TppPageDef::mmMarginLeft, kHorizontal); }

void TppPrinterSetup::SetMarginLeft(float value) { SetMargin(&TppPageDef::mmMarginLeft, value, kHorizontal); }

float TppPrinterSetup::MarginRight() const { return Length(&TppPageDef::mmMarginRight, kHorizontal); }

void TppPrinterSetup::SetMarginRight(float value) { SetMargin(&TppPageDef::mmMarginRight, value, kHorizontal); }

float TppPrinterSetup::MarginTop() const { return Length(&TppPageDef::mmMarginTop, kVertical); }

void TppPrinterSetup::SetMarginTop(float value) { SetMargin(&TppPageDef::mmMarginTop, value, kVertical); }

TPrinterOrientation TppPrinterSetup::Orientation() const { return Locked(orientation_); }

// Landscape is the portrait page turned: A4 at 210000 x 297000 becomes 297000 x 210000.
void TppPrinterSetup::SetOrientation(TPrinterOrientation value) {
    const std::lock_guard guard(lock_);
    if (value == orientation_) return;
    scratch_ = pageDef_;
    std::swap(scratch_.mmWidth, scratch_.mmHeight);
    // A vetoed turn leaves the orientation and the lengths as they were.
    if (!ValidatePageDef(scratch_)) return;
    orientation_ = value;
    // The margins stay where they are.
    std::swap(pageDef_.mmWidth, pageDef_.mmHeight);
    DoPageDefChange();
}

float TppPrinterSetup::PaperHeight() const { return Length(&TppPageDef::mmHeight, kVertical); }

void TppPrinterSetup::SetPaperHeight(float value) {
    SetPaperLength(&TppPageDef::mmHeight, parkedHeight_, value, kVertical);
}

float TppPrinterSetup::PaperWidth() const { return Length(&TppPageDef::mmWidth, kHorizontal); }

void TppPrinterSetup::SetPaperWidth(float value) {
    SetPaperLength(&TppPageDef::mmWidth, parkedWidth_, value, kHorizontal);
}

// Older streams hold the paper size in the report's unit, which is known only once the report is read.
void TppPrinterSetup::SetPaperLength(qint32 TppPageDef::*field, float& parked, float value, int axis) {
    const std::lock_guard guard(lock_);
    if (OwnerReading()) {
        parked = value;
        return;
    }
    if (value < 0 || !OfferLength(field, value, axis)) return;
    // The name follows the new size. A length that matches no listed paper within the tolerance
    // turns the paper into "Custom".
    paperName_ = PaperNameForSize(PaperHeight(), PaperWidth());
    DoPageDefChange();
}

// The method is const but updates the mutable paperName_ and pendingPaperCode_.
QString TppPrinterSetup::PaperName() const {
    const std::lock_guard guard(lock_);
    if (pendingPaperCode_ != 0) {
        QString name;
        if (PaperNameForCode(pendingPaperCode_, name)) paperName_ = name;
        // The code is cleared even when the printer does not know it, in which case the stored
        // name stays.
        pendingPaperCode_ = 0;
    }
    // Because the name is resolved again on each read, a "Custom" size that later matches a listed
    // paper reports that paper's name.
    if (paperName_ == kSetupCustomPaper) paperName_ = PaperNameForSize(PaperHeight(), PaperWidth());
    return paperName_;
}

void TppPrinterSetup::SetPaperName(const QString& value) {
    const std::lock_guard guard(lock_);
    // While loading, or when asked for "Custom", only the name is stored; the size is not touched.
    if (!NotificationsEnabled() || value == kSetupCustomPaper) {
        paperName_ = value;
        return;
    }
    // Settles the waiting code first, so a later PaperName read cannot overwrite the name set
    // here.
    if (pendingPaperCode_ != 0) PaperName();
    // Envelopes go through the printer sideways; the size below is then taken the other way round.
    const TPrinterOrientation previousOrientation = orientation_;
    // Any name containing "Envelope" forces landscape, and GetPaperSizeForName swaps its lengths
    // by that orientation.
    if (value.contains(QLatin1String("Envelope"))) orientation_ = poLandscape;
    float width = PaperWidth();
    float height = PaperHeight();
    // An unknown name keeps the current width and height as the candidate.
    GetPaperSizeForName(value, width, height);
    scratch_ = pageDef_;
    scratch_.mmWidth = ToPageDef(width, kHorizontal);
    scratch_.mmHeight = ToPageDef(height, kVertical);
    if (!ValidatePageDef(scratch_)) {
        // A vetoed paper changes nothing, the orientation included.
        orientation_ = previousOrientation;
        return;
    }
    paperName_ = value;
    pageDef_.mmWidth = scratch_.mmWidth;
    pageDef_.mmHeight = scratch_.mmHeight;
    DoPageDefChange();
}

QString TppPrinterSetup::PrinterName() const { return Locked(printerName_); }

// With notifications on, the paper is carried over to the new printer. While loading, only the
// printer changes.
void TppPrinterSetup::SetPrinterName(const QString& value) {
    const std::lock_guard guard(lock_);
    QString name = value == kSetupCurrent ? kSetupDefault : value;
    const bool notify = NotificationsEnabled();
    // The code is read from the old printer, before printerInfo_ is replaced.
    const int paperCode = notify ? GetPaperCode() : 0;
    std::shared_ptr<TppPrinterInfo> info = GlobalPrinterList().GetPrinterInfo(name);
    // An unknown printer changes nothing, the name included.
    if (!info) return;
    // An explicit name is stored as the list spells it, while "Default" is kept as the word
    // itself.
    if (name != kSetupDefault) name = info->Name();
    printerName_ = name;
    printerInfo_ = std::move(info);
    if (!notify) return;
    // Keep the paper by its code where the new printer has it, else by its size; the size stays as it is.
    QString paperName;
    if (paperCode == 0 || paperCode == kCustomPaperCode || !PaperNameForCode(paperCode, paperName))
        paperName = PaperNameForSize(PaperHeight(), PaperWidth());
    paperName_ = paperName;
    // This announces a settings change rather than a page change, since the lengths did not move.
    DoSettingsChange();
}

TppUnitType TppPrinterSetup::Units() const { return Locked(units_); }

// The lengths are held in thousandths of a millimetre, so changing only the unit would leave them
// as they are. They are rounded again only while notifications are on.
void TppPrinterSetup::SetUnits(TppUnitType value) {
    const std::lock_guard guard(lock_);
    if (value == units_) return;
    units_ = value;
    if (!NotificationsEnabled()) return;
    // Round the stored size to the new unit, to the printer's exact size for a named paper.
    float width = PaperWidth();
    float height = PaperHeight();
    // Reading the name may settle a pending code, or resolve "Custom" from the size.
    const QString name = PaperName();
    if (name != kSetupCustomPaper) GetPaperSizeForName(name, width, height);
    pageDef_.mmWidth = ToPageDef(width, kHorizontal);
    pageDef_.mmHeight = ToPageDef(height, kVertical);
    DoPageDefChange();
}

// Takes no lock, since it reads only the global printer list.
QStringList TppPrinterSetup::PrinterNames() const { return GlobalPrinterList().Names(); }

QStringList TppPrinterSetup::PaperNames() const {
    const std::lock_guard guard(lock_);
    return InfoOrNoPrinter().GetCapabilities().PaperNames;
}

QStringList TppPrinterSetup::BinNames() const {
    const std::lock_guard guard(lock_);
    return InfoOrNoPrinter().GetCapabilities().BinNames;
}

TppPrinterInfo* TppPrinterSetup::PrinterInfo() const { return Locked(printerInfo_).get(); }

// Returns a copy, so later changes to the setup do not reach the caller.
TppPageDef TppPrinterSetup::PageDef() const { return Locked(pageDef_); }

float TppPrinterSetup::PrintableHeight() const {
    const std::lock_guard guard(lock_);
    // The printable lengths come from the page definition's own helpers and are converted like the
    // other lengths.
    return FromPageDef(pageDef_.GetPrintableHeight(), kVertical);
}

float TppPrinterSetup::PrintableWidth() const {
    const std::lock_guard guard(lock_);
    return FromPageDef(pageDef_.GetPrintableWidth(), kHorizontal);
}

QString TppPrinterSetup::PrinterDescription() const {
    const std::lock_guard guard(lock_);
    // An explicit name is returned as stored; only "Default" is resolved through the list.
    if (printerName_ != kSetupDefault) return printerName_;
    // The default as the list knows it: asking the system again on every comparison would be slow.
    const std::shared_ptr<TppPrinterInfo> info = GlobalPrinterList().GetPrinterInfo(kSetupDefault);
    return info ? info->Name() : QString();
}

QString TppPrinterSetup::OutputFileName() const { return Locked(outputFileName_); }

// Unlike the published setters, this raises no OnSettingsChange, and the same holds for
// SetDelegateCopies.
void TppPrinterSetup::SetOutputFileName(const QString& value) {
    const std::lock_guard guard(lock_);
    outputFileName_ = value;
}

bool TppPrinterSetup::DelegateCopies() const { return Locked(delegateCopies_); }

void TppPrinterSetup::SetDelegateCopies(bool value) {
    const std::lock_guard guard(lock_);
    delegateCopies_ = value;
}

int TppPrinterSetup::PendingPaperCode() const { return Locked(pendingPaperCode_); }

// The code is resolved on the next PaperName read, or the next SetPaperName.
void TppPrinterSetup::SetPendingPaperCode(int code) {
    const std::lock_guard guard(lock_);
    pendingPaperCode_ = code;
}

// Writes the parked values straight into the page definition with no veto and no notification. The
// conversion gets no printer, unlike ToPageDef.
void TppPrinterSetup::ApplyLoadedPaperSize() {
    const std::lock_guard guard(lock_);
    pageDef_.mmHeight = ConvertToMMThousandths(units_, kVertical, nullptr, parkedHeight_);
    pageDef_.mmWidth = ConvertToMMThousandths(units_, kHorizontal, nullptr, parkedWidth_);
}
