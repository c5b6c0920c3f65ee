// The engine's standard preview as a plug-in built in code on any window: TppCustomPreview holds the page
// viewer, the status bar and the link to a text search panel; TppPreview adds the toolbar, the outline beside
// the pages and the hidden edit that keeps the keyboard. Which classes are built is decided by TppPreviewPlugIn.
#pragma once

#include "platform/ui/Edits.h"
#include "platform/ui/Keys.h"
#include "reportengine/core/ppComm.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppTypes.h"

#include <functional>
#include <memory>

class QWidget;
class TButton;
class TMaskEdit;
class TPanel;
class TppCustomSearchPreview;
class TppOutlineViewer;
class TppProducer;
class TppViewer;
class TSplitter;
class TStatusBar;
class TwwComboButton;

// Keeps a widget that is not one of the framework's controls (the viewer, the outline) filling a panel.
void FillPanelWith(TPanel& panel, QWidget& child);

// The toolbar's actions, by the code each button carries in its Tag.
enum TppPreviewAction : int {
    paPrint = 0,
    paAutoSearch = 1,
    paTextSearch = 2,
    paWholePage = 3,
    paPageWidth = 4,
    pa100Percent = 5,
    paFirst = 6,
    paPrior = 7,
    paNext = 8,
    paLast = 9,
    paCancel = 10,
    paClose = 11
};

// An edit of the preview's own class; the preview keeps the keyboard focus on a 0 x 0 one.
class TppEdit : public TEdit {
public:
    using TEdit::TEdit;
};

class TppCustomPreview {
public:
    // The viewer is made on the owner, and every other control of the preview goes there too.
    explicit TppCustomPreview(QWidget& owner);
    virtual ~TppCustomPreview();
    TppCustomPreview(const TppCustomPreview&) = delete;
    TppCustomPreview& operator=(const TppCustomPreview&) = delete;

    QWidget& Owner() const { return owner_; }
    TppViewer& Viewer() const { return *viewer_; }
    TStatusBar* StatusBar() const { return statusBar_; }
    void SetStatusBar(TStatusBar* statusBar) { statusBar_ = statusBar; }
    // Set only between BeforePreview and AfterPreview.
    TppProducer* Report() const { return report_; }
    TppCustomSearchPreview* SearchPreview() const { return searchPreview_.get(); }
    // What the Close action does; the hosting window sets it.
    std::function<void()> OnClose;

    virtual void CreateSearchPreview();
    virtual void UpdateLeftPanel() = 0;
    virtual bool GetOutlineVisible() const { return false; }
    virtual void PageChangeEvent() {}
    virtual void PrintStateChangeEvent() {}
    virtual void SetOutlineVisible(bool value) {}
    virtual void RestoreFocus() {}
    virtual void StatusChangeEvent();
    virtual void ResetEvent() {}
    virtual void MouseDownEvent() { RestoreFocus(); }
    virtual void ToggleTextSearch();
    virtual void AfterPreview();
    virtual void BeforePreview();
    virtual void SearchAction();
    virtual void CancelPreview();
    virtual void LanguageChanged() {}
    virtual void PerformPreviewAction(int action);
    virtual void PrintReport();
    virtual void SetZoomSetting(TppZoomSettingType value);
    virtual void KeyDown(Word& key, TShiftState shift);

    // The search panel hears of the page first.
    void GotoPage(int pageNo);
    void SetZoomPercentage(int value);

protected:
    // The engine events of the viewer and of the search panel.
    virtual void EventNotify(int eventId);
    // Set by CancelPreview; page changes are then not shown until the next preview starts.
    bool cancelled_ = false;

private:
    QWidget& owner_;
    TStatusBar* statusBar_ = nullptr;
    TppViewer* viewer_;
    TppProducer* report_ = nullptr;
    std::unique_ptr<TppCustomSearchPreview> searchPreview_;
    reportengine::EnginePtr<TppCommunicator> listener_;
};

class TppPreview : public TppCustomPreview {
public:
    explicit TppPreview(QWidget& owner);
    ~TppPreview() override;

    void UpdateLeftPanel() override;
    bool GetOutlineVisible() const override;
    void PageChangeEvent() override;
    void PrintStateChangeEvent() override;
    void SetOutlineVisible(bool value) override;
    void RestoreFocus() override;
    void ResetEvent() override;
    void AfterPreview() override;
    void BeforePreview() override;
    void LanguageChanged() override;
    void PerformPreviewAction(int action) override;
    void SetZoomSetting(TppZoomSettingType value) override;

    // The toolbar's buttons and edits, laid out for the window they are shown in.
    TPanel& LeftPanel() const { return *leftPanel_; }
    TppOutlineViewer& OutlineViewer() const { return *outlineViewer_; }
    TPanel& Toolbar() const { return *toolbar_; }
    TMaskEdit& PageEdit() const { return *pageEdit_; }
    TMaskEdit& ZoomEdit() const { return *zoomEdit_; }
    TButton& CancelButton() const { return *cancelButton_; }
    TwwComboButton& Button(TppPreviewAction action) const;
    TppEdit& HiddenEdit() const { return *hiddenEdit_; }
    bool OutlineAllowed() const { return outlineAllowed_; }

protected:
    void EventNotify(int eventId) override;
    virtual void EditKeyDown(Word& key, TShiftState shift);
    virtual void HiddenEditKeyPress(QChar& key);
    virtual void MouseWheel(int delta);
    virtual void PageEditKeyPress(QChar& key);
    virtual void ZoomEditKeyPress(QChar& key);
    virtual void ToolButtonClick(QObject* sender);
    virtual void PlaceSearchPanel();
    virtual void CreateOutlineViewer();
    virtual void CreatePanels();
    virtual void CreateToolbar();

private:
    void ShowZoomSetting();
    void UpdateOutlineAllowed();
    void SyncOutline();
    TwwComboButton* AddButton(int action, int left);

    bool initializing_ = false;
    bool leftPanelSized_ = false;
    bool outlineAllowed_ = true;
    TPanel* leftPanel_ = nullptr;
    TppOutlineViewer* outlineViewer_ = nullptr;
    TPanel* toolbar_ = nullptr;
    TPanel* buttonStrip_ = nullptr;
    TPanel* searchPanel_ = nullptr;
    TMaskEdit* pageEdit_ = nullptr;
    TMaskEdit* zoomEdit_ = nullptr;
    TButton* cancelButton_ = nullptr;
    TwwComboButton* buttons_[paLast + 1] = {};
    TppEdit* hiddenEdit_ = nullptr;
    TSplitter* splitter_ = nullptr;
    reportengine::EnginePtr<TppCommunicator> outlineListener_;
};
