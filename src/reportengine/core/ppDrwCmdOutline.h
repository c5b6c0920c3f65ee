// TppOutlineDrawCommand: the outline's draw command, which the outline leaves on each page; the outline itself
// fills it, the core only knows the class (a page holds one at most).
#pragma once

#include "reportengine/core/ppPage.h"

class TppOutlineDrawCommand : public TppDrawCommand {
    REPORTENGINE_CLASS(TppOutlineDrawCommand)
public:
    explicit TppOutlineDrawCommand(reportengine::EngineComponent* owner) : TppDrawCommand(owner) {}

protected:
    ~TppOutlineDrawCommand() override = default;
};
