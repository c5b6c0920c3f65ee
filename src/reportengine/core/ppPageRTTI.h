// The run-time descriptions of draw commands and pages.
#pragma once

#include "reportengine/core/ppRTTI.h"

// Adds Page (writing moves the command to that page), Clickable and RedrawPage.
class TraTppDrawCommandRTTI : public TraDescription<TraTppDrawCommandRTTI, TraTComponentRTTI> {
public:
    // The base's names come first, then Page, Clickable and RedrawPage.
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override;
    // Fills the record for the three added names and answers true; other names go to the base.
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override;
    // Clickable cannot be written this way: the call answers false for it.
    bool SetPropValue(reportengine::EngineObject* object, const QString& name, const QVariant& value) const override;
};

// Adds the method RemoveDrawCommand.
class TraTppPageRTTI : public TraDescription<TraTppPageRTTI, TraTComponentRTTI> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override;
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    // Only RemoveDrawCommand called on a page is handled here; anything else goes to the base.
    bool CallMethod(reportengine::EngineObject* object, const QString& name, TraParamList& params) const override;
    // Describes the single draw-command argument of RemoveDrawCommand.
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
};
