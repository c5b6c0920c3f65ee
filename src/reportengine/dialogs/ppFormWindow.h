// The engine form that owns its window: the engine finds and drives an engine form (ppForms.h in the core), and
// the concrete form registered for an abstract class stands behind it with a TppForm window. The window is made
// with the engine form, its callbacks reach the engine form's callbacks with the engine form as the sender, and
// it goes with the engine form.
#pragma once

#include "reportengine/core/ppForms.h"
#include "reportengine/dialogs/ppForms.h"

#include <QPointer>

namespace reportengine {

// The window's callbacks call the engine form's, with the engine form as sender.
void BindFormWindow(TppEngineForm& form, TppForm& window);
// Deletes the window without calling back into its engine form.
void ReleaseFormWindow(TppForm* window);

}  // namespace reportengine

// EngineForm: the abstract engine form (or one of its descendants); Window: a TppForm made from an EngineForm&.
// A window that goes away by itself (a form closed with caFree) tells the engine form's DestroyNotify; the engine
// form then shows nothing more.
template <class EngineForm, class Window>
class TppWindowedForm : public EngineForm {
public:
    explicit TppWindowedForm(reportengine::EngineComponent* owner) : EngineForm(owner), window_(new Window(*this)) {
        reportengine::BindFormWindow(*this, *window_);
    }

    // None once the window went away by itself.
    Window* FormWindow() const { return window_.data(); }

    void Show() override {
        if (window_) window_->Show();
    }
    int ShowModal() override { return window_ ? window_->ShowModal() : 0; }
    void Close() override {
        if (window_) window_->Close();
    }
    void SetModalResult(int result) override {
        if (window_) window_->SetModalResult(result);
    }
    void SetIcon(const QIcon& icon) override {
        if (window_) window_->setWindowIcon(icon);
    }
    // The report going away leaves the window without one.
    void SendMessage(int message, int param) override {
        if (window_ && message == reportengine::kReportDestroyedMessage && param == reportengine::kReportDestroyedParam)
            window_->SetReport(nullptr);
    }
    void LanguageChanged() override {
        if (window_) window_->SetLanguageIndex(this->LanguageIndex());
    }
    void ReportChanged() override {
        if (window_) window_->SetReport(this->Report());
    }

protected:
    ~TppWindowedForm() override = default;
    void Dismantle() override {
        reportengine::ReleaseFormWindow(window_.data());
        EngineForm::Dismantle();
    }

private:
    QPointer<Window> window_;
};
