// The navigator: its properties, the data link's notifications, bookmarks, the buttons' actions and sizing.
#include "controls/dialogs/WwDBNavigator.h"

#include "controls/edit/WwDialog.h"
#include "controls/edit/WwIntl.h"
#include "controls/edit/WwProps.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Dispatch.h"

#include <QChildEvent>
#include <QKeySequence>
#include <QTimer>
#include <cstdlib>

// ---- data link

TwwNavDataLink::~TwwNavDataLink() { navigator_ = nullptr; }

void TwwNavDataLink::DataSetChanged() {
    // Each notification is forwarded only while navigator_ is set; the link's destructor clears
    // it.
    if (navigator_) navigator_->DataChanged();
}

void TwwNavDataLink::EditingChanged() {
    if (navigator_) navigator_->EditingChanged();
}

void TwwNavDataLink::ActiveChanged() {
    if (navigator_) navigator_->ActiveChanged();
}

// ---- navigator

TwwDBNavigator::TwwDBNavigator(QWidget* parent) : TwwCustomTransparentPanel(parent) {
    // With both bevels at bvNone, BevelCount is 0, so the layout has no inner margin.
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
    // The mark that the navigator still needs its first sizing.
    resize(1, height());
}

TwwDBNavigator::~TwwDBNavigator() {
    // destroying_ makes AlignControls return at once while the buttons are removed, and detaching
    // the data source stops notifications during teardown.
    destroying_ = true;
    dataLink_.SetDataSource(nullptr);
    // The buttons go first, while the navigator they tell of their removal is whole.
    while (!children_.empty()) delete children_.back();
    bookmarks_.clear();
}

void TwwDBNavigator::SetDisableThemes(bool value) {
    disableThemes_ = value;
    for (TwwNavButton* button : children_) button->update();
}

void TwwDBNavigator::SetAutosizeStyle(TwwNavAutoSizeStyle style) {
    autosizeStyle_ = style;
    // While loading, the layout is left for later instead of being redone for each property.
    if (!Loading()) Relayout();
}

void TwwDBNavigator::SetLayout(TwwNavLayout layout) {
    layout_ = layout;
    if (!Loading()) Relayout();
}

void TwwDBNavigator::SetDataSource(TDataSource* source) {
    dataLink_.SetDataSource(source);
    // A new source drops the bookmarks of any other dataset before the buttons' states are
    // refreshed.
    FollowDataSet();
    buttons_.UpdateStates(usOther);
}

void TwwDBNavigator::SetFlat(bool flat) {
    flat_ = flat;
    for (TwwNavButton* button : children_) button->SetFlat(flat);
}

void TwwDBNavigator::SetImageList(TImageList* list) {
    imageList_ = list;
    // Buttons at image index -1 keep their built-in glyph and never receive the list.
    for (TwwNavButton* button : children_)
        if (button->ImageIndex() >= 0) button->SetImages(list);
}

void TwwDBNavigator::SetMoveBy(int moveBy) {
    moveBy_ = moveBy;
    for (TwwNavButton* button : children_) button->MoveByChanged(moveBy);
}

void TwwDBNavigator::SetShowHint(bool showHint) {
    TControl::SetShowHint(showHint);
    for (TwwNavButton* button : children_) button->SetShowHint(showHint);
}

void TwwDBNavigator::SetName(const QString& name) {
    // With old name "Navigator1", new name "Nav2" turns "Navigator1First" into "Nav2First". The
    // first naming, from an empty name, renames no button.
    const QString old = Name();
    TControl::SetName(name);
    if (old.isEmpty()) return;
    for (TwwNavButton* button : children_)
        if (button->Name().startsWith(old)) button->SetName(name + button->Name().mid(old.size()));
}

void TwwDBNavigator::Loaded() {
    TwwCustomTransparentPanel::Loaded();
    // Flat and the image list are re-applied to the buttons that were made while loading.
    SetFlat(flat_);
    SetImageList(imageList_);
    for (TwwNavButton* button : children_) button->Loaded();
}

TwwNavButtonNavStylesEx TwwDBNavigator::VisibleStyles() const {
    TwwNavButtonNavStylesEx styles;
    for (const TwwNavButton* button : children_)
        if (button->Style() <= nbsRestoreBookmark) styles.Include(button->Style());
    return styles;
}

void TwwDBNavigator::SetVisibleStyles(TwwNavButtonNavStylesEx styles) {
    if (children_.empty() && !Loading()) buttons_.AddDefaultButtons();
    // Every style from nbsFirst to nbsCustom is set one way or the other, so a style left out of
    // the set is hidden rather than kept as it was.
    for (int style = nbsFirst; style <= nbsCustom; ++style) {
        if (styles.Contains(TwwNavButtonStyle(style))) buttons_.ShowStyle(TwwNavButtonStyle(style));
        else buttons_.HideStyle(TwwNavButtonStyle(style));
    }
}

TDataSet* TwwDBNavigator::GetDataSet(bool raiseIfMissing) const {
    TDataSource* source = DataSource();
    if (!source) {
        if (raiseIfMissing) throw EInvalidOperation(QStringLiteral("Error, DataSource not assigned"));
        return nullptr;
    }
    // A source without a dataset returns null when raiseIfMissing is false.
    if (!source->DataSet() && raiseIfMissing)
        throw EInvalidOperation(QStringLiteral("Error, DataSource has no DataSet assigned"));
    return source->DataSet();
}

void TwwDBNavigator::LinkToControl(QObject* component, bool force) {
    if (!component) return;
    TDataSource* source = GetDataSourceProp(component);
    // With force, a component that has no DataSource detaches the navigator.
    if (source || force) SetDataSource(source);
}

int TwwDBNavigator::BevelCount() const { return (BevelInner() != bvNone ? 1 : 0) + (BevelOuter() != bvNone ? 1 : 0); }

int TwwDBNavigator::ButtonsWidth() const {
    int width = 0;
    for (const TwwNavButton* button : buttons_.Shown()) width += button->width();
    return width;
}

// ---- bookmarks

TBookmark TwwDBNavigator::DataSetBookmark(TDataSet* dataSet, bool save) {
    // A null dataset never gets an entry, so no stored bookmark has a null DataSet.
    if (!dataSet) return {};
    // Stale entries are pruned before the search, so only entries for the dataset now shown are
    // left.
    FollowDataSet();
    // The search runs from the newest entry; a restore skips entries that are empty or no longer
    // valid.
    for (auto entry = bookmarks_.rbegin(); entry != bookmarks_.rend(); ++entry) {
        if (entry->DataSet != dataSet) continue;
        if (save) {
            entry->Bookmark = dataSet->GetBookmark();
            buttons_.UpdateStates(usOther);
        }
        if (!entry->Bookmark.isEmpty() && dataSet->BookmarkValid(entry->Bookmark)) return entry->Bookmark;
    }
    // A restore with nothing valid returns empty, and ButtonClick then does not move.
    if (!save) return {};
    const TBookmark bookmark = dataSet->GetBookmark();
    bookmarks_.push_back({bookmark, dataSet});
    buttons_.UpdateStates(usOther);
    return bookmark;
}

void TwwDBNavigator::DropBookmarks(TDataSet* dataSet) {
    // The loop walks backward, so an erase never shifts an index that has not been visited yet.
    for (auto entry = bookmarks_.size(); entry-- > 0;)
        if (bookmarks_[entry].DataSet == dataSet) bookmarks_.erase(bookmarks_.begin() + std::ptrdiff_t(entry));
}

void TwwDBNavigator::FollowDataSet() {
    // Datasets tell nobody of their end: a bookmark is kept only while its dataset is the one shown, so that
    // a dataset that is gone is never compared with one that took its place.
    const TDataSet* now = dataLink_.Active() ? dataLink_.DataSet() : nullptr;
    // An inactive link gives null here; since no entry holds null, every bookmark is dropped.
    std::erase_if(bookmarks_, [now](const TwwNavBookmark& entry) { return entry.DataSet != now; });
}

// ---- notifications

void TwwDBNavigator::DataChanged() {
    // Each notification prunes the bookmarks before the button states are refreshed.
    FollowDataSet();
    buttons_.UpdateStates(usDataChanged);
}

void TwwDBNavigator::EditingChanged() {
    FollowDataSet();
    buttons_.UpdateStates(usEditingChanged);
}

void TwwDBNavigator::ActiveChanged() {
    FollowDataSet();
    buttons_.UpdateStates(usActiveChanged);
}

// ---- clicks

void TwwDBNavigator::ButtonClick(TwwNavButton& button) {
    // This throws when there is no data source or no dataset, before any button acts.
    TDataSet* dataSet = GetDataSet(true);
    // The sign of MoveBy is dropped: with -10, next page moves 10 records and prior page moves
    // -10.
    const int page = std::abs(moveBy_);
    switch (button.Style()) {
        case nbsFirst: dataSet->First(); break;
        case nbsPrior: dataSet->Prior(); break;
        case nbsNext: dataSet->Next(); break;
        case nbsLast: dataSet->Last(); break;
        case nbsInsert: dataSet->Insert(); break;
        case nbsDelete:
            // The option asks first; only Cancel keeps the record.
            if (options_.Contains(noConfirmDelete) && MessageDlg(TwwIntl::Global().Navigator.ConfirmDeleteMessage,
                                                                 mtConfirmation, {mbOK, mbCancel}) == mrCancel)
                break;
            dataSet->Delete();
            break;
        case nbsEdit: dataSet->Edit(); break;
        case nbsPost: dataSet->Post(); break;
        case nbsCancel: dataSet->Cancel(); break;
        case nbsRefresh: dataSet->Refresh(); break;
        case nbsPriorPage: dataSet->MoveBy(-page); break;
        case nbsNextPage: dataSet->MoveBy(page); break;
        case nbsSaveBookmark: DataSetBookmark(dataSet, true); break;
        case nbsRestoreBookmark:
            // A restore that throws drops the current dataset's bookmarks and swallows the error;
            // with no dataset nothing is dropped.
            try {
                const TBookmark bookmark = DataSetBookmark(dataSet, false);
                if (!bookmark.isEmpty()) dataSet->GotoBookmark(bookmark);
            } catch (const std::exception&) {
                DropBookmarks(GetDataSet(false));
                buttons_.UpdateStates(usOther);
            }
            break;
        case nbsFilterDialog:
        case nbsRecordViewDialog:
        case nbsLocateDialog:
        // The button finds or makes the dialog for this dataset.
        case nbsSearchDialog: button.GetDialog(dataSet)->Execute(); break;
        // A custom button does nothing beyond its own OnClick.
        case nbsCustom: break;
    }
}

void TwwDBNavigator::DialogChar(const QKeySequence& key) {
    // The loop walks a copy, because a click may add or remove buttons.
    for (TwwNavButton* button : std::vector<TwwNavButton*>(children_))
        if (QKeySequence::mnemonic(button->Caption()) == key && button->isEnabled() && button->isVisible()) {
            button->Click();
            return;
        }
}

// ---- sizing

void TwwDBNavigator::GrowToFit() {
    // Only asSizeNavigator grows to the last button; every other style goes to ApplyAutosize.
    if (autosizeStyle_ != asSizeNavigator) {
        ApplyAutosize();
        return;
    }
    const TwwNavButton* last = children_.empty() ? nullptr : children_.back();
    if (!last) return;
    // Only the dimension across the layout changes: horizontally, with the last button at y 25 and
    // height 25, the height becomes 50 and the width is kept.
    if (layout_ == nlHorizontal) SetNavigatorSize(width(), last->y() + last->height());
    else SetNavigatorSize(last->x() + last->width(), height());
}

void TwwDBNavigator::ApplyAutosize() {
    const std::vector<TwwNavButton*> shown = buttons_.Shown();
    if (autosizeStyle_ == asNone || shown.empty()) return;
    const int bevels = BevelCount();
    if (autosizeStyle_ == asSizeNavigator) {
        const TwwNavButton* right = buttons_.RightmostButton();
        const TwwNavButton* low = buttons_.LowestButton();
        // The bevels are added once, to the far edges of the rightmost and lowest shown buttons.
        SetNavigatorSize(bevels + right->x() + right->width(), bevels + low->y() + low->height());
        return;
    }
    const bool horizontal = layout_ == nlHorizontal;
    // Lines share the extent across them; the buttons of a line share the extent along it.
    const int along = (horizontal ? width() : height()) - 2 * bevels;
    const int across = (horizontal ? height() : width()) - 2 * bevels;
    int lines = 1;
    for (const TwwNavButton* button : shown)
        if (button->LineBreak()) ++lines;
    std::vector<std::vector<TwwNavButton*>> groups(1);
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i > 0 && shown[i]->LineBreak()) groups.emplace_back();
        groups.back().push_back(shown[i]);
    }
    bool resized = false;
    for (size_t line = 0; line < groups.size(); ++line) {
        // Remainders go to the first lines and buttons. For a width of 100 with three buttons on
        // one line and no bevels, the widths are 34, 33 and 33.
        const int lineExtent = across / lines + (int(line) < across % lines ? 1 : 0);
        const int count = int(groups[line].size());
        for (int i = 0; i < count; ++i) {
            const int extent = along / count + (i < along % count ? 1 : 0);
            TwwNavButton* button = groups[line][size_t(i)];
            const QSize size = horizontal ? QSize(extent, lineExtent) : QSize(lineExtent, extent);
            // AlignControls is called only when some button's size changed, so a settled layout
            // does not start another pass.
            resized = resized || button->size() != size;
            button->resize(size);
        }
    }
    if (resized) AlignControls();
}

void TwwDBNavigator::SetNavigatorSize(int width, int height) {
    // An unchanged size causes neither a resize nor a realign.
    if (size() == QSize(width, height)) return;
    resize(width, height);
    AlignControls();
}

void TwwDBNavigator::AlignControls() {
    if (buttons_.UpdateCount() > 0 || destroying_ || Loading()) return;
    // A call made during alignment, such as from a resize it caused, only asks the running loop
    // for one more pass. That loop stops after four passes, and aligning_ is cleared even when
    // Relayout throws.
    if (aligning_) {
        alignAgain_ = true;
        return;
    }
    aligning_ = true;
    try {
        for (int pass = 0; pass < 4; ++pass) {
            alignAgain_ = false;
            Relayout();
            if (!alignAgain_) break;
        }
    } catch (...) {
        aligning_ = false;
        throw;
    }
    aligning_ = false;
}

void TwwDBNavigator::EnsureButtons() {
    // painting_ stops re-entry, and only a navigator without buttons gets the default ones.
    if (painting_ || !children_.empty()) return;
    painting_ = true;
    try {
        buttons_.AddDefaultButtons();
        // A width of 1 is the constructor's mark: the navigator takes the buttons' total width and
        // the first button's height, and the parent is repainted.
        if (width() == 1) {
            SetNavigatorSize(ButtonsWidth(), children_.front()->height());
            if (QWidget* parent = parentWidget()) parent->update();
        } else {
            // A navigator already sized keeps its size, and only the buttons are laid out.
            Relayout();
        }
    } catch (...) {
        painting_ = false;
        throw;
    }
    painting_ = false;
}

// ---- events

bool TwwDBNavigator::event(QEvent* event) {
    // EnsureButtons is deferred through Dispatch on showing and on painting.
    if (event->type() == QEvent::Show) ui::Dispatch(this, [this] { EnsureButtons(); });
    return TwwCustomTransparentPanel::event(event);
}

void TwwDBNavigator::paintEvent(QPaintEvent* event) {
    // Paints that arrive while EnsureButtons runs are dropped.
    if (painting_) return;
    ui::Dispatch(this, [this] { EnsureButtons(); });
    TwwCustomTransparentPanel::paintEvent(event);
}

void TwwDBNavigator::resizeEvent(QResizeEvent* event) {
    TwwCustomTransparentPanel::resizeEvent(event);
    ui::Dispatch(this, [this] { AlignControls(); });
}

void TwwDBNavigator::changeEvent(QEvent* event) {
    TwwCustomTransparentPanel::changeEvent(event);
    if (event->type() != QEvent::EnabledChange) return;
    // This is deferred; the buttons follow the navigator's enabled state, and their states are
    // refreshed only when it becomes enabled.
    ui::Dispatch(this, [this] {
        for (TwwNavButton* button : children_) button->setEnabled(isEnabled());
        if (isEnabled()) buttons_.UpdateStates(usOther);
    });
}

void TwwDBNavigator::childEvent(QChildEvent* event) {
    TwwCustomTransparentPanel::childEvent(event);
    // A child widget is checked once its construction ended: only navigator buttons may sit here.
    if (event->added() && event->child()->isWidgetType())
        QTimer::singleShot(0, this, [this, child = QPointer<QObject>(event->child())] {
            ui::Dispatch(this, [&] { CheckChild(child); });
        });
}

void TwwDBNavigator::CheckChild(QObject* child) {
    // A deleted child, or one moved to another parent, is not checked.
    if (!child || child->parent() != this) return;
    auto* button = dynamic_cast<TwwNavButton*>(child);
    // A TwwNavButton that is not among the navigator's buttons is refused as well; the refused
    // widget is hidden before the exception.
    if (button && std::find(children_.begin(), children_.end(), button) != children_.end()) return;
    static_cast<QWidget*>(child)->hide();
    throw EInvalidOperation(QStringLiteral("TwwDBNavigator only accepts controls derived from TwwNavButton"));
}
