// The template dialogs: the list of template names read from the pipeline, the name checks of the close
// query, and the read-error dialog's three answers.
#include "reportengine/dialogs/ppTmplDlg.h"

#include "platform/db/DbTypes.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"

using reportengine::EngineClass;

namespace {

// The Mode value that means opening; Activate and FormCloseQuery treat any other Mode as saving.
constexpr int kTemplateDialogOpen = 0;
// Text ids handed to EngineText and EngineTextFormat for the captions, buttons and warnings below.
constexpr qint32 kTextCancel = 5;
constexpr qint32 kTextAs = 38;
constexpr qint32 kTextName = 39;
constexpr qint32 kTextRecordNotFound = 45;
constexpr qint32 kTextOpenButton = 134;
constexpr qint32 kTextSaveButton = 138;
constexpr qint32 kTextOpenCaption = 361;
constexpr qint32 kTextSaveCaption = 362;
constexpr qint32 kTextIgnore = 416;
constexpr qint32 kTextIgnoreAll = 417;
constexpr qint32 kTextErrorCaption = 418;
constexpr qint32 kTextReplace = 494;
constexpr qint32 kTextExists = 523;

}  // namespace

// ---- TppTemplateDialog

const EngineClass& TppTemplateDialog::StaticClass() {
    // The class object is built on the first call only, with the custom template dialog's class as
    // its parent.
    static EngineClass cls(QStringLiteral("TppTemplateDialog"), &TppCustomTemplateDialog::StaticClass());
    // A function-local static is initialized only once, so this immediately run lambda registers
    // the class as creatable exactly one time; made exists only to hold that run.
    static const bool made = [] {
        reportengine::ClassBuilder<TppTemplateDialog>(cls).Creatable();
        return true;
    }();
    (void)made;
    return cls;
}

TppTemplateDialogWindow::TppTemplateDialogWindow(TppCustomTemplateDialog& dialog) : dialog_(dialog) {
    ui::DescribeForm(
        *this, {"ppTemplateDialog", "Open", bsDialog, poScreenCenter, 419, 265},
        {
            // name              class       parent left top width height caption  properties
            {FORM_MEMBER(hdrList), "TPanel", "", 6, 5, 406, 18, "Name", "Alignment=taLeftJustify"},
            {FORM_MEMBER(lbxTemplates), "TListBox", "", 6, 23, 406, 166, "", "Sorted=True"},
            {FORM_MEMBER(lblTemplateName), "TLabel", "", 9, 207, 28, 13, "Name"},
            {FORM_MEMBER(edtTemplateName), "TEdit", "", 56, 204, 257, 21},
            {FORM_MEMBER(btnOK), "TButton", "", 337, 203, 75, 23, "&Open", "Default=True; ModalResult=mrOk"},
            {FORM_MEMBER(btnCancel), "TButton", "", 337, 233, 75, 23, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    // The handlers dereference the controls, so they are wired only after DescribeForm has filled
    // in the members.
    lbxTemplates->OnClick = [this](QObject*) { lbxTemplatesClick(); };
    lbxTemplates->OnDblClick = [this](QObject*) { lbxTemplatesDblClick(); };
    // CloseNotify fires on every close query, whether or not FormCloseQuery let the form close.
    OnCloseQuery = [this](QObject*, bool& canClose) {
        FormCloseQuery(canClose);
        ui::Fire(CloseNotify, this);
    };
    Loaded();
}

void TppTemplateDialogWindow::Activate() {
    TppForm::Activate();
    // Each activation clears the list and rereads the pipeline from its first record to its end,
    // opening it if needed, so entries do not pile up; the list's Sorted setting orders them. With
    // no pipeline, the list keeps whatever SetTemplateNames put in. The pipeline is left at its
    // end.
    if (TppDataPipeline* pipeline = dialog_.DataPipeline()) {
        if (!pipeline->Active()) pipeline->Open();
        lbxTemplates->Items().Clear();
        pipeline->First();
        while (!pipeline->GetEOF()) {
            lbxTemplates->Items().Add(pipeline->GetFieldAsString(dialog_.NameField));
            pipeline->Next();
        }
    }
    edtTemplateName->SelectAll();
    if (dialog_.Mode == kTemplateDialogOpen) {
        SetCaption(EngineText(kTextOpenCaption));
        btnOK->SetCaption(EngineText(kTextOpenButton));
    } else {
        // In save mode the caption carries the name that is in the edit at activation time,
        // between the save caption text and the "as" text.
        SetCaption(EngineText(kTextSaveCaption) + u' ' + edtTemplateName->Text() + u' ' + EngineText(kTextAs));
        btnOK->SetCaption(EngineText(kTextSaveButton));
    }
    btnCancel->SetCaption(EngineText(kTextCancel));
    hdrList->SetCaption(EngineText(kTextName));
    lblTemplateName->SetCaption(EngineText(kTextName));
    SetActiveControl(edtTemplateName);
}

void TppTemplateDialogWindow::lbxTemplatesClick() {
    const int index = lbxTemplates->ItemIndex();
    // ItemIndex is -1 when nothing is selected, and the edit is then left alone.
    if (index >= 0) edtTemplateName->SetText(lbxTemplates->Items().Get(index));
}

void TppTemplateDialogWindow::lbxTemplatesDblClick() {
    // The clicked name is copied first, so the OK press that follows checks that name.
    lbxTemplatesClick();
    btnOK->Click();
}

bool TppTemplateDialogWindow::TemplateExists(const QString& name) const {
    TppDataPipeline* pipeline = dialog_.DataPipeline();
    // Matching ignores case, so "invoice" finds "Invoice". Without a pipeline, no name exists.
    return pipeline && pipeline->Locate(dialog_.NameField, name, loCaseInsensitive);
}

void TppTemplateDialogWindow::FormCloseQuery(bool& canClose) {
    // Cancel closes without any check and leaves canClose as the caller passed it.
    if (ModalResult() == mrCancel) return;
    const QString name = edtTemplateName->Text();
    const bool opening = dialog_.Mode == kTemplateDialogOpen;
    // Opening needs an existing name and saving needs a new one. Saving "Report" when "report" is
    // stored fails this test and asks whether to replace, and a Yes closes the form. An empty name
    // never passes: it meets the not-found warning when opening and the replace question when
    // saving.
    canClose = !name.isEmpty() && (opening ? TemplateExists(name) : !TemplateExists(name));
    if (canClose) return;
    if (!opening) {
        const QString question =
            EngineTextFormat(kTextExists, {name}) + QStringLiteral("\r\n\r\n") + EngineText(kTextReplace);
        canClose = MessageDlg(question, mtWarning, {mbYes, mbNo}) == mrYes;
    } else {
        MessageDlg(EngineText(kTextRecordNotFound) + u' ' + name, mtWarning, {mbOK});
    }
}

QString TppTemplateDialog::TemplateName() const {
    // With no window yet the name reads empty, and SetTemplateName does nothing.
    return FormWindow() ? FormWindow()->edtTemplateName->Text() : QString();
}

void TppTemplateDialog::SetTemplateName(const QString& value) {
    if (FormWindow()) FormWindow()->edtTemplateName->SetText(value);
}

QStringList TppTemplateDialog::TemplateNames() const {
    return FormWindow() ? FormWindow()->lbxTemplates->Items().ToStringList() : QStringList();
}

void TppTemplateDialog::SetTemplateNames(const QStringList& value) {
    if (!FormWindow()) return;
    TStrings& items = FormWindow()->lbxTemplates->Items();
    // The items are replaced. The list's sorting reorders them, and the next Activate with a
    // pipeline replaces them again.
    items.Clear();
    for (const QString& name : value) items.Add(name);
}

// ---- TppTemplateErrorDialog

const EngineClass& TppTemplateErrorDialog::StaticClass() {
    static EngineClass cls(QStringLiteral("TppTemplateErrorDialog"), &TppCustomTemplateErrorDialog::StaticClass());
    static const bool made = [] {
        reportengine::ClassBuilder<TppTemplateErrorDialog>(cls).Creatable();
        return true;
    }();
    (void)made;
    return cls;
}

// The dialog argument is not used; the message arrives only through SetMessage.
TppTemplateErrorDialogWindow::TppTemplateErrorDialogWindow(TppCustomTemplateErrorDialog&) {
    ui::DescribeForm(
        *this, {"ppTemplateErrorDialog", "Error Reading Template", bsDialog, poScreenCenter, 307, 121},
        {
            // name          class      parent left top width height caption  properties
            {FORM_MEMBER(Bevel1), "TPanel", "", 7, 8, 295, 77, ""},
            {FORM_MEMBER(lblMessage), "TLabel", "Bevel1", 7, 5, 280, 66, "lblMessage", "AutoSize=False; WordWrap=True"},
            {FORM_MEMBER(btnIgnore), "TButton", "", 25, 94, 85, 23, "&Ignore", "Default=True; ModalResult=mrIgnore"},
            {FORM_MEMBER(btnCancel), "TButton", "", 116, 94, 85, 23, "Cancel", "Cancel=True; ModalResult=mrCancel"},
            {FORM_MEMBER(btnIgnoreAll), "TButton", "", 207, 94, 85, 23, "Ignore &All", "ModalResult=mrAll"},
        });
    Loaded();
    // Runs after Loaded so the engine texts replace the captions DescribeForm set. The three
    // buttons close with mrIgnore, mrCancel and mrAll as their modal results.
    LanguageChanged();
}

QString TppTemplateErrorDialog::Message() const {
    // Before SetMessage, the label still shows its design caption "lblMessage".
    return FormWindow() ? FormWindow()->lblMessage->Caption() : QString();
}

void TppTemplateErrorDialog::SetMessage(const QString& value) {
    if (FormWindow()) FormWindow()->lblMessage->SetCaption(value);
}

void TppTemplateErrorDialogWindow::LanguageChanged() {
    SetCaption(EngineText(kTextErrorCaption));
    btnIgnore->SetCaption(EngineText(kTextIgnore));
    btnCancel->SetCaption(EngineText(kTextCancel));
    btnIgnoreAll->SetCaption(EngineText(kTextIgnoreAll));
}
