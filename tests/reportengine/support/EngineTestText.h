// A component standing in for the text components in page generation tests and benchmarks: it takes its place on
// the band's print position and leaves one draw text whose text a function gives when the page is drawn.
#pragma once

#include "reportengine/core/ppClass.h"

#include <functional>

class EngineTestText : public TppComponent {
    REPORTENGINE_CLASS(EngineTestText)
public:
    explicit EngineTestText(reportengine::EngineComponent* owner);

    void Print() override;
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;
    std::function<QString()> TextSource;

protected:
    ~EngineTestText() override = default;
};

// A text of the given height across the top of the band, named by its user name.
EngineTestText* AddEngineTestText(TppBand* band, const QString& name, qint32 height, std::function<QString()> text);
