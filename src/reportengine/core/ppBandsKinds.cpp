// The band kinds.
#include "reportengine/core/ppBandsKinds.h"

#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"

#include <cstring>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// A creatable kind registered by name for streaming, with the properties publish gives it.
template <class Kind>
const EngineClass& BandKindClass(const char* name, const EngineClass& parent,
                                 void (*publish)(reportengine::ClassBuilder<Kind>&)) {
    // Runs once per band kind, on the first call to that kind's StaticClass, and the same
    // reference is returned on every later call. The lambda uses name, parent and publish only
    // during that first call. C++ makes this first initialisation happen once even when several
    // threads race to it.
    static const EngineClass& cls = [&]() -> const EngineClass& {
        // Static so the returned reference outlives the lambda. The parent pointer chains this
        // kind to its base's class, for example TppTitleBand to TppReportBand, then TppBasicBand,
        // then TppCustomBand.
        static EngineClass info(QString::fromLatin1(name), &parent);
        reportengine::ClassBuilder<Kind> builder(info);
        // The kind is marked creatable before publish adds its properties, which go onto the same
        // builder.
        builder.Creatable();
        publish(builder);
        return info;
    }();
    return cls;
}

// BottomOffset and PrintPosition travel as the band's lengths in thousandths of a millimetre.
template <class Kind>
void PublishPlacement(reportengine::ClassBuilder<Kind>& builder) {
    // The getters and setters are TppBand's, so any Kind derived from TppBand can share this
    // publisher. Both properties are marked NotStored.
    builder.Property(QStringLiteral("BottomOffset"), &TppBand::BottomOffset, &TppBand::SetBottomOffset)
        .NotStored()
        .Property(QStringLiteral("PrintPosition"), &TppBand::PrintPosition, &TppBand::SetPrintPosition)
        .NotStored();
}

// PrintHeight is published with phStatic as its default value.
template <class Kind>
void PublishPrintHeight(reportengine::ClassBuilder<Kind>& builder) {
    builder
        .EnumProperty(QStringLiteral("PrintHeight"),
                      reportengine::EngineEnumType<TppPrintHeightType>("TppPrintHeightType"), &TppBand::PrintHeight,
                      &TppBand::SetPrintHeight)
        .Default(phStatic);
}

// The accessors are taken from Kind itself, so this compiles only for kinds that have the page
// rules; here those are the header and footer bands. Both rules default to 1.
template <class Kind>
void PublishPageRules(reportengine::ClassBuilder<Kind>& builder) {
    builder.Property(QStringLiteral("PrintOnFirstPage"), &Kind::PrintOnFirstPage, &Kind::SetPrintOnFirstPage)
        .Default(1)
        .Property(QStringLiteral("PrintOnLastPage"), &Kind::PrintOnLastPage, &Kind::SetPrintOnLastPage)
        .Default(1);
}

// The placement properties plus PrintHeight. Used directly by the column header and group bands,
// and through PublishReportBand and PublishDetail by the title, summary and detail bands.
template <class Kind>
void PublishPlacedBand(reportengine::ClassBuilder<Kind>& builder) {
    PublishPlacement(builder);
    PublishPrintHeight(builder);
}

// The title and summary bands get NewPage, which defaults to 0, on top of the placed-band
// properties.
template <class Kind>
void PublishReportBand(reportengine::ClassBuilder<Kind>& builder) {
    PublishPlacedBand(builder);
    builder.Property(QStringLiteral("NewPage"), &Kind::NewPage, &Kind::SetNewPage).Default(0);
}

// A header has the full placement, print height and first/last page rules.
void PublishHeader(reportengine::ClassBuilder<TppHeaderBand>& builder) {
    PublishPlacedBand(builder);
    PublishPageRules(builder);
}

// The footer publishes no BottomOffset or PrintPosition: TppFooterBand::PositionBand computes its
// place from the page bottom and its own height.
void PublishFooter(reportengine::ClassBuilder<TppFooterBand>& builder) {
    PublishPrintHeight(builder);
    PublishPageRules(builder);
}

// BandsPerRecord defaults to 1, ColumnTraversal to ctTopToBottom, and PrintCount to 0, the same
// value the constructor sets.
void PublishDetail(reportengine::ClassBuilder<TppDetailBand>& builder) {
    builder
        .Property(QStringLiteral("BandsPerRecord"), &TppDetailBand::BandsPerRecord, &TppDetailBand::SetBandsPerRecord)
        .Default(1)
        .EnumProperty(QStringLiteral("ColumnTraversal"),
                      reportengine::EngineEnumType<TppColumnTraversalType>("TppColumnTraversalType"),
                      &TppDetailBand::ColumnTraversal, &TppDetailBand::SetColumnTraversal)
        .Default(ctTopToBottom)
        .Property(QStringLiteral("PrintCount"), &TppBand::PrintCount, &TppBand::SetPrintCount)
        .Default(0);
    PublishPlacedBand(builder);
}

// Only PageSetting has a published default (psAll). Setting ValidPages also switches PageSetting
// to psPageList, so the order in which a stream applies these two can change the result.
void PublishPageStyle(reportengine::ClassBuilder<TppPageStyle>& builder) {
    builder
        .EnumProperty(QStringLiteral("PageSetting"),
                      reportengine::EngineEnumType<TppPageSettingType>("TppPageSettingType"),
                      &TppPageStyle::PageSetting, &TppPageStyle::SetPageSetting)
        .Default(psAll)
        .Property(QStringLiteral("SinglePage"), &TppPageStyle::SinglePage, &TppPageStyle::SetSinglePage)
        .Property(QStringLiteral("StartPage"), &TppPageStyle::StartPage, &TppPageStyle::SetStartPage)
        .Property(QStringLiteral("EndPage"), &TppPageStyle::EndPage, &TppPageStyle::SetEndPage)
        .Property(QStringLiteral("ValidPages"), &TppPageStyle::ValidPages, &TppPageStyle::SetValidPages);
}

// Constructed during static initialisation of this unit. Each kind is registered at start-up, and
// each is unregistered again when the program ends.
struct BandKindRegistration {
    BandKindRegistration() {
        // Each StaticClass call here also forces that kind's lazy class build through
        // BandKindClass, before it is registered.
        for (const EngineClass* cls : Classes()) reportengine::RegisterClass(*cls);
    }
    ~BandKindRegistration() {
        for (const EngineClass* cls : Classes()) reportengine::UnregisterClass(*cls);
    }
    // Builds a new vector on every call, so the constructor and destructor walk the same ten
    // kinds. The four base classes below are not registered here; they appear only as parents.
    static std::vector<const EngineClass*> Classes() {
        return {&TppHeaderBand::StaticClass(),       &TppFooterBand::StaticClass(),
                &TppTitleBand::StaticClass(),        &TppSummaryBand::StaticClass(),
                &TppColumnHeaderBand::StaticClass(), &TppColumnFooterBand::StaticClass(),
                &TppDetailBand::StaticClass(),       &TppPageStyle::StaticClass(),
                &TppGroupHeaderBand::StaticClass(),  &TppGroupFooterBand::StaticClass()};
    }
};

// A namespace-scope object whose constructor and destructor do the registration.
const BandKindRegistration bandKindRegistration;

// A function-local static, built on first use, so the info exists before the registration object
// hands it over.
const reportengine::EnumTypeInfo& ColumnTraversalTypeInfo() {
    static const reportengine::EnumTypeInfo info{QStringLiteral("TppColumnTraversalType"),
                                                 reportengine::EnumNames<TppColumnTraversalType>()};
    return info;
}

// The band unit's enumerated type, found by name.
struct ColumnTraversalRegistration {
    // Registered under the name the info carries, and unregistered by that same name.
    ColumnTraversalRegistration() { RegisterEnumType(ColumnTraversalTypeInfo().name, ColumnTraversalTypeInfo()); }
    ~ColumnTraversalRegistration() { UnregisterEnumType(ColumnTraversalTypeInfo().name); }
};
const ColumnTraversalRegistration columnTraversalRegistration;

}  // namespace

// The base classes get no published properties and are not marked creatable. Each one is built
// straight from its name and its parent's class.
const EngineClass& TppBasicBand::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppBasicBand"), &TppCustomBand::StaticClass());
    return cls;
}

const EngineClass& TppPageBand::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppPageBand"), &TppBasicBand::StaticClass());
    return cls;
}

const EngineClass& TppReportBand::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppReportBand"), &TppBasicBand::StaticClass());
    return cls;
}

const EngineClass& TppGroupBand::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppGroupBand"), &TppCustomBand::StaticClass());
    return cls;
}

// Each concrete kind links to its base's StaticClass and has its own publisher. Header and footer
// sit under TppPageBand; title and summary sit under TppReportBand.
const EngineClass& TppHeaderBand::StaticClass() {
    return BandKindClass<TppHeaderBand>("TppHeaderBand", TppPageBand::StaticClass(), &PublishHeader);
}
const EngineClass& TppFooterBand::StaticClass() {
    return BandKindClass<TppFooterBand>("TppFooterBand", TppPageBand::StaticClass(), &PublishFooter);
}
const EngineClass& TppTitleBand::StaticClass() {
    return BandKindClass<TppTitleBand>("TppTitleBand", TppReportBand::StaticClass(), &PublishReportBand<TppTitleBand>);
}
const EngineClass& TppSummaryBand::StaticClass() {
    return BandKindClass<TppSummaryBand>("TppSummaryBand", TppReportBand::StaticClass(),
                                         &PublishReportBand<TppSummaryBand>);
}
const EngineClass& TppColumnHeaderBand::StaticClass() {
    return BandKindClass<TppColumnHeaderBand>("TppColumnHeaderBand", TppBasicBand::StaticClass(),
                                              &PublishPlacedBand<TppColumnHeaderBand>);
}
const EngineClass& TppColumnFooterBand::StaticClass() {
    // Only PrintHeight is published here. The column footer's top comes from the engine's page
    // bottom in PositionBand.
    return BandKindClass<TppColumnFooterBand>("TppColumnFooterBand", TppBasicBand::StaticClass(),
                                              &PublishPrintHeight<TppColumnFooterBand>);
}
const EngineClass& TppDetailBand::StaticClass() {
    return BandKindClass<TppDetailBand>("TppDetailBand", TppBasicBand::StaticClass(), &PublishDetail);
}
const EngineClass& TppPageStyle::StaticClass() {
    // The page style sits directly under TppBasicBand and publishes only its page-selection
    // properties.
    return BandKindClass<TppPageStyle>("TppPageStyle", TppBasicBand::StaticClass(), &PublishPageStyle);
}
const EngineClass& TppGroupHeaderBand::StaticClass() {
    return BandKindClass<TppGroupHeaderBand>("TppGroupHeaderBand", TppGroupBand::StaticClass(),
                                             &PublishPlacedBand<TppGroupHeaderBand>);
}
const EngineClass& TppGroupFooterBand::StaticClass() {
    return BandKindClass<TppGroupFooterBand>("TppGroupFooterBand", TppGroupBand::StaticClass(),
                                             &PublishPlacedBand<TppGroupFooterBand>);
}

// ---- kinds

void TppPageBand::SetPrintOnFirstPage(bool value) {
    // Without a report the value is dropped entirely, not just left ungenerated. An unchanged
    // value does nothing. A real change resets generation, because which pages carry the band has
    // changed.
    if (!Report() || value == printOnFirstPage_) return;
    printOnFirstPage_ = value;
    ResetReportGeneration();
    PropertyChange();
}

void TppPageBand::SetPrintOnLastPage(bool value) {
    if (!Report() || value == printOnLastPage_) return;
    printOnLastPage_ = value;
    ResetReportGeneration();
    PropertyChange();
}

// Same guards as the page rules: no report or no change means nothing happens. NewPage changes
// where the report breaks, so generation is reset.
void TppReportBand::SetNewPage(bool value) {
    if (!Report() || value == newPage_) return;
    newPage_ = value;
    PropertyChange();
    ResetReportGeneration();
}

// Each GetBandType fills aType and always returns true.
bool TppHeaderBand::GetBandType(TppBandType& aType) const {
    aType = TppBandType::Header;
    return true;
}

bool TppFooterBand::GetBandType(TppBandType& aType) const {
    aType = TppBandType::Footer;
    return true;
}

bool TppTitleBand::GetBandType(TppBandType& aType) const {
    aType = TppBandType::Title;
    return true;
}

bool TppSummaryBand::GetBandType(TppBandType& aType) const {
    aType = TppBandType::Summary;
    return true;
}

// Column headers, column footers and group bands all start with a height of 0.
TppColumnHeaderBand::TppColumnHeaderBand(EngineComponent* owner) : TppBasicBand(owner) { SetmmHeight(0); }

bool TppColumnHeaderBand::GetBandType(TppBandType& aType) const {
    aType = TppBandType::ColumnHeader;
    return true;
}

TppColumnFooterBand::TppColumnFooterBand(EngineComponent* owner) : TppBasicBand(owner) { SetmmHeight(0); }

bool TppColumnFooterBand::GetBandType(TppBandType& aType) const {
    aType = TppBandType::ColumnFooter;
    return true;
}

bool TppPageStyle::GetBandType(TppBandType& aType) const {
    aType = TppBandType::PageStyle;
    return true;
}

// ---- the page style's pages

TppPageStyle::TppPageStyle(EngineComponent* owner) : TppBasicBand(owner) {}

// True only while the main report is printing; the page-style setters refuse all changes during
// that time.
bool TppPageStyle::ReportPrinting() const { return Report() && Report()->MainReportPrinting(); }

// Shared by the four scalar setters. It ignores the call while printing or when the value is
// unchanged; otherwise it stores the value, announces the change and resets generation.
template <class T>
void TppPageStyle::Change(T& field, const T& value) {
    if (ReportPrinting() || field == value) return;
    field = value;
    PropertyChange();
    ResetReportGeneration();
}

void TppPageStyle::SetPageSetting(TppPageSettingType value) { Change(pageSetting_, value); }
void TppPageStyle::SetSinglePage(int value) { Change(singlePage_, value); }
void TppPageStyle::SetStartPage(int value) { Change(startPage_, value); }
void TppPageStyle::SetEndPage(int value) { Change(endPage_, value); }

// Lists are compared by their text, so a list with the same lines counts as unchanged. Assign
// copies the lines into pageList_.
void TppPageStyle::SetPageList(const TStrings& value) {
    if (ReportPrinting() || pageList_.Text() == value.Text()) return;
    pageList_.Assign(value);
    PropertyChange();
    ResetReportGeneration();
}

// The string is parsed into pageList_, and pageSetting_ is forced to psPageList without going
// through Change. So setting ValidPages overrides any earlier PageSetting.
void TppPageStyle::SetValidPages(const QString& value) {
    if (ReportPrinting() || value == validPages_) return;
    validPages_ = value;
    ParsePageList(value, pageList_, false);
    pageSetting_ = psPageList;
    PropertyChange();
    ResetReportGeneration();
}

// Under psAll the answer is the band's own Visible(), not simply true. Entries are looked up in
// width-8 form, so page 12 is found only as "      12": six spaces, then 12. The psPageRange test
// is inclusive: 3..5 selects pages 3, 4 and 5, and a start above the end selects none.
bool TppPageStyle::IsPageSelected(int aPageNo) const {
    switch (pageSetting_) {
        case psAll: return Visible();
        case psPageList: return pageList_.IndexOf(QStringLiteral("%1").arg(aPageNo, 8)) >= 0;
        case psSinglePage: return aPageNo == singlePage_;
        case psFirstPage: return aPageNo == 1;
        case psLastPage: {
            const TppEngine* engine = Engine();
            // The page count is trusted only once the first pass is complete. Before that, no page
            // is the last page.
            return engine && engine->FirstPassComplete() && aPageNo == engine->AbsolutePageCount;
        }
        case psPageRange: return startPage_ <= aPageNo && aPageNo <= endPage_;
    }
    return false;
}

// The main report's absolute page number decides, even when this band belongs to a subreport. The
// visibility saved here is put back in EndPass.
void TppPageStyle::StartPass() {
    TppCustomReport* mainReport = CustomReport()->GetMainReport();
    visibleBeforePass_ = Visible();
    const bool selected = IsPageSelected(mainReport->Engine()->AbsolutePageNo);
    if (selected != Visible()) SetVisible(selected);
    TppBasicBand::StartPass();
}

// ---- the detail band

TppDetailBand::TppDetailBand(EngineComponent* owner) : TppBasicBand(owner) {
    // The detail band and the group header both use the long record size. SaveKindState writes
    // extra kind state into the record's kindExtra.
    SetCacheRecordSize(kLongCacheRecordSize);
    // Repeated while records last.
    SetPrintCount(0);
}

// The band engine is destroyed first. std::exchange clears the pipeline before unlinking it, so no
// later Notify can match it. Caches are dumped only when a pipeline was attached.
void TppDetailBand::Dismantle() {
    bandEngine_.reset();
    if (TppDataPipeline* pipeline = std::exchange(dataPipeline_, nullptr)) {
        // Pages generated from the band's records cannot be generated again.
        if (TppCustomReport* report = CustomReport()) report->DumpCaches();
        UnlinkNotify(pipeline);
    }
    TppBasicBand::Dismantle();
}

bool TppDetailBand::GetBandType(TppBandType& aType) const {
    aType = TppBandType::Detail;
    return true;
}

// A band without a pipeline of its own falls back to whatever the base class returns.
TppDataPipeline* TppDetailBand::GetDataPipeline() const {
    return dataPipeline_ ? dataPipeline_ : TppBasicBand::GetDataPipeline();
}

void TppDetailBand::SetDataPipeline(TppDataPipeline* value) {
    // Passing the report's own pipeline returns at once and leaves the band's previous pipeline in
    // place.
    if (value && Report() && value == Report()->ReportDataPipeline()) return;
    if (value == dataPipeline_) return;
    TppDataPipeline* old = dataPipeline_;
    if (old) UnlinkNotify(old);
    dataPipeline_ = value;
    if (dataPipeline_) LinkNotify(dataPipeline_);
    // While reading or loading, only the link changes. The name, the generation reset and the
    // retargeting of components are all skipped.
    if (ComponentState() & (reportengine::csReading | reportengine::csLoading)) return;
    DataPipelineName = value ? value->Name() : QString();
    ResetReportGeneration();
    // The band's data-aware components follow it to the new pipeline.
    for (int i = 0; i < GetObjectCount(); ++i) {
        TppComponent* component = GetObjects(i);
        if (!component->IsDataAware() || !component->ParentDataPipeline()) continue;
        TppDataPipeline* own = component->DataPipeline();
        const bool takes =
            own ? own == old
                : component->DataField().isEmpty() || (value && value->GetFieldIndex(component->DataField()) >= 0);
        if (takes) component->SetDataPipeline(value);
    }
}

void TppDetailBand::SetBandsPerRecord(int value) {
    // Values below 1 are clamped, so 0 or -3 become 1. Generation is reset even when the value did
    // not change.
    bandsPerRecord_ = std::max(value, 1);
    ResetReportGeneration();
}

// The base class is notified first. After that, only the band's own pipeline matters. On
// destroying, caches are dumped and the pointer is dropped; both destroying and a data change
// reset generation.
void TppDetailBand::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppBasicBand::Notify(aCommunicator, aOperation);
    if (aCommunicator != dataPipeline_) return;
    if (aOperation == reportengine::kNotifyDestroying) {
        // Pages generated from the pipeline cannot be generated again.
        if (TppCustomReport* report = CustomReport()) report->DumpCaches();
        dataPipeline_ = nullptr;
    }
    if (aOperation == reportengine::kNotifyDestroying || aOperation == reportengine::kNotifyDataChanged)
        ResetReportGeneration();
}

// ---- group bands

TppGroupBand::TppGroupBand(EngineComponent* owner) : TppCustomBand(owner) { SetmmHeight(0); }

// SetGroup is virtual. For header and footer bands this clears the group's back-pointer to the
// band and unlinks from the group.
void TppGroupBand::Dismantle() {
    SetGroup(nullptr);
    TppCustomBand::Dismantle();
}

// Returns empty without a group or a report. A custom pipeline turns the break field into its
// alias. An empty name falls back to an engine text chosen by break type. The result reads
// caption, then "[index]: ", then the name.
QString TppGroupBand::GetDescription() const {
    if (!group_ || !Report()) return QString();
    QString breakName = group_->BreakName();
    if (auto* pipeline = dynamic_cast<TppCustomDataPipeline*>(group_->DataPipeline()); pipeline && !breakName.isEmpty())
        breakName = pipeline->GetFieldAlias(breakName);
    if (breakName.isEmpty()) breakName = EngineText(group_->BreakType() == btCustomField ? 300 : 301);
    return EngineText(CaptionTextId()) + QStringLiteral("[%1]: ").arg(Report()->IndexOfGroup(group_)) + breakName;
}

void TppGroupBand::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppCustomBand::Notify(aCommunicator, aOperation);
    // The group is going away, so only the pointer is cleared, with no unlink.
    if (aOperation == reportengine::kNotifyDestroying && aCommunicator == group_) group_ = nullptr;
}

// The old group's header is cleared only if it still points to this band, so a header that another
// band has taken since is left alone. The new group is linked and told that this band is its
// header. The footer's SetGroup mirrors this with FooterBand.
void TppGroupHeaderBand::SetGroup(TppGroup* group) {
    TppGroup* old = Group();
    if (old == group) return;
    if (old && old->HeaderBand() == this) old->SetHeaderBand(nullptr);
    if (old) UnlinkNotify(old);
    TppGroupBand::SetGroup(group);
    if (!group) return;
    LinkNotify(group);
    group->SetHeaderBand(this);
}

void TppGroupFooterBand::SetGroup(TppGroup* group) {
    TppGroup* old = Group();
    if (old == group) return;
    if (old && old->FooterBand() == this) old->SetFooterBand(nullptr);
    if (old) UnlinkNotify(old);
    TppGroupBand::SetGroup(group);
    if (!group) return;
    LinkNotify(group);
    group->SetFooterBand(this);
}

bool TppGroupHeaderBand::GetBandType(TppBandType& aType) const {
    aType = TppBandType::GroupHeader;
    return true;
}

// A bitmask that always includes the group-header phase. The page-header phase is added for
// ReprintOnSubsequentPage. The column-header phase is added only with more than one column and
// ReprintOnSubsequentColumn, so two columns plus both flags give three bits.
int TppGroupHeaderBand::PrintConditions() const {
    int kinds = reportengine::kPhaseGroupHeader;
    if (!Group()) return kinds;
    if (Group()->ReprintOnSubsequentPage()) kinds |= reportengine::kPhasePageHeader;
    if (Report() && Report()->ReportColumns() > 1 && Group()->ReprintOnSubsequentColumn())
        kinds |= reportengine::kPhaseColumnHeader;
    return kinds;
}

bool TppGroupFooterBand::GetBandType(TppBandType& aType) const {
    aType = TppBandType::GroupFooter;
    return true;
}

// ---- when and where each kind prints

void TppPageBand::PrepareGenerate() {
    TppEngine* engine = Engine();
    // The first-page rule applies only to absolute page 1.
    const bool firstPageSkipped = !printOnFirstPage_ && engine->AbsolutePageNo == 1;
    bool lastPageSkipped = false;
    // During the first pass the page count is not known yet. The last page is then recognised by
    // the last band being generated or the summary printing. In the second pass it is the page
    // whose number equals the count. Under neither flag, nothing is skipped.
    if (!printOnLastPage_) {
        if (engine->HasRunFlag(reportengine::kRunFirstPass))
            lastPageSkipped = engine->LastBandGenerated() || engine->HasRunFlag(reportengine::kRunSummaryPrinting);
        else if (engine->HasRunFlag(reportengine::kRunSecondPass))
            lastPageSkipped = engine->AbsolutePageNo == engine->AbsolutePageCount;
    }
    if (firstPageSkipped || lastPageSkipped) GenerationComplete = true;
}

// Sits flush on the bottom margin. Example: page height 297000, bottom margin 10000 and band
// height 15000 give PageBottom 287000 and a top of 272000.
void TppFooterBand::PositionBand() {
    TppEngine* engine = Engine();
    const TppPageDef& pageDef = Report()->ReportPageDef();
    PageBottom = pageDef.mmHeight - pageDef.mmMarginBottom;
    StartingPosition = PageBottom - mmHeight();
    PlaceAt(engine->PrintLeft, StartingPosition, engine->PrintRight, StartingPosition + mmHeight());
}

// PageBottom still comes from the page definition, but the band's top is the engine's current page
// bottom, not that value minus the band's height.
void TppColumnFooterBand::PositionBand() {
    TppEngine* engine = Engine();
    const TppPageDef& pageDef = Report()->ReportPageDef();
    PageBottom = pageDef.mmHeight - pageDef.mmMarginBottom;
    StartingPosition = engine->GetPageBottom();
    PlaceAt(engine->PrintLeft, StartingPosition, engine->PrintRight, StartingPosition + mmHeight());
}

// The engine's print rectangle is saved before the band is placed at the top margin, and EndPass
// restores it. The page style is therefore drawn over the page without moving the print position
// of the bands that follow.
void TppPageStyle::PositionBand() {
    TppEngine* engine = Engine();
    savedLeft_ = engine->PrintLeft;
    savedTop_ = engine->PrintTop;
    savedRight_ = engine->PrintRight;
    const TppPageDef& pageDef = Report()->ReportPageDef();
    PageBottom = pageDef.mmHeight - pageDef.mmMarginBottom;
    StartingPosition = pageDef.mmMarginTop;
    PlaceAt(engine->PrintLeft, StartingPosition, engine->PrintRight, StartingPosition + mmHeight());
}

// Unless the band overflows, it is done after one pass. The saved rectangle comes back with zero
// height at the saved top, and SpaceUsed takes this band's PrintBottom.
void TppPageStyle::EndPass() {
    TppBasicBand::EndPass();
    // The page's selection is no setting of the band: a page left out must not hide it on every later run.
    if (Visible() != visibleBeforePass_) SetVisible(visibleBeforePass_);
    if (!OverFlow) GenerationComplete = true;
    TppEngine* engine = Engine();
    engine->SpaceUsed = PrintBottom;
    engine->SetPrintRect(savedLeft_, savedTop_, savedRight_, savedTop_);
}

// Cleared on every run, so NewPage breaks again on the next run.
void TppReportBand::ResetObjects() {
    TppBasicBand::ResetObjects();
    AlreadyPageBreak = false;
}

// The flag is set on every entry. Sequence: the first pass prints the title, and FinishGenerate
// then records the break. The next PrepareGenerate sees NewPage with AlreadyPageBreak, ends the
// band and clears the flag.
void TppTitleBand::PrepareGenerate() {
    TppEngine* engine = Engine();
    engine->IncludeRunFlags(reportengine::kRunTitlePrinting);
    if (NewPage() && AlreadyPageBreak) {
        GenerationComplete = true;
        engine->ExcludeRunFlags(reportengine::kRunTitlePrinting);
    }
}

// The first time with NewPage, the title-printing flag stays set, and OutOfSpace is raised only
// for a visible title.
void TppTitleBand::FinishGenerate() {
    if (NewPage() && !AlreadyPageBreak) {
        // The page ends right after the title.
        AlreadyPageBreak = true;
        if (Visible()) OutOfSpace = true;
    } else {
        Engine()->ExcludeRunFlags(reportengine::kRunTitlePrinting);
    }
}

// The summary-printing flag is cleared again in PageEnded.
void TppSummaryBand::PrepareGenerate() {
    TppEngine* engine = Engine();
    engine->IncludeRunFlags(reportengine::kRunSummaryPrinting);
    // The summary belongs to the last group occurrence, not to a new one.
    TppGroup* controlGroup = engine->ControlGroup();
    // Decremented only on a fresh entry: not after a NewPage break, not in an overflow, not in a
    // partial generation. For example, BreakNo 5 becomes 4.
    if (!(NewPage() && AlreadyPageBreak) && controlGroup && !OverFlow && !PartialGeneration)
        controlGroup->SetBreakNo(controlGroup->BreakNo() - 1);
}

// The first time with NewPage, the band only records the break; a visible band also signals
// OutOfSpace, so positioning waits for the next page.
void TppSummaryBand::PositionBand() {
    if (NewPage() && !AlreadyPageBreak) {
        // The summary starts a page of its own.
        AlreadyPageBreak = true;
        if (Visible()) OutOfSpace = true;
        return;
    }
    TppEngine* engine = Engine();
    const auto* detail = dynamic_cast<const TppDetailBand*>(CustomReport()->GetBand(TppBandType::Detail));
    // Only with several columns and a detail band. Left-to-right traversal widens the rectangle
    // back to the left margin and keeps its right edge. Top-to-bottom traversal found in a later
    // column, for example column 2 of 3, gives OutOfSpace.
    if (Report()->ReportColumns() > 1 && detail) {
        const qint32 leftMargin = Report()->ReportPageDef().mmMarginLeft;
        if (detail->ColumnTraversal() == ctLeftToRight) {
            engine->SetPrintRect(leftMargin, engine->PrintTop, engine->PrintRight, engine->PrintBottom);
        } else if (engine->PrintLeft != leftMargin) {
            // Below the columns, across the page: only once the last column ended.
            OutOfSpace = true;
            return;
        }
    }
    TppReportBand::PositionBand();
}

void TppSummaryBand::PageEnded() {
    if (TppEngine* engine = Engine()) engine->ExcludeRunFlags(reportengine::kRunSummaryPrinting);
}

// ---- the detail band: its band engine

TppDetailBand::~TppDetailBand() = default;

// Returns 0 while no band engine exists, which is until the first ResetObjects.
int TppDetailBand::BandsPerRecordCount() const { return bandEngine_ ? bandEngine_->BandsPerRecordCount : 0; }

// Left-to-right traversal and a dynamic print height exclude each other. Choosing the traversal
// demotes phDynamic to phStatic through the base setter, bypassing the override below, which would
// refuse it.
void TppDetailBand::SetColumnTraversal(TppColumnTraversalType value) {
    columnTraversal_ = value;
    ResetReportGeneration();
    if (value == ctLeftToRight && PrintHeight() == phDynamic) TppBasicBand::SetPrintHeight(phStatic);
}

void TppDetailBand::SetPrintHeight(TppPrintHeightType value) {
    if (value == phDynamic && columnTraversal_ == ctLeftToRight) return;
    TppBasicBand::SetPrintHeight(value);
}

// A new engine is built on every run, and reset destroys the previous one. Left-to-right with
// fewer than two columns still gets the vertical engine. The cast gives both branches of ?: one
// type.
void TppDetailBand::ResetObjects() {
    const bool horizontal = columnTraversal_ == ctLeftToRight && Report() && Report()->ReportColumns() >= 2;
    bandEngine_.reset(horizontal ? static_cast<TppDetailBandEngine*>(new TppHorizontalBandEngine())
                                 : new TppVerticalBandEngine());
    bandEngine_->SetBand(this);
    bandEngine_->ResetObjects();
}

// Before ResetObjects has built an engine, Generate and PageEnded do nothing.
void TppDetailBand::Generate() {
    if (bandEngine_) bandEngine_->Generate();
}

void TppDetailBand::PageEnded() {
    if (bandEngine_) bandEngine_->PageEnded();
}

// memcpy moves the four bytes of the count without any alignment demand on kindExtra.
void TppDetailBand::SaveKindState(CacheRecord& record) const {
    const qint32 count = BandsPerRecordCount();
    std::memcpy(record.kindExtra, &count, sizeof count);
}

void TppDetailBand::RestoreKindState(const CacheRecord& record) {
    qint32 count = 1;
    std::memcpy(&count, record.kindExtra, sizeof count);
    // Without an engine the stored count is read and then dropped.
    if (bandEngine_) bandEngine_->BandsPerRecordCount = count;
}

// ---- group bands

TppGroupHeaderBand::TppGroupHeaderBand(EngineComponent* owner) : TppGroupBand(owner) {
    // The long record leaves room for the two break flags that SaveKindState adds.
    SetCacheRecordSize(kLongCacheRecordSize);
}

// Generation starts true so that the first occurrence prints. The column-break flag and, before
// any page, the page-break flag start true. CheckForcedBreaks then adds no break ahead of the
// first group.
void TppGroupHeaderBand::ResetObjects() {
    TppGroupBand::ResetObjects();
    Generation = SaveGeneration = true;
    AlreadyColumnBreak = true;
    TppEngine* engine = Engine();
    AlreadyPageBreak = !engine || engine->AbsolutePageNo == 0;
}

// A group header without a group never prints.
void TppGroupHeaderBand::PrepareGenerate() {
    TppEngine* engine = Engine();
    TppGroup* group = Group();
    if (!group) {
        GenerationComplete = true;
        return;
    }
    // Only a new occurrence saves the group's keep-together state.
    if (Generation) group->SaveKeepTogetherState();
    const bool pageReprint = engine->HasPhase(reportengine::kPhasePageHeader) && group->ReprintOnSubsequentPage() &&
                             engine->AbsolutePageNo >= group->FirstPageNo();
    const bool laterColumn =
        engine->AbsolutePageNo > group->FirstPageNo() ||
        (engine->AbsolutePageNo == group->FirstPageNo() && engine->CurrentColumn > group->FirstColumn());
    const bool columnReprint =
        engine->HasPhase(reportengine::kPhaseColumnHeader) && group->ReprintOnSubsequentColumn() && laterColumn;
    // Reprints happen only after the occurrence's own header is done. Example: the group began on
    // page 2, column 0; now on page 2, column 1, in the column-header phase with
    // ReprintOnSubsequentColumn set, laterColumn is true and the header reprints. Otherwise it
    // prints for a new occurrence or an overflow, unless HasRunFlag reports the title/summary
    // mask.
    const bool reprint = !Generation && (pageReprint || columnReprint);
    bool prints = reprint;
    if (!reprint)
        prints = !engine->HasRunFlag(reportengine::kRunTitlePrinting | reportengine::kRunSummaryPrinting) &&
                 (Generation || OverFlow);
    if (!prints) GenerationComplete = true;
}

void TppGroupHeaderBand::PositionBand() {
    TppGroupBand::PositionBand();
    TppEngine* engine = Engine();
    TppGroup* group = Group();
    // A new group's header that finds no room goes to the next page, which is then the new page it asks for.
    if (OutOfSpace && Generation && !OverFlow && group && group->NewPage()) AlreadyPageBreak = true;
    // Forced breaks are checked only when the band fits and no page break has been taken yet.
    if (!OutOfSpace && !AlreadyPageBreak) CheckForcedBreaks();
    // Once it fits, a new occurrence, or the title phase, records where the group began. These are
    // the page and column that the reprint tests in PrepareGenerate compare against.
    if (!OutOfSpace && (Generation || engine->HasPhase(reportengine::kPhaseTitle)) && !OverFlow) {
        group->SetFirstPageNo(engine->AbsolutePageNo);
        group->SetFirstColumn(engine->CurrentColumn);
        engine->CatchUpRecord();
    }
}

// Checked in priority order: a group's new column, its new page, then the column threshold and the
// page threshold. Example: PageBottom 280000 and StartingPosition 260000 leave 20000, so a
// threshold of 25000 forces the break. Without columns, only the page rules apply.
void TppGroupHeaderBand::CheckForcedBreaks() {
    const TppGroup* group = Group();
    const bool columns = Report()->ReportColumns() > 1;
    const qint32 roomLeft = PageBottom - StartingPosition;
    const auto breakBefore = [this](bool& already) {
        already = true;
        OutOfSpace = true;
    };
    if (columns && AlreadyColumnBreak) return;
    if (columns && Generation && group->NewColumn()) breakBefore(AlreadyColumnBreak);
    else if (Generation && group->NewPage()) breakBefore(AlreadyPageBreak);
    else if (columns && roomLeft < group->mmNewColumnThreshold()) breakBefore(AlreadyColumnBreak);
    else if (roomLeft < group->mmNewPageThreshold()) breakBefore(AlreadyPageBreak);
}

// The group-break event fires only on the first pass of a new occurrence, never when continuing an
// overflow or a partial generation.
void TppGroupHeaderBand::StartPass() {
    if (Generation && !OverFlow && !PartialGeneration && Group()) Group()->DoBeforeGroupBreak();
    TppGroupBand::StartPass();
}

void TppGroupHeaderBand::BeforeGenerateObjects() {
    if (Generation && !OverFlow && !PartialGeneration && Group()) Group()->DoBeforeHeader();
    TppGroupBand::BeforeGenerateObjects();
}

// Only a header that printed in full ends the occurrence's start. The break flags are cleared
// then, so the next occurrence can force breaks again.
void TppGroupHeaderBand::EndPass() {
    TppGroupBand::EndPass();
    if (!Generation || OverFlow || OutOfSpace) return;
    Generation = false;
    if (Group()) Group()->SetBreaking(false);
    AlreadyPageBreak = false;
    AlreadyColumnBreak = false;
}

// The two flags follow the base's state, as single bytes in kindExtra[0] and [1].
void TppGroupHeaderBand::SaveKindState(CacheRecord& record) const {
    TppGroupBand::SaveKindState(record);
    record.kindExtra[0] = AlreadyPageBreak;
    record.kindExtra[1] = AlreadyColumnBreak;
}

void TppGroupHeaderBand::RestoreKindState(const CacheRecord& record) {
    TppGroupBand::RestoreKindState(record);
    AlreadyPageBreak = record.kindExtra[0];
    AlreadyColumnBreak = record.kindExtra[1];
}

// Footers start idle. Their Generation is off until a group break sets it.
void TppGroupFooterBand::ResetObjects() {
    TppGroupBand::ResetObjects();
    Generation = SaveGeneration = false;
}

// A footer prints when its group is breaking or in the summary phase. Otherwise it is complete,
// unless an overflow is still in progress.
void TppGroupFooterBand::PrepareGenerate() {
    if (Generation) return;
    if (Engine()->HasPhase(reportengine::kPhaseSummary)) return;
    if (!OverFlow) GenerationComplete = true;
}

// Unlike the header's events, this one does not check Generation; it is skipped only for overflow
// and partial passes.
void TppGroupFooterBand::BeforeGenerateObjects() {
    if (!OverFlow && !PartialGeneration && Group()) Group()->DoBeforeFooter();
    TppGroupBand::BeforeGenerateObjects();
}

// After a full print, the footer closes its group's break through EndBreak.
void TppGroupFooterBand::EndPass() {
    TppGroupBand::EndPass();
    if (!Generation || OverFlow || OutOfSpace) return;
    Generation = false;
    if (Group()) Group()->EndBreak();
}

// Applies only to the group at index 0, after its footer printed in the group-footer phase with
// data still left. In that case the engine is told to advance to the next record.
void TppGroupFooterBand::FinishGenerate() {
    TppEngine* engine = Engine();
    if (Group() && Report()->IndexOfGroup(Group()) == 0 && !OutOfSpace && !engine->AllDataTraversed() &&
        engine->HasPhase(reportengine::kPhaseGroupFooter))
        engine->SetAdvanceRecord(true);
}
