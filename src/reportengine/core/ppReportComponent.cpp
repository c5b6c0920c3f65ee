// The banded report and the report component.
#include "reportengine/core/ppReportComponent.h"

#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppPage.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

const reportengine::ClassRegistration<TppReport> reportClassRegistration;

}  // namespace

const EngineClass& TppBandedReport::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppBandedReport"), &TppCustomReport::StaticClass());
    return cls;
}

const EngineClass& TppReport::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppReport"), &TppBandedReport::StaticClass());
        reportengine::ClassBuilder<TppReport>(info).Creatable();
        return info;
    }();
    return cls;
}

// ---- TppBandedReport

void TppBandedReport::CreateRequiredBands() {
    CreateDefaultBands();
    EngineComponent* owner = Owner() ? Owner() : this;
    if (!GetBand(TppBandType::Detail)) (new TppDetailBand(owner))->SetReport(this);
    for (int i = 0; i < GetGroupCount(); ++i) {
        TppGroup* group = GetGroups(i);
        if (!group->HeaderBand()) (new TppGroupHeaderBand(owner))->SetGroup(group);
        if (!group->FooterBand()) (new TppGroupFooterBand(owner))->SetGroup(group);
    }
}

void TppBandedReport::StartJob() {
    CreateRequiredBands();
    TppCustomReport::StartJob();
}

// ---- TppReport

TppReport::TppReport(EngineComponent* owner) : TppBandedReport(owner), cacheManager_(new TppCacheManager(this)) {
    TppEngine* engine = Engine();
    engine->OnGetLastCachedPage = [this] { return cacheManager_->LastCachedPage(); };
    engine->OnResetPageCache = [this] { cacheManager_->Reset(); };
    engine->OnRestorePageState = [this](int aPageNo) { cacheManager_->RestorePage(aPageNo); };
    engine->OnSavePageState = [this](int aPageNo) { cacheManager_->SavePage(aPageNo); };
}

void TppReport::SetCachePages(bool value) {
    if (Printing() || value == cachePages_) return;
    cachePages_ = value;
    SetModified(true);
    Reset();
}

void TppReport::PrintToDevices() {
    if (!Engine()->Stopped()) Publisher()->SetCachePages(cachePages_);
    TppBandedReport::PrintToDevices();
}

void TppReport::AbandonRequest() {
    TppEngine* engine = Engine();
    engine->SetPrinting(false);
    engine->ForgetPages();
    SetPrinting(false);
}

void TppReport::PageRequest(TppPublisher* Sender, TppPageRequest* aPageRequest) {
    TppBandedReport::PageRequest(Sender, aPageRequest);
    TppEngine* engine = Engine();
    SetPrinting(true);
    engine->GetPage()->SetPrinterSetup(PrinterSetup());
    engine->GetPage()->SourceProducer = this;
    try {
        engine->ServePageRequest(aPageRequest);
    } catch (const EPrintError&) {
        AbandonRequest();
        throw;
    } catch (const std::exception& error) {
        // Any other failure stops the job as a generation failure naming its cause.
        try {
            HandlePrintException(error);
        } catch (...) {
            AbandonRequest();
            throw;
        }
    }
    // Pages are forgotten while the report still prints, so that closing its pipelines does not undo the
    // job's cancel.
    if (engine->Stopped()) engine->ForgetPages();
    SetPrinting(false);
    if (engine->GenerateComplete() && engine->AbsolutePageCount == 0 && NoDataBehaviors().Contains(ndBlankPage)) {
        Cancel();
        Reset();
    }
}

void TppReport::Cancel() {
    TppBandedReport::Cancel();
    Engine()->SetStop(true);
}

void TppReport::SendPage() { Publisher()->PublishPage(*Engine()->GetPage()); }

void TppReport::StartGeneration() {
    std::vector<TppDataPipeline*> pipelines;
    GetDataPipelines(pipelines);
    for (TppDataPipeline* pipeline : pipelines) pipeline->ResetTraversal(pipelines);
    TppBandedReport::StartGeneration();
    if (DataPipeline() && DataPipeline()->Active()) DataPipeline()->First();
}
