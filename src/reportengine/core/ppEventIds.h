// The ids of the engine's events, by which objects broadcast to their listeners and listeners choose what they
// hear (ids above 255 are never delivered): one name for each id, whichever object sends it.
#pragma once

namespace reportengine {

enum EngineEventId : int {
    // The producer's job.
    kEventAfterPrint = 0,
    kEventBeforePrint = 1,
    kEventCancel = 2,
    kEventCancelDialogCreate = 3,
    kEventCancelDialogClose = 4,
    kEventPreviewFormCreate = 5,
    kEventPreviewFormClose = 6,
    kEventPrintDialogCreate = 7,
    kEventPrintDialogClose = 8,
    kEventSaveText = 9,
    kEventAfterAutoSearchDialogCreate = 10,
    kEventAutoSearchDialogClose = 11,
    // The user confirmed the report's search values.
    kEventGetAutoSearchValues = 12,
    // Generation: the engine, the report, its bands and groups, and the components.
    kEventFirstPageStarts = 13,
    kEventFirstPassComplete = 14,
    kEventEndColumn = 15,
    kEventEndFirstPass = 16,
    kEventEndPage = 17,
    kEventEndSecondPass = 18,
    kEventStartColumn = 19,
    kEventStartFirstPass = 20,
    kEventStartPage = 21,
    kEventStartSecondPass = 22,
    kEventBandAfterPrint = 23,
    kEventBandBeforePrint = 24,
    kEventBandAfterGenerate = 25,
    kEventBandBeforeGenerate = 26,
    kEventGroupAfterBreak = 27,
    kEventGroupBeforeBreak = 28,
    kEventGroupBeforeHeader = 29,
    kEventGroupBeforeFooter = 30,
    kEventGroupGetBreakValue = 31,
    kEventPrint = 32,
    kEventCalc = 33,
    // A variable's value restarts (its OnReset).
    kEventVariableReset = 34,
    // The engine advanced its pipelines by one record.
    kEventTraversal = 35,
    // A pipeline's fields were marked for rebuilding after its source opened or closed.
    kEventFieldsRecreated = 36,
    kEventCacheWriteFailed = 48,
    kEventCacheRetryFailed = 49,
    kEventGetText = 53,
    // The report made a search criterion.
    kEventAutoSearchFieldCreate = 66,
    // A look-ahead total reached its draw variables.
    kEventLookAheadValue = 67,
    kEventGroupBreakValueInit = 68,
    kEventGetPicture = 69,
    kEventReportStart = 70,
    kEventReportEnd = 71,
    kEventBeforeAutoSearchDialogCreate = 72,
    // A pipeline is about to close.
    kEventPipelineClosing = 73,
    kEventDrawCommandCreate = 84,
    kEventDrawCommandClick = 85,
    kEventGetMemo = 86,
    kEventNoData = 87,
    // The report's outline made a node; listeners may refuse it.
    kEventOutlineNodeCreate = 88,
    kEventPrintJobFreed = 89,
    kEventPageSent = 90,
    kEventPageStarting = 91,
    // Devices, the publisher and the viewer.
    kEventBeforePageDrawn = 92,
    kEventAfterPageDrawn = 93,
    kEventViewerPageChange = 94,
    kEventViewerPrintStateChange = 95,
    kEventViewerStatusChange = 96,
    kEventViewerReset = 97,
    kEventDeviceReceivedPage = 98,
    kEventPagePublished = 99,
    kEventPagesNeeded = 100,
    kEventOutlineVisibility = 101,
    kEventSearchVisibilityApplied = 102,
    kEventSearchActionDone = 103,
    kEventSearchProgress = 104,
    kEventAssignPreviewFormSettings = 105,
    kEventPublisherCleared = 109,
    kEventNameChanged = 111,
    kEventViewerMouseDown = 113
};

}  // namespace reportengine
