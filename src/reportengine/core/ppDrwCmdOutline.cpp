// The outline's draw command: its tree copy, comparison and registration by name.
#include "reportengine/core/ppDrwCmdOutline.h"

#include <unordered_set>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

struct OutlineDrawCommandRegistration {
    OutlineDrawCommandRegistration() { reportengine::RegisterClass(TppOutlineDrawCommand::StaticClass()); }
    ~OutlineDrawCommandRegistration() { reportengine::UnregisterClass(TppOutlineDrawCommand::StaticClass()); }
};
const OutlineDrawCommandRegistration outlineDrawCommandRegistration;

// pages: the page entries the target holds already (an inactive node's children join its parent's).
void CopyOutlineChildren(const TppOutlineNode& from, TppOutlineNode& to, std::unordered_set<int>& pages) {
    for (int i = 0; i < from.ChildNodeCount(); ++i) {
        const TppOutlineNode& child = *from.ChildNodes(i);
        if (!child.Active) {
            CopyOutlineChildren(child, to, pages);
            continue;
        }
        if (child.NodeType == ntPage && !pages.insert(child.PageReference).second) continue;
        auto* copy = new TppOutlineNode(nullptr);
        copy->Assign(const_cast<TppOutlineNode*>(&child));
        copy->SetParent(&to);
        std::unordered_set<int> copyPages;
        CopyOutlineChildren(child, *copy, copyPages);
    }
}

bool SameOutlineTree(const TppOutlineNode* a, const TppOutlineNode* b) {
    if (!a || !b) return a == b;
    if (a->Caption != b->Caption || a->PageReference != b->PageReference || a->NodeType != b->NodeType ||
        a->ChildNodeCount() != b->ChildNodeCount())
        return false;
    for (int i = 0; i < a->ChildNodeCount(); ++i)
        if (!SameOutlineTree(a->ChildNodes(i), b->ChildNodes(i))) return false;
    return true;
}

}  // namespace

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

TppOutlineNode* TppOutlineDrawCommand::CopyTree(const TppOutlineNode& root) {
    auto* copy = new TppOutlineNode(nullptr);
    copy->Assign(const_cast<TppOutlineNode*>(&root));
    std::unordered_set<int> pages;
    CopyOutlineChildren(root, *copy, pages);
    return copy;
}

void TppOutlineDrawCommand::SetRootNode(TppOutlineNode* node) {
    if (node == rootNode_.get()) return;
    rootNode_.reset(node);
}

void TppOutlineDrawCommand::Assign(reportengine::EnginePersistent* source) {
    TppDrawCommand::Assign(source);
    auto* command = dynamic_cast<TppOutlineDrawCommand*>(source);
    if (!command) return;
    Completed = command->Completed;
    SetRootNode(command->RootNode() ? CopyTree(*command->RootNode()) : nullptr);
}

bool TppOutlineDrawCommand::SameBounds(const TppDrawCommand& other) const {
    auto* command = dynamic_cast<const TppOutlineDrawCommand*>(&other);
    return TppDrawCommand::SameBounds(other) && command && Completed == command->Completed &&
           SameOutlineTree(RootNode(), command->RootNode());
}
