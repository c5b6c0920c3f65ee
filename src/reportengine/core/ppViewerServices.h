// What the engine names of its viewer and extras: the preview's viewer, which the viewer's library supplies (the
// engine core links none of it), and the background print manager.
#pragma once

#include "platform/rtl/ServiceSlot.h"
#include "reportengine/core/ppComm.h"
#include "reportengine/core/ppTypes.h"

class TppPageRequest;

// The page viewer of a preview form, as the producer sets its zoom.
class IppPreviewViewer {
public:
    virtual ~IppPreviewViewer() = default;
    virtual void SetZoomSetting(TppZoomSettingType setting) = 0;
    virtual void SetZoomPercentage(int value) = 0;
};

// Generates a copy of a report on a worker thread; the producer hands it background print jobs.
class IppBackgroundPrintManager {
public:
    virtual ~IppBackgroundPrintManager() = default;
    // Queues the job and returns once its worker has made its copy of the report (or has waited long enough);
    // refuses a report it cannot print in the background with EBackgroundPrintError. A missing page request asks
    // for every page.
    virtual void Print(reportengine::EngineComponent* report, const TppPageRequest* pageRequest,
                       const QString& textFileName, const QString& archiveFileName, const QString& deviceType) = 0;
};

// The one global manager (TppBackgroundPrintManager, ppBackgroundPrintManager.h); tests may install another.
rtl::ServiceSlot<IppBackgroundPrintManager>& BackgroundPrintManagerSlot();
inline IppBackgroundPrintManager& CurrentBackgroundPrintManager() { return BackgroundPrintManagerSlot().Current(); }
