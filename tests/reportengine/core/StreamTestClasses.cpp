// The metadata of the stream test classes.
#include "StreamTestClasses.h"

#include "reportengine/core/EngineFiler.h"

using reportengine::ClassBuilder;
using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// The value names follow the order of StreamItem::Kind, so a value's position in this list equals
// its enum value.
const reportengine::EnumTypeInfo& StreamKindType() {
    static const reportengine::EnumTypeInfo type{QStringLiteral("TStreamKind"), {"kdPlain", "kdBold", "kdFramed"}};
    return type;
}

// Names the bits of the Style set, so a set such as [fsBold, fsUnderline] is streamed by name
// while Style stores the bits.
const reportengine::EnumTypeInfo& StreamStyleType() {
    static const reportengine::EnumTypeInfo type{QStringLiteral("TStreamStyle"), {"fsBold", "fsItalic", "fsUnderline"}};
    return type;
}

// Registering the classes lets a reader create them by class name while reading.
const reportengine::ClassRegistration<StreamItem> streamItemRegistration;
const reportengine::ClassRegistration<StreamForm> streamFormRegistration;

}  // namespace

// The static reference is set up once by the lambda, which registers Name and Size for streaming
// under the persistent base class.
const EngineClass& StreamFont::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TStreamFont"), &EnginePersistent::StaticClass());
        ClassBuilder<StreamFont>(info)
            .Member(QStringLiteral("Name"), &StreamFont::Name)
            .Member(QStringLiteral("Size"), &StreamFont::Size);
        return info;
    }();
    return cls;
}

// Properties are published in the order listed. Each Default or Float call applies to the member
// just before it, such as Currency for Price.
const EngineClass& StreamItem::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TStreamItem"), &EngineComponent::StaticClass());
        ClassBuilder<StreamItem>(info)
            .Creatable()
            .Member(QStringLiteral("Count"), &StreamItem::Count)
            .Default(0)
            .Member(QStringLiteral("Ratio"), &StreamItem::Ratio)
            .Member(QStringLiteral("Height"), &StreamItem::Height)
            .Member(QStringLiteral("Price"), &StreamItem::Price)
            .Float(reportengine::FloatKind::Currency)
            .Member(QStringLiteral("Title"), &StreamItem::Title)
            .EnumMember(QStringLiteral("ItemKind"), StreamKindType(), &StreamItem::ItemKind)
            .Default(kdPlain)
            .Member(QStringLiteral("Flag"), &StreamItem::Flag)
            .Default(1)
            .SetProperty(
                QStringLiteral("Style"), StreamStyleType(), [](const StreamItem& item) { return item.Style; },
                [](StreamItem& item, int value) { item.Style = value; })
            .Default(0)
            .Member(QStringLiteral("Big"), &StreamItem::Big)
            .Member(QStringLiteral("Letter"), &StreamItem::Letter)
            .Default('a')
            .Member(QStringLiteral("Link"), &StreamItem::Link)
            .Member(QStringLiteral("OnFire"), &StreamItem::OnFire)
            .Property(QStringLiteral("Font"), &StreamItem::Font);
        return info;
    }();
    return cls;
}

// Publishing the methods by name lets a streamed handler name be bound back to this form.
// Unfitting returns a type that differs from the item's Handler.
const EngineClass& StreamForm::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TStreamForm"), &EngineComponent::StaticClass());
        ClassBuilder<StreamForm>(info)
            .Creatable()
            .Method(QStringLiteral("ItemFire"), &StreamForm::ItemFire)
            .Method(QStringLiteral("ItemOther"), &StreamForm::ItemOther)
            .Method(QStringLiteral("Unfitting"), &StreamForm::Unfitting)
            .Method(QStringLiteral("LabelPrint"), &StreamForm::LabelPrint);
        return info;
    }();
    return cls;
}

StreamItem::StreamItem(EngineComponent* owner) : EngineComponent(owner) {}

// The item is first removed from its old parent's children. A parent that is not a StreamItem
// leaves the item with no parent.
void StreamItem::SetParentComponent(EngineComponent* parent) {
    if (parentItem) std::erase(parentItem->children, this);
    parentItem = dynamic_cast<StreamItem*>(parent);
    if (parentItem) parentItem->children.push_back(this);
}

// Children are handed out in the order they joined, which sets the order in which nested items are
// written.
void StreamItem::GetChildren(const std::function<void(EngineComponent*)>& proc, EngineComponent*) {
    for (StreamItem* child : children) proc(child);
}

// Extra and Blob are written only when they differ from the ancestor's values, or from 0 and empty
// when there is no ancestor.
void StreamItem::DefineProperties(reportengine::Filer& filer) {
    EngineComponent::DefineProperties(filer);
    auto* ancestor = dynamic_cast<StreamItem*>(filer.Ancestor());
    filer.DefineProperty(
        QStringLiteral("Extra"), [this](reportengine::ComponentReader& reader) { Extra = reader.ReadInteger(); },
        [this](reportengine::ComponentWriter& writer) { writer.WriteInteger(Extra); },
        Extra != (ancestor ? ancestor->Extra : 0));
    filer.DefineBinaryProperty(
        QStringLiteral("Blob"),
        [this](TStream& stream) {
            // The stream handed to the reader holds just the blob, so its size gives the byte
            // count.
            Blob.resize(stream.Size());
            stream.ReadBuffer(Blob.data(), Blob.size());
        },
        [this](TStream& stream) { stream.WriteBuffer(Blob.constData(), Blob.size()); },
        Blob != (ancestor ? ancestor->Blob : QByteArray()));
}

// When a link was resolved during loading, its name is logged after the item's name.
void StreamItem::Loaded() {
    EngineComponent::Loaded();
    if (loadLog) loadLog->append(Name() + (Link ? " -> " + Link->Name() : QString()));
}

// The loop ends only because each child's Free removes it from children, as Dismantle does through
// SetParentComponent(nullptr).
void StreamItem::Dismantle() {
    // Items inside go with the item, as a band's components go with the band.
    while (!children.empty()) children.back()->Free();
    // Once its children are gone, the item leaves its own parent's list before the base class
    // dismantles it.
    SetParentComponent(nullptr);
    EngineComponent::Dismantle();
}
