// Background printing: each job prints a fresh copy of its report's owner on a worker thread, one job after the
// other; the caller waits only for the copy to be built; cancelling drops the queue; every failure ends as one
// warning (or the manager's exception event) on the main thread.
#include "PdfPrinterTest.h"
#include "platform/rtl/Exceptions.h"
#include "reportengine/core/ppBackgroundPrintManager.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppForms.h"
#include "reportengine/core/ppReportComponent.h"
#include "reportengine/support/ScopedFormClass.h"
#include "support/PdfReadBack.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <condition_variable>

using reportengine::EngineComponent;
using reportengine::EnginePtr;

namespace {

// A gate a worker waits at until the test opens it.
class Gate {
public:
    // Resets all three flags, since the gates are process-wide statics reused by every test.
    void Arm() {
        std::lock_guard lock(mutex_);
        armed_ = true;
        open_ = false;
        reached_ = false;
    }
    // On the worker: waits when armed; only the first caller waits.
    void Pass() {
        std::unique_lock lock(mutex_);
        // Clearing armed_ before waiting means only the first caller stops; later records, or a
        // second worker, pass straight through.
        if (!armed_) return;
        armed_ = false;
        reached_ = true;
        changed_.notify_all();
        // The predicate guards against spurious wakeups; only Open sets open_.
        changed_.wait(lock, [this] { return open_; });
    }
    void WaitUntilReached() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return reached_; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        // Also disarms, so a Pass that comes after Open returns at once instead of blocking;
        // TearDown relies on this to free any worker still held.
        armed_ = false;
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false, open_ = false, reached_ = false;
};

// What the copies saw, written on the workers.
struct Seen {
    std::mutex mutex;
    QStringList records;                   // "<file tag>:<record>"
    std::vector<std::thread::id> threads;  // the thread of each record
    // Overwritten on each field read, so it holds the nice value of the last worker thread that
    // read a record.
    int niceness = 0;
    QString searchExpression;
};

Seen& TheSeen() {
    static Seen seen;
    return seen;
}
Gate& RecordGate() {
    static Gate gate;
    return gate;
}
Gate& ConstructionGate() {
    static Gate gate;
    return gate;
}
// Atomic because the form's constructor reads it on the worker when the copy is built; SetUp puts
// it back to 3.
std::atomic<int> recordCount{3};
// A namespace-scope static, initialised on the thread that runs static initialisation, before any
// test starts a worker.
const std::thread::id mainThread = std::this_thread::get_id();

// A form as the worker makes it afresh: its constructor builds the report and the pipeline that feeds it, whose
// handler belongs to the form.
class ListForm : public EngineComponent {
    REPORTENGINE_CLASS(ListForm)
public:
    explicit ListForm(EngineComponent* owner) : EngineComponent(owner) {
        // Passed before anything is built, so an armed ConstructionGate holds the worker inside
        // the copy's constructor.
        ConstructionGate().Pass();
        auto* pipeline = new TppJITPipeline(this);
        pipeline->SetName(QStringLiteral("Pipeline1"));
        pipeline->RecordCount = recordCount;
        pipeline->DefineField(QStringLiteral("Name"), dtString, 20);
        pipeline->OnGetFieldValue = [this, pipeline](const QString&) -> QVariant {
            // Turns the pipeline's index into a 1-based record number counted from InitialIndex:
            // the first record is 1.
            const int no = pipeline->RecordIndex() - pipeline->InitialIndex + 1;
            RecordGate().Pass();
            // The report printing to "failing.txt" cannot read its second record.
            if (no == 2 && report_->TextFileName().endsWith(QLatin1String("failing.txt")))
                throw EInOutError(QStringLiteral("record 2 is damaged"));
            Seen& seen = TheSeen();
            std::lock_guard lock(seen.mutex);
            // Each record's value is asked for more than once.
            const QString record = QStringLiteral("%1:%2").arg(report_->TextFileName().section(u'/', -1)).arg(no);
            // Only a change of record is appended, so repeated reads of the same record count
            // once.
            if (seen.records.isEmpty() || seen.records.last() != record) {
                seen.records << record;
                seen.threads.push_back(std::this_thread::get_id());
            }
            // getpriority with PRIO_PROCESS and a thread id gives that thread's own nice value on
            // Linux.
            seen.niceness = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
            // Taken from the copy, so a non-empty value shows the caller's search criteria were
            // carried into it.
            if (report_->AutoSearchFieldCount() > 0)
                seen.searchExpression = report_->AutoSearchFields(0)->SearchExpression();
            return QStringLiteral("Client %1").arg(no);
        };
        // The handler above reads report_ only when a field is asked for, by which time it is set
        // here.
        report_ = new TppReport(this);
        report_->SetName(QStringLiteral("Report"));
        report_->SetDataPipeline(pipeline);
        auto* detail = new TppDetailBand(this);
        detail->SetName(QStringLiteral("Detail"));
        detail->SetReport(report_);
        detail->SetmmHeight(8000);
        auto* text = new TppDBText(this);
        text->SetName(QStringLiteral("NameText"));
        text->SetBand(detail);
        text->SetBounds(5000, 1000, 60000, 5000);
        text->SetDataPipeline(pipeline);
        text->SetDataField(QStringLiteral("Name"));
    }
    TppReport* Report() const { return report_; }

private:
    TppReport* report_ = nullptr;
};

// A form that cannot be made off the main thread, as a window could not.
class WindowForm : public ListForm {
    REPORTENGINE_CLASS(WindowForm)
public:
    // checkThread runs as the argument to the base constructor, so the throw comes before ListForm
    // builds anything.
    explicit WindowForm(EngineComponent* owner) : ListForm(checkThread(owner)) {}

private:
    static EngineComponent* checkThread(EngineComponent* owner) {
        if (std::this_thread::get_id() != mainThread)
            throw EInvalidOperation(QStringLiteral("A window can only be made on the main thread"));
        return owner;
    }
};

// A form whose report is added after it was made, so that a fresh one has none.
class EmptyForm : public EngineComponent {
    REPORTENGINE_CLASS(EmptyForm)
public:
    using EngineComponent::EngineComponent;
};

// A no-data dialog that counts how often it is made: on the worker it would be a window off the main thread.
class CountingNoDataDialog : public TppCustomNoDataDialog {
    REPORTENGINE_CLASS(CountingNoDataDialog)
public:
    explicit CountingNoDataDialog(EngineComponent* owner) : TppCustomNoDataDialog(owner) { ++made; }
    void Show() override {}
    int ShowModal() override { return 1; }
    void Close() override {}
    void SetModalResult(int) override {}
    int RunModalWithStart() override { return 1; }
    static inline std::atomic<int> made{0};
};

// One EngineClass per form type, named and parented as given and made Creatable exactly once
// through a static initialiser, so the manager can build the type from its class.
template <class C>
const reportengine::EngineClass& CreatableClass(const char* name, const reportengine::EngineClass& parent) {
    static reportengine::EngineClass info(QLatin1String(name), &parent);
    static const bool built = [] {
        reportengine::ClassBuilder<C>(info).Creatable();
        return true;
    }();
    (void)built;
    return info;
}

}  // namespace

const reportengine::EngineClass& ListForm::StaticClass() {
    return CreatableClass<ListForm>("ListForm", EngineComponent::StaticClass());
}
const reportengine::EngineClass& WindowForm::StaticClass() {
    return CreatableClass<WindowForm>("WindowForm", ListForm::StaticClass());
}
const reportengine::EngineClass& CountingNoDataDialog::StaticClass() {
    return CreatableClass<CountingNoDataDialog>("CountingNoDataDialog", TppCustomNoDataDialog::StaticClass());
}
const reportengine::EngineClass& EmptyForm::StaticClass() {
    return CreatableClass<EmptyForm>("EmptyForm", EngineComponent::StaticClass());
}

namespace {

// Every job runs among the test catalogue's printers, which print PDF files.
class BackgroundPrint : public PdfPrinterTest {
public:
    // Every job here prints through the "ReportTextFile" device, so the test stops if it is
    // missing; the counter and Seen are reset because they are shared across tests.
    void SetUp() override {
        ASSERT_NE(FindDeviceClass(QStringLiteral("ReportTextFile")), nullptr);
        recordCount = 3;
        {
            Seen& seen = TheSeen();
            std::lock_guard lock(seen.mutex);
            seen.records.clear();
            seen.threads.clear();
            seen.searchExpression.clear();
        }
        // Counts the manager's all-jobs-ended events, which WaitForJobs compares with what the
        // test expects.
        manager_->OnAllThreadsTerminated = [this](TppBackgroundPrintManager*) { ++allEnded_; };
    }
    void TearDown() override {
        // Opening both gates frees any worker a failing test left waiting, so WaitForJobs can
        // finish.
        RecordGate().Open();
        ConstructionGate().Open();
        WaitForJobs();
    }

    QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    QByteArray TextOutput(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A report of the form set to print to a text file in the background.
    template <class Form>
    EnginePtr<Form> NewForm(const QString& fileName) {
        // Built here on the main thread, so WindowForm succeeds and an armed ConstructionGate is
        // not met. For EmptyForm no "Report" is found and Prepare is skipped.
        EnginePtr<Form> form(new Form(nullptr));
        TppReport* report = dynamic_cast<TppReport*>(form->FindComponent(QStringLiteral("Report")));
        if (report) Prepare(report, fileName);
        return form;
    }
    void Prepare(TppReport* report, const QString& fileName) {
        // Text-file output into the temp folder with background printing enabled and active, so
        // PrintToDevices queues a job instead of printing in place.
        report->SetDeviceType(QStringLiteral("ReportTextFile"));
        report->SetTextFileName(Path(fileName));
        report->BackgroundPrintSettings()->SetEnabled(true);
        report->BackgroundPrintSettings()->SetActive(true);
    }

    // Handles the main thread's events until every job has ended; a guard against hanging, not a timing check.
    void WaitForJobs() {
        QElapsedTimer guard;
        guard.start();
        // Loops while requests remain or fewer end events have come than were expected. The 50 ms
        // slices let queued main-thread events, warnings included, arrive.
        while (manager_->GetRequestCount() > 0 || awaitedEnds_ > allEnded_) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            ASSERT_LT(guard.elapsed(), 60000) << "background jobs did not end";
        }
    }
    // One end event is expected per burst of jobs that run back to back; two prints queued
    // together expect 1.
    void Expect(int ends) { awaitedEnds_ += ends; }

    QTemporaryDir folder_;
    std::shared_ptr<TppBackgroundPrintManager> manager_ = std::make_shared<TppBackgroundPrintManager>();
    // Installed as the process's background print manager for the fixture's life; declared after
    // manager_ so it is built from an existing manager.
    rtl::ScopedService<IppBackgroundPrintManager, TppBackgroundPrintManager> installed_{BackgroundPrintManagerSlot(),
                                                                                        manager_};
    int allEnded_ = 0;
    int awaitedEnds_ = 0;
};

TEST_F(BackgroundPrint, ACopyOfTheReportPrintsOnALowerPriorityWorker) {
    auto form = NewForm<ListForm>("list.txt");
    // The criterion is recorded so the copy can be checked for it; the test still expects all
    // three clients printed.
    form->Report()->CreateAutoSearchCriteria(QStringLiteral("Pipeline1"), QStringLiteral("Name"), soEqual,
                                             QStringLiteral("Client 2"), false);
    Expect(1);
    form->Report()->PrintToDevices();
    WaitForJobs();

    const QByteArray text = TextOutput("list.txt");
    for (const char* name : {"Client 1", "Client 2", "Client 3"}) EXPECT_TRUE(text.contains(name)) << text.constData();
    Seen& seen = TheSeen();
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.records, QStringList({"list.txt:1", "list.txt:2", "list.txt:3"}));
    for (std::thread::id thread : seen.threads) EXPECT_NE(thread, mainThread);
    // A larger nice value than the process's own means the worker runs at lower priority.
    EXPECT_GT(seen.niceness, ::getpriority(PRIO_PROCESS, 0));
    EXPECT_EQ(seen.searchExpression, "Client 2");
    // The caller's report never generated, and is ready for a background print again.
    EXPECT_FALSE(form->Report()->Printing());
    EXPECT_TRUE(form->Report()->BackgroundPrintSettings()->Active());
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(BackgroundPrint, TheScreenAndWhatIsNoReportAreRefusedAndNothingIsQueued) {
    auto form = NewForm<ListForm>("screen.txt");
    TppReport* report = form->Report();
    const struct {
        std::function<void()> print;
        const char* message;
    } cases[] = {
        {[&] { report->InternalPrintInBackground(nullptr, "Screen", QString(), QString()); },
         "TppProducer.InternalPrintInBackground: Cannot print to the screen in the background."},
        {[&] { manager_->Print(report, nullptr, QString(), QString(), "Screen"); },
         "TppBackgroundPrintRequest.Create: The producer's device cannot be a screen device for background printing."},
        {[&] { manager_->Print(form.get(), nullptr, QString(), QString(), "Printer"); },
         "TppBackgroundPrintManager.Print: Background printing not supported for ListForm"},
        {[&] { manager_->Print(nullptr, nullptr, QString(), QString(), "Printer"); },
         "TppBackgroundPrintRequest.Create: Producer cannot be nil for background printing."},
    };
    for (const auto& c : cases) {
        try {
            c.print();
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const EBackgroundPrintError& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        EXPECT_EQ(manager_->GetRequestCount(), 0) << c.message;
    }
    // A report with no owner is refused as well: with no owner there is nothing for the worker to
    // make afresh.
    EnginePtr<TppReport> ownerless(new TppReport(nullptr));
    EXPECT_THROW(manager_->Print(ownerless.get(), nullptr, QString(), QString(), "ReportTextFile"),
                 EBackgroundPrintError);
}

TEST_F(BackgroundPrint, QueuedReportsPrintOneAfterTheOtherInArrivalOrder) {
    auto first = NewForm<ListForm>("first.txt");
    auto second = NewForm<ListForm>("second.txt");
    // Armed before the first print, so the first worker stops at its first record and the second
    // job has to queue behind it.
    RecordGate().Arm();
    Expect(1);
    first->Report()->PrintToDevices();
    RecordGate().WaitUntilReached();
    second->Report()->PrintToDevices();
    // The second waits for the first, which waits at its first record.
    EXPECT_EQ(manager_->GetRequestCount(), 2);
    EXPECT_FALSE(QFile::exists(Path("second.txt")));
    RecordGate().Open();
    WaitForJobs();

    Seen& seen = TheSeen();
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.records, QStringList({"first.txt:1", "first.txt:2", "first.txt:3", "second.txt:1", "second.txt:2",
                                         "second.txt:3"}));
    EXPECT_TRUE(TextOutput("second.txt").contains("Client 3"));
}

TEST_F(BackgroundPrint, FlushCancelsThePrintingCopyAndDropsTheQueue) {
    auto first = NewForm<ListForm>("cancelled.txt");
    auto second = NewForm<ListForm>("dropped.txt");
    // Fifty records keep the first job running long enough to be cancelled partway.
    recordCount = 50;
    RecordGate().Arm();
    Expect(1);
    first->Report()->PrintToDevices();
    second->Report()->PrintToDevices();
    RecordGate().WaitUntilReached();
    // Called while the worker is held at its first record, so the cancel lands mid-print; opening
    // the gate afterwards lets it see the cancel and stop.
    manager_->Flush();
    EXPECT_EQ(manager_->GetRequestCount(), 0);
    RecordGate().Open();
    WaitForJobs();

    // Neither the cancelled job nor the dropped one leaves an output file.
    EXPECT_FALSE(QFile::exists(Path("cancelled.txt")));
    EXPECT_FALSE(QFile::exists(Path("dropped.txt")));
    Seen& seen = TheSeen();
    std::lock_guard lock(seen.mutex);
    EXPECT_LT(seen.records.size(), 50);
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(BackgroundPrint, AFailedJobEndsAsOneWarningAndTheNextJobStillPrints) {
    // Failures while building the copy, finding its report, and generating it. Each is followed by
    // a healthy job that must still print, and each must give exactly one warning.
    const struct {
        const char* name;
        std::function<EnginePtr<EngineComponent>(BackgroundPrint&)> form;
        const char* message;
    } cases[] = {
        {"the owner cannot be made on the worker",
         [](BackgroundPrint& test) -> EnginePtr<EngineComponent> {
             return EnginePtr<EngineComponent>(test.NewForm<WindowForm>("window.txt").release());
         },
         "EInvalidOperation: A window can only be made on the main thread"},
        {"a fresh owner has no such report",
         [](BackgroundPrint& test) {
             EnginePtr<EngineComponent> form(new EmptyForm(nullptr));
             auto* report = new TppReport(form.get());
             report->SetName(QStringLiteral("Report"));
             test.Prepare(report, "empty.txt");
             return form;
         },
         "TppBackgroundContainerAdapter.CreateContainer: Cannot find producer in owner: Report"},
        {"the generation fails",
         [](BackgroundPrint& test) {
             return EnginePtr<EngineComponent>(test.NewForm<ListForm>("failing.txt").release());
         },
         "TppBackgroundReportGenerator.ProcessRequest: Cannot Generate Report\r\n"},
    };
    for (const auto& c : cases) {
        testing_env::Messages().Clear();
        EnginePtr<EngineComponent> form = c.form(*this);
        auto next = NewForm<ListForm>("next.txt");
        Expect(1);
        dynamic_cast<TppReport*>(form->FindComponent("Report"))->PrintToDevices();
        next->Report()->PrintToDevices();
        WaitForJobs();
        const std::vector<QString> texts = testing_env::Messages().Texts();
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_TRUE(texts[0].startsWith(QLatin1String(c.message))) << c.name << ": " << texts[0].toStdString();
        EXPECT_EQ(testing_env::Messages().Requests()[0].type, mtWarning);
        EXPECT_TRUE(TextOutput("next.txt").contains("Client 3")) << c.name;
        // Removed so the next case's check reads fresh output rather than this case's file.
        QFile::remove(Path("next.txt"));
    }
}

TEST_F(BackgroundPrint, TheExceptionEventTakesTheErrorInsteadOfTheWarningAndOnlyOnce) {
    QStringList errors;
    // With a handler set, the error goes to it and no message is shown; the clean second job must
    // not call it again.
    manager_->OnException = [&](TppBackgroundPrintManager*, const EBackgroundPrintError& error) {
        errors << error.Message();
    };
    auto failing = NewForm<ListForm>("failing.txt");
    Expect(1);
    failing->Report()->PrintToDevices();
    WaitForJobs();
    auto clean = NewForm<ListForm>("clean.txt");
    Expect(1);
    clean->Report()->PrintToDevices();
    WaitForJobs();

    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("TppBackgroundReportGenerator.ProcessRequest: Cannot Generate Report\r\n"));
    EXPECT_TRUE(errors[0].contains("record 2 is damaged")) << errors[0].toStdString();
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(BackgroundPrint, AnExceptionEventThatFailsIsShownAndTheEventLoopGoesOn) {
    // A handler that throws has its exception shown as an error message, and the queue still
    // prints the next job.
    manager_->OnException = [](TppBackgroundPrintManager*, const EBackgroundPrintError&) {
        throw EDatabaseError(QStringLiteral("The log of failed jobs cannot be written"));
    };
    auto failing = NewForm<ListForm>("failing.txt");
    auto next = NewForm<ListForm>("after.txt");
    Expect(1);
    failing->Report()->PrintToDevices();
    next->Report()->PrintToDevices();
    WaitForJobs();

    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"The log of failed jobs cannot be written"});
    EXPECT_EQ(testing_env::Messages().Requests()[0].type, mtError);
    EXPECT_TRUE(TextOutput("after.txt").contains("Client 3"));
}

TEST_F(BackgroundPrint, ACallerWhoseWorkerIsSlowToBuildItsCopyStopsWaitingAndHearsOfItAtTheEnd) {
    // The caller waits only a short time for the worker to build its copy. The arming after
    // NewForm matters, since NewForm's own construction on the main thread would otherwise stop at
    // the gate.
    manager_->Queue().SetContainerWait({2, 500});
    auto form = NewForm<ListForm>("slow.txt");
    ConstructionGate().Arm();
    Expect(1);
    form->Report()->PrintToDevices();  // returns although the worker waits in the form's constructor
    EXPECT_EQ(manager_->GetRequestCount(), 1);
    ConstructionGate().Open();
    WaitForJobs();

    EXPECT_TRUE(TextOutput("slow.txt").contains("Client 3"));
    // The timeout is reported once the job has ended, even though the print itself succeeded.
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{"TppBackgroundPrintThread.PrintInBackground: 1 second timeout exceeded for "
                                   "background printing thread to create report container"});
}

TEST_F(BackgroundPrint, APrinterJobPrintsItsPagesOnTheWorker) {
    auto form = NewForm<ListForm>("unused.txt");
    // Switched to the catalogue's printer after Prepare, so the text file name is not used and the
    // pages land in the printer's PDF file.
    form->Report()->SetDeviceType(QStringLiteral("Printer"));
    form->Report()->PrinterSetup()->SetDocumentName(QStringLiteral("Clients"));
    Expect(1);
    form->Report()->PrintToDevices();
    WaitForJobs();

    ASSERT_EQ(Files(), QStringList({"Office Laser 1.pdf"}));
    const QString text = testing_env::PdfPageText(PdfPrinterTest::Output(), 1);
    for (const char* name : {"Client 1", "Client 2", "Client 3"})
        EXPECT_TRUE(text.contains(name)) << text.toStdString();
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(BackgroundPrint, AReportWithoutDataShowsNoDialogFromTheWorker) {
    {
        // For this block every no-data dialog the engine makes is a CountingNoDataDialog; the
        // counter is static and keeps its value after the block.
        const ScopedFormClass noData(TppCustomNoDataDialog::StaticClass(), CountingNoDataDialog::StaticClass());
        recordCount = 0;
        auto form = NewForm<ListForm>("empty.txt");
        form->Report()->SetNoDataBehaviors({ndMessageDialog, ndBlankPage});
        // Reset after the form is built, so only dialogs made while printing are counted.
        CountingNoDataDialog::made = 0;
        Expect(1);
        form->Report()->PrintToDevices();
        WaitForJobs();
    }

    EXPECT_EQ(CountingNoDataDialog::made, 0);
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

// Two separate instances share one event: a signal set through the first is seen by the second. A
// successful wait clears it, so the next wait through either times out.
TEST(ThreadSync, IsOneAutoResetEventForTheWholeProcess) {
    TppThreadSync first;
    TppThreadSync second;
    EXPECT_EQ(second.WaitFor(0), wrTimeout);
    first.SetEvent();
    EXPECT_EQ(second.WaitFor(0), wrSignaled);
    EXPECT_EQ(first.WaitFor(0), wrTimeout);  // the wait reset it
}

}  // namespace
