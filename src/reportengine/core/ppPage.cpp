// Pages and the draw-command base.
#include "reportengine/core/ppPage.h"

#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDeviceOutput.h"
#include "reportengine/core/ppDrwCmdOutline.h"
#include "reportengine/core/ppUtils.h"

#include <algorithm>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Not white: the colour of an ordinary page is written.
constexpr qint64 kPageColorDefault = 167772155;

// Registers TppPage's class description while the program's statics are constructed and withdraws
// it when they are destroyed, so registration needs no call from elsewhere.
struct PageClassRegistration {
    PageClassRegistration() { reportengine::RegisterClass(TppPage::StaticClass()); }
    ~PageClassRegistration() { reportengine::UnregisterClass(TppPage::StaticClass()); }
};
// The single object whose construction and destruction do the registering; it lives for the whole
// run.
const PageClassRegistration pageClassRegistration;

}  // namespace

// Built once, on the first call: the function-local statics make every later call return the same
// description, which is parented on TppRelative's.
const EngineClass& TppDrawCommand::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppDrawCommand"), &TppRelative::StaticClass());
        // What an archive keeps of every command.
        reportengine::ClassBuilder<TppDrawCommand>(info)
            .Creatable()
            .Member(QStringLiteral("Clickable"), &TppDrawCommand::Clickable)
            .Default(0)
            .EnumMember(QStringLiteral("DataType"), reportengine::EngineEnumType<TppDataType>("TppDataType"),
                        &TppDrawCommand::DataType)
            .Default(dtString)
            .Member(QStringLiteral("Left"), &TppDrawCommand::Left)
            .Member(QStringLiteral("Height"), &TppDrawCommand::Height)
            .Member(QStringLiteral("Top"), &TppDrawCommand::Top)
            .Member(QStringLiteral("Width"), &TppDrawCommand::Width);
        return info;
    }();
    return cls;
}

TppDrawCommand::TppDrawCommand(EngineComponent* owner) : TppRelative(owner) {}

TppDrawCommand::~TppDrawCommand() = default;

// The command leaves its page before the base tears it down, so the page's children and its
// clickable and updatable lists stop pointing at it first.
void TppDrawCommand::Dismantle() {
    SetPage(nullptr);
    TppRelative::Dismantle();
}

// The old page is always left first, even when the new page is the same one. Setting the current
// page again goes through RemoveDrawCommand and AddDrawCommand once more rather than doing
// nothing. A null page only leaves.
void TppDrawCommand::SetPage(TppPage* page) {
    if (page_) page_->RemoveDrawCommand(this);
    page_ = page;
    if (page_) page_->AddDrawCommand(this);
}

// The page link is not copied, so a copy belongs to no page until SetPage is called. The tag goes
// through SetTag rather than a plain field.
void TppDrawCommand::Assign(reportengine::EnginePersistent* source) {
    auto* other = dynamic_cast<TppDrawCommand*>(source);
    if (!other) {
        TppRelative::Assign(source);
        return;
    }
    SourceBand = other->SourceBand;
    Clickable = other->Clickable;
    DataType = other->DataType;
    DrawRectLeft = other->DrawRectLeft;
    DrawRectTop = other->DrawRectTop;
    DrawRectRight = other->DrawRectRight;
    DrawRectBottom = other->DrawRectBottom;
    DrillDownKey = other->DrillDownKey;
    Height = other->Height;
    Left = other->Left;
    ClickHandler = other->ClickHandler;
    SetTag(other->Tag());
    Top = other->Top;
    Width = other->Width;
}

// A null device draws nothing and answers false.
bool TppDrawCommand::Draw(TppDevice* device) { return device && device->DrawCommand(this); }

// In the base only Left, Top, Width and Height count; the DrawRect fields, DataType and the click
// data are not compared.
bool TppDrawCommand::SameBounds(const TppDrawCommand& other) const {
    return Left == other.Left && Height == other.Height && Top == other.Top && Width == other.Width;
}

// Without a handler a click does nothing.
void TppDrawCommand::DoClick() {
    if (ClickHandler) ClickHandler(this);
}

// PrinterSetup goes through a getter and SetPrinterSetup, so a loaded setup is copied into the
// page's own instead of replacing it.
const EngineClass& TppPage::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppPage"), &TppRelative::StaticClass());
        // What an archive keeps of every page; its commands follow as its children.
        reportengine::ClassBuilder<TppPage>(info)
            .Creatable()
            .Member(QStringLiteral("AbsolutePageNo"), &TppPage::AbsolutePageNo)
            .Member(QStringLiteral("AbsolutePageCount"), &TppPage::AbsolutePageCount)
            .Member(QStringLiteral("Calculation"), &TppPage::Calculation)
            .Member(QStringLiteral("Color"), &TppPage::Color)
            .Default(kPageColorDefault)
            .Member(QStringLiteral("ControlGroupBreakNo"), &TppPage::ControlGroupBreakNo)
            .Member(QStringLiteral("DocumentName"), &TppPage::DocumentName)
            .Member(QStringLiteral("FirstPage"), &TppPage::FirstPage)
            .Member(QStringLiteral("Final"), &TppPage::Final)
            .Member(QStringLiteral("LanguageIndex"), &TppPage::LanguageIndex)
            .Member(QStringLiteral("LastPage"), &TppPage::LastPage)
            .Member(QStringLiteral("PageNo"), &TppPage::PageNo)
            .Member(QStringLiteral("PageCount"), &TppPage::PageCount)
            .EnumMember(QStringLiteral("PassSetting"),
                        reportengine::EngineEnumType<TppPassSettingType>("TppPassSettingType"), &TppPage::PassSetting)
            .Member(QStringLiteral("PrintDateTime"), &TppPage::PrintDateTime)
            .Property(QStringLiteral("PrinterSetup"), &TppPage::PrinterSetup, &TppPage::SetPrinterSetup);
        return info;
    }();
    return cls;
}

// Each page has its own printer setup from construction on; SetPrinterSetup only copies into it,
// so PrinterSetup() and PageDef() have one to use.
TppPage::TppPage(EngineComponent* owner) : TppRelative(owner), printerSetup_(new TppPrinterSetup(this)) {}

TppPage::~TppPage() = default;

void TppPage::Assign(reportengine::EnginePersistent* source) {
    auto* other = dynamic_cast<TppPage*>(source);
    if (!other) {
        TppRelative::Assign(source);
        return;
    }
    AbsolutePageNo = other->AbsolutePageNo;
    AbsolutePageCount = other->AbsolutePageCount;
    Calculation = other->Calculation;
    Color = other->Color;
    ControlGroupBreakNo = other->ControlGroupBreakNo;
    DocumentName = other->DocumentName;
    Final = other->Final;
    FirstPage = other->FirstPage;
    LanguageIndex = other->LanguageIndex;
    LastPage = other->LastPage;
    PassSetting = other->PassSetting;
    PageCount = other->PageCount;
    PageNo = other->PageNo;
    PrintDateTime = other->PrintDateTime;
    SourceProducer = other->SourceProducer;
    // The source's setup is copied into this page's instance; the two pages do not share one.
    printerSetup_->Assign(other->printerSetup_.get());
    // The old commands go before the copies come in, so the result holds only the source's
    // commands, in the source's order.
    FreeDrawCommands();
    for (int index = 0; index < other->GetDrawCommandCount(); ++index) {
        TppDrawCommand* original = other->GetDrawCommand(index);
        // Each copy is created from the original's own class, so a subclass such as the outline
        // command stays that subclass.
        auto* copy = static_cast<TppDrawCommand*>(original->ClassType().Create(this));
        copy->Assign(original);
        // Assign runs before SetPage, so Clickable and IsUpdatable are already right when
        // AddDrawCommand sorts the copy into the clickable and updatable lists.
        copy->SetPage(this);
    }
}

void TppPage::SetPrinterSetup(TppPrinterSetup* setup) {
    if (setup) printerSetup_->Assign(setup);
}

// The page's printer setup finishes loading before the page's own Loaded runs.
void TppPage::Loaded() {
    printerSetup_->Loaded();
    TppRelative::Loaded();
}

void TppPage::Clear() {
    FreeDrawCommands();
    AbsolutePageNo = 0;
    AbsolutePageCount = 0;
    ControlGroupBreakNo = 0;
    LanguageIndex = 0;
    PageCount = 0;
    PageNo = 0;
    Calculation = false;
    Final = false;
    LastPage = false;
    DocumentName.clear();
}

// The outline test runs before anything changes, so adding a second outline command throws and
// leaves the page as it was. The lists record Clickable and IsUpdatable as they are at this
// moment. RemoveDrawCommand reads them again to know which lists to clean.
void TppPage::AddDrawCommand(TppDrawCommand* command) {
    if (command->InheritsFrom(TppOutlineDrawCommand::StaticClass()) && GetOutlineDrawCommand())
        throw EOutlineError(
            QStringLiteral("TppPage.AddDrawCommand: Cannot add more than one draw outline command per page."));
    command->SetParent(this);
    if (command->IsUpdatable()) {
        // A list exists only while it has members; null stands for empty, and the counts read 0.
        if (!updatableList_) updatableList_ = std::make_unique<DrawCommandList>();
        updatableList_->push_back(command);
    }
    if (command->Clickable) {
        if (!clickableList_) clickableList_ = std::make_unique<DrawCommandList>();
        clickableList_->push_back(command);
    }
    // A command owned by another component is taken from that owner before the page inserts it, so
    // it is never in two owners' component lists.
    if (command->Owner() != this) {
        if (command->Owner()) command->Owner()->RemoveComponent(command);
        InsertComponent(command);
    }
}

// For example, inserting a draw command returns here without reaching the base. Removing one that
// has free-notification links is passed on, so whatever is linked to it hears that it has gone.
void TppPage::Notification(reportengine::EngineComponent* component, reportengine::TOperation operation) {
    if (component && (operation == reportengine::opInsert || !component->HasFreeNotifications()) &&
        reportengine::ClassCast<TppDrawCommand>(component))
        return;
    TppRelative::Notification(component, operation);
}

// Every occurrence is erased. An emptied list is released, so HasUpdateables turns false once the
// last updatable command leaves.
void TppPage::RemoveFromList(std::unique_ptr<DrawCommandList>& list, TppDrawCommand* command) {
    if (!list) return;
    list->erase(std::remove(list->begin(), list->end(), command), list->end());
    if (list->empty()) list.reset();
}

// A command parented to this page is unparented; any other is removed through RemoveChild. While
// the page itself is being destroyed, its commands are not taken out of its components one by one.
void TppPage::RemoveDrawCommand(TppDrawCommand* command) {
    if (command->Parent() == this) command->SetParent(nullptr);
    else RemoveChild(command);
    if (command->Clickable) RemoveFromList(clickableList_, command);
    if (command->IsUpdatable()) RemoveFromList(updatableList_, command);
    if (command->Owner() == this && !(ComponentState() & reportengine::csDestroying)) RemoveComponent(command);
}

// Page order is child order; the cast counts on every child being a draw command.
TppDrawCommand* TppPage::GetDrawCommand(int index) const { return static_cast<TppDrawCommand*>(GetChild(index)); }

TppDrawCommand* TppPage::GetClickable(int index) const {
    // Out-of-range indexes, negative ones included, give null rather than failing.
    if (!clickableList_ || index < 0 || index >= GetClickableCount()) return nullptr;
    return (*clickableList_)[static_cast<size_t>(index)];
}

void TppPage::UpdateDrawCommands(TppDevice* device) {
    if (!updatableList_) return;
    // The loop runs over a copy, so an Update or redraw that adds or removes commands does not
    // disturb it. Without a device the commands are still updated, but nothing is redrawn.
    const DrawCommandList commands = *updatableList_;
    for (TppDrawCommand* command : commands)
        if (command->Update() && device) device->RedrawCommand(command);
}

// Linear search from index 0; null when nothing matches.
TppDrawCommand* TppPage::FindDrawCommandOfClass(const EngineClass& cls) const {
    for (int index = 0; index < GetDrawCommandCount(); ++index)
        if (GetDrawCommand(index)->InheritsFrom(cls)) return GetDrawCommand(index);
    return nullptr;
}

TppDrawCommand* TppPage::GetOutlineDrawCommand() const {
    // AddDrawCommand allows one outline command per page, so the first found is the only one.
    return FindDrawCommandOfClass(TppOutlineDrawCommand::StaticClass());
}

QString TppPage::GetPageNoText() const {
    QString text;
    SystemVariableText(vtPageNoDesc, AbsolutePageNo, AbsolutePageCount, 0.0, true, text);
    return text;
}

QString TppPage::GetPageOfPagesText() const {
    QString text;
    SystemVariableText(vtPageSetDesc, AbsolutePageNo, AbsolutePageCount, 0.0, true, text);
    return text;
}
