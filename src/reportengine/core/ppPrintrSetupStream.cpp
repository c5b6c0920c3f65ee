// TppPrinterSetup in streams: the page definition as lengths in thousandths of a millimetre, which go straight
// into the definition when read, and the paper code, which waits for the next reading of the paper name.
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppUtilsReader.h"

void TppPrinterSetup::DefineProperties(reportengine::Filer& filer) {
    EnginePersistent::DefineProperties(filer);
    const auto* ancestor = dynamic_cast<const TppPrinterSetup*>(filer.Ancestor());
    const TppPageDef own = PageDef();
    const std::optional<TppPageDef> inherited = ancestor ? std::optional(ancestor->PageDef()) : std::nullopt;
    struct Length {
        const char* name;
        qint32 TppPageDef::*field;
    };
    for (const Length& length :
         {Length{"mmMarginBottom", &TppPageDef::mmMarginBottom}, Length{"mmMarginLeft", &TppPageDef::mmMarginLeft},
          Length{"mmMarginRight", &TppPageDef::mmMarginRight}, Length{"mmMarginTop", &TppPageDef::mmMarginTop},
          Length{"mmPaperHeight", &TppPageDef::mmHeight}, Length{"mmPaperWidth", &TppPageDef::mmWidth}}) {
        qint32 TppPageDef::*field = length.field;
        DefineLength(filer, QLatin1String(length.name), own.*field,
                     inherited ? std::optional<qint32>((*inherited).*field) : std::nullopt,
                     [this, field](qint32 value) {
                         const std::lock_guard guard(lock_);
                         pageDef_.*field = value;
                     });
    }
    const int code = GetPaperCode();
    filer.DefineProperty(
        QStringLiteral("PaperSize"),
        [this](reportengine::ComponentReader& reader) { SetPendingPaperCode(ReadIntegerOrFloat(reader)); },
        [code](reportengine::ComponentWriter& writer) { writer.WriteInteger(code); },
        !ancestor || ancestor->GetPaperCode() != code);
}
