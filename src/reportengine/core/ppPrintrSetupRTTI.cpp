// The printer setup's description.
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrSetup.h"

using reportengine::DataCode;

namespace {

// A namespace-scope constant, so it is constructed during static initialisation, before main runs.
const TraUnitRegistration<TraTppPrinterSetupRTTI> printerSetupDescriptionRegistration;

}  // namespace

// The table is a function-local static, so it is built once, on the first call, and C++ makes that
// construction thread-safe. The adapter lambdas below are made on every call, but only the first
// call uses them.
const reportengine::DescriptionTable<TppPrinterSetup>& TraTppPrinterSetupRTTI::Table() {
    using S = TppPrinterSetup;
    using E = reportengine::Entries<S>;
    // Turns a const QString getter into a reader that calls it through the member pointer and
    // wraps the result in a QVariant. The pointer is captured by value, so the reader does not
    // depend on this call's frame.
    const auto text = [](QString (S::*read)() const) -> E::Read {
        return [read](S& s) { return QVariant((s.*read)()); };
    };
    // The value goes through QVariant::toString, so a non-string variant is converted rather than
    // rejected: an integer 5 arrives as "5".
    const auto setText = [](void (S::*write)(const QString&)) -> E::Write {
        return [write](S& s, const QVariant& v) { (s.*write)(v.toString()); };
    };
    // Lengths are read as float and stored in the variant as float, which matches the Single data
    // code of the entries that use this.
    const auto length = [](float (S::*read)() const) -> E::Read {
        return [read](S& s) { return QVariant((s.*read)()); };
    };
    // QVariant::toFloat returns 0 for a variant it cannot convert, so a bad value sets the length
    // to 0 rather than failing.
    const auto setLength = [](void (S::*write)(float)) -> E::Write {
        return [write](S& s, const QVariant& v) { (s.*write)(v.toFloat()); };
    };
    // List getters return a QStringList; the entries that use this report the ClassReference data
    // code rather than String.
    const auto list = [](QStringList (S::*read)() const) -> E::Read {
        return [read](S& s) { return QVariant((s.*read)()); };
    };
    // The third argument is true for exactly the entries given no writer, the first nine, and
    // false for the rest, which all get a writer. "Active" reports NotificationsEnabled. Enum
    // entries pass the value as a plain int and cast it back on writing, with no range check.
    static const reportengine::DescriptionTable<S> table(
        {
            E::Of("Active", DataCode::Boolean, true, [](S& s) { return QVariant(s.NotificationsEnabled()); }),
            E::Of("BinNames", DataCode::ClassReference, true, list(&S::BinNames)),
            E::Of("PaperNames", DataCode::ClassReference, true, list(&S::PaperNames)),
            E::Of("PrinterDescription", DataCode::String, true, text(&S::PrinterDescription)),
            E::Of("PrinterNames", DataCode::ClassReference, true, list(&S::PrinterNames)),
            E::Of("PrinterInfo", DataCode::ClassReference, true,
                  [](S& s) { return QVariant::fromValue(s.PrinterInfo()); }),
            E::Of("PageDef", DataCode::ClassReference, true, [](S& s) { return QVariant::fromValue(s.PageDef()); }),
            E::Of("PrintableHeight", DataCode::Single, true, length(&S::PrintableHeight)),
            E::Of("PrintableWidth", DataCode::Single, true, length(&S::PrintableWidth)),
            E::Enum(
                "Units", "TppUnitType", false, [](S& s) { return QVariant(int(s.Units())); },
                [](S& s, const QVariant& v) { s.SetUnits(TppUnitType(v.toInt())); }),
            E::Of("BinName", DataCode::String, false, text(&S::BinName), setText(&S::SetBinName)),
            E::Of(
                "Collation", DataCode::Boolean, false, [](S& s) { return QVariant(s.Collation()); },
                E::Boolean(&S::SetCollation)),
            E::Of(
                "Copies", DataCode::Integer, false, [](S& s) { return QVariant(s.Copies()); },
                [](S& s, const QVariant& v) { s.SetCopies(v.toInt()); }),
            E::Of("DocumentName", DataCode::String, false, text(&S::DocumentName), setText(&S::SetDocumentName)),
            E::Enum(
                "Duplex", "TppDuplexType", false, [](S& s) { return QVariant(int(s.Duplex())); },
                [](S& s, const QVariant& v) { s.SetDuplex(TppDuplexType(v.toInt())); }),
            E::Of("MarginBottom", DataCode::Single, false, length(&S::MarginBottom), setLength(&S::SetMarginBottom)),
            E::Of("MarginLeft", DataCode::Single, false, length(&S::MarginLeft), setLength(&S::SetMarginLeft)),
            E::Of("MarginRight", DataCode::Single, false, length(&S::MarginRight), setLength(&S::SetMarginRight)),
            E::Of("MarginTop", DataCode::Single, false, length(&S::MarginTop), setLength(&S::SetMarginTop)),
            E::Enum(
                "Orientation", "TPrinterOrientation", false, [](S& s) { return QVariant(int(s.Orientation())); },
                [](S& s, const QVariant& v) { s.SetOrientation(TPrinterOrientation(v.toInt())); }),
            E::Of("PaperHeight", DataCode::Single, false, length(&S::PaperHeight), setLength(&S::SetPaperHeight)),
            E::Of("PaperName", DataCode::String, false, text(&S::PaperName), setText(&S::SetPaperName)),
            E::Of("PaperWidth", DataCode::Single, false, length(&S::PaperWidth), setLength(&S::SetPaperWidth)),
            E::Of("PrinterName", DataCode::String, false, text(&S::PrinterName), setText(&S::SetPrinterName)),
        },
        {});
    // The reference stays valid until the program exits.
    return table;
}
