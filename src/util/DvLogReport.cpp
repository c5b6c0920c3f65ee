// Builds and writes the diagnostic report.
#include "util/DvLogReport.h"

#include "core/mail/DvMapi.h"
#include "core/util/DvSysUtils.h"
#include "platform/rtl/DurableFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/SystemFacts.h"
#include "util/DvSystemInfo.h"

#include <QSaveFile>

namespace util {
namespace {

// Flags appear in the report as the words "True" and "False", not as 1 and 0.
QString BoolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Adds the machine section: operating system, architecture, processor count and type, and physical
// memory through FormatByteSize. The trailing empty string ends the section with a blank line, as
// in the sections that follow.
void AddMachine(QStringList& lines) {
    TDvSystemInfo info;
    TDvComputerInfo& computer = info.GetComputerInfo();
    lines << QStringLiteral("Operating System: ") + info.GetOSDescription()
          << QStringLiteral("Architecture: ") + computer.ArchitectureText
          << QStringLiteral("Number of Processors: ") + QString::number(computer.ProcessorCount)
          << QStringLiteral("Physical memory: ") + FormatByteSize(computer.PhysicalMemory)
          << QStringLiteral("ProcessorType: ") + computer.ProcessorTypeText << QString();
}

// Each info object is a temporary, made only to produce its version text.
void AddEngines(QStringList& lines) {
    lines << QStringLiteral("Jet version: ") + TDvJetInfo().GetVersionText()
          << QStringLiteral("MDAC version: ") + TDvMDACInfo().GetVersionText() << QString();
}

// Copies the global format settings as they are when the report is built. "Sys locale: " has no
// value; it heads the four indented lines after it.
void AddRegionalSettings(QStringList& lines) {
    const TFormatSettings& fs = FormatSettings;
    lines << QStringLiteral("CurrencyString: ") + fs.CurrencyString
          << QStringLiteral("CurrencyFormat: ") + QString::number(fs.CurrencyFormat)
          << QStringLiteral("NegCurrFormat: ") + QString::number(fs.NegCurrFormat)
          << QStringLiteral("ThousandSeparator: ") + fs.ThousandSeparator
          << QStringLiteral("DecimalSeparator: ") + fs.DecimalSeparator
          << QStringLiteral("CurrencyDecimals: ") + QString::number(fs.CurrencyDecimals)
          << QStringLiteral("DateSeparator: ") + fs.DateSeparator
          << QStringLiteral("ShortDateFormat: ") + fs.ShortDateFormat
          << QStringLiteral("LongDateFormat: ") + fs.LongDateFormat
          << QStringLiteral("TimeSeparator: ") + fs.TimeSeparator << QStringLiteral("TimeAMString: ") + fs.TimeAMString
          << QStringLiteral("TimePMString: ") + fs.TimePMString
          << QStringLiteral("ShortTimeFormat: ") + fs.ShortTimeFormat
          << QStringLiteral("LongTimeFormat: ") + fs.LongTimeFormat << QStringLiteral("Sys locale: ")
          << QStringLiteral("    DefaultLCID: ") + QString::number(fs.DefaultLCID)
          << QStringLiteral("    PriLangID: ") + QString::number(fs.PriLangID)
          << QStringLiteral("    SubLangID: ") + QString::number(fs.SubLangID)
          << QStringLiteral("    FarEast: ") + BoolText(fs.FarEast)
          << QStringLiteral("    MiddleEast: ") + BoolText(fs.MiddleEast)
          << QStringLiteral("TwoDigitYearCenturyWindow: ") + QString::number(fs.TwoDigitYearCenturyWindow)
          << QStringLiteral("ListSeparator: ") + fs.ListSeparator << QString();
}

// The address-book line reports what IsOutlookExpress() answers for the connection.
void AddMail(QStringList& lines) {
    const TDvMapiConnection mapi;
    lines << QStringLiteral("Mapi client: ") + mapi.DefaultClient
          << QStringLiteral("Mapi address book supported: ") + BoolText(mapi.IsOutlookExpress())
          << QStringLiteral("Simple Mapi installed: ") + BoolText(mapi.SimpleMapiInstalled)
          << QStringLiteral("Extended Mapi installed: ") + BoolText(mapi.ExtendedMapiInstalled) << QString();
}

// Byte counts with thousands separators and no decimals.
QString Count(double value) { return Format(QStringLiteral("%.0n"), {value}); }

// When the memory facts are not valid, the whole section is left out. The section ends without a
// blank line; the registry section, when present, begins with one.
void AddMemory(QStringList& lines) {
    const rtl::MemoryFacts memory = rtl::Memory();
    if (!memory.valid) return;
    lines << QStringLiteral("Memory Load: ") + Format(QStringLiteral("%.0n "), {double(memory.memoryLoad)})
          << QStringLiteral("Total Physical: ") + Count(double(memory.totalPhysical))
          << QStringLiteral("TotalVirtual: ") + Count(double(memory.totalVirtual))
          << QStringLiteral("AvailVirtual: ") + Count(double(memory.availableVirtual));
}

// Adds nothing when there are no keys. Otherwise it writes a heading and the list of key names,
// then the editor header, then each key's export. Each non-empty export comes after a blank line.
// A failed export adds one error line naming the key. A key that does not exist exports no lines
// and adds nothing.
void AddRegistryExports(QStringList& lines, const TDvRegKeys& regKeys) {
    if (regKeys.GetCount() == 0) return;
    // The root name and the path are joined with no separator. Root HKEY_CURRENT_USER with
    // "\Software\X" gives "HKEY_CURRENT_USER\Software\X", so the path must bring its own leading
    // backslash.
    auto keyName = [&](int i) -> QString {
        return RegRootKeyName(regKeys.RootKeys().GetItem(i)) + regKeys.KeyNames()[i];
    };
    lines << QString() << QStringLiteral("Windows Registry Export");
    for (int i = 0; i < regKeys.GetCount(); ++i) lines << keyName(i);
    lines << QString() << QStringLiteral("Windows Registry Editor Version 5.00");
    for (int i = 0; i < regKeys.GetCount(); ++i) {
        // A fresh exporter for each key, so one key's lines never carry into the next.
        TDvRegExport exporter;
        if (!exporter.ExportKey(regKeys.RootKeys().GetItem(i), regKeys.KeyNames()[i], true)) {
            lines << QStringLiteral("Error exporting registry key [") + keyName(i) + u']';
        } else if (!exporter.Lines().isEmpty()) {
            lines << QString() << exporter.Lines();
        }
    }
}

}  // namespace

// The report starts with the caller's lines, and a blank line follows them only when there were
// any. Then come the fixed sections in this order.
QStringList LogReportLines(const QStringList& outputLines, const TDvRegKeys& regKeys) {
    QStringList lines = outputLines;
    if (!outputLines.isEmpty()) lines << QString();
    AddMachine(lines);
    AddEngines(lines);
    AddRegionalSettings(lines);
    AddMail(lines);
    AddMemory(lines);
    AddRegistryExports(lines, regKeys);
    return lines;
}

// Declining the overwrite question returns false without an error message. Every other failure is
// reported through refuse, which also returns false.
bool WriteLogFile(const QString& fileName, const QStringList& lines) {
    if (FileExists(fileName) &&
        MessageDlg(QStringLiteral("Overwrite ") + fileName, mtConfirmation, {mbOK, mbCancel}) != mrOk)
        return false;
    const auto refuse = [](const QString& reason) {
        MessageDlg(QStringLiteral("Could not create log file.\r\n\r\n") + reason, mtError, {mbOK});
        return false;
    };
    // Written beside its place and renamed over it only when whole, so that a full disk or a crash leaves an
    // earlier log as it was and no half report under the name.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return refuse(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    QByteArray text;
    // Each line, the last one included, is encoded as UTF-8 and ends with CR LF.
    for (const QString& line : lines) text += line.toUtf8() + "\r\n";
    // The fault-injection checks around the write let a failure be simulated before and after the
    // data goes out. Any failure, including a short write or a failed commit, cancels the save so
    // the target file is left as it was.
    if (rtl::FaultInjection::Fails() || file.write(text) != text.size() || rtl::FaultInjection::Fails() ||
        !rtl::CommitWhole(file)) {
        // The error text is read before cancelWriting, so the message carries the error of the
        // step that failed.
        const QString reason = file.errorString();
        file.cancelWriting();
        return refuse(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, reason));
    }
    return true;
}

}  // namespace util
