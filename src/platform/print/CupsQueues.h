// The print system's destinations, and what Qt's print support does not tell about its queues: whether the system
// and a queue can be reached and take jobs, a queue's input trays, and jobs handed over with their number so that
// the system's answer about them can be read. Every call opens a connection of its own, so that a print system
// restarted meanwhile is simply reached again.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace prn {

// What the print system says about a queue, or about a job handed to it.
struct PrintSystemAnswer {
    enum class Kind {
        Fine,          // the queue takes jobs; the job is queued, printing or done
        SystemDown,    // the print system cannot be reached
        Unknown,       // it knows no queue of that name
        Refused,       // the queue does not accept jobs, or the job was refused
        Stopped,       // the job was taken and then stopped, cancelled or aborted
        Waiting,       // the job was taken and waits on a printer that is paused
        NotAnswering,  // the print system took the connection but did not answer in time
    };
    Kind kind = Kind::Fine;
    // Why, in the print system's own words where it gives them, else in ours (empty when fine).
    QString reason;
    bool Fine() const { return kind == Kind::Fine; }
};

// The questions asked before a dialog or a job (a queue's state and trays, the list of destinations) are asked on a
// thread of their own and waited for a short while at most: a print system that does not answer holds no window.
// After it failed to answer, it is not asked again for a few seconds, and each question answers at once that it
// does not answer.
PrintSystemAnswer ReadQueueStatus(const QString& queue);

// The queue of a destination: the name itself, or the part before the instance ("queue/instance"). A queue's state
// and trays are its instances' too.
QString QueueOf(const QString& destination);

// A destination the print system lists: a queue, or an instance of one ("queue/instance").
struct PrintDestination {
    QString name;
    QString location;
    bool remote = false;
    bool isDefault = false;
};
struct PrintDestinations {
    // Fine when the print system answered, though it may list none.
    PrintSystemAnswer answer;
    QList<PrintDestination> list;
};
PrintDestinations ReadDestinations();

// Runs a question to the print system (through libcups, or Qt's print support over it) on a thread of its own and
// waits for it a short while at most. False when it did not end in that time, or the system did not answer lately:
// its result is then not to be read, and the question ends by itself later.
// The application's end waits a while for the questions still running, and none starts after it began.
bool AskBriefly(const std::function<void()>& ask);
// True once the application has begun to end: a question still running then makes no Qt object, which would
// outlive the application.
bool AskingEnded();

// Why the print system could not be asked the last time, as a sentence; empty when it answered.
QString PrintSystemOutage();
// The sentence for an answer that the print system cannot be reached or does not answer; empty for others.
QString OutageText(const PrintSystemAnswer& answer);

// A queue's input trays: each one's name for people and the job option that selects it ("InputSlot=Lower"), and
// the option of the tray the queue takes when a job names none (empty when it names none).
struct QueueTrays {
    PrintSystemAnswer answer;
    QStringList names;
    QStringList options;
    QString defaultOption;
};
// Empty when the queue offers no choice of tray or cannot be reached.
QueueTrays ReadQueueTrays(const QString& queue);

// Hands a PDF file to the destination as one job with the options ("name=value" texts) over those the user's
// instance of the queue sets, then reads what became of it:
// watched for a moment, so that a job the print system gives up at once is not taken for printed.
PrintSystemAnswer SubmitPdfJob(const QString& destination, const QString& title, const QString& pdfPath,
                               const QStringList& options);

}  // namespace prn
