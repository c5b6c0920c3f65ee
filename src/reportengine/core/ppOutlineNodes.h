// The outline's tree: TppTreeNode, a relative whose children are its child nodes, and TppOutlineNode, an entry
// of a report's outline pointing at a page.
#pragma once

#include "reportengine/core/ppRelatv.h"
#include "reportengine/core/ppTypes.h"

class TppOutlineNodeCreator;

class TppTreeNode : public TppRelative {
    REPORTENGINE_CLASS(TppTreeNode)
public:
    explicit TppTreeNode(reportengine::EngineComponent* owner);

    // Marks the class as a tree node.
    virtual bool IsTreeNode() const { return true; }
    // A new last child of the node's own class.
    virtual TppTreeNode* Add();

    TppTreeNode* ParentNode() const { return dynamic_cast<TppTreeNode*>(Parent()); }
    void SetParentNode(TppTreeNode* node) { SetParent(node); }
    int ChildNodeCount() const { return GetChildCount(); }
    TppTreeNode* ChildNodes(int index) const { return static_cast<TppTreeNode*>(GetChild(index)); }
    // Every descendant.
    int AbsoluteChildNodeCount() const;
    // The number of tree-node ancestors.
    int Level() const;

    // A copy under the new parent (none: without parent), with copies of the children when recursing.
    TppTreeNode* CloneNode(TppTreeNode* newParent, bool recurse) const;
    TppTreeNode* GetFirstChild() const { return ChildNodeCount() ? ChildNodes(0) : nullptr; }
    TppTreeNode* GetLastChild() const { return ChildNodeCount() ? ChildNodes(ChildNodeCount() - 1) : nullptr; }
    // The last node of the subtree in tree order; the node itself without children.
    TppTreeNode* GetLastChildDescendent() const;
    // The next and previous nodes in tree order (depth first).
    TppTreeNode* GetNext() const;
    TppTreeNode* GetPrevious() const;
    TppTreeNode* GetNextSibling() const;
    TppTreeNode* GetPreviousSibling() const;

protected:
    ~TppTreeNode() override = default;
};

class TppOutlineNode : public TppTreeNode {
    REPORTENGINE_CLASS(TppOutlineNode)
public:
    explicit TppOutlineNode(reportengine::EngineComponent* owner);

    // Caption, node type and page reference of another outline node.
    void Assign(reportengine::EnginePersistent* source) override;
    TppOutlineNode* ChildNodes(int index) const { return static_cast<TppOutlineNode*>(TppTreeNode::ChildNodes(index)); }
    // Streamed in below an outline draw command, the node becomes its root.
    void SetParentComponent(reportengine::EngineComponent* parent) override;

    QString Caption;
    TppOutlineNodeType NodeType = ntOther;
    // The absolute page number the entry points at; -1 for the root and the no-outline entry.
    int PageReference = 0;
    // An inactive node is left out of what pages carry.
    bool Active = true;
    // An open node still collects entries.
    bool Open = false;
    // The creator that is to give the node page entries; none otherwise.
    TppOutlineNodeCreator* NodeCreator = nullptr;

protected:
    ~TppOutlineNode() override;
};

// The tree node's run-time names.
class TraTppTreeNodeRTTI : public TraDescription<TraTppTreeNodeRTTI, TraTppRelativeRTTI> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override { return TppTreeNode::StaticClass(); }
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override;
    bool SetPropValue(reportengine::EngineObject* object, const QString& name, const QVariant& value) const override;
    // ChildNodes (index), Add, Assign (Source), CloneNode (aNewParent, aRecurse) and the walks of the tree.
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(reportengine::EngineObject* object, const QString& name, TraParamList& params) const override;
};
