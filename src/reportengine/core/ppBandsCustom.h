// TppCustomBand: the band that generates itself on the page: its passes, its place on the page and what it
// carries over to the next page when it does not fit.
#pragma once

#include "reportengine/core/ppBands.h"

class TppCustomBand : public TppBand {
    REPORTENGINE_CLASS(TppCustomBand)
public:
    explicit TppCustomBand(reportengine::EngineComponent* owner) : TppBand(owner) {}

protected:
    ~TppCustomBand() override = default;
};
