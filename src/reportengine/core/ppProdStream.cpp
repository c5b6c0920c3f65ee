// TppProducer in streams: the old "Device" and the "Version", and the conversion of older definitions after
// loading.
#include "platform/rtl/Exceptions.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppProd.h"

#include <utility>

using reportengine::ComponentReader;
using reportengine::ComponentWriter;

namespace {

// Reads and writes TppProducer's own streamed properties and brings older definitions up to the
// current version after loading. ReadState marks the producer as read from a stream. Loaded then
// takes the version read from the "Version" property, converts the definition when that version is
// below kProducerVersionNo, and stamps the current version. The "Device" property has no writer:
// it is only read, with its idents mapped onto device type names.
constexpr int kProducerVersionNo = 7040;
constexpr int kVersionSpanishMexico = 4210;
constexpr int kVersionTextSearch = 7010;

// "7.04" gives 7040; text that is no number gives 0.
int VersionNumber(const QString& version) {
    bool ok = false;
    // Only the text before the first space counts, so "7.04 Beta Build 3" still gives 7040; a
    // number not between 0 and 1000, both excluded, also gives 0.
    const double number = version.trimmed().section(u' ', 0, 0).toDouble(&ok);
    return ok && number > 0 && number < 1000 ? qRound(number * 1000) : 0;
}

}  // namespace

void TppProducer::DefineProperties(reportengine::Filer& filer) {
    TppRelative::DefineProperties(filer);
    // Device has no writer, so it is never stored.
    filer.DefineProperty(
        QStringLiteral("Device"),
        [this](ComponentReader& reader) {
            static const char* const kDevices[][2] = {
                {"dvScreen", "Screen"}, {"dvPrinter", "Printer"}, {"dvFile", "TextFile"}, {"dvArchive", "ArchiveFile"}};
            // Idents are matched without regard to case, and an unknown ident sets nothing.
            const QString ident = reader.ReadIdent();
            for (const auto& device : kDevices)
                if (ident.compare(QLatin1String(device[0]), Qt::CaseInsensitive) == 0)
                    SetDeviceType(QLatin1String(device[1]));
        },
        nullptr, false);
    // Inherited definitions leave the version to their ancestor.
    filer.DefineProperty(
        QStringLiteral("Version"),
        [this](ComponentReader& reader) {
            version_ = reader.ReadString();
            versionNo_ = VersionNumber(version_);
        },
        [](ComponentWriter& writer) { writer.WriteString(QStringLiteral("7.04")); },
        !dynamic_cast<TppProducer*>(filer.Ancestor()));
}

void TppProducer::ReadState(ComponentReader& reader) {
    readFromStream_ = true;
    TppRelative::ReadState(reader);
}

void TppProducer::Loaded() {
    // Definitions built in code are of this version; only a stream can hold an older one.
    if (!std::exchange(readFromStream_, false)) {
        TppRelative::Loaded();
        return;
    }
    // For a version at or above the current number that contains "Beta Build", the character 11
    // places after the text's start (right after "Beta Build ") must be a digit or EConvertError
    // is thrown. For example, "7.04 Beta Build 8" becomes 3999 and "Beta Build 5" becomes 3998.
    const qsizetype beta = version_.indexOf(QLatin1String("Beta Build"));
    if (versionNo_ >= kProducerVersionNo && beta >= 0) {
        const QChar digit = beta + 11 < version_.size() ? version_[beta + 11] : QChar();
        if (!digit.isDigit())
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(version_.mid(beta + 11, 1)));
        versionNo_ = digit.digitValue() > 6 ? 3999 : 3998;
    }
    // Set for every number up to 3999, which includes both beta results.
    convertedFromPre40_ = versionNo_ <= 3999;
    if (versionNo_ < kProducerVersionNo) {
        Convert(versionNo_);
        converted_ = true;
    }
    version_ = QStringLiteral("7.04");
    versionNo_ = kProducerVersionNo;
    TppRelative::Loaded();
}

void TppProducer::Convert(int aVersion) {
    // A definition of version 4210 or older that uses lgSpanish is switched to lgSpanishMexico,
    // and one below 7010 has its text search disabled.
    if (aVersion <= kVersionSpanishMexico && language_ == lgSpanish) SetLanguage(lgSpanishMexico);
    if (aVersion < kVersionTextSearch) textSearchSettings_->SetEnabled(false);
}
