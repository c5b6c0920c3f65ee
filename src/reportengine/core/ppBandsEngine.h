// The detail band's band engines: TppBandEngine runs a band's pass loop with steps of its own,
// TppDetailBandEngine adds the record a pass with its stop rules, TppVerticalBandEngine places the records one
// below the other and TppHorizontalBandEngine side by side across the report's columns.
#pragma once

#include "reportengine/core/ppComm.h"

class TppCustomBand;
class TppDetailBand;
class TppEngine;
class TppPage;

class TppBandEngine : public TppCommunicator {
    REPORTENGINE_CLASS(TppBandEngine)
public:
    TppBandEngine();

    TppCustomBand* Band() const { return band_; }
    virtual void SetBand(TppCustomBand* band);

    // The band's pass loop, between the start and the end of this engine's generation.
    virtual void Generate();
    // Before every report run.
    virtual void ResetObjects();
    virtual void PageEnded() {}

    // ---- the steps of a pass; each does what the band itself would unless an engine replaces it
    virtual void ApplyPrintPosition();
    virtual void EndGeneration() {}
    virtual void EndPass();
    virtual void AfterGenerateObjects();
    virtual void StartGeneration() {}
    virtual void BeforeGenerateObjects();
    virtual void StartPass();
    virtual void PositionBand();
    virtual void AdvancePrintPosition();

    void Notify(TppCommunicator* aCommunicator, int aOperation) override;

protected:
    ~TppBandEngine() override;
    TppEngine* PageGenerator() const;
    // The band's rectangle on the page.
    void PlaceBand(qint32 left, qint32 top, qint32 right, qint32 bottom);

    TppCustomBand* band_ = nullptr;
};

// A record a pass (BandsPerRecord passes a record), stopping at group breaks, at the end of the data, after
// PrintCount bands on a page, or after one band when the report stops by itself.
class TppDetailBandEngine : public TppBandEngine {
    REPORTENGINE_CLASS(TppDetailBandEngine)
public:
    using TppBandEngine::TppBandEngine;

    // Refuses every band but a detail band.
    void SetBand(TppCustomBand* band) override;
    TppDetailBand* DetailBand() const;
    void ResetObjects() override;
    // Passes of the current record so far, from 1.
    int BandsPerRecordCount = 1;

    // Only the page's first detail band goes to its print position.
    void ApplyPrintPosition() override;
    void EndPass() override;
    void AfterGenerateObjects() override;
    void BeforeGenerateObjects() override;
    void StartPass() override;

protected:
    ~TppDetailBandEngine() override = default;
};

class TppVerticalBandEngine : public TppDetailBandEngine {
    REPORTENGINE_CLASS(TppVerticalBandEngine)
public:
    using TppDetailBandEngine::TppDetailBandEngine;

protected:
    ~TppVerticalBandEngine() override = default;
};

// Records left to right across the columns, a new row below when the last column is filled; every column
// started on a page gets the report's column header above its first record and its column footer at the
// latest when the page ends. The band keeps its design height whatever its PrintHeight.
class TppHorizontalBandEngine : public TppDetailBandEngine {
    REPORTENGINE_CLASS(TppHorizontalBandEngine)
public:
    using TppDetailBandEngine::TppDetailBandEngine;

    int CurrentColumn() const { return column_; }
    void PageEnded() override;
    void EndGeneration() override;
    void AfterGenerateObjects() override;
    void StartGeneration() override;
    void StartPass() override;
    void PositionBand() override;
    void AdvancePrintPosition() override;

protected:
    ~TppHorizontalBandEngine() override = default;

private:
    void PrintColumnHeader(int column);
    void PrintColumnFooter(int column);
    // Generates a band of the given list in the column, leaving the page generator's rectangle as it was.
    void GenerateInColumn(int list, int column, int phase);

    qint32 startingLeft_ = 0;
    // The column the band is in, from 0.
    int column_ = 0;
};
