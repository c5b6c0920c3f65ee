// TRegistryIniFile over the per-user registry store.
#include "platform/ini/RegistryIniFile.h"

#include "platform/registry/Registry.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/WrittenDates.h"

// Only the path is stored; the registry is not touched until a read or write.
TRegistryIniFile::TRegistryIniFile(const QString& key) : key_(key) {}

QString TRegistryIniFile::SectionPath(const QString& section) const {
    QString path = key_;
    // With key_ Software\App and section Main the result is \Software\App\Main; an empty section
    // gives the key itself.
    if (!path.startsWith(u'\\')) path.prepend(u'\\');
    if (!section.isEmpty()) path += u'\\' + section;
    return path;
}

template <class T>
T TRegistryIniFile::Read(const QString& section, const QString& ident, T defaultValue,
                         const std::function<T(TRegistry&)>& read) const {
    // Opened with KEY_READ access. A key that cannot be opened, or a missing value, gives the
    // default without calling read.
    TRegistry registry(KEY_READ);
    try {
        if (!registry.OpenKeyReadOnly(SectionPath(section)) || !registry.ValueExists(ident)) return defaultValue;
        return read(registry);
    } catch (const ERegistryException&) {
        // A value of another kind or size than asked for is no value of this kind.
        return defaultValue;
    }
}

void TRegistryIniFile::Write(const QString& section, const std::function<void(TRegistry&)>& write) const {
    TRegistry registry;
    // The key path is created when missing. Unlike a read failure, a failure here raises
    // ERegistryException to the caller.
    if (!registry.OpenKey(SectionPath(section), true))
        throw ERegistryException(QStringLiteral("Failed to create key %1").arg(SectionPath(section)));
    write(registry);
}

QString TRegistryIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) {
    return Read<QString>(section, ident, defaultValue, [&](TRegistry& registry) {
        switch (registry.GetDataType(ident)) {
            case rdString:
            // Integer values come back as decimal text through IntToStr; binary values and other
            // kinds give the default.
            case rdExpandString: return registry.ReadString(ident);
            case rdInteger: return IntToStr(registry.ReadInteger(ident));
            default: return defaultValue;
        }
    });
}

void TRegistryIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    Write(section, [&](TRegistry& registry) { registry.WriteString(ident, value); });
}

int TRegistryIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) {
    return Read<int>(section, ident, defaultValue, [&](TRegistry& registry) {
        switch (registry.GetDataType(ident)) {
            case rdInteger: return registry.ReadInteger(ident);
            case rdString:
            // Text goes through StrToIntDef with the caller's default, so text that is not a
            // number gives the default.
            case rdExpandString: return StrToIntDef(registry.ReadString(ident), defaultValue);
            default: return defaultValue;
        }
    });
}

void TRegistryIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    Write(section, [&](TRegistry& registry) { registry.WriteInteger(ident, value); });
}

bool TRegistryIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) {
    // Any nonzero integer reads true; a string value is converted first, so text that does not
    // parse gives the default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TRegistryIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    // Stored as a registry integer, 0 or 1, not as text.
    WriteInteger(section, ident, value ? 1 : 0);
}

void TRegistryIniFile::EraseSection(const QString& section) {
    TRegistry registry;
    // With an empty section the path is key_ itself, so the whole key is deleted.
    registry.DeleteKey(SectionPath(section));
}

double TRegistryIniFile::ReadNumber(const QString& section, const QString& ident, double defaultValue,
                                    const std::function<bool(const QString&, double&)>& textConvert) const {
    return Read<double>(section, ident, defaultValue, [&](TRegistry& registry) {
        switch (registry.GetDataType(ident)) {
            // Integer values have no case here, so they give the default rather than being widened
            // to a double.
            case rdBinary: return registry.ReadFloat(ident);
            case rdString:
            case rdExpandString: {
                double value = 0;
                return textConvert(registry.ReadString(ident), value) ? value : defaultValue;
            }
            default: return defaultValue;
        }
    });
}

double TRegistryIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) {
    // Only this reader parses text as a float; the date readers below pass their own converters
    // into the same ReadNumber.
    return ReadNumber(section, ident, defaultValue,
                      [](const QString& text, double& value) { return TryStrToFloat(text, value); });
}

void TRegistryIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
    // Overrides the text form of TCustomIniFile: the value goes to the registry as a binary float
    // and is read back through the rdBinary case.
    Write(section, [&](TRegistry& registry) { registry.WriteFloat(ident, value); });
}

TDateTime TRegistryIniFile::ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) {
    // The date converter writes into a double, and the double that ReadNumber returns becomes the
    // TDateTime result.
    return ReadNumber(section, ident, defaultValue,
                      [](const QString& text, double& value) { return rtl::TryReadWrittenDate(text, value); });
}

void TRegistryIniFile::WriteDate(const QString& section, const QString& ident, TDateTime value) {
    Write(section, [&](TRegistry& registry) { registry.WriteDate(ident, value); });
}

TDateTime TRegistryIniFile::ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue) {
    return ReadNumber(section, ident, defaultValue,
                      [](const QString& text, double& value) { return rtl::TryReadWrittenDateTime(text, value); });
}

void TRegistryIniFile::WriteDateTime(const QString& section, const QString& ident, TDateTime value) {
    Write(section, [&](TRegistry& registry) { registry.WriteDateTime(ident, value); });
}

TDateTime TRegistryIniFile::ReadTime(const QString& section, const QString& ident, TDateTime defaultValue) {
    return ReadNumber(section, ident, defaultValue,
                      [](const QString& text, double& value) { return rtl::TryReadWrittenTime(text, value); });
}

void TRegistryIniFile::WriteTime(const QString& section, const QString& ident, TDateTime value) {
    Write(section, [&](TRegistry& registry) { registry.WriteTime(ident, value); });
}
