// Finds the desktop's program for an address before handing the address to it.
#include "util/DesktopOpen.h"

#include "core/util/DesktopEntries.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>

namespace util {

// A "mailto" address counts only its mail handler and never the browser fall-backs. Any other
// address is openable as soon as one of the checks below finds something.
bool DesktopCanOpen(const QUrl& url) {
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0)
        return DesktopHandlerExists(QStringLiteral("x-scheme-handler/mailto"));
    // The desktop opener's own fall-backs count too: $BROWSER and the system's default browser commands.
    if (!qEnvironmentVariable("BROWSER").trimmed().isEmpty()) return true;
    for (const char* command : {"x-www-browser", "www-browser"})
        if (!QStandardPaths::findExecutable(QLatin1String(command)).isEmpty()) return true;
    for (const char* type : {"x-scheme-handler/https", "x-scheme-handler/http", "text/html"})
        if (DesktopHandlerExists(QLatin1String(type))) return true;
    return false;
}

// Going through the slot lets a replaced opener receive every address.
bool OpenWithDesktop(const QUrl& url) { return CurrentAddressOpener().Open(url); }

namespace {

class DesktopAddressOpener : public AddressOpener {
public:
    // openUrl is reached only when a program exists, so a missing program gives false instead of a
    // message on standard error.
    bool Open(const QUrl& url) override { return DesktopCanOpen(url) && QDesktopServices::openUrl(url); }
};

std::shared_ptr<AddressOpener> MakeDesktopAddressOpener() { return std::make_shared<DesktopAddressOpener>(); }

class DesktopFileViewer : public FileViewer {
public:
    // A missing file gives false without asking the desktop.
    bool Open(const QString& fileName) override {
        return QFileInfo::exists(fileName) && QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
    }
};

std::shared_ptr<FileViewer> MakeDesktopFileViewer() { return std::make_shared<DesktopFileViewer>(); }

}  // namespace

rtl::ServiceSlot<AddressOpener>& AddressOpenerSlot() {
    // The slot is created on first use with the desktop factory, and later replacements go through
    // the same object.
    static rtl::ServiceSlot<AddressOpener> slot(&MakeDesktopAddressOpener);
    return slot;
}

rtl::ServiceSlot<FileViewer>& FileViewerSlot() {
    static rtl::ServiceSlot<FileViewer> slot(&MakeDesktopFileViewer);
    return slot;
}

}  // namespace util
