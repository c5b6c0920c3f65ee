// The two class slots of the standard preview.
#include "reportengine/viewer/ppPreviewPlugIn.h"

#include "reportengine/viewer/ppPreview.h"

namespace {

// Kept as a function-local static so the slot is made on its first use, whatever order the
// program's static objects are made in; an empty function means no class is registered.
TppPreviewPlugIn::PreviewClass& PreviewClassSlot() {
    static TppPreviewPlugIn::PreviewClass slot;
    return slot;
}

TppPreviewPlugIn::SearchPreviewClass& SearchPreviewClassSlot() {
    static TppPreviewPlugIn::SearchPreviewClass slot;
    return slot;
}

}  // namespace

void TppPreviewPlugIn::Register(PreviewClass previewClass) { PreviewClassSlot() = std::move(previewClass); }

void TppPreviewPlugIn::UnRegister() { PreviewClassSlot() = nullptr; }

// A registered class wins; with the slot empty, or after UnRegister, the standard TppPreview is
// built on the owner.
std::unique_ptr<TppCustomPreview> TppPreviewPlugIn::CreatePreviewPlugIn(QWidget& owner) {
    if (PreviewClassSlot()) return PreviewClassSlot()(owner);
    return std::make_unique<TppPreview>(owner);
}

void TppPreviewPlugIn::RegisterSearchPreview(SearchPreviewClass searchPreviewClass) {
    SearchPreviewClassSlot() = std::move(searchPreviewClass);
}

void TppPreviewPlugIn::UnregisterSearchPreview() { SearchPreviewClassSlot() = nullptr; }

// Unlike the preview slot, this one has no default: with nothing registered, the preview gets no
// search panel.
std::unique_ptr<TppCustomSearchPreview> TppPreviewPlugIn::CreateSearchPreview(TppCustomPreview& preview) {
    return SearchPreviewClassSlot() ? SearchPreviewClassSlot()(preview) : nullptr;
}
