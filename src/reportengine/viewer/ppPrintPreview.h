// TppPrintPreview: the engine's standard preview, registered for TppCustomPreviewer while this unit is loaded.
// Its window, TppPrintPreviewWindow, is a plain form whose content the registered preview plug-in builds, with a
// status bar below.
#pragma once

#include "reportengine/dialogs/ppFormWindow.h"

#include <memory>

class TppCustomPreview;
class TppViewer;
class TStatusBar;

class TppPrintPreviewWindow : public TppForm {
public:
    explicit TppPrintPreviewWindow(QWidget* owner = nullptr);
    explicit TppPrintPreviewWindow(TppCustomPreviewer& previewer) : TppPrintPreviewWindow(nullptr) {}
    ~TppPrintPreviewWindow() override;

    // The previewer's operations.
    void LanguageChanged() override;
    TppViewer& Viewer() const;
    // After the report's preview settings were applied: the viewer shows the report and the preview starts.
    void Init();

    TppCustomPreview& Preview() const { return *preview_; }
    TStatusBar& StatusBar() const { return *statusBar_; }

    void FormCreate();
    void FormDestroy();
    void FormClose(TCloseAction& action);
    void FormKeyDown(Word& key, TShiftState shift);

    // The keys of the preview are not the dialog's focus moves and cancel.
    bool DialogKey(Word key, TShiftState shift, TControl& focused) override;

private:
    TStatusBar* statusBar_ = nullptr;
    std::unique_ptr<TppCustomPreview> preview_;
};

class TppPrintPreview : public TppWindowedForm<TppCustomPreviewer, TppPrintPreviewWindow> {
    REPORTENGINE_CLASS(TppPrintPreview)
public:
    explicit TppPrintPreview(reportengine::EngineComponent* owner) : TppWindowedForm(owner) {}

    IppPreviewViewer* Viewer() const override;
    void SetWindowState(TWindowState state) override;
    void Init() override;
    // The preview goes once its modal run is over.
    int ShowModal() override;

protected:
    ~TppPrintPreview() override = default;
};
