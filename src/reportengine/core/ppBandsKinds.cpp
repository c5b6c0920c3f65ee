// The band kinds.
#include "reportengine/core/ppBandsKinds.h"

#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDB.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// A creatable kind registered by name for streaming.
template <class Kind>
const EngineClass& BandKindClass(const char* name, const EngineClass& parent) {
    static const EngineClass& cls = [&]() -> const EngineClass& {
        static EngineClass info(QString::fromLatin1(name), &parent);
        reportengine::ClassBuilder<Kind>(info).Creatable();
        return info;
    }();
    return cls;
}

struct BandKindRegistration {
    BandKindRegistration() {
        for (const EngineClass* cls : Classes()) reportengine::RegisterClass(*cls);
    }
    ~BandKindRegistration() {
        for (const EngineClass* cls : Classes()) reportengine::UnregisterClass(*cls);
    }
    static std::vector<const EngineClass*> Classes() {
        return {&TppHeaderBand::StaticClass(),       &TppFooterBand::StaticClass(),
                &TppTitleBand::StaticClass(),        &TppSummaryBand::StaticClass(),
                &TppColumnHeaderBand::StaticClass(), &TppColumnFooterBand::StaticClass(),
                &TppDetailBand::StaticClass(),       &TppPageStyle::StaticClass(),
                &TppGroupHeaderBand::StaticClass(),  &TppGroupFooterBand::StaticClass()};
    }
};

const BandKindRegistration bandKindRegistration;

}  // namespace

const EngineClass& TppCustomBand::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppCustomBand"), &TppBand::StaticClass());
    return cls;
}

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

const EngineClass& TppHeaderBand::StaticClass() {
    return BandKindClass<TppHeaderBand>("TppHeaderBand", TppPageBand::StaticClass());
}
const EngineClass& TppFooterBand::StaticClass() {
    return BandKindClass<TppFooterBand>("TppFooterBand", TppPageBand::StaticClass());
}
const EngineClass& TppTitleBand::StaticClass() {
    return BandKindClass<TppTitleBand>("TppTitleBand", TppReportBand::StaticClass());
}
const EngineClass& TppSummaryBand::StaticClass() {
    return BandKindClass<TppSummaryBand>("TppSummaryBand", TppReportBand::StaticClass());
}
const EngineClass& TppColumnHeaderBand::StaticClass() {
    return BandKindClass<TppColumnHeaderBand>("TppColumnHeaderBand", TppBasicBand::StaticClass());
}
const EngineClass& TppColumnFooterBand::StaticClass() {
    return BandKindClass<TppColumnFooterBand>("TppColumnFooterBand", TppBasicBand::StaticClass());
}
const EngineClass& TppDetailBand::StaticClass() {
    return BandKindClass<TppDetailBand>("TppDetailBand", TppBasicBand::StaticClass());
}
const EngineClass& TppPageStyle::StaticClass() {
    return BandKindClass<TppPageStyle>("TppPageStyle", TppBasicBand::StaticClass());
}
const EngineClass& TppGroupHeaderBand::StaticClass() {
    return BandKindClass<TppGroupHeaderBand>("TppGroupHeaderBand", TppGroupBand::StaticClass());
}
const EngineClass& TppGroupFooterBand::StaticClass() {
    return BandKindClass<TppGroupFooterBand>("TppGroupFooterBand", TppGroupBand::StaticClass());
}

// ---- kinds

void TppPageBand::SetPrintOnFirstPage(bool value) {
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

void TppReportBand::SetNewPage(bool value) {
    if (!Report() || value == newPage_) return;
    newPage_ = value;
    PropertyChange();
    ResetReportGeneration();
}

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

// ---- the detail band

TppDetailBand::TppDetailBand(EngineComponent* owner) : TppBasicBand(owner) {
    // Repeated while records last.
    SetPrintCount(0);
}

void TppDetailBand::Dismantle() {
    SetDataPipeline(nullptr);
    TppBasicBand::Dismantle();
}

bool TppDetailBand::GetBandType(TppBandType& aType) const {
    aType = TppBandType::Detail;
    return true;
}

TppDataPipeline* TppDetailBand::GetDataPipeline() const {
    return dataPipeline_ ? dataPipeline_ : TppBasicBand::GetDataPipeline();
}

void TppDetailBand::SetDataPipeline(TppDataPipeline* value) {
    if (value && Report() && value == Report()->ReportDataPipeline()) return;
    if (value == dataPipeline_) return;
    if (dataPipeline_) UnlinkNotify(dataPipeline_);
    dataPipeline_ = value;
    if (dataPipeline_) LinkNotify(dataPipeline_);
    ResetReportGeneration();
}

void TppDetailBand::SetBandsPerRecord(int value) {
    bandsPerRecord_ = std::max(value, 1);
    ResetReportGeneration();
}

void TppDetailBand::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppBasicBand::Notify(aCommunicator, aOperation);
    if (aCommunicator != dataPipeline_) return;
    if (aOperation == reportengine::kNotifyDestroying) dataPipeline_ = nullptr;
    if (aOperation == reportengine::kNotifyDestroying || aOperation == reportengine::kNotifyDataChanged)
        ResetReportGeneration();
}

// ---- group bands

TppGroupBand::TppGroupBand(EngineComponent* owner) : TppCustomBand(owner) { SetmmHeight(0); }

void TppGroupBand::Dismantle() {
    SetGroup(nullptr);
    TppCustomBand::Dismantle();
}

void TppGroupBand::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppCustomBand::Notify(aCommunicator, aOperation);
    if (aOperation == reportengine::kNotifyDestroying && aCommunicator == group_) group_ = nullptr;
}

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
