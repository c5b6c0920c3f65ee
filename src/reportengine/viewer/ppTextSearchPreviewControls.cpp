// The search toolbar's controls: the edit, the occurrence buttons, "Find Text" and "Done", the options menu, their
// two layouts, and the status bar texts and button states that show where the search stands.
#include "controls/edit/WwComboButton.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"
#include "reportengine/viewer/ppTextSearchEngine.h"
#include "reportengine/viewer/ppTextSearchIcons.h"
#include "reportengine/viewer/ppTextSearchPreview.h"
#include "reportengine/viewer/ppViewr.h"

#include <QFontMetrics>
#include <QImage>
#include <QStyle>

namespace {

// Size of each arrow button. Find and Done use kTextButtonHeight instead, and every row of the
// vertical layout starts 2 pixels under the one above.
constexpr int kButtonWidth = 23;
constexpr int kButtonHeight = 22;
constexpr int kTextButtonHeight = 23;
// The menu's engine texts, in item order; 0 is the separator.
constexpr int kMenuTexts[] = {1062, 1063, 1064, 0, 1057, 1056};

// A caption's width in the button's font, measured on a fresh image, with room for the style's bevel on both
// sides (at least 10 pixels in all).
int CaptionWidth(const TButton& button) {
    // The image serves as the paint device for the metrics below, so the width follows its
    // resolution and not the device the button is shown on.
    const QImage image(1, 1, QImage::Format_RGB32);
    // PM_ButtonMargin covers one side, hence the doubling. For example, a margin of 6 adds 12
    // pixels, while a margin of 3 gives 6 and the floor of 10 applies.
    const int bevel = 2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
    return QFontMetrics(button.font(), &image).horizontalAdvance(button.Caption()) + std::max(10, bevel);
}

// An edit as high as its text and frame: the three rows of the vertical layout share 78 pixels.
int EditHeight(const TEdit& edit) { return QFontMetrics(edit.font()).height() + 6; }

}  // namespace

// The controls are built only on the first call, into the panel given then. Later calls only lay
// them out again in three rows.
void TppTextSearchPreview::LayoutPanel(TPanel& panel) {
    if (!toolbar_) CreateToolbarControls(panel);
    LayoutVertical();
}

// The controls are children of the panel. toolbar_ is set first because LanguageChanged returns
// early while it is null, and LanguageChanged runs last because it sets the text of every control.
// settings_ must already be set for the edit text and the menu marks.
void TppTextSearchPreview::CreateToolbarControls(TPanel& toolbar) {
    toolbar_ = &toolbar;
    edit_ = new TEdit(toolbar_);
    edit_->SetName(QStringLiteral("SearchEdit"));
    edit_->SetWidth(115);
    edit_->SetText(settings_->DefaultString());
    edit_->SetTabStop(false);
    edit_->SetShowHint(true);
    edit_->SetTag(101);
    edit_->OnKeyDown = [this](QObject*, Word& key, TShiftState) { EditKeyDown(key); };

    const struct {
        TppTextSearchAction action;
        TBitmap glyph;
        int tag;
    } arrows[] = {{saFirst, PreviewGlyph<TppFirstSearchOccurrenceIcon>(), 102},
                  {saPrior, PreviewGlyph<TppPriorSearchOccurrenceIcon>(), 103},
                  {saNext, PreviewGlyph<TppNextSearchOccurrenceIcon>(), 104},
                  {saLast, PreviewGlyph<TppLastSearchOccurrenceIcon>(), 105}};
    // Each arrow button starts disabled, and UpdateStatus enables it once a search has something
    // to move to.
    for (const auto& arrow : arrows) {
        auto* button = new TwwComboButton(toolbar_);
        button->SetFlat(true);
        button->SetGlyph(arrow.glyph);
        button->SetNumGlyphs(2);
        button->SetEnabled(false);
        button->SetShowHint(true);
        button->SetTag(arrow.tag);
        button->SetBounds(0, 0, kButtonWidth, kButtonHeight);
        button->OnClick = [this, action = arrow.action](QObject*) { ButtonClick(action); };
        // buttons_ is indexed by action value, so slot 0 (saFind) stays null and only slots 1 to 4
        // hold buttons.
        buttons_[arrow.action] = button;
    }
    findButton_ = new TButton(toolbar_);
    findButton_->SetName(QStringLiteral("FindTextButton"));
    findButton_->SetTabStop(false);
    findButton_->SetShowHint(true);
    findButton_->SetTag(106);
    findButton_->OnClick = [this](QObject*) { ButtonClick(saFind); };
    doneButton_ = new TButton(toolbar_);
    doneButton_->SetName(QStringLiteral("DoneButton"));
    doneButton_->SetTabStop(false);
    doneButton_->SetShowHint(true);
    doneButton_->SetEnabled(false);
    doneButton_->SetTag(107);
    doneButton_->OnClick = [this](QObject*) {
        // One button serves two actions, chosen by its current caption. While it reads
        // EngineText(5) a click cancels, and otherwise it clears.
        ButtonClick(doneButton_->Caption() == EngineText(5) ? saCancel : saClear);
    };
    popupMenu_ = CreatePopupMenu(toolbar_);
    toolbar_->SetPopupMenu(popupMenu_);
    LanguageChanged();
    SyncMenuFromSettings();
}

// Builds one item per kMenuTexts entry, so item indexes match the table. A zero entry becomes a
// "-" separator with no click handler.
TPopupMenu* TppTextSearchPreview::CreatePopupMenu(QObject* owner) {
    auto* menu = new TPopupMenu(owner);
    for (const int text : kMenuTexts) {
        auto* item = new TMenuItem(menu);
        item->SetCaption(text ? EngineText(text) : QStringLiteral("-"));
        if (text) item->OnClick = [this, item](QObject*) { MenuItemClick(item); };
        menu->Items()->Add(item);
    }
    return menu;
}

// Gives null for an index outside 0 to Count-1, or before the menu is built.
TMenuItem* TppTextSearchPreview::MenuItem(int index) const {
    return popupMenu_ && index >= 0 && index < popupMenu_->Items()->Count() ? popupMenu_->Items()->Items(index)
                                                                            : nullptr;
}

// Only saFirst to saLast have buttons. saFind, saCancel, saClear and any other value give null.
TwwComboButton* TppTextSearchPreview::Button(TppTextSearchAction action) const {
    return action >= saFirst && action <= saLast ? buttons_[action] : nullptr;
}

// Index 3 is the separator and is skipped. Items 4 and 5 always get opposite marks, so first page
// is marked when SearchFromCurrentPage is false.
void TppTextSearchPreview::SyncMenuFromSettings() {
    if (!popupMenu_) return;
    MenuItem(0)->SetChecked(settings_->ShowAll());
    MenuItem(1)->SetChecked(settings_->CaseSensitive());
    MenuItem(2)->SetChecked(settings_->WholeWord());
    MenuItem(4)->SetChecked(!settings_->SearchFromCurrentPage());
    MenuItem(5)->SetChecked(settings_->SearchFromCurrentPage());
}

void TppTextSearchPreview::MenuItemClick(TMenuItem* item) {
    const bool checked = !item->Checked();
    // Only the marks change here, and the settings stay as they were. Clicking the already marked
    // current-page item gives checked false, so the mark moves to first page and the pair is never
    // both clear.
    if (item == MenuItem(4) || item == MenuItem(5)) {
        // The two starting pages always hold opposite marks.
        MenuItem(4)->SetChecked(item == MenuItem(4) ? checked : !checked);
        MenuItem(5)->SetChecked(item == MenuItem(5) ? checked : !checked);
    } else {
        item->SetChecked(checked);
    }
    optionsChanged_ = true;
    if (findButton_) findButton_->SetEnabled(true);
}

// Any Exception from the action goes to the application's handler instead of leaving the click
// handler. With no Application object it is dropped.
void TppTextSearchPreview::ButtonClick(int action) {
    try {
        PerformAction(action);
    } catch (const Exception&) {
        if (Application) Application->HandleException(nullptr);
    }
}

// Enter takes the edit text as the search text, marks the options changed and sets the key code to
// 0 before running Find.
void TppTextSearchPreview::EditKeyDown(Word& key) {
    if (key != VK_RETURN) return;
    searchText_ = edit_->Text();
    optionsChanged_ = true;
    key = 0;
    ButtonClick(saFind);
}

void TppTextSearchPreview::LanguageChanged() {
    if (!toolbar_) return;
    edit_->SetHint(EngineText(1052));
    const struct {
        TppTextSearchAction action;
        int hint;
    } hints[] = {{saFirst, 1058}, {saPrior, 1061}, {saNext, 1060}, {saLast, 1059}};
    // The hint codes do not follow button order: first 1058, prior 1061, next 1060, last 1059.
    for (const auto& h : hints) buttons_[h.action]->SetHint(EngineText(h.hint));
    findButton_->SetCaption(EngineText(1072));
    findButton_->SetHint(EngineText(1053));
    SetBusy(busyCursor_);
    for (int i = 0; i < popupMenu_->Items()->Count(); ++i)
        if (kMenuTexts[i]) MenuItem(i)->SetCaption(EngineText(kMenuTexts[i]));
    UpdateStatus();
}

// ---- layouts

void TppTextSearchPreview::LayoutVertical() {
    // With an edit 22 high, row2 is 5 + 22 + 2 = 29 and row3 is 29 + 22 + 2 = 53. The arrows sit
    // at left 5, 35, 68 and 98, with a wider gap between prior and next.
    if (!toolbar_) return;
    edit_->SetBounds(5, 5, 115, EditHeight(*edit_));
    const int row2 = edit_->Top() + edit_->Height() + 2;
    buttons_[saFirst]->SetBounds(5, row2, kButtonWidth, kButtonHeight);
    buttons_[saPrior]->SetBounds(buttons_[saFirst]->Left() + kButtonWidth + 7, row2, kButtonWidth, kButtonHeight);
    buttons_[saNext]->SetBounds(buttons_[saPrior]->Left() + kButtonWidth + 10, row2, kButtonWidth, kButtonHeight);
    buttons_[saLast]->SetBounds(buttons_[saNext]->Left() + kButtonWidth + 7, row2, kButtonWidth, kButtonHeight);
    const int row3 = row2 + kButtonHeight + 2;
    // Both buttons fit their captions: "Done" turns into "Cancel" while a search runs.
    const int findWidth = std::max(55, CaptionWidth(*findButton_));
    // Done is sized for both of its captions, EngineText(5) and EngineText(1046), and is never
    // narrower than Find. Its current caption is saved and restored afterwards.
    const QString done = doneButton_->Caption();
    doneButton_->SetCaption(EngineText(5));
    int doneWidth = CaptionWidth(*doneButton_);
    doneButton_->SetCaption(EngineText(1046));
    doneWidth = std::max({findWidth, doneWidth, CaptionWidth(*doneButton_)});
    doneButton_->SetCaption(done);
    findButton_->SetBounds(5, row3, findWidth, kTextButtonHeight);
    doneButton_->SetBounds(findButton_->Left() + findWidth + 6, row3, doneWidth, kTextButtonHeight);
    // Width is the right edge of the wider row plus 5. For example, Find at 55 puts Done at 5 + 55
    // + 6 = 66, and a 60-wide Done ends at 126, past the edit's 120, giving 131.
    measuredWidth_ = std::max(doneButton_->Left() + doneWidth, edit_->Left() + edit_->Width()) + 5;
    // The panel the preview made before the toolbar knew its width keeps every control inside.
    if (toolbar_->Width() < measuredWidth_) toolbar_->SetWidth(measuredWidth_);
    if (toolbar_->Height() < doneButton_->Top() + kTextButtonHeight + 3)
        toolbar_->SetHeight(doneButton_->Top() + kTextButtonHeight + 3);
}

// All controls sit in one row 2 pixels from the top. The edit ends at 117, so the arrows sit at
// 122, 150, 178 and 206, and Find starts at 234.
void TppTextSearchPreview::LayoutHorizontal() {
    if (!toolbar_) return;
    edit_->SetBounds(2, 2, 115, EditHeight(*edit_));
    int left = edit_->Left() + edit_->Width() + 5;
    for (const TppTextSearchAction action : {saFirst, saPrior, saNext, saLast}) {
        buttons_[action]->SetBounds(left, 2, kButtonWidth, kButtonHeight);
        left += kButtonWidth + 5;
    }
    for (TButton* button : {findButton_, doneButton_}) {
        const int width = std::max(55, CaptionWidth(*button));
        button->SetBounds(left, 2, width, kTextButtonHeight);
        left += width + 5;
    }
    // The subtraction drops the trailing 5-pixel gap, so the width ends at Done's right edge.
    // Unlike the vertical layout, this can narrow the panel.
    measuredWidth_ = left - 5;
    toolbar_->SetWidth(measuredWidth_);
}

// ---- status

void TppTextSearchPreview::StatusChange() {
    // Nothing is shown without a status bar. A simple-panel bar cannot hold the two panels, so it
    // raises ESearchError.
    if (!statusBar_) return;
    if (statusBar_->SimplePanel())
        throw ESearchError(QStringLiteral(
            "TppCustomSearchPreview.StatusChange: Must have a non SimplePanel status bar to support text search."));
    while (statusBar_->PanelCount() < 2) statusBar_->AddPanel(statusBar_->PanelCount() == 0 ? 275 : 0);
    // Panel 0 holds the page text at 275 pixels and panel 1 the search text. Missing panels are
    // added first, the first at 275 and the second at 0.
    statusBar_->SetPanelWidth(0, 275);
    if (ViewerShowing() && viewer_->parentWidget()) {
        statusBar_->SetPanelWidth(1, viewer_->parentWidget()->width());
        statusBar_->SetPanelText(1, QString());
    }
    if (toolbarVisible_) WriteFoundText();
}

// Unlike StatusChange, a simple-panel bar is skipped without an error. When the search is neither
// cancelled nor active, panel 1 is set to empty text.
void TppTextSearchPreview::WriteFoundText() {
    if (!statusBar_ || statusBar_->SimplePanel()) return;
    while (statusBar_->PanelCount() < 2) statusBar_->AddPanel(statusBar_->PanelCount() == 0 ? 275 : 0);
    statusBar_->SetPanelWidth(0, 275);
    QString text;
    const int found = engine_ ? engine_->GetFoundCount() : 0;
    if (cancelled_) {
        text = EngineText(1051);
    } else if (searchActive_) {
        text = EngineText(1048) + u' ';
        // overallIndex_ is 0-based, hence the + 1. With index 2 and 7 found before all pages are
        // searched, the text runs: the 1048 text, "3", the 16 text, "7", then the 1045 text.
        if (!settings_->ShowAll()) text += QString::number(overallIndex_ + 1) + u' ' + EngineText(16) + u' ';
        text += QString::number(found);
        if (engine_ && !engine_->AllPagesSearched()) text += EngineText(1045);
        const QString gap(10, u' ');
        if (settings_->ShowAll()) text += gap + EngineText(1062);
        if (settings_->CaseSensitive()) text += gap + EngineText(1063);
        if (settings_->WholeWord()) text += gap + EngineText(1064);
    }
    statusBar_->SetPanelText(1, text);
}

// Panel 0 gets the page text only when a page is shown. The set description is used once the
// publisher reports the last page published, and the page-number description before that.
void TppTextSearchPreview::UpdateStatus() {
    if (statusBar_ && !statusBar_->SimplePanel() && statusBar_->PanelCount() > 0 && viewer_ && ShownPageNo() > 0) {
        const TppPage& page = viewer_->GetCurrentPage();
        TppPublisher* publisher = viewer_->ScreenDevice().Publisher();
        const bool complete = publisher && publisher->LastPagePublished();
        QString text;
        SystemVariableText(complete ? vtPageSetDesc : vtPageNoDesc, page.AbsolutePageNo, page.AbsolutePageCount, 0.0,
                           true, text);
        statusBar_->SetPanelText(0, text);
    }
    if (!toolbar_) return;
    const int found = engine_ ? engine_->GetFoundCount() : 0;
    bool prior = false, next = false, done = searchActive_;
    // With ShowAll on, every arrow stays off and Done follows searchActive_. With it off, 5 found
    // at overallIndex_ 4 with all pages searched gives prior true and next false. With nothing
    // found and no restart, Done is off too.
    if (!settings_->ShowAll() && searchActive_) {
        if (found > 0 || restarting_) {
            prior = overallIndex_ > 0;
            next = (engine_ && !engine_->AllPagesSearched()) || overallIndex_ + 1 < found;
        } else {
            done = false;
        }
    }
    buttons_[saPrior]->SetEnabled(prior);
    buttons_[saFirst]->SetEnabled(prior);
    buttons_[saNext]->SetEnabled(next);
    buttons_[saLast]->SetEnabled(next);
    doneButton_->SetEnabled(done);
    if (toolbarVisible_) WriteFoundText();
}
