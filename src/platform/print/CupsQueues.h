// What Qt's print support does not tell about the print system's queues: whether the system and a queue can be
// reached and take jobs, a queue's input trays, and jobs handed over with their number so that the system's
// answer about them can be read. Every call opens a connection of its own, so that a print system restarted
// meanwhile is simply reached again.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace prn {

// What the print system says about a queue, or about a job handed to it.
struct PrintSystemAnswer {
    enum class Kind {
        Fine,        // the queue takes jobs; the job is queued, printing or done
        SystemDown,  // the print system cannot be reached
        Unknown,     // it knows no queue of that name
        Refused,     // the queue does not accept jobs, or the job was refused
        Stopped,     // the job was taken and then stopped, cancelled or aborted
        Waiting,     // the job was taken and waits on a printer that is paused
    };
    Kind kind = Kind::Fine;
    // Why, in the print system's own words where it gives them, else in ours (empty when fine).
    QString reason;
    bool Fine() const { return kind == Kind::Fine; }
};

PrintSystemAnswer ReadQueueStatus(const QString& queue);

// A queue's input trays: each one's name for people and the job option that selects it ("InputSlot=Lower"), and
// the option of the tray the queue takes when a job names none (empty when it names none).
struct QueueTrays {
    QStringList names;
    QStringList options;
    QString defaultOption;
};
// Empty when the queue offers no choice of tray or cannot be reached.
QueueTrays ReadQueueTrays(const QString& queue);

// Hands a PDF file to the queue as one job with the options ("name=value" texts), then reads what became of it:
// watched for a moment, so that a job the print system gives up at once is not taken for printed.
PrintSystemAnswer SubmitPdfJob(const QString& queue, const QString& title, const QString& pdfPath,
                               const QStringList& options);

}  // namespace prn
