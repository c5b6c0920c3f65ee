// The private print system the fixture started: its folder and queues, the jobs it received, and stopping and
// starting its daemon. Loading the test program points libcups (and Qt through it) at that daemon.
#pragma once

#include <QString>
#include <optional>

namespace print_system_test {

// The queues the fixture made: Letter paper with three trays; A4 without trays (the default); one that
// rejects jobs with the reason kRefusingReason; and two more.
inline const QString kTrayLetter = QStringLiteral("Tray-Letter");
inline const QString kPlainA4 = QStringLiteral("Plain-A4");
inline const QString kRefusing = QStringLiteral("Refusing");
inline const QString kRefusingReason = QStringLiteral("Closed for the tests");
// One whose device takes each job and then gives it up with the words kFailingReason; one that is paused.
inline const QString kFailing = QStringLiteral("Failing");
inline const QString kFailingReason = QStringLiteral("The device gave the job up");
inline const QString kPaused = QStringLiteral("Paused");

// The fixture's folder (from TAVORIN_CUPSD).
QString Folder();

// The highest job number the print system has given; 0 before the first job.
int LastJobId();

struct SpooledJob {
    int id = 0;
    QString queue;
    QString title;
    // The job's options as the queue's filter received them ("InputSlot=Lower ...").
    QString options;
    // The document as the queue's filter received and passed it to the device.
    QString pdf;
};

// Waits, bounded, until a job numbered above `after` has completed and its copy is written; none when none came
// or it ended without printing.
std::optional<SpooledJob> WaitForJobAfter(int after);

// Stops or starts the daemon of the fixture through its script; false when the script failed.
bool StopDaemon();
bool StartDaemon();

// Stops the daemon by a signal, alive and holding its port but answering nothing, or lets it go on; false when it
// could not be signalled.
bool PauseDaemon();
bool ResumeDaemon();

}  // namespace print_system_test
