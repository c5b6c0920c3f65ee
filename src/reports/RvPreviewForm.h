// TRvPreviewForm: the program's preview window for the print engine: a toolbar of zoom, page and print buttons
// over the pages in a scroll box.
#pragma once

#include "platform/print/RvRenderPreview.h"
#include "platform/print/RvRenderPrinter.h"
#include "platform/ui/Form.h"

#include <memory>

class TButton;
class TMaskEdit;
class TPanel;
class TRvSystem;
class TScrollBox;
class TStatusBar;

class TRvPreviewForm : public TForm {
public:
    explicit TRvPreviewForm(TRvSystem& system);
    ~TRvPreviewForm() override;

    TPanel* pnlPreviewBar;
    TButton* spbPreviewWhole;
    TButton* spbPreview100Percent;
    TButton* spbPreviewWidth;
    TMaskEdit* mskPreviewPercentage;
    TButton* spbZoomIn;
    TButton* spbZoomOut;
    TButton* spbPreviewFirst;
    TButton* spbPreviewPrior;
    TMaskEdit* lblPageNo;
    TButton* spbPreviewNext;
    TButton* spbPreviewLast;
    TButton* spbPreviewPrint;
    TButton* spbPreviewClose;
    TScrollBox* ScrollBox1;
    TStatusBar* sbarMain;

    // The zoom code (TPreviewZoomCode) and factor the window works with and gives back.
    int LastZoom = 1;
    double ZoomFactor = 0;

    TRvRenderPreview& RenderPreview() { return *renderPreview_; }
    // Takes the report system's pages and shows the first.
    void StartPreview();

    void FormShow();
    void spbPreviewWholeClick();
    void spbPreviewWidthClick();
    void spbPreview100PercentClick();
    void spbZoomInClick();
    void spbZoomOutClick();
    void mskPreviewPercentageKeyDown(Word& key);
    void spbPreviewFirstClick();
    void spbPreviewLastClick();
    void spbPreviewPriorClick();
    void spbPreviewNextClick();
    void spbPreviewPrintClick();
    void FormKeyPress(QChar& key);
    void FormKeyDown(Word& key, TShiftState shift);

    // The arrows scroll the pages here rather than move the focus.
    bool DialogKey(Word key, TShiftState shift, TControl& focused) override;

private:
    void ShowZoom();
    void RememberPercent();
    // Shows the page scrolled to its top or its bottom.
    void ShowPageAt(int page, bool bottom);

    TRvSystem& system_;
    std::unique_ptr<TRvRenderPreview> renderPreview_;
    std::unique_ptr<TRvRenderPrinter> renderPrinter_;
};
