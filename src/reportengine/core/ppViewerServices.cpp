// The background print manager's slot.
#include "reportengine/core/ppViewerServices.h"

#include "reportengine/core/ppTypes.h"

namespace {

class RefusingBackgroundPrintManager : public TppBackgroundPrintManager {
public:
    void Print(reportengine::EngineComponent* report, const TppPageRequest*, const QString&, const QString&,
               const QString&) override {
        throw EBackgroundPrintError(
            QStringLiteral("TppBackgroundPrintManager.Print: Background printing not supported for ") +
            (report ? report->ClassName() : QString()));
    }
};

std::shared_ptr<TppBackgroundPrintManager> MakeRefusingBackgroundPrintManager() {
    return std::make_shared<RefusingBackgroundPrintManager>();
}

}  // namespace

rtl::ServiceSlot<TppBackgroundPrintManager>& BackgroundPrintManagerSlot() {
    static rtl::ServiceSlot<TppBackgroundPrintManager> slot(&MakeRefusingBackgroundPrintManager);
    return slot;
}
