// The layouts' shared frame.
#include "reports/RBLayout.h"

#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppOutlineReportSettings.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppTemplate.h"
#include "reportengine/core/ppUtilsUnits.h"
#include "reports/RBPrintPreview.h"
#include "reports/ReportSetup.h"
#include "reports/ReportTexts.h"

#include <QApplication>

namespace {

// Letter paper in thousandths of a millimetre, the unit BuildFrame gives the printer setup.
constexpr qint32 kLetterWidth = 215900;
constexpr qint32 kLetterHeight = 279401;
// 0.25 in × 25400 = 6350 thousandths of a millimetre.
constexpr qint32 kQuarterInch = 6350;
constexpr double kMMThousandthsPerInch = 25400.0;

// Gives SplitReportHeaderFooter the page number and count; it holds the report by reference, so it
// is built for each call and must not outlive the report.
class LayoutPageInfo : public IReportPageInfo {
public:
    explicit LayoutPageInfo(const TppReport& report) : report_(report) {}
    QString PageNoText() const override { return QString::number(report_.GetPageNo()); }
    // A preview shows its first pages before the count is made; they are made again once it is known.
    QString PageCountText() const override {
        // During the first of two passes the count is not yet known, so "?" stands in until the
        // pages are made again.
        if (report_.RunPassSetting() == psTwoPass && !report_.Engine()->FirstPassComplete()) return QStringLiteral("?");
        return QString::number(report_.GetPageCount());
    }

private:
    const TppReport& report_;
};

}  // namespace

// Beep sounds the application's beep unless a caller replaces it.
TRBLayoutForm::TRBLayoutForm() : Beep([] { QApplication::beep(); }) {
    // A 1×1 image at the screen's resolution makes the canvas measure in screen pixels: 96 ppi
    // gives qRound(96 / 0.0254) = 3780 dots per metre.
    const int ppi = rtl::CurrentScreenService().PixelsPerInch();
    image_ = QImage(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(ppi / 0.0254);
    image_.setDotsPerMeterX(dotsPerMeter);
    image_.setDotsPerMeterY(dotsPerMeter);
    canvas_ = std::make_unique<TCanvas>(&image_);
    // The frame is built inside a loading scope, which is why band heights go through
    // SetBandHeight.
    reportengine::LoadingScope scope;
    BuildFrame();
}

// The canvas paints on image_, so it is released before any member is destroyed.
TRBLayoutForm::~TRBLayoutForm() { canvas_.reset(); }

void TRBLayoutForm::BuildFrame() {
    // The report and every component below are created with form_ as owner.
    Report = new TppReport(form_.get());
    Report->SetName(QStringLiteral("Report"));
    // The layouts keep their components by pointer.
    Report->Template()->DefinitionHeldByCode = true;
    TppPrinterSetup* setup = Report->PrinterSetup();
    // Thousandths of a millimetre, the unit of the paper and margin constants above.
    setup->SetUnits(utMMThousandths);
    setup->SetPrinterName(QStringLiteral("Default"));
    setup->SetBinName(QStringLiteral("Default"));
    setup->SetPaperName(QStringLiteral("Letter (8.5 x 11 in.) "));
    setup->SetPaperWidth(kLetterWidth);
    setup->SetPaperHeight(kLetterHeight);
    // Each setter is called through a member pointer with a quarter inch.
    for (auto margin : {&TppPrinterSetup::SetMarginLeft, &TppPrinterSetup::SetMarginTop,
                        &TppPrinterSetup::SetMarginRight, &TppPrinterSetup::SetMarginBottom})
        (setup->*margin)(kQuarterInch);
    Report->SetDeviceType(QStringLiteral("Screen"));
    // Two passes give the footer and header a page count; PrintPagesAsMade changes this per
    // device.
    Report->SetPassSetting(psTwoPass);
    // The preview shows the first page at once; the page count follows in the background.
    Report->PagesOnDemand = true;
    // A report without records still prints a blank page unless a layout changes this.
    Report->SetNoDataBehaviors(TppNoDataBehaviors{ndBlankReport});
    Report->AutoStop = false;
    Report->SavePrinterSetup = true;
    Report->PreviewFormSettings()->SetWindowState(wsMaximized);
    Report->OutlineSettings()->SetEnabled(false);
    Report->TextSearchSettings()->SetEnabled(false);
    // The preview hooks restore and store the caller's preview settings, when any were given.
    Report->OnPreviewFormCreate = [this](reportengine::EngineObject*) { ReportPreviewFormCreate(); };
    Report->OnPreviewFormClose = [this](reportengine::EngineObject*) { ReportPreviewFormClose(); };

    Pipeline = new TppJITPipeline(form_.get());
    Pipeline->SetName(QStringLiteral("Pipeline"));
    Pipeline->SetUserName(QStringLiteral("Pipeline"));
    // The pipeline must exist before AddDBText and AddDBMemo, which bind their components to it.
    Report->SetDataPipeline(Pipeline);

    HeaderBand = new TppHeaderBand(form_.get());
    HeaderBand->SetName(QStringLiteral("HeaderBand"));
    HeaderBand->SetReport(Report);
    SetBandHeight(HeaderBand, kListHeaderHeight);
    // Left, centre and right captions are filled on each page by HeaderBandBeforePrint.
    HeaderLeftLabel = AddLabel(HeaderBand, QStringLiteral("HeaderLeftLabel"), {});
    HeaderMiddleLabel = AddLabel(HeaderBand, QStringLiteral("HeaderMiddleLabel"), {}, taCenter);
    HeaderRightLabel = AddLabel(HeaderBand, QStringLiteral("HeaderRightLabel"), {}, taRightJustify);
    HeaderBand->BeforePrint = [this](reportengine::EngineObject*) { HeaderBandBeforePrint(); };

    FooterBand = new TppFooterBand(form_.get());
    FooterBand->SetName(QStringLiteral("FooterBand"));
    FooterBand->SetReport(Report);
    SetBandHeight(FooterBand, 0.3f);
    // Filled on each page by FooterBandBeforePrint.
    FooterLeftLabel = AddLabel(FooterBand, QStringLiteral("FooterLeftLabel"), {});
    FooterMiddleLabel = AddLabel(FooterBand, QStringLiteral("FooterMiddleLabel"), {}, taCenter);
    FooterRightLabel = AddLabel(FooterBand, QStringLiteral("FooterRightLabel"), {}, taRightJustify);
    FooterBand->BeforePrint = [this](reportengine::EngineObject*) { FooterBandBeforePrint(); };
}

// Name and user name are the same; auto size is off so the width a caller sets holds, and the 1 ×
// 0.2 bounds are a starting size to be replaced.
TppLabel* TRBLayoutForm::AddLabel(TppBand* band, const QString& name, const QString& caption, TAlignment alignment) {
    auto* label = new TppLabel(form_.get());
    label->SetName(name);
    label->SetUserName(name);
    label->SetBand(band);
    label->SetAutoSize(false);
    label->SetCaption(caption);
    label->SetAlignment(alignment);
    label->SetBoundsInUnits(0, 0, 1, 0.2f);
    return label;
}

// An empty format leaves the field's text as the pipeline gives it.
TppDBText* TRBLayoutForm::AddDBText(TppBand* band, const QString& name, const QString& field, const QString& format) {
    auto* text = new TppDBText(form_.get());
    text->SetName(name);
    text->SetUserName(name);
    text->SetBand(band);
    text->SetDataPipeline(Pipeline);
    text->SetDataField(field);
    text->SetDisplayFormat(format);
    text->SetBoundsInUnits(0, 0, 1, 0.2f);
    return text;
}

void TRBLayoutForm::SetBandHeight(TppBand* band, float height) const {
    // Converted explicitly from the report's units, since inside a loading scope the band would
    // keep the number as given.
    band->SetmmHeight(ConvertToMMThousandths(Report->Units(), reportengine::kVertical, nullptr, height));
}

// Brush and pen share one colour, so the frame does not show against the fill.
TppShape* TRBLayoutForm::AddShape(TppBand* band, const QString& name, quint32 colour) {
    auto* shape = new TppShape(form_.get());
    shape->SetName(name);
    shape->SetUserName(name);
    shape->SetBand(band);
    TppDrawBrush brush = shape->Brush();
    brush.Color = colour;
    shape->SetBrush(brush);
    TppDrawPen pen = shape->Pen();
    pen.Color = colour;
    shape->SetPen(pen);
    shape->SetBoundsInUnits(0, 0, 1, 0.2f);
    return shape;
}

TppDBMemo* TRBLayoutForm::AddDBMemo(TppBand* band, const QString& name, const QString& field) {
    auto* memo = new TppDBMemo(form_.get());
    memo->SetName(name);
    memo->SetUserName(name);
    memo->SetBand(band);
    memo->SetDataPipeline(Pipeline);
    memo->SetDataField(field);
    // Stretch lets the memo grow with its text.
    memo->SetStretch(true);
    memo->SetBoundsInUnits(0, 0, 1, 0.2f);
    return memo;
}

void TRBLayoutForm::PrintReport() {
    // -1 leaves the pipeline as the layout set it; any other count sets a 1-based pipeline of that
    // length before NothingToPrint is asked.
    const int records = RecordCount();
    if (records >= 0) {
        Pipeline->InitialIndex = 1;
        Pipeline->RecordCount = records;
    }
    if (NothingToPrint()) {
        if (Beep) Beep();
        MessageDlg(QStringLiteral("There is nothing to print"), mtInformation, {mbOK});
        return;
    }
    // Checked before Reset and BeforeReportPrint, so a refused run adds no components.
    if (!MarginsLeaveRoom()) return;
    Report->Reset();
    BeforeReportPrint();
    // The guard is made after BeforeReportPrint, so AfterReportPrint runs once for each successful
    // BeforeReportPrint, whether Print returns or throws.
    struct After {
        TRBLayoutForm& form;
        ~After() {
            // A count given for this run is not the next one's.
            form.Report->SetPageCountFirst(0);
            form.AfterReportPrint();
        }
    } after{*this};
    // The device is set for each run from deviceName_, "Screen" by default.
    Report->SetDeviceType(deviceName_);
    Report->Print();
}

bool TRBLayoutForm::MarginsLeaveRoom() const {
    // Without width every column lies over the others; without height no band fits.
    if (PrintableWidth() > 0 && PrintableHeight() > 0) return true;
    MessageDlg(QStringLiteral("The margins leave no room on the page for the report. Make them smaller in Page "
                              "Setup and print again."),
               mtError, {mbOK});
    return false;
}

void TRBLayoutForm::PrintPagesAsMade() {
    if (!MarginsLeaveRoom()) return;
    // Only the screen preview needs the count ahead; any other device gets one pass.
    Report->SetPassSetting(Report->DeviceType() == QLatin1String("Screen") ? psTwoPass : psOnePass);
    Report->Reset();
    Report->Print();
}

TCanvas& TRBLayoutForm::Measuring(const QString& font, int size) {
    // One canvas serves every measurement, so the font set here stays until the next call.
    canvas_->Font().SetName(font);
    canvas_->Font().SetSize(size);
    return *canvas_;
}

int TRBLayoutForm::TextHeight(const QString& font, int size) {
    // The height of "A" serves as the line height for the font.
    return Measuring(font, size).TextHeight(QStringLiteral("A"));
}

int TRBLayoutForm::TextWidth(const QString& font, int size, const QString& sample) {
    return Measuring(font, size).TextWidth(sample);
}

double TRBLayoutForm::PrintableWidth() const {
    const TppPrinterSetup& setup = *Report->PrinterSetup();
    // Each value is converted from the setup's units to thousandths of a millimetre, then divided
    // by 25400 to get inches.
    const auto inches = [&setup](float value) {
        return ConvertToMMThousandths(setup.Units(), reportengine::kHorizontal, nullptr, value) / kMMThousandthsPerInch;
    };
    return inches(setup.PaperWidth()) - inches(setup.MarginLeft()) - inches(setup.MarginRight());
}

double TRBLayoutForm::PrintableHeight() const {
    const TppPrinterSetup& setup = *Report->PrinterSetup();
    const auto inches = [&setup](float value) {
        return ConvertToMMThousandths(setup.Units(), reportengine::kVertical, nullptr, value) / kMMThousandthsPerInch;
    };
    // Letter with quarter-inch margins: 11 − 0.25 − 0.25 = 10.5 in.
    return inches(setup.PaperHeight()) - inches(setup.MarginTop()) - inches(setup.MarginBottom());
}

void TRBLayoutForm::ApplyHeaderFooterGeometry(bool listLayout) {
    const THeaderFooter& hf = reportSetup_->HeaderFooter;
    // Resets the cursor at the start of each run's geometry.
    rtl::CurrentScreenService().SetCursor(crDefault);
    const auto width = static_cast<float>(PrintableWidth());
    const int height = TextHeight(hf.HeaderFont, hf.HeaderFontSize);
    // The footer labels are placed with the header font and height as well, since all six go
    // through this helper.
    const auto place = [&](TppLabel* label) {
        label->Font()->SetName(hf.HeaderFont);
        label->Font()->SetSize(hf.HeaderFontSize);
        label->SetspHeight(height);
        label->SetLeft(0);
        label->SetWidth(width);
    };
    // A list layout's header band also carries the title and headings, so only its three labels
    // are hidden; other layouts hide the whole band.
    if (listLayout) {
        for (TppLabel* label : {HeaderLeftLabel, HeaderMiddleLabel, HeaderRightLabel})
            label->SetVisible(hf.PrintHeader);
    } else {
        HeaderBand->SetVisible(hf.PrintHeader);
    }
    if (hf.PrintHeader) {
        for (TppLabel* label : {HeaderLeftLabel, HeaderMiddleLabel, HeaderRightLabel}) {
            place(label);
            label->SetTop(0);
        }
        // The band is two label lines high, leaving a blank line under the header text.
        if (!listLayout) HeaderBand->SetHeight(2 * HeaderLeftLabel->Height());
    }
    FooterBand->SetVisible(hf.PrintFooter);
    if (hf.PrintFooter) {
        for (TppLabel* label : {FooterLeftLabel, FooterMiddleLabel, FooterRightLabel}) {
            place(label);
            // Half a line above each footer label and, with the band two lines high, half a line
            // below it.
            label->SetTop(label->Height() / 2);
        }
        FooterBand->SetHeight(2 * FooterLeftLabel->Height());
    }
}

void TRBLayoutForm::ApplyTitleFont(TppPrintable& title) const {
    title.Font()->SetName(reportSetup_->TitleFont);
    title.Font()->SetSize(reportSetup_->TitleFontSize);
    title.Font()->SetStyle(reportSetup_->TitleBold ? quint8(reportengine::fontstyle::fsBold) : quint8(0));
    // Any justification other than "Left" or "Right", empty included, centres the title.
    if (reportSetup_->TitleJustify == QLatin1String("Left")) title.SetAlignment(taLeftJustify);
    else if (reportSetup_->TitleJustify == QLatin1String("Right")) title.SetAlignment(taRightJustify);
    else title.SetAlignment(taCenter);
}

void TRBLayoutForm::ApplyBodyFont(TppPrintable& component) const {
    component.Font()->SetName(reportSetup_->Font);
    component.Font()->SetSize(reportSetup_->FontSize);
}

void TRBLayoutForm::ApplyListTitleGeometry(TppLabel& title, float designHeight) {
    ApplyTitleFont(title);
    title.SetspHeight(TextHeight(reportSetup_->TitleFont, reportSetup_->TitleFontSize));
    title.SetLeft(0);
    title.SetWidth(static_cast<float>(PrintableWidth()));
    // With a header printed, the title goes under its two lines.
    title.SetTop(reportSetup_->HeaderFooter.PrintHeader ? 2 * HeaderLeftLabel->Height() : 0);
    // Grown from the design height in one step at every run: a layout printed again (from its preview) keeps its
    // rows per page, and no component is moved up by a band shrunk under it first.
    HeaderBand->SetHeight(designHeight + title.Top() + 1.5f * title.Height());
}

void TRBLayoutForm::SizeHeadingInTitleFont(TppLabel& heading, int titleHeight) const {
    // The body font set next sizes the heading again to its own line, but only when it changes the font: going
    // through the title font at every run sizes the headings of a layout printed again (from its preview) as those
    // of its first run.
    heading.Font()->SetName(reportSetup_->TitleFont);
    heading.Font()->SetSize(reportSetup_->TitleFontSize);
    heading.SetspHeight(titleHeight);
}

QString TRBLayoutForm::TimeFormat() const {
    return reportSetup_->DisplayAs24Hour ? QStringLiteral("hh:mm") : QStringLiteral("h:mm am/pm");
}

void TRBLayoutForm::HeaderBandBeforePrint() {
    // The layouts that other windows print have no report setup and leave the header labels empty.
    if (!reportSetup_) return;
    QString left, centre, right;
    // The setup's header text is split into left, centre and right parts, with page number and
    // count taken from the report.
    SplitReportHeaderFooter(LayoutPageInfo(*Report), reportSetup_->HeaderFooter.Header, left, centre, right);
    HeaderLeftLabel->SetCaption(left);
    HeaderMiddleLabel->SetCaption(centre);
    HeaderRightLabel->SetCaption(right);
}

void TRBLayoutForm::FooterBandBeforePrint() {
    // The footer keeps its empty captions when there is no report setup, as the header does.
    if (!reportSetup_) return;
    QString left, centre, right;
    SplitReportHeaderFooter(LayoutPageInfo(*Report), reportSetup_->HeaderFooter.Footer, left, centre, right);
    FooterLeftLabel->SetCaption(left);
    FooterMiddleLabel->SetCaption(centre);
    FooterRightLabel->SetCaption(right);
}

void TRBLayoutForm::ReportPreviewFormCreate() {
    // Nothing is applied when the caller gave no preview settings.
    if (previewSettings_) ApplyPreviewSettings(*previewSettings_, *Report);
}

void TRBLayoutForm::ReportPreviewFormClose() {
    // Stores the settings the user left in the preview, for the next preview to restore.
    if (previewSettings_) StorePreviewSettings(*previewSettings_, *Report);
}
