// The band kinds a report holds: page header and footer, title and summary, column header and footer, the
// detail band, the page style and the group header and footer; each knows its kind, name and default height.
#pragma once

#include "reportengine/core/ppBandsCustom.h"

// A band that leaves its report when it goes.
class TppBasicBand : public TppCustomBand {
    REPORTENGINE_CLASS(TppBasicBand)
public:
    explicit TppBasicBand(reportengine::EngineComponent* owner) : TppCustomBand(owner) {}

protected:
    ~TppBasicBand() override = default;
};

// Page header and footer: they may skip the first or the last page.
class TppPageBand : public TppBasicBand {
    REPORTENGINE_CLASS(TppPageBand)
public:
    explicit TppPageBand(reportengine::EngineComponent* owner) : TppBasicBand(owner) {}
    bool PrintOnFirstPage() const { return printOnFirstPage_; }
    void SetPrintOnFirstPage(bool value);
    bool PrintOnLastPage() const { return printOnLastPage_; }
    void SetPrintOnLastPage(bool value);
    bool IsColumnBand() const override { return false; }

protected:
    ~TppPageBand() override = default;
    // Skips the first or the last page when asked to.
    void PrepareGenerate() override;

private:
    bool printOnFirstPage_ = true;
    bool printOnLastPage_ = true;
};

class TppHeaderBand : public TppPageBand {
    REPORTENGINE_CLASS(TppHeaderBand)
public:
    explicit TppHeaderBand(reportengine::EngineComponent* owner) : TppPageBand(owner) {}
    bool GetBandType(TppBandType& aType) const override;
    QString GetUserName() const override { return QStringLiteral("Header"); }

protected:
    ~TppHeaderBand() override = default;
    bool SyncsRecord() const override { return true; }
};

// Always as high as it was made: its print height cannot change.
class TppFooterBand : public TppPageBand {
    REPORTENGINE_CLASS(TppFooterBand)
public:
    explicit TppFooterBand(reportengine::EngineComponent* owner) : TppPageBand(owner) {}
    bool GetBandType(TppBandType& aType) const override;
    QString GetUserName() const override { return QStringLiteral("Footer"); }
    void SetPrintHeight(TppPrintHeightType) override {}

protected:
    ~TppFooterBand() override = default;
    // At the foot of the page, in the room the page bottom keeps free; it never runs out of space.
    void PositionBand() override;
};

// Title and summary: they may take a page of their own.
class TppReportBand : public TppBasicBand {
    REPORTENGINE_CLASS(TppReportBand)
public:
    explicit TppReportBand(reportengine::EngineComponent* owner) : TppBasicBand(owner) {}
    bool NewPage() const { return newPage_; }
    void SetNewPage(bool value);
    bool IsColumnBand() const override { return false; }
    void ResetObjects() override;
    // The forced page break before or after the band has happened.
    bool AlreadyPageBreak = false;

protected:
    ~TppReportBand() override = default;
    void SaveKindState(CacheRecord& record) const override { record.kindFlag = AlreadyPageBreak; }
    void RestoreKindState(const CacheRecord& record) override { AlreadyPageBreak = record.kindFlag; }

private:
    bool newPage_ = false;
};

class TppTitleBand : public TppReportBand {
    REPORTENGINE_CLASS(TppTitleBand)
public:
    explicit TppTitleBand(reportengine::EngineComponent* owner) : TppReportBand(owner) {}
    bool GetBandType(TppBandType& aType) const override;
    QString GetUserName() const override { return QStringLiteral("Title"); }

protected:
    ~TppTitleBand() override = default;
    bool SyncsRecord() const override { return true; }
    void PrepareGenerate() override;
    void FinishGenerate() override;
};

class TppSummaryBand : public TppReportBand {
    REPORTENGINE_CLASS(TppSummaryBand)
public:
    explicit TppSummaryBand(reportengine::EngineComponent* owner) : TppReportBand(owner) {}
    bool GetBandType(TppBandType& aType) const override;
    QString GetUserName() const override { return QStringLiteral("Summary"); }
    void PageEnded() override;

protected:
    ~TppSummaryBand() override = default;
    void PrepareGenerate() override;
    void PositionBand() override;
};

class TppColumnHeaderBand : public TppBasicBand {
    REPORTENGINE_CLASS(TppColumnHeaderBand)
public:
    explicit TppColumnHeaderBand(reportengine::EngineComponent* owner);
    bool GetBandType(TppBandType& aType) const override;
    QString GetUserName() const override { return QStringLiteral("ColumnHeader"); }

protected:
    ~TppColumnHeaderBand() override = default;
    bool SyncsRecord() const override { return true; }
};

class TppColumnFooterBand : public TppBasicBand {
    REPORTENGINE_CLASS(TppColumnFooterBand)
public:
    explicit TppColumnFooterBand(reportengine::EngineComponent* owner);
    bool GetBandType(TppBandType& aType) const override;
    QString GetUserName() const override { return QStringLiteral("ColumnFooter"); }
    void SetPrintHeight(TppPrintHeightType) override {}

protected:
    ~TppColumnFooterBand() override = default;
    // Directly above the page footers.
    void PositionBand() override;
    void AfterGenerateObjects() override {}
};

// Prints once a record; it may take a pipeline of its own instead of the report's.
class TppDetailBand : public TppBasicBand {
    REPORTENGINE_CLASS(TppDetailBand)
public:
    explicit TppDetailBand(reportengine::EngineComponent* owner);
    bool GetBandType(TppBandType& aType) const override;
    QString GetUserName() const override { return QStringLiteral("Detail"); }
    int DefaultPrintTimes() const override { return 2; }
    // Its own pipeline when it has one, else the report's.
    TppDataPipeline* GetDataPipeline() const override;
    TppDataPipeline* DataPipeline() const { return dataPipeline_; }
    // The report's own pipeline is refused.
    void SetDataPipeline(TppDataPipeline* value);
    int BandsPerRecord() const { return bandsPerRecord_; }
    // Below 1 becomes 1.
    void SetBandsPerRecord(int value);
    void Notify(TppCommunicator* aCommunicator, int aOperation) override;
    void ResetObjects() override;

protected:
    ~TppDetailBand() override = default;
    void Dismantle() override;
    // A record a pass: the record is caught up before the band prints and stepped on after it.
    void StartPass() override;
    void BeforeGenerateObjects() override;
    void AfterGenerateObjects() override;
    void EndPass() override;
    // Only the page's first detail band goes to its print position.
    void ApplyPrintPosition() override;
    void SaveKindState(CacheRecord& record) const override;
    void RestoreKindState(const CacheRecord& record) override;

private:
    TppDataPipeline* dataPipeline_ = nullptr;
    int bandsPerRecord_ = 1;
    int bandsPerRecordCount_ = 1;
};

// The page's background, printed from the top margin before the page headers.
class TppPageStyle : public TppBasicBand {
    REPORTENGINE_CLASS(TppPageStyle)
public:
    explicit TppPageStyle(reportengine::EngineComponent* owner) : TppBasicBand(owner) {}
    bool GetBandType(TppBandType& aType) const override;
    QString GetUserName() const override { return QStringLiteral("PageStyle"); }
    bool IsColumnBand() const override { return false; }
    TppDataPipeline* GetDataPipeline() const override { return nullptr; }

protected:
    ~TppPageStyle() override = default;
    bool SyncsRecord() const override { return true; }
    // The page's background: from the top margin, taking no room from the bands that follow.
    void PositionBand() override;
    void EndPass() override;

private:
    qint32 savedLeft_ = 0, savedTop_ = 0, savedRight_ = 0;
};

// A band of a group; it joins the group as its header or footer.
class TppGroupBand : public TppCustomBand {
    REPORTENGINE_CLASS(TppGroupBand)
public:
    explicit TppGroupBand(reportengine::EngineComponent* owner);
    TppGroup* GetGroup() const override { return group_; }
    TppGroup* Group() const { return group_; }
    virtual void SetGroup(TppGroup* group) { group_ = group; }
    // Streams hold the band inside its group, which it joins as it is read (ppClassGroupStream.cpp).
    reportengine::EngineComponent* GetParentComponent() const override;
    void SetParentComponent(reportengine::EngineComponent* parent) override;
    // Set when the group has just broken: the band prints for the new value.
    bool Generation = false;
    bool SaveGeneration = false;
    void Notify(TppCommunicator* aCommunicator, int aOperation) override;

protected:
    ~TppGroupBand() override = default;
    void Dismantle() override;
    void SaveKindState(CacheRecord& record) const override { record.kindFlag = Generation; }
    void RestoreKindState(const CacheRecord& record) override { Generation = record.kindFlag; }

private:
    TppGroup* group_ = nullptr;
};

class TppGroupHeaderBand : public TppGroupBand {
    REPORTENGINE_CLASS(TppGroupHeaderBand)
public:
    explicit TppGroupHeaderBand(reportengine::EngineComponent* owner);
    bool GetBandType(TppBandType& aType) const override;
    // Also in the page header phase when the group reprints on later pages.
    int PrintConditions() const override;
    void SetGroup(TppGroup* group) override;
    bool AlreadyPageBreak = false;
    bool AlreadyColumnBreak = false;
    void ResetObjects() override;

protected:
    ~TppGroupHeaderBand() override = default;
    void PrepareGenerate() override;
    // After the base placement, the group's page rules may end the page first.
    void PositionBand() override;
    void StartPass() override;
    void BeforeGenerateObjects() override;
    void EndPass() override;
    void SaveKindState(CacheRecord& record) const override;
    void RestoreKindState(const CacheRecord& record) override;
};

class TppGroupFooterBand : public TppGroupBand {
    REPORTENGINE_CLASS(TppGroupFooterBand)
public:
    explicit TppGroupFooterBand(reportengine::EngineComponent* owner) : TppGroupBand(owner) {}
    bool GetBandType(TppBandType& aType) const override;
    void SetGroup(TppGroup* group) override;
    void ResetObjects() override;

protected:
    ~TppGroupFooterBand() override = default;
    void PrepareGenerate() override;
    void BeforeGenerateObjects() override;
    void EndPass() override;
    // The outermost group's footer owes the step to the next record.
    void FinishGenerate() override;
};
