// The engine's forms as the engine drives them, and the registry that names the form class standing in for each
// abstract form class. The windows themselves live in a library of their own, so generation needs no widgets.
#pragma once

#include "platform/rtl/WindowState.h"
#include "reportengine/core/EngineComponent.h"
#include "reportengine/core/ppViewerServices.h"

#include <QIcon>
#include <functional>

class TppProducer;

namespace reportengine {
// The message a form receives when the report it works for is going away.
inline constexpr int kReportDestroyedMessage = 1126;
inline constexpr int kReportDestroyedParam = 5050;
}  // namespace reportengine

// The engine's side of a form: the callbacks its caller binds, the report it works for and its language. The
// window operations are the form library's, whose `TppForm` windows stand behind it.
class TppEngineForm : public reportengine::EngineComponent {
    REPORTENGINE_CLASS(TppEngineForm)
public:
    using TNotifyEvent = std::function<void(reportengine::EngineObject* Sender)>;

    explicit TppEngineForm(reportengine::EngineComponent* owner);

    int LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(int index);
    TppProducer* Report() const { return report_; }
    void SetReport(TppProducer* report);

    // Shows the window and returns at once.
    virtual void Show() = 0;
    // Shows the window and returns once it has closed, with its modal result.
    virtual int ShowModal() = 0;
    virtual void Close() = 0;
    // Ends a modal run with that result.
    virtual void SetModalResult(int result) = 0;
    virtual void SetIcon(const QIcon& icon) {}
    // A message sent to the window at once.
    virtual void SendMessage(int message, int param) {}
    virtual void DoCancel();
    // Every concrete form loads its captions from the engine texts here.
    virtual void LanguageChanged() {}
    virtual void ReportChanged() {}

    TNotifyEvent ActivateNotify;
    TNotifyEvent CancelNotify;
    TNotifyEvent CloseNotify;
    TNotifyEvent DestroyNotify;

protected:
    ~TppEngineForm() override;
    void Dismantle() override;

private:
    int languageIndex_ = 0;
    TppProducer* report_ = nullptr;
};

// The print preview window: its page viewer and how it opens.
class TppCustomPreviewer : public TppEngineForm {
    REPORTENGINE_CLASS(TppCustomPreviewer)
public:
    explicit TppCustomPreviewer(reportengine::EngineComponent* owner) : TppEngineForm(owner) {}

    // The viewer that shows the pages, as the producer sets its zoom; none in the abstract class.
    virtual IppPreviewViewer* Viewer() const { return nullptr; }
    virtual void SetWindowState(TWindowState state) {}
    // Shows the settings just applied.
    virtual void Init() {}

protected:
    ~TppCustomPreviewer() override = default;
};

// A later registration for the same abstract class replaces the earlier one; the form class is also
// registered for creation by name.
void RegisterFormClass(const reportengine::EngineClass& abstractClass, const reportengine::EngineClass& formClass);
// Nothing for none or a class that has no form registered.
void UnregisterFormClass(const reportengine::EngineClass* abstractClass);
// None when nothing is registered for the class; callers then leave the form out.
const reportengine::EngineClass* FindFormClass(const reportengine::EngineClass& abstractClass);
