// A navigator button: its style, glyph, hint, enabled state, auto-repeat and its dialog component.
#include "controls/dialogs/WwDBNavigator.h"

#include "controls/dialogs/WwDialogClasses.h"
#include "controls/dialogs/WwNavGlyphs.h"
#include "controls/edit/WwDialog.h"
#include "controls/edit/WwFrame.h"
#include "controls/edit/WwIntl.h"
#include "controls/edit/WwProps.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Timer.h"

#include <QKeySequence>
#include <QMetaEnum>
#include <QShortcutEvent>
#include <array>

namespace {

// The hints of TwwIntl.Navigator.Hints by property name.
QString NavigatorHint(const QString& name) {
    using Hints = TwwDBNavigatorIntlHints;
    // Maps each hint's property name to the member of the international hint texts that holds it.
    static const std::array<std::pair<const char*, QString Hints::*>, 18> table{{
        {"FirstHint", &Hints::FirstHint},
        {"PriorHint", &Hints::PriorHint},
        {"NextHint", &Hints::NextHint},
        {"LastHint", &Hints::LastHint},
        {"InsertHint", &Hints::InsertHint},
        {"DeleteHint", &Hints::DeleteHint},
        {"EditHint", &Hints::EditHint},
        {"PostHint", &Hints::PostHint},
        {"CancelHint", &Hints::CancelHint},
        {"RefreshHint", &Hints::RefreshHint},
        {"PriorPageHint", &Hints::PriorPageHint},
        {"NextPageHint", &Hints::NextPageHint},
        {"SaveBookmarkHint", &Hints::SaveBookmarkHint},
        {"RestoreBookmarkHint", &Hints::RestoreBookmarkHint},
        {"RecordViewDialogHint", &Hints::RecordViewDialogHint},
        {"LocateDialogHint", &Hints::LocateDialogHint},
        {"FilterDialogHint", &Hints::FilterDialogHint},
        {"SearchDialogHint", &Hints::SearchDialogHint},
    }};
    const Hints& hints = TwwIntl::Global().Navigator.Hints;
    // A linear search over the table; an unknown name gives an empty hint.
    for (const auto& [key, member] : table)
        if (name == QLatin1String(key)) return hints.*member;
    return {};
}

// The page hint with the page size; a text that Format refuses stays as it is.
QString WithPageSize(const QString& hint, int moveBy) {
    // Hints without "%d" skip formatting entirely.
    if (!hint.contains(QStringLiteral("%d"))) return hint;
    try {
        // For example, a hint "Next %d records" with a page size of 10 becomes "Next 10 records".
        return Format(hint, {moveBy});
    } catch (const Exception&) {
        return hint;
    }
}

bool IsPageStyle(TwwNavButtonStyle style) { return style == nbsPriorPage || style == nbsNextPage; }

}  // namespace

namespace {

void RefuseParent() { MessageDlg(QStringLiteral("Parent of TwwNavButton must be TwwDBNavigator"), mtError, {mbOK}); }

}  // namespace

TwwNavButton::TwwNavButton(QWidget* parent) : TwwSpeedButton(parent) {
    // A null parent is accepted; JoinNavigator then does nothing.
    if (parent && !dynamic_cast<TwwDBNavigator*>(parent)) {
        RefuseParent();
        Abort();
    }
    JoinNavigator();
    // Runs after joining, so UseDefaultGlyph can see whether the navigator is still loading.
    UseDefaultGlyph();
}

TwwNavButton::~TwwNavButton() {
    // The repeat timer is stopped before the button leaves its navigator, so no tick can reach a
    // detached button.
    StopRepeat();
    LeaveNavigator();
}

void TwwNavButton::JoinNavigator() {
    TwwDBNavigator* navigator = Navigator();
    if (!navigator) return;
    // New buttons go to the end of the navigator's order, which Index and SetIndex work on.
    navigator->children_.push_back(this);
    navigator->buttons_.ButtonInserted(this);
}

void TwwNavButton::LeaveNavigator() {
    TwwDBNavigator* navigator = Navigator();
    if (!navigator) return;
    // Clearing list_ makes Collection fall back to the navigator's own collection.
    list_ = nullptr;
    auto& children = navigator->children_;
    children.erase(std::remove(children.begin(), children.end(), this), children.end());
    // While the navigator is being destroyed, the collection is not notified and nothing is
    // realigned.
    if (navigator->destroying_) return;
    navigator->buttons_.ButtonRemoved(this);
    navigator->AlignControls();
}

TwwDBNavigator* TwwNavButton::Navigator() const { return dynamic_cast<TwwDBNavigator*>(parentWidget()); }

// Uses the button's own list first and then the navigator's. With neither, the exception is shown
// and Abort is called.
TwwNavButtons& TwwNavButton::Collection() const {
    if (list_) return *list_;
    if (TwwDBNavigator* navigator = Navigator()) return navigator->Buttons();
    Application->ShowException(Exception(QStringLiteral("Parent propety of TwwNavButton not defined")));
    Abort();
}

// The index is the position in the navigator's children_ order; a button that is not in it throws.
int TwwNavButton::Index() const {
    const TwwDBNavigator* navigator = Navigator();
    if (navigator) {
        const auto& children = navigator->children_;
        const auto found = std::find(children.begin(), children.end(), this);
        if (found != children.end()) return int(found - children.begin());
    }
    throw EInvalidOperation(QStringLiteral("Button parameter of RetrieveIndex not in Buttons list"));
}

void TwwNavButton::SetIndex(int index) {
    TwwDBNavigator* navigator = Navigator();
    if (!navigator || navigator->Loading()) return;
    const int current = Index();
    auto& children = navigator->children_;
    // Out-of-range positions are clamped. For example, with five buttons, 9 becomes 4 and -2
    // becomes 0.
    index = std::clamp(index, 0, int(children.size()) - 1);
    if (index == current) return;
    // The erase and insert keep the size, so the clamped index stays valid for the insert.
    children.erase(children.begin() + current);
    children.insert(children.begin() + index, this);
    navigator->Relayout();
}

void TwwNavButton::SetLineBreak(bool lineBreak) {
    // The flag is always stored; relayout is skipped while the navigator loads.
    lineBreak_ = lineBreak;
    if (TwwDBNavigator* navigator = Navigator(); navigator && !navigator->Loading()) navigator->Relayout();
}

void TwwNavButton::SetStyle(TwwNavButtonStyle style) {
    style_ = style;
    // Only a button without images, or with the built-in glyphs, gets the new style's glyph; a
    // custom image list is kept.
    if (!Images() || Images() == &NavigatorGlyphs()) UseDefaultGlyph();
    ApplyHint();
    UpdateState(usOther);
}

void TwwNavButton::SetDialog(TwwCustomDialog* dialog) {
    if (dialog != dialog_) {
        // The old dialog is deleted only when this button owns it.
        if (dialog_ && dialog_->Owner() == this) delete dialog_.data();
        dialog_ = dialog;
        if (dialog) {
            const QString name = controls::DialogClassName(*dialog);
            bool known = false;
            // Derives the style from the dialog's class name. For example, "TwwLocateDialog"
            // becomes "nbsLocateDialog"; only names that start with "Tww" and match a style change
            // it.
            const int style = QMetaEnum::fromType<TwwNavButtonStyle>().keyToValue(
                (QStringLiteral("nbs") + name.mid(3)).toLatin1().constData(), &known);
            if (known && name.startsWith(QStringLiteral("Tww"))) SetStyle(TwwNavButtonStyle(style));
        }
    }
    // Runs even when the dialog is unchanged.
    UpdateState(usOther);
}

// Built-in glyphs report -1, so that SetImageIndex(-1) restores them.
int TwwNavButton::ImageIndex() const { return Images() == &NavigatorGlyphs() ? -1 : TwwSpeedButton::ImageIndex(); }

void TwwNavButton::SetImageIndex(int index) {
    if (index == -1) {
        UseDefaultGlyph();
        return;
    }
    const TwwDBNavigator* navigator = Navigator();
    // Any other index switches to the navigator's image list, or to none without a navigator.
    SetImages(navigator ? navigator->ImageList() : nullptr);
    TwwSpeedButton::SetImageIndex(index);
}

void TwwNavButton::UseDefaultGlyph() {
    // Custom buttons, and any button while its navigator loads, keep their images; Loaded applies
    // the glyph afterwards.
    if (style_ == nbsCustom) return;
    if (const TwwDBNavigator* navigator = Navigator(); navigator && navigator->Loading()) return;
    SetImages(&NavigatorGlyphs());
    // The built-in strip holds two images per style. For example, style value 3 uses images 6 and
    // 7.
    TwwSpeedButton::SetImageIndex(2 * int(style_));
    SetNumGlyphs(2);
}

QString TwwNavButton::HintText(bool& fromIntl) const {
    fromIntl = false;
    const TwwDBNavigator* navigator = Navigator();
    const bool international = navigator && navigator->Options().Contains(noUseInternationalText);
    // The button's own hint wins, unless international text is on or the hint is just the
    // international text applied before.
    if (!Hint().isEmpty() && !international && Hint() != intlHint_) return Hint();
    // A custom button has no international hint and keeps its own, even an empty one.
    if (style_ == nbsCustom) return Hint();
    fromIntl = true;
    const QString hint = NavigatorHint(NavButtonStyleName(style_) + QStringLiteral("Hint"));
    // Page hints get the navigator's page size, or 10 without a navigator.
    return IsPageStyle(style_) ? WithPageSize(hint, navigator ? navigator->MoveBy() : 10) : hint;
}

QString TwwNavButton::GetHintText() const {
    bool fromIntl = false;
    return HintText(fromIntl);
}

void TwwNavButton::ApplyHint() {
    bool fromIntl = false;
    const QString hint = HintText(fromIntl);
    SetHint(hint);
    // Remembers the applied international text so that later calls can tell it apart from a hint
    // the user set.
    intlHint_ = fromIntl ? hint : QString();
}

void TwwNavButton::MoveByChanged(int moveBy) {
    if (!IsPageStyle(style_)) return;
    // An international hint is rebuilt from its template; a user hint is formatted with the new
    // page size.
    if (Hint() == intlHint_) ApplyHint();
    else SetHint(WithPageSize(Hint(), moveBy));
}

void TwwNavButton::Loaded() {
    // Re-applies the index once loading has ended: -1 now installs the default glyph, and any
    // other index the navigator's image list.
    SetImageIndex(ImageIndex());
    const TwwDBNavigator* navigator = Navigator();
    if (navigator && navigator->Options().Contains(noUseInternationalText)) ApplyHint();
}

bool TwwNavButton::FitsInNavigator() const {
    const TwwDBNavigator* navigator = Navigator();
    // The comparisons are strict, so a button that reaches the navigator's right or bottom edge
    // does not fit.
    return navigator && y() + height() < navigator->Height() && x() + width() < navigator->Width();
}

void TwwNavButton::UpdateState(TwwUpdateCause cause) {
    TwwDBNavigator* navigator = Navigator();
    if (!navigator) return;
    // The handler may set the enabled state itself; this value lets the method detect that change.
    const bool wasEnabled = isEnabledTo(navigator);
    try {
        ui::Fire(OnUpdateState, *navigator, *this, cause);
    } catch (const std::exception&) {
        // A handler that throws a standard exception ends the update with the state it left.
        return;
    }
    if (cause == usDataChanged) ui::Fire(OnRowChanged, this);
    // When the handler changed the enabled state, or the button is custom, the rules below do not
    // run.
    if (isEnabledTo(navigator) != wasEnabled || style_ == nbsCustom) return;
    TDataSet* dataSet = navigator->GetDataSet(false);
    if (!dataSet) {
        setEnabled(false);
        return;
    }
    // A restore-bookmark button keeps its state when only the editing state changes.
    if (style_ == nbsRestoreBookmark && cause == usEditingChanged) return;
    const bool browsing = navigator->isEnabled() && navigator->dataLink_.Active();
    const bool editing = navigator->dataLink_.Editing();
    bool enabled = false;
    // While the navigator is disabled or its link inactive, every style ends disabled.
    if (browsing) switch (style_) {
            case nbsFirst:
            case nbsPrior:
            case nbsPriorPage: enabled = !dataSet->Bof(); break;
            case nbsNext:
            case nbsLast:
            case nbsNextPage: enabled = !dataSet->Eof(); break;
            case nbsInsert:
            case nbsRefresh: enabled = dataSet->CanModify(); break;
            case nbsDelete: enabled = dataSet->CanModify() && !(dataSet->Bof() && dataSet->Eof()); break;
            case nbsEdit: enabled = dataSet->CanModify() && !editing; break;
            case nbsPost:
            case nbsCancel: enabled = dataSet->CanModify() && editing; break;
            case nbsSaveBookmark: enabled = true; break;
            case nbsRestoreBookmark: enabled = !navigator->DataSetBookmark(dataSet, false).isEmpty(); break;
            case nbsFilterDialog:
            case nbsRecordViewDialog:
            case nbsLocateDialog:
            // Dialog buttons are enabled before any dialog exists, and afterwards only while the
            // dialog has a primary dataset.
            case nbsSearchDialog: enabled = !dialog_ || dialog_->GetPrimaryDataSet(); break;
            case nbsCustom: break;
        }
    setEnabled(enabled);
}

void TwwNavButton::Click() {
    // The base click runs first; custom buttons and buttons without a navigator stop after it.
    TwwSpeedButton::Click();
    TwwDBNavigator* navigator = Navigator();
    if (style_ == nbsCustom || !navigator) return;
    try {
        navigator->ButtonClick(*this);
    } catch (...) {
        // A failing action stops auto-repeat before the exception is rethrown, so the timer does
        // not repeat the failure.
        StopRepeat();
        throw;
    }
}

TwwCustomDialog* TwwNavButton::GetDialog(TDataSet* dataSet) {
    if (!IsDialogStyle(style_)) return nullptr;
    // A dialog found or created once is reused on later calls.
    if (dialog_) return dialog_;
    TwwDBNavigator* navigator = Navigator();
    // The filter dialog belongs to the dataset when the dataset can own components, else to the navigator.
    QObject* container = navigator;
    if (style_ == nbsFilterDialog)
        if (auto* owner = dynamic_cast<QObject*>(dataSet)) container = owner;
    const QString className = QStringLiteral("Tww") + NavButtonStyleName(style_);
    const controls::DialogClass* dialogClass = controls::FindDialogClass(className);
    // A class registered without a factory is one this program was built without.
    if (!dialogClass || !dialogClass->create)
        throw EInvalidOperation(QStringLiteral("Class %1 not found").arg(className));
    // A dialog of the same class for the same dataset, already owned by the container, is adopted
    // instead of creating another.
    for (QObject* child : container->children()) {
        auto* dialog = dynamic_cast<TwwCustomDialog*>(child);
        if (dialog && dialog->GetPrimaryDataSet() == dataSet && dialogClass->isInstance(*dialog)) {
            dialog_ = dialog;
            return dialog;
        }
    }
    TwwCustomDialog* dialog = dialogClass->create(container);
    dialog_ = dialog;
    // A search dialog is bound to the dataset, and every other dialog to the navigator's data
    // source.
    if (style_ == nbsSearchDialog) controls::SetTypedProp(dialog, "SearchTable", QVariant::fromValue(dataSet));
    else controls::SetTypedProp(dialog, "DataSource", QVariant::fromValue(navigator->DataSource()));
    // Fired only for dialogs created here, not for adopted ones.
    ui::Fire(OnAfterCreateDialog, dialog);
    return dialog;
}

bool TwwNavButton::RepeatsByStyle() const {
    // Only movement buttons repeat while held.
    return style_ == nbsFirst || style_ == nbsPrior || style_ == nbsNext || style_ == nbsLast || IsPageStyle(style_);
}

void TwwNavButton::StartRepeat() {
    StopRepeat();
    const TwwDBNavigator* navigator = Navigator();
    if (!navigator) return;
    repeatTimer_ = new TTimer(this);
    // The first tick waits the initial delay; RepeatTimer then switches to the regular interval.
    repeatTimer_->SetInterval(navigator->RepeatInterval.InitialDelay);
    repeatTimer_->SetOnTimer([this](QObject*) { RepeatTimer(); });
}

void TwwNavButton::StopRepeat() {
    // The timer is owned by the button and deleting null is harmless, so this is also called when
    // nothing repeats.
    delete repeatTimer_;
    repeatTimer_ = nullptr;
}

void TwwNavButton::RepeatTimer() {
    // A released button stops repeating on its next tick without clicking.
    if (!IsDown()) StopRepeat();
    if (!repeatTimer_) return;
    if (const TwwDBNavigator* navigator = Navigator()) repeatTimer_->SetInterval(navigator->RepeatInterval.Interval);
    Click();
}

void TwwNavButton::MouseDown() {
    if (RepeatsByStyle()) StartRepeat();
    InvalidateTransparent();
}

void TwwNavButton::MouseUp() {
    StopRepeat();
    InvalidateTransparent();
}

void TwwNavButton::MouseEnter() {
    // Re-entering while still pressed resumes repeating.
    if (Pressed() && RepeatsByStyle()) StartRepeat();
}

void TwwNavButton::MouseLeave() {
    StopRepeat();
    if (isEnabled()) InvalidateTransparent();
}

void TwwNavButton::EnabledChanged() { InvalidateTransparent(); }

void TwwNavButton::InvalidateTransparent() {
    TwwDBNavigator* navigator = Navigator();
    if (!navigator || !navigator->IsTransparentNow()) return;
    InvalidateParentAreaForFrame(*this, navigator->TransparentClearsBackground);
}

void TwwNavButton::SetCaption(const QString& caption) {
    TwwSpeedButton::SetCaption(caption);
    // The previous mnemonic shortcut is released before a new one is taken from the caption's &
    // marker, for example "&Next" gives Alt+N.
    if (accelerator_) releaseShortcut(accelerator_);
    const QKeySequence key = QKeySequence::mnemonic(caption);
    accelerator_ = key.isEmpty() ? 0 : grabShortcut(key, Qt::WindowShortcut);
}

bool TwwNavButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        // A shortcut goes to the navigator's DialogChar rather than clicking the button directly.
        ui::Dispatch(this, [&] {
            if (TwwDBNavigator* navigator = Navigator())
                navigator->DialogChar(static_cast<QShortcutEvent*>(event)->key());
        });
        return true;
    }
    // Moved to another parent, the button leaves its navigator's list and joins the new one's.
    if (event->type() == QEvent::ParentAboutToChange) ui::Dispatch(this, [this] { LeaveNavigator(); });
    const bool handled = TwwSpeedButton::event(event);
    if (event->type() == QEvent::ParentChange)
        ui::Dispatch(this, [this] {
            if (parentWidget() && !Navigator()) RefuseParent();
            JoinNavigator();
            if (TwwDBNavigator* navigator = Navigator()) navigator->AlignControls();
        });
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        ui::Dispatch(this, [this] {
            TwwDBNavigator* navigator = Navigator();
            // Realigns on show and hide, except while the navigator is being destroyed or its
            // button collection is inside an update.
            if (navigator && !navigator->destroying_ && navigator->buttons_.UpdateCount() == 0)
                navigator->AlignControls();
        });
    return handled;
}
