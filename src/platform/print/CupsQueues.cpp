// The queues' state, trays and jobs through libcups. A queue's PPD gives its trays' own names and keywords; where a
// queue has none, its media sources stand in.
#include "platform/print/CupsQueues.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <unistd.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QThread>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace prn {

namespace {

// How long the print system is given: to take a connection, to answer a question asked before a dialog or a job
// (it answers a working machine at once), and to take a job's document.
constexpr int kConnectMs = 1000;
constexpr double kAskSeconds = 1.0;
constexpr double kSendSeconds = 30.0;
// How long a caller waits for a question asked on a thread of its own.
constexpr int kAskBoundMs = 1200;
// How long a print system that did not answer is taken for one that does not, without being asked again: the many
// questions of one dialog or one job then cost one wait.
constexpr int kQuietKeptMs = 5000;
// How long the application's end waits for questions still running: they make Qt objects, which need it.
constexpr int kEndBoundMs = 2000;
constexpr qint64 kChunk = 64 * 1024;

QString Text(const char* text) { return QString::fromUtf8(text ? text : ""); }

// Where the print system is sought, as an administrator writes it.
QString ServerAddress() {
    const QString address = Text(cupsServer());
    return address.startsWith(QLatin1Char('/')) ? address : QStringLiteral("%1:%2").arg(address).arg(ippPort());
}

// A connection of its own to the print system, which gives up waiting for an answer after the time given; none,
// with the reason, when it cannot be reached.
class Connection {
public:
    explicit Connection(double answerSeconds = kAskSeconds) : answerSeconds_(answerSeconds) {
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr);
        if (http_) httpSetTimeout(http_, answerSeconds, &Connection::GiveUp, this);
    }
    ~Connection() {
        if (http_) httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* Http() const { return http_; }
    // libcups keeps no useful word on why a connection failed; where it was sought tells an administrator more.
    PrintSystemAnswer Down() const {
        return {PrintSystemAnswer::Kind::SystemDown, QStringLiteral("no answer at %1").arg(ServerAddress())};
    }
    // The answer to a request that failed: the system silent, gone, the queue unknown, or refused. A failure of
    // the connection leaves libcups with the system's text for no error, which is no reason.
    PrintSystemAnswer Failed(PrintSystemAnswer::Kind otherwise) const {
        if (late_)
            return {PrintSystemAnswer::Kind::NotAnswering,
                    QStringLiteral("no answer within %1 s at %2").arg(answerSeconds_).arg(ServerAddress())};
        const ipp_status_t status = cupsLastError();
        const QString reason = Text(cupsLastErrorString());
        if (status == IPP_STATUS_ERROR_NOT_FOUND) return {PrintSystemAnswer::Kind::Unknown, reason};
        if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL)
            return reason.isEmpty() || reason == QString::fromLocal8Bit(strerror(0))
                       ? Down()
                       : PrintSystemAnswer{PrintSystemAnswer::Kind::SystemDown, reason};
        return {otherwise, reason};
    }

private:
    // Tells libcups to stop waiting, once the time given has passed without an answer.
    static int GiveUp(http_t* /*http*/, void* connection) {
        static_cast<Connection*>(connection)->late_ = true;
        return 0;
    }

    double answerSeconds_;
    http_t* http_ = nullptr;
    bool late_ = false;
};

QByteArray PrinterUri(const QString& queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.toUtf8().constData());
    return uri;
}

// What the print system answered lately: a system that did not answer is not asked again for a while, and the
// outage is told to whoever asks.
struct LastAnswer {
    std::mutex lock;
    QDeadlineTimer quietUntil;
    PrintSystemAnswer outage;
};
LastAnswer& Last() {
    static LastAnswer last;
    return last;
}

void Remember(const PrintSystemAnswer& answer) {
    LastAnswer& last = Last();
    const std::lock_guard guard(last.lock);
    const bool silent = answer.kind == PrintSystemAnswer::Kind::NotAnswering;
    const bool down = silent || answer.kind == PrintSystemAnswer::Kind::SystemDown;
    last.outage = down ? answer : PrintSystemAnswer();
    last.quietUntil = silent ? QDeadlineTimer(kQuietKeptMs) : QDeadlineTimer();
}

// The outage remembered while it is taken for current; none when the print system is to be asked.
std::optional<PrintSystemAnswer> RememberedSilence() {
    LastAnswer& last = Last();
    const std::lock_guard guard(last.lock);
    if (last.outage.kind != PrintSystemAnswer::Kind::NotAnswering || last.quietUntil.hasExpired()) return std::nullopt;
    return last.outage;
}

// The options an instance of a queue sets; read on a thread of its own, which reads the user's options file anew.
struct InstanceOptions {
    PrintSystemAnswer answer;
    QList<std::pair<QByteArray, QByteArray>> options;
};

// The answer a question's result carries.
PrintSystemAnswer& AnswerOf(InstanceOptions& instance) { return instance.answer; }
PrintSystemAnswer& AnswerOf(PrintSystemAnswer& answer) { return answer; }
PrintSystemAnswer& AnswerOf(QueueTrays& trays) { return trays.answer; }
PrintSystemAnswer& AnswerOf(PrintDestinations& destinations) { return destinations.answer; }

// A question that failed to end in time: the print system takes connections and answers nothing.
PrintSystemAnswer Silence() {
    if (const std::optional<PrintSystemAnswer> silence = RememberedSilence()) return *silence;
    return {PrintSystemAnswer::Kind::NotAnswering,
            QStringLiteral("no answer within %1 s at %2").arg(kAskBoundMs / 1000.0).arg(ServerAddress())};
}

// A question whose result carries the print system's answer, asked briefly; silence when it did not end in time.
template <typename Result>
Result AskBrieflyFor(std::function<Result()> ask) {
    auto result = std::make_shared<Result>();
    if (!AskBriefly([result, ask = std::move(ask)] { *result = ask(); })) {
        Result late;
        AnswerOf(late) = Silence();
        return late;
    }
    Remember(AnswerOf(*result));
    return *result;
}

// What a state keyword of a job or a printer means, as a part of a sentence; one without words here is named as the
// print system gives it. A printer's keyword may carry its severity at its end.
QString KeywordMeaning(const QString& keyword) {
    static const QHash<QString, QString> meanings{
        {QStringLiteral("job-printing"), QStringLiteral("the printer's output could not be written")},
        {QStringLiteral("aborted-by-system"), QStringLiteral("the print system gave the job up")},
        {QStringLiteral("job-canceled-by-user"), QStringLiteral("the job was cancelled")},
        {QStringLiteral("job-canceled-by-operator"), QStringLiteral("an administrator cancelled the job")},
        {QStringLiteral("job-canceled-at-device"), QStringLiteral("the job was cancelled at the printer")},
        {QStringLiteral("job-stopped"), QStringLiteral("the job was stopped")},
        {QStringLiteral("processing-to-stop-point"), QStringLiteral("the job is being stopped")},
        {QStringLiteral("job-hold-until-specified"), QStringLiteral("the job is held until a set time")},
        {QStringLiteral("job-completed-with-errors"), QStringLiteral("the job ended with errors")},
        {QStringLiteral("document-format-error"), QStringLiteral("the printer could not read the document")},
        {QStringLiteral("document-unprintable-error"), QStringLiteral("the document could not be printed")},
        {QStringLiteral("unsupported-document-format"),
         QStringLiteral("the printer does not take this kind of document")},
        {QStringLiteral("job-data-insufficient"), QStringLiteral("the document arrived incomplete")},
        {QStringLiteral("cups-missing-filter"), QStringLiteral("the print system has no filter for the document")},
        {QStringLiteral("cups-held-for-authentication"), QStringLiteral("the job waits for a password")},
        {QStringLiteral("printer-stopped"), QStringLiteral("the printer is paused and the job waits")},
        {QStringLiteral("printer-stopped-partly"), QStringLiteral("the printer is partly paused")},
        {QStringLiteral("service-off-line"), QStringLiteral("the printer is off line")},
        {QStringLiteral("paused"), QStringLiteral("the printer is paused")},
        {QStringLiteral("offline"), QStringLiteral("the printer is off line")},
        {QStringLiteral("shutdown"), QStringLiteral("the printer is shut down")},
        {QStringLiteral("media-empty"), QStringLiteral("the printer is out of paper")},
        {QStringLiteral("media-needed"), QStringLiteral("the printer is out of paper")},
        {QStringLiteral("media-jam"), QStringLiteral("paper is jammed in the printer")},
        {QStringLiteral("toner-empty"), QStringLiteral("the printer is out of toner")},
        {QStringLiteral("marker-supply-empty"), QStringLiteral("the printer is out of ink or toner")},
        {QStringLiteral("door-open"), QStringLiteral("a door of the printer is open")},
        {QStringLiteral("cover-open"), QStringLiteral("a cover of the printer is open")},
        {QStringLiteral("connecting-to-device"), QStringLiteral("the print system is still connecting to the printer")},
    };
    QString bare = keyword;
    for (const QLatin1String severity : {QLatin1String("-error"), QLatin1String("-warning"), QLatin1String("-report")})
        if (bare.endsWith(severity) && !meanings.contains(bare)) bare.chop(severity.size());
    const auto found = meanings.constFind(bare);
    return found != meanings.constEnd() ? *found : QStringLiteral("the print system says \"%1\"").arg(keyword);
}

// Keywords that tell of nothing wrong.
bool IsQuietKeyword(const QString& keyword) {
    static const QStringList quiet{"none",
                                   "job-incoming",
                                   "job-queued",
                                   "job-completed-successfully",
                                   "queued-in-device",
                                   "job-fetchable",
                                   "cups-waiting-for-job-completed"};
    return quiet.contains(keyword);
}

// A state as the print system tells it: its own message, and what its reasons mean.
struct StateText {
    QString message;
    QString meaning;
    QString Words() const { return message.isEmpty() ? meaning : message; }
};

StateText ReadState(ipp_t* response, const char* message, const char* reasons) {
    StateText state;
    state.message = Text(ippGetString(ippFindAttribute(response, message, IPP_TAG_TEXT), 0, nullptr)).trimmed();
    QStringList meanings;
    if (ipp_attribute_t* attribute = ippFindAttribute(response, reasons, IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(attribute); ++i)
            if (const QString word = Text(ippGetString(attribute, i, nullptr)); !IsQuietKeyword(word))
                if (const QString meaning = KeywordMeaning(word); !meanings.contains(meaning)) meanings << meaning;
    state.meaning = meanings.join(QStringLiteral("; "));
    return state;
}

// The attributes of a request on a printer or a job; none, with the failure left in cupsLastError, when it failed.
ipp_t* AskFor(http_t* http, ipp_op_t operation, const char* uriName, const QByteArray& uri,
              std::initializer_list<const char*> wanted) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri.constData());
    const std::vector<const char*> names(wanted);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(names.size()), nullptr,
                  names.data());
    ipp_t* response = cupsDoRequest(http, request, "/");
    if (response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) return response;
    ippDelete(response);
    return nullptr;
}

// How long a job just handed over is watched for the print system giving it up at once, and how often it is asked.
constexpr int kJobWatchMs = 1500;
constexpr int kJobPollMs = 50;

// What became of a job just handed over: fine once it is done, or while it waits or prints after a moment's
// watch; stopped with why when the print system gave it up; waiting when its printer is paused.
PrintSystemAnswer ReadJob(const Connection& connection, const QString& queue, int jobId) {
    http_t* http = connection.Http();
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", jobId);
    const QDeadlineTimer watch(kJobWatchMs);
    for (;;) {
        ipp_t* job = AskFor(http, IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri,
                            {"job-state", "job-printer-state-message", "job-state-reasons"});
        if (!job) return connection.Failed(PrintSystemAnswer::Kind::Stopped);
        const int state = ippGetInteger(ippFindAttribute(job, "job-state", IPP_TAG_ENUM), 0);
        const StateText jobState = ReadState(job, "job-printer-state-message", "job-state-reasons");
        ippDelete(job);
        if (state == IPP_JSTATE_COMPLETED) return {};
        ipp_t* printer = AskFor(http, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", PrinterUri(queue),
                                {"printer-state", "printer-state-message", "printer-state-reasons"});
        const int printerState =
            printer ? ippGetInteger(ippFindAttribute(printer, "printer-state", IPP_TAG_ENUM), 0) : 0;
        const StateText printerText =
            printer ? ReadState(printer, "printer-state-message", "printer-state-reasons") : StateText();
        ippDelete(printer);
        // The print system's own message first, the job's, else the printer's (why its output failed); else what
        // the job's reasons mean.
        if (state == IPP_JSTATE_STOPPED || state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED) {
            const QString reason = !jobState.message.isEmpty()      ? jobState.message
                                   : !printerText.message.isEmpty() ? printerText.message
                                                                    : jobState.meaning;
            return {PrintSystemAnswer::Kind::Stopped, reason};
        }
        if (printerState == IPP_PSTATE_STOPPED || state == IPP_JSTATE_HELD) {
            const QString reason = !printerText.Words().isEmpty() ? printerText.Words() : jobState.Words();
            return {PrintSystemAnswer::Kind::Waiting,
                    reason.isEmpty() ? KeywordMeaning(QStringLiteral("printer-stopped")) : reason};
        }
        if (watch.hasExpired()) return {};
        QThread::msleep(kJobPollMs);
    }
}

}  // namespace

namespace {

// The questions running on threads of their own, and whether the application has begun to end: a thread that
// outlived it would make its Qt objects without one.
struct Questions {
    std::mutex lock;
    std::condition_variable done;
    int running = 0;
    bool ended = false;
};
// Never destroyed: a question the print system held past the application's end may still end during the exit.
Questions& Running() {
    static Questions& questions = *new Questions;
    return questions;
}

// Runs as the application's end begins, while everything Qt made still stands: no question starts any more, and
// those running are waited for a while. One that the print system holds longer is left to end by itself.
void EndQuestions() {
    Questions& questions = Running();
    std::unique_lock held(questions.lock);
    questions.ended = true;
    questions.done.wait_for(held, std::chrono::milliseconds(kEndBoundMs), [&] { return questions.running == 0; });
}

// Counts a question in; false once the application has begun to end.
bool BeginQuestion() {
    static std::once_flag watched;
    std::call_once(watched, [] { qAddPostRoutine(EndQuestions); });
    Questions& questions = Running();
    const std::lock_guard guard(questions.lock);
    if (questions.ended) return false;
    ++questions.running;
    return true;
}

void EndQuestion() {
    Questions& questions = Running();
    const std::lock_guard guard(questions.lock);
    --questions.running;
    questions.done.notify_all();
}

}  // namespace

bool AskingEnded() {
    Questions& questions = Running();
    const std::lock_guard guard(questions.lock);
    return questions.ended;
}

bool AskBriefly(const std::function<void()>& ask) {
    if (RememberedSilence() || !BeginQuestion()) return false;
    auto task = std::make_shared<std::packaged_task<void()>>(ask);
    std::future<void> done = task->get_future();
    std::thread([task] {
        (*task)();
        EndQuestion();
    }).detach();
    if (done.wait_for(std::chrono::milliseconds(kAskBoundMs)) == std::future_status::ready) return true;
    Remember(Silence());
    return false;
}

QString QueueOf(const QString& destination) { return destination.section(QLatin1Char('/'), 0, 0); }

namespace {

InstanceOptions ReadInstanceOptions(const QString& destination) {
    return AskBrieflyFor<InstanceOptions>([destination] {
        InstanceOptions instance;
        const Connection connection;
        if (!connection.Http()) {
            instance.answer = connection.Down();
            return instance;
        }
        const QByteArray queue = QueueOf(destination).toUtf8();
        const QByteArray name = destination.section(QLatin1Char('/'), 1).toUtf8();
        cups_dest_t* dest = cupsGetNamedDest(connection.Http(), queue.constData(), name.constData());
        if (!dest) {
            // libcups tells no reason for an instance it does not find.
            instance.answer = connection.Failed(PrintSystemAnswer::Kind::Unknown);
            if (instance.answer.kind != PrintSystemAnswer::Kind::NotAnswering &&
                instance.answer.kind != PrintSystemAnswer::Kind::SystemDown)
                instance.answer = {PrintSystemAnswer::Kind::Unknown, {}};
            return instance;
        }
        for (int i = 0; i < dest->num_options; ++i)
            instance.options.append(std::pair<QByteArray, QByteArray>(dest->options[i].name, dest->options[i].value));
        cupsFreeDests(1, dest);
        return instance;
    });
}

}  // namespace

PrintSystemAnswer ReadQueueStatus(const QString& destination) {
    return AskBrieflyFor<PrintSystemAnswer>([queue = QueueOf(destination)] {
        const Connection connection;
        if (!connection.Http()) return connection.Down();
        ipp_t* response = AskFor(connection.Http(), IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", PrinterUri(queue),
                                 {"printer-is-accepting-jobs", "printer-state-message", "printer-state-reasons"});
        if (!response) return connection.Failed(PrintSystemAnswer::Kind::Unknown);
        PrintSystemAnswer answer;
        if (!ippGetBoolean(ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN), 0)) {
            answer.kind = PrintSystemAnswer::Kind::Refused;
            answer.reason = ReadState(response, "printer-state-message", "printer-state-reasons").Words();
        }
        ippDelete(response);
        return answer;
    });
}

PrintDestinations ReadDestinations() {
    return AskBrieflyFor<PrintDestinations>([] {
        PrintDestinations destinations;
        const Connection connection;
        if (!connection.Http()) {
            destinations.answer = connection.Down();
            return destinations;
        }
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(connection.Http(), &dests);
        // A system without queues answers that it found none.
        if (count == 0 && cupsLastError() > IPP_STATUS_OK_CONFLICTING &&
            cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
            destinations.answer = connection.Failed(PrintSystemAnswer::Kind::SystemDown);
            return destinations;
        }
        for (int i = 0; i < count; ++i) {
            const cups_dest_t& dest = dests[i];
            PrintDestination entry;
            entry.name = Text(dest.name);
            if (dest.instance) entry.name += QLatin1Char('/') + Text(dest.instance);
            entry.location = Text(cupsGetOption("printer-location", dest.num_options, dest.options));
            entry.remote =
                Text(cupsGetOption("printer-type", dest.num_options, dest.options)).toUInt() & CUPS_PRINTER_REMOTE;
            entry.isDefault = dest.is_default != 0;
            destinations.list.append(entry);
        }
        cupsFreeDests(count, dests);
        return destinations;
    });
}

QString PrintSystemOutage() {
    LastAnswer& last = Last();
    const std::lock_guard guard(last.lock);
    return OutageText(last.outage);
}

QString OutageText(const PrintSystemAnswer& answer) {
    QString text;
    switch (answer.kind) {
        case PrintSystemAnswer::Kind::NotAnswering: text = QStringLiteral("The print system is not answering"); break;
        case PrintSystemAnswer::Kind::SystemDown: text = QStringLiteral("The print system cannot be reached"); break;
        default: return {};
    }
    if (!answer.reason.isEmpty()) text.append(QStringLiteral(" (%1)").arg(answer.reason));
    text.append(QLatin1Char('.'));
    return text;
}

// The PPD calls stand deprecated in libcups without a replacement that gives a tray's keyword and name.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
namespace {

QueueTrays AskTrays(const QString& queue) {
    const Connection connection;
    QueueTrays trays;
    if (!connection.Http()) {
        trays.answer = connection.Down();
        return trays;
    }
    const QByteArray name = queue.toUtf8();
    char path[1024] = "";
    time_t modified = 0;
    if (cupsGetPPD3(connection.Http(), name.constData(), &modified, path, sizeof path) == HTTP_STATUS_OK) {
        ppd_file_t* ppd = ppdOpenFile(path);
        unlink(path);
        if (ppd_option_t* slot = ppd ? ppdFindOption(ppd, "InputSlot") : nullptr) {
            for (int i = 0; i < slot->num_choices; ++i) {
                const ppd_choice_t& choice = slot->choices[i];
                trays.names << (choice.text[0] ? Text(choice.text) : Text(choice.choice));
                trays.options << QStringLiteral("InputSlot=") + Text(choice.choice);
            }
            if (slot->defchoice[0]) trays.defaultOption = QStringLiteral("InputSlot=") + Text(slot->defchoice);
        }
        if (ppd) ppdClose(ppd);
        return trays;
    }
    cups_dest_t* dest = cupsGetNamedDest(connection.Http(), name.constData(), nullptr);
    if (!dest) return trays;
    if (cups_dinfo_t* info = cupsCopyDestInfo(connection.Http(), dest)) {
        if (ipp_attribute_t* sources = cupsFindDestSupported(connection.Http(), dest, info, CUPS_MEDIA_SOURCE))
            for (int i = 0; i < ippGetCount(sources); ++i) {
                const QString source = Text(ippGetString(sources, i, nullptr));
                trays.names << source;
                trays.options << QStringLiteral(CUPS_MEDIA_SOURCE "=") + source;
            }
        if (ipp_attribute_t* source = cupsFindDestDefault(connection.Http(), dest, info, CUPS_MEDIA_SOURCE))
            trays.defaultOption = QStringLiteral(CUPS_MEDIA_SOURCE "=") + Text(ippGetString(source, 0, nullptr));
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return trays;
}

}  // namespace
#pragma GCC diagnostic pop

QueueTrays ReadQueueTrays(const QString& destination) {
    return AskBrieflyFor<QueueTrays>([queue = QueueOf(destination)] { return AskTrays(queue); });
}

PrintSystemAnswer SubmitPdfJob(const QString& destination, const QString& title, const QString& pdfPath,
                               const QStringList& options) {
    const QString queue = QueueOf(destination);
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly)) return {PrintSystemAnswer::Kind::Refused, file.errorString()};
    const Connection connection(kSendSeconds);
    if (!connection.Http()) return connection.Down();
    http_t* http = connection.Http();
    const QByteArray name = queue.toUtf8();
    const QByteArray job = title.toUtf8();
    cups_option_t* list = nullptr;
    int count = 0;
    for (const QString& option : options)
        count = cupsAddOption(option.section(QLatin1Char('='), 0, 0).toUtf8().constData(),
                              option.section(QLatin1Char('='), 1).toUtf8().constData(), count, &list);
    // An instance's options, as the user's printer options file sets them, where the job sets none of its own.
    if (destination != queue) {
        const InstanceOptions instance = ReadInstanceOptions(destination);
        if (!instance.answer.Fine()) {
            cupsFreeOptions(count, list);
            return instance.answer;
        }
        for (const auto& [option, value] : instance.options)
            if (!cupsGetOption(option.constData(), count, list))
                count = cupsAddOption(option.constData(), value.constData(), count, &list);
    }
    const int jobId = cupsCreateJob(http, name.constData(), job.constData(), count, list);
    cupsFreeOptions(count, list);
    if (jobId <= 0) return connection.Failed(PrintSystemAnswer::Kind::Refused);
    bool sent =
        cupsStartDocument(http, name.constData(), jobId, job.constData(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    while (sent && !file.atEnd()) {
        const QByteArray chunk = file.read(kChunk);
        sent = !chunk.isEmpty() &&
               cupsWriteRequestData(http, chunk.constData(), size_t(chunk.size())) == HTTP_STATUS_CONTINUE;
    }
    const ipp_status_t finished = cupsFinishDocument(http, name.constData());
    if (!sent || finished > IPP_STATUS_OK_CONFLICTING) {
        const PrintSystemAnswer failed = connection.Failed(PrintSystemAnswer::Kind::Refused);
        // A job left without its document would wait for it.
        cupsCancelJob2(http, name.constData(), jobId, 0);
        return failed;
    }
    return ReadJob(connection, queue, jobId);
}

}  // namespace prn
