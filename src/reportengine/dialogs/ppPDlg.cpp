// The print dialog: fills itself from the printer's setup and the page request when shown, edits copies,
// collation and the printer in the setup at once, and hands the pages and the output back on OK.
#include "reportengine/dialogs/ppPDlg.h"

#include "platform/printcatalog/PrinterCatalog.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/StandardIcons.h"
#include "reportengine/core/ppBackgroundPrintSettings.h"
#include "reportengine/core/ppDevice.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"
#include "reportengine/core/ppUtilsUnits.h"
#include "reportengine/dialogs/ppPrintOptions.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <utility>

namespace {

// Measures a caption in pixels as drawn in the control's font, with the '&' accelerator marks
// removed because they are not drawn; for example "&Properties" is measured as "Properties".
int PrintDialogTextWidth(const QWidget& control, const QString& text) {
    return QFontMetrics(control.font()).horizontalAdvance(QString(text).remove(QLatin1Char('&')));
}

// The file name with the type's extension when it has none, or only the dot.
QString PrintDialogWithExtension(const QString& name, const QString& extension) {
    // The trailing-dot check must come first: QFileInfo gives "out." an empty suffix, so the
    // second test alone would give "out..txt". Traced: "out." becomes "out.txt", "out" becomes
    // "out.txt", and "out.pdf" stays as it is.
    const QString suffix = QFileInfo(name).suffix();
    if (name.endsWith(QLatin1Char('.'))) return name + extension;
    if (suffix.isEmpty()) return name + QLatin1Char('.') + extension;
    return name;
}

}  // namespace

// Registered once, on the first call, with the custom print dialog as its parent class.
const reportengine::EngineClass& TppPrintDialog::StaticClass() {
    static reportengine::EngineClass cls(QStringLiteral("TppPrintDialog"), &TppCustomPrintDialog::StaticClass());
    static const bool made = [] {
        reportengine::ClassBuilder<TppPrintDialog>(cls).Creatable();
        return true;
    }();
    (void)made;
    return cls;
}

// Starts on its own page request; because it is passed in as ownPageRequest_, SetPageRequest
// copies nothing.
TppPrintDialog::TppPrintDialog(reportengine::EngineComponent* owner)
    : TppWindowedForm(owner), ownPageRequest_(new TppPageRequest), backgroundSettings_(new TppBackgroundPrintSettings) {
    SetPageRequest(ownPageRequest_.get());
}

TppPrintDialog::~TppPrintDialog() = default;

TppBackgroundPrintSettings& TppPrintDialog::GetBackgroundPrintSettings() { return *backgroundSettings_; }

void TppPrintDialog::SetBackgroundPrinting(bool value) { backgroundSettings_->SetActive(value); }

void TppPrintDialog::AssignBackgroundPrintSettings(TppBackgroundPrintSettings* settings) {
    backgroundSettings_->Assign(settings);
}

// The base keeps whichever request it is given, and a request from elsewhere also has its values
// copied into ownPageRequest_; a null request reaches only the base.
void TppPrintDialog::SetPageRequest(TppPageRequest* request) {
    TppCustomPrintDialog::SetPageRequest(request);
    if (request && request != ownPageRequest_.get()) ownPageRequest_->Assign(request);
}

TppPrintDialogWindow::TppPrintDialogWindow(TppCustomPrintDialog& dialog) : dialog_(dialog) {
    ui::DescribeForm(
        *this, {"ppPrintDialog", "Print", bsDialog, poScreenCenter, 482, 388},
        {
            // name                  class           parent            left top width height caption  properties
            {FORM_MEMBER(pnlPrint), "TPanel", "", 0, 0, 482, 253, "", "BevelOuter=bvNone"},
            {FORM_MEMBER(bvlPrinter), "TGroupBox", "pnlPrint", 8, 6, 466, 106, "Printer"},
            {FORM_MEMBER(lblPrinterName), "TLabel", "bvlPrinter", 12, 27, 70, 17, "&Name:"},
            {FORM_MEMBER(cbxPrinters), "TComboBox", "bvlPrinter", 86, 23, 270, 24},
            {FORM_MEMBER(lblNoPrintersInstalled), "TLabel", "bvlPrinter", 86, 27, 368, 17, "", "Visible=False"},
            {FORM_MEMBER(btnPrinterProperties), "TButton", "bvlPrinter", 364, 22, 90, 25, "&Properties"},
            {FORM_MEMBER(lblPrinterType), "TLabel", "bvlPrinter", 12, 56, 70, 17, "Type:"},
            {FORM_MEMBER(lblPrinterTypeDesc), "TLabel", "bvlPrinter", 86, 56, 368, 17, ""},
            {FORM_MEMBER(lblPrinterWhere), "TLabel", "bvlPrinter", 12, 80, 70, 17, "Where:"},
            {FORM_MEMBER(lblPrinterWhereDesc), "TLabel", "bvlPrinter", 86, 80, 368, 17, ""},
            {FORM_MEMBER(bvlPageRange), "TGroupBox", "pnlPrint", 8, 116, 250, 104, "Page Range"},
            {FORM_MEMBER(rdbAll), "TRadioButton", "bvlPageRange", 12, 22, 230, 19, "&All"},
            {FORM_MEMBER(rdbCurrentPage), "TRadioButton", "bvlPageRange", 12, 43, 230, 19, "Curr&ent Page"},
            {FORM_MEMBER(rdbPages), "TRadioButton", "bvlPageRange", 12, 65, 80, 19, "Pa&ges"},
            {FORM_MEMBER(edtPageRange), "TEdit", "bvlPageRange", 96, 64, 146, 21},
            {FORM_MEMBER(lblPageRangeDescription), "TLabel", "bvlPageRange", 12, 88, 230, 30, "",
             "WordWrap=True; AutoSize=False"},
            {FORM_MEMBER(bvlCopies), "TGroupBox", "pnlPrint", 266, 116, 208, 104, "Copies"},
            {FORM_MEMBER(lblNumberOfCopies), "TLabel", "bvlCopies", 12, 25, 120, 17, "Number of &copies:"},
            {FORM_MEMBER(edtCopies), "TEdit", "bvlCopies", 136, 22, 60, 21, "1"},
            {FORM_MEMBER(cbxCollate), "TCheckBox", "bvlCopies", 12, 57, 16, 19},
            {FORM_MEMBER(lblCollate), "TLabel", "bvlCopies", 30, 58, 62, 17, "Colla&te"},
            {FORM_MEMBER(imgCollate), "TImage", "bvlCopies", 96, 48, 102, 53},
            {FORM_MEMBER(cbxBackgroundPrinting), "TCheckBox", "pnlPrint", 8, 226, 200, 19, "Print in Background"},
            {FORM_MEMBER(lblPrintWhat), "TLabel", "pnlPrint", 240, 228, 45, 17, "P&rint"},
            {FORM_MEMBER(cbxPrintWhat), "TComboBox", "pnlPrint", 292, 224, 182, 24},
            {FORM_MEMBER(pnlPrintToFile), "TPanel", "", 0, 253, 482, 95, "", "BevelOuter=bvNone"},
            {FORM_MEMBER(bvlPrintToFile), "TGroupBox", "pnlPrintToFile", 8, 2, 466, 88, ""},
            {FORM_MEMBER(cbxPrintToFile), "TCheckBox", "bvlPrintToFile", 12, 19, 16, 19},
            {FORM_MEMBER(lblPrintToFile), "TLabel", "bvlPrintToFile", 30, 20, 146, 17, "Print to File"},
            {FORM_MEMBER(lblPrintToFileType), "TLabel", "bvlPrintToFile", 180, 20, 56, 17, "Type:"},
            {FORM_MEMBER(cbxPrintToFileTypes), "TComboBox", "bvlPrintToFile", 240, 16, 214, 24},
            {FORM_MEMBER(lblPrintToFileWhere), "TLabel", "bvlPrintToFile", 12, 54, 60, 17, "Where:"},
            {FORM_MEMBER(edtPrintToFileName), "TEdit", "bvlPrintToFile", 76, 51, 344, 21},
            {FORM_MEMBER(spbPrintToFile), "TButton", "bvlPrintToFile", 424, 50, 30, 24, "..."},
            {FORM_MEMBER(pnlBottom), "TPanel", "", 0, 348, 482, 40, "", "BevelOuter=bvNone"},
            {FORM_MEMBER(btnOK), "TButton", "pnlBottom", 312, 8, 75, 25, "OK", "Default=True"},
            {FORM_MEMBER(btnCancel), "TButton", "pnlBottom", 399, 8, 75, 25, "Cancel",
             "Cancel=True; ModalResult=mrCancel"},
        });
    // Drop-down lists take no typed text, so each ItemIndex is either a listed entry or -1.
    for (TComboBox* list : {cbxPrinters, cbxPrintWhat, cbxPrintToFileTypes}) list->SetStyle(csDropDownList);
    rdbAll->SetChecked(true);
    edtCopies->SetMaxLength(3);
    // The window is the save dialog's parent; this extension and filter are placeholders until
    // RefreshFileControls copies the selected file type's own.
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetDefaultExt(QStringLiteral("txt"));
    SaveDialog1->SetFilter(QStringLiteral("Text files|*.TXT|All files|*.*"));
    // Collation pictures sit at 0 for collated and 1 for uncollated; the printer icons sit at 0
    // for a local printer and 1 for any other, as FillPrinterBox reads them.
    AddCollationPictures(collationImages_);
    printerTypeImages_.Add(ui::StandardIcon(QStyle::SP_ComputerIcon).pixmap(16, 16).toImage());
    printerTypeImages_.Add(ui::StandardIcon(QStyle::SP_DriveNetIcon).pixmap(16, 16).toImage());
    // The up-down buttons step the copies edit through CopiesStep.
    CopiesUpDown = TppUpDown::CreateForEdit(*edtCopies);
    CopiesUpDown->OnClick = [this](QObject*, TUDBtnType button) { CopiesStep(button); };

    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
    btnPrinterProperties->OnClick = [this](QObject*) { btnPrinterPropertiesClick(); };
    cbxPrinters->OnChange = [this](QObject*) { cbxPrintersChange(); };
    cbxCollate->OnClick = [this](QObject*) { cbxCollateClick(); };
    // The check box is described with no caption of its own, so clicking the label beside it flips
    // it.
    lblCollate->OnClick = [this](QObject*) { cbxCollate->SetChecked(!cbxCollate->Checked()); };
    edtCopies->OnExit = [this](QObject*) { edtCopiesExit(); };
    // Choosing All or Current Page clears the page list, except while Activate is filling the
    // controls from the request.
    for (TRadioButton* other : {rdbAll, rdbCurrentPage})
        other->OnClick = [this](QObject*) {
            if (!initializing_) edtPageRange->SetText(QString());
        };
    // Clicking in the page list, or typing into it, selects Pages so the typed list is the one
    // that counts on OK.
    edtPageRange->OnClick = [this](QObject*) {
        if (!initializing_) rdbPages->SetChecked(true);
    };
    edtPageRange->OnKeyPress = [this](QObject*, QChar&) {
        if (!rdbPages->Checked()) rdbPages->SetChecked(true);
    };
    // The item index is cast straight to TppPageRangeType, so the three entries that
    // LanguageChanged adds must keep that enum's order.
    cbxPrintWhat->OnChange = [this](QObject*) {
        if (!initializing_ && cbxPrintWhat->ItemIndex() >= 0)
            dialog_.PageRequest()->SetPageRange(TppPageRangeType(cbxPrintWhat->ItemIndex()));
    };
    cbxPrintToFile->OnClick = [this](QObject*) {
        if (!initializing_) RefreshFileControls();
    };
    // The label flips the box and refreshes the file controls itself, without the initializing_
    // check that the box's own handler makes.
    lblPrintToFile->OnClick = [this](QObject*) {
        cbxPrintToFile->SetChecked(!cbxPrintToFile->Checked());
        RefreshFileControls();
    };
    spbPrintToFile->OnClick = [this](QObject*) { btnPrintToFileClick(); };
    edtPrintToFileName->OnChange = [this](QObject*) { edtPrintToFileNameChange(); };
    cbxPrintToFileTypes->OnChange = [this](QObject*) { RefreshFileControls(); };
    // Background printing is written to the dialog's settings as soon as it is clicked, not on OK,
    // just as the printer and collation are written to the setup at once.
    cbxBackgroundPrinting->OnClick = [this](QObject*) {
        dialog_.GetBackgroundPrintSettings().SetActive(cbxBackgroundPrinting->Checked());
    };
    // LanguageChanged must run after Loaded because it ends with LayOut, which measures the final
    // captions.
    Loaded();
    LanguageChanged();
}

// Every caption comes from the engine's texts, and the Print What list is refilled and reset to
// its first entry; LayOut then resizes everything to fit the new texts.
void TppPrintDialogWindow::LanguageChanged() {
    const QString colon = QStringLiteral(":");
    SetCaption(EngineText(22));
    bvlPrinter->SetCaption(EngineText(25));
    lblPrinterName->SetCaption(EngineText(1010) + colon);
    lblPrinterType->SetCaption(EngineText(1011) + colon);
    lblPrintToFileType->SetCaption(EngineText(1011) + colon);
    lblPrinterWhere->SetCaption(EngineText(1012) + colon);
    lblPrintToFileWhere->SetCaption(EngineText(1012) + colon);
    btnPrinterProperties->SetCaption(EngineText(1013));
    lblCollate->SetCaption(EngineText(1015));
    bvlPageRange->SetCaption(EngineText(19));
    rdbAll->SetCaption(EngineText(3));
    rdbCurrentPage->SetCaption(EngineText(9));
    rdbPages->SetCaption(EngineText(20));
    lblPageRangeDescription->SetCaption(EngineText(11));
    bvlCopies->SetCaption(EngineText(7));
    lblNumberOfCopies->SetCaption(EngineText(1014) + colon);
    lblPrintWhat->SetCaption(EngineText(1016));
    cbxPrintWhat->Items().Clear();
    cbxPrintWhat->Items().Add(EngineText(1017));
    cbxPrintWhat->Items().Add(EngineText(1018));
    cbxPrintWhat->Items().Add(EngineText(1019));
    cbxPrintWhat->SetItemIndex(0);
    lblPrintToFile->SetCaption(EngineText(26));
    btnOK->SetCaption(EngineText(17));
    btnCancel->SetCaption(EngineText(5));
    cbxBackgroundPrinting->SetCaption(EngineText(1073));
    LayOut();
}

// Widths and heights follow the texts in the dialog's font: the frames widen for the Properties and Collate
// captions and the page range frame grows with its wrapped description.
void TppPrintDialogWindow::LayOut() {
    // grow collects how far the whole window has to widen; it starts with the Properties button's
    // own growth.
    int grow = 0;
    const int propertiesWidth = PrintDialogTextWidth(*btnPrinterProperties, btnPrinterProperties->Caption());
    // The button widens only when its caption is over 75 px, to the text plus 15 px; for example a
    // 100 px caption on the 90 px button gives grow 25 and a 115 px button.
    if (propertiesWidth > 75) {
        grow = std::max(0, propertiesWidth + 15 - btnPrinterProperties->Width());
        btnPrinterProperties->SetWidth(btnPrinterProperties->Width() + grow);
    }
    // collateWidth is the right edge of the Collate label: its left of 30, plus the text, plus 4.
    const int collateWidth = lblCollate->Left() + PrintDialogTextWidth(*lblCollate, lblCollate->Caption()) + 4;
    lblCollate->SetWidth(collateWidth - lblCollate->Left());
    // The copies frame needs room for the Collate label, the 102 px picture and a 12 px margin, or
    // for the copies label, the edit and their margins, whichever is widest. For example, a 62 px
    // Collate text gives 96 + 102 + 12 = 210, which is over the frame's 208.
    const int copiesWidth =
        std::max({bvlCopies->Width(), collateWidth + imgCollate->Width() + 12,
                  lblNumberOfCopies->Left() + PrintDialogTextWidth(*lblNumberOfCopies, lblNumberOfCopies->Caption()) +
                      4 + edtCopies->Width() + 12});
    // grow becomes the larger of the button's growth and how far the copies frame would reach past
    // the printer frame's right edge (8 + 466 = 474); in the example that is 266 + 210 - 474 = 2.
    grow = std::max(grow, bvlCopies->Left() + copiesWidth - (bvlPrinter->Left() + bvlPrinter->Width()));
    if (grow > 0) {
        setFixedWidth(width() + grow);
        SetClientWidth(ClientWidth() + grow);
        for (TControl* panel : std::initializer_list<TControl*>{pnlPrint, pnlPrintToFile, pnlBottom})
            panel->SetWidth(panel->Width() + grow);
        for (TControl* frame : std::initializer_list<TControl*>{bvlPrinter, bvlPrintToFile})
            frame->SetWidth(frame->Width() + grow);
        for (TControl* right : std::initializer_list<TControl*>{btnOK, btnCancel, cbxPrintWhat})
            right->SetLeft(right->Left() + grow);
        // The button moves right by grow less its own widening past 90 px, so its right edge keeps
        // the same gap to the widened frame: for a 25 px wider button and grow 25 its left stays
        // at 364 while its right moves from 454 to 479.
        btnPrinterProperties->SetLeft(btnPrinterProperties->Left() + grow - std::max(0, propertiesWidth + 15 - 90));
    }
    // The copies frame always ends at the printer frame's right edge, whether or not the window
    // grew.
    bvlCopies->SetWidth(bvlPrinter->Left() + bvlPrinter->Width() - bvlCopies->Left());
    const int labelWidth = std::max(
        {PrintDialogTextWidth(*lblNumberOfCopies, lblNumberOfCopies->Caption()) + 4, lblNumberOfCopies->Width()});
    lblNumberOfCopies->SetWidth(labelWidth);
    edtCopies->SetLeft(lblNumberOfCopies->Left() + labelWidth + 4);
    // The picture is right-aligned inside the copies frame with a 10 px margin.
    imgCollate->SetLeft(bvlCopies->Width() - imgCollate->Width() - 10);

    // The description takes as many lines as it wraps into; both frames follow it.
    const QFontMetrics metrics(lblPageRangeDescription->font());
    // The label's width fixes where the text wraps; the 10000 height only leaves room for any
    // number of lines.
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, lblPageRangeDescription->Width(), 10000), Qt::TextWordWrap,
                                               lblPageRangeDescription->Caption());
    lblPageRangeDescription->SetHeight(wrapped.height());
    // The gap below the description is given in thousandths of a millimetre and converted to
    // screen pixels, so it scales with the screen.
    const int gap = int(ConvertFromMMThousandths(2381, utScreenPixels));
    const int frameHeight = lblPageRangeDescription->Top() + lblPageRangeDescription->Height() + gap;
    // change is negative when the text wraps into fewer lines than the described 30 px, and then
    // the controls below move up.
    const int change = frameHeight - bvlPageRange->Height();
    bvlPageRange->SetHeight(frameHeight);
    bvlCopies->SetHeight(frameHeight);
    lblPrintWhat->SetWidth(PrintDialogTextWidth(*lblPrintWhat, lblPrintWhat->Caption()) + 2);
    // The Print label is right-aligned 7 px to the left of its list.
    lblPrintWhat->SetLeft(cbxPrintWhat->Left() - 7 - lblPrintWhat->Width());
    for (TControl* below : std::initializer_list<TControl*>{lblPrintWhat, cbxPrintWhat, cbxBackgroundPrinting})
        below->SetTop(below->Top() + change);
    pnlPrint->SetHeight(pnlPrint->Height() + change);
    // The panels are restacked because pnlPrint's height has just changed.
    PlaceFrames();
}

// The panels stack from the top; the file panel takes no room while it is hidden.
void TppPrintDialogWindow::PlaceFrames() {
    // fileShown_ starts true, so until Activate decides otherwise the file panel keeps its room.
    pnlPrintToFile->SetTop(pnlPrint->Height());
    pnlBottom->SetTop(pnlPrint->Height() + (fileShown_ ? pnlPrintToFile->Height() : 0));
    SetClientHeight(pnlBottom->Top() + pnlBottom->Height());
}

// Without a printer or a page request the controls keep their described values. initializing_
// stops the change handlers from writing back into the setup while it is being read into the
// controls.
void TppPrintDialogWindow::Activate() {
    TppForm::Activate();
    if (!dialog_.Printer || !dialog_.PageRequest()) return;
    initializing_ = true;
    FillPrinterBox();
    FillPageRangeAndCopies();
    SetUpPrintToFile();
    // While designing, the background option is hidden; otherwise it shows only when the settings
    // enable it, ticked as they stand.
    if (dialog_.Designing) cbxBackgroundPrinting->SetVisible(false);
    else {
        cbxBackgroundPrinting->SetVisible(dialog_.GetBackgroundPrintSettings().Enabled());
        cbxBackgroundPrinting->SetChecked(dialog_.GetBackgroundPrintSettings().Active());
    }
    initializing_ = false;
    // Once, over the dialog as it shows what is known.
    if (!std::exchange(outageTold_, true) && !prn::ProceedDespiteOutage()) SetModalResult(mrCancel);
}

// With no printers, the list and the Properties button are hidden and the message label, placed in
// the list's spot, takes their place.
void TppPrintDialogWindow::FillPrinterBox() {
    const QStringList names = PrintDialogPrinterNames(*dialog_.Printer);
    cbxPrinters->Items().Clear();
    if (names.isEmpty()) {
        cbxPrinters->SetVisible(false);
        btnPrinterProperties->SetVisible(false);
        lblNoPrintersInstalled->SetCaption(EngineText(8));
        lblNoPrintersInstalled->SetVisible(true);
        RefreshPrinterTexts();
        return;
    }
    QStringList sorted = names;
    // Names are sorted without regard to case. A printer with no info gets the second icon, as a
    // network printer does.
    sorted.sort(Qt::CaseInsensitive);
    for (const QString& name : sorted) {
        const std::shared_ptr<TppPrinterInfo> info = GlobalPrinterList().GetPrinterInfo(name);
        cbxPrinters->Items().Add(name);
        cbxPrinters->setItemIcon(cbxPrinters->count() - 1,
                                 QPixmap::fromImage(printerTypeImages_.Image(info && info->Local() ? 0 : 1)));
    }
    // indexOf is case-sensitive. When the setup's printer is not found, the setup is switched to
    // the first sorted name at once, and that change stays even if the dialog is cancelled.
    int index = sorted.indexOf(dialog_.Printer->PrinterName());
    if (index < 0) {
        dialog_.Printer->SetPrinterName(sorted.first());
        index = 0;
    }
    cbxPrinters->SetItemIndex(index);
    // The Properties button is enabled only when a callback is set.
    btnPrinterProperties->SetEnabled(bool(dialog_.ShowPrinterProperties));
    RefreshPrinterTexts();
}

void TppPrintDialogWindow::RefreshPrinterTexts() {
    // With no printer or no printer info, both descriptions are blank.
    const TppPrinterInfo* info = dialog_.Printer ? dialog_.Printer->PrinterInfo() : nullptr;
    lblPrinterTypeDesc->SetCaption(info ? info->Device() : QString());
    lblPrinterWhereDesc->SetCaption(info ? info->Port() : QString());
}

void TppPrintDialogWindow::FillPageRangeAndCopies() {
    ShowPageRequest(*dialog_.PageRequest(), *rdbAll, *rdbCurrentPage, *rdbPages, *edtPageRange);
    cbxPrintWhat->SetItemIndex(int(dialog_.PageRequest()->PageRange()));
    // The count goes through CopiesFromText, so the edit shows the count that will print, not the
    // raw stored value.
    edtCopies->SetText(QString::number(CopiesFromText(QString::number(dialog_.Printer->Copies()))));
    cbxCollate->SetChecked(dialog_.Printer->Collation());
    ShowCollation();
}

void TppPrintDialogWindow::ShowCollation() {
    ShowCollationPicture(*imgCollate, collationImages_, cbxCollate->Checked());
}

// Collation is written to the printer setup at once, and the picture follows the box.
void TppPrintDialogWindow::cbxCollateClick() {
    if (dialog_.Printer) dialog_.Printer->SetCollation(cbxCollate->Checked());
    ShowCollation();
}

void TppPrintDialogWindow::cbxPrintersChange() {
    // Ignored while Activate is filling the list; otherwise the setup switches to the chosen
    // printer by name.
    if (initializing_ || !dialog_.Printer || cbxPrinters->ItemIndex() < 0) return;
    dialog_.Printer->SetPrinterName(cbxPrinters->Items().Strings(cbxPrinters->ItemIndex()));
    RefreshPrinterTexts();
}

void TppPrintDialogWindow::btnPrinterPropertiesClick() {
    // A false return from the callback means nothing changed; on true the texts are refreshed and
    // PrinterChanged tells the caller the setup was edited.
    if (!dialog_.ShowPrinterProperties || !dialog_.ShowPrinterProperties()) return;
    RefreshPrinterTexts();
    dialog_.PrinterChanged = true;
}

// A count below 1 would be ignored by the setup, which would then print the copies it had while the dialog showed
// another count: the edit shows what will print.
void TppPrintDialogWindow::edtCopiesExit() { edtCopies->SetText(QString::number(CopiesFromText(edtCopies->Text()))); }

// StepCopies does the stepping on the edit, in the direction of the button pressed.
void TppPrintDialogWindow::CopiesStep(TUDBtnType button) { StepCopies(*edtCopies, button); }

void TppPrintDialogWindow::SetUpPrintToFile() {
    cbxPrintToFileTypes->Items().Clear();
    // The file panel shows when either file or archive output is allowed; hiding it restacks the
    // panels so it takes no room.
    fileShown_ = dialog_.AllowPrintToFile || dialog_.AllowPrintToArchive;
    pnlPrintToFile->SetVisible(fileShown_);
    PlaceFrames();
    if (!fileShown_) return;
    // Archive types are listed before file types, and each group only when it is allowed. Each
    // item carries a pointer into dialog_.FileTypes, which is only read back as const; the
    // const_cast just fits AddObject.
    for (const bool archive : {true, false}) {
        if (archive ? !dialog_.AllowPrintToArchive : !dialog_.AllowPrintToFile) continue;
        for (size_t i = 0; i < dialog_.FileTypes.size(); ++i)
            if (dialog_.FileTypes[i].archive == archive)
                cbxPrintToFileTypes->Items().AddObject(
                    dialog_.FileTypes[i].description,
                    const_cast<TppCustomPrintDialog::FileType*>(&dialog_.FileTypes[i]));
    }
    if (cbxPrintToFileTypes->Items().Count() > 0) cbxPrintToFileTypes->SetItemIndex(0);
    // Every item whose device name matches the dialog's DeviceType, regardless of case, selects
    // itself, so the last match wins; it also ticks Print to File and loads the stored name of its
    // kind. With no match the first item stays selected and the tick stays as it was.
    for (int i = 0; i < cbxPrintToFileTypes->Items().Count(); ++i) {
        const auto* type = static_cast<const TppCustomPrintDialog::FileType*>(cbxPrintToFileTypes->Items().Objects(i));
        if (type->deviceName.compare(dialog_.DeviceType, Qt::CaseInsensitive) != 0) continue;
        cbxPrintToFileTypes->SetItemIndex(i);
        cbxPrintToFile->SetChecked(true);
        SaveDialog1->SetFileName(type->archive ? dialog_.ArchiveFileName : dialog_.TextFileName);
    }
    RefreshFileControls();
}

// Returns null when no type is selected.
const TppCustomPrintDialog::FileType* TppPrintDialogWindow::SelectedFileType() const {
    const int index = cbxPrintToFileTypes->ItemIndex();
    return index < 0 ? nullptr
                     : static_cast<const TppCustomPrintDialog::FileType*>(cbxPrintToFileTypes->Items().Objects(index));
}

// The type and name controls follow the tick. The save dialog takes the selected type's stored
// name (archive or text), extension and filter, and starts in that name's folder.
void TppPrintDialogWindow::RefreshFileControls() {
    const bool ticked = cbxPrintToFile->Checked();
    for (TControl* control : std::initializer_list<TControl*>{spbPrintToFile, cbxPrintToFileTypes, edtPrintToFileName})
        control->SetEnabled(ticked);
    if (const TppCustomPrintDialog::FileType* type = SelectedFileType()) {
        SaveDialog1->SetFileName(type->archive ? dialog_.ArchiveFileName : dialog_.TextFileName);
        SaveDialog1->SetDefaultExt(type->defaultExtension);
        SaveDialog1->SetFilter(type->fileFilter);
    }
    const QString name = SaveDialog1->FileName();
    if (!name.isEmpty()) SaveDialog1->SetInitialDir(ExtractPathWithSlash(name));
    // The edit is updated under initializing_ so edtPrintToFileNameChange ignores the echo. The
    // earlier value is restored, not cleared, so a call made during Activate keeps the guard up.
    const bool wasInitializing = initializing_;
    initializing_ = true;
    if (edtPrintToFileName->Text() != name) edtPrintToFileName->SetText(name);
    initializing_ = wasInitializing;
}

// The name is kept per kind of output, in ArchiveFileName or TextFileName according to the
// selected type; with no type selected nothing is stored.
void TppPrintDialogWindow::StoreFileName(const QString& name) {
    const TppCustomPrintDialog::FileType* type = SelectedFileType();
    if (!type) return;
    (type->archive ? dialog_.ArchiveFileName : dialog_.TextFileName) = name;
}

void TppPrintDialogWindow::btnPrintToFileClick() {
    // A cancelled save dialog changes nothing.
    if (!SaveDialog1->Execute()) return;
    StoreFileName(SaveDialog1->FileName());
    RefreshFileControls();
}

// Each change to the edit updates the save dialog and the stored name; the refresh that follows
// finds the edit already matching and leaves it alone.
void TppPrintDialogWindow::edtPrintToFileNameChange() {
    if (initializing_) return;
    SaveDialog1->SetFileName(edtPrintToFileName->Text());
    StoreFileName(edtPrintToFileName->Text());
    RefreshFileControls();
}

// A page list that reads as no pages, or as numbers past any report, keeps the dialog open.
bool TppPrintDialogWindow::ValidatePages() { return ReadPageList(edtPageRange->Text(), *dialog_.PageRequest()); }

// An existing file is replaced only when the user says so.
bool TppPrintDialogWindow::ValidateFile() {
    // Nothing to check when file output is not allowed or not ticked.
    if (!(dialog_.AllowPrintToFile || dialog_.AllowPrintToArchive) || !cbxPrintToFile->Checked()) return true;
    const TppCustomPrintDialog::FileType* type = SelectedFileType();
    const QString name = edtPrintToFileName->Text().trimmed();
    // A missing type or a blank name keeps the dialog open with a warning.
    if (!type || name.isEmpty()) {
        MessageDlg(EngineText(33), mtWarning, {mbOK});
        return false;
    }
    // Existence is checked on the name with the extension added, the same name that OK stores.
    // Only Yes lets the dialog close over an existing file.
    const QString full = PrintDialogWithExtension(name, type->defaultExtension);
    if (!QFileInfo::exists(full)) return true;
    QApplication::beep();
    return MessageDlg(full + QStringLiteral(" already exists.") + QLatin1Char('\n') +
                          QStringLiteral("Do you want to replace it?"),
                      mtWarning, {mbYes, mbNo}) == mrYes;
}

bool TppPrintDialogWindow::PrinterReachable() {
    // File and archive output need no printer; btnOKClick sets PrintToFile and PrintToArchive
    // before calling this, so the check sees the current choice.
    if (dialog_.PrintToFile || dialog_.PrintToArchive || !dialog_.Printer) return true;
    const TppPrinterInfo* info = dialog_.Printer->PrinterInfo();
    if (info && info->Usable) return true;
    // With no printers installed, message 8 is shown; otherwise message 459 is shown, falling back
    // to 8 when that text is empty.
    if (PrintDialogPrinterNames(*dialog_.Printer).isEmpty()) MessageDlg(EngineText(8), mtWarning, {mbOK});
    else {
        const QString text = EngineText(459);
        MessageDlg(text.isEmpty() ? EngineText(8) : text, mtWarning, {mbOK});
    }
    return false;
}

// Order matters: the copies edit is normalized first, then pages and file are checked while the
// dialog can still stay open. The printer check comes last because it reads the output choice set
// just before it, so on a failed printer check the request, copies and output have already been
// written.
void TppPrintDialogWindow::btnOKClick() {
    edtCopiesExit();
    if (rdbPages->Checked() && !ValidatePages()) return;
    if (!ValidateFile()) return;
    if (rdbCurrentPage->Checked()) dialog_.PageRequest()->SetPageSetting(psSinglePage);
    if (rdbAll->Checked()) dialog_.PageRequest()->SetPageSetting(psAll);
    if (dialog_.Printer) dialog_.Printer->SetCopies(CopiesFromText(edtCopies->Text()));
    // Both outputs are cleared first so an earlier choice does not carry over when the box is
    // unticked or no type is selected.
    dialog_.PrintToFile = dialog_.PrintToArchive = false;
    if ((dialog_.AllowPrintToFile || dialog_.AllowPrintToArchive) && cbxPrintToFile->Checked()) {
        if (const TppCustomPrintDialog::FileType* type = SelectedFileType()) {
            // The stored name gets the extension, matching the name ValidateFile checked for an
            // existing file.
            StoreFileName(PrintDialogWithExtension(edtPrintToFileName->Text().trimmed(), type->defaultExtension));
            dialog_.DeviceType = type->deviceName;
            dialog_.PrintToArchive = type->archive;
            dialog_.PrintToFile = !type->archive;
        }
    }
    if (!PrinterReachable()) return;
    SetModalResult(mrOk);
}
