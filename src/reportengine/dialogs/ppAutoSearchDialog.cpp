// The auto-search dialog: its window, sized to the panels of the criteria, and the engine form behind it.
#include "reportengine/dialogs/ppAutoSearchDialog.h"

#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Shape.h"
#include "reportengine/core/ppProd.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/dialogs/ppAutoSearchPanels.h"

#include <algorithm>

using reportengine::EngineClass;

namespace {

// Upper limit for the width the notebook asks for; a wider notebook still gets a window only this
// wide.
constexpr int kMaxClientWidth = 1000;
// Lower limit on the client width. It equals the width the form is described with and the width of
// pnlBottom, so the bottom row keeps its designed room.
constexpr int kMinClientWidth = 438;

}  // namespace

// Registers the class once, on the first call, with TppCustomAutoSearchDialog as its base class.
// The static lambda makes the builder run only once, and later calls return the same object.
const EngineClass& TppAutoSearchDialog::StaticClass() {
    static EngineClass cls(QStringLiteral("TppAutoSearchDialog"), &TppCustomAutoSearchDialog::StaticClass());
    static const bool made = [] {
        reportengine::ClassBuilder<TppAutoSearchDialog>(cls).Creatable();
        return true;
    }();
    (void)made;
    return cls;
}

// The groups live in the window, so this returns null while there is no window.
TppAutoSearchGroups* TppAutoSearchDialog::GetAutoSearchGroups() const {
    return FormWindow() ? &FormWindow()->Groups() : nullptr;
}

// Copies the given groups into the window's own groups through Assign. Without a window the call
// does nothing.
void TppAutoSearchDialog::SetAutoSearchGroups(TppAutoSearchGroups* groups) {
    if (FormWindow()) FormWindow()->Groups().Assign(groups);
}

void TppAutoSearchDialog::CreateControls() {
    if (FormWindow()) FormWindow()->CreateControls();
}

// Rebuilds the window's groups from the fields. Panels only show them after a later
// CreateControls. Once the notebook exists, the window's CreateControls returns early, so later
// field changes get no new panels.
void TppAutoSearchDialog::SetAutoSearchFields(const std::vector<TppAutoSearchField*>& fields) {
    if (FormWindow()) FormWindow()->Groups().BuildFromFields(fields);
}

TppAutoSearchDialogWindow::TppAutoSearchDialogWindow(TppCustomAutoSearchDialog& dialog)
    : dialog_(dialog), groups_(new TppAutoSearchGroups(nullptr)) {
    // The client area is 438 x 400. The 41-pixel bottom panel is aligned to the bottom, and the
    // 170-pixel button panel is aligned to the right inside it. The label at x 18 leaves room on
    // its left for the dot.
    ui::DescribeForm(
        *this, {"ppAutoSearchDialog", "Search", bsDialog, poScreenCenter, kMinClientWidth, 400},
        {
            // name          class     parent       left top width height caption  properties
            {FORM_MEMBER(pnlBottom), "TPanel", "", 0, 359, 438, 41, "", "Align=alBottom; BevelOuter=bvNone"},
            {FORM_MEMBER(lblMandatory), "TLabel", "pnlBottom", 18, 13, 240, 13,
             "indicates that this search value is required.", ""},
            {FORM_MEMBER(pnlButtons), "TPanel", "pnlBottom", 268, 0, 170, 41, "", "Align=alRight; BevelOuter=bvNone"},
            {FORM_MEMBER(btnOK), "TButton", "pnlButtons", 8, 8, 75, 25, "OK", "Default=True"},
            {FORM_MEMBER(btnCancel), "TButton", "pnlButtons", 88, 8, 75, 25, "Cancel",
             "Cancel=True; ModalResult=mrCancel"},
        });
    // The mandatory dot is a black 5 x 7 circle at 8,16, left of the label. It has the same size
    // as the marks the panels place beside required entries.
    shpMandatory = new TShape(pnlBottom);
    shpMandatory->SetCircle(true);
    shpMandatory->Brush().Color = clBlack;
    shpMandatory->SetBounds(8, 16, 5, 7);
    // Only OK gets a handler, so that it can refuse to close. Cancel closes through its
    // ModalResult property.
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
    Loaded();
    // Runs after Loaded so that the engine texts replace the captions given in the description.
    LanguageChanged();
}

// Deleting the notebook first removes its scroll boxes, page control and menu while the window and
// the groups it refers to still exist.
TppAutoSearchDialogWindow::~TppAutoSearchDialogWindow() { notebook_.reset(); }

void TppAutoSearchDialogWindow::LanguageChanged() {
    SetCaption(EngineText(65));
    lblMandatory->SetCaption(EngineText(66));
    btnOK->SetCaption(EngineText(17));
    btnCancel->SetCaption(EngineText(5));
}

void TppAutoSearchDialogWindow::CreateControls() {
    // A second call does nothing, so the panels are built only once.
    if (notebook_) return;
    auto* report = dialog_.Report();
    // The tab menu for moving pages is offered only when there is a report and its design state
    // has the edited flag.
    notebook_ = std::make_unique<TppAutoSearchNotebook>(
        *this, *groups_, report && (report->DesignState() & reportengine::kDesignEdited));
    // The notebook's hooks are forwarded to the virtual methods, so a subclass can swap or adjust
    // panels without touching the notebook.
    notebook_->BeforeCreatePanel = [this](TppAutoSearchField& field, TppAutoSearchNotebook::PanelFactory& factory) {
        BeforeCreatePanel(field, factory);
    };
    notebook_->AfterCreatePanel = [this](TppAutoSearchField& field, TppAutoSearchPanel& panel) {
        AfterCreatePanel(field, panel);
    };
    notebook_->Build();
    // The note and its dot appear only when at least one criterion is mandatory.
    shpMandatory->SetVisible(notebook_->MandatoryPresent());
    lblMandatory->SetVisible(notebook_->MandatoryPresent());
    // Pages take their measure with their frame.
    const TPageControl* pages = notebook_->PageControl();
    const int height = pages ? pages->height() : notebook_->TotalHeight();
    const int width = pages ? pages->width() : notebook_->WidestWidth();
    // The window only shrinks to fit its content, it never grows. For example, with a content
    // height of 200, a client height of 400 and button height 41: 200 < 359, so the client height
    // becomes 241.
    if (height < ClientHeight() - pnlButtons->Height()) SetClientHeight(pnlButtons->Height() + height);
    // The note must not run under the buttons, whatever the font.
    const int bottomWidth =
        (notebook_->MandatoryPresent() ? lblMandatory->Left() + lblMandatory->Width() + 8 : 0) + pnlButtons->Width();
    // Caps the width at 1000 and then applies the floors. A 1200-wide notebook gives 1000; a
    // 300-wide one gives max(300, 438, 436) = 438.
    SetClientWidth(std::max({std::min(kMaxClientWidth, width), kMinClientWidth, bottomWidth}));
}

void TppAutoSearchDialogWindow::Activate() {
    TppForm::Activate();
    // Focuses the first entry after the base activation, so the focus is not taken away again.
    if (notebook_) notebook_->FocusFirst();
}

void TppAutoSearchDialogWindow::btnOKClick() {
    // Without a notebook OK closes at once. Otherwise Validate checks every panel and writes valid
    // entries into the criteria before the window may close.
    if (notebook_ && !notebook_->Validate()) return;
    SetModalResult(mrOk);
}
