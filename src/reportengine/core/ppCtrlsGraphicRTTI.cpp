// The descriptions of the graphics.
#include "reportengine/core/ppCtrlsGraphic.h"

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::Entries;
using reportengine::ObjectOf;
using reportengine::ObjectValue;

namespace {

// Each registration is a static object, so the three descriptions are registered as soon as this
// unit is loaded, before any lookup by name.
const TraUnitRegistration<TraTppCustomGraphicRTTI> customGraphicUnitRegistration;
const TraUnitRegistration<TraTppShapeRTTI> shapeUnitRegistration;
const TraUnitRegistration<TraTppLineRTTI> lineUnitRegistration;

// Wraps an enum getter so the description hands its value out as a plain int variant: an
// enumerator whose ordinal is 2 reads back as QVariant(2).
template <class Value, class Owner>
std::function<QVariant(Owner&)> OrdinalOf(Value (Owner::*getter)() const) {
    return [getter](Owner& owner) { return QVariant(int((owner.*getter)())); };
}

// The reverse of OrdinalOf. The variant's int is cast back to the enum before the setter runs, so
// a variant holding 2 sets the enumerator with ordinal 2. A variant that does not convert to int
// gives 0.
template <class Value, class Owner>
std::function<void(Owner&, const QVariant&)> OrdinalTo(void (Owner::*setter)(Value)) {
    return [setter](Owner& owner, const QVariant& value) { (owner.*setter)(Value(value.toInt())); };
}

}  // namespace

const reportengine::DescriptionTable<TppCustomGraphic>& TraTppCustomGraphicRTTI::Table() {
    using E = Entries<TppCustomGraphic>;
    using G = TppCustomGraphic;
    // Built once, on the first call, and shared by every later call. The second list is passed
    // empty.
    static const reportengine::DescriptionTable<TppCustomGraphic> table(
        {
            E::Class(
                "Brush", TppBrush::StaticClass(), false, [](G& g) { return ObjectValue(g.BrushObject()); },
                [](G& g, const QVariant& v) {
                    // A variant that does not hold a TppBrush leaves the graphic's brush as it
                    // was. The Pen setter below does the same for pens.
                    if (auto* brush = ObjectOf<TppBrush>(v)) g.SetBrushObject(brush);
                }),
            E::Class(
                "Pen", TppPen::StaticClass(), false, [](G& g) { return ObjectValue(g.PenObject()); },
                [](G& g, const QVariant& v) {
                    if (auto* pen = ObjectOf<TppPen>(v)) g.SetPenObject(pen);
                }),
        },
        {});
    return table;
}

void TraTppCustomGraphicRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    // The inherited names come first and this class's own follow, so the list runs from the most
    // general class down.
    TraTppComponentRTTI::GetPropList(cls, list);
    AddPropToList(list, QStringLiteral("Brush"));
    AddPropToList(list, QStringLiteral("Pen"));
}

const reportengine::DescriptionTable<TppShape>& TraTppShapeRTTI::Table() {
    static const reportengine::DescriptionTable<TppShape> table(
        {Entries<TppShape>::Enum("Shape", "TShapeType", false, OrdinalOf(&TppShape::Shape),
                                 OrdinalTo(&TppShape::SetShape))},
        {});
    return table;
}

void TraTppShapeRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    // Chaining to the custom graphic's list means a shape lists Brush and Pen before Shape.
    TraTppCustomGraphicRTTI::GetPropList(cls, list);
    AddPropToList(list, QStringLiteral("Shape"));
}

const reportengine::DescriptionTable<TppLine>& TraTppLineRTTI::Table() {
    using E = Entries<TppLine>;
    static const reportengine::DescriptionTable<TppLine> table(
        {
            E::Enum("Position", "TppLinePositionType", false, OrdinalOf(&TppLine::Position),
                    OrdinalTo(&TppLine::SetPosition)),
            E::Enum("Style", "TppLineStyleType", false, OrdinalOf(&TppLine::Style), OrdinalTo(&TppLine::SetStyle)),
        },
        {});
    return table;
}

void TraTppLineRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    // Like the shape's list, a line's list holds Brush and Pen before Position and Style.
    TraTppCustomGraphicRTTI::GetPropList(cls, list);
    AddPropToList(list, QStringLiteral("Position"));
    AddPropToList(list, QStringLiteral("Style"));
}
