// The queues' state, trays and jobs through libcups. A queue's PPD gives its trays' own names and keywords; where a
// queue has none, its media sources stand in.
#include "platform/print/CupsQueues.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <unistd.h>
#include <QFile>

namespace prn {

namespace {

constexpr int kConnectMs = 10000;
constexpr qint64 kChunk = 64 * 1024;

QString Text(const char* text) { return QString::fromUtf8(text ? text : ""); }

// A connection of its own to the print system; none, with the reason, when it cannot be reached.
class Connection {
public:
    Connection() {
        const char* server = cupsServer();
        http_ = httpConnect2(server, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr);
        if (http_) return;
        // libcups keeps no useful word on why a connection failed; where it was sought tells an administrator more.
        const QString address = Text(server);
        reason_ = QStringLiteral("no answer at %1")
                      .arg(address.startsWith(QLatin1Char('/')) ? address
                                                                : QStringLiteral("%1:%2").arg(address).arg(ippPort()));
    }
    ~Connection() {
        if (http_) httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* Http() const { return http_; }
    PrintSystemAnswer Down() const { return {PrintSystemAnswer::Kind::SystemDown, reason_}; }

private:
    http_t* http_ = nullptr;
    QString reason_;
};

QByteArray PrinterUri(const QString& queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.toUtf8().constData());
    return uri;
}

// The answer to a request that failed: the system gone, the queue unknown, or refused.
PrintSystemAnswer Failed(PrintSystemAnswer::Kind otherwise) {
    const ipp_status_t status = cupsLastError();
    const QString reason = Text(cupsLastErrorString());
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return {PrintSystemAnswer::Kind::Unknown, reason};
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL)
        return {PrintSystemAnswer::Kind::SystemDown, reason};
    return {otherwise, reason};
}

// The state message, else the state reasons other than "none".
QString StateWords(ipp_t* response, const char* message, const char* reasons) {
    const QString text = Text(ippGetString(ippFindAttribute(response, message, IPP_TAG_TEXT), 0, nullptr)).trimmed();
    if (!text.isEmpty()) return text;
    QStringList words;
    if (ipp_attribute_t* attribute = ippFindAttribute(response, reasons, IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(attribute); ++i)
            if (const QString word = Text(ippGetString(attribute, i, nullptr)); word != QLatin1String("none"))
                words << word;
    return words.join(QStringLiteral(", "));
}

// What became of a job just handed over: fine while it waits, prints or is done.
PrintSystemAnswer ReadJob(http_t* http, int jobId) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ipp_t* response = cupsDoRequest(http, request, "/");
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        ippDelete(response);
        return Failed(PrintSystemAnswer::Kind::Stopped);
    }
    const int state = ippGetInteger(ippFindAttribute(response, "job-state", IPP_TAG_ENUM), 0);
    PrintSystemAnswer answer;
    if (state == IPP_JSTATE_STOPPED || state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED) {
        answer.kind = PrintSystemAnswer::Kind::Stopped;
        answer.reason = StateWords(response, "job-printer-state-message", "job-state-reasons");
    }
    ippDelete(response);
    return answer;
}

}  // namespace

PrintSystemAnswer ReadQueueStatus(const QString& queue) {
    const Connection connection;
    if (!connection.Http()) return connection.Down();
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(queue).constData());
    static const char* const kWanted[] = {"printer-is-accepting-jobs", "printer-state-message",
                                          "printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, kWanted);
    ipp_t* response = cupsDoRequest(connection.Http(), request, "/");
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        ippDelete(response);
        return Failed(PrintSystemAnswer::Kind::Unknown);
    }
    PrintSystemAnswer answer;
    if (!ippGetBoolean(ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN), 0)) {
        answer.kind = PrintSystemAnswer::Kind::Refused;
        answer.reason = StateWords(response, "printer-state-message", "printer-state-reasons");
    }
    ippDelete(response);
    return answer;
}

// The PPD calls stand deprecated in libcups without a replacement that gives a tray's keyword and name.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
QueueTrays ReadQueueTrays(const QString& queue) {
    const Connection connection;
    QueueTrays trays;
    if (!connection.Http()) return trays;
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
#pragma GCC diagnostic pop

PrintSystemAnswer SubmitPdfJob(const QString& queue, const QString& title, const QString& pdfPath,
                               const QStringList& options) {
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly)) return {PrintSystemAnswer::Kind::Refused, file.errorString()};
    const Connection connection;
    if (!connection.Http()) return connection.Down();
    http_t* http = connection.Http();
    const QByteArray name = queue.toUtf8();
    const QByteArray job = title.toUtf8();
    cups_option_t* list = nullptr;
    int count = 0;
    for (const QString& option : options)
        count = cupsAddOption(option.section(QLatin1Char('='), 0, 0).toUtf8().constData(),
                              option.section(QLatin1Char('='), 1).toUtf8().constData(), count, &list);
    const int jobId = cupsCreateJob(http, name.constData(), job.constData(), count, list);
    cupsFreeOptions(count, list);
    if (jobId <= 0) return Failed(PrintSystemAnswer::Kind::Refused);
    bool sent =
        cupsStartDocument(http, name.constData(), jobId, job.constData(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    while (sent && !file.atEnd()) {
        const QByteArray chunk = file.read(kChunk);
        sent = !chunk.isEmpty() &&
               cupsWriteRequestData(http, chunk.constData(), size_t(chunk.size())) == HTTP_STATUS_CONTINUE;
    }
    const ipp_status_t finished = cupsFinishDocument(http, name.constData());
    if (!sent || finished > IPP_STATUS_OK_CONFLICTING) {
        const PrintSystemAnswer failed = Failed(PrintSystemAnswer::Kind::Refused);
        // A job left without its document would wait for it.
        cupsCancelJob2(http, name.constData(), jobId, 0);
        return failed;
    }
    return ReadJob(http, jobId);
}

}  // namespace prn
