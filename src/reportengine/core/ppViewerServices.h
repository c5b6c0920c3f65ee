// What the engine names of its viewer and extras: the outline's participant interface and node classes, and
// the background print manager. The viewer's library supplies the real ones; the engine core links none of it.
#pragma once

#include "platform/rtl/ServiceSlot.h"
#include "reportengine/core/ppComm.h"
#include "reportengine/core/ppTypes.h"

#include <vector>

class TppOutlineSettings;
class TppPageRequest;

// A report, subreport or group as the outline walks it.
class IppOutlineParticipant {
public:
    virtual ~IppOutlineParticipant() = default;
    virtual std::vector<IppOutlineParticipant*> GetOutlineChildren() = 0;
    // The participant whose children hold this one, searched from the main report.
    virtual IppOutlineParticipant* GetOutlineParent() = 0;
    // The class of the node creator the outline makes for this participant.
    virtual const reportengine::EngineClass& GetNodeCreatorClass() const = 0;
    virtual TppOutlineSettings* GetOutlineSettings() = 0;
    virtual void OutlineChanged() = 0;
};

// The outline's node and node creator classes; the engine uses only their class references.
class TppOutlineNode : public TppCommunicator {
    REPORTENGINE_CLASS(TppOutlineNode)
public:
    explicit TppOutlineNode(reportengine::EngineComponent* owner) : TppCommunicator(owner) {}

protected:
    ~TppOutlineNode() override = default;
};

class TppOutlineReportNodeCreator : public TppCommunicator {
    REPORTENGINE_CLASS(TppOutlineReportNodeCreator)
public:
    explicit TppOutlineReportNodeCreator(reportengine::EngineComponent* owner) : TppCommunicator(owner) {}

protected:
    ~TppOutlineReportNodeCreator() override = default;
};

class TppOutlineGroupNodeCreator : public TppCommunicator {
    REPORTENGINE_CLASS(TppOutlineGroupNodeCreator)
public:
    explicit TppOutlineGroupNodeCreator(reportengine::EngineComponent* owner) : TppCommunicator(owner) {}

protected:
    ~TppOutlineGroupNodeCreator() override = default;
};

// The page viewer of a preview form, as the producer sets its zoom.
class IppPreviewViewer {
public:
    virtual ~IppPreviewViewer() = default;
    virtual void SetZoomSetting(TppZoomSettingType setting) = 0;
    virtual void SetZoomPercentage(int value) = 0;
};

// Generates a copy of a report on a worker thread; the producer hands it background print jobs.
class TppBackgroundPrintManager {
public:
    virtual ~TppBackgroundPrintManager() = default;
    // Queues the job and returns at once; refuses a report it cannot print in the background with
    // EBackgroundPrintError. A missing page request asks for every page.
    virtual void Print(reportengine::EngineComponent* report, const TppPageRequest* pageRequest,
                       const QString& textFileName, const QString& archiveFileName, const QString& deviceType) = 0;
};

// The one global manager. Without the viewer's library it prints nothing in the background and refuses every
// report the way the manager refuses one it does not support.
rtl::ServiceSlot<TppBackgroundPrintManager>& BackgroundPrintManagerSlot();
inline TppBackgroundPrintManager& CurrentBackgroundPrintManager() { return BackgroundPrintManagerSlot().Current(); }
