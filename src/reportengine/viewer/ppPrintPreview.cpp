// The standard preview: status bar and plug-in made with the window, the plug-in's close closes the window, the
// window frees itself once closed, and the unit's registration for the abstract previewer.
#include "reportengine/viewer/ppPrintPreview.h"

#include "platform/ui/Bars.h"
#include "reportengine/core/ppProd.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/viewer/ppPreview.h"
#include "reportengine/viewer/ppPreviewPlugIn.h"
#include "reportengine/viewer/ppViewr.h"

// Loaded is called last, after the create, close and key handlers are set, so any of these events
// it raises already reaches them.
TppPrintPreviewWindow::TppPrintPreviewWindow(QWidget* owner) : TppForm(owner) {
    setObjectName(QStringLiteral("ppPrintPreview"));
    SetCaption(QStringLiteral("Print Preview"));
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPointSize(8);
    setFont(formFont);
    SetPosition(poScreenCenter);
    SetClientWidth(640);
    SetClientHeight(480);
    OnCreate = [this](QObject*) { FormCreate(); };
    OnClose = [this](QObject*, TCloseAction& action) { FormClose(action); };
    OnKeyDown = [this](QObject*, Word& key, TShiftState shift) { FormKeyDown(key, shift); };
    Loaded();
}

// Not through OnDestroy: the form fires that from its own destructor, when this window is already gone.
TppPrintPreviewWindow::~TppPrintPreviewWindow() { FormDestroy(); }

// The status bar is made before the plug-in and handed to it. The plug-in is made on this window,
// so its viewer lands here. The plug-in's Close action closes the window, which FormClose then
// sets to free itself.
void TppPrintPreviewWindow::FormCreate() {
    statusBar_ = new TStatusBar(this);
    statusBar_->SetName(QStringLiteral("StatusBar"));
    statusBar_->SetSimplePanel(false);
    statusBar_->AddPanel(275);
    preview_ = TppPreviewPlugIn::CreatePreviewPlugIn(*this);
    preview_->SetStatusBar(statusBar_);
    preview_->OnClose = [this] { Close(); };
}

void TppPrintPreviewWindow::FormDestroy() { preview_.reset(); }

// AfterPreview runs on every close, so the plug-in's report link is dropped before the window
// goes; caFree makes the form free itself once closed.
void TppPrintPreviewWindow::FormClose(TCloseAction& action) {
    preview_->AfterPreview();
    action = caFree;
}

void TppPrintPreviewWindow::FormKeyDown(Word& key, TShiftState shift) { preview_->KeyDown(key, shift); }

// Escape, the arrow keys, Page Up, Page Down, Home and End return false here instead of going
// through the form's dialog key handling. Every other key keeps the base behaviour.
bool TppPrintPreviewWindow::DialogKey(Word key, TShiftState shift, TControl& focused) {
    switch (key) {
        case VK_ESCAPE:
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END: return false;
        default: return TppForm::DialogKey(key, shift, focused);
    }
}

// The caption is retitled from the engine's texts, and the plug-in then retitles its own controls.
void TppPrintPreviewWindow::LanguageChanged() {
    SetCaption(EngineText(23));
    preview_->LanguageChanged();
}

TppViewer& TppPrintPreviewWindow::Viewer() const { return preview_->Viewer(); }

// The viewer gets the report before BeforePreview runs, so the plug-in starts with the report
// already set.
void TppPrintPreviewWindow::Init() {
    Viewer().SetReport(Report());
    preview_->BeforePreview();
}

// ---- the previewer

const reportengine::EngineClass& TppPrintPreview::StaticClass() {
    // Made once, on the first call, as a child of TppCustomPreviewer's class. The lambda marks it
    // creatable only that once.
    static reportengine::EngineClass cls(QStringLiteral("TppPrintPreview"), &TppCustomPreviewer::StaticClass());
    static const bool made = [] {
        reportengine::ClassBuilder<TppPrintPreview>(cls).Creatable();
        return true;
    }();
    (void)made;
    return cls;
}

// Gives null while there is no form window; SetWindowState and Init below do nothing in that case.
IppPreviewViewer* TppPrintPreview::Viewer() const { return FormWindow() ? &FormWindow()->Viewer() : nullptr; }

void TppPrintPreview::SetWindowState(TWindowState state) {
    if (FormWindow()) FormWindow()->SetWindowState(state);
}

void TppPrintPreview::Init() {
    if (FormWindow()) FormWindow()->Init();
}

// The result is kept before Free, because the previewer frees itself after a modal show; the
// caller must not use it once this returns.
int TppPrintPreview::ShowModal() {
    const int result = TppWindowedForm::ShowModal();
    Free();
    return result;
}

namespace {

// The engine's own registration; a program that registers its own preview replaces it.
struct PrintPreviewRegistration {
    // Registered while statics are made. On teardown, it unregisters only if the slot still holds
    // this class, so a previewer the program registered instead stays in place.
    PrintPreviewRegistration() { RegisterFormClass(TppCustomPreviewer::StaticClass(), TppPrintPreview::StaticClass()); }
    ~PrintPreviewRegistration() {
        if (FindFormClass(TppCustomPreviewer::StaticClass()) == &TppPrintPreview::StaticClass())
            UnregisterFormClass(&TppCustomPreviewer::StaticClass());
    }
};
const PrintPreviewRegistration registration;

}  // namespace
