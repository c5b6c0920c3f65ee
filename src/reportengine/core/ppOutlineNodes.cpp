// The outline's tree nodes: walking the tree, copies, and their run-time names and streaming.
#include "reportengine/core/ppOutlineNodes.h"

#include "reportengine/core/ppDrwCmdOutline.h"
#include "reportengine/core/ppOutline.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::EngineObject;

namespace {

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

const reportengine::EnumTypeInfo& OutlineNodeTypeInfo() {
    static const reportengine::EnumTypeInfo info{QStringLiteral("TppOutlineNodeType"),
                                                 reportengine::EnumNames<TppOutlineNodeType>()};
    return info;
}

const char* const treeNodeDescribedNames[] = {"AbsoluteChildNodeCount", "ChildNodeCount", "Level", "ParentNode"};

// The methods that walk from a node and answer another node.
struct TreeNodeWalk {
    const char* name;
    TppTreeNode* (TppTreeNode::*step)() const;
};
const TreeNodeWalk treeNodeWalks[] = {{"GetFirstChild", &TppTreeNode::GetFirstChild},
                                      {"GetLastChild", &TppTreeNode::GetLastChild},
                                      {"GetLastChildDescendent", &TppTreeNode::GetLastChildDescendent},
                                      {"GetNext", &TppTreeNode::GetNext},
                                      {"GetNextSibling", &TppTreeNode::GetNextSibling},
                                      {"GetPrevious", &TppTreeNode::GetPrevious},
                                      {"GetPreviousSibling", &TppTreeNode::GetPreviousSibling}};

bool TreeNodeNameIs(const QString& name, const char* described) {
    return name.compare(QLatin1String(described), Qt::CaseInsensitive) == 0;
}

const TreeNodeWalk* FindTreeNodeWalk(const QString& name) {
    for (const TreeNodeWalk& walk : treeNodeWalks)
        if (TreeNodeNameIs(name, walk.name)) return &walk;
    return nullptr;
}

bool IsTreeNodeMethod(const QString& name) {
    return FindTreeNodeWalk(name) || TreeNodeNameIs(name, "Add") || TreeNodeNameIs(name, "Assign") ||
           TreeNodeNameIs(name, "CloneNode");
}

}  // namespace

const EngineClass& TppTreeNode::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppTreeNode"), &TppRelative::StaticClass());
        reportengine::ClassBuilder<TppTreeNode>(info).Creatable();
        return info;
    }();
    return cls;
}

TppTreeNode::TppTreeNode(EngineComponent* owner) : TppRelative(owner) {}

TppTreeNode* TppTreeNode::Add() {
    auto* node = static_cast<TppTreeNode*>(ClassType().Create(nullptr));
    node->SetParent(this);
    return node;
}

int TppTreeNode::AbsoluteChildNodeCount() const {
    int count = ChildNodeCount();
    for (int i = 0; i < ChildNodeCount(); ++i) count += ChildNodes(i)->AbsoluteChildNodeCount();
    return count;
}

int TppTreeNode::Level() const {
    int level = 0;
    for (TppTreeNode* node = ParentNode(); node; node = node->ParentNode()) ++level;
    return level;
}

TppTreeNode* TppTreeNode::CloneNode(TppTreeNode* newParent, bool recurse) const {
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

TppTreeNode* TppTreeNode::GetNext() const {
    if (ChildNodeCount()) return GetFirstChild();
    for (const TppTreeNode* node = this; node; node = node->ParentNode())
        if (TppTreeNode* sibling = node->GetNextSibling()) return sibling;
    return nullptr;
}

TppTreeNode* TppTreeNode::GetPrevious() const {
    if (TppTreeNode* sibling = GetPreviousSibling()) return sibling->GetLastChildDescendent();
    return ParentNode();
}

const EngineClass& TppOutlineNode::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppOutlineNode"), &TppTreeNode::StaticClass());
        reportengine::ClassBuilder<TppOutlineNode>(info)
            .Creatable()
            .Member(QStringLiteral("Caption"), &TppOutlineNode::Caption)
            .EnumMember(QStringLiteral("NodeType"), OutlineNodeTypeInfo(), &TppOutlineNode::NodeType)
            .Member(QStringLiteral("PageReference"), &TppOutlineNode::PageReference);
        return info;
    }();
    return cls;
}

TppOutlineNode::TppOutlineNode(EngineComponent* owner) : TppTreeNode(owner) {}

TppOutlineNode::~TppOutlineNode() {
    if (NodeCreator) NodeCreator->NodeFreed(this);
}

void TppOutlineNode::Assign(reportengine::EnginePersistent* source) {
    auto* node = dynamic_cast<TppOutlineNode*>(source);
    if (!node) {
        TppTreeNode::Assign(source);
        return;
    }
    Caption = node->Caption;
    NodeType = node->NodeType;
    PageReference = node->PageReference;
}

void TppOutlineNode::SetParentComponent(EngineComponent* parent) {
    if (auto* command = dynamic_cast<TppOutlineDrawCommand*>(parent)) command->SetRootNode(this);
    else TppTreeNode::SetParentComponent(parent);
}

// ---- run-time names

void TraTppTreeNodeRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppRelativeRTTI::GetPropList(cls, list);
    for (const char* name : treeNodeDescribedNames) AddPropToList(list, QLatin1String(name));
    AddPropToList(list, QStringLiteral("ChildNodes"));
    for (const char* name : {"Add", "Assign", "CloneNode"}) AddMethodToList(list, QLatin1String(name));
    for (const TreeNodeWalk& walk : treeNodeWalks) AddMethodToList(list, QLatin1String(walk.name));
}

std::unique_ptr<TraParamList> TraTppTreeNodeRTTI::GetParams(const QString& name) const {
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
    if (!TreeNodeNameIs(name, "Assign"))
        params->AddParam(QStringLiteral("Result"), DataCode::ClassReference, &TppTreeNode::StaticClass(), QString(),
                         false, false);
    return params;
}

bool TraTppTreeNodeRTTI::CallMethod(EngineObject* object, const QString& name, TraParamList& params) const {
    auto* node = dynamic_cast<TppTreeNode*>(object);
    if (!node || (!IsTreeNodeMethod(name) && !TreeNodeNameIs(name, "ChildNodes")))
        return TraTppRelativeRTTI::CallMethod(object, name, params);
    auto nodeParam = [&](int index) {
        return dynamic_cast<TppTreeNode*>(params.GetParamValue(index).value<EngineObject*>());
    };
    TppTreeNode* result = nullptr;
    if (const TreeNodeWalk* walk = FindTreeNodeWalk(name)) {
        result = (node->*walk->step)();
    } else if (TreeNodeNameIs(name, "ChildNodes")) {
        const int index = params.GetParamValue(0).toInt();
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
    if (TreeNodeNameIs(name, "ParentNode"))
        node->SetParentNode(dynamic_cast<TppTreeNode*>(value.value<EngineObject*>()));
    else if (TreeNodeNameIs(name, "AbsoluteChildNodeCount") || TreeNodeNameIs(name, "ChildNodeCount") ||
             TreeNodeNameIs(name, "Level"))
        return false;
    else return TraTppRelativeRTTI::SetPropValue(object, name, value);
    return true;
}
