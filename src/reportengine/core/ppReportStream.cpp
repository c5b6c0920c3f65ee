// TppCustomReport in streams: its published properties, the column width and pipeline name as defined
// properties, its bands and groups inside it, the pipeline resolved by name after loading, the conversion of
// older definitions, and the transfer of a whole definition from another report.
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberParse.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDBList.h"
#include "reportengine/core/ppMemo.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppUtils.h"
#include "reportengine/core/ppUtilsReader.h"
#include "reportengine/core/ppUtilsUnits.h"

using reportengine::ComponentReader;
using reportengine::ComponentWriter;
using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Definitions below this version get AutoStop derived from whether they have a pipeline.
constexpr int kVersionAutoStop = 4100;
// Definitions below this version store lengths in report units and are converted to thousandths of
// a millimetre.
constexpr int kVersionUnitsLengths = 3000;

// Registers a handler member under a name. The template deduces the handler type, so one helper
// serves every event member passed to it.
template <class Handler>
reportengine::ClassBuilder<TppCustomReport>& Event(reportengine::ClassBuilder<TppCustomReport>& builder,
                                                   const char* name, Handler TppCustomReport::*member) {
    return builder.Member(QLatin1String(name), member);
}

}  // namespace

// The class is described once, in a static local lambda. info is itself static, so the returned
// reference stays valid. The defaults set here are AutoStop 1, Columns 1, PageLimit 0, PassSetting
// psOnePass, SaveAsTemplate 0 and Units utInches. NoDataBehaviors is streamed as a set through its
// bit value.
const EngineClass& TppCustomReport::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        using R = TppCustomReport;
        static EngineClass info(QStringLiteral("TppCustomReport"), &TppProducer::StaticClass());
        reportengine::ClassBuilder<R> builder(info);
        builder.Member(QStringLiteral("AutoStop"), &R::AutoStop)
            .Default(1)
            .Property(QStringLiteral("Columns"), &R::Columns, &R::SetColumns)
            .Default(1)
            // Streamed in thousandths of a millimetre.
            .Property(QStringLiteral("ColumnPositions"), &R::mmColumnPositions, &R::SetmmColumnPositions)
            // Streamed as "mmColumnWidth".
            .Property(QStringLiteral("ColumnWidth"), &R::ColumnWidth, &R::SetColumnWidth)
            .NotStored()
            .Property(QStringLiteral("DataPipeline"), &R::DataPipeline, &R::SetDataPipeline)
            .SetProperty(
                QStringLiteral("NoDataBehaviors"),
                reportengine::EngineEnumType<TppNoDataBehaviorType>("TppNoDataBehaviorType"),
                [](const R& report) { return int(report.NoDataBehaviors().Bits()); },
                [](R& report, int bits) { report.SetNoDataBehaviors(TppNoDataBehaviors::FromBits(quint32(bits))); })
            .Default(kDefaultNoDataBehaviors.Bits());
        // The eight start and end events are registered by name through Event. OnNoData,
        // OnPrintingComplete and OnSaveText follow in the chain below.
        for (const auto& [name, member] :
             {std::pair{"OnEndColumn", &R::OnEndColumn}, std::pair{"OnEndFirstPass", &R::OnEndFirstPass},
              std::pair{"OnEndPage", &R::OnEndPage}, std::pair{"OnEndSecondPass", &R::OnEndSecondPass},
              std::pair{"OnStartColumn", &R::OnStartColumn}, std::pair{"OnStartFirstPass", &R::OnStartFirstPass},
              std::pair{"OnStartPage", &R::OnStartPage}, std::pair{"OnStartSecondPass", &R::OnStartSecondPass}})
            Event(builder, name, member);
        builder.Member(QStringLiteral("OnNoData"), &R::OnNoData)
            .Member(QStringLiteral("OnPrintingComplete"), &R::OnPrintingComplete)
            .Member(QStringLiteral("OnSaveText"), &R::OnSaveText)
            .Property(QStringLiteral("PageLimit"), &R::PageLimit, &R::SetPageLimit)
            .Default(0)
            .EnumProperty(QStringLiteral("PassSetting"),
                          reportengine::EngineEnumType<TppPassSettingType>("TppPassSettingType"), &R::PassSetting,
                          &R::SetPassSetting)
            .Default(psOnePass)
            .Property(QStringLiteral("PrinterSetup"), &R::PrinterSetup, &R::SetPrinterSetup)
            .Member(QStringLiteral("SaveAsTemplate"), &R::SaveAsTemplate)
            .Default(0)
            .Property(QStringLiteral("Template"), &R::Template, &R::SetTemplate)
            .EnumProperty(QStringLiteral("Units"), reportengine::EngineEnumType<TppUnitType>("TppUnitType"), &R::Units,
                          &R::SetUnits)
            .Default(utInches);
        return info;
    }();
    return cls;
}

// ---- properties the stream carries

float TppCustomReport::ColumnWidth() const { return ConvertFromMMThousandths(mmColumnWidth_, units_); }

// While reading, the width is in old report units and cannot be converted yet, so it is kept for
// Convert. Otherwise it is converted to thousandths of a millimetre using the current units and
// printer.
void TppCustomReport::SetColumnWidth(float value) {
    if (ComponentState() & reportengine::csReading) {
        oldColumnWidth_ = value;
        return;
    }
    SetmmColumnWidth(ConvertToMMThousandths(units_, reportengine::kHorizontal, GetPrinter(), value));
}

// Rebuilds the thousandths list only when the unit text has changed since the last sync. While
// reading or loading, the list is returned untouched, so the streamed values are not overwritten.
reportengine::EngineStrings* TppCustomReport::mmColumnPositions() const {
    if (IsReadingOrLoadingReport() || columnPositions_.ToStringList() == syncedColumnPositions_)
        return mmColumnPositions_.get();
    // Records the synced text before rebuilding, so an unchanged list skips the rebuild on the
    // next call.
    syncedColumnPositions_ = columnPositions_.ToStringList();
    TStringList& lines = mmColumnPositions_->Lines();
    lines.Clear();
    for (int i = 0; i < columnPositions_.Count(); ++i) {
        double position = 0;
        const bool number = TryReadLength(columnPositions_.Get(i), position);
        // Text that parses as a length becomes an integer in thousandths. Any other entry is
        // copied verbatim, so the two lists keep the same count.
        lines.Add(number ? QString::number(
                               ConvertToMMThousandths(units_, reportengine::kHorizontal, GetPrinter(), float(position)))
                         : columnPositions_.Get(i));
    }
    return mmColumnPositions_.get();
}

// While reading or loading, converting to unit text waits until Loaded calls
// ColumnPositionsFromMM, when the units are known.
void TppCustomReport::SetmmColumnPositions(reportengine::EngineStrings* value) {
    mmColumnPositions_->Assign(value);
    if (!IsReadingOrLoadingReport()) ColumnPositionsFromMM();
}

// Each line that parses as an integer of thousandths becomes a length text in the current units. A
// line such as "1.5" or "abc" fails toInt and is kept as it stands.
void TppCustomReport::ColumnPositionsFromMM() {
    const TStringList& lines = mmColumnPositions_->Lines();
    TStringList positions;
    for (int i = 0; i < lines.Count(); ++i) {
        bool number = false;
        const int value = lines.Get(i).trimmed().toInt(&number);
        positions.Add(number ? LengthText(ConvertFromMMThousandths(value, units_)) : lines.Get(i));
    }
    SetColumnPositions(positions);
    // Marks the new unit text as synced, so the next mmColumnPositions call returns the
    // thousandths list without rebuilding it.
    syncedColumnPositions_ = columnPositions_.ToStringList();
}

// Copies the given template's contents into the report's own template object and does not keep the
// pointer.
void TppCustomReport::SetTemplate(TppReportTemplate* value) { template_->Assign(value); }

// The bands and groups are copied before iterating, so a proc that changes either list does not
// disturb the loop. Bands that belong to a group are skipped here.
void TppCustomReport::GetChildren(const std::function<void(EngineComponent*)>& proc, EngineComponent* root) {
    // Group bands are written inside their groups.
    const std::vector<TppBand*> bands = bands_;
    for (TppBand* band : bands)
        if (!band->GetGroup()) proc(band);
    const std::vector<TppGroup*> groups = groups_;
    for (TppGroup* group : groups) proc(group);
    GetStreamChildren(proc, root);
}

// The column width is streamed as a length compared against the ancestor's when there is one.
// DataPipelineName is written only when the pipeline differs from the ancestor's, or, with no
// ancestor, when a pipeline is set. UserName is read and dropped. An unrecognised RulerUnits
// identifier leaves the units unchanged.
void TppCustomReport::DefineProperties(reportengine::Filer& filer) {
    TppProducer::DefineProperties(filer);
    const auto* ancestor = dynamic_cast<const TppCustomReport*>(filer.Ancestor());
    DefineLength(filer, QStringLiteral("mmColumnWidth"), mmColumnWidth_,
                 ancestor ? std::optional<qint32>(ancestor->mmColumnWidth_) : std::nullopt,
                 [this](qint32 value) { mmColumnWidth_ = value; });
    const QString pipelineName = dataPipeline_ ? dataPipeline_->Name() : QString();
    const bool pipelineDiffers = ancestor ? ancestor->dataPipeline_ != dataPipeline_ : dataPipeline_ != nullptr;
    filer.DefineProperty(
        QStringLiteral("DataPipelineName"), [this](ComponentReader& reader) { DataPipelineName = reader.ReadString(); },
        [pipelineName](ComponentWriter& writer) { writer.WriteString(pipelineName); }, pipelineDiffers);
    filer.DefineProperty(
        QStringLiteral("UserName"), [](ComponentReader& reader) { reader.ReadString(); }, nullptr, false);
    filer.DefineProperty(
        QStringLiteral("RulerUnits"),
        [this](ComponentReader& reader) {
            static const std::pair<const char*, TppUnitType> kRulerUnits[] = {
                {"utPixels", utScreenPixels}, {"utInches", utInches}, {"utMillimeters", utMillimeters}};
            const QString ident = reader.ReadIdent();
            for (const auto& [name, unit] : kRulerUnits)
                if (ident.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) SetUnits(unit);
        },
        nullptr, false);
}

// The DataPipeline identifier is kept as a name before the producer reads the rest, because the
// pipeline can only be looked up after loading.
void TppCustomReport::ReadState(ComponentReader& reader) {
    DataPipelineName = TppHReaderUtils::ReadIdentValue(reader, QStringLiteral("DataPipeline"));
    TppProducer::ReadState(reader);
}

// Master pipelines are resolved first. The report's pipeline is then set by name only if none is
// set yet and a name was read; an unknown name leaves it null. Bands and groups resolve against
// the same list.
void TppCustomReport::ResolvePipelineReferences() {
    TppDataPipelineList list(this);
    for (int i = 0; i < list.Count(); ++i) list.GetPipeline(i)->ResolveMasterDataPipeline(&list);
    if (!dataPipeline_ && !DataPipelineName.isEmpty())
        if (TppDataPipeline* pipeline = list.FindPipeline(DataPipelineName)) SetDataPipeline(pipeline);
    for (TppBand* band : bands_) band->ResolvePipelineReferences(&list);
    for (TppGroup* group : groups_) group->ResolvePipelineReferences(&list);
}

// Pipelines are resolved first. Decimal separators are localised only when the locale does not use
// a dot. The printer setup and producer finish loading before ColumnPositionsFromMM, which at that
// point converts the streamed thousandths into unit text.
void TppCustomReport::Loaded() {
    ResolvePipelineReferences();
    if (FormatSettings.DecimalSeparator != u'.') {
        LocalizeDecimalSeparators(mmColumnPositions_->Lines());
        for (TppBand* band : bands_)
            for (int i = 0; i < band->GetObjectCount(); ++i)
                if (auto* memo = dynamic_cast<TppCustomMemo*>(band->GetObjects(i)))
                    LocalizeDecimalSeparators(memo->GetTabStopPositions());
    }
    PrinterSetup()->Loaded();
    TppProducer::Loaded();
    ColumnPositionsFromMM();
    // Nothing more is done unless the report is saved as a template and its design state lacks
    // kDesignFromTemplate.
    if (!SaveAsTemplate || (DesignState() & reportengine::kDesignFromTemplate)) return;
    TppCustomReport* mainReport = GetMainReport();
    // A subreport tells its main report; the main report itself skips this call.
    if (mainReport != this) mainReport->TemplateLoaded(this);
    // No designer runs in this program, so the template always supplies the definition.
    template_->LoadTemplate();
}

// Base conversion runs first. Then this report's fields are converted, followed by each band and
// group, and the report is finally marked modified.
void TppCustomReport::Convert(int aVersion) {
    TppProducer::Convert(aVersion);
    // Older definitions let their pipeline end the run; one without a pipeline has nothing that would end it, so it
    // stops after one detail band as a report without pipeline does.
    if (aVersion < kVersionAutoStop) AutoStop = DataPipeline() == nullptr;
    // Lengths in older definitions are in report units. For example, with 3 columns, a converted
    // width of 100000 and a printable width of 250000, the product 300000 exceeds 250000, so the
    // width becomes 250000 / 3 = 83333. The multiplication is done in 64 bits.
    if (aVersion < kVersionUnitsLengths) {
        PrinterSetup()->SetUnits(units_);
        TStringList& positions = mmColumnPositions_->Lines();
        for (int i = 0; i < positions.Count(); ++i) {
            // Read as the locale writes numbers: loading gave the positions its decimal separator.
            double position = 0;
            // A position that does not parse becomes an empty string rather than being kept.
            const bool number = TryStrToFloat(positions.Get(i).trimmed(), position);
            positions.Put(i, number ? QString::number(ConvertToMMThousandths(units_, reportengine::kHorizontal,
                                                                             GetPrinter(), position))
                                    : QString());
        }
        mmColumnWidth_ = ConvertToMMThousandths(units_, reportengine::kHorizontal, GetPrinter(), oldColumnWidth_);
        const qint32 printable = PrintableWidth();
        if (positions.Count() == 0 && columns_ >= 2 && qint64(mmColumnWidth_) * columns_ > printable)
            mmColumnWidth_ = printable / columns_;
        passSetting_ = psTwoPass;
    }
    for (TppBand* band : bands_) band->ConvertVersion(aVersion);
    for (TppGroup* group : groups_) group->ConvertVersion(aVersion);
    SetModified(true);
}

// Copies the source report's settings and event handlers, then moves its bands and groups. Once
// the cast succeeds, Finally calls Reset on every way out of the method, exceptions included.
void TppCustomReport::TakeChildrenFrom(TppRelative* source) {
    TppProducer::TakeChildrenFrom(source);
    auto* report = dynamic_cast<TppCustomReport*>(source);
    if (!report) return;
    struct Finally {
        TppCustomReport* self;
        ~Finally() { self->Reset(); }
    } finally{this};
    columns_ = report->columns_;
    columnPositions_.Assign(report->columnPositions_);
    mmColumnWidth_ = report->mmColumnWidth_;
    SetDataPipeline(report->dataPipeline_);
    AutoStop = report->AutoStop;
    modified_ = report->modified_;
    noDataBehaviors_ = report->noDataBehaviors_;
    pageLimit_ = report->pageLimit_;
    passSetting_ = report->passSetting_;
    SaveAsTemplate = report->SaveAsTemplate;
    units_ = report->units_;
    template_->Assign(report->template_.get());
    OnEndColumn = report->OnEndColumn;
    OnEndFirstPass = report->OnEndFirstPass;
    OnEndPage = report->OnEndPage;
    OnEndSecondPass = report->OnEndSecondPass;
    OnNoData = report->OnNoData;
    OnStartColumn = report->OnStartColumn;
    OnStartFirstPass = report->OnStartFirstPass;
    OnStartPage = report->OnStartPage;
    OnStartSecondPass = report->OnStartSecondPass;
    // The report's own bands and groups are freed before the source's are taken.
    FreeBandsAndGroups();
    // Bands are taken from the back. Only grouped bands are popped here, because they move with
    // their group. For this loop to end, SetReport must take each other band out of the source's
    // list.
    while (!report->bands_.empty()) {
        TppBand* band = report->bands_.back();
        if (band->GetGroup()) {
            // It travels with its group.
            report->bands_.pop_back();
            continue;
        }
        band->SetReport(this);
    }
    // Each group is taken from the front, and its grouped bands move with it. As with the bands,
    // the loop ends only if SetReport takes the group out of the source's list.
    while (!report->groups_.empty()) {
        TppGroup* group = report->groups_.front();
        group->SetReport(this);
    }
}
