// TRBLayoutForm: what every banded report layout shares. A layout is never shown: it owns one report with its
// bands and pipeline, measures texts on a canvas of its own at the screen's resolution, adapts the design to
// the report setup when printing starts, fills the page header and footer, and carries the preview settings.
#pragma once

#include "platform/ui/Canvas.h"
#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppCtrlsGraphic.h"
#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppMemo.h"
#include "reportengine/core/ppReportComponent.h"

#include <QImage>
#include <functional>

class TReportSetup;
class TRvPreview;
class TppBand;
class TppHeaderBand;
class TppFooterBand;

class TRBLayoutForm {
public:
    TRBLayoutForm();
    virtual ~TRBLayoutForm();
    TRBLayoutForm(const TRBLayoutForm&) = delete;
    TRBLayoutForm& operator=(const TRBLayoutForm&) = delete;

    // The caller keeps the setup and the preview settings.
    void SetReportSetup(TReportSetup* setup) { reportSetup_ = setup; }
    TReportSetup* ReportSetup() const { return reportSetup_; }
    // "Screen" to preview, "Printer" to print.
    void SetDeviceName(const QString& name) { deviceName_ = name; }
    void SetPreviewSettings(TRvPreview* settings) { previewSettings_ = settings; }

    // Beeps and says so when there is nothing to print; otherwise generates afresh on the device.
    virtual void PrintReport();

    TppReport* Report = nullptr;
    TppJITPipeline* Pipeline = nullptr;
    TppHeaderBand* HeaderBand = nullptr;
    TppFooterBand* FooterBand = nullptr;
    TppLabel* HeaderLeftLabel = nullptr;
    TppLabel* HeaderMiddleLabel = nullptr;
    TppLabel* HeaderRightLabel = nullptr;
    TppLabel* FooterLeftLabel = nullptr;
    TppLabel* FooterMiddleLabel = nullptr;
    TppLabel* FooterRightLabel = nullptr;
    // The sound of "nothing to print" (tests count it).
    std::function<void()> Beep;

protected:
    // Event-pipeline layouts with a record list answer its length; -1 leaves the pipeline to the layout.
    virtual int RecordCount() const { return -1; }
    virtual bool NothingToPrint() const = 0;
    // Around the engine's print run: a layout that adds components for one run makes them before and removes
    // them after it, also when the run fails.
    virtual void BeforeReportPrint() {}
    virtual void AfterReportPrint() {}
    // Generates afresh on the device the report is set to, for a layout none of whose pages shows the page count:
    // a printer or file takes each page as it is laid out, in one pass; the preview still counts ahead to show how
    // many pages there are.
    void PrintPagesAsMade();
    // Says so and answers false when the margins leave the paper no printable width or height.
    bool MarginsLeaveRoom() const;

    // Text measured in screen pixels on the layout's canvas in the font at the size.
    int TextHeight(const QString& font, int size);
    int TextWidth(const QString& font, int size, const QString& sample);
    // Paper width less the side margins of the report's printer setup, in inches.
    double PrintableWidth() const;
    // Paper height less the top and bottom margins, in inches.
    double PrintableHeight() const;
    // Steps of the geometry shared by all layouts: cursor, header labels, footer; list layouts keep the header
    // band and hide only its labels.
    void ApplyHeaderFooterGeometry(bool listLayout);
    // The header band's height as designed, before a list layout's title grows it.
    static constexpr float kListHeaderHeight = 0.25f;
    // A list layout's title at the top of the header band, which grows from its design height to hold it.
    void ApplyListTitleGeometry(TppLabel& title, float designHeight = kListHeaderHeight);
    // A list layout's column heading, before it takes the body font: in the title font, the title's text height.
    void SizeHeadingInTitleFont(TppLabel& heading, int titleHeight) const;
    void ApplyTitleFont(TppPrintable& title) const;
    void ApplyBodyFont(TppPrintable& component) const;
    // "hh:mm" or "h:mm am/pm" by the setup's 24-hour switch.
    QString TimeFormat() const;
    // The layout's canvas set to the font at the size, for measuring.
    TCanvas& Measuring(const QString& font, int size);

    TppLabel* AddLabel(TppBand* band, const QString& name, const QString& caption,
                       TAlignment alignment = taLeftJustify);
    TppDBText* AddDBText(TppBand* band, const QString& name, const QString& field, const QString& format = {});
    TppDBMemo* AddDBMemo(TppBand* band, const QString& name, const QString& field);
    // A rectangle filled and framed in one colour.
    TppShape* AddShape(TppBand* band, const QString& name, quint32 colour);
    // A band's height in the report's units, converted also while the layout is built in its loading scope (where
    // a band stores a height in units unconverted, as an old stream's pixel count).
    void SetBandHeight(TppBand* band, float height) const;

    reportengine::EnginePtr<TppCommunicator> form_{new TppCommunicator(nullptr)};
    TReportSetup* reportSetup_ = nullptr;
    TRvPreview* previewSettings_ = nullptr;
    QString deviceName_ = QStringLiteral("Screen");

private:
    void BuildFrame();
    void HeaderBandBeforePrint();
    void FooterBandBeforePrint();
    void ReportPreviewFormCreate();
    void ReportPreviewFormClose();

    QImage image_;
    std::unique_ptr<TCanvas> canvas_;
};
