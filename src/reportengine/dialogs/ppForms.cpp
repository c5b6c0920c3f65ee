// The engine's form base, its up-down and the cancel dialog's mechanics.
#include "reportengine/dialogs/ppForms.h"

#include "platform/ui/Application.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Timer.h"

#include <cmath>

TppForm::TppForm(QWidget* owner) : TForm(owner) {
    OnShow = [this](QObject*) {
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

void TppForm::SetReport(QObject* report) {
    report_ = report;
    ReportChanged();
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

TppCustomCancelDialog::TppCustomCancelDialog(QWidget* owner) : TppForm(owner), timer_(new TTimer(this)) {
    timer_->SetEnabled(false);
    timer_->SetInterval(10);
    timer_->SetOnTimer([this](QObject*) { TimerFired(); });
}

TppCustomCancelDialog::~TppCustomCancelDialog() { RestoreActiveForm(); }

void TppCustomCancelDialog::SetStatusText(const QString& text) {
    statusText_ = text;
    StatusTextChanged();
}

int TppCustomCancelDialog::ShowModalAndRun() {
    modalRun_ = true;
    timer_->SetEnabled(true);
    return ShowModal();
}

// The timer fires once per run: it stops itself before the job starts, so a job that lets events through
// (a repaint included) is never started again.
void TppCustomCancelDialog::TimerFired() {
    timer_->SetEnabled(false);
    ui::Fire(OnStartPrinting, this);
}

void TppCustomCancelDialog::Shown() {
    if (!modalRun_) rememberedForm_ = Screen->ActiveForm();
}

void TppCustomCancelDialog::Hidden() { RestoreActiveForm(); }

// The form the job disabled gets its input and, while this dialog still has it, the focus back.
void TppCustomCancelDialog::RestoreActiveForm() {
    if (modalRun_ || !rememberedForm_) return;
    if (!rememberedForm_->isEnabled()) rememberedForm_->setEnabled(true);
    if (Screen->ActiveForm() == this && rememberedForm_->isVisible()) rememberedForm_->activateWindow();
}
