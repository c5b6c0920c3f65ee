// TwwDBNavigator: a panel of buttons bound to a data source that moves through, edits and refreshes its dataset,
// pages by MoveBy records, keeps one bookmark per dataset and opens the library's dialog components on it.
#pragma once

#include "controls/dialogs/WwNavTypes.h"
#include "controls/dialogs/WwSpeedButton.h"
#include "controls/dialogs/WwTransparentPanel.h"
#include "controls/edit/WwDialog.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Events.h"

#include <QPointer>
#include <functional>
#include <vector>

class TImageList;
class TTimer;
class TwwDBNavigator;
class TwwNavButton;

using TwwUpdateStateEvent = std::function<void(TwwDBNavigator& Navigator, TwwNavButton& Button, TwwUpdateCause Cause)>;
using TwwCustomDialogEvent = std::function<void(TwwCustomDialog* Dialog)>;

// Milliseconds before a held button first repeats, and between repeats.
struct TwwNavRepeatInterval {
    int InitialDelay = 500;
    int Interval = 100;
};

// The navigator's link: every change of the dataset, of its editing state and of its opening reaches the navigator.
class TwwNavDataLink : public TDataLink {
public:
    explicit TwwNavDataLink(TwwDBNavigator* navigator) : navigator_(navigator) {}
    ~TwwNavDataLink() override;

protected:
    void DataSetChanged() override;
    void EditingChanged() override;
    void ActiveChanged() override;

private:
    TwwDBNavigator* navigator_;
};

// A saved bookmark and the dataset it belongs to (only compared, never read: the dataset may be gone).
struct TwwNavBookmark {
    TBookmark Bookmark;
    TDataSet* DataSet = nullptr;
};

// The navigator's buttons, in the order they sit (the navigator's children).
class TwwNavButtons {
public:
    explicit TwwNavButtons(TwwDBNavigator& navigator) : navigator_(navigator) {}
    virtual ~TwwNavButtons() = default;
    TwwNavButtons(const TwwNavButtons&) = delete;
    TwwNavButtons& operator=(const TwwNavButtons&) = delete;

    TwwDBNavigator& Navigator() const { return navigator_; }
    int Count() const;
    // EInvalidOperation outside 0..Count-1.
    TwwNavButton* Buttons(int index) const;
    // The shown buttons only.
    int VisibleCount() const;
    TwwNavButton* VisibleButtons(int index) const;
    bool IsHidden(const TwwNavButton* button) const;

    // A new button of the style at the end; a dialog style takes the dialog (null: found or made when clicked).
    TwwNavButton* Add(TwwNavButtonStyle style, TwwCustomDialog* dialog = nullptr);
    // The four dialog buttons, without dialogs.
    void AddDialogButtons();
    // First, PriorPage, Prior, Next, NextPage, Last, Insert, Delete, Edit, Post, Cancel, Refresh, SaveBookmark,
    // RestoreBookmark.
    void AddDefaultButtons();
    // Frees the buttons from the last to the first.
    void Clear();
    // Shows the first button of the style; without one adds one at the style's ordinal position.
    void ShowStyle(TwwNavButtonStyle style);
    void HideStyle(TwwNavButtonStyle style);

    // Layout waits while the counter is above 0.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate() { --updateCount_; }
    int UpdateCount() const { return updateCount_; }

    // The first shown button other than excluded containing the point (negative coordinates count as 0); else
    // null right of or below the last button, excluded otherwise.
    TwwNavButton* ButtonAtPos(TwwNavButton* excluded, int x, int y) const;
    // The shown button with the largest right (bottom) edge; ties keep the first.
    TwwNavButton* RightmostButton() const;
    TwwNavButton* LowestButton() const;

    // With asSizeNavButtons the buttons are sized first, otherwise arranged first.
    void Relayout();
    // Places the shown buttons in rows (columns), breaking where one does not fit or has LineBreak.
    void ArrangeButtons();
    void UpdateStates(TwwUpdateCause cause);

protected:
    virtual void ButtonInserted(TwwNavButton*) {}
    virtual void ButtonRemoved(TwwNavButton*) {}

private:
    friend class TwwDBNavigator;
    friend class TwwNavButton;
    std::vector<TwwNavButton*> Shown() const;

    TwwDBNavigator& navigator_;
    int updateCount_ = 0;
};

class TwwNavButton : public TwwSpeedButton {
    Q_OBJECT
public:
    // parent: the navigator; any other parent is refused with a message.
    explicit TwwNavButton(QWidget* parent);
    ~TwwNavButton() override;

    // The position among the navigator's buttons; setting moves the button there.
    int Index() const;
    void SetIndex(int index);
    // The list the button was added to, else its navigator's.
    TwwNavButtons& Collection() const;
    TwwDBNavigator* Navigator() const;
    TwwCustomDialog* Dialog() const { return dialog_; }
    // A dialog given by hand sets Style from its class name.
    void SetDialog(TwwCustomDialog* dialog);
    // This button starts a new row (column).
    bool LineBreak() const { return lineBreak_; }
    void SetLineBreak(bool lineBreak);
    TwwNavButtonStyle Style() const { return style_; }
    void SetStyle(TwwNavButtonStyle style);
    // -1 while the button shows its built-in glyph; another index takes the navigator's ImageList.
    int ImageIndex() const override;
    void SetImageIndex(int index) override;

    // The button's own hint, or the library's text for its style (pages formatted with MoveBy).
    QString GetHintText() const;
    void UpdateState(TwwUpdateCause cause);
    // Wholly inside the navigator.
    bool FitsInNavigator() const;
    void UseDefaultGlyph();
    void StartRepeat();
    void StopRepeat();
    bool Repeating() const { return repeatTimer_ != nullptr; }
    // Re-applies the image index and, with noUseInternationalText, the library's hint.
    void Loaded();
    // The button's OnClick, then the navigator's action for the style.
    void Click() override;
    // A caption's accelerator ("&Go") clicks the button through its navigator.
    void SetCaption(const QString& caption) override;

    TNotifyEvent OnRowChanged;
    TwwUpdateStateEvent OnUpdateState;
    TwwCustomDialogEvent OnAfterCreateDialog;

protected:
    bool event(QEvent* event) override;
    void MouseDown() override;
    void MouseUp() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void EnabledChanged() override;

private:
    friend class TwwDBNavigator;
    friend class TwwNavButtons;
    bool RepeatsByStyle() const;
    void JoinNavigator();
    void LeaveNavigator();
    void RepeatTimer();
    // The dialog of a dialog button for the dataset: its own, one its container already owns, or a new one.
    TwwCustomDialog* GetDialog(TDataSet* dataSet);
    void InvalidateTransparent();
    // The button's own hint, else the library's for the style; fromIntl tells which.
    QString HintText(bool& fromIntl) const;
    void ApplyHint();
    // A page button's hint follows the navigator's MoveBy: the library's text is formatted anew, an own hint
    // with "%d" is formatted with it.
    void MoveByChanged(int moveBy);

    TwwNavButtons* list_ = nullptr;
    TTimer* repeatTimer_ = nullptr;
    bool lineBreak_ = false;
    QPointer<TwwCustomDialog> dialog_;
    TwwNavButtonStyle style_ = nbsFirst;
    int accelerator_ = 0;
    // The hint last taken from the library's texts: a hint that still equals it is not the button's own.
    QString intlHint_;
};

class TwwDBNavigator : public TwwCustomTransparentPanel {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool DisableThemes READ DisableThemes WRITE SetDisableThemes)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
public:
    explicit TwwDBNavigator(QWidget* parent);
    ~TwwDBNavigator() override;

    TwwNavButtons& Buttons() { return buttons_; }
    const TwwNavButtons& Buttons() const { return buttons_; }

    bool DisableThemes() const { return disableThemes_; }
    void SetDisableThemes(bool value);
    TwwNavAutoSizeStyle AutosizeStyle() const { return autosizeStyle_; }
    void SetAutosizeStyle(TwwNavAutoSizeStyle style);
    TDataSource* DataSource() const { return dataLink_.DataSource(); }
    void SetDataSource(TDataSource* source);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);
    // Buttons with an image index of their own take their pictures from it.
    TImageList* ImageList() const { return imageList_; }
    void SetImageList(TImageList* list);
    TwwNavLayout Layout() const { return layout_; }
    void SetLayout(TwwNavLayout layout);
    // Records a page button moves; its sign is ignored.
    int MoveBy() const { return moveBy_; }
    void SetMoveBy(int moveBy);
    TwwNavOptions Options() const { return options_; }
    void SetOptions(TwwNavOptions options) { options_ = options; }
    void SetShowHint(bool showHint);
    // Buttons named after the navigator ("Navigator1First") follow its new name.
    void SetName(const QString& name);
    TwwNavRepeatInterval RepeatInterval;
    // Repainting a button of a transparent navigator also erases what lies under it.
    bool TransparentClearsBackground = false;

    // The styles up to nbsRestoreBookmark that have a button, shown or not.
    TwwNavButtonNavStylesEx VisibleStyles() const;
    // Shows the styles in the set and hides the others (adding the default buttons first when there are none).
    void SetVisibleStyles(TwwNavButtonNavStylesEx styles);

    // The data source's dataset; when missing, null or (raiseIfMissing) EInvalidOperation.
    TDataSet* GetDataSet(bool raiseIfMissing) const;
    // Takes the component's published DataSource when it has one, or in any case with force.
    void LinkToControl(QObject* component, bool force);
    // Bevels that are not bvNone: the inner margin of the layout.
    int BevelCount() const;
    // The widths of the shown buttons together.
    int ButtonsWidth() const;
    // The dataset's saved bookmark when it is still valid (save: taken anew first); empty for none.
    TBookmark DataSetBookmark(TDataSet* dataSet, bool save);
    void DropBookmarks(TDataSet* dataSet);
    int BookmarkCount() const { return int(bookmarks_.size()); }

    void ApplyAutosize();
    void Loaded() override;

protected:
    virtual void DataChanged();
    virtual void EditingChanged();
    virtual void ActiveChanged();
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void Realign() override { AlignControls(); }

private:
    friend class TwwNavButton;
    friend class TwwNavButtons;
    friend class TwwNavDataLink;
    // The first showing or painting makes the default buttons and sizes a navigator that has none.
    void EnsureButtons();
    // Forgets the bookmarks of datasets the navigator no longer shows.
    void FollowDataSet();
    void ButtonClick(TwwNavButton& button);
    // An accelerator was pressed: the first button, in order, with it in its caption that is enabled and
    // showing is clicked.
    void DialogChar(const QKeySequence& key);
    void GrowToFit();
    void CheckChild(QObject* child);
    void Relayout() { buttons_.Relayout(); }
    // What a change of the navigator's or a button's size sets off: Relayout, repeated while the sizes it sets
    // change again (a few passes at most); nothing while the list is being updated.
    void AlignControls();
    // Resizes the navigator and realigns when the size changed.
    void SetNavigatorSize(int width, int height);

    std::vector<TwwNavButton*> children_;
    TwwNavButtons buttons_{*this};
    TwwNavDataLink dataLink_{this};
    std::vector<TwwNavBookmark> bookmarks_;
    TwwNavAutoSizeStyle autosizeStyle_ = asSizeNavigator;
    bool flat_ = true;
    TImageList* imageList_ = nullptr;
    TwwNavLayout layout_ = nlHorizontal;
    int moveBy_ = 10;
    TwwNavOptions options_{noConfirmDelete};
    bool disableThemes_ = false;
    bool painting_ = false;
    bool destroying_ = false;
    bool aligning_ = false;
    bool alignAgain_ = false;
};
