// The outline's tree nodes: walking the tree, copies, and their run-time names and streaming.
#include "reportengine/core/ppOutlineNodes.h"

#include "reportengine/core/ppDrwCmdOutline.h"
#include "reportengine/core/ppOutline.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::EngineObject;

namespace {

// Registers both classes when the program's statics are set up, and unregisters them in reverse
// order, the derived class first, when they are torn down.
struct OutlineNodeClassRegistration {
    OutlineNodeClassRegistration() {
        reportengine::RegisterClass(TppTreeNode::StaticClass());
        reportengine::RegisterClass(TppOutlineNode::StaticClass());
    }
    ~OutlineNodeClassRegistration() {
        reportengine::UnregisterClass(TppOutlineNode::StaticClass());
        reportengine::UnregisterClass(TppTreeNode::StaticClass());
    }
};
const OutlineNodeClassRegistration outlineNodeClassRegistration;
const TraUnitRegistration<TraTppTreeNodeRTTI> treeNodeUnitRegistration;

// Built once, on first use, for the NodeType property's registration.
const reportengine::EnumTypeInfo& OutlineNodeTypeInfo() {
    static const reportengine::EnumTypeInfo info{QStringLiteral("TppOutlineNodeType"),
                                                 reportengine::EnumNames<TppOutlineNodeType>()};
    return info;
}

// The properties the description adds besides ChildNodes; GetPropRec and GetPropValue answer the
// same names.
const char* const treeNodeDescribedNames[] = {"AbsoluteChildNodeCount", "ChildNodeCount", "Level", "ParentNode"};

// The methods that walk from a node and answer another node.
struct TreeNodeWalk {
    const char* name;
    TppTreeNode* (TppTreeNode::*step)() const;
};
// Each walk takes no parameter and answers a node, so CallMethod calls any of them through the
// member pointer alone.
const TreeNodeWalk treeNodeWalks[] = {{"GetFirstChild", &TppTreeNode::GetFirstChild},
                                      {"GetLastChild", &TppTreeNode::GetLastChild},
                                      {"GetLastChildDescendent", &TppTreeNode::GetLastChildDescendent},
                                      {"GetNext", &TppTreeNode::GetNext},
                                      {"GetNextSibling", &TppTreeNode::GetNextSibling},
                                      {"GetPrevious", &TppTreeNode::GetPrevious},
                                      {"GetPreviousSibling", &TppTreeNode::GetPreviousSibling}};

// Every run-time name is matched without regard to case, so getnext finds GetNext.
bool TreeNodeNameIs(const QString& name, const char* described) {
    return name.compare(QLatin1String(described), Qt::CaseInsensitive) == 0;
}

const TreeNodeWalk* FindTreeNodeWalk(const QString& name) {
    for (const TreeNodeWalk& walk : treeNodeWalks)
        if (TreeNodeNameIs(name, walk.name)) return &walk;
    return nullptr;
}

// ChildNodes is described as an array property rather than a method, so callers test for it
// separately.
bool IsTreeNodeMethod(const QString& name) {
    return FindTreeNodeWalk(name) || TreeNodeNameIs(name, "Add") || TreeNodeNameIs(name, "Assign") ||
           TreeNodeNameIs(name, "CloneNode");
}

}  // namespace

const EngineClass& TppTreeNode::StaticClass() {
    // The class record is built once, on the first call, with TppRelative as its parent class.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppTreeNode"), &TppRelative::StaticClass());
        reportengine::ClassBuilder<TppTreeNode>(info).Creatable();
        return info;
    }();
    return cls;
}

TppTreeNode::TppTreeNode(EngineComponent* owner) : TppRelative(owner) {}

TppTreeNode* TppTreeNode::Add() {
    // Made from the node's run-time class, so Add on an outline node gives an outline node; it has
    // no owner and joins the tree only through SetParent.
    auto* node = static_cast<TppTreeNode*>(ClassType().Create(nullptr));
    node->SetParent(this);
    return node;
}

// Counts the children and adds each child's own total: a node with two children of three children
// each answers 2 + 3 + 3 = 8.
int TppTreeNode::AbsoluteChildNodeCount() const {
    int count = ChildNodeCount();
    for (int i = 0; i < ChildNodeCount(); ++i) count += ChildNodes(i)->AbsoluteChildNodeCount();
    return count;
}

// The climb stops at the first parent that is not a tree node, so a root answers 0 even when it
// sits below another component.
int TppTreeNode::Level() const {
    int level = 0;
    for (TppTreeNode* node = ParentNode(); node; node = node->ParentNode()) ++level;
    return level;
}

TppTreeNode* TppTreeNode::CloneNode(TppTreeNode* newParent, bool recurse) const {
    // The copy takes the source's values before it is placed under the new parent, and the
    // children are cloned under the copy, so the subtree keeps its order.
    auto* copy = static_cast<TppTreeNode*>(ClassType().Create(nullptr));
    copy->Assign(const_cast<TppTreeNode*>(this));
    if (newParent) copy->SetParent(newParent);
    if (recurse)
        for (int i = 0; i < ChildNodeCount(); ++i) ChildNodes(i)->CloneNode(copy, true);
    return copy;
}

TppTreeNode* TppTreeNode::GetLastChildDescendent() const {
    const TppTreeNode* node = this;
    while (node->ChildNodeCount()) node = node->GetLastChild();
    return const_cast<TppTreeNode*>(node);
}

// GetIndex is the node's position among its parent's children; without a parent, or at the last
// position, there is no next sibling.
TppTreeNode* TppTreeNode::GetNextSibling() const {
    TppTreeNode* parent = ParentNode();
    const int index = GetIndex();
    return parent && index + 1 < parent->ChildNodeCount() ? parent->ChildNodes(index + 1) : nullptr;
}

TppTreeNode* TppTreeNode::GetPreviousSibling() const {
    TppTreeNode* parent = ParentNode();
    const int index = GetIndex();
    return parent && index > 0 ? parent->ChildNodes(index - 1) : nullptr;
}

// Depth-first order: the first child if there is one, otherwise the next sibling of the node or of
// its nearest ancestor that has one. In A(B(C), D), the node after C is D.
TppTreeNode* TppTreeNode::GetNext() const {
    if (ChildNodeCount()) return GetFirstChild();
    for (const TppTreeNode* node = this; node; node = node->ParentNode())
        if (TppTreeNode* sibling = node->GetNextSibling()) return sibling;
    return nullptr;
}

// The reverse of GetNext: the deepest last node under the previous sibling, or else the parent. In
// A(B(C), D), the node before D is C.
TppTreeNode* TppTreeNode::GetPrevious() const {
    if (TppTreeNode* sibling = GetPreviousSibling()) return sibling->GetLastChildDescendent();
    return ParentNode();
}

const EngineClass& TppOutlineNode::StaticClass() {
    // Caption, NodeType and PageReference are the streamed properties; Active, Open and
    // NodeCreator are not among them.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppOutlineNode"), &TppTreeNode::StaticClass());
        reportengine::ClassBuilder<TppOutlineNode>(info)
            .Creatable()
            .Property(QStringLiteral("Caption"), &TppOutlineNode::Caption, &TppOutlineNode::SetCaption)
            .EnumProperty(QStringLiteral("NodeType"), OutlineNodeTypeInfo(), &TppOutlineNode::NodeType,
                          &TppOutlineNode::SetNodeType)
            .Property(QStringLiteral("PageReference"), &TppOutlineNode::PageReference,
                      &TppOutlineNode::SetPageReference);
        return info;
    }();
    return cls;
}

TppOutlineNode::TppOutlineNode(EngineComponent* owner) : TppTreeNode(owner) {}

// Lets the creator that feeds the node drop it before the node goes.
TppOutlineNode::~TppOutlineNode() {
    if (NodeCreator) NodeCreator->NodeFreed(this);
}

// Only the three streamed values are copied, through the setters, so the snapshot goes out of
// date; any other source falls through to the base class.
void TppOutlineNode::Assign(reportengine::EnginePersistent* source) {
    auto* node = dynamic_cast<TppOutlineNode*>(source);
    if (!node) {
        TppTreeNode::Assign(source);
        return;
    }
    SetCaption(node->Caption());
    SetNodeType(node->NodeType());
    SetPageReference(node->PageReference());
}

// Every setter marks the snapshot stale, even when the value does not change.
void TppOutlineNode::SetCaption(const QString& caption) {
    caption_ = caption;
    Changed();
}

void TppOutlineNode::SetNodeType(TppOutlineNodeType type) {
    nodeType_ = type;
    Changed();
}

void TppOutlineNode::SetPageReference(int pageNo) {
    pageReference_ = pageNo;
    Changed();
}

void TppOutlineNode::SetActive(bool active) {
    active_ = active;
    Changed();
}

// ---- snapshots

void TppOutlineNode::Changed() {
    // A stale node's ancestors are already stale, so the climb stops here. A parent's
    // changedChildren_ grows each time a child goes from fresh to stale.
    if (!fresh_) return;
    fresh_ = false;
    if (auto* parent = dynamic_cast<TppOutlineNode*>(Parent())) {
        ++parent->changedChildren_;
        parent->Changed();
    }
}

void TppOutlineNode::AddChild(TppRelative* child) {
    TppTreeNode::AddChild(child);
    Changed();
}

void TppOutlineNode::InsertChild(int index, TppRelative* child) {
    TppTreeNode::InsertChild(index, child);
    // Inserting at a position the last snapshot covers shifts the entries after it, so the list is
    // rebuilt. Inserting past it, say at 3 when the snapshot held 3 entries, is handled as an
    // append.
    if (entry_ && IndexOfChild(child) < entry_->Children.Count()) restructured_ = true;
    Changed();
}

int TppOutlineNode::RemoveChild(TppRelative* child) {
    const int index = TppTreeNode::RemoveChild(child);
    // A child that was not found leaves the snapshot as it was.
    if (index < 0) return index;
    // Removing a child that was added since the last snapshot only shortens the part still to be
    // appended.
    if (entry_ && index < entry_->Children.Count()) restructured_ = true;
    Changed();
    return index;
}

void TppOutlineNode::TakeChildrenFrom(TppRelative* source) {
    TppTreeNode::TakeChildrenFrom(source);
    // The children change as a whole, so their list is always rebuilt.
    restructured_ = true;
    Changed();
}

TppOutlineEntryPtr TppOutlineNode::Snapshot() const {
    // A fresh node hands back the same pointer, and that is how a parent's SnapshotChildren tells
    // an unchanged child from a changed one.
    if (fresh_) return entry_;
    auto entry = std::make_shared<TppOutlineEntry>();
    entry->Caption = caption_;
    entry->NodeType = nodeType_;
    entry->PageReference = pageReference_;
    entry->Active = active_;
    // SnapshotChildren reads the old entry_, changedChildren_ and restructured_, so it must run
    // before they are reset below.
    entry->Children = SnapshotChildren();
    entry_ = std::move(entry);
    fresh_ = true;
    changedChildren_ = 0;
    restructured_ = false;
    return entry_;
}

TppOutlineEntryList TppOutlineNode::SnapshotChildren() const {
    // A tree node of another class under an outline node is no part of what pages carry.
    static const TppOutlineEntryPtr foreign =
        std::make_shared<TppOutlineEntry>(TppOutlineEntry{{}, ntOther, 0, false, {}});
    // The one shared foreign entry keeps its pointer across snapshots, so a child that is not an
    // outline node never counts as changed. Each visited child is snapshotted, which also
    // refreshes its own subtree.
    const auto snapshotOf = [this](int index) {
        const auto* child = dynamic_cast<const TppOutlineNode*>(GetChild(index));
        return child ? child->Snapshot() : foreign;
    };
    const int count = GetChildCount();
    TppOutlineEntryList list;
    // The old list is reused only when nothing was inserted or removed within it and it is not
    // longer than the children now. Otherwise it starts empty, and every child is snapshotted and
    // appended.
    if (entry_ && !restructured_ && entry_->Children.Count() <= count) list = entry_->Children;
    const int kept = list.Count();
    // From the end, over the children that are new and on until every change the children reported is found.
    std::vector<TppOutlineEntryPtr> added;
    // For example, with a list of 5 entries, 7 children and child 2 changed: 6 and 5 are
    // collected, 4 and 3 answer their old pointers, 2 is replaced and brings the count to 0, and
    // the loop stops before 1. A count that is too high only walks further, at worst down to index
    // 0.
    for (int index = count - 1; index >= 0 && (index >= kept || changedChildren_ > 0); --index) {
        TppOutlineEntryPtr entry = snapshotOf(index);
        if (index >= kept) {
            added.push_back(std::move(entry));
        } else if (entry != list.At(index)) {
            list = list.Replaced(index, std::move(entry));
            --changedChildren_;
        }
    }
    // added was filled from the end, so it is read backwards to append in child order.
    for (auto entry = added.rbegin(); entry != added.rend(); ++entry) list = list.Appended(std::move(*entry));
    return list;
}

void TppOutlineNode::SetParentComponent(EngineComponent* parent) {
    if (auto* command = dynamic_cast<TppOutlineDrawCommand*>(parent)) command->SetRootNode(this);
    else TppTreeNode::SetParentComponent(parent);
}

// ---- run-time names

void TraTppTreeNodeRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    // The inherited names come first, then the tree node's properties and methods.
    TraTppRelativeRTTI::GetPropList(cls, list);
    for (const char* name : treeNodeDescribedNames) AddPropToList(list, QLatin1String(name));
    AddPropToList(list, QStringLiteral("ChildNodes"));
    for (const char* name : {"Add", "Assign", "CloneNode"}) AddMethodToList(list, QLatin1String(name));
    for (const TreeNodeWalk& walk : treeNodeWalks) AddMethodToList(list, QLatin1String(walk.name));
}

std::unique_ptr<TraParamList> TraTppTreeNodeRTTI::GetParams(const QString& name) const {
    // Names the tree node does not describe go to the base description.
    if (!IsTreeNodeMethod(name) && !TreeNodeNameIs(name, "ChildNodes")) return TraTppRelativeRTTI::GetParams(name);
    using reportengine::DataCode;
    auto params = std::make_unique<TraParamList>();
    if (TreeNodeNameIs(name, "ChildNodes"))
        params->AddParam(QStringLiteral("Index"), DataCode::Integer, nullptr, QString(), true, false);
    if (TreeNodeNameIs(name, "Assign"))
        params->AddParam(QStringLiteral("Source"), DataCode::ClassReference, &TppTreeNode::StaticClass(), QString(),
                         true, false);
    if (TreeNodeNameIs(name, "CloneNode")) {
        params->AddParam(QStringLiteral("aNewParent"), DataCode::ClassReference, &TppTreeNode::StaticClass(), QString(),
                         true, false);
        params->AddParam(QStringLiteral("aRecurse"), DataCode::Boolean, nullptr, QString(), true, false);
    }
    // Every method but Assign answers a node through a trailing Result parameter, which CallMethod
    // fills at the last position: CloneNode's Result is at index 2, after aNewParent and aRecurse.
    if (!TreeNodeNameIs(name, "Assign"))
        params->AddParam(QStringLiteral("Result"), DataCode::ClassReference, &TppTreeNode::StaticClass(), QString(),
                         false, false);
    return params;
}

bool TraTppTreeNodeRTTI::CallMethod(EngineObject* object, const QString& name, TraParamList& params) const {
    auto* node = dynamic_cast<TppTreeNode*>(object);
    // Objects that are not tree nodes, and names not described here, go to the base description.
    if (!node || (!IsTreeNodeMethod(name) && !TreeNodeNameIs(name, "ChildNodes")))
        return TraTppRelativeRTTI::CallMethod(object, name, params);
    auto nodeParam = [&](int index) {
        // A reference that is not to a tree node becomes null, so CloneNode then makes a copy
        // without a parent.
        return dynamic_cast<TppTreeNode*>(params.GetParamValue(index).value<EngineObject*>());
    };
    TppTreeNode* result = nullptr;
    if (const TreeNodeWalk* walk = FindTreeNodeWalk(name)) {
        result = (node->*walk->step)();
    } else if (TreeNodeNameIs(name, "ChildNodes")) {
        const int index = params.GetParamValue(0).toInt();
        // An index out of range answers null instead of reaching ChildNodes.
        result = index >= 0 && index < node->ChildNodeCount() ? node->ChildNodes(index) : nullptr;
    } else if (TreeNodeNameIs(name, "Add")) {
        result = node->Add();
    } else if (TreeNodeNameIs(name, "CloneNode")) {
        result = node->CloneNode(nodeParam(0), params.GetParamValue(1).toBool());
    } else {
        node->Assign(nodeParam(0));
        return true;
    }
    params.SetParamValue(params.Count() - 1, QVariant::fromValue(static_cast<EngineObject*>(result)));
    return true;
}

bool TraTppTreeNodeRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    // Each name described here is answered with true; all other names go to the base description.
    if (TreeNodeNameIs(name, "ParentNode")) ClassPropToRec(name, TppTreeNode::StaticClass(), rec, false);
    else if (TreeNodeNameIs(name, "ChildNodes")) ArrayPropToRec(name, rec);
    else if (IsTreeNodeMethod(name)) MethodToRec(name, true, rec);
    else if (TreeNodeNameIs(name, "AbsoluteChildNodeCount") || TreeNodeNameIs(name, "ChildNodeCount") ||
             TreeNodeNameIs(name, "Level"))
        InitPropRec(name, reportengine::DataCode::Integer, true, rec);
    else return TraTppRelativeRTTI::GetPropRec(cls, name, rec);
    return true;
}

bool TraTppTreeNodeRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    auto* node = dynamic_cast<TppTreeNode*>(object);
    if (!node) return TraTppRelativeRTTI::GetPropValue(object, name, value);
    if (TreeNodeNameIs(name, "AbsoluteChildNodeCount")) value = node->AbsoluteChildNodeCount();
    else if (TreeNodeNameIs(name, "ChildNodeCount")) value = node->ChildNodeCount();
    else if (TreeNodeNameIs(name, "Level")) value = node->Level();
    else if (TreeNodeNameIs(name, "ParentNode"))
        value = QVariant::fromValue(static_cast<EngineObject*>(node->ParentNode()));
    else return TraTppRelativeRTTI::GetPropValue(object, name, value);
    return true;
}

bool TraTppTreeNodeRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    auto* node = dynamic_cast<TppTreeNode*>(object);
    if (!node) return TraTppRelativeRTTI::SetPropValue(object, name, value);
    // ParentNode moves the node under the given node; a value that is not a tree node passes null.
    if (TreeNodeNameIs(name, "ParentNode"))
        node->SetParentNode(dynamic_cast<TppTreeNode*>(value.value<EngineObject*>()));
    else if (TreeNodeNameIs(name, "AbsoluteChildNodeCount") || TreeNodeNameIs(name, "ChildNodeCount") ||
             TreeNodeNameIs(name, "Level"))
        return false;
    else return TraTppRelativeRTTI::SetPropValue(object, name, value);
    return true;
}
