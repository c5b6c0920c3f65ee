// The dialog that edits a report's text search settings: whether search is enabled, whether the toolbar shows,
// the default text, the options and the starting page. TppCustomTextSearchSettingsDialog is the abstract class the
// engine creates it through; TppTextSearchSettingsWindow is its window.
#pragma once

#include "reportengine/dialogs/ppFormWindow.h"

class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPanel;
class TRadioButton;
class TppTextSearchSettings;

class TppCustomTextSearchSettingsDialog : public TppEngineForm {
    REPORTENGINE_CLASS(TppCustomTextSearchSettingsDialog)
public:
    explicit TppCustomTextSearchSettingsDialog(reportengine::EngineComponent* owner) : TppEngineForm(owner) {}

protected:
    ~TppCustomTextSearchSettingsDialog() override = default;
};

class TppTextSearchSettingsWindow : public TppForm {
public:
    explicit TppTextSearchSettingsWindow(TppCustomTextSearchSettingsDialog& dialog);

    TCheckBox* cbxEnabled;
    TPanel* Bevel1;
    TCheckBox* cbxShowSearchToolbar;
    TLabel* lblSearchString;
    TEdit* edtSearchString;
    TCheckBox* cbxCaseSensitive;
    TCheckBox* cbxWholeWord;
    TCheckBox* cbxShowAll;
    // The starting page: from the first page (index 0) or from the current one (index 1).
    TGroupBox* rdgStartingPage;
    TRadioButton* rdbFirstPage;
    TRadioButton* rdbCurrentPage;
    TButton* btnOK;
    TButton* btnCancel;

    void FormCreate();
    void FormClose();
    void btnOKClick();
    void btnCancelClick();
    void cbxEnabledClick();
    // The settings being edited: the report's own.
    TppTextSearchSettings* Settings() const { return settings_; }

protected:
    void LanguageChanged() override;
    void ReportChanged() override;

private:
    void EnableControls();
    // The window's place and size in the engine's settings store: read when the window gets its report (the
    // centred place and the designed size when none is kept), written when it closes.
    void ReadPosition();
    void WritePosition();
    // With OK, the controls go into the report's settings.
    void CommitSettings();

    TppTextSearchSettings* settings_ = nullptr;
    bool commit_ = false;
    bool enabled_ = true;
};

class TppTextSearchSettingsDialog
    : public TppWindowedForm<TppCustomTextSearchSettingsDialog, TppTextSearchSettingsWindow> {
    REPORTENGINE_CLASS(TppTextSearchSettingsDialog)
public:
    explicit TppTextSearchSettingsDialog(reportengine::EngineComponent* owner) : TppWindowedForm(owner) {}

protected:
    ~TppTextSearchSettingsDialog() override = default;
};
