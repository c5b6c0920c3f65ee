// The paper frame: lists the papers and bins of the printer the setup prints on, preselects the setup's (else
// the printer's own paper), and reads the margins back only when all four are numbers.
#include "reports/PaperSetupFrame.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/NumberParse.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reports/ReportSetup.h"

#include <QPainter>
#include <utility>

namespace {

// A sheet with a folded corner and a few lines of text, upright or on its side.
QImage PaperSetupSheetPicture(bool landscape, const QColor& background) {
    // A 32x32 picture filled with the caller's background. The portrait sheet is 19x27 at (7,2),
    // and landscape swaps it to 27x19 at (2,7).
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    const QRect sheet = landscape ? QRect(2, 7, 27, 19) : QRect(7, 2, 19, 27);
    const int fold = 6;
    const QPoint corner = sheet.topRight();
    // The outline cuts the top-right corner diagonally over fold pixels. The polyline below draws
    // the fold's inner edges, making the turned-down triangle.
    const QPolygon outline(
        {sheet.topLeft(), corner - QPoint(fold, 0), corner + QPoint(0, fold), sheet.bottomRight(), sheet.bottomLeft()});
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawPolygon(outline);
    painter.drawPolyline(QPolygon({corner - QPoint(fold, 0), corner + QPoint(-fold, fold), corner + QPoint(0, fold)}));
    painter.setPen(Qt::gray);
    // Text lines every 3 pixels, from below the fold to 2 pixels above the bottom. Portrait: top
    // 2, bottom 28, lines at 11, 14, 17, 20, 23, so five lines. Landscape: top 7, bottom 25, lines
    // at 16, 19, 22, so three lines.
    for (int y = sheet.top() + fold + 3; y < sheet.bottom() - 2; y += 3)
        painter.drawLine(sheet.left() + 3, y, sheet.right() - 3, y);
    return image;
}

void PaperSetupShowPicture(TImage& image, bool landscape) {
    TBitmap picture;
    // Painted with the image's own window colour, so the area around the sheet matches the frame's
    // background.
    picture.SetImage(PaperSetupSheetPicture(landscape, image.palette().color(QPalette::Window)));
    image.Picture().SetGraphic(&picture);
}

// The entry of the list; when the name is not listed but is one of the common papers, the first entry naming it.
int PaperSetupPaperIndex(const QStringList& papers, const QString& name) {
    // An exact, case-sensitive match comes first. Only letter, legal and a4 (any case) fall back
    // to the first entry containing that word. For example, "A4" finds "A4 210 x 297 mm", but also
    // "Letter Small" for "letter" when it is listed first. Any other unlisted name gives -1.
    const int index = int(papers.indexOf(name));
    if (index >= 0) return index;
    const QString word = name.toLower();
    if (word != QLatin1String("letter") && word != QLatin1String("legal") && word != QLatin1String("a4")) return -1;
    for (int i = 0; i < papers.size(); ++i)
        if (papers[i].toLower().contains(word)) return i;
    return -1;
}

int PaperSetupBinIndex(const QStringList& bins, const QString& name) {
    // An exact, case-sensitive match comes first. Otherwise the first bin named "default" or
    // "auto" (any case) is used. With neither, the result is -1.
    const int index = int(bins.indexOf(name));
    if (index >= 0) return index;
    for (int i = 0; i < bins.size(); ++i)
        if (bins[i].compare(QLatin1String("default"), Qt::CaseInsensitive) == 0 ||
            bins[i].compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

TPaperSetupFrame::TPaperSetupFrame(QWidget* owner) : TForm(owner) {
    ui::DescribeForm(
        *this, {"PaperSetupFrame", "", bsNone, poDesigned, 420, 226},
        {
            // name                  class           parent                left top width height caption  properties
            {FORM_MEMBER(PaperGroupBox), "TGroupBox", "", 8, 4, 404, 84, "Paper"},
            {FORM_MEMBER(PaperNameLabel), "TLabel", "PaperGroupBox", 12, 26, 70, 17, "Size"},
            {FORM_MEMBER(PaperNameCombo), "TComboBox", "PaperGroupBox", 88, 22, 304, 24},
            {FORM_MEMBER(BinNameLabel), "TLabel", "PaperGroupBox", 12, 55, 70, 17, "Source"},
            {FORM_MEMBER(BinNameCombo), "TComboBox", "PaperGroupBox", 88, 51, 304, 24},
            {FORM_MEMBER(OrientationGroupBox), "TGroupBox", "", 8, 94, 190, 126, "Orientation"},
            {FORM_MEMBER(PortraitRadioButton), "TRadioButton", "OrientationGroupBox", 12, 36, 122, 19, "Portrait"},
            {FORM_MEMBER(PortraitImage), "TImage", "OrientationGroupBox", 146, 29, 32, 32},
            {FORM_MEMBER(LandscapeRadioButton), "TRadioButton", "OrientationGroupBox", 12, 84, 122, 19, "Landscape"},
            {FORM_MEMBER(LandscapeImage), "TImage", "OrientationGroupBox", 146, 77, 32, 32},
            {FORM_MEMBER(MarginsGroupBox), "TGroupBox", "", 206, 94, 206, 126, "Margins (inches)"},
            {FORM_MEMBER(MarginTopLabel), "TLabel", "MarginsGroupBox", 12, 28, 90, 17, "Top"},
            {FORM_MEMBER(MarginTopEdit), "TEdit", "MarginsGroupBox", 110, 24, 84, 21, ".25"},
            {FORM_MEMBER(MarginBottomLabel), "TLabel", "MarginsGroupBox", 12, 52, 90, 17, "Bottom"},
            {FORM_MEMBER(MarginBottomEdit), "TEdit", "MarginsGroupBox", 110, 48, 84, 21, ".25"},
            {FORM_MEMBER(MarginLeftLabel), "TLabel", "MarginsGroupBox", 12, 76, 90, 17, "Left"},
            {FORM_MEMBER(MarginLeftEdit), "TEdit", "MarginsGroupBox", 110, 72, 84, 21, ".25"},
            {FORM_MEMBER(MarginRightLabel), "TLabel", "MarginsGroupBox", 12, 100, 90, 17, "Right"},
            {FORM_MEMBER(MarginRightEdit), "TEdit", "MarginsGroupBox", 110, 96, 84, 21, ".25"},
        });
    // Drop-down lists, so the chosen paper and bin can only be entries the printer listed. Their
    // text is what StorePaperSetup stores.
    PaperNameCombo->SetStyle(csDropDownList);
    BinNameCombo->SetStyle(csDropDownList);
    PaperNameLabel->SetFocusControl(PaperNameCombo);
    BinNameLabel->SetFocusControl(BinNameCombo);
    // Both pictures are drawn once here. Portrait is checked and the margins read ".25" until
    // ShowPaperSetup fills in a setup.
    PaperSetupShowPicture(*PortraitImage, false);
    PaperSetupShowPicture(*LandscapeImage, true);
    PortraitRadioButton->SetChecked(true);
    Loaded();
}

void TPaperSetupFrame::ShowPaperSetup(const TPaperSetup& setup, const QString& printerName) {
    // A setup of the printer only to read its lists.
    const reportengine::EnginePtr<TppPrinterSetup> printer(new TppPrinterSetup(nullptr));
    printer->SetPrinterName(printerName);
    const QStringList papers = printer->PaperNames();
    const QStringList bins = printer->BinNames();
    PaperNameCombo->Items().Clear();
    for (const QString& paper : papers) PaperNameCombo->Items().Add(paper);
    // An empty paper name skips the lookup and goes straight to the printer's own paper.
    int paper = setup.PaperName.isEmpty() ? -1 : PaperSetupPaperIndex(papers, setup.PaperName);
    // A paper the printer lacks, or none chosen yet, shows the printer's own.
    if (paper < 0) paper = int(papers.indexOf(PrinterDefaultPaperName(*printer)));
    PaperNameCombo->SetItemIndex(paper);
    BinNameCombo->Items().Clear();
    for (const QString& bin : bins) BinNameCombo->Items().Add(bin);
    BinNameCombo->SetItemIndex(PaperSetupBinIndex(bins, setup.BinName));
    (setup.Orientation == poLandscape ? LandscapeRadioButton : PortraitRadioButton)->SetChecked(true);
    // Margins are shown with two decimals, so 0.5 appears as "0.50".
    MarginTopEdit->SetText(Format(QStringLiteral("%0.2f"), {setup.MarginTop}));
    MarginBottomEdit->SetText(Format(QStringLiteral("%0.2f"), {setup.MarginBottom}));
    MarginLeftEdit->SetText(Format(QStringLiteral("%0.2f"), {setup.MarginLeft}));
    MarginRightEdit->SetText(Format(QStringLiteral("%0.2f"), {setup.MarginRight}));
}

bool TPaperSetupFrame::StorePaperSetup(TPaperSetup& setup) const {
    // All four margins are parsed before any check, so the setup is written only after every one
    // has passed.
    const double top = StrToFloat(MarginTopEdit->Text());
    const double bottom = StrToFloat(MarginBottomEdit->Text());
    const double left = StrToFloat(MarginLeftEdit->Text());
    const double right = StrToFloat(MarginRightEdit->Text());
    // The printer setup ignores a negative margin, so the setup would keep a margin that never prints.
    for (const auto& [value, edit] : {std::pair{top, MarginTopEdit}, std::pair{bottom, MarginBottomEdit},
                                      std::pair{left, MarginLeftEdit}, std::pair{right, MarginRightEdit}}) {
        // The first negative margin, in the order top, bottom, left, right, gets the message and
        // the focus. Returning false leaves the setup untouched and makes the dialog's OK stay
        // open.
        if (value >= 0) continue;
        MessageDlg(kNegativeMarginText, mtInformation, {mbOK});
        edit->SetFocus();
        return false;
    }
    // The names are stored as the combo text. An empty paper name later leads ApplyToPrinterSetup
    // to the printer's own paper.
    setup.PaperName = PaperNameCombo->Text();
    setup.Orientation = PortraitRadioButton->Checked() ? poPortrait : poLandscape;
    setup.BinName = BinNameCombo->Text();
    setup.MarginTop = top;
    setup.MarginBottom = bottom;
    setup.MarginLeft = left;
    setup.MarginRight = right;
    return true;
}
