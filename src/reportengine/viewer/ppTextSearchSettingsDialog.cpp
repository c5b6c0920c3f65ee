// The text search settings dialog: its controls, loaded from the report's settings and written back on OK, and its
// place and size kept in the engine's settings store.
#include "reportengine/viewer/ppTextSearchSettingsDialog.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "reportengine/core/ppIniStorage.h"
#include "reportengine/core/ppProd.h"
#include "reportengine/core/ppTextSearchSettings.h"
#include "reportengine/core/ppTypesTexts.h"

#include <algorithm>

using reportengine::EngineClass;

namespace {

// Where the dialog keeps its place and size in the engine's settings store; sizes in design pixels.
const QString kPositionSection = QStringLiteral("TextSearchSettingsDialog");

}  // namespace

// This is the base class, with TppEngineForm as parent. Only the concrete dialog below is made
// creatable.
const EngineClass& TppCustomTextSearchSettingsDialog::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppCustomTextSearchSettingsDialog"), &TppEngineForm::StaticClass());
    return cls;
}

const EngineClass& TppTextSearchSettingsDialog::StaticClass() {
    static EngineClass cls(QStringLiteral("TppTextSearchSettingsDialog"),
                           &TppCustomTextSearchSettingsDialog::StaticClass());
    // The lambda runs once, however often StaticClass is called, so the class is set up as
    // creatable a single time.
    static const bool made = [] {
        reportengine::ClassBuilder<TppTextSearchSettingsDialog>(cls).Creatable();
        return true;
    }();
    (void)made;
    return cls;
}

TppTextSearchSettingsWindow::TppTextSearchSettingsWindow(TppCustomTextSearchSettingsDialog&) {
    // The form is 346 by 318 and centred. Option controls are placed relative to the Bevel1 panel,
    // and the radio buttons relative to their group box.
    ui::DescribeForm(
        *this, {"ppTextSearchSettingsDialog", "Text Search Settings", bsDialog, poScreenCenter, 346, 318},
        {
            // name                  class           parent             left top width height caption
            {FORM_MEMBER(cbxEnabled), "TCheckBox", "", 10, 8, 320, 21, "Enabled"},
            {FORM_MEMBER(Bevel1), "TPanel", "", 10, 34, 326, 236, ""},
            {FORM_MEMBER(cbxShowSearchToolbar), "TCheckBox", "Bevel1", 10, 8, 306, 21, "Show Search Toolbar"},
            {FORM_MEMBER(lblSearchString), "TLabel", "Bevel1", 10, 34, 306, 18, "Default Search String"},
            {FORM_MEMBER(edtSearchString), "TEdit", "Bevel1", 10, 54, 306, 24},
            {FORM_MEMBER(cbxCaseSensitive), "TCheckBox", "Bevel1", 10, 86, 306, 21, "Case Sensitive"},
            {FORM_MEMBER(cbxWholeWord), "TCheckBox", "Bevel1", 10, 110, 306, 21, "Match Whole Word"},
            {FORM_MEMBER(cbxShowAll), "TCheckBox", "Bevel1", 10, 134, 306, 21, "Show All"},
            {FORM_MEMBER(rdgStartingPage), "TGroupBox", "Bevel1", 10, 160, 306, 68, "Starting Page"},
            {FORM_MEMBER(rdbFirstPage), "TRadioButton", "rdgStartingPage", 10, 20, 288, 21, "Search From First Page"},
            {FORM_MEMBER(rdbCurrentPage), "TRadioButton", "rdgStartingPage", 10, 42, 288, 21,
             "Search From Current Page"},
            {FORM_MEMBER(btnOK), "TButton", "", 180, 282, 75, 27, "OK", "Default=True"},
            {FORM_MEMBER(btnCancel), "TButton", "", 261, 282, 75, 27, "Cancel", "Cancel=True"},
        });
    Bevel1->SetBevelOuter(bvLowered);
    cbxEnabled->OnClick = [this](QObject*) { cbxEnabledClick(); };
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
    btnCancel->OnClick = [this](QObject*) { btnCancelClick(); };
    OnClose = [this](QObject*, TCloseAction&) { FormClose(); };
    // FormCreate leaves settings_ null, so until a report is set the edit shows engine text 1069
    // rather than a report's default string.
    FormCreate();
    Loaded();
}

void TppTextSearchSettingsWindow::FormCreate() {
    settings_ = nullptr;
    LanguageChanged();
}

void TppTextSearchSettingsWindow::LanguageChanged() {
    btnOK->SetCaption(EngineText(17));
    btnCancel->SetCaption(EngineText(5));
    cbxShowSearchToolbar->SetCaption(EngineText(1067));
    rdgStartingPage->SetCaption(EngineText(1065));
    lblSearchString->SetCaption(EngineText(1068));
    cbxCaseSensitive->SetCaption(EngineText(1063));
    cbxShowAll->SetCaption(EngineText(1062));
    cbxEnabled->SetCaption(EngineText(1066));
    cbxWholeWord->SetCaption(EngineText(1064));
    rdbFirstPage->SetCaption(EngineText(1057));
    rdbCurrentPage->SetCaption(EngineText(1056));
    // The engine text is the fallback, and a loaded report's default string replaces it.
    edtSearchString->SetText(EngineText(1069));
    if (settings_) edtSearchString->SetText(settings_->DefaultString());
}

// Reloads the controls whenever the report changes. commit_ is cleared so an earlier OK does not
// carry over. With no report or settings, the controls keep their old state and closing commits
// nothing.
void TppTextSearchSettingsWindow::ReportChanged() {
    settings_ = Report() ? Report()->TextSearchSettings() : nullptr;
    commit_ = false;
    if (!settings_) return;
    enabled_ = settings_->Enabled();
    // The handler is detached while the box is set because cbxEnabledClick flips enabled_ rather
    // than reading the box. Firing it here would leave enabled_ opposite to the setting.
    cbxEnabled->OnClick = nullptr;
    cbxEnabled->SetChecked(enabled_);
    cbxEnabled->OnClick = [this](QObject*) { cbxEnabledClick(); };
    EnableControls();
    ReadPosition();
    edtSearchString->SetText(settings_->DefaultString());
    cbxCaseSensitive->SetChecked(settings_->CaseSensitive());
    cbxShowAll->SetChecked(settings_->ShowAll());
    cbxWholeWord->SetChecked(settings_->WholeWord());
    cbxShowSearchToolbar->SetChecked(settings_->Visible());
    (settings_->SearchFromCurrentPage() ? rdbCurrentPage : rdbFirstPage)->SetChecked(true);
}

// Without a settings store the designed, centred place is kept.
void TppTextSearchSettingsWindow::ReadPosition() {
    const std::unique_ptr<TppIniStorage> store = TppIniStoragePlugIns::CreateInstance();
    if (!store) return;
    const QPoint centred = GetCenteredPosition();
    // Never smaller than designed, so that no text is cut; always on the screen, whichever screen it was left on.
    const int width = std::max(Width(), ScaleToScreen(store->ReadInteger(kPositionSection, QStringLiteral("FormWidth"),
                                                                         ScaleFromScreen(Width()))));
    const int height = std::max(
        Height(),
        ScaleToScreen(store->ReadInteger(kPositionSection, QStringLiteral("FormHeight"), ScaleFromScreen(Height()))));
    // Left and top are stored in screen pixels and default to the centred place. The bound is
    // floored at 0 so it stays valid for a form wider than the screen. For example, a 400-wide
    // form with stored left 1800 on a 1920 screen goes to 1520.
    const int left = std::clamp(store->ReadInteger(kPositionSection, QStringLiteral("FormLeft"), centred.x()), 0,
                                std::max(0, Screen->Width() - width));
    const int top = std::clamp(store->ReadInteger(kPositionSection, QStringLiteral("FormTop"), centred.y()), 0,
                               std::max(0, Screen->Height() - height));
    // poDesigned keeps the bounds set next from being centred again.
    SetPosition(poDesigned);
    SetBounds(left, top, width, height);
}

void TppTextSearchSettingsWindow::WritePosition() {
    const std::unique_ptr<TppIniStorage> store = TppIniStoragePlugIns::CreateInstance();
    if (!store) return;
    store->WriteInteger(kPositionSection, QStringLiteral("FormLeft"), Left());
    store->WriteInteger(kPositionSection, QStringLiteral("FormTop"), Top());
    // Only width and height go back to design pixels, while left and top are written as they are,
    // matching how ReadPosition reads them.
    store->WriteInteger(kPositionSection, QStringLiteral("FormWidth"), ScaleFromScreen(Width()));
    store->WriteInteger(kPositionSection, QStringLiteral("FormHeight"), ScaleFromScreen(Height()));
}

// cbxEnabled, OK and Cancel are not in the list, so they stay usable and the box can switch the
// others back on.
void TppTextSearchSettingsWindow::EnableControls() {
    for (TControl* control :
         std::initializer_list<TControl*>{edtSearchString, lblSearchString, cbxShowSearchToolbar, cbxCaseSensitive,
                                          cbxWholeWord, cbxShowAll, rdgStartingPage})
        control->SetEnabled(enabled_);
}

void TppTextSearchSettingsWindow::cbxEnabledClick() {
    enabled_ = !enabled_;
    EnableControls();
}

void TppTextSearchSettingsWindow::btnOKClick() {
    commit_ = true;
    Close();
}

void TppTextSearchSettingsWindow::btnCancelClick() {
    commit_ = false;
    Close();
}

void TppTextSearchSettingsWindow::FormClose() {
    // Settings are committed before the place is written, so a failing write does not lose them.
    // Any close other than through OK leaves commit_ false, and no settings are written.
    CommitSettings();
    // A place that cannot be kept is told, and the window closes all the same.
    try {
        WritePosition();
    } catch (const Exception& error) {
        Application->ShowException(error);
    }
}

// Writes enabled_ rather than the checkbox state. commit_ is reset at the end, so a second close
// writes nothing again.
void TppTextSearchSettingsWindow::CommitSettings() {
    if (!commit_ || !settings_) return;
    settings_->SetDefaultString(edtSearchString->Text());
    settings_->SetCaseSensitive(cbxCaseSensitive->Checked());
    settings_->SetEnabled(enabled_);
    settings_->SetShowAll(cbxShowAll->Checked());
    settings_->SetWholeWord(cbxWholeWord->Checked());
    // Through its setter: the toolbar shows only while search is enabled.
    settings_->SetVisible(cbxShowSearchToolbar->Checked());
    settings_->SetSearchFromCurrentPage(rdbCurrentPage->Checked());
    commit_ = false;
}
