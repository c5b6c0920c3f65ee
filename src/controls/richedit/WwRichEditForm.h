// TwwRichEditForm ("Edit Rich Text"): the full-window editor a rich edit opens with Execute. It edits a copy of the
// control's content in a second rich edit of the same class, with menus, a tool bar, a format bar, a ruler and a
// status bar; closing with OK hands the copy back to the control (and its field).
#pragma once

#include "platform/ui/Form.h"

#include <QPointer>
#include <map>
#include <vector>

class TComboBox;
class TMainMenu;
class TMenuItem;
class TOpenDialog;
class TPopupMenu;
class TSaveDialog;
class QAction;
class TSpeedButton;
class TStatusBar;
class TToolBar;
class TToolButton;
class TwwCustomRichEdit;
class TwwRulerPanel;
namespace prn {
class TPrintDialog;
}

class TwwRichEditForm : public TForm {
public:
    TwwRichEditForm(QWidget* owner, TwwCustomRichEdit& opener);
    ~TwwRichEditForm() override;

    TwwCustomRichEdit& Opener() const { return opener_; }
    TwwCustomRichEdit* RichEdit1;
    TwwRulerPanel* Ruler;
    TMainMenu* MainMenu1;
    TToolBar* Toolbar;
    TToolBar* FormatBar;
    TComboBox* FontNameCombo;
    TComboBox* FontSizeCombo;
    TStatusBar* StatusBar;
    // The colour menu of the colour button; each item's colour is its tag.
    TPopupMenu* PopupMenu1;
    TOpenDialog* OpenDialog1;
    TSaveDialog* SaveDialog1;
    prn::TPrintDialog* PrintDialog1;

    // The menu item or tool button of this name (a missing one is a programming error).
    TMenuItem* Item(const QString& name) const;
    TToolButton* Button(const QString& name) const;

    // Copies the opener's content in, applies the options, captions and hints; called as the window shows.
    void Prepare();
    // Buttons down and items enabled as the selection and the text are now.
    void RefreshStates();
    // Places the bars, the ruler, the editing control and the status bar for the window's size.
    void LayoutWindow();
    // The opener's user speed buttons, moved onto the tool bar after Redo while the window is open.
    void TakeUserButtons();
    // Gives them back to their own windows, hidden (as the window closes).
    void ReturnUserButtons();
    // The separator before the user speed buttons; shown while they are on the bar.
    QAction* UserButtonBevel = nullptr;
    // True once the window closed with OK and the content went back to the opener.
    bool Accepted() const { return accepted_; }

    // The commands that have no menu item of their own.
    void NewClick();
    void LoadClick();
    void SaveAsClick();
    // The print dialog, then the editing control prints under the opener's job name.
    void PrintClick();
    // The page setup of the editing control; the layout follows the page.
    void PageSetupClick();
    void ToggleStyle(int style, bool on);
    void ColorChosen(int colour);

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildMenus();
    void BuildBars();
    void BuildColourMenu();
    void ApplyOptions();
    void ApplyTexts();
    void CloseQuery(bool& canClose);
    // Writes the editing control's content back into the opener; false (after a message) when that failed.
    bool TakeBack();
    void FormKeyDown(Word& key, TShiftState shift);
    void ShowLocks();
    bool ReadOnly() const;

    TwwCustomRichEdit& opener_;
    struct UserButton {
        QPointer<TSpeedButton> button;
        QPointer<QWidget> parent;
        QRect geometry;
    };
    std::vector<UserButton> userButtons_;
    QWidget* userButtonBox_ = nullptr;
    QAction* userButtonBoxAction_ = nullptr;
    std::map<QString, TMenuItem*> items_;
    std::map<QString, TToolButton*> buttons_;
    bool okChosen_ = false;
    bool accepted_ = false;
    bool laying_ = false;
    TMenuItem* automatic_ = nullptr;
    bool capsLock_ = false;
    bool numLock_ = false;
};
