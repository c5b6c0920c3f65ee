// A report that publishes known pages: a first pass of calculation pages, then the final pages, each with its
// number as a text. Printing to "Printer" prints those pages on a printer device, as a report does.
#pragma once

#include "reportengine/core/ppProd.h"

#include <functional>

namespace viewer_testing {

class CannedReport : public TppProducer {
    REPORTENGINE_CLASS(CannedReport)
public:
    explicit CannedReport(reportengine::EngineComponent* owner);
    void PageRequest(TppPublisher* sender, TppPageRequest* request) override;
    void Print() override;
    bool DoAutoSearchDialog() override { return !autoSearch || autoSearch(); }

    int pageCount = 12;
    bool twoPass = true;
    int generations = 0;
    // Printing changes the number of copies, as a print dialog may.
    bool changeSetupWhilePrinting = false;
    // Printing fails before the run's end is announced.
    bool failPrinting = false;
    // Runs as each generation starts.
    std::function<void()> onGenerationStart;
    // Answers the auto-search dialog step in place of the user.
    std::function<bool()> autoSearch;
    // Adds commands to each final page.
    std::function<void(TppPage& page)> onFinalPage;

protected:
    ~CannedReport() override = default;

private:
    void Publish(int no, bool calculation);
};

}  // namespace viewer_testing
