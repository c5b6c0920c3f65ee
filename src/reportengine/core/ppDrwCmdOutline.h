// TppOutlineDrawCommand: the copy of a report's outline that each page carries (a page holds one at most), with
// whether the outline was complete when the page was finished.
#pragma once

#include "reportengine/core/ppOutlineNodes.h"
#include "reportengine/core/ppPage.h"

class TppOutlineDrawCommand : public TppDrawCommand {
    REPORTENGINE_CLASS(TppOutlineDrawCommand)
public:
    explicit TppOutlineDrawCommand(reportengine::EngineComponent* owner);

    // The bounds, Completed and a copy of the tree.
    void Assign(reportengine::EnginePersistent* source) override;
    // Equal bounds, Completed and trees (captions, page references, node types, children in order).
    bool SameBounds(const TppDrawCommand& other) const override;

    TppOutlineNode* RootNode() const { return rootNode_.get(); }
    // Takes the node over as its root, freeing the one it had.
    void SetRootNode(TppOutlineNode* node);

    // A copy of the tree for a page: the active nodes under the copies of their nearest active ancestors, each
    // page entry once below its parent.
    static TppOutlineNode* CopyTree(const TppOutlineNode& root);

    bool Completed = false;

protected:
    ~TppOutlineDrawCommand() override;

private:
    reportengine::EnginePtr<TppOutlineNode> rootNode_;
};
