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

namespace {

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

TppTemplateDialog::TppTemplateDialog(QWidget* owner) : TppForm(owner) {
    ui::DescribeForm(*this, {"ppTemplateDialog", "Open", bsDialog, poScreenCenter, 419, 265},
                     {
                         // name              class       parent left top width height caption  properties
                         {"hdrList", "TPanel", "", 6, 5, 406, 18, "Name", "Alignment=taLeftJustify"},
                         {"lbxTemplates", "TListBox", "", 6, 23, 406, 166, "", "Sorted=True"},
                         {"lblTemplateName", "TLabel", "", 9, 207, 28, 13, "Name"},
                         {"edtTemplateName", "TEdit", "", 56, 204, 257, 21},
                         {"btnOK", "TButton", "", 337, 203, 75, 23, "&Open", "Default=True; ModalResult=mrOk"},
                         {"btnCancel", "TButton", "", 337, 233, 75, 23, "Cancel", "Cancel=True; ModalResult=mrCancel"},
                     });
    hdrList = Find<TPanel>("hdrList");
    lbxTemplates = Find<TListBox>("lbxTemplates");
    lblTemplateName = Find<TLabel>("lblTemplateName");
    edtTemplateName = Find<TEdit>("edtTemplateName");
    btnOK = Find<TButton>("btnOK");
    btnCancel = Find<TButton>("btnCancel");
    lbxTemplates->OnClick = [this](QObject*) { lbxTemplatesClick(); };
    lbxTemplates->OnDblClick = [this](QObject*) { lbxTemplatesDblClick(); };
    OnCloseQuery = [this](QObject*, bool& canClose) {
        FormCloseQuery(canClose);
        ui::Fire(CloseNotify, this);
    };
    Loaded();
}

QString TppTemplateDialog::TemplateName() const { return edtTemplateName->Text(); }

void TppTemplateDialog::SetTemplateName(const QString& value) { edtTemplateName->SetText(value); }

QStringList TppTemplateDialog::TemplateNames() const { return lbxTemplates->Items().ToStringList(); }

void TppTemplateDialog::SetTemplateNames(const QStringList& value) {
    lbxTemplates->Items().Clear();
    for (const QString& name : value) lbxTemplates->Items().Add(name);
}

void TppTemplateDialog::Activate() {
    TppForm::Activate();
    if (dataPipeline_) {
        if (!dataPipeline_->Active()) dataPipeline_->Open();
        lbxTemplates->Items().Clear();
        dataPipeline_->First();
        while (!dataPipeline_->GetEOF()) {
            lbxTemplates->Items().Add(dataPipeline_->GetFieldAsString(NameField));
            dataPipeline_->Next();
        }
    }
    edtTemplateName->SelectAll();
    if (DialogMode == Open) {
        SetCaption(EngineText(kTextOpenCaption));
        btnOK->SetCaption(EngineText(kTextOpenButton));
    } else {
        SetCaption(EngineText(kTextSaveCaption) + u' ' + TemplateName() + u' ' + EngineText(kTextAs));
        btnOK->SetCaption(EngineText(kTextSaveButton));
    }
    btnCancel->SetCaption(EngineText(kTextCancel));
    hdrList->SetCaption(EngineText(kTextName));
    lblTemplateName->SetCaption(EngineText(kTextName));
    SetActiveControl(edtTemplateName);
}

void TppTemplateDialog::lbxTemplatesClick() {
    const int index = lbxTemplates->ItemIndex();
    if (index >= 0) edtTemplateName->SetText(lbxTemplates->Items().Get(index));
}

void TppTemplateDialog::lbxTemplatesDblClick() {
    lbxTemplatesClick();
    btnOK->Click();
}

bool TppTemplateDialog::TemplateExists(const QString& name) const {
    return dataPipeline_ && dataPipeline_->Locate(NameField, name, loCaseInsensitive);
}

void TppTemplateDialog::FormCloseQuery(bool& canClose) {
    if (ModalResult() == mrCancel) return;
    const QString name = TemplateName();
    canClose = !name.isEmpty() && (DialogMode == Open ? TemplateExists(name) : !TemplateExists(name));
    if (canClose) return;
    if (DialogMode == Save) {
        const QString question =
            EngineTextFormat(kTextExists, {name}) + QStringLiteral("\r\n\r\n") + EngineText(kTextReplace);
        canClose = MessageDlg(question, mtWarning, {mbYes, mbNo}) == mrYes;
    } else {
        MessageDlg(EngineText(kTextRecordNotFound) + u' ' + name, mtWarning, {mbOK});
    }
}

// ---- TppTemplateErrorDialog

TppTemplateErrorDialog::TppTemplateErrorDialog(QWidget* owner) : TppForm(owner) {
    ui::DescribeForm(
        *this, {"ppTemplateErrorDialog", "Error Reading Template", bsDialog, poScreenCenter, 307, 121},
        {
            // name          class      parent left top width height caption  properties
            {"Bevel1", "TPanel", "", 7, 8, 295, 77, ""},
            {"lblMessage", "TLabel", "Bevel1", 7, 5, 280, 66, "lblMessage", "AutoSize=False; WordWrap=True"},
            {"btnIgnore", "TButton", "", 25, 94, 85, 23, "&Ignore", "Default=True; ModalResult=mrIgnore"},
            {"btnCancel", "TButton", "", 116, 94, 85, 23, "Cancel", "Cancel=True; ModalResult=mrCancel"},
            {"btnIgnoreAll", "TButton", "", 207, 94, 85, 23, "Ignore &All", "ModalResult=mrAll"},
        });
    Bevel1 = Find<TPanel>("Bevel1");
    lblMessage = Find<TLabel>("lblMessage");
    btnIgnore = Find<TButton>("btnIgnore");
    btnCancel = Find<TButton>("btnCancel");
    btnIgnoreAll = Find<TButton>("btnIgnoreAll");
    Loaded();
    LanguageChanged();
}

QString TppTemplateErrorDialog::Message() const { return lblMessage->Caption(); }

void TppTemplateErrorDialog::SetMessage(const QString& value) { lblMessage->SetCaption(value); }

void TppTemplateErrorDialog::LanguageChanged() {
    SetCaption(EngineText(kTextErrorCaption));
    btnIgnore->SetCaption(EngineText(kTextIgnore));
    btnCancel->SetCaption(EngineText(kTextCancel));
    btnIgnoreAll->SetCaption(EngineText(kTextIgnoreAll));
}

// ---- the engine's side

namespace {

struct TemplateDialogRegistration {
    TemplateDialogRegistration() {
        RegisterFormClass(TppCustomTemplateDialog::StaticClass(), TppTemplateDialogForm::StaticClass());
        RegisterFormClass(TppCustomTemplateErrorDialog::StaticClass(), TppTemplateErrorDialogForm::StaticClass());
    }
    ~TemplateDialogRegistration() {
        UnregisterFormClass(&TppCustomTemplateDialog::StaticClass());
        UnregisterFormClass(&TppCustomTemplateErrorDialog::StaticClass());
    }
};
const TemplateDialogRegistration templateDialogRegistration;

}  // namespace

const reportengine::EngineClass& TppTemplateDialogForm::StaticClass() {
    static const reportengine::EngineClass& cls = []() -> const reportengine::EngineClass& {
        static reportengine::EngineClass info(QStringLiteral("TppTemplateDialog"),
                                              &TppCustomTemplateDialog::StaticClass());
        reportengine::ClassBuilder<TppTemplateDialogForm>(info).Creatable();
        return info;
    }();
    return cls;
}

TppTemplateDialogForm::TppTemplateDialogForm(reportengine::EngineComponent* owner)
    : TppCustomTemplateDialog(owner), window_(std::make_unique<TppTemplateDialog>()) {}

QString TppTemplateDialogForm::TemplateName() const { return window_->TemplateName(); }
void TppTemplateDialogForm::SetTemplateName(const QString& value) { window_->SetTemplateName(value); }
QStringList TppTemplateDialogForm::TemplateNames() const { return window_->TemplateNames(); }
void TppTemplateDialogForm::SetTemplateNames(const QStringList& value) { window_->SetTemplateNames(value); }

void TppTemplateDialogForm::SetDataPipeline(TppDataPipeline* value) {
    TppCustomTemplateDialog::SetDataPipeline(value);
    window_->SetDataPipeline(value);
}

void TppTemplateDialogForm::Show() {
    window_->NameField = NameField;
    window_->DialogMode = Mode;
    window_->Show();
}

int TppTemplateDialogForm::ShowModal() {
    window_->NameField = NameField;
    window_->DialogMode = Mode;
    return window_->ShowModal();
}

void TppTemplateDialogForm::Close() { window_->Close(); }
void TppTemplateDialogForm::SetModalResult(int result) { window_->SetModalResult(result); }
void TppTemplateDialogForm::LanguageChanged() { window_->SetLanguageIndex(LanguageIndex()); }

const reportengine::EngineClass& TppTemplateErrorDialogForm::StaticClass() {
    static const reportengine::EngineClass& cls = []() -> const reportengine::EngineClass& {
        static reportengine::EngineClass info(QStringLiteral("TppTemplateErrorDialog"),
                                              &TppCustomTemplateErrorDialog::StaticClass());
        reportengine::ClassBuilder<TppTemplateErrorDialogForm>(info).Creatable();
        return info;
    }();
    return cls;
}

TppTemplateErrorDialogForm::TppTemplateErrorDialogForm(reportengine::EngineComponent* owner)
    : TppCustomTemplateErrorDialog(owner), window_(std::make_unique<TppTemplateErrorDialog>()) {}

void TppTemplateErrorDialogForm::Show() { window_->Show(); }
int TppTemplateErrorDialogForm::ShowModal() { return window_->ShowModal(); }
void TppTemplateErrorDialogForm::Close() { window_->Close(); }
void TppTemplateErrorDialogForm::SetModalResult(int result) { window_->SetModalResult(result); }
void TppTemplateErrorDialogForm::LanguageChanged() { window_->SetLanguageIndex(LanguageIndex()); }
