// The worker's side of a background print job: a fresh copy of the report's owner with the snapshot loaded into
// its report (the container adapter), and the generator that prints that copy and records what went wrong.
#pragma once

#include "reportengine/core/ppBackgroundPrintRequest.h"
#include "reportengine/core/ppComm.h"

#include <functional>
#include <mutex>

class TppProducer;

// Builds the container when made; errors are recorded, not raised.
class TppBackgroundContainerAdapter {
public:
    explicit TppBackgroundContainerAdapter(const TppBackgroundPrintRequest* request);
    // The container goes under the global name-space lock, as it was made.
    ~TppBackgroundContainerAdapter();
    TppBackgroundContainerAdapter(const TppBackgroundContainerAdapter&) = delete;
    TppBackgroundContainerAdapter& operator=(const TppBackgroundContainerAdapter&) = delete;

    bool ExceptionRaised() const { return exceptionRaised_; }
    const QString& ExceptionMessage() const { return exceptionMessage_; }
    // The copy's report, ready to print; none after an error.
    TppProducer* Producer() const { return producer_; }

private:
    void CreateContainer(const TppBackgroundPrintRequest* request);
    void RecordError(const QString& message);
    // Before each print run, every device of the copy is given the pages the request wants.
    void ProducerEventNotify(int eventId);

    bool exceptionRaised_ = false;
    QString exceptionMessage_;
    TppProducer* producer_ = nullptr;
    reportengine::EnginePtr<reportengine::EngineComponent> container_;
    reportengine::EnginePtr<TppPrinterSetup> printerSetup_{new TppPrinterSetup(nullptr)};
    reportengine::EnginePtr<TppPageRequest> pageRequest_{new TppPageRequest};
    reportengine::EnginePtr<TppCommunicator> notifier_{new TppCommunicator(nullptr)};
};

class TppBackgroundReportGenerator : public TppCommunicator {
    REPORTENGINE_CLASS(TppBackgroundReportGenerator)
public:
    TppBackgroundReportGenerator();

    // Builds the container (once), fires OnInitialized in every case, then prints the copy in the foreground of
    // this thread. Every error is recorded, none raised.
    void ProcessRequest(const TppBackgroundPrintRequest* request);
    // Cancels the copy's print run; called from another thread.
    void CancelProducer();

    bool ExceptionRaised() const { return exceptionRaised_; }
    const QString& ExceptionMessage() const { return exceptionMessage_; }
    // The container is built (or could not be): the waiting caller may go on.
    std::function<void()> OnInitialized;

protected:
    ~TppBackgroundReportGenerator() override;

private:
    void BuildContainer(const TppBackgroundPrintRequest* request);
    // Switches off what only the program's main thread may show: dialogs, message boxes, the busy cursor.
    static void KeepOffTheScreen(TppProducer& producer);
    // The copy's printer cannot print (the producer would show a message box): the reason, else empty.
    QString PrinterProblem(TppProducer& producer) const;
    void RecordError(const QString& message);

    // Made and freed on the worker; a cancel from the main thread reads it.
    std::mutex adapterLock_;
    std::unique_ptr<TppBackgroundContainerAdapter> adapter_;
    bool exceptionRaised_ = false;
    QString exceptionMessage_;
};
