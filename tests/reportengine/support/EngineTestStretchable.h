// A stretchable standing in for memos and regions in page generation tests: its content is a number of units of
// one height (lines of a memo), placed one below the other while they fit, moved whole to the next page when it
// keeps together; it leaves one draw text naming the units it placed in the pass, "<user name> <first>-<last>".
#pragma once

#include "reportengine/core/ppStretchable.h"

#include <functional>

class EngineTestStretchable : public TppStretchable {
    REPORTENGINE_CLASS(EngineTestStretchable)
public:
    explicit EngineTestStretchable(reportengine::EngineComponent* owner);

    // How many units the current record has, and their height.
    std::function<int()> UnitCount = [] { return 1; };
    qint32 mmUnitHeight = 5000;
    // The next unit to place; 0 while the content starts from its beginning.
    int NextUnit() const { return nextUnit_; }

    void ResetOverFlow() override;
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;

protected:
    ~EngineTestStretchable() override = default;
    void PrintContent() override;
    void SaveContentState(quint8* record) const override;
    void RestoreContentState(const quint8* record) override;

private:
    int nextUnit_ = 0;
    int firstPlaced_ = 0;
    int lastPlaced_ = 0;
};

// A stretching stretchable on the band, named by its user name, at the given top, with the given units.
EngineTestStretchable* AddEngineTestStretchable(TppBand* band, const QString& name, qint32 top, int units,
                                                qint32 unitHeight = 5000);
