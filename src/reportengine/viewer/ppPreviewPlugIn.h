// TppPreviewPlugIn: which preview class the standard preview window builds (TppPreview unless another is
// registered) and which text search panel class, if any, a preview adds; and that panel's side of the talk.
#pragma once

#include <functional>
#include <memory>

class QWidget;
class TPanel;
class TppCommunicator;
class TppCustomPreview;
class TppTextSearchSettings;
class TppViewer;
class TStatusBar;

// The text search panel a preview hosts: the operations the preview calls on it.
class TppCustomSearchPreview {
public:
    virtual ~TppCustomSearchPreview() = default;

    // Broadcasts events 102 (toolbar visibility applied) and 103 (action done) to the preview.
    virtual TppCommunicator& Notifier() = 0;
    virtual void Setup(TppViewer& viewer, TStatusBar* statusBar, TppTextSearchSettings& settings) = 0;
    // Lays its controls out on the search panel; the first call hands it the panel.
    virtual void LayoutPanel(TPanel& panel) = 0;
    virtual int Width() const = 0;
    virtual bool PanelVisible() const = 0;
    // May raise ESearchError.
    virtual void Start() = 0;
    virtual void AfterPreview() = 0;
    virtual void BeforePreviewAction(int action) = 0;
    virtual void AfterPreviewAction(int action) = 0;
    virtual void BeforeGotoPage(int pageNo) = 0;
    virtual void ToggleTextSearch() = 0;
    virtual bool IsSearchActive() const = 0;
    virtual bool IsRestarting() const = 0;
    virtual void CancelQuietly() = 0;
    virtual void ResetToolbar() = 0;
    virtual void EnableToolbar(bool value) = 0;
    // Shows its own texts in the status bar.
    virtual void HandleStatusBar() = 0;
    virtual void LanguageChanged() = 0;
};

class TppPreviewPlugIn {
public:
    using PreviewClass = std::function<std::unique_ptr<TppCustomPreview>(QWidget& owner)>;
    using SearchPreviewClass = std::function<std::unique_ptr<TppCustomSearchPreview>(TppCustomPreview& preview)>;

    static void Register(PreviewClass previewClass);
    static void UnRegister();
    // An instance of the registered class, or of TppPreview when none is.
    static std::unique_ptr<TppCustomPreview> CreatePreviewPlugIn(QWidget& owner);

    static void RegisterSearchPreview(SearchPreviewClass searchPreviewClass);
    static void UnregisterSearchPreview();
    // Null while no search panel class is registered.
    static std::unique_ptr<TppCustomSearchPreview> CreateSearchPreview(TppCustomPreview& preview);
};
