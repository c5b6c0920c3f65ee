// TppOutlineDrawCommand: the copy of a report's outline that each page carries (a page holds one at most), with
// whether the outline was complete when the page was finished. Pages share the outline's snapshots rather than
// copy the tree: a copy on every page would make generating a report grow with the square of its pages.
#pragma once

#include "reportengine/core/ppOutlineNodes.h"
#include "reportengine/core/ppPage.h"

class TppOutlineDrawCommand : public TppDrawCommand {
    REPORTENGINE_CLASS(TppOutlineDrawCommand)
public:
    explicit TppOutlineDrawCommand(reportengine::EngineComponent* owner);

    // The bounds, Completed and the tree, which the two commands then share until either makes its nodes.
    void Assign(reportengine::EnginePersistent* source) override;
    // Equal bounds, Completed and trees (captions, page references, node types, children in order).
    bool SameBounds(const TppDrawCommand& other) const override;

    // The page's tree: the active nodes of the outline it was given, under their nearest active ancestors, each
    // page entry once below its parent. Made from the shared snapshot when first asked for; from then on the
    // command holds it as its own nodes, which may be changed.
    TppOutlineNode* RootNode() const;
    // Takes the node over as its root, freeing the one it had.
    void SetRootNode(TppOutlineNode* node);
    // The outline as it stood (an outline's snapshot), shared with the outline and the other pages.
    void SetSnapshot(TppOutlineEntryPtr root);
    // What the command carries as a shared snapshot: of its nodes once it made them.
    TppOutlineEntryPtr Snapshot() const;
    // Streaming: the root node is written as the command's child.
    void GetStreamChildren(const std::function<void(reportengine::EngineComponent*)>& proc,
                           reportengine::EngineComponent* root) override;

    bool Completed = false;

protected:
    ~TppOutlineDrawCommand() override;

private:
    mutable reportengine::EnginePtr<TppOutlineNode> rootNode_;
    mutable TppOutlineEntryPtr snapshot_;
};
