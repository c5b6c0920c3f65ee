// The registrations of the text search classes, undone in reverse.
#include "reportengine/viewer/ppTextSearchRegistration.h"

#include "reportengine/core/ppDrwCmdRichText.h"
#include "reportengine/viewer/ppTextSearchEngine.h"
#include "reportengine/viewer/ppTextSearchHighlight.h"
#include "reportengine/viewer/ppTextSearchPreview.h"
#include "reportengine/viewer/ppTextSearchSettingsDialog.h"
#include "reportengine/viewer/ppTextSearchToolbox.h"

namespace {

// A function-local static is built on first call and kept until program end, so the pointer
// registered below stays valid.
const TppTextSearchToolbox& StandardToolbox() {
    static const TppTextSearchToolbox toolbox;
    return toolbox;
}

}  // namespace

// The destructor undoes each registration here in reverse order: the preview factory, the dialog
// class, the rich text engine, the two highlighters and the toolbox.
TppTextSearchRegistration::TppTextSearchRegistration() {
    TppPreviewPlugIn::RegisterSearchPreview(
        [](TppCustomPreview& preview) { return std::make_unique<TppTextSearchPreview>(preview); });
    RegisterFormClass(TppCustomTextSearchSettingsDialog::StaticClass(), TppTextSearchSettingsDialog::StaticClass());
    TppTextSearchEngineRegistry::Register(&TppTextSearchEngineClass::Of<TppTextSearchRichTextEngine>());
    TppTextSearchDrawCommandHighlightRegistry::Register(TppDrawText::StaticClass(),
                                                        TppTextSearchSelectionHighlighter::StaticClass());
    TppTextSearchDrawCommandHighlightRegistry::Register(TppDrawRichText::StaticClass(),
                                                        TppTextSearchRichTextHighlighter::StaticClass());
    TppTextSearchToolboxRegistry::Register(&StandardToolbox());
}

TppTextSearchRegistration::~TppTextSearchRegistration() {
    TppTextSearchToolboxRegistry::UnRegister();
    TppTextSearchDrawCommandHighlightRegistry::UnRegister(TppDrawRichText::StaticClass(),
                                                          TppTextSearchRichTextHighlighter::StaticClass());
    TppTextSearchDrawCommandHighlightRegistry::UnRegister(TppDrawText::StaticClass(),
                                                          TppTextSearchSelectionHighlighter::StaticClass());
    // Highlighter objects are freed only after both mappings are removed.
    TppTextSearchDrawCommandHighlightRegistry::FreeHighlighters();
    TppTextSearchEngineRegistry::UnRegister(&TppTextSearchEngineClass::Of<TppTextSearchRichTextEngine>());
    // The base dialog class is unregistered only while it still maps to this dialog, so a class
    // registered in its place by other code is left alone.
    if (FindFormClass(TppCustomTextSearchSettingsDialog::StaticClass()) == &TppTextSearchSettingsDialog::StaticClass())
        UnregisterFormClass(&TppCustomTextSearchSettingsDialog::StaticClass());
    TppPreviewPlugIn::UnregisterSearchPreview();
}
