// The outline's draw command: the page's tree made from a shared snapshot, comparison and registration by name.
#include "reportengine/core/ppDrwCmdOutline.h"

#include <unordered_set>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Registers the class with the engine when static objects are made and removes it when they are
// destroyed, so the engine can create the command by its class name.
struct OutlineDrawCommandRegistration {
    OutlineDrawCommandRegistration() { reportengine::RegisterClass(TppOutlineDrawCommand::StaticClass()); }
    ~OutlineDrawCommandRegistration() { reportengine::UnregisterClass(TppOutlineDrawCommand::StaticClass()); }
};
const OutlineDrawCommandRegistration outlineDrawCommandRegistration;

// Makes a new node with no owner that carries the entry's caption, node type and page reference
// but none of its children; the caller owns it.
TppOutlineNode* NodeOf(const TppOutlineEntry& entry) {
    auto* node = new TppOutlineNode(nullptr);
    node->SetCaption(entry.Caption);
    node->SetNodeType(entry.NodeType);
    node->SetPageReference(entry.PageReference);
    return node;
}

// pages: the page entries the target holds already (an inactive node's children join its parent's).
void CopyOutlineChildren(const TppOutlineEntry& from, TppOutlineNode& to, std::unordered_set<int>& pages) {
    // An inactive entry gets no node of its own; its children are copied straight into the same
    // target with the same page set, so they hang under the nearest active ancestor.
    from.Children.ForEach([&](const TppOutlineEntry& child) {
        if (!child.Active) {
            CopyOutlineChildren(child, to, pages);
            return;
        }
        // A page entry is dropped when the target already has that page reference. For example,
        // two inactive groups under one active node that both hold page 5 give that node only one
        // page-5 child. Each new copy starts an empty set, because the check applies within one
        // parent only.
        if (child.NodeType == ntPage && !pages.insert(child.PageReference).second) return;
        TppOutlineNode* copy = NodeOf(child);
        copy->SetParent(&to);
        std::unordered_set<int> copyPages;
        CopyOutlineChildren(child, *copy, copyPages);
    });
}

// Two null trees are equal and a single null is not; otherwise the nodes must match field by
// field, with their children in the same order, recursively.
bool SameOutlineTree(const TppOutlineNode* a, const TppOutlineNode* b) {
    if (!a || !b) return a == b;
    if (a->Caption() != b->Caption() || a->PageReference() != b->PageReference() || a->NodeType() != b->NodeType() ||
        a->ChildNodeCount() != b->ChildNodeCount())
        return false;
    for (int i = 0; i < a->ChildNodeCount(); ++i)
        if (!SameOutlineTree(a->ChildNodes(i), b->ChildNodes(i))) return false;
    return true;
}

}  // namespace

// The class description is built once, on the first call; it marks the class as creatable and
// publishes Completed.
const EngineClass& TppOutlineDrawCommand::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppOutlineDrawCommand"), &TppDrawCommand::StaticClass());
        reportengine::ClassBuilder<TppOutlineDrawCommand>(info).Creatable().Member(QStringLiteral("Completed"),
                                                                                   &TppOutlineDrawCommand::Completed);
        return info;
    }();
    return cls;
}

TppOutlineDrawCommand::TppOutlineDrawCommand(EngineComponent* owner) : TppDrawCommand(owner) {}

TppOutlineDrawCommand::~TppOutlineDrawCommand() = default;

TppOutlineNode* TppOutlineDrawCommand::RootNode() const {
    // The nodes are built from the snapshot only on the first call, and the snapshot is then
    // dropped, so from that point the nodes are what the command holds. It returns null when there
    // is neither.
    if (!rootNode_ && snapshot_) {
        rootNode_.reset(NodeOf(*snapshot_));
        std::unordered_set<int> pages;
        CopyOutlineChildren(*snapshot_, *rootNode_, pages);
        snapshot_.reset();
    }
    return rootNode_.get();
}

void TppOutlineDrawCommand::SetRootNode(TppOutlineNode* node) {
    // The snapshot is dropped even when the same node is passed in, so the existing nodes stay
    // what the command holds.
    snapshot_.reset();
    if (node == rootNode_.get()) return;
    // A node read from a stream belongs to the reader's root until the command takes it.
    if (node && node->Owner()) node->Owner()->RemoveComponent(node);
    rootNode_.reset(node);
}

void TppOutlineDrawCommand::SetSnapshot(TppOutlineEntryPtr root) {
    // Any nodes the command made are freed; the snapshot pointer is shared, not copied.
    rootNode_.reset();
    snapshot_ = std::move(root);
}

// Once nodes exist, a snapshot is taken from them so that edits carry over; otherwise the held
// pointer is passed on as it is.
TppOutlineEntryPtr TppOutlineDrawCommand::Snapshot() const { return rootNode_ ? rootNode_->Snapshot() : snapshot_; }

void TppOutlineDrawCommand::GetStreamChildren(const std::function<void(EngineComponent*)>& proc,
                                              EngineComponent* root) {
    TppDrawCommand::GetStreamChildren(proc, root);
    // Calling RootNode builds the nodes from a pending snapshot, so the stream always gets a node
    // tree.
    if (TppOutlineNode* node = RootNode()) proc(node);
}

void TppOutlineDrawCommand::Assign(reportengine::EnginePersistent* source) {
    TppDrawCommand::Assign(source);
    auto* command = dynamic_cast<TppOutlineDrawCommand*>(source);
    if (!command) return;
    Completed = command->Completed;
    SetSnapshot(command->Snapshot());
}

bool TppOutlineDrawCommand::SameBounds(const TppDrawCommand& other) const {
    auto* command = dynamic_cast<const TppOutlineDrawCommand*>(&other);
    if (!TppDrawCommand::SameBounds(other) || !command || Completed != command->Completed) return false;
    // If neither command has built nodes and both hold the same snapshot, they are equal without
    // building anything; otherwise both trees are built (nodes made on both commands) and
    // compared.
    if (!rootNode_ && !command->rootNode_ && snapshot_ == command->snapshot_) return true;
    return SameOutlineTree(RootNode(), command->RootNode());
}
