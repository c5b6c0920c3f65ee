// TppTextSearchPreview: the standard preview's "Find Text" toolbar. It drives the text search engine from its
// edit, buttons and options menu, shows the page of the current occurrence highlighted in the viewer, keeps
// the search in step with the pages the user turns, and writes its progress into the preview's status bar.
#pragma once

#include "platform/ui/Events.h"
#include "reportengine/core/ppComm.h"
#include "reportengine/core/ppTextSearchSettings.h"
#include "reportengine/viewer/ppPreviewPlugIn.h"

#include <QCursor>
#include <QString>
#include <memory>
#include <vector>

class Exception;
class TButton;
class TEdit;
class TMenuItem;
class TPopupMenu;
class TppCustomPreview;
class TppPage;
class TppTextSearchCustomEngine;
class TwwComboButton;
struct TppTextSearchEngineClass;

// The toolbar's actions, by the code each control carries.
enum TppTextSearchAction : int {
    saFind = 0,
    saFirst = 1,
    saNext = 2,
    saPrior = 3,
    saLast = 4,
    saCancel = 6,
    saClear = 7
};

class TppTextSearchPreview : public TppCustomSearchPreview {
public:
    // Starts with the preview's viewer and status bar.
    explicit TppTextSearchPreview(TppCustomPreview& preview);
    ~TppTextSearchPreview() override;

    // ---- what the preview calls
    TppCommunicator& Notifier() override { return *notifier_; }
    void Setup(TppViewer& viewer, TStatusBar* statusBar, TppTextSearchSettings& settings) override;
    void LayoutPanel(TPanel& panel) override;
    int Width() const override { return measuredWidth_; }
    bool PanelVisible() const override { return toolbarVisible_; }
    void Start() override { BeforePreview(); }
    void AfterPreview() override;
    void BeforePreviewAction(int action) override;
    void AfterPreviewAction(int action) override;
    void BeforeGotoPage(int pageNo) override;
    void ToggleTextSearch() override { ToggleToolbar(); }
    bool IsSearchActive() const override { return searchActive_; }
    bool IsRestarting() const override { return restarting_; }
    void CancelQuietly() override;
    void ResetToolbar() override { ResetSearch(); }
    void EnableToolbar(bool value) override;
    void HandleStatusBar() override { StatusChange(); }
    void LanguageChanged() override;

    // ---- the toolbar's own operations
    void BeforePreview();
    void ToggleToolbar();
    void PerformAction(int action);
    void BeginSearchState();
    void EndSearchState() { searchActive_ = false; }
    void StoreOptions();
    void ClearSearch();
    void HandleSearchError(const Exception& error);
    QString GetEngineDescription() const { return QStringLiteral("Full Search"); }
    bool NeedsNewSearch() const;
    void StartSearch();
    void SetBusy(bool value);
    void ApplyToolbarVisibility();
    void UpdateStatus();
    void StatusChange();
    void LayoutVertical();
    void LayoutHorizontal();
    void CreateToolbarControls(TPanel& toolbar);
    void SyncMenuFromSettings();
    TPopupMenu* CreatePopupMenu(QObject* owner);
    void CreateSearchEngine();

    TppTextSearchCustomEngine* Engine() const { return engine_; }
    TppTextSearchSettings& Settings() const { return *settings_; }
    TPanel* Toolbar() const { return toolbar_; }
    TEdit* SearchEdit() const { return edit_; }
    // The first, prior, next and last buttons by their action.
    TwwComboButton* Button(TppTextSearchAction action) const;
    TButton* FindButton() const { return findButton_; }
    TButton* DoneButton() const { return doneButton_; }
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    // Show All, Case Sensitive, Whole Word, the separator, first page, current page.
    TMenuItem* MenuItem(int index) const;
    int CurrentOverallIndex() const { return overallIndex_; }
    bool Cancelled() const { return cancelled_; }
    const QString& SearchText() const { return searchText_; }

private:
    void EventNotify(TppCommunicator* sender, int eventId);
    void SetViewer(TppViewer* viewer);
    void ResetSearch();
    void FirstAction();
    void PriorAction();
    void NextAction();
    void LastAction();
    void CancelAction();
    void GotoOccurrencePage();
    void HighlightPage();
    void RedrawPage();
    void AfterPageDrawn();
    void BeforePageDrawn();
    void WriteFoundText();
    void EditKeyDown(Word& key);
    void MenuItemClick(TMenuItem* item);
    void ButtonClick(int action);
    int ShownPageNo() const;
    bool ViewerShowing() const;
    void Listen(TppCommunicator* source);
    void StopListening(TppCommunicator* source);

    bool busyCursor_ = false;
    bool optionsChanged_ = false;
    // Above 0 while the toolbar follows the pages being drawn; lowered while it turns them itself.
    int pageChange_ = 1;
    int busy_ = 0;
    bool toolbarVisible_ = false;
    int lastHighlightedPage_ = 0;
    bool pageMoved_ = false;
    bool suppressBroadcast_ = false;
    int overallIndex_ = -1;
    QString searchText_;
    int startPage_ = 1;
    TppTextSearchCustomEngine* engine_ = nullptr;
    const TppTextSearchEngineClass* engineClass_ = nullptr;
    TPanel* toolbar_ = nullptr;
    TStatusBar* statusBar_ = nullptr;
    reportengine::EnginePtr<TppTextSearchSettings> settings_;
    TppViewer* viewer_ = nullptr;
    bool restarting_ = false;
    bool cancelled_ = false;
    bool searchActive_ = false;
    int measuredWidth_ = 0;
    reportengine::EnginePtr<TppCommunicator> notifier_;
    // The sources the notifier listens to, so that it can leave them.
    std::vector<TppCommunicator*> sources_;

    TEdit* edit_ = nullptr;
    TwwComboButton* buttons_[saLast + 1] = {};
    TButton* findButton_ = nullptr;
    TButton* doneButton_ = nullptr;
    TPopupMenu* popupMenu_ = nullptr;
    // Set while the toolbar exists: work queued behind a page's drawing checks it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
