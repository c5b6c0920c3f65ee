// The band engines.
#include "reportengine/core/ppBandsEngine.h"

#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppReport.h"

#include <algorithm>

using reportengine::EngineClass;
using namespace reportengine;

// Class descriptors: the band engine descends from TppCommunicator; the vertical and horizontal
// engines descend from the detail engine.
const EngineClass& TppBandEngine::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppBandEngine"), &TppCommunicator::StaticClass());
    return cls;
}

const EngineClass& TppDetailBandEngine::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppDetailBandEngine"), &TppBandEngine::StaticClass());
    return cls;
}

const EngineClass& TppVerticalBandEngine::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppVerticalBandEngine"), &TppDetailBandEngine::StaticClass());
    return cls;
}

const EngineClass& TppHorizontalBandEngine::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppHorizontalBandEngine"), &TppDetailBandEngine::StaticClass());
    return cls;
}

// ---- TppBandEngine

TppBandEngine::TppBandEngine() : TppCommunicator(nullptr) {}

TppBandEngine::~TppBandEngine() = default;

// Linking to the band makes its destruction reach Notify, which clears band_.
void TppBandEngine::SetBand(TppCustomBand* band) {
    if (band_) UnlinkNotify(band_);
    band_ = band;
    if (band_) LinkNotify(band_);
}

void TppBandEngine::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppCommunicator::Notify(aCommunicator, aOperation);
    // Generate and ResetObjects check band_, so a destroyed band turns them into no-ops.
    if (aOperation == kNotifyDestroying && aCommunicator == band_) band_ = nullptr;
}

TppEngine* TppBandEngine::PageGenerator() const { return band_ ? band_->Engine() : nullptr; }

// PlaceAt is protected; the friend declaration lets engines end a placement of their own.
void TppBandEngine::PlaceBand(qint32 left, qint32 top, qint32 right, qint32 bottom) {
    band_->PlaceAt(left, top, right, bottom);
}

// The page generator is checked along with the band, since every step below reaches it.
void TppBandEngine::Generate() {
    if (!band_ || !PageGenerator()) return;
    StartGeneration();
    // The qualified calls here and below run TppCustomBand's own step, not an override the band's
    // kind may have, so an engine step can defer to the band's default.
    band_->TppCustomBand::Generate();
    EndGeneration();
}

void TppBandEngine::ResetObjects() {
    if (band_) band_->TppCustomBand::ResetObjects();
}

void TppBandEngine::ApplyPrintPosition() { band_->TppCustomBand::ApplyPrintPosition(); }
void TppBandEngine::EndPass() { band_->TppCustomBand::EndPass(); }
void TppBandEngine::AfterGenerateObjects() { band_->TppCustomBand::AfterGenerateObjects(); }
void TppBandEngine::BeforeGenerateObjects() { band_->TppCustomBand::BeforeGenerateObjects(); }
void TppBandEngine::StartPass() { band_->TppCustomBand::StartPass(); }
void TppBandEngine::PositionBand() { band_->TppCustomBand::PositionBand(); }
void TppBandEngine::AdvancePrintPosition() { band_->TppCustomBand::AdvancePrintPosition(); }

// ---- TppDetailBandEngine

void TppDetailBandEngine::SetBand(TppCustomBand* band) {
    // A null band is accepted and simply unlinks the current one.
    if (band && !dynamic_cast<TppDetailBand*>(band))
        throw EVediduRizererError(QStringLiteral("TppDetailBandEngine.SetBand: Band must be a TppDetailBand."));
    TppBandEngine::SetBand(band);
}

// SetBand admits only TppDetailBand, so this cast holds while a band is set.
TppDetailBand* TppDetailBandEngine::DetailBand() const { return static_cast<TppDetailBand*>(band_); }

void TppDetailBandEngine::ResetObjects() {
    TppBandEngine::ResetObjects();
    // Each record starts its run of bands anew.
    BandsPerRecordCount = 1;
}

void TppDetailBandEngine::StartPass() {
    band_->DoBeforePrint();
    // A hidden band never reaches BeforeGenerateObjects, where the record normally catches up, so
    // it catches up here. BeforePrint fires before components are reset, and before SyncsRecord is
    // consulted at all.
    if (!band_->Visible()) PageGenerator()->CatchUpRecord();
    for (int i = 0; i < band_->GetObjectCount(); ++i) band_->GetObjects(i)->InitGeneration();
}

void TppDetailBandEngine::BeforeGenerateObjects() {
    // BeforeGenerate sees the record positioned, after its traversal was announced.
    PageGenerator()->CatchUpRecord();
    band_->DoBeforeGenerate();
}

void TppDetailBandEngine::ApplyPrintPosition() {
    // A print position applies only until the page generator records a printed detail; later
    // detail bands follow one another.
    if (!PageGenerator()->FirstDetailPrinted()) TppBandEngine::ApplyPrintPosition();
}

void TppDetailBandEngine::AfterGenerateObjects() {
    TppEngine* engine = PageGenerator();
    // The band completes here only when it is not overflowing and the data is exhausted.
    if (!band_->OverFlow && engine->AllDataTraversed()) band_->GenerationComplete = true;
    engine->SetFirstDetailPrinted(true);
    // A record that found no room and printed nothing is no content: the page it moves to must not count as
    // progress, or a record taller than any page would turn pages for ever.
    if (!engine->HasPageContent() && !(band_->OutOfSpace && band_->SpaceUsed <= 0)) engine->SetHasPageContent(true);
    band_->DoAfterGenerate();
}

void TppDetailBandEngine::EndPass() {
    TppBandEngine::EndPass();
    TppEngine* engine = PageGenerator();
    if (!band_->OverFlow && !band_->OutOfSpace) {
        // A record prints BandsPerRecord times before the page generator steps on. For example,
        // with 3 the band prints three passes for one record. Passes that overflowed or found no
        // room do not count.
        if (BandsPerRecordCount < DetailBand()->BandsPerRecord()) {
            ++BandsPerRecordCount;
        } else {
            engine->StepToNextRecord();
            BandsPerRecordCount = 1;
        }
        // An active group footer phase stops the details, so the footer can print.
        if (engine->AllDataTraversed() || engine->HasPhase(kPhaseGroupFooter)) band_->GenerationComplete = true;
    }
    if (band_->GenerationComplete) return;
    // With AutoStop, the first complete pass ends the data.
    if (!band_->OverFlow && band_->CustomReport()->AutoStop && band_->Count == 1) {
        band_->GenerationComplete = true;
        engine->MarkDataExhausted();
    } else if (band_->PrintTimes() == 3 && band_->Count == band_->PrintCount()) {
        // The page ends after PrintCount detail bands.
        band_->OutOfSpace = true;
    }
}

// ---- TppHorizontalBandEngine

void TppHorizontalBandEngine::StartGeneration() { startingLeft_ = PageGenerator()->PrintLeft; }

void TppHorizontalBandEngine::StartPass() {
    TppDetailBandEngine::StartPass();
    TppEngine* engine = PageGenerator();
    if (!engine->FirstDetailPrinted()) {
        // Columns cycle across the row. With 3 columns, passes go to 0, 1, 2, then back to 0 on a
        // new row.
        column_ = 0;
    } else if (column_ + 1 < band_->CustomReport()->Columns()) {
        ++column_;
    } else {
        // A new row below the last one, which may stand below its column headers.
        column_ = 0;
        // The new row starts below the lower of the page generator's top and the last row's top,
        // by the band's height plus its bottom offset.
        const qint32 top = std::max(engine->PrintTop, band_->PrintTop) + band_->mmHeight() + band_->mmBottomOffset();
        engine->SetPrintRect(engine->PrintLeft, top, engine->PrintRight, std::max(engine->PrintBottom, top));
    }
    // CurrentColumn is 1-based.
    engine->CurrentColumn = column_ + 1;
    // A column's headers print the first time it is used on the page.
    if (!engine->GetColumnBegun(column_)) PrintColumnHeader(column_);
}

void TppHorizontalBandEngine::PositionBand() {
    TppEngine* engine = PageGenerator();
    band_->PageBottom = engine->GetPageBottom() - band_->mmBottomOffset();
    band_->StartingPosition = engine->PrintTop;
    // A column not yet begun starts below the column headers about to print in it, so their space
    // is added.
    if (!engine->GetColumnBegun(column_))
        for (TppCustomBand* header : engine->GetBandList(TppEngine::kListColumnHeader))
            band_->StartingPosition += header->SpaceUsed;
    // The height is always the design height here, whatever PrintHeight says.
    const qint32 bottom = band_->StartingPosition + band_->mmHeight();
    if (band_->Visible() && bottom > band_->PageBottom) {
        band_->OutOfSpace = true;
        return;
    }
    PlaceBand(engine->ColumnLeft(column_), band_->StartingPosition, engine->PrintRight, bottom);
}

void TppHorizontalBandEngine::AfterGenerateObjects() {
    TppEngine* engine = PageGenerator();
    engine->SetColumnBegun(column_, true);
    // No further row fits: this column is done on the page.
    if (band_->Visible() && band_->mmHeight() + band_->PrintBottom > band_->PageBottom) PrintColumnFooter(column_);
    TppDetailBandEngine::AfterGenerateObjects();
}

void TppHorizontalBandEngine::AdvancePrintPosition() {
    // Only the first column of a row uses vertical space; the others share its height, and
    // StartPass moves the rectangle when a new row begins.
    if (column_ != 0) {
        band_->SpaceUsed = 0;
        return;
    }
    band_->SpaceUsed = band_->mmHeight() + band_->mmBottomOffset();
    PageGenerator()->SpaceUsed += band_->SpaceUsed;
}

void TppHorizontalBandEngine::EndGeneration() {
    // The page generator resumes at the original left, below the last row.
    PageGenerator()->SetPrintRect(startingLeft_, band_->PrintBottom, band_->PrintRight, band_->PrintBottom);
}

void TppHorizontalBandEngine::PageEnded() {
    TppEngine* engine = PageGenerator();
    // No footers print while the title or summary prints before any detail.
    if (!engine || (engine->HasRunFlag(kRunTitlePrinting | kRunSummaryPrinting) && !engine->FirstDetailPrinted()))
        return;
    const int columns = band_->CustomReport()->Columns();
    for (int column = 0; column < columns; ++column)
        if (engine->GetColumnBegun(column) && !engine->GetColumnDone(column)) PrintColumnFooter(column);
}

void TppHorizontalBandEngine::PrintColumnHeader(int column) {
    // The report's start-column step runs before the headers generate.
    band_->CustomReport()->DoStartColumn();
    GenerateInColumn(TppEngine::kListColumnHeader, column, kPhaseColumnHeader);
}

void TppHorizontalBandEngine::PrintColumnFooter(int column) {
    TppEngine* engine = PageGenerator();
    engine->CurrentColumn = column + 1;
    GenerateInColumn(TppEngine::kListColumnFooter, column, kPhaseColumnFooter);
    // The column is marked done so PageEnded does not close it again.
    band_->CustomReport()->DoEndColumn();
    engine->SetColumnDone(column, true);
}

void TppHorizontalBandEngine::GenerateInColumn(int list, int column, int phase) {
    TppEngine* engine = PageGenerator();
    // The page generator's rectangle and used space are saved and restored around the column
    // bands, so they do not move the detail flow.
    const qint32 left = engine->PrintLeft, top = engine->PrintTop, right = engine->PrintRight,
                 bottom = engine->PrintBottom;
    const qint32 spaceUsed = engine->SpaceUsed;
    // The phase is included only while these bands generate, so their PassesDone phase check
    // passes only here.
    engine->IncludePhases(phase);
    engine->SetPrintRect(engine->ColumnLeft(column), top, right, bottom);
    for (TppCustomBand* band : engine->GetBandList(list)) band->Generate();
    engine->SetPrintRect(left, top, right, bottom);
    engine->SpaceUsed = spaceUsed;
    engine->ExcludePhases(phase);
}
