// The template dialogs: TppTemplateDialog picks the name of a template stored in a database, for opening or
// saving; TppTemplateErrorDialog reports an error met while a template is read and lets the user ignore it,
// ignore the rest of the load's errors or cancel the load. Their windows are TppTemplateDialogWindow and
// TppTemplateErrorDialogWindow.
#pragma once

#include "reportengine/core/ppTemplate.h"
#include "reportengine/dialogs/ppFormWindow.h"

class TButton;
class TEdit;
class TLabel;
class TListBox;
class TPanel;

class TppTemplateDialogWindow : public TppForm {
public:
    explicit TppTemplateDialogWindow(TppCustomTemplateDialog& dialog);

    TPanel* hdrList;
    TListBox* lbxTemplates;
    TLabel* lblTemplateName;
    TEdit* edtTemplateName;
    TButton* btnOK;
    TButton* btnCancel;

protected:
    // Fills the list from the pipeline and sets the captions of the mode.
    void Activate() override;

private:
    void lbxTemplatesClick();
    void lbxTemplatesDblClick();
    void FormCloseQuery(bool& canClose);
    bool TemplateExists(const QString& name) const;

    TppCustomTemplateDialog& dialog_;
};

class TppTemplateDialog : public TppWindowedForm<TppCustomTemplateDialog, TppTemplateDialogWindow> {
    REPORTENGINE_CLASS(TppTemplateDialog)
public:
    explicit TppTemplateDialog(reportengine::EngineComponent* owner) : TppWindowedForm(owner) {}
    QString TemplateName() const override;
    void SetTemplateName(const QString& value) override;
    QStringList TemplateNames() const override;
    void SetTemplateNames(const QStringList& value) override;

protected:
    ~TppTemplateDialog() override = default;
};

class TppTemplateErrorDialogWindow : public TppForm {
public:
    explicit TppTemplateErrorDialogWindow(TppCustomTemplateErrorDialog& dialog);

    TPanel* Bevel1;
    TLabel* lblMessage;
    TButton* btnIgnore;
    TButton* btnCancel;
    TButton* btnIgnoreAll;

protected:
    void LanguageChanged() override;
};

class TppTemplateErrorDialog : public TppWindowedForm<TppCustomTemplateErrorDialog, TppTemplateErrorDialogWindow> {
    REPORTENGINE_CLASS(TppTemplateErrorDialog)
public:
    explicit TppTemplateErrorDialog(reportengine::EngineComponent* owner) : TppWindowedForm(owner) {}
    QString Message() const override;
    void SetMessage(const QString& value) override;

protected:
    ~TppTemplateErrorDialog() override = default;
};
