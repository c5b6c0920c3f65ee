// The band kinds a report holds: page header and footer, title and summary, column header and footer, the
// detail band, the page style and the group header and footer; each knows its kind, name and default height.
#pragma once

#include "reportengine/core/ppBandsCustom.h"
#include "reportengine/core/ppBandsEngine.h"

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

REPORTENGINE_ENUM(TppColumnTraversalType, ctTopToBottom, ctLeftToRight)

// Prints once a record through its band engine; it may take a pipeline of its own instead of the report's.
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
    // The engine's passes of the current record; 0 without an engine.
    int BandsPerRecordCount() const;
    TppColumnTraversalType ColumnTraversal() const { return columnTraversal_; }
    // Left to right keeps the band static.
    void SetColumnTraversal(TppColumnTraversalType value);
    // Refuses phDynamic while the records run left to right.
    void SetPrintHeight(TppPrintHeightType value) override;
    TppBandEngine* BandEngine() const { return bandEngine_.get(); }
    // The pipeline's name as a definition gave it, resolved after loading; what older definitions named.
    QString DataPipelineName;
    QString DataSource;
    // Streaming: the pipeline by name ("DataPipeline", looked for before the other properties are read), and
    // older definitions' properties read and dropped.
    void ReadState(reportengine::ComponentReader& reader) override;
    void DefineProperties(reportengine::Filer& filer) override;
    void ResolvePipelineReferences(TppDataPipelineList* aList) override;
    void ReplacePipeline(TppDataPipeline* aNewPipeline, const QString& aOldUserName) override;
    void Notify(TppCommunicator* aCommunicator, int aOperation) override;
    // A new band engine: across the columns for left-to-right traversal of several columns, else down the page.
    void ResetObjects() override;
    void Generate() override;
    void PageEnded() override;

protected:
    ~TppDetailBand() override;
    void Dismantle() override;
    // The steps of a pass are the band engine's.
    void StartPass() override { bandEngine_->StartPass(); }
    void PositionBand() override { bandEngine_->PositionBand(); }
    void ApplyPrintPosition() override { bandEngine_->ApplyPrintPosition(); }
    void BeforeGenerateObjects() override { bandEngine_->BeforeGenerateObjects(); }
    void AfterGenerateObjects() override { bandEngine_->AfterGenerateObjects(); }
    void AdvancePrintPosition() override { bandEngine_->AdvancePrintPosition(); }
    void EndPass() override { bandEngine_->EndPass(); }
    void SaveKindState(CacheRecord& record) const override;
    void RestoreKindState(const CacheRecord& record) override;

private:
    TppDataPipeline* dataPipeline_ = nullptr;
    int bandsPerRecord_ = 1;
    TppColumnTraversalType columnTraversal_ = ctTopToBottom;
    reportengine::EnginePtr<TppDetailBandEngine> bandEngine_;
};

// The page's background, printed from the top margin before the page headers, on the pages its setting selects.
class TppPageStyle : public TppBasicBand {
    REPORTENGINE_CLASS(TppPageStyle)
public:
    explicit TppPageStyle(reportengine::EngineComponent* owner);
    bool GetBandType(TppBandType& aType) const override;
    QString GetUserName() const override { return QStringLiteral("PageStyle"); }
    bool IsColumnBand() const override { return false; }
    TppDataPipeline* GetDataPipeline() const override { return nullptr; }

    // ---- which pages; none of these change while the report prints
    TppPageSettingType PageSetting() const { return pageSetting_; }
    void SetPageSetting(TppPageSettingType value);
    int SinglePage() const { return singlePage_; }
    void SetSinglePage(int value);
    int StartPage() const { return startPage_; }
    void SetStartPage(int value);
    int EndPage() const { return endPage_; }
    void SetEndPage(int value);
    const QString& ValidPages() const { return validPages_; }
    // Parsed into PageList ("1,3,5-12"); the setting becomes psPageList.
    void SetValidPages(const QString& value);
    // Page numbers formatted "%8d", sorted, once each.
    const TStrings& PageList() const { return pageList_; }
    void SetPageList(const TStrings& value);
    // Whether the style prints on the page (an absolute page number).
    bool IsPageSelected(int aPageNo) const;

protected:
    ~TppPageStyle() override = default;
    bool SyncsRecord() const override { return true; }
    // Visible on the selected pages only.
    void StartPass() override;
    // The page's background: from the top margin, taking no room from the bands that follow.
    void PositionBand() override;
    void EndPass() override;

private:
    bool ReportPrinting() const;
    // Stores and announces a changed setting.
    template <class T>
    void Change(T& field, const T& value);

    TppPageSettingType pageSetting_ = psAll;
    int singlePage_ = 0, startPage_ = 0, endPage_ = 0;
    QString validPages_;
    TStringList pageList_;
    qint32 savedLeft_ = 0, savedTop_ = 0, savedRight_ = 0;
    bool visibleBeforePass_ = true;
};

// A band of a group; it joins the group as its header or footer.
class TppGroupBand : public TppCustomBand {
    REPORTENGINE_CLASS(TppGroupBand)
public:
    explicit TppGroupBand(reportengine::EngineComponent* owner);
    virtual qint32 CaptionTextId() const = 0;
    TppGroup* GetGroup() const override { return group_; }
    TppGroup* Group() const { return group_; }
    virtual void SetGroup(TppGroup* group) { group_ = group; }
    // Streams hold the band inside its group, which it joins as it is read (ppClassGroupStream.cpp).
    reportengine::EngineComponent* GetParentComponent() const override;
    void SetParentComponent(reportengine::EngineComponent* parent) override;
    // The kind's caption, the group's number and what it breaks on; empty without group or report.
    QString GetDescription() const;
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
    qint32 CaptionTextId() const override { return 192; }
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
    // After the base placement, the group's page and column rules may end the page or column first.
    void PositionBand() override;
    void StartPass() override;
    void BeforeGenerateObjects() override;
    void EndPass() override;
    void SaveKindState(CacheRecord& record) const override;
    void RestoreKindState(const CacheRecord& record) override;

private:
    // A new column or page for the group, or too little room left for its thresholds.
    void CheckForcedBreaks();
};

class TppGroupFooterBand : public TppGroupBand {
    REPORTENGINE_CLASS(TppGroupFooterBand)
public:
    explicit TppGroupFooterBand(reportengine::EngineComponent* owner) : TppGroupBand(owner) {}
    qint32 CaptionTextId() const override { return 191; }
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
