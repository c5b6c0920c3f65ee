// The template dialogs: TppTemplateDialog picks the name of a template stored in a database, for opening or
// saving; TppTemplateErrorDialog reports an error met while a template is read and lets the user ignore it,
// ignore the rest of the load's errors or cancel the load.
#pragma once

#include "reportengine/core/ppTmplat.h"
#include "reportengine/dialogs/ppForms.h"

#include <memory>

class TButton;
class TEdit;
class TLabel;
class TListBox;
class TPanel;
class TppDataPipeline;

class TppTemplateDialog : public TppForm {
public:
    enum Mode { Open = 0, Save = 1 };

    explicit TppTemplateDialog(QWidget* owner = nullptr);

    QString TemplateName() const;
    void SetTemplateName(const QString& value);
    QStringList TemplateNames() const;
    void SetTemplateNames(const QStringList& value);
    TppDataPipeline* DataPipeline() const { return dataPipeline_; }
    void SetDataPipeline(TppDataPipeline* value) { dataPipeline_ = value; }
    // The field whose values are the templates' names.
    QString NameField;
    int DialogMode = Open;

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

    TppDataPipeline* dataPipeline_ = nullptr;
};

class TppTemplateErrorDialog : public TppForm {
public:
    explicit TppTemplateErrorDialog(QWidget* owner = nullptr);

    QString Message() const;
    void SetMessage(const QString& value);

    TPanel* Bevel1;
    TLabel* lblMessage;
    TButton* btnIgnore;
    TButton* btnCancel;
    TButton* btnIgnoreAll;

protected:
    void LanguageChanged() override;
};

// The engine's side of the two dialogs, registered for the engine's abstract template dialog classes: each
// drives its window through the engine form's operations.
class TppTemplateDialogForm : public TppCustomTemplateDialog {
    REPORTENGINE_CLASS(TppTemplateDialogForm)
public:
    explicit TppTemplateDialogForm(reportengine::EngineComponent* owner);
    TppTemplateDialog& Window() { return *window_; }
    QString TemplateName() const override;
    void SetTemplateName(const QString& value) override;
    QStringList TemplateNames() const override;
    void SetTemplateNames(const QStringList& value) override;
    void SetDataPipeline(TppDataPipeline* value) override;
    void Show() override;
    int ShowModal() override;
    void Close() override;
    void SetModalResult(int result) override;
    void LanguageChanged() override;

protected:
    ~TppTemplateDialogForm() override = default;

private:
    std::unique_ptr<TppTemplateDialog> window_;
};

class TppTemplateErrorDialogForm : public TppCustomTemplateErrorDialog {
    REPORTENGINE_CLASS(TppTemplateErrorDialogForm)
public:
    explicit TppTemplateErrorDialogForm(reportengine::EngineComponent* owner);
    TppTemplateErrorDialog& Window() { return *window_; }
    QString Message() const override { return window_->Message(); }
    void SetMessage(const QString& value) override { window_->SetMessage(value); }
    void Show() override;
    int ShowModal() override;
    void Close() override;
    void SetModalResult(int result) override;
    void LanguageChanged() override;

protected:
    ~TppTemplateErrorDialogForm() override = default;

private:
    std::unique_ptr<TppTemplateErrorDialog> window_;
};
