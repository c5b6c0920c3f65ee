// TRBPrintPreviewWindow: the program's preview window for the banded engine, a toolbar of zoom, page and print
// buttons over the engine's page viewer; and the two helpers that carry the user's preview size, state and
// zoom from one preview to the next.
#pragma once

#include "reportengine/dialogs/ppFormWindow.h"

class TMaskEdit;
class TPanel;
class TppProducer;
class TppViewer;
class TRvPreview;
class TStatusBar;
class TwwComboButton;

class TRBPrintPreviewWindow : public TppForm {
public:
    explicit TRBPrintPreviewWindow(QWidget* owner = nullptr);
    explicit TRBPrintPreviewWindow(TppCustomPreviewer& previewer) : TRBPrintPreviewWindow(nullptr) {}
    ~TRBPrintPreviewWindow() override;

    TPanel* pnlPreviewBar;
    TwwComboButton* spbPreviewWhole;
    TwwComboButton* spbPreview100Percent;
    TwwComboButton* spbPreviewWidth;
    TMaskEdit* mskPreviewPercentage;
    TwwComboButton* SpeedButton1;
    TwwComboButton* SpeedButton2;
    TPanel* Bevel1;
    TwwComboButton* spbPreviewFirst;
    TwwComboButton* spbPreviewPrior;
    TMaskEdit* mskPreviewPage;
    TwwComboButton* spbPreviewNext;
    TwwComboButton* spbPreviewLast;
    TPanel* Bevel2;
    TwwComboButton* spbPreviewPrint;
    TPanel* Bevel3;
    TwwComboButton* spbPreviewClose;
    TppViewer* ppViewer1;
    TStatusBar* StatusBar = nullptr;

    // The previewer's operations.
    void LanguageChanged() override;
    TppViewer& Viewer() const { return *ppViewer1; }
    void Init();

    void FormCreate();
    void FormShow();
    void FormClose(TCloseAction& action);
    void spbPreviewWholeClick();
    void spbPreviewWidthClick();
    void spbPreview100PercentClick();
    void mskPreviewPercentageKeyPress(QChar& key);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void spbPreviewFirstClick();
    void spbPreviewPriorClick();
    void spbPreviewNextClick();
    void spbPreviewLastClick();
    void mskPreviewPageKeyPress(QChar& key);
    void spbPreviewPrintClick();
    // Published for the form's streams; no control of this window is bound to it.
    void spbAutoSearchClick();
    void spbPreviewCloseClick();
    void ppViewerStatusChange();
    void ppViewerPageChange();
    void ppViewer1PrintStateChange();
    void FormKeyDown(Word& key, TShiftState shift);

    // The preview's keys are not the dialog's focus moves.
    bool DialogKey(Word key, TShiftState shift, TControl& focused) override;

protected:
    void Shown() override { FormShow(); }

private:
    void ShowCalculatedZoom();
    void ZoomBy(int step);

    int lastPage_ = 1;
};

// The program's preview, registered for TppCustomPreviewer from start-up to the program's end
// (RBPrintPreviewRegistration).
class TRBPrintPreview : public TppWindowedForm<TppCustomPreviewer, TRBPrintPreviewWindow> {
    REPORTENGINE_CLASS(TRBPrintPreview)
public:
    explicit TRBPrintPreview(reportengine::EngineComponent* owner) : TppWindowedForm(owner) {}

    IppPreviewViewer* Viewer() const override;
    void SetWindowState(TWindowState state) override;
    void Init() override;
    // The preview goes once its modal run is over.
    int ShowModal() override;

protected:
    ~TRBPrintPreview() override = default;
};

// Puts TRBPrintPreview in place of the engine's preview while it lives; its end removes the registration.
class RBPrintPreviewRegistration {
public:
    RBPrintPreviewRegistration();
    ~RBPrintPreviewRegistration();
    RBPrintPreviewRegistration(const RBPrintPreviewRegistration&) = delete;
    RBPrintPreviewRegistration& operator=(const RBPrintPreviewRegistration&) = delete;
};

// From a layout's preview-form create event: the window takes the settings' size, and the report's preview
// form settings their state and zoom.
void ApplyPreviewSettings(TRvPreview& settings, TppProducer& report);
// From a layout's preview-form close event: size (only of a normal window), state and zoom of the preview.
void StorePreviewSettings(TRvPreview& settings, TppProducer& report);
