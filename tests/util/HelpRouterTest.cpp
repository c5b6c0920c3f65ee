// The help router: the command mapping as a table, topics, popups, the handler chain and one router only.
#include "util/HelpRouter.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

namespace {

// Records every request as one line and answers with `answer`.
class RecordingViewer : public util::HelpViewer {
public:
    // False makes the router hand requests back to the application instead of asking this viewer.
    bool HtmlHelpAvailable() override { return available; }
    bool HtmlHelp(int command, const QString& file, const THelpData& data) override {
        // Each request is one comparable line: "HH", the command and file, then "#Number" when it
        // is non-zero, the text when there is any, and the popup's point, id and text when one is
        // given.
        QString line = QStringLiteral("HH %1 %2").arg(command).arg(file);
        if (data.Number) line += QStringLiteral(" #%1").arg(data.Number);
        if (!data.Text.isEmpty()) line += u' ' + data.Text;
        if (data.Popup)
            line += QStringLiteral(" popup(%1,%2 id %3 '%4')")
                        .arg(data.Popup->pt.X)
                        .arg(data.Popup->pt.Y)
                        .arg(data.Popup->idString)
                        .arg(data.Popup->pszText);
        calls << line;
        return answer;
    }
    bool WinHelp(const QString& file, int command, const THelpData& data) override {
        // WinHelp lines start with "WH" and put the file before the command, the reverse of the
        // call's argument order.
        calls << QStringLiteral("WH %1 %2 %3").arg(file).arg(command).arg(data.Text);
        return answer;
    }
    bool available = true;
    bool answer = true;
    QStringList calls;
};

class HelpRouting : public ::testing::Test {
protected:
    // The application's help file is a .hlp; the router asks the viewer for the .chm of the same
    // name, kChm.
    void SetUp() override { Application->SetHelpFile(QStringLiteral("/opt/tavorin/tavorin.hlp")); }
    // Clearing it keeps later tests from seeing this test's help file.
    void TearDown() override { Application->SetHelpFile(QString()); }

    std::shared_ptr<RecordingViewer> viewer_ = std::make_shared<RecordingViewer>();
    // The recording viewer stays installed for the whole test and is in place before router_,
    // declared below, is made.
    const rtl::ScopedService<util::HelpViewer> installedViewer_{util::HelpViewerSlot(), viewer_};
    THelpRouter router_{nullptr};
};

// The application's help file with its extension changed to .chm.
const QString kChm = QStringLiteral("/opt/tavorin/tavorin.chm");

}  // namespace

TEST_F(HelpRouting, HelpCommandsMapToHtmlHelpCommands) {
    const struct {
        int command;
        THelpData data;
        bool answer;
        QString call;
    } cases[] = {
        {HELP_CONTEXT, {42, {}, {}}, true, "HH 15 " + kChm + " #42"},
        {HELP_CONTENTS, {}, true, "HH 1 " + kChm},
        {HELP_FINDER, {}, true, "HH 1 " + kChm},
        {HELP_TAB, {0, {}, {}}, true, "HH 1 " + kChm},
        {HELP_TAB, {-3, {}, {}}, true, "HH 2 " + kChm},
        {HELP_KEY, {0, "booking", {}}, true, "HH 2 " + kChm + " booking"},
        {HELP_PARTIALKEY, {0, "book", {}}, true, "HH 2 " + kChm + " book"},
        {HELP_QUIT, {}, true, "HH 18 "},
        {HELP_COMMAND, {0, "JumpID()", {}}, false, ""},
        // A popup position is stored and answered false; the popup then shows there and forgets it.
        {HELP_SETPOPUP_POS, {(200 << 16) | 120, {}, {}}, false, ""},
        {HELP_CONTEXTPOPUP, {7, {}, {}}, true, "HH 14 " + kChm + "::/CSHelp.txt popup(120,200 id 7 '')"},
    };
    for (const auto& c : cases) {
        viewer_->calls.clear();
        bool callHelp = true;
        EXPECT_EQ(router_.HandleHelp(c.command, c.data, callHelp), c.answer) << c.command;
        // Every case is marked handled, even those answered false.
        EXPECT_FALSE(callHelp) << "handled: " << c.command;
        EXPECT_EQ(viewer_->calls, c.call.isEmpty() ? QStringList{} : QStringList{c.call}) << c.command;
    }
}

TEST_F(HelpRouting, APopupWithoutAStoredPointShowsAtTheMouse) {
    Mouse->SetCursorPos(Point(33, 44));
    // The expected point is the one read back from the cursor, not the one requested.
    const TPoint at = Mouse->CursorPos();
    bool callHelp = true;
    EXPECT_TRUE(router_.HandleHelp(HELP_CONTEXTPOPUP, {9, {}, {}}, callHelp));
    EXPECT_EQ(viewer_->calls,
              QStringList{QStringLiteral("HH 14 %1::/CSHelp.txt popup(%2,%3 id 9 '')").arg(kChm).arg(at.X).arg(at.Y)});
}

TEST_F(HelpRouting, MainShowTypeAndWinHelpRouting) {
    router_.ShowType = stMain;
    bool callHelp = true;
    // With stMain a context popup becomes a plain context lookup, command 15 with #5.
    router_.HandleHelp(HELP_CONTEXTPOPUP, {5, {}, {}}, callHelp);
    EXPECT_EQ(viewer_->calls, QStringList{"HH 15 " + kChm + " #5"});

    // Mixed mode sends popups to WinHelp, with a .hlp popup file from the help file's folder.
    viewer_->calls.clear();
    router_.ShowType = stDefault;
    router_.HelpType = htMixedMode;
    router_.CHMPopupTopics = QStringLiteral("popups.hlp");
    // In mixed mode the popup goes to WinHelp with popups.hlp from the help file's folder, while
    // contents still go to HtmlHelp.
    router_.HandleHelp(HELP_CONTEXTPOPUP, {5, {}, {}}, callHelp);
    router_.HandleHelp(HELP_CONTENTS, {}, callHelp);
    router_.HelpType = htWinhelp;
    router_.HandleHelp(HELP_KEY, {0, "x", {}}, callHelp);
    // WinHelp command 0 answers true without reaching the viewer, so no fourth line is recorded.
    EXPECT_TRUE(router_.HandleHelp(0, {}, callHelp));
    EXPECT_EQ(viewer_->calls,
              (QStringList{"WH /opt/tavorin/popups.hlp 8 ", "HH 1 " + kChm, "WH /opt/tavorin/tavorin.hlp 257 x"}));
}

TEST_F(HelpRouting, WithoutTheViewerRequestsAreLeftToTheApplication) {
    viewer_->available = false;
    bool callHelp = true;
    EXPECT_TRUE(router_.HandleHelp(HELP_QUIT, {}, callHelp));  // nothing was ever loaded: nothing to close
    EXPECT_FALSE(callHelp);
    callHelp = true;
    // The request is answered false and callHelp stays true, leaving it to the application.
    EXPECT_FALSE(router_.HandleHelp(HELP_CONTENTS, {}, callHelp));
    EXPECT_TRUE(callHelp);
    EXPECT_FALSE(router_.ShowTopic(QString(), QStringLiteral("html\\a.html")));
    EXPECT_FALSE(router_.ShowPopup(1, 2, QStringLiteral("text"), 0));
    EXPECT_EQ(viewer_->calls, QStringList{});
}

TEST_F(HelpRouting, OnHelpAndThePreviousHandlerAreAskedFirst) {
    // The handler in place while the router exists; the last check shows it is set.
    const THelpEvent installed = util::CurrentApplicationHelp().Handle;
    QStringList asked;
    router_.OnHelp = [&](int, const THelpData&, bool&) {
        asked << "OnHelp";
        // Returning false without touching callHelp lets the router handle the request as well,
        // giving one viewer call.
        return false;
    };
    router_.ShowContents();  // through the application's handler, which is the router
    EXPECT_EQ(asked, QStringList{"OnHelp"});
    EXPECT_EQ(viewer_->calls, QStringList{"HH 1 " + kChm});

    router_.OnHelp = [&](int, const THelpData&, bool& callHelp) {
        // Clearing callHelp and returning true stops the router, so the call count stays at 1.
        callHelp = false;
        return true;
    };
    router_.ShowContents();
    EXPECT_EQ(viewer_->calls.size(), 1);
    EXPECT_TRUE(installed);
}

TEST_F(HelpRouting, TopicsAreShownAsFileAndPage) {
    // The help file has no extension; ".chm" or ".hlp" is added by help type.
    router_.Helpfile = QStringLiteral("/opt/tavorin/help");
    EXPECT_TRUE(router_.ShowTopic(QString(), QStringLiteral("html\\databases\\resources.html")));
    // An explicit .hlp file is turned into its .chm, with no page added.
    EXPECT_TRUE(router_.ShowTopic(QStringLiteral("/x/other.hlp"), QString()));
    // Without ValidateID the topic keeps its characters and only gains ".htm".
    router_.ShowTopic(QString(), QStringLiteral("Group & Resource.list"));
    router_.ValidateID = true;
    // With ValidateID the topic goes through the file-name rules: spaces become "_", "&" becomes
    // "+", and "." becomes "_".
    router_.ShowTopic(QString(), QStringLiteral("Group & Resource.list"));
    EXPECT_EQ(viewer_->calls,
              (QStringList{"HH 0 /opt/tavorin/help.chm::/html\\databases\\resources.html", "HH 0 /x/other.chm",
                           "HH 0 /opt/tavorin/help.chm::/Group & Resource.list.htm",
                           "HH 0 /opt/tavorin/help.chm::/Group_+_Resource_list.htm"}));

    viewer_->calls.clear();
    router_.HelpType = htWinhelp;
    router_.ShowTopic(QString(), QStringLiteral("intro"));
    // Under WinHelp a topic becomes two calls, the second carrying a JumpID macro with the topic.
    EXPECT_EQ(viewer_->calls,
              (QStringList{"WH /opt/tavorin/help.hlp 3 ", "WH /opt/tavorin/help.hlp 258 JumpID(\"\",\"intro\")"}));
}

TEST_F(HelpRouting, PopupsCarryTheirTextOrThePopupFile) {
    router_.CHMPopupTopics.clear();
    // A popup with text goes with no file and id 0, the text carried in the popup itself.
    router_.ShowPopup(5, 6, QStringLiteral("Some help"), 12);
    router_.ShowPopup(5, 6, QString(), 12);
    // With an empty CHMPopupTopics, the popup without text ends with it set to "CSHelp.txt", read
    // from the .chm.
    EXPECT_EQ(router_.CHMPopupTopics, QStringLiteral("CSHelp.txt"));
    EXPECT_EQ(viewer_->calls, (QStringList{"HH 14  popup(5,6 id 0 'Some help')",
                                           "HH 14 " + kChm + "::/CSHelp.txt popup(5,6 id 12 '')"}));
}

TEST(HelpRouter, OnlyOneAtATimeAndItsHandlerLeavesWithIt) {
    int previousCalls = 0;
    // The earlier handler counts its calls and always answers true.
    const rtl::ScopedService<util::ApplicationHelp> previous(
        util::ApplicationHelpSlot(),
        std::make_shared<util::ApplicationHelp>([&](int, const THelpData&, bool&) { return ++previousCalls > 0; }));
    {
        THelpRouter router(nullptr);
        router.HelpType = htWinhelp;  // the viewer is not asked: WinHelp command 0 succeeds at once
        // While one router exists, making a second throws.
        EXPECT_THROW(THelpRouter second(nullptr), EComponentError);
        // The application's help command asks the earlier handler before the router.
        EXPECT_TRUE(util::ApplicationHelpCommand(0, {}));
        EXPECT_EQ(previousCalls, 1) << "the previous handler is asked first";
    }
    // Once the router is gone, requests reach the earlier handler directly, which still answers
    // true.
    EXPECT_TRUE(util::ApplicationHelpCommand(0, {}));
    EXPECT_EQ(previousCalls, 2);
    // A new router can be made once the first has gone.
    THelpRouter again(nullptr);
}

TEST(HelpTopicNames, UnsafeCharactersAreReplacedOrDropped) {
    // Space, "%" and "." become "_"; quotes, ",", "/", ":", "?", "\", "|" and "¿" are dropped; "&"
    // and "*" become "+", angle brackets "~", square brackets round ones.
    EXPECT_EQ(util::MakeTopicFileName(QStringLiteral("a b%c.d\"e'f,g/h:i?j\\k|l\u00BFm&n*o<p>q[r]s")),
              QStringLiteral("a_b_c_defghijklm+n+o~p~q(r)s"));
    // Umlauted letters become their base letter in lower case and "ß" becomes "s", while "é" is
    // kept.
    EXPECT_EQ(util::MakeTopicFileName(QStringLiteral("\u00C4\u00E4\u00D6\u00F6\u00DC\u00FC\u00DF\u00E9")),
              QStringLiteral("aaoouus\u00E9"));
}
