// The outline builder and its node creators: the report node, page entries at each page end, the snapshot on
// the page and completion.
#include "reportengine/core/ppOutline.h"

#include "reportengine/core/ReportLink.h"
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppOutlineReportSettings.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppTypesTexts.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Builds a report's outline tree while its pages are generated. TppOutline::Initialize makes the
// root node and, unless the report holds unexpanded drill-downs, a tree of node creators mirroring
// the outline participants through CreateNodeCreator. Report creators add a node when a page
// starts, and group creators when a group header or first detail generates; each registers the
// nodes that get a page entry. At the end of each page beyond highPageNo_, PageEnded first lets
// group creators drop orphans, then runs PageEnd on every creator in tree order, so pages
// generated again add nothing. AddToPage leaves a snapshot of the tree on each page, and
// OnOutlineNodeCreate may refuse any active node.
IppOutlineParticipant* OutlineParticipantOf(TppCommunicator* component) {
    return dynamic_cast<IppOutlineParticipant*>(component);
}

// Whether the participant's settings let it make nodes; a participant without settings does.
bool ParticipantCreatesNodes(TppCommunicator* component) {
    IppOutlineParticipant* participant = OutlineParticipantOf(component);
    TppOutlineSettings* settings = participant ? participant->GetOutlineSettings() : nullptr;
    // A participant without settings, or a component that is no participant, makes nodes.
    return !settings || settings->CreateNode();
}

const reportengine::ClassRegistration<TppOutline> outlineClassRegistration;

bool HoldsUnexpandedDrillDown(IppOutlineParticipant& participant) {
    // Searches depth first, skips null children and stops at the first unexpanded drill-down found
    // at any depth.
    for (IppOutlineParticipant* child : participant.GetOutlineChildren())
        if (child && (child->IsUnexpandedDrillDown() || HoldsUnexpandedDrillDown(*child))) return true;
    return false;
}

}  // namespace

// ---- node creators

const EngineClass& TppOutlineNodeCreator::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppOutlineNodeCreator"), &TppRelative::StaticClass());
    return cls;
}

TppOutlineNodeCreator::~TppOutlineNodeCreator() {
    // Registered nodes and the current node that outlive this creator stop pointing at it.
    for (TppOutlineNode* node : pageEntryNodes_)
        if (node->NodeCreator == this) node->NodeCreator = nullptr;
    if (CurrentNode && CurrentNode->NodeCreator == this) CurrentNode->NodeCreator = nullptr;
}

TppOutlineNode* TppOutlineNodeCreator::FindParentNode() const {
    // Takes the nearest ancestor creator with a current node, open or closed.
    for (auto* creator = dynamic_cast<const TppOutlineNodeCreator*>(Parent()); creator;
         creator = dynamic_cast<const TppOutlineNodeCreator*>(creator->Parent()))
        if (creator->CurrentNode) return creator->CurrentNode;
    return Outline ? Outline->RootNode() : nullptr;
}

void TppOutlineNodeCreator::RegisterNode(TppOutlineNode* node) {
    // A node registered twice still gets one page entry.
    if (std::find(pageEntryNodes_.begin(), pageEntryNodes_.end(), node) != pageEntryNodes_.end()) return;
    pageEntryNodes_.push_back(node);
    node->NodeCreator = this;
}

void TppOutlineNodeCreator::NodeFreed(TppOutlineNode* node) {
    if (CurrentNode == node) CurrentNode = nullptr;
    pageEntryNodes_.erase(std::remove(pageEntryNodes_.begin(), pageEntryNodes_.end(), node), pageEntryNodes_.end());
}

TppOutlineNode* TppOutlineNodeCreator::MakeNode(const QString& caption, TppOutlineNodeType type) {
    auto* node = new TppOutlineNode(nullptr);
    node->SetCaption(caption);
    node->SetNodeType(type);
    node->Open = true;
    // An inactive node still joins the tree but is not offered to OnOutlineNodeCreate.
    node->SetActive(ParticipantCreatesNodes(NodeCreatorComponent));
    // Page 0, before the first page is numbered, becomes page 1.
    node->SetPageReference(std::max(1, Outline->CurrentPageNo()));
    node->NodeCreator = this;
    node->SetParent(FindParentNode());
    CurrentNode = node;
    if (node->Active()) {
        bool create = true;
        Outline->DoOutlineNodeCreate(NodeCreatorComponent, node, create);
        if (!create) {
            node->Free();
            return nullptr;
        }
    }
    return node;
}

void TppOutlineNodeCreator::PageEnd() {
    // Works on a copy and clears the list first, so each page starts with no registered nodes,
    // even when page nodes are off.
    const std::vector<TppOutlineNode*> nodes = pageEntryNodes_;
    pageEntryNodes_.clear();
    if (!Outline || !Outline->CreatesPageNodes()) return;
    const int pageNo = Outline->CurrentPageNo();
    for (TppOutlineNode* node : nodes) {
        bool collecting = false;
        // A node with an open child leaves its page entry to that child: a report node holding an
        // open group node gets none, while the group node gets one.
        for (int i = 0; i < node->ChildNodeCount(); ++i) collecting = collecting || node->ChildNodes(i)->Open;
        if (collecting) continue;
        auto* entry = new TppOutlineNode(nullptr);
        entry->SetCaption(EngineText(18) + QLatin1Char(' ') + QString::number(pageNo));
        entry->SetNodeType(ntPage);
        entry->SetPageReference(pageNo);
        entry->SetParent(node);
        bool create = true;
        Outline->DoOutlineNodeCreate(NodeCreatorComponent, entry, create);
        // A refused page entry is freed.
        if (!create) entry->Free();
    }
}

const EngineClass& TppOutlineReportNodeCreator::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppOutlineReportNodeCreator"), &TppOutlineNodeCreator::StaticClass());
        reportengine::ClassBuilder<TppOutlineReportNodeCreator>(info).Creatable();
        return info;
    }();
    return cls;
}

TppOutlineReportNodeCreator::TppOutlineReportNodeCreator(EngineComponent* owner) : TppOutlineNodeCreator(owner) {
    EventMask().set(reportengine::kEventPageStarting);
}

void TppOutlineReportNodeCreator::Init() {
    // The creator learns of its own participant's pages starting.
    if (NodeCreatorComponent) NodeCreatorComponent->AddEventListener(this);
}

void TppOutlineReportNodeCreator::EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) {
    TppOutlineNodeCreator::EventNotify(communicator, eventId, params);
    if (eventId != reportengine::kEventPageStarting) return;
    if (!Outline) throw EOutlineError(QStringLiteral("TppOutlineReportNodeCreator.EventNotify: Outline is nil"));
    if (!NodeCreatorComponent)
        throw EOutlineError(QStringLiteral("TppOutlineReportNodeCreator.EventNotify: NodeCreatorComponent is nil"));
    // A generation starts before its first page is numbered: page 0 is not outlined yet.
    const int pageNo = Outline->CurrentPageNo();
    // Nothing is made on a page already outlined, or while this creator's node is still open;
    // pages 2 to 5 of one report therefore share the node made on page 1.
    if ((pageNo > 0 && pageNo <= Outline->HighPageNo()) || (CurrentNode && CurrentNode->Open)) return;
    // The report's caption names its pipeline after a colon; the node shows the part before it.
    QString caption = EngineText(374).section(QLatin1Char(':'), 0, 0);
    // Used when the text before the colon is empty.
    if (caption.isEmpty()) caption = EngineText(1040);
    // Only the main report's node is ntReport; nested reports get ntSubReport.
    TppOutlineNode* node = MakeNode(caption, NodeCreatorComponent == MainReport ? ntReport : ntSubReport);
    // Registered so the node gets an entry for the page it starts on.
    if (node && Outline->CreatesPageNodes()) RegisterNode(node);
}

void TppOutlineReportNodeCreator::PageEnd() {
    // Once the outline is complete the report node is closed, so it gets this page's entry but is
    // not registered again below.
    if (CurrentNode && Outline && Outline->IsComplete()) CurrentNode->Open = false;
    TppOutlineNodeCreator::PageEnd();
    // A report node still open is registered again, so it gets an entry for every page it spans.
    if (CurrentNode && CurrentNode->Open && Outline->CreatesPageNodes()) RegisterNode(CurrentNode);
}

TppOutlineGroupNodeCreator::TppOutlineGroupNodeCreator(EngineComponent* owner) : TppOutlineNodeCreator(owner) {
    EventMask().set(reportengine::kEventBandAfterGenerate);
    EventMask().set(reportengine::kEventBandBeforeGenerate);
}

TppBand* TppOutlineGroupNodeCreator::DetailBand() const {
    auto* group = dynamic_cast<TppGroup*>(NodeCreatorComponent);
    // Null when the participant is no group, has no report, or its report object is no custom
    // report.
    auto* report = group && group->Report() ? dynamic_cast<TppCustomReport*>(group->Report()->ReportObject()) : nullptr;
    return report ? report->GetBand(TppBandType::Detail) : nullptr;
}

void TppOutlineGroupNodeCreator::Init() {
    auto* group = dynamic_cast<TppGroup*>(NodeCreatorComponent);
    if (!group) return;
    // Null bands are skipped.
    for (TppBand* band : {group->HeaderBand(), group->FooterBand(), DetailBand()})
        if (band) band->AddEventListener(this);
}

void TppOutlineGroupNodeCreator::MakeGroupNode() {
    // A group has at most one open node at a time.
    if (CurrentNode && CurrentNode->Open) return;
    auto* group = static_cast<TppGroup*>(NodeCreatorComponent);
    TppOutlineNode* previous = CurrentNode;
    TppOutlineNode* node = MakeNode(group->BreakValue(), ntGroup);
    if (!node) return;
    // Remembered so DropOrphan can make the previous node current again.
    previousNode_ = previous;
    if (!firstNodeOnPage_) firstNodeOnPage_ = node;
    RegisterNode(node);
}

void TppOutlineGroupNodeCreator::EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) {
    TppOutlineNodeCreator::EventNotify(communicator, eventId, params);
    auto* group = dynamic_cast<TppGroup*>(NodeCreatorComponent);
    // Band events on pages already outlined are ignored.
    if (!group || !Outline || Outline->CurrentPageNo() <= Outline->HighPageNo()) return;
    TppBand* header = group->HeaderBand();
    if (header && communicator == header && eventId == reportengine::kEventBandBeforeGenerate) {
        // A header of zero height or one that is hidden does not count, so the detail band opens
        // the node.
        headerVisible_ = header->mmHeight() > 0 && header->Visible();
        if (headerVisible_) MakeGroupNode();
    } else if (communicator == DetailBand() && eventId == reportengine::kEventBandBeforeGenerate) {
        // A group without a header shows its node from its first detail.
        if (!headerVisible_) MakeGroupNode();
    } else if (group->FooterBand() && communicator == group->FooterBand() &&
               eventId == reportengine::kEventBandAfterGenerate && CurrentNode) {
        // Closing after the footer lets the next break open a new node.
        CurrentNode->Open = false;
    }
}

void TppOutlineGroupNodeCreator::DropOrphan() {
    auto* group = dynamic_cast<TppGroup*>(NodeCreatorComponent);
    // Only a kept-together group's open node goes, and never the first node on the page.
    if (!group || !group->KeepTogether() || !CurrentNode || !CurrentNode->Open || CurrentNode == firstNodeOnPage_)
        return;
    TppOutlineNode* previous = previousNode_;
    CurrentNode->Free();
    // The previous node becomes current again, which may be null.
    CurrentNode = previous;
}

void TppOutlineGroupNodeCreator::PageEnd() {
    TppOutlineNodeCreator::PageEnd();
    // An open node carried onto the next page becomes its first node, so DropOrphan never removes
    // it there.
    firstNodeOnPage_ = nullptr;
    if (CurrentNode && CurrentNode->Open) {
        RegisterNode(CurrentNode);
        firstNodeOnPage_ = CurrentNode;
    }
}

void TppOutlineGroupNodeCreator::NodeFreed(TppOutlineNode* node) {
    TppOutlineNodeCreator::NodeFreed(node);
    if (firstNodeOnPage_ == node) firstNodeOnPage_ = nullptr;
    if (previousNode_ == node) previousNode_ = nullptr;
}

const EngineClass& TppOutlineGroupNodeCreator::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppOutlineGroupNodeCreator"), &TppOutlineNodeCreator::StaticClass());
        reportengine::ClassBuilder<TppOutlineGroupNodeCreator>(info).Creatable();
        return info;
    }();
    return cls;
}

// ---- the outline

const EngineClass& TppOutline::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppOutline"), &TppCommunicator::StaticClass());
    return cls;
}

TppOutline::TppOutline(EngineComponent* owner) : TppCommunicator(owner) {}

// Stops listening to the report.
TppOutline::~TppOutline() { SetReport(nullptr); }

void TppOutline::SetReport(TppCommunicator* report) {
    if (report_) report_->RemoveEventListener(this);
    report_ = report;
    if (report_) report_->AddEventListener(this);
}

int TppOutline::CurrentPageNo() const {
    reportengine::ReportLink* link = report_ ? report_->AsReportLink() : nullptr;
    if (!link) link = dynamic_cast<reportengine::ReportLink*>(report_);  // a link that is no report definition
    return link ? link->AbsolutePageNo() : 0;
}

bool TppOutline::CreatesPageNodes() const {
    IppOutlineParticipant* participant = OutlineParticipantOf(report_);
    auto* settings = participant ? dynamic_cast<TppOutlineReportSettings*>(participant->GetOutlineSettings()) : nullptr;
    // False unless the report's settings are report outline settings that ask for page nodes.
    return settings && settings->CreatePageNodes();
}

void TppOutline::Initialize() {
    if (!report_) throw EOutlineError(QStringLiteral("TppOutline.Initialize: Report is nil."));
    highPageNo_ = 0;
    reportNodeCreator_.reset();
    rootNode_.reset(new TppOutlineNode(nullptr));
    rootNode_->SetNodeType(ntRoot);
    rootNode_->SetPageReference(-1);
    // The outline takes no events until the mask is set again below; the drill-down path leaves it
    // empty.
    EventMask().reset();
    if (IppOutlineParticipant* participant = OutlineParticipantOf(report_);
        participant && HoldsUnexpandedDrillDown(*participant)) {
        // Pages of drill-down parts come and go as the user opens them: the outline says so and stays as it is.
        complete_ = true;
        auto* node = new TppOutlineNode(nullptr);
        node->SetCaption(QStringLiteral("NoOutline: DrillDown not supported"));
        node->SetNodeType(ntNoOutline);
        node->SetPageReference(-1);
        node->Open = true;
        node->SetParent(rootNode_.get());
        return;
    }
    complete_ = false;
    // The end of the first pass completes the outline; each page end adds page entries.
    EventMask().set(reportengine::kEventEndFirstPass);
    EventMask().set(reportengine::kEventEndPage);
    reportNodeCreator_.reset(CreateNodeCreator(report_, nullptr));
}

TppOutlineNodeCreator* TppOutline::CreateNodeCreator(TppCommunicator* participant, TppOutlineNodeCreator* parent) {
    IppOutlineParticipant* outlined = OutlineParticipantOf(participant);
    if (!outlined)
        throw EOutlineError(
            QStringLiteral("TppOutline.CreateNodeCreator: The outline participant does not support "
                           "the IppOutlineParticipant interface."));
    const EngineClass* creatorClass = outlined->GetNodeCreatorClass();
    auto* creator = static_cast<TppOutlineNodeCreator*>(
        (creatorClass ? *creatorClass : TppOutlineReportNodeCreator::StaticClass()).Create(nullptr));
    // Every creator in the tree shares the root's main report.
    creator->MainReport = parent ? parent->MainReport : participant;
    creator->NodeCreatorComponent = participant;
    creator->Outline = this;
    if (parent) creator->SetParent(parent);
    // The creator subscribes before its children's creators exist.
    creator->Init();
    for (IppOutlineParticipant* child : outlined->GetOutlineChildren())
        CreateNodeCreator(dynamic_cast<TppCommunicator*>(child), creator);
    return creator;
}

void TppOutline::DoOutlineNodeCreate(TppCommunicator* participant, TppOutlineNode* node, bool& create) {
    // Without a handler, create stays true and the node is kept.
    if (OnOutlineNodeCreate) OnOutlineNodeCreate(this, participant, node, create);
}

void TppOutline::ForEachCreator(TppOutlineNodeCreator& creator,
                                const std::function<void(TppOutlineNodeCreator&)>& step) {
    // Visits the creator before its children.
    step(creator);
    for (int i = 0; i < creator.GetChildCount(); ++i)
        ForEachCreator(*static_cast<TppOutlineNodeCreator*>(creator.GetChild(i)), step);
}

void TppOutline::PageEnded() {
    // An end of page already outlined, or one reached without a creator tree, does nothing.
    if (CurrentPageNo() <= highPageNo_) return;
    if (!reportNodeCreator_) return;
    ForEachCreator(*reportNodeCreator_, [](TppOutlineNodeCreator& creator) {
        // Orphans are dropped everywhere before any PageEnd, so a dropped node gets no page entry.
        if (auto* group = dynamic_cast<TppOutlineGroupNodeCreator*>(&creator)) group->DropOrphan();
    });
    ForEachCreator(*reportNodeCreator_, [](TppOutlineNodeCreator& c) { c.PageEnd(); });
    highPageNo_ = CurrentPageNo();
}

void TppOutline::EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) {
    TppCommunicator::EventNotify(communicator, eventId, params);
    if (communicator != report_) return;
    // Only events from the outline's own report count.
    if (eventId == reportengine::kEventEndFirstPass) complete_ = true;
    else if (eventId == reportengine::kEventEndPage) PageEnded();
}

bool TppOutline::IsComplete() {
    // Once true, complete_ stays true.
    if (!complete_ && GenerationDone && GenerationDone()) complete_ = true;
    return complete_;
}

void TppOutline::AddToPage(TppPage& page) {
    if (!rootNode_) return;
    // The last page completes the outline before its snapshot is taken.
    if (page.LastPage) complete_ = true;
    auto* command = new TppOutlineDrawCommand(nullptr);
    command->Completed = IsComplete();
    // The snapshot is taken now, so later nodes do not appear on this page.
    command->SetSnapshot(rootNode_->Snapshot());
    command->SetPage(&page);
}
