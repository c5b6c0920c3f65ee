// TppReport in streams: the properties of older definitions and their conversion.
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppOutlineReportSettings.h"
#include "reportengine/core/ppReportComponent.h"

using reportengine::ComponentReader;

namespace {

// The version (times 1000) from which the orientation is the printer setup's.
constexpr int kVersionSetupOrientation = 1270;
// The version from which a definition carries outline settings of its own.
constexpr int kVersionOutline = 6100;

}  // namespace

// Each name defined here only has a reader: the writer is null and the flag is false, so none of
// them is written back. DataSource, Orientation and RowSpacing are kept in the old* fields for
// conversion. NoDataPages goes straight to SetPageLimit.
void TppReport::DefineProperties(reportengine::Filer& filer) {
    TppBandedReport::DefineProperties(filer);
    // The reader calls the given ComponentReader member and discards its value, which moves the
    // reader past a property this class no longer keeps.
    const auto ignored = [&filer](const char* name, auto read) {
        filer.DefineProperty(
            QLatin1String(name), [read](ComponentReader& reader) { (reader.*read)(); }, nullptr, false);
    };
    ignored("AllowPrintCancel", &ComponentReader::ReadBoolean);
    ignored("PreviewPages", &ComponentReader::ReadInteger);
    ignored("SuppressFormFeed", &ComponentReader::ReadBoolean);
    ignored("Viewer", &ComponentReader::ReadIdent);
    filer.DefineProperty(
        QStringLiteral("DataSource"), [this](ComponentReader& reader) { oldDataSourceName_ = reader.ReadIdent(); },
        nullptr, false);
    filer.DefineProperty(
        QStringLiteral("Orientation"),
        [this](ComponentReader& reader) {
            // Any identifier other than "poLandscape" reads as portrait.
            oldOrientation_ = reader.ReadIdent() == QLatin1String("poLandscape") ? poLandscape : poPortrait;
        },
        nullptr, false);
    filer.DefineProperty(
        QStringLiteral("NoDataPages"), [this](ComponentReader& reader) { SetPageLimit(reader.ReadInteger()); }, nullptr,
        false);
    filer.DefineProperty(
        QStringLiteral("RowSpacing"),
        [this](ComponentReader& reader) { oldRowSpacing_ = static_cast<float>(reader.ReadFloat()); }, nullptr, false);
}

void TppReport::Convert(int aVersion) {
    TppBandedReport::Convert(aVersion);
    // Depends on DefineProperties having read Orientation into oldOrientation_ during loading. For
    // example, a definition at version 1200 (below 1270) gets the stored orientation on its
    // printer setup, while one at 1270 keeps the setup's own.
    if (aVersion < kVersionSetupOrientation) PrinterSetup()->SetOrientation(oldOrientation_);
    // A definition from before version 6100 has no outline settings of its own, so outlining is
    // switched off for it.
    if (aVersion < kVersionOutline) OutlineSettings()->SetEnabled(false);
}
