// The bar code's description.
#include "reportengine/core/ppBarCode.h"
#include "reportengine/core/ppRTTITable.h"

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::EngineObject;

namespace {

// A file-scope constant, so it is constructed during static initialization without any call from
// other code.
const TraUnitRegistration<TraTppBarCodeRTTI> barCodeUnitRegistration;

using B = TppCustomBarCode;
using E = reportengine::Entries<B>;

// Built once, on the first call, as a function-local static. Each entry joins a property name, its
// data code, a flag, and a getter and setter on the component. Names missing from the table make
// its lookups return false, and the methods below then fall back to the component's description.
const reportengine::DescriptionTable<B>& BarCodeTable() {
    static const reportengine::DescriptionTable<B> table(
        {
            E::Of(
                "AddOnCode", DataCode::String, false, [](B& b) { return QVariant(b.AddOnCode()); },
                [](B& b, const QVariant& v) { b.SetAddOnCode(v.toString()); }),
            E::Of(
                "AutoEncode", DataCode::Boolean, false, [](B& b) { return QVariant(b.AutoEncode()); },
                E::Boolean(&B::SetAutoEncode)),
            E::Of(
                "AutoSizeFont", DataCode::Boolean, false, [](B& b) { return QVariant(b.AutoSizeFont()); },
                E::Boolean(&B::SetAutoSizeFont)),
            E::Enum(
                "BarCodeType", "TppBarCodeType", false, [](B& b) { return QVariant(int(b.BarCodeType())); },
                [](B& b, const QVariant& v) {
                    // Only values from bcUPC_A to bcMSI reach SetBarCodeType. Others are dropped
                    // silently, so a bad number leaves the type as it was, along with the sample
                    // data and switches that SetBarCodeType would reset.
                    const int type = v.toInt();
                    if (type >= bcUPC_A && type <= bcMSI) b.SetBarCodeType(TppBarCodeType(type));
                }),
            E::Enum(
                "BarColor", "TColor", false, [](B& b) { return QVariant(int(b.BarColor())); },
                [](B& b, const QVariant& v) { b.SetBarColor(quint32(v.toLongLong())); }),
            E::Of(
                "BarWidth", DataCode::Single, false, [](B& b) { return QVariant(double(b.BarWidth())); },
                [](B& b, const QVariant& v) { b.SetBarWidth(float(v.toDouble())); }),
            E::Of(
                "BearerBars", DataCode::Boolean, false, [](B& b) { return QVariant(b.BearerBars()); },
                E::Boolean(&B::SetBearerBars)),
            E::Of(
                "CalcCheckDigit", DataCode::Boolean, false, [](B& b) { return QVariant(b.CalcCheckDigit()); },
                E::Boolean(&B::SetCalcCheckDigit)),
            E::Of(
                "Data", DataCode::String, false, [](B& b) { return QVariant(b.GetData()); },
                [](B& b, const QVariant& v) { b.SetData(v.toString()); }),
            E::Enum(
                "Orientation", "TppBarCodeOrientation", false, [](B& b) { return QVariant(int(b.Orientation())); },
                [](B& b, const QVariant& v) {
                    // Only values from orLeftToRight to orBottomToTop reach SetOrientation; others
                    // are ignored.
                    const int orientation = v.toInt();
                    if (orientation >= orLeftToRight && orientation <= orBottomToTop)
                        b.SetOrientation(TppBarCodeOrientation(orientation));
                }),
            E::Of(
                "PrintHumanReadable", DataCode::Boolean, false, [](B& b) { return QVariant(b.PrintHumanReadable()); },
                E::Boolean(&B::SetPrintHumanReadable)),
            E::Of(
                "WideBarRatio", DataCode::Single, false, [](B& b) { return QVariant(double(b.WideBarRatio())); },
                [](B& b, const QVariant& v) { b.SetWideBarRatio(float(v.toDouble())); }),
        },
        {});
    return table;
}

}  // namespace

// The component's own names come first, then the twelve bar-code names, which match the table's
// twelve entries one for one.
void TraTppBarCodeRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppComponentRTTI::GetPropList(cls, list);
    for (const char* name :
         {"AddOnCode", "AutoEncode", "AutoSizeFont", "BarCodeType", "BarColor", "BarWidth", "BearerBars",
          "CalcCheckDigit", "Data", "Orientation", "PrintHumanReadable", "WideBarRatio"})
        AddPropToList(list, QLatin1String(name));
}

// The table is asked first. The base description sees only names the table does not hold, so it
// never answers for a bar-code name.
bool TraTppBarCodeRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    return BarCodeTable().PropRec(*this, name, rec) || TraTppComponentRTTI::GetPropRec(cls, name, rec);
}

// Data is read through the virtual GetData, so a TppDBBarCode answers with its field's value or
// the sample rather than the stored text.
bool TraTppBarCodeRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    return BarCodeTable().Value(object, name, value) || TraTppComponentRTTI::GetPropValue(object, name, value);
}

// SetValue reports whether the name is in the table, and written says whether the setter ran. A
// table name never falls through to the base, even when nothing was written.
bool TraTppBarCodeRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    bool written = false;
    if (BarCodeTable().SetValue(object, name, value, written)) return written;
    return TraTppComponentRTTI::SetPropValue(object, name, value);
}
