// TppBandedReport and TppReport: the report that makes its missing bands before a job, hands page requests to
// its engine, caches every page's starting state and publishes the pages it generates.
#pragma once

#include "reportengine/core/ppReport.h"

class TppBandedReport : public TppCustomReport {
    REPORTENGINE_CLASS(TppBandedReport)
public:
    explicit TppBandedReport(reportengine::EngineComponent* owner) : TppCustomReport(owner) {}

    // The default bands for a report without any, a detail band, and a header and footer for every group.
    void CreateRequiredBands() override;
    void StartJob() override;

protected:
    ~TppBandedReport() override = default;
};

class TppReport : public TppBandedReport {
    REPORTENGINE_CLASS(TppReport)
public:
    explicit TppReport(reportengine::EngineComponent* owner);

    TppCacheManager* CacheManager() const { return cacheManager_; }
    // The publisher keeps every final page, so that any page is shown again without generating it.
    bool CachePages() const { return cachePages_; }
    void SetCachePages(bool value);

    void PrintToDevices() override;
    // Generates what the request asks for; a failure leaves the engine ready for the next request.
    void PageRequest(TppPublisher* Sender, TppPageRequest* aPageRequest) override;
    void Cancel() override;
    void SendPage() override;
    void StartGeneration() override;

protected:
    ~TppReport() override = default;

private:
    void AbandonRequest();

    TppCacheManager* cacheManager_;
    bool cachePages_ = false;
};
