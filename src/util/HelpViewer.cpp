// The current help viewer and the desktop one.
#include "util/HelpViewer.h"

#include "util/DesktopOpen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QToolTip>
#include <QUrl>

namespace util {
namespace {

// Factory the help viewer slot is given: each call makes a new DesktopHelpViewer.
std::shared_ptr<HelpViewer> MakeDesktopViewer() { return std::make_shared<DesktopHelpViewer>(); }

}  // namespace

rtl::ServiceSlot<HelpViewer>& HelpViewerSlot() {
    // A function-local static, so the slot is built on the first call, with MakeDesktopViewer as
    // its factory, and every later call returns the same slot.
    static rtl::ServiceSlot<HelpViewer> slot(&MakeDesktopViewer);
    return slot;
}

QString DesktopHelpViewer::HelpFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("html"));
}

// Only checks that the html folder exists, not any page in it. A miss records a message naming the
// folder for LastFailure; a hit leaves failure_ as it was.
bool DesktopHelpViewer::HtmlHelpAvailable() {
    if (QFileInfo(HelpFolder()).isDir()) return true;
    failure_ = QStringLiteral("The help pages belong in the folder ") + QDir::toNativeSeparators(HelpFolder()) +
               QStringLiteral(", which is missing. Installing the program again puts them back.");
    return false;
}

bool DesktopHelpViewer::ShowPage(const QString& page) {
    // The native form of the path is only for the messages; the checks and the opener use the path
    // as given.
    const QString name = QDir::toNativeSeparators(page);
    // The existence check comes first so a missing page gets its own message instead of the
    // browser one.
    if (!QFileInfo::exists(page)) {
        failure_ = QStringLiteral("The help page ") + name + QStringLiteral(" is missing.");
        return false;
    }
    if (!OpenWithDesktop(QUrl::fromLocalFile(page))) {
        // The "\r\r" puts a blank line between the two sentences.
        failure_ = QStringLiteral("No web browser is set up on this computer to show the help page ") + name +
                   QStringLiteral(".\r\rInstall a web browser (for example Firefox), or open that file in one.");
        return false;
    }
    // Cleared on success so LastFailure never reports an earlier request's reason.
    failure_.clear();
    return true;
}

// Only the text after the first "::/" counts, with backslashes turned to slashes and taken below
// the program's folder, not the html folder: "x.chm::/html\\a.htm" gives <program
// folder>/html/a.htm. Any name without "::/", the empty one included, gives html/index.html.
QString DesktopHelpViewer::PageOf(const QString& file) {
    const int topicStart = file.indexOf(QStringLiteral("::/"));
    if (topicStart >= 0) {
        QString topic = file.mid(topicStart + 3);
        topic.replace(u'\\', u'/');
        return QDir(QCoreApplication::applicationDirPath()).filePath(topic);
    }
    return QDir(HelpFolder()).filePath(QStringLiteral("index.html"));
}

bool DesktopHelpViewer::HtmlHelp(int command, const QString& file, const THelpData& data) {
    switch (command) {
        case HH_DISPLAY_TOPIC:
        case HH_DISPLAY_TOC:
        case HH_DISPLAY_INDEX:
        case HH_HELP_CONTEXT: {
            // Pages are opened by the topic's path; contents, index and context requests open the contents page.
            return ShowPage(command == HH_DISPLAY_TOPIC ? PageOf(file) : PageOf(QString()));
        }
        case HH_DISPLAY_TEXT_POPUP:
            // Popup texts of the popup file are not kept here; a given text shows as a tool tip.
            if (!data.Popup || data.Popup->pszText.isEmpty()) return false;
            QToolTip::showText(ui::ToQPoint(data.Popup->pt), data.Popup->pszText);
            return true;
        // Reports success without doing anything.
        case HH_CLOSE_ALL: return true;
        default: return false;
    }
}

}  // namespace util
