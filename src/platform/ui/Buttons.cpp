// Buttons: clicks come from Qt's signals and run the framework's Click.
#include "platform/ui/Buttons.h"

#include "platform/ui/Dispatch.h"
#include "platform/ui/Form.h"
#include "platform/ui/StandardIcons.h"

#include <QStyle>

TButton::TButton(QWidget* parent) : ControlOf<QPushButton>(parent) {
    // Qt makes a push button in a dialog the default while it has the focus; turning that off
    // leaves Enter to the button SetDefault marked.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { ui::Dispatch(this, [this] { Click(); }); });
}

void TButton::SetDefault(bool value) {
    default_ = value;
    setDefault(value);
}

// Focus from Tab, Backtab, the mouse or a shortcut counts as chosen by the user, and focus the
// program gives (OtherFocusReason) clears it. The form is told on focus in and out alike, so it
// can move the Enter marking.
void TButton::FocusChanged(bool in, Qt::FocusReason reason) {
    if (in) {
        switch (reason) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::MouseFocusReason:
            case Qt::ShortcutFocusReason: focusChosen_ = true; break;
            case Qt::OtherFocusReason: focusChosen_ = false; break;
            // The window's own comings and goings give the focus back to where it was.
            default: break;
        }
    }
    if (TForm* form = ParentForm()) form->ShowEnterButton();
}

void TButton::Click() {
    // The form gets the modal result first, so OnClick can still change or read it; mrNone leaves
    // the form's result alone.
    if (TForm* form = ParentForm(); form && modalResult_ != mrNone) form->SetModalResult(modalResult_);
    TControl::Click();
}

TSpeedButton::TSpeedButton(QWidget* parent) : ControlOf<QToolButton>(parent) {
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, [this] { ui::Dispatch(this, [this] { Click(); }); });
}

TBitBtn::TBitBtn(QWidget* parent) : TButton(parent) {}

void TBitBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    switch (kind) {
        case bkOK: setIcon(ui::StandardIcon(QStyle::SP_DialogOkButton)); break;
        case bkCancel: setIcon(ui::StandardIcon(QStyle::SP_DialogCancelButton)); break;
        case bkHelp: setIcon(ui::StandardIcon(QStyle::SP_DialogHelpButton)); break;
        // bkCustom removes any standard image, so switching from bkOK back to bkCustom clears the
        // OK icon.
        case bkCustom: setIcon(QIcon()); break;
    }
}

TCheckBox::TCheckBox(QWidget* parent) : ControlOf<QCheckBox>(parent) {
    // stateChanged fires on any change of the state, including SetChecked and SetState, but not
    // when the state is set to the value it already has.
    connect(this, &QCheckBox::stateChanged, this, [this] { ui::Dispatch(this, [this] { Click(); }); });
}

TCheckBoxState TCheckBox::State() const {
    switch (checkState()) {
        case Qt::Checked: return cbChecked;
        case Qt::PartiallyChecked: return cbGrayed;
        default: return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState state) {
    setCheckState(state == cbChecked ? Qt::Checked : state == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

TRadioButton::TRadioButton(QWidget* parent) : ControlOf<QRadioButton>(parent) {
    // An exclusive group toggles two buttons per change, one on and one off; only the one turned
    // on runs Click.
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ui::Dispatch(this, [this] { Click(); });
    });
}
