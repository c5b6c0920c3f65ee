// TppForm: the window base of the engine's dialogs (notification callbacks, the report they work for, the language
// of their texts); TppCustomCancelWindow, the cancel dialog's window mechanics; and TppUpDown, the spin control
// set inside the right end of a number edit. The engine drives these windows through the engine forms that own
// them (ppFormWindow.h).
#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/UpDown.h"

#include <QPointer>
#include <exception>

class TEdit;
class TTimer;
class TppCustomCancelDialog;
class TppProducer;

class TppForm : public TForm {
public:
    explicit TppForm(QWidget* owner = nullptr);
    ~TppForm() override;

    TNotifyEvent ActivateNotify;
    TNotifyEvent CancelNotify;
    // Called on every close request, also one the form then refuses.
    TNotifyEvent CloseNotify;
    TNotifyEvent DestroyNotify;

    int LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(int index);
    // The report or producer the form works for; not owned.
    TppProducer* Report() const { return report_; }
    void SetReport(TppProducer* report);

    virtual void DoCancel();

    // Where the form stands centred on the screen.
    QPoint GetCenteredPosition() const;
    // Design pixels (96 per inch) to the screen's, and back; halves round to even.
    int ScaleToScreen(int n) const;
    int ScaleFromScreen(int n) const;

protected:
    // Each showing; ActivateNotify follows.
    virtual void Activate();
    virtual void LanguageChanged() {}
    virtual void ReportChanged() {}
    virtual void Shown() {}
    virtual void Hidden() {}
    bool event(QEvent* e) override;

private:
    int languageIndex_ = 0;
    TppProducer* report_ = nullptr;
    // A report's job may run within the showing and let events through: a close among them frees the window only
    // once the showing is over.
    int showing_ = 0;
    bool deletePending_ = false;
};

class TppUpDown : public TUpDown {
public:
    // From -100, as the engine makes it.
    explicit TppUpDown(QWidget* parent);
    // Placed inside the edit's right end; it leaves the edit's text to its owner.
    static TppUpDown* CreateForEdit(TEdit& edit);

    TEdit* Edit() const { return edit_; }

private:
    TEdit* edit_ = nullptr;
};

// The window of a cancel dialog: the 10 ms timer that starts its dialog's job inside the modal loop, and the form
// that was active, disabled by a job shown without the modal loop, given its input back when the window hides.
class TppCustomCancelWindow : public TppForm {
public:
    explicit TppCustomCancelWindow(TppCustomCancelDialog& dialog);
    ~TppCustomCancelWindow() override;

    TppCustomCancelDialog& Dialog() const { return dialog_; }
    TTimer& Timer() const { return *timer_; }
    // Shows the window modally with the timer running. An error of the job ends the modal loop and is raised
    // here, once the loop has ended, so that it never crosses the event loop.
    int ShowModalWithStart();
    // The dialog's status text changed.
    virtual void StatusTextChanged() {}

protected:
    void Shown() override;
    void Hidden() override;

private:
    void TimerFired();
    void RestoreActiveForm();

    TppCustomCancelDialog& dialog_;
    QPointer<TForm> rememberedForm_;
    std::exception_ptr jobError_;
    TTimer* timer_;
};
