// Reads the jobs of the fixture's print system through libcups and the copies its filter kept.
#include "PrintSystem.h"

#include <cups/cups.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstdlib>

namespace print_system_test {

namespace {

// The wait for a job is bounded at 60 s, and the job list is polled every 50 ms.
constexpr int kJobWaitMs = 60000;
constexpr int kPollMs = 50;

// Points libcups at the fixture's daemon before anything asks the print system, including Qt's print support.
const bool kServerSet = [] {
    const QByteArray folder = qgetenv("TAVORIN_CUPSD");
    QFile port(QString::fromLocal8Bit(folder) + QStringLiteral("/port"));
    if (folder.isEmpty() || !port.open(QIODevice::ReadOnly)) return false;
    const QByteArray server = "127.0.0.1:" + port.readAll().trimmed();
    // The environment variable covers Qt's print support and child processes, while cupsSetServer
    // covers this process's own libcups calls.
    setenv("CUPS_SERVER", server.constData(), 1);
    cupsSetServer(server.constData());
    return true;
}();

// Each query on a connection of its own, so that a daemon restarted meanwhile is simply reached again.
struct Jobs {
    Jobs() {
        // This is a blocking connection with a 5 s timeout. When it fails, count stays 0, so
        // callers see no jobs rather than an error.
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
        if (http) count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    }
    ~Jobs() {
        if (count > 0) cupsFreeJobs(count, jobs);
        if (http) httpClose(http);
    }
    http_t* http = nullptr;
    cups_job_t* jobs = nullptr;
    int count = 0;
};

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A 60 s timeout, a crash or a nonzero exit of the script all count as failure.
bool RunScript(const QString& command) {
    QProcess script;
    script.start(QStringLiteral("bash"), {QStringLiteral(TAVORIN_CUPSD_SCRIPT), command, Folder()});
    return script.waitForFinished(60000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

bool SignalDaemon(int signal) {
    // A missing or garbled pid file gives 0, and the check on pid keeps kill(0, ...) from
    // signalling the whole process group.
    const int pid = ReadText(Folder() + QStringLiteral("/cupsd.pid")).trimmed().toInt();
    return pid > 0 && kill(pid, signal) == 0;
}

}  // namespace

QString Folder() { return qEnvironmentVariable("TAVORIN_CUPSD"); }

int LastJobId() {
    const Jobs jobs;
    int last = 0;
    for (int i = 0; i < jobs.count; ++i) last = std::max(last, jobs.jobs[i].id);
    return last;
}

std::optional<SpooledJob> WaitForJobAfter(int after) {
    const QDeadlineTimer deadline(kJobWaitMs);
    while (!deadline.hasExpired()) {
        std::optional<SpooledJob> found;
        {
            const Jobs jobs;
            for (int i = 0; i < jobs.count && !found; ++i) {
                const cups_job_t& job = jobs.jobs[i];
                // Pending, held and processing jobs rank below stopped, so they are skipped until
                // they end. Stopped, canceled and aborted jobs return at once.
                if (job.id <= after || job.state < IPP_JSTATE_STOPPED) continue;
                // A job that ended without printing is not waited for.
                if (job.state != IPP_JSTATE_COMPLETED) return std::nullopt;
                found = SpooledJob{job.id, QString::fromUtf8(job.dest), QString::fromUtf8(job.title), {}, {}};
            }
        }
        if (found) {
            const QDir dir(Folder() + QStringLiteral("/jobs"));
            const QString info = ReadText(dir.filePath(QStringLiteral("%1.txt").arg(found->id)));
            // An empty or missing info file means the filter has not written its copy yet, so
            // polling goes on.
            if (!info.isEmpty()) {
                for (const QString& line : info.split(QLatin1Char('\n')))
                    if (line.startsWith(QLatin1String("options="))) found->options = line.mid(8);
                found->pdf = dir.filePath(QStringLiteral("%1.pdf").arg(found->id));
                return found;
            }
        }
        // Processing events keeps the program's own windows and timers running while it polls.
        QCoreApplication::processEvents();
        QThread::msleep(kPollMs);
    }
    return std::nullopt;
}

bool StopDaemon() { return RunScript(QStringLiteral("daemon-stop")); }
bool StartDaemon() { return RunScript(QStringLiteral("daemon-start")); }
bool PauseDaemon() { return SignalDaemon(SIGSTOP); }
bool ResumeDaemon() { return SignalDaemon(SIGCONT); }

}  // namespace print_system_test
