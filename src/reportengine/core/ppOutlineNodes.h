// The outline's tree: TppTreeNode, a relative whose children are its child nodes, and TppOutlineNode, an entry
// of a report's outline pointing at a page, which keeps the snapshot of itself that pages share.
#pragma once

#include "reportengine/core/ppOutlineEntries.h"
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

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TppOutlineNodeType NodeType() const { return nodeType_; }
    void SetNodeType(TppOutlineNodeType type);
    // The absolute page number the entry points at; -1 for the root and the no-outline entry.
    int PageReference() const { return pageReference_; }
    void SetPageReference(int pageNo);
    // An inactive node is left out of what pages carry.
    bool Active() const { return active_; }
    void SetActive(bool active);

    // The node and its subtree as they stand now, shared and never changed. Made again only along the nodes that
    // changed since it was last asked for: as a report grows, that is the path to its newest entries.
    TppOutlineEntryPtr Snapshot() const;

    void AddChild(TppRelative* child) override;
    void InsertChild(int index, TppRelative* child) override;
    int RemoveChild(TppRelative* child) override;
    void TakeChildrenFrom(TppRelative* source) override;

    // An open node still collects entries.
    bool Open = false;
    // The creator that is to give the node page entries; none otherwise.
    TppOutlineNodeCreator* NodeCreator = nullptr;

protected:
    ~TppOutlineNode() override;

private:
    // The snapshot is out of date, and so are the ancestors'.
    void Changed();
    // The children's entries: the last snapshot's list with the changed entries replaced and the new appended.
    TppOutlineEntryList SnapshotChildren() const;

    QString caption_;
    TppOutlineNodeType nodeType_ = ntOther;
    int pageReference_ = 0;
    bool active_ = true;
    // The last snapshot, and whether the node and its subtree are still as it shows them.
    mutable TppOutlineEntryPtr entry_;
    mutable bool fresh_ = false;
    // The children that reported a change since the last snapshot: a child that changed again after a snapshot
    // of its own, or has gone, may count more than once, so the count is never too low.
    mutable int changedChildren_ = 0;
    // A child was inserted or removed among those of the last snapshot: its list is made anew.
    mutable bool restructured_ = false;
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
