// The engine's window base, its up-down and the cancel dialog's window mechanics.
#include "reportengine/dialogs/ppForms.h"

#include "platform/ui/Application.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Timer.h"
#include "reportengine/core/ppForms.h"

#include <QScopeGuard>
#include <cmath>
#include <utility>

TppForm::TppForm(QWidget* owner) : TForm(owner) {
    OnShow = [this](QObject*) {
        ++showing_;
        const auto done = qScopeGuard([this] {
            if (--showing_ == 0 && std::exchange(deletePending_, false)) deleteLater();
        });
        Shown();
        Activate();
    };
    OnHide = [this](QObject*) { Hidden(); };
    OnCloseQuery = [this](QObject*, bool&) { ui::Fire(CloseNotify, this); };
}

TppForm::~TppForm() { ui::Fire(DestroyNotify, this); }

void TppForm::SetLanguageIndex(int index) {
    languageIndex_ = index;
    LanguageChanged();
}

void TppForm::SetReport(TppProducer* report) {
    report_ = report;
    ReportChanged();
}

bool TppForm::event(QEvent* e) {
    if (e->type() == QEvent::DeferredDelete && showing_ > 0) {
        deletePending_ = true;
        return true;
    }
    return TForm::event(e);
}

void TppForm::DoCancel() { ui::Fire(CancelNotify, this); }

void TppForm::Activate() { ui::Fire(ActivateNotify, this); }

QPoint TppForm::GetCenteredPosition() const {
    return {Screen->Width() / 2 - width() / 2, Screen->Height() / 2 - height() / 2};
}

int TppForm::ScaleToScreen(int n) const { return int(std::nearbyint(double(n) * Screen->PixelsPerInch() / 96.0)); }

int TppForm::ScaleFromScreen(int n) const { return int(std::nearbyint(double(n) * 96.0 / Screen->PixelsPerInch())); }

TppUpDown::TppUpDown(QWidget* parent) : TUpDown(parent) { SetMin(-100); }

TppUpDown* TppUpDown::CreateForEdit(TEdit& edit) {
    // A child of the edit, so that it moves with it and the edit's text stops short of it.
    auto* upDown = new TppUpDown(&edit);
    upDown->edit_ = &edit;
    upDown->SetBounds(edit.Width() - upDown->Width() - 2, 2, upDown->Width(), edit.Height() - 4);
    edit.setTextMargins(0, 0, upDown->Width() + 2, 0);
    return upDown;
}

TppCustomCancelWindow::TppCustomCancelWindow(TppCustomCancelDialog& dialog)
    : dialog_(dialog), timer_(new TTimer(this)) {
    timer_->SetEnabled(false);
    timer_->SetInterval(10);
    timer_->SetOnTimer([this](QObject*) { TimerFired(); });
}

TppCustomCancelWindow::~TppCustomCancelWindow() { RestoreActiveForm(); }

int TppCustomCancelWindow::ShowModalWithStart() {
    jobError_ = nullptr;
    timer_->SetEnabled(true);
    const int result = ShowModal();
    timer_->SetEnabled(false);
    if (jobError_) std::rethrow_exception(std::exchange(jobError_, nullptr));
    return result;
}

// The timer fires once per run: it stops itself before the job starts, so a job that lets events through
// (a repaint included) is never started again.
void TppCustomCancelWindow::TimerFired() {
    timer_->SetEnabled(false);
    try {
        if (dialog_.OnStartPrinting) dialog_.OnStartPrinting(&dialog_);
    } catch (...) {
        jobError_ = std::current_exception();
        if (ModalResult() == mrNone) SetModalResult(mrCancel);
    }
}

void TppCustomCancelWindow::Shown() {
    if (!dialog_.ModalRun()) rememberedForm_ = Screen->ActiveForm();
}

void TppCustomCancelWindow::Hidden() { RestoreActiveForm(); }

// The form the job disabled gets its input and, while this dialog still has it, the focus back.
void TppCustomCancelWindow::RestoreActiveForm() {
    if (dialog_.ModalRun() || !rememberedForm_) return;
    if (!rememberedForm_->isEnabled()) rememberedForm_->setEnabled(true);
    if (Screen->ActiveForm() == this && rememberedForm_->isVisible()) rememberedForm_->activateWindow();
}
