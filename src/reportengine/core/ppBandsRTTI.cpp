// The band unit's descriptions: a band's generation state, and what the kinds add by name.
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppRTTITable.h"
#include "reportengine/core/ppStretchable.h"

using reportengine::DataCode;
using reportengine::DescribedProperty;
using reportengine::DescriptionTable;
using reportengine::EngineObject;

namespace {

// Wraps an engine object pointer, null included, in a QVariant so that every class-reference
// reader below returns the same shape; the writers turn it back with value<EngineObject*> and a
// dynamic_cast.
QVariant ObjectValue(EngineObject* object) { return QVariant::fromValue(object); }

// Builds a read-only description with no writer, no enumeration name and no expected class, which
// fits plain boolean, integer and string values.
template <class T>
DescribedProperty<T> ReadOnly(const char* name, DataCode code, std::function<QVariant(T&)> read) {
    return {name, code, QString(), nullptr, true, std::move(read), nullptr};
}

// The page footer and column footer keep their height: PrintHeight is read-only by name.
template <class T>
const DescriptionTable<T>& PrintHeightTable() {
    // A function-local static, so each band type T gets its own table, built on the first call;
    // every later call returns that same table. The single entry has the read-only flag and a null
    // writer, and it reports the TppPrintHeightType enumeration as its int value.
    static const DescriptionTable<T> table(
        {{"PrintHeight", DataCode::Enumerated, QStringLiteral("TppPrintHeightType"), nullptr, true,
          [](T& band) { return QVariant(int(band.PrintHeight())); }, nullptr}},
        {});
    return table;
}

// Extends the band description with the custom band's generation state, all of it read-only.
class TraTppCustomBandRTTI : public TraTableDescription<TraTppCustomBandRTTI, TraTppBandRTTI, TppCustomBand> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override {
        // The base list comes first; Count and OverFlow are appended after it.
        TraTppBandRTTI::GetPropList(cls, list);
        AddPropToList(list, QStringLiteral("Count"));
        AddPropToList(list, QStringLiteral("OverFlow"));
    }
    static const DescriptionTable<TppCustomBand>& Table() {
        using B = TppCustomBand;
        // Makes readers from pointers to members, so each entry names its field only once.
        const auto flag = [](bool B::*field) { return [field](B& b) { return QVariant(b.*field); }; };
        // Narrows the qint32 length to int for the QVariant; for example, a PageBottom of 254000
        // thousandths of a millimetre reads as the integer 254000.
        const auto length = [](qint32 B::*field) { return [field](B& b) { return QVariant(int(b.*field)); }; };
        // The two class references name TppComponent and TppStretchable as the classes their
        // values belong to; both are read-only like the rest.
        static const DescriptionTable<B> table(
            {
                ReadOnly<B>("AllObjectsPrinted", DataCode::Boolean, flag(&B::AllObjectsPrinted)),
                ReadOnly<B>("Generating", DataCode::Boolean, flag(&B::Generating)),
                ReadOnly<B>("GenerationComplete", DataCode::Boolean, flag(&B::GenerationComplete)),
                ReadOnly<B>("OutOfSpace", DataCode::Boolean, flag(&B::OutOfSpace)),
                ReadOnly<B>("OverFlow", DataCode::Boolean, flag(&B::OverFlow)),
                ReadOnly<B>("PartialGeneration", DataCode::Boolean, flag(&B::PartialGeneration)),
                ReadOnly<B>("PrintPositionBreak", DataCode::Boolean, flag(&B::PrintPositionBreak)),
                ReadOnly<B>("Count", DataCode::Integer, [](B& b) { return QVariant(b.Count); }),
                ReadOnly<B>("CurrentPosition", DataCode::Integer, length(&B::CurrentPosition)),
                ReadOnly<B>("CumulativeCurrentPosition", DataCode::Integer, length(&B::CumulativeCurrentPosition)),
                ReadOnly<B>("PageBottom", DataCode::Integer, length(&B::PageBottom)),
                ReadOnly<B>("PartialAdjustment", DataCode::Integer, length(&B::PartialAdjustment)),
                ReadOnly<B>("SpaceUsed", DataCode::Integer, length(&B::SpaceUsed)),
                ReadOnly<B>("StartingPosition", DataCode::Integer, length(&B::StartingPosition)),
                {"CurrentObject", DataCode::ClassReference, QString(), &TppComponent::StaticClass(), true,
                 [](B& b) { return ObjectValue(b.CurrentObject()); }, nullptr},
                {"MaxStretchable", DataCode::ClassReference, QString(), &TppStretchable::StaticClass(), true,
                 [](B& b) { return ObjectValue(b.MaxStretchable); }, nullptr},
            },
            {});
        return table;
    }
};

class TraTppPageBandRTTI : public TraTableDescription<TraTppPageBandRTTI, TraTppCustomBandRTTI, TppPageBand> {
public:
    // Page bands, page footers and column footers each get their own instantiation of the
    // read-only PrintHeight table.
    static const DescriptionTable<TppPageBand>& Table() { return PrintHeightTable<TppPageBand>(); }
};

class TraTppFooterBandRTTI : public TraTableDescription<TraTppFooterBandRTTI, TraTppPageBandRTTI, TppFooterBand> {
public:
    static const DescriptionTable<TppFooterBand>& Table() { return PrintHeightTable<TppFooterBand>(); }
};

class TraTppColumnFooterBandRTTI
    : public TraTableDescription<TraTppColumnFooterBandRTTI, TraTppCustomBandRTTI, TppColumnFooterBand> {
public:
    static const DescriptionTable<TppColumnFooterBand>& Table() { return PrintHeightTable<TppColumnFooterBand>(); }
};

class TraTppReportBandRTTI : public TraTableDescription<TraTppReportBandRTTI, TraTppCustomBandRTTI, TppReportBand> {
public:
    static const DescriptionTable<TppReportBand>& Table() {
        // NewPage is the only writable entry for title and summary bands. Its writer converts with
        // toBool and goes through SetNewPage, so the setter's own handling applies.
        static const DescriptionTable<TppReportBand> table(
            {{"NewPage", DataCode::Boolean, QString(), nullptr, false,
              [](TppReportBand& b) { return QVariant(b.NewPage()); },
              [](TppReportBand& b, const QVariant& v) { b.SetNewPage(v.toBool()); }}},
            {});
        return table;
    }
};

class TraTppDetailBandRTTI : public TraTableDescription<TraTppDetailBandRTTI, TraTppCustomBandRTTI, TppDetailBand> {
public:
    static const DescriptionTable<TppDetailBand>& Table() {
        using D = TppDetailBand;
        // Writers go through the band's setters. For example, BandsPerRecord set to 0 reaches
        // SetBandsPerRecord, which lifts it to 1. BandsPerRecordCount is read-only and is 0 while
        // the band has no engine.
        static const DescriptionTable<D> table(
            {
                {"BandsPerRecord", DataCode::Integer, QString(), nullptr, false,
                 [](D& d) { return QVariant(d.BandsPerRecord()); },
                 [](D& d, const QVariant& v) { d.SetBandsPerRecord(v.toInt()); }},
                {"PrintCount", DataCode::Integer, QString(), nullptr, false,
                 [](D& d) { return QVariant(d.PrintCount()); },
                 [](D& d, const QVariant& v) { d.SetPrintCount(v.toInt()); }},
                ReadOnly<D>("BandsPerRecordCount", DataCode::Integer,
                            [](D& d) { return QVariant(d.BandsPerRecordCount()); }),
                {"DataPipeline", DataCode::ClassReference, QString(), &TppDataPipeline::StaticClass(), false,
                 [](D& d) { return ObjectValue(d.DataPipeline()); },
                 [](D& d, const QVariant& v) {
                     // A value holding an object that is not a pipeline casts to null, so
                     // SetDataPipeline receives null.
                     d.SetDataPipeline(dynamic_cast<TppDataPipeline*>(v.value<EngineObject*>()));
                 }},
            },
            {});
        return table;
    }
};

class TraTppGroupBandRTTI : public TraTableDescription<TraTppGroupBandRTTI, TraTppCustomBandRTTI, TppGroupBand> {
public:
    static const DescriptionTable<TppGroupBand>& Table() {
        using G = TppGroupBand;
        // The Group writer calls the virtual SetGroup, so the header's and footer's overrides run.
        // A non-group value arrives as null.
        static const DescriptionTable<G> table(
            {
                ReadOnly<G>("Description", DataCode::String, [](G& g) { return QVariant(g.GetDescription()); }),
                ReadOnly<G>("Generation", DataCode::Boolean, [](G& g) { return QVariant(g.Generation); }),
                ReadOnly<G>("SaveGeneration", DataCode::Boolean, [](G& g) { return QVariant(g.SaveGeneration); }),
                {"Group", DataCode::ClassReference, QString(), &TppGroup::StaticClass(), false,
                 [](G& g) { return ObjectValue(g.Group()); },
                 [](G& g, const QVariant& v) { g.SetGroup(dynamic_cast<TppGroup*>(v.value<EngineObject*>())); }},
            },
            {});
        return table;
    }
};

class TraTppGroupHeaderBandRTTI
    : public TraTableDescription<TraTppGroupHeaderBandRTTI, TraTppGroupBandRTTI, TppGroupHeaderBand> {
public:
    static const DescriptionTable<TppGroupHeaderBand>& Table() {
        using H = TppGroupHeaderBand;
        // Only AlreadyPageBreak is described here; AlreadyColumnBreak gets no entry.
        static const DescriptionTable<H> table(
            {ReadOnly<H>("AlreadyPageBreak", DataCode::Boolean, [](H& h) { return QVariant(h.AlreadyPageBreak); })},
            {});
        return table;
    }
};

// Each object registers one description class when this unit's statics are initialised; this unit
// registers none for the title, summary, page style, column header or group footer classes
// themselves.
const TraUnitRegistration<TraTppCustomBandRTTI> customBandRegistration;
const TraUnitRegistration<TraTppPageBandRTTI> pageBandRegistration;
const TraUnitRegistration<TraTppFooterBandRTTI> footerBandRegistration;
const TraUnitRegistration<TraTppColumnFooterBandRTTI> columnFooterBandRegistration;
const TraUnitRegistration<TraTppReportBandRTTI> reportBandRegistration;
const TraUnitRegistration<TraTppDetailBandRTTI> detailBandRegistration;
const TraUnitRegistration<TraTppGroupBandRTTI> groupBandRegistration;
const TraUnitRegistration<TraTppGroupHeaderBandRTTI> groupHeaderBandRegistration;

}  // namespace
