// TForm: a top-level window with the framework's caption, position, border, modal results and close routing.
#pragma once

#include "platform/rtl/Messages.h"
#include "platform/rtl/WindowState.h"
#include "platform/ui/CommandBand.h"
#include "platform/ui/Control.h"
#include "platform/ui/WindowHold.h"

#include <QPointer>
#include <QRect>
#include <optional>
#include <utility>
#include <vector>

class TButton;
class TMainMenu;
class QMenuBar;
class QScrollArea;

namespace ui {

// Where a window whose frame (title bar and borders included) is `frame` goes on a screen's available area: no
// larger than the area and wholly inside it, moved as little as needed.
QRect FitFrameInto(const QRect& frame, const QRect& area);
// The available area windows are fitted into when set; otherwise the window's screen's (tests set a small one).
std::optional<QRect>& FittingAreaOverride();
// Whether a control of a window's client area is a command button or a panel of them: the pieces a window's row or
// column of command buttons is made of.
bool HoldsCommands(QWidget& control);

}  // namespace ui

enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormStyle { fsNormal, fsStayOnTop };

using TCloseEvent = std::function<void(QObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(QObject* Sender, bool& CanClose)>;

class TForm : public ui::ControlOf<QWidget> {
public:
    // The owner keeps the window above it and is the centre of poOwnerFormCenter.
    explicit TForm(QWidget* owner = nullptr);
    ~TForm() override;

    // The area below the menu bar that holds the form's controls.
    QWidget* ClientArea() const { return client_; }
    // Places a form made as a window of its own inside a control of another window, as a frame.
    void EmbedIn(QWidget* parent, int left, int top);

    QString Caption() const;
    void SetCaption(const QString& caption);
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool keyPreview) { keyPreview_ = keyPreview; }
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    // The control that has (or last had) the focus. Setting null takes the focus away, so that a
    // focused editor writes its value at once.
    TControl* ActiveControl() const;
    void SetActiveControl(TControl* control);

    int ModalResult() const { return modalResult_; }
    // On a modal form a result other than mrNone asks to close it (after the running handler returns).
    void SetModalResult(int result);
    bool Modal() const { return modal_; }

    // Shows the form modally through the modal runner; returns the modal result.
    int ShowModal();
    void Show();
    void Hide();
    // Every close passes here: a modal form's close is its cancel result; the close query decides.
    void Close();
    // Frees the form once the running event handlers have returned and no hold keeps it (ui::WindowHold).
    void Release();
    bool CloseQuery();

    // The control of this form with this name and class (see FormDescription.h); a missing one is a
    // programming error and raises.
    template <class T>
    T* Find(const QString& name) const {
        T* control = dynamic_cast<T*>(findChild<QWidget*>(name));
        if (!control) MissingControl(name);
        return control;
    }

    // Runs OnCreate; a window's setup code calls it last. A form freed by caFree must have been made with new.
    void Loaded();

    // The menu shortcut stage: popup menus of the control and its parents, then the form's menu.
    virtual bool IsShortCut(Word key, TShiftState shift, TControl& focused);
    // The dialog key stage: Tab and arrows move the focus, Enter clicks the Enter button, Esc the cancel button.
    virtual bool DialogKey(Word key, TShiftState shift, TControl& focused);
    // The button Enter clicks with this control focused: a button the user moved the focus to, else the default
    // button, else a focused button; null when none.
    TButton* EnterButton(TControl* focused);
    // Draws the Enter button for the focused control as the default one, and no other.
    void ShowEnterButton();

    // Called when a control on the form is entered.
    void NoteActiveControl(TControl* control) { activeControl_ = control ? &control->Widget() : nullptr; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnDestroy;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class ui::WindowHold;
    [[noreturn]] void MissingControl(const QString& name) const;
    int RunModalLoop();
    void CloseModal();
    // Asks the close query and OnClose; returns the action to take (caNone when refused).
    TCloseAction QueryClose();
    void ApplyPosition();
    // Keeps the window within the screen's available area, the title bar on the screen: a window of fixed design,
    // or a sizeable one whose placed controls would be cut off, scrolls its client area; another sizeable one
    // shrinks.
    void FitToScreen();
    // A shown window that sizes itself (a part shown or hidden) is fitted again.
    void FitAgain();
    // A scrolling client's window size with room for the scroll bars its content needs there (a window only too
    // tall grows by the vertical bar's breadth, so that it need not scroll sideways too).
    QSize WithRoomForScrollBars(QSize client) const;
    // Whether controls at fixed places (not aligned) reach beyond a client area of this size.
    bool PlacedControlsBeyond(QSize client) const;
    // Puts the client area into a scroller; its row or column of command buttons stays in view beside it.
    void ScrollClient();
    QMargins FrameMargins() const;
    void LayoutClient();
    int MenuHeight() const;
    // Keeps the client height when the menu bar's height changes.
    void SyncMenuHeight();
    bool SelectNext(bool forward);

    // First of the members: the children made by the constructor's initializers already pass ui::Dispatch,
    // which holds the form.
    int holds_ = 0;
    bool releaseHeld_ = false;
    QWidget* client_;
    // Holds the client area when the window's design is larger than the screen.
    QScrollArea* scroller_ = nullptr;
    // The client's design size when it began to scroll, and the part of it the scroller shows (the whole, or
    // what lies before the command band).
    QSize design_;
    QSize scrolled_;
    // The command band outside the scroller, and in it the band's controls on a layer of the client's design
    // size, so that they keep their design places.
    ui::CommandBand band_;
    QWidget* bandArea_ = nullptr;
    QWidget* bandLayer_ = nullptr;
    // The placed controls of the left half of a bottom row, by their design left edges: they keep those places
    // when the row shows only its right end.
    std::vector<std::pair<QPointer<QWidget>, int>> rowStarts_;
    TPosition position_ = poDesigned;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TFormStyle formStyle_ = fsNormal;
    bool keyPreview_ = false;
    TMainMenu* menu_ = nullptr;
    QPointer<QWidget> activeControl_;
    int modalResult_ = 0;
    bool modal_ = false;
    bool positioned_ = false;
    // Fitted since it was last shown.
    bool fitted_ = false;
    int menuHeight_ = 0;
};
