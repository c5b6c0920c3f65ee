// The mail-program connection: the desktop's mail clients from the XDG application folders and mimeapps.list
// files, the session, the hand-off through xdg-email and the result texts.
#include "core/mail/DvMapi.h"

#include "core/mail/XdgEmail.h"
#include "core/util/DesktopEntries.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"

#include <QDir>
#include <QStandardPaths>
#include <array>

using util::DesktopIds;
using util::FindDesktopEntry;

namespace {

// Both the client scan and the default lookup match desktop entries on this type.
const QString kMailtoType = QStringLiteral("x-scheme-handler/mailto");

// The first installed default mailto handler of the mimeapps.list files, in their order of precedence.
QString DefaultMailDesktopId() {
    // Config folders come first, then application folders, each in the order QStandardPaths
    // returns them. The first list that names an installed handler wins.
    QStringList lists;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists << QDir(dir).filePath(QStringLiteral("mimeapps.list"));
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        lists << QDir(dir).filePath(QStringLiteral("mimeapps.list"));
    for (const QString& list : lists) {
        const auto defaults = util::ReadDesktopGroup(list, QStringLiteral("Default Applications"));
        // One value may hold several ids separated by ';'. An id without a desktop entry is
        // skipped for the next id, then for the next file.
        for (const QString& id : defaults.value(kMailtoType).split(u';', Qt::SkipEmptyParts))
            if (FindDesktopEntry(id)) return id;
    }
    // Empty when no list names an installed handler; the constructor then leaves DefaultClient
    // empty and DefaultClientFound false.
    return QString();
}

// The texts of the result codes 1 to 26; the others have none.
const std::array<const char*, 27> kMapiErrorTexts = {
    nullptr,
    "User cancelled request",
    "General MAPI failure",
    "Logon failure",
    "Disk full",
    "Insufficient memory",
    "Access denied",
    nullptr,
    "Too many sessions",
    "Too many files open",
    "Too many recipients",
    "Attachment not found",
    "Failed to open attachment",
    "Failed to write attachment",
    "Unknown recipient",
    "Invalid recipient type",
    "No messages",
    "Invalid message",
    "Text too large.",
    "Invalid session",
    "Type not supported",
    "Ambiguous recipient",
    "Message in use",
    "Network failure",
    "Invalid edit fields",
    "Invalid recipients",
    "Not supported",
};

// Code 1 stands for a missing mail interface here: xdg-email is not installed or finds no mail program.
constexpr qint32 kNoMailProgram = 1;

// Shown for result code 1 and when an automatic logon fails.
void ReportNoMailProgram() {
    MessageDlg(QStringLiteral("The default mail client on this computer is not set. Please set a default mail client "
                              "or contact your administrator."),
               mtError, {mbOK});
}

}  // namespace

TDvMapiConnection::TDvMapiConnection() {
    // Whether a message can be handed over at all depends only on xdg-email being found on the
    // executable search path.
    SimpleMapiInstalled = !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty();
    // Only entries that declare the mailto type and carry a name count. Two entries with the same
    // name both appear.
    for (const QString& id : DesktopIds()) {
        const auto entry = FindDesktopEntry(id);
        if (entry && entry->mimeTypes.contains(kMailtoType) && !entry->name.isEmpty()) MailClients << entry->name;
    }
    // Listed alphabetically, as the registry lists the clients' keys.
    MailClients.sort(Qt::CaseInsensitive);
    const QString defaultId = DefaultMailDesktopId();
    if (defaultId.isEmpty()) return;
    // DefaultMailDesktopId returns only ids for which FindDesktopEntry succeeded, and this
    // dereference relies on that.
    const QString name = FindDesktopEntry(defaultId)->name;
    // Compared without regard to case; DefaultClient takes the spelling found in MailClients.
    for (const QString& client : MailClients) {
        if (client.compare(name, Qt::CaseInsensitive) == 0) {
            DefaultClientFound = true;
            DefaultClient = client;
            return;
        }
    }
}

// The case where both are missing is tested first; each remaining check then covers one of them
// alone.
QString TDvMapiConnection::MissingMailProgram() const {
    if (!SimpleMapiInstalled && !DefaultClientFound)
        return QStringLiteral(
            "No e-mail program is set up on this computer. Install the xdg-utils package (for xdg-email) and a mail "
            "program such as Thunderbird or Evolution, and make it the desktop's default for e-mail.");
    if (!SimpleMapiInstalled)
        return QStringLiteral(
            "Messages cannot be handed to the mail program: xdg-email is missing. Install the xdg-utils package.");
    if (!DefaultClientFound)
        return QStringLiteral(
            "No default e-mail program is set up on this computer. Install a mail program such as Thunderbird or "
            "Evolution and make it the desktop's default for e-mail.");
    return {};
}

// True only when the default handler's name lowers to this text. It decides whether
// OpenAddressBook does anything.
bool TDvMapiConnection::IsOutlookExpress() const { return DefaultClient.toLower() == QLatin1String("outlook express"); }

// Closes the address book when a session is open.
TDvMapiConnection::~TDvMapiConnection() { Logoff(); }

QString MapiErrorText(qint32 code) {
    // Slots 0 and 7 are empty, so 7 gives "Unknown Error Code: 7", while 11 gives "Attachment not
    // found".
    if (code > 0 && code < qint32(kMapiErrorTexts.size()) && kMapiErrorTexts[code])
        return QString::fromLatin1(kMapiErrorTexts[code]);
    return QStringLiteral("Unknown Error Code: ") + QString::number(code);
}

QString TDvMapiConnection::LastMapiErrorStr() const { return MapiErrorText(lastMapiError_); }

bool TDvMapiConnection::Logon(const QString&, const QString&) {
    rtl::HourGlass hourGlass;
    // Without xdg-email the logon fails before numbering a session, and lastMapiError_ keeps its
    // value.
    if (!SimpleMapiInstalled) return false;
    // xdg-email needs no logon: the session is the connection's own, numbered for the run.
    static quint32 lastSession = 0;
    // The counter is static and shared by all connections, so each logon gets a fresh nonzero
    // number: 1, then 2.
    session_ = ++lastSession;
    lastMapiError_ = 0;
    return true;
}

bool TDvMapiConnection::Logoff() {
    // Already logged off: nothing to close, and the result is true.
    if (!session_) return true;
    AddressBook.Close();
    session_ = 0;
    lastMapiError_ = 0;
    return true;
}

bool TDvMapiConnection::EnsureLoggedOn() {
    if (IsLoggedOn()) return true;
    // With AutoLogon off, a closed session stays closed and the send fails.
    return AutoLogon && Logon(QString(), QString());
}

bool TDvMapiConnection::SendMail(bool) {
    if (!EnsureLoggedOn()) {
        // The user is told only when an automatic logon was tried; with AutoLogon off the failure
        // is silent.
        if (AutoLogon) ReportNoMailProgram();
        return false;
    }
    {
        // The inner block ends the hourglass before any dialog below appears.
        rtl::HourGlass hourGlass;
        // Waits at most HandOverWaitMs for xdg-email; 0 means the mail program took the message.
        lastMapiError_ = mail::RunXdgEmail(mail::XdgEmailArguments(Message), HandOverWaitMs);
    }
    if (lastMapiError_ == kNoMailProgram) ReportNoMailProgram();
    else if (lastMapiError_ != 0) MessageDlg(LastMapiErrorStr(), mtError, {mbOK});
    return lastMapiError_ == 0;
}

bool TDvMapiConnection::OpenAddressBook() {
    // Needs an open session, xdg-email and a default client named "outlook express".
    if (!IsLoggedOn() || !SimpleMapiInstalled || !IsOutlookExpress()) return false;
    auto wab = std::make_unique<TDvWab>();
    const bool opened = wab->Open();
    // A reader that did not open leaves the holder empty.
    AddressBook.SetWab(opened ? std::move(wab) : nullptr);
    return opened;
}
