// A print job started, and one killed while it writes its pages, for the tests of what a killed job leaves.
#pragma once

#include "platform/printcatalog/DeviceMode.h"
#include "platform/printcatalog/PrintDriver.h"

#include <QPainter>
#include <QString>
#include <memory>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_env {

// A document started on the driver with the pages written, each saying its number; none when it was refused.
inline std::unique_ptr<prn::PrintJob> StartPages(prn::PrintDriver& driver, const prn::DeviceMode& mode,
                                                 const QString& target, int pages) {
    QString reason;
    std::unique_ptr<prn::PrintJob> job = driver.StartDocument(mode, QStringLiteral("Killed"), target, reason);
    for (int page = 0; job && page < pages; ++page) {
        job->StartPage(mode);
        job->Painter().drawText(QPoint(600, 1200), QStringLiteral("Page %1").arg(page));
        job->EndPage();
    }
    return job;
}

// Writes thirty pages in a child process that is killed before the document ends: true when it died so.
inline bool KillJobWhileItWrites(prn::PrintDriver& driver, const prn::DeviceMode& mode, const QString& target) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        std::unique_ptr<prn::PrintJob> job = StartPages(driver, mode, target, 30);
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}

}  // namespace testing_env
