// The background print container and generator, which run on the worker thread.
#include "reportengine/core/ppBackgroundPrintGenerator.h"

#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reportengine/core/ppProd.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppTypesTexts.h"

#include <cxxabi.h>
#include <QWriteLocker>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

// This prefix is used for errors from the adapter's own checks. Exceptions raised while the owner
// is being created are recorded with their class name instead.
const QString kCreateContainer = QStringLiteral("TppBackgroundContainerAdapter.CreateContainer: ");

// The class name of an exception as its type names it.
QString ExceptionClassName(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    // __cxa_demangle allocates with malloc, so std::free releases it. If demangling fails, status
    // is nonzero and the mangled name is used: for example "11EPrintError" instead of
    // "EPrintError".
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

QString MessageOf(const std::exception& error) {
    // The library's Exception supplies its own Message. Any other std::exception gives what(),
    // read as UTF-8.
    if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->Message();
    return QString::fromUtf8(error.what());
}

}  // namespace

// ---- container adapter

TppBackgroundContainerAdapter::TppBackgroundContainerAdapter(const TppBackgroundPrintRequest* request) {
    // Only the before-print event is subscribed. The handler ignores the sender and the
    // parameters.
    notifier_->EventMask().set(reportengine::kEventBeforePrint);
    notifier_->OnEventNotify = [this](TppCommunicator*, TppCommunicator*, int eventId, TraParamList*) {
        ProducerEventNotify(eventId);
    };
    // Errors from the adapter's own checks are recorded. An exception from loading the report or
    // copying the search values leaves the constructor, and BuildContainer catches it.
    CreateContainer(request);
}

TppBackgroundContainerAdapter::~TppBackgroundContainerAdapter() {
    // The notifier, whose handler captures this, is freed before the container and its producer.
    notifier_.reset();
    QWriteLocker lock(&reportengine::GlobalNameSpace());
    container_.reset();
}

void TppBackgroundContainerAdapter::RecordError(const QString& message) {
    exceptionRaised_ = true;
    exceptionMessage_ = message;
}

void TppBackgroundContainerAdapter::CreateContainer(const TppBackgroundPrintRequest* request) {
    if (!request) return RecordError(kCreateContainer + QStringLiteral("Request cannot be nil."));
    const reportengine::EngineClass* ownerClass = request->OwnerClass();
    if (!ownerClass) return RecordError(kCreateContainer + QStringLiteral("Request.OwnerClass cannot be nil."));

    // Making components is not thread-safe against streaming on the main thread.
    {
        QWriteLocker lock(&reportengine::GlobalNameSpace());
        try {
            // The owner is created with no owner of its own. If the created object is not a
            // component, the cast yields null, and the check below records that.
            container_.reset(dynamic_cast<reportengine::EngineComponent*>(ownerClass->Create(nullptr)));
        } catch (const std::exception& error) {
            return RecordError(ExceptionClassName(error) + QStringLiteral(": ") + MessageOf(error));
        }
    }
    if (!container_)
        return RecordError(kCreateContainer + QStringLiteral("Cannot create container: ") + ownerClass->Name());

    // The producer is looked up by name inside the fresh copy, not in the report that made the
    // request.
    reportengine::EngineComponent* found = container_->FindComponent(request->ProducerName());
    if (!found)
        return RecordError(kCreateContainer + QStringLiteral("Cannot find producer in owner: ") +
                           request->ProducerName());
    producer_ = dynamic_cast<TppProducer*>(found);
    if (!producer_)
        return RecordError(kCreateContainer + QStringLiteral("Component found for ") + request->ProducerName() +
                           QStringLiteral(" is not a TppProducer: ") + found->ClassName());

    // The definition bytes are copied into a memory stream and rewound to 0, so LoadReport reads
    // them from the start.
    TMemoryStream definition;
    definition.WriteBuffer(request->ReportDefinition().constData(), request->ReportDefinition().size());
    definition.SetPosition(0);
    TppReportTemplateRTTI::LoadReport(producer_, definition);
    // The search values are copied after the definition is loaded, so they replace those stored in
    // the definition.
    TppAutoSearchRTTI::CopyAutoSearchFields(producer_, request->AutoSearchGroups());

    // Assign takes a non-const pointer. The page request and printer setup are copied into objects
    // the adapter owns, and the producer is pointed at that printer setup.
    pageRequest_->Assign(const_cast<TppPageRequest*>(&request->PageRequest()));
    printerSetup_->Assign(const_cast<TppPrinterSetup*>(&request->PrinterSetup()));
    producer_->AddEventListener(notifier_.get());
    producer_->SetArchiveFileName(request->ArchiveFileName());
    producer_->SetDeviceType(request->DeviceType());
    producer_->SetPrinterSetup(printerSetup_.get());
    producer_->SetTextFileName(request->TextFileName());
    // The copy prints without the search, cancel or print dialogs.
    producer_->ShowAutoSearchDialog = false;
    producer_->SetShowCancelDialog(false);
    producer_->SetShowPrintDialog(false);
}

void TppBackgroundContainerAdapter::ProducerEventNotify(int eventId) {
    // Events arriving before the producer was found do nothing.
    if (eventId != reportengine::kEventBeforePrint || !producer_) return;
    TppPublisher* publisher = producer_->Publisher();
    for (int i = 0; i < publisher->GetDeviceCount(); ++i)
        if (TppDevice* device = publisher->GetDevice(i)) device->AssignPageRequest(*pageRequest_);
}

// ---- report generator

const reportengine::EngineClass& TppBackgroundReportGenerator::StaticClass() {
    // The class record is built once, on the first call, and names TppCommunicator as its parent.
    static const reportengine::EngineClass cls(QStringLiteral("TppBackgroundReportGenerator"),
                                               &TppCommunicator::StaticClass());
    return cls;
}

TppBackgroundReportGenerator::TppBackgroundReportGenerator() : TppCommunicator(nullptr) {}

TppBackgroundReportGenerator::~TppBackgroundReportGenerator() {
    // The lock keeps CancelProducer on the other thread from using the adapter while it is being
    // freed.
    std::lock_guard lock(adapterLock_);
    adapter_.reset();
}

void TppBackgroundReportGenerator::RecordError(const QString& message) {
    exceptionRaised_ = true;
    exceptionMessage_ = message;
}

void TppBackgroundReportGenerator::BuildContainer(const TppBackgroundPrintRequest* request) {
    try {
        // The adapter is built outside the lock and published only once complete. CancelProducer
        // therefore sees either none or a ready one. A failed adapter is freed when this scope
        // ends.
        auto adapter = std::make_unique<TppBackgroundContainerAdapter>(request);
        if (adapter->ExceptionRaised()) return RecordError(adapter->ExceptionMessage());
        std::lock_guard lock(adapterLock_);
        adapter_ = std::move(adapter);
    } catch (const std::exception& error) {
        // Loading the definition or the search values failed: the job ends with the reason.
        RecordError(MessageOf(error));
    } catch (...) {
        // Exceptions that are not std::exception get the generic container message.
        RecordError(kCreateContainer + QStringLiteral("Cannot create container: ") + request->OwnerClass()->Name());
    }
}

void TppBackgroundReportGenerator::ProcessRequest(const TppBackgroundPrintRequest* request) {
    // After a failed build, the container is not attempted again.
    if (!adapter_ && !exceptionRaised_) BuildContainer(request);
    // This fires even when building failed, so the thread waiting in PrintInBackground is released
    // either way.
    if (OnInitialized) OnInitialized();
    TppProducer* producer = adapter_ ? adapter_->Producer() : nullptr;
    if (!producer) return;
    // Background printing is switched off on the copy, so Print runs here in the foreground.
    producer->BackgroundPrintSettings()->SetEnabled(false);
    producer->BackgroundPrintSettings()->SetActive(false);
    KeepOffTheScreen(*producer);
    try {
        const QString problem = PrinterProblem(*producer);
        // A printer problem is thrown as EPrintError so that it is recorded with the same prefix
        // as a failed Print.
        if (!problem.isEmpty()) throw EPrintError(problem);
        producer->Print();
    } catch (const std::exception& error) {
        // The message is this prefix, a CR LF, then the reason.
        RecordError(QStringLiteral("TppBackgroundReportGenerator.ProcessRequest: Cannot Generate Report\r\n") +
                    MessageOf(error));
    }
}

void TppBackgroundReportGenerator::CancelProducer() {
    std::lock_guard lock(adapterLock_);
    if (TppProducer* producer = adapter_ ? adapter_->Producer() : nullptr) producer->Cancel();
}

void TppBackgroundReportGenerator::KeepOffTheScreen(TppProducer& producer) {
    // The worker has no event loop of the user's: passing one there would only handle the worker's own events.
    producer.SetEnableProcessMessages(false);
    // Only custom reports have no-data behaviours. The message dialog is removed and the other
    // behaviours are kept.
    if (auto* report = dynamic_cast<TppCustomReport*>(&producer)) {
        TppNoDataBehaviors behaviors = report->NoDataBehaviors();
        behaviors.Exclude(ndMessageDialog);
        report->SetNoDataBehaviors(behaviors);
    }
}

QString TppBackgroundReportGenerator::PrinterProblem(TppProducer& producer) const {
    // Only the printer device is checked. For any other device type the result is empty, so
    // printing goes ahead.
    if (producer.DeviceType() != TppPrinterDevice::DeviceClass().DeviceName()) return {};
    TppPrinter printer;
    printer.SetPrinterSetup(*producer.PrinterSetup());
    return printer.Problem();
}
