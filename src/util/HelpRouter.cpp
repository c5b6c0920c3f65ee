// Routing help requests: the command mapping, topics, popups and the one-router rule.
#include "util/HelpRouter.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Application.h"

namespace {

// The single router: set by the constructor and cleared by the destructor.
THelpRouter* theRouter = nullptr;

// The program's help router, or one made for this request while there is none.
void WithHelpRouter(const std::function<void(THelpRouter&)>& use) {
    if (THelpRouter* router = THelpRouter::Current()) return use(*router);
    // This router has no owner and lives only for the call. Its constructor installs it as the
    // application's handler, and its destructor puts the earlier handler back.
    THelpRouter own(nullptr);
    use(own);
}

// Prefers the viewer's last failure text over the generic message, both when HTML Help is missing
// and when the page fails.
void ShowHelp(const std::function<bool(THelpRouter&)>& show) {
    WithHelpRouter([&show](THelpRouter& router) {
        if (!router.IsHtmlHelpAvailable()) {
            const QString why = util::CurrentHelpViewer().LastFailure();
            MessageDlg(QStringLiteral("HTML Help is not installed on this computer.\r\r") +
                           (why.isEmpty() ? QStringLiteral("The program's help pages were not found.") : why),
                       mtInformation, {mbOK});
        } else if (!show(router)) {
            const QString why = util::CurrentHelpViewer().LastFailure();
            MessageDlg(why.isEmpty() ? QStringLiteral("The help page could not be shown.") : why, mtInformation,
                       {mbOK});
        }
    });
}

// Only a dot after the last folder separator counts. "html\a.b\page" gives "", and "page.html"
// gives ".html".
QString TopicExtension(const QString& topic) {
    const int dot = int(topic.lastIndexOf(u'.'));
    const int folder = int(std::max(topic.lastIndexOf(u'\\'), topic.lastIndexOf(u'/')));
    return dot > folder ? topic.mid(dot) : QString();
}

}  // namespace

namespace util {

// Made on the first call, holding an ApplicationHelp whose Handle is empty.
rtl::ServiceSlot<ApplicationHelp>& ApplicationHelpSlot() {
    static rtl::ServiceSlot<ApplicationHelp> slot([] { return std::make_shared<ApplicationHelp>(); });
    return slot;
}

bool ApplicationHelpCommand(int command, const THelpData& data) {
    // The flag is local and its final value is ignored. With no handler installed, the answer is
    // false.
    bool callHelp = true;
    const THelpEvent handler = CurrentApplicationHelp().Handle;
    return handler ? handler(command, data, callHelp) : false;
}

// Traced example: "Über: 50%" gives "uber_50_". The Ü becomes u, the colon is dropped, the blank
// becomes _, and the % becomes _.
QString MakeTopicFileName(const QString& topic) {
    QString result;
    for (const QChar c : topic) {
        switch (c.unicode()) {
            case u' ':
            case u'%':
            case u'.': result += u'_'; break;
            case u'"':
            case u'\'':
            case u',':
            case u'/':
            case u':':
            case u'?':
            case u'\\':
            case u'|':
            case 0xBF: break;
            case u'&':
            case u'*': result += u'+'; break;
            case u'<':
            case u'>': result += u'~'; break;
            case u'[': result += u'('; break;
            case u']': result += u')'; break;
            case 0xC4:
            case 0xE4: result += u'a'; break;
            case 0xD6:
            case 0xF6: result += u'o'; break;
            case 0xDC:
            case 0xFC: result += u'u'; break;
            case 0xDF: result += u's'; break;
            default: result += c; break;
        }
    }
    return result;
}

void ShowHelpTopic(const QString& topic) {
    ShowHelp([&topic](THelpRouter& router) { return router.ShowTopic(QString(), topic); });
}

void ShowHelpContents() {
    ShowHelp([](THelpRouter& router) { return router.ShowContents(); });
}

}  // namespace util

THelpRouter::THelpRouter(QObject* owner) : TComponent(owner) {
    // Raises before touching any state, so the existing router stays installed.
    if (theRouter) throw EComponentError(QStringLiteral("Multiple instances of THelpRouter are not allowed"));
    theRouter = this;
    // The handler found here is kept so that HandleHelp can pass requests to it and the destructor
    // can restore it.
    previousHelp_ = util::ApplicationHelpSlot().Install(std::make_shared<util::ApplicationHelp>(
        [this](int command, const THelpData& data, bool& callHelp) { return HandleHelp(command, data, callHelp); }));
}

// Restores the earlier handler first; only then can a new router be made.
THelpRouter::~THelpRouter() {
    util::ApplicationHelpSlot().Install(std::move(previousHelp_));
    theRouter = nullptr;
}

THelpRouter* THelpRouter::Current() { return theRouter; }

QString THelpRouter::HelpFileName() const { return Helpfile.isEmpty() ? Application->HelpFile() : Helpfile; }

// The answer is cached so that HELP_QUIT can tell whether HTML Help was ever found available.
bool THelpRouter::IsHtmlHelpAvailable() {
    htmlHelpLoaded_ = util::CurrentHelpViewer().HtmlHelpAvailable();
    return htmlHelpLoaded_;
}

// OnHelp is asked first, then the earlier handler. One that clears callHelp ends the request with
// its answer. Otherwise stMain turns context popups into plain context requests and popup
// positions into command 0. HTML Help takes every request in htHTMLhelp mode, and every request
// except the two popup commands in mixed mode. WinHelp takes the rest.
bool THelpRouter::HandleHelp(int command, const THelpData& data, bool& callHelp) {
    for (const THelpEvent& handler : {OnHelp, previousHelp_->Handle}) {
        if (!handler) continue;
        const bool answer = handler(command, data, callHelp);
        if (!callHelp) return answer;
    }
    QString file = HelpFileName();
    if (ShowType == stMain) {
        if (command == HELP_CONTEXTPOPUP) command = HELP_CONTEXT;
        if (command == HELP_SETPOPUP_POS) command = 0;
    }
    const bool popupCommand = command == HELP_CONTEXTPOPUP || command == HELP_SETPOPUP_POS;
    if (HelpType == htHTMLhelp || (HelpType == htMixedMode && !popupCommand)) {
        // Quitting when HTML Help was never found available counts as handled, without loading the
        // viewer.
        if (command == HELP_QUIT && !htmlHelpLoaded_) {
            callHelp = false;
            return true;
        }
        // Without the HTML help viewer the request is left to the application.
        if (!IsHtmlHelpAvailable()) return false;
        callHelp = false;
        return HtmlHelpCommand(command, ChangeFileExt(file, QStringLiteral(".chm")), data);
    }
    callHelp = false;
    return WinHelpCommand(command, file, data);
}

// HELP_TAB opens the index when data.Number is non-zero and the contents when it is zero. A
// command with no case here answers false.
bool THelpRouter::HtmlHelpCommand(int command, const QString& file, const THelpData& data) {
    util::HelpViewer& viewer = util::CurrentHelpViewer();
    switch (command) {
        case HELP_CONTEXT: return viewer.HtmlHelp(HH_HELP_CONTEXT, file, {data.Number, {}, {}});
        case HELP_QUIT: return viewer.HtmlHelp(HH_CLOSE_ALL, QString(), {});
        case HELP_CONTENTS:
        case HELP_FINDER: return viewer.HtmlHelp(HH_DISPLAY_TOC, file, {});
        case HELP_TAB: return viewer.HtmlHelp(data.Number != 0 ? HH_DISPLAY_INDEX : HH_DISPLAY_TOC, file, {});
        case HELP_KEY:
        case HELP_PARTIALKEY: return viewer.HtmlHelp(HH_DISPLAY_INDEX, file, {0, data.Text, {}});
        case HELP_SETPOPUP_POS:
            // The point comes packed as the platform packs it: x in the low word, y in the high word.
            popupPoint_ = Point(qint16(data.Number & 0xFFFF), qint16((data.Number >> 16) & 0xFFFF));
            return false;
        case HELP_CONTEXTPOPUP: {
            // A zero point means unset, so the popup falls back to the cursor. The point is reset
            // afterwards so the next popup does not reuse it.
            const TPoint at = popupPoint_ == TPoint{} ? Mouse->CursorPos() : popupPoint_;
            ShowPopup(at.X, at.Y, QString(), int(data.Number));
            popupPoint_ = TPoint{};
            return true;
        }
        default: return false;
    }
}

bool THelpRouter::WinHelpCommand(int command, QString file, const THelpData& data) {
    // Command 0, which stMain makes of a popup-position request, is answered true without calling
    // WinHelp.
    if (command == 0) return true;
    if (HelpType == htMixedMode && command == HELP_CONTEXTPOPUP &&
        ExtractFileExt(CHMPopupTopics).compare(QStringLiteral(".hlp"), Qt::CaseInsensitive) == 0) {
        // A bare file name is placed in the help file's folder. Help file "C:\App\app.chm" with
        // "pop.hlp" gives "C:\App\pop.hlp".
        file = ExtractFileDir(CHMPopupTopics).isEmpty() ? ExtractFilePath(file) + CHMPopupTopics : CHMPopupTopics;
    }
    return util::CurrentHelpViewer().WinHelp(ChangeFileExt(file, QStringLiteral(".hlp")), command, data);
}

bool THelpRouter::ShowTopic(const QString& helpFile, const QString& topic) {
    QString file = helpFile.isEmpty() ? HelpFileName() : helpFile;
    // WinHelp first opens the contents, then jumps to the topic through a macro cut to 255
    // characters.
    if (HelpType == htWinhelp) {
        file = ChangeFileExt(file, QStringLiteral(".hlp"));
        util::HelpViewer& viewer = util::CurrentHelpViewer();
        if (!viewer.WinHelp(file, HELP_CONTENTS, {})) return false;
        const QString macro = QStringLiteral("JumpID(\"\",\"%1\")").arg(topic).left(255);
        return viewer.WinHelp(file, HELP_COMMAND, {0, macro, {}});
    }
    if (!IsHtmlHelpAvailable()) return false;
    file = ChangeFileExt(file, QStringLiteral(".chm"));
    QString page = topic;
    // A topic without an .htm or .html extension gets ".htm", made file-safe first when ValidateID
    // is set. "Getting Started" then shows "app.chm::/Getting_Started.htm". An empty topic opens
    // the file itself.
    if (!page.isEmpty() && !TopicExtension(page).toLower().startsWith(QStringLiteral(".htm"))) {
        if (ValidateID) page = util::MakeTopicFileName(page);
        page += QStringLiteral(".htm");
    }
    return util::CurrentHelpViewer().HtmlHelp(HH_DISPLAY_TOPIC, page.isEmpty() ? file : file + "::/" + page, {});
}

// Goes through the application's handler with empty data. In the HTML path, HELP_TAB with Number 0
// shows the contents rather than the index.
bool THelpRouter::ShowContents() { return util::ApplicationHelpCommand(HELP_TAB, {}); }

bool THelpRouter::ShowPopup(int x, int y, const QString& text, int contextId) {
    if (!IsHtmlHelpAvailable()) return false;
    THHPopup popup;
    // Given text, the popup shows that text with idString 0. Otherwise it shows the context id
    // looked up in the popup topics inside the .chm.
    popup.idString = text.isEmpty() ? contextId : 0;
    popup.pszText = text;
    popup.pt = Point(x, y);
    QString source;
    if (contextId != 0 && text.isEmpty()) {
        // An emptied topic-file name falls back to CSHelp.txt and stays set to it.
        if (CHMPopupTopics.isEmpty()) CHMPopupTopics = QStringLiteral("CSHelp.txt");
        source = ChangeFileExt(HelpFileName(), QStringLiteral(".chm")) + QStringLiteral("::/") + CHMPopupTopics;
    }
    return util::CurrentHelpViewer().HtmlHelp(HH_DISPLAY_TEXT_POPUP, source, {0, {}, popup});
}
