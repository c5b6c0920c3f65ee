// The help pages beside the program, shown in the desktop's browser through the address opener: every page the
// windows ask for is there with its style sheet and pictures, and a page that cannot be shown is named.
#include "util/DesktopOpen.h"
#include "util/HelpRouter.h"
#include "util/HelpViewer.h"

#include "platform/rtl/ServiceSlot.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

namespace {

// Records the addresses handed to the desktop and answers whether a browser took them.
class RecordingOpener : public util::AddressOpener {
public:
    bool Open(const QUrl& url) override {
        opened << url;
        return opens;
    }
    QList<QUrl> opened;
    bool opens = true;
};

class HelpPages : public ::testing::Test {
protected:
    rtl::ScopedService<util::AddressOpener, RecordingOpener> opener{util::AddressOpenerSlot(),
                                                                    std::make_shared<RecordingOpener>()};
    // The desktop's own help viewer, whichever a test before installed.
    rtl::ScopedService<util::HelpViewer> viewer{util::HelpViewerSlot(), std::make_shared<util::DesktopHelpViewer>()};

    static QString HelpFolder() { return QDir(QCoreApplication::applicationDirPath()).filePath("html"); }
};

// Every topic a window of the program asks for, and the contents page.
const char* const kTopics[] = {
    "html\\tutorial\\tutorial.html",
    "html\\user_settings\\user_settings.html",
    "html\\reports\\reports.html",
    "html\\databases\\resources.html",
    "html\\databases\\resource_groups.html",
    "html\\databases\\checking_database.html",
    "html\\databases\\purging_bookings_and_history.html",
    "html\\security\\user_identification.html",
    "html\\security\\managers.html",
    "html\\security\\booking_creation_and_modification.html",
    "html\\user_definable_fields\\user_definable_fields.html",
};

TEST_F(HelpPages, EveryTopicOpensItsOwnPageBesideTheProgramWithWhatItLinksTo) {
    QStringList pages;
    for (const char* topic : kTopics) {
        util::ShowHelpTopic(QLatin1String(topic));
        ASSERT_EQ(opener->opened.size(), pages.size() + 1) << topic;
        const QString page = opener->opened.last().toLocalFile();
        EXPECT_EQ(
            QFileInfo(page).canonicalFilePath(),
            QFileInfo(
                QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(topic).replace(u'\\', u'/')))
                .canonicalFilePath())
            << topic;
        pages << page;
    }
    util::ShowHelpContents();
    ASSERT_EQ(opener->opened.size(), pages.size() + 1);
    EXPECT_EQ(opener->opened.last().toLocalFile(), QDir(HelpFolder()).filePath("index.html"));
    pages << opener->opened.last().toLocalFile();
    EXPECT_TRUE(testing_env::Messages().Texts().empty());

    // Each page's style sheet, pictures and links are there, and the contents page leads to every topic.
    static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#:]+)\""));
    QStringList linkedFromContents;
    for (const QString& page : pages) {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("help.css"))) << page.toStdString();
        for (const QRegularExpressionMatch& m : reference.globalMatch(html)) {
            const QString target = QFileInfo(page).dir().filePath(m.captured(1));
            EXPECT_TRUE(QFileInfo::exists(target)) << page.toStdString() << " links to " << m.captured(1).toStdString();
            if (page.endsWith(QStringLiteral("index.html")))
                linkedFromContents << QFileInfo(target).canonicalFilePath();
        }
    }
    for (const QString& page : pages.mid(0, pages.size() - 1))
        EXPECT_TRUE(linkedFromContents.contains(QFileInfo(page).canonicalFilePath())) << page.toStdString();

    // With TAVORIN_UI_SHOTS=<folder>, a picture of the contents page there.
    const QString shots = qEnvironmentVariable("TAVORIN_UI_SHOTS");
    if (shots.isEmpty()) return;
    QTextBrowser browser;
    browser.setFrameShape(QFrame::NoFrame);
    browser.resize(760, 900);
    // The rich-text engine takes the shared style sheet as the document's own.
    QFile css(QDir(HelpFolder()).filePath("help.css"));
    ASSERT_TRUE(css.open(QIODevice::ReadOnly));
    browser.document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
    browser.setSource(QUrl::fromLocalFile(pages.last()));
    browser.show();
    browser.resize(760, int(browser.document()->size().height()) + 8);
    browser.grab().save(QDir(shots).filePath("help-contents.png"));
}

TEST_F(HelpPages, APageThatCannotBeShownIsNamedInTheMessage) {
    // No browser takes the page.
    opener->opens = false;
    util::ShowHelpTopic(QStringLiteral("html\\tutorial\\tutorial.html"));
    const QString tutorial = QDir::toNativeSeparators(QDir(HelpFolder()).filePath("tutorial/tutorial.html"));
    ASSERT_EQ(testing_env::Messages().Texts().size(), 1u);
    EXPECT_TRUE(testing_env::Messages().Texts()[0].startsWith(
        QStringLiteral("No web browser is set up on this computer to show the help page ") + tutorial + u'.'))
        << testing_env::Messages().Texts()[0].toStdString();

    // A page the folder lacks is not handed to the browser at all.
    opener->opens = true;
    opener->opened.clear();
    util::ShowHelpTopic(QStringLiteral("html\\nowhere\\gone.html"));
    EXPECT_TRUE(opener->opened.isEmpty());
    ASSERT_EQ(testing_env::Messages().Texts().size(), 2u);
    EXPECT_EQ(testing_env::Messages().Texts()[1],
              QStringLiteral("The help page ") +
                  QDir::toNativeSeparators(QDir(HelpFolder()).filePath("nowhere/gone.html")) +
                  QStringLiteral(" is missing."));
}

}  // namespace
