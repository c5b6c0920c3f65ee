// TppPrintPreviewWindow: the engine's standard preview window, a plain form whose content the registered preview
// plug-in builds, with a status bar below.
#pragma once

#include "platform/ui/Form.h"

#include <memory>

class TppCustomPreview;
class TppProducer;
class TppViewer;
class TStatusBar;

class TppPrintPreviewWindow : public TForm {
public:
    explicit TppPrintPreviewWindow(QWidget* owner = nullptr);
    ~TppPrintPreviewWindow() override;

    // The previewer's operations.
    TppProducer* Report() const { return report_; }
    void SetReport(TppProducer* report) { report_ = report; }
    void LanguageChanged();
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
    TppProducer* report_ = nullptr;
    TStatusBar* statusBar_ = nullptr;
    std::unique_ptr<TppCustomPreview> preview_;
};
