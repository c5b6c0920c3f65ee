// Loading and saving the per-user settings through the version keys.
#include "data/module/UserSettings.h"

#include "core/util/DvRegistry.h"
#include "core/util/VersionHistory.h"

namespace {

// Subkey under the version key that holds the mail and address-book values; both load and save
// open it as a second key after the main one.
const QString kMailKey = QStringLiteral("Mail");
const QString kAuthDefault = QStringLiteral("default");
const QString kAuthNone = QStringLiteral("none");

// Each missing value falls back to a default-constructed TEMailSettings, not to what s held
// before, so loading overwrites every field listed here.
void ReadMailSettings(TDvRegistry& reg, TEMailSettings& s) {
    const TEMailSettings defaults;
    s.Host = reg.ReadStringDefault(QStringLiteral("Host"), defaults.Host);
    s.Username = reg.ReadStringDefault(QStringLiteral("Username"), defaults.Username);
    s.Port = reg.ReadIntegerDefault(QStringLiteral("Port"), defaults.Port);
    // Stored as text, not as a bool: any value other than "none", in any letter case, turns
    // authentication on, and a missing key reads as "default" and so also gives true; for example
    // "None" lowers to "none" and gives false.
    s.AuthType = reg.ReadStringDefault(QStringLiteral("AuthType"), kAuthDefault).toLower() != kAuthNone;
    s.AllowPlainTextPassword =
        reg.ReadBoolDefault(QStringLiteral("AllowPlainTextPassword"), defaults.AllowPlainTextPassword);
    s.SenderName = reg.ReadStringDefault(QStringLiteral("SenderName"), defaults.SenderName);
    s.SenderAddress = reg.ReadStringDefault(QStringLiteral("SenderAddress"), defaults.SenderAddress);
    s.ReplyTo = reg.ReadStringDefault(QStringLiteral("ReplyTo"), defaults.ReplyTo);
    s.Organization = reg.ReadStringDefault(QStringLiteral("Organization"), defaults.Organization);
    s.Signature = reg.ReadStringDefault(QStringLiteral("Signature"), defaults.Signature);
    s.Subject = reg.ReadStringDefault(QStringLiteral("Subject"), defaults.Subject);
    s.BCCSender = reg.ReadBoolDefault(QStringLiteral("BCCSender"), defaults.BCCSender);
    s.BCCOther = reg.ReadBoolDefault(QStringLiteral("BCCOther"), defaults.BCCOther);
    s.BCCOtherAddress = reg.ReadStringDefault(QStringLiteral("BCCOtherAddress"), defaults.BCCOtherAddress);
    s.ReturnReceipt = reg.ReadBoolDefault(QStringLiteral("ReturnReceipt"), defaults.ReturnReceipt);
}

// Writes every field that ReadMailSettings reads, under the same names, so a save followed by a
// load gives back the same values; AuthType goes back to text as "default" or "none".
void WriteMailSettings(TRegistry& reg, const TEMailSettings& s) {
    reg.WriteString(QStringLiteral("Host"), s.Host);
    reg.WriteInteger(QStringLiteral("Port"), s.Port);
    reg.WriteString(QStringLiteral("Username"), s.Username);
    reg.WriteString(QStringLiteral("AuthType"), s.AuthType ? kAuthDefault : kAuthNone);
    reg.WriteBool(QStringLiteral("AllowPlainTextPassword"), s.AllowPlainTextPassword);
    reg.WriteString(QStringLiteral("SenderName"), s.SenderName);
    reg.WriteString(QStringLiteral("SenderAddress"), s.SenderAddress);
    reg.WriteString(QStringLiteral("ReplyTo"), s.ReplyTo);
    reg.WriteString(QStringLiteral("Organization"), s.Organization);
    reg.WriteString(QStringLiteral("Signature"), s.Signature);
    reg.WriteString(QStringLiteral("Subject"), s.Subject);
    reg.WriteBool(QStringLiteral("BCCSender"), s.BCCSender);
    reg.WriteBool(QStringLiteral("BCCOther"), s.BCCOther);
    reg.WriteString(QStringLiteral("BCCOtherAddress"), s.BCCOtherAddress);
    reg.WriteBool(QStringLiteral("ReturnReceipt"), s.ReturnReceipt);
}

}  // namespace

// Reads from two keys in turn, and each read falls back to a default-constructed TUserSettings, so
// keys that were never written leave the built-in defaults in place.
void TUserSettings::LoadUserSettings(const TApplicationVersionHistory& history) {
    const TUserSettings defaults;
    {
        // Scoped so this registry object is destroyed before the one for the mail key is made.
        TDvRegistry reg;
        history.OpenReadKey(reg);
        MRUDatabase = reg.ReadStringDefault(QStringLiteral("MRUDatabase"), defaults.MRUDatabase);
        CheckReminders = reg.ReadBoolDefault(QStringLiteral("CheckReminders"), defaults.CheckReminders);
        AlwaysShowEndDate = reg.ReadBoolDefault(QStringLiteral("AlwaysShowEndDate"), defaults.AlwaysShowEndDate);
        DisplayAs24Hour = reg.ReadBoolDefault(QStringLiteral("DisplayAs24Hour"), defaults.DisplayAs24Hour);
    }
    TDvRegistry reg;
    history.OpenReadKey(reg, kMailKey);
    UseMAPI = reg.ReadBoolDefault(QStringLiteral("UseMAPI"), defaults.UseMAPI);
    // The key names cross the member names: UseMAPIAB feeds ShowInternalAddressBook and
    // UseInternalAB feeds ShowMapiAddressBook. SaveUserSettings writes them with the same
    // crossing, so a save followed by a load keeps each value.
    ShowInternalAddressBook = reg.ReadBoolDefault(QStringLiteral("UseMAPIAB"), defaults.ShowInternalAddressBook);
    ShowMapiAddressBook = reg.ReadBoolDefault(QStringLiteral("UseInternalAB"), defaults.ShowMapiAddressBook);
    ReadMailSettings(reg, EMailSettings);
}

// MRUDatabase is written from the databaseFileName argument, not from the member. If the main key
// cannot be opened, the method returns before the mail key is tried, so nothing at all is written.
void TUserSettings::SaveUserSettings(const TApplicationVersionHistory& history, const QString& databaseFileName) const {
    {
        TRegistry reg;
        if (!history.OpenWriteKey(reg)) return;
        reg.WriteString(QStringLiteral("MRUDatabase"), databaseFileName);
        reg.WriteBool(QStringLiteral("CheckReminders"), CheckReminders);
        reg.WriteBool(QStringLiteral("AlwaysShowEndDate"), AlwaysShowEndDate);
        reg.WriteBool(QStringLiteral("DisplayAs24Hour"), DisplayAs24Hour);
    }
    TRegistry reg;
    // If only the mail key cannot be opened, the main values are already written and stay written.
    if (!history.OpenWriteKey(reg, kMailKey)) return;
    reg.WriteBool(QStringLiteral("UseMAPI"), UseMAPI);
    reg.WriteBool(QStringLiteral("UseMAPIAB"), ShowInternalAddressBook);
    reg.WriteBool(QStringLiteral("UseInternalAB"), ShowMapiAddressBook);
    WriteMailSettings(reg, EMailSettings);
}

// Recomputes and caches SmtpConfigured on each call; both host and sender address must hold
// something other than whitespace, so a host of "  " trims to empty and gives false.
bool TUserSettings::IsSmtpConfigured() {
    SmtpConfigured = !EMailSettings.Host.trimmed().isEmpty() && !EMailSettings.SenderAddress.trimmed().isEmpty();
    return SmtpConfigured;
}
