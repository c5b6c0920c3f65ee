// TppOutline: builds a report's outline while pages are generated, through node creators that mirror the report's
// outline participants, and leaves a snapshot of it on every finished page.
#pragma once

#include "reportengine/core/ppDrwCmdOutline.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppOutlineNodes.h"

#include <functional>
#include <vector>

class TppBand;
class TppOutline;

// Makes the outline nodes of one participant (the report, a subreport or a group).
class TppOutlineNodeCreator : public TppRelative {
    REPORTENGINE_CLASS(TppOutlineNodeCreator)
public:
    explicit TppOutlineNodeCreator(reportengine::EngineComponent* owner) : TppRelative(owner) {}

    // Subscribes to the participant's events.
    virtual void Init() {}
    // Gives each registered node that no open child collects for its page entry (when the report asks for page
    // entries) and unregisters them all.
    virtual void PageEnd();
    // The node is being freed: forgotten wherever it is held.
    virtual void NodeFreed(TppOutlineNode* node);

    // The parent of a new node: the nearest current node up the creator tree, else the outline's root.
    TppOutlineNode* FindParentNode() const;
    // The node gets a page entry at the end of the page.
    void RegisterNode(TppOutlineNode* node);
    int RegisteredNodeCount() const { return static_cast<int>(pageEntryNodes_.size()); }

    TppOutlineNode* CurrentNode = nullptr;
    TppCommunicator* MainReport = nullptr;
    TppCommunicator* NodeCreatorComponent = nullptr;
    TppOutline* Outline = nullptr;

protected:
    ~TppOutlineNodeCreator() override;
    // A new open node of the participant under FindParentNode; it becomes current. An active node is offered to
    // the outline's OnOutlineNodeCreate, which may refuse it (then it is freed and none is answered).
    TppOutlineNode* MakeNode(const QString& caption, TppOutlineNodeType type);

private:
    std::vector<TppOutlineNode*> pageEntryNodes_;
};

// The report's and subreports' creator: the report node when the report starts.
class TppOutlineReportNodeCreator : public TppOutlineNodeCreator {
    REPORTENGINE_CLASS(TppOutlineReportNodeCreator)
public:
    explicit TppOutlineReportNodeCreator(reportengine::EngineComponent* owner);

    void Init() override;
    void EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) override;
    void PageEnd() override;

protected:
    ~TppOutlineReportNodeCreator() override = default;
};

// A group's creator: a node for each break, opened with the group header and closed after the group footer.
class TppOutlineGroupNodeCreator : public TppOutlineNodeCreator {
    REPORTENGINE_CLASS(TppOutlineGroupNodeCreator)
public:
    explicit TppOutlineGroupNodeCreator(reportengine::EngineComponent* owner);

    // Listens to the group's header and footer bands and to the report's detail band.
    void Init() override;
    void EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) override;
    void PageEnd() override;
    void NodeFreed(TppOutlineNode* node) override;
    // A kept-together group's node opened below others at the bottom of the page goes: the group moves on.
    void DropOrphan();

protected:
    ~TppOutlineGroupNodeCreator() override = default;

private:
    void MakeGroupNode();
    TppBand* DetailBand() const;

    TppOutlineNode* firstNodeOnPage_ = nullptr;
    bool headerVisible_ = false;
    TppOutlineNode* previousNode_ = nullptr;
};

class TppOutline : public TppCommunicator {
    REPORTENGINE_CLASS(TppOutline)
public:
    using TppOutlineNodeCreateEvent =
        std::function<void(TppOutline* Sender, TppCommunicator* aParticipant, TppOutlineNode* aNode, bool& aCreate)>;

    explicit TppOutline(reportengine::EngineComponent* owner);

    TppCommunicator* Report() const { return report_; }
    // Stops listening to the old report and listens to the new one.
    void SetReport(TppCommunicator* report);
    // Starts a new outline for a generation: raises EOutlineError without a report.
    void Initialize();
    // The creator of the participant and, below it, of every participant nested in it.
    TppOutlineNodeCreator* CreateNodeCreator(TppCommunicator* participant, TppOutlineNodeCreator* parent);
    // Complete once the last page was outlined, the second pass began or GenerationDone answers true; then for
    // good.
    bool IsComplete();
    // Leaves the tree as it stands on the page (a shared snapshot), with whether the outline is complete.
    virtual void AddToPage(TppPage& page);
    virtual void DoOutlineNodeCreate(TppCommunicator* participant, TppOutlineNode* node, bool& create);
    void EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) override;

    TppOutlineNode* RootNode() const { return rootNode_.get(); }
    TppOutlineNodeCreator* ReportNodeCreator() const { return reportNodeCreator_.get(); }
    // The highest absolute page already outlined.
    int HighPageNo() const { return highPageNo_; }
    // The report's absolute page number while it generates.
    int CurrentPageNo() const;
    bool CreatesPageNodes() const;

    TppOutlineNodeCreateEvent OnOutlineNodeCreate;
    // Whether the report's engine generated its last band or the report is in its second pass.
    std::function<bool()> GenerationDone;

protected:
    ~TppOutline() override;

private:
    void ForEachCreator(TppOutlineNodeCreator& creator, const std::function<void(TppOutlineNodeCreator&)>& step);
    void PageEnded();

    bool complete_ = false;
    int highPageNo_ = 0;
    reportengine::EnginePtr<TppOutlineNodeCreator> reportNodeCreator_;
    reportengine::EnginePtr<TppOutlineNode> rootNode_;
    TppCommunicator* report_ = nullptr;
};
