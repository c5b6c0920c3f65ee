// TRBPrintPreviewWindow: the program's preview window for the banded engine, a toolbar of zoom, page and print
// buttons over the engine's page viewer; and the two helpers that carry the user's preview size, state and
// zoom from one preview to the next.
#pragma once

#include "platform/ui/Form.h"

#include <functional>

class TMaskEdit;
class TPanel;
class TppProducer;
class TppViewer;
class TRvPreview;
class TStatusBar;
class TwwComboButton;

class TRBPrintPreviewWindow : public TForm {
public:
    explicit TRBPrintPreviewWindow(QWidget* owner = nullptr);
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
    TppProducer* Report() const { return report_; }
    void SetReport(TppProducer* report) { report_ = report; }
    void LanguageChanged();
    TppViewer& Viewer() const { return *ppViewer1; }
    void Init();
    // Tells the report to cancel its job (the previewer's cancel notification); set by whoever shows the window.
    std::function<void()> CancelNotify;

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
    void spbPreviewCloseClick();
    void ppViewerStatusChange();
    void ppViewerPageChange();
    void ppViewer1PrintStateChange();
    void FormKeyDown(Word& key, TShiftState shift);

    // The preview's keys are not the dialog's focus moves.
    bool DialogKey(Word key, TShiftState shift, TControl& focused) override;

private:
    void ShowCalculatedZoom();
    void ZoomBy(int step);

    TppProducer* report_ = nullptr;
    int lastPage_ = 1;
};

// From a layout's preview-form create event: the window takes the settings' size, and the report's preview
// form settings their state and zoom.
void ApplyPreviewSettings(TRvPreview& settings, TppProducer& report);
// From a layout's preview-form close event: size (only of a normal window), state and zoom of the preview.
void StorePreviewSettings(TRvPreview& settings, TppProducer& report);
