// TFindDialog and TReplaceDialog: the class library's modeless find and replace dialogs. Each press of a button
// rebuilds Options from what the user chose and calls back; closing calls OnClose.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/ui/EnumSet.h"
#include "platform/ui/Events.h"
#include "platform/ui/Form.h"

#include <QPointer>

class TButton;
class TCheckBox;
class TEdit;
class TLabel;

enum TFindOption {
    frDown,
    frFindNext,
    frHideMatchCase,
    frHideWholeWord,
    frHideUpDown,
    frMatchCase,
    frDisableMatchCase,
    frDisableUpDown,
    frDisableWholeWord,
    frReplace,
    frReplaceAll,
    frWholeWord,
    frShowHelp
};
using TFindOptions = ui::SetOf<TFindOption>;

// The window of both dialogs; the replace dialog's has the replace text and its two buttons.
class TFindReplaceForm : public TForm {
public:
    TFindReplaceForm(QWidget* owner, bool replace);

    TLabel* FindLabel;
    TEdit* FindEdit;
    TLabel* ReplaceLabel = nullptr;
    TEdit* ReplaceEdit = nullptr;
    TCheckBox* WholeWordCheck;
    TCheckBox* MatchCaseCheck;
    TButton* FindNextButton;
    TButton* ReplaceButton = nullptr;
    TButton* ReplaceAllButton = nullptr;
    TButton* CancelButton;
};

class TFindDialog : public TComponent {
public:
    explicit TFindDialog(QObject* owner);
    ~TFindDialog() override;

    QString FindText;
    TFindOptions Options{frDown};
    TNotifyEvent OnFind;
    TNotifyEvent OnClose;

    // Shows the window without waiting (brought forward when open already); true.
    bool Execute();
    void CloseDialog();
    // The window while it is open.
    TFindReplaceForm* Window() const { return window_; }

protected:
    virtual bool IsReplace() const { return false; }
    // Options from the window's choices plus the button's flag, then the callback.
    void Notify(TFindOption button, const TNotifyEvent& handler);

private:
    QPointer<TFindReplaceForm> window_;
};

class TReplaceDialog : public TFindDialog {
public:
    using TFindDialog::TFindDialog;

    QString ReplaceText;
    TNotifyEvent OnReplace;

protected:
    bool IsReplace() const override { return true; }
};
