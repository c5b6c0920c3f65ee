// The report outline: the tree the pages carry (copies, comparison), the builder's errors and page entries, and
// the outline viewer beside the page viewer over a canned report.
#include "OutlinedReport.h"
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppOutline.h"
#include "reportengine/viewer/ppOutlineViewer.h"
#include "reportengine/viewer/ppViewr.h"

#include <gtest/gtest.h>
#include <QMenu>
#include <QTest>

using reportengine::EnginePtr;
using viewer_testing::OutlinedReport;

namespace {

// Makes a node, hung under parent when one is given; a node made with no parent belongs to the
// caller, as the tests keep roots in EnginePtr.
TppOutlineNode* Node(TppOutlineNode* parent, const QString& caption, TppOutlineNodeType type, int page) {
    auto* node = new TppOutlineNode(nullptr);
    node->SetCaption(caption);
    node->SetNodeType(type);
    node->SetPageReference(page);
    if (parent) node->SetParent(parent);
    return node;
}

// Walks the subtree below node depth first, leaving node itself out; each caption gets one dot per
// level past the first, so a level-2 page reads ".Page 3".
QStringList Captions(const TppOutlineNode& node) {
    QStringList captions;
    for (int i = 0; i < node.ChildNodeCount(); ++i) {
        captions << QString(node.ChildNodes(i)->Level() - 1, QLatin1Char('.')) + node.ChildNodes(i)->Caption();
        captions << Captions(*node.ChildNodes(i));
    }
    return captions;
}

}  // namespace

// The inactive group and its page stay in the node tree but must not reach the pages' snapshot.
TEST(OutlineTree, PagesCarryTheActiveTreeWithEachPageEntryOnce) {
    EnginePtr<TppOutlineNode> root(Node(nullptr, QString(), ntRoot, -1));
    TppOutlineNode* report = Node(root.get(), "Main", ntReport, 1);
    TppOutlineNode* hidden = Node(report, "Hidden group", ntGroup, 3);
    hidden->SetActive(false);
    Node(hidden, "Page 3", ntPage, 3);
    Node(report, "Page 3", ntPage, 3);
    Node(report, "Page 4", ntPage, 4);

    // Counts descendants at every depth: the report, the hidden group, its page and the report's
    // two pages make 5.
    EXPECT_EQ(root->AbsoluteChildNodeCount(), 5);
    EXPECT_EQ(report->GetNext(), hidden);
    EXPECT_EQ(report->GetLastChildDescendent(), report->ChildNodes(2));
    EXPECT_EQ(report->GetLastChild()->GetPrevious(), report->ChildNodes(1));
    // Stepping back from Page 3 lands on the last descendant of the previous sibling, the hidden
    // group's page, not on the group itself.
    EXPECT_EQ(report->ChildNodes(1)->GetPrevious(), hidden->ChildNodes(0));

    EnginePtr<TppOutlineDrawCommand> first(new TppOutlineDrawCommand(nullptr));
    // The snapshot leaves out the inactive group together with its page, so Main keeps only its
    // own two pages.
    first->SetSnapshot(root->Snapshot());
    EXPECT_EQ(Captions(*first->RootNode()), QStringList({"Main", ".Page 3", ".Page 4"}));
    EnginePtr<TppOutlineDrawCommand> second(new TppOutlineDrawCommand(nullptr));
    second->Assign(first.get());
    EXPECT_TRUE(second->SameBounds(*first));
    // With the group dropped, Main's second child in the copy is Page 4; a changed page reference
    // makes SameBounds false.
    second->RootNode()->ChildNodes(0)->ChildNodes(1)->SetPageReference(5);
    EXPECT_FALSE(second->SameBounds(*first));
    // The copy is assigned again first, so only the completed flag differs in the last comparison.
    second->Assign(first.get());
    second->Completed = true;
    EXPECT_FALSE(second->SameBounds(*first));
}

// Each failure of Initialize throws EOutlineError whose message starts with the class and
// operation: first with no report, then with a report that is no outline participant.
TEST(OutlineBuilder, ItsErrorsNameTheOperation) {
    EnginePtr<TppOutline> outline(new TppOutline(nullptr));
    try {
        outline->Initialize();
        FAIL() << "no error";
    } catch (const EOutlineError& error) {
        EXPECT_EQ(error.Message(), "TppOutline.Initialize: Report is nil.");
    }
    EnginePtr<TppCommunicator> plain(new TppCommunicator(nullptr));
    outline->SetReport(plain.get());
    try {
        outline->Initialize();
        FAIL() << "no error";
    } catch (const EOutlineError& error) {
        EXPECT_EQ(error.Message(),
                  "TppOutline.CreateNodeCreator: The outline participant does not support the "
                  "IppOutlineParticipant interface.");
    }
    // The report is cleared while the plain communicator still exists, since that local is
    // destroyed before the outline.
    outline->SetReport(nullptr);
}

class OutlineViewerTest : public ::testing::Test {
protected:
    // A one-pass report of five cached pages; every page change of the viewer syncs the tree to
    // the shown page, and the handler is in place before the report is set and the first page is
    // requested.
    OutlineViewerTest() {
        report->twoPass = false;
        report->pageCount = 5;
        report->Publisher()->SetCachePages(true);
        viewer.resize(600, 500);
        viewer.show();
        tree.SetViewer(&viewer);
        viewer.OnPageChange = [this](TppViewer* sender) { tree.SyncToPage(sender->GetCurrentPage()); };
        viewer.SetReport(report.get());
        viewer.ScreenDevice().RequestPages();
    }
    // Detaching the report first means the viewer holds no report while the members are destroyed:
    // tree, then viewer, then report.
    ~OutlineViewerTest() override { viewer.SetReport(nullptr); }

    // Visits every item in tree order; a top-level item shows bare and any child gets one dot,
    // whatever its depth.
    QStringList Shown() const {
        QStringList shown;
        for (QTreeWidgetItemIterator it(const_cast<TppOutlineViewer*>(&tree)); *it; ++it)
            shown << QString((*it)->parent() ? "." : "") + (*it)->text(0);
        return shown;
    }

    EnginePtr<OutlinedReport> report{new OutlinedReport()};
    TppViewer viewer;
    TppOutlineViewer tree;
};

// While generating, the tree ends with an empty item and "...more...", and holds pages only up to
// the one reached; at the last page it is complete, and an earlier page's shorter outline does not
// shrink it again.
TEST_F(OutlineViewerTest, TheTreeEndsWithMoreWhileGeneratingAndHasEachPageOnceWhenDone) {
    EXPECT_EQ(Shown(), QStringList({"Main", ".Page 1", "", "...more..."}));
    viewer.GotoPage(3);
    EXPECT_EQ(Shown(), QStringList({"Main", ".Page 1", ".Page 2", ".Page 3", "", "...more..."}));
    viewer.LastPage();
    EXPECT_TRUE(tree.Complete());
    EXPECT_EQ(Shown(), QStringList({"Main", ".Page 1", ".Page 2", ".Page 3", ".Page 4", ".Page 5"}));
    viewer.FirstPage();
    EXPECT_EQ(Shown().size(), 6) << "an earlier page's shorter outline leaves the whole tree";
}

// The tree is first filled to the last page; a click on Main's fourth child moves the viewer to
// absolute page 4, and a double click on Main leaves it expanded.
TEST_F(OutlineViewerTest, AClickShowsTheEntrysPageAndADoubleClickLeavesTheTreeOpen) {
    viewer.LastPage();
    tree.resize(200, 300);
    tree.show();
    QTreeWidgetItem* report = tree.topLevelItem(0);
    QTreeWidgetItem* page4 = report->child(3);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(page4).center());
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 4);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(report).center());
    EXPECT_TRUE(report->isExpanded());
}

// A group item with one child is added by hand under Main. Collapse folds it while the single
// top-level report stays open, and Expand opens it again.
TEST_F(OutlineViewerTest, CollapseFoldsWhatTheReportHoldsAndExpandOpensItAll) {
    viewer.LastPage();
    QTreeWidgetItem* main = tree.topLevelItem(0);
    auto* group = new QTreeWidgetItem(main);
    group->setText(0, "Room 7");
    new QTreeWidgetItem(group);
    group->setExpanded(true);
    tree.Collapse();
    EXPECT_TRUE(main->isExpanded()) << "a lone report entry stays open";
    EXPECT_FALSE(group->isExpanded());
    tree.Expand();
    EXPECT_TRUE(group->isExpanded());
    // At 40 high only about one row fits, so ScrollToPage(5) must bring Main's fifth child, Page
    // 5, to the top row.
    tree.resize(200, 40);
    tree.show();
    tree.ScrollToPage(5);
    EXPECT_EQ(tree.itemAt(QPoint(5, 2)), main->child(4));
}

// Each visibility change is broadcast with the new state as the first parameter, and the popup's
// first action switches between Hide and Show Outline; once hidden the second action is disabled.
TEST_F(OutlineViewerTest, VisibilityIsBroadcastAndThePopupFollowsIt) {
    QList<bool> broadcast;
    EnginePtr<TppCommunicator> listener(new TppCommunicator(nullptr));
    listener->EventMask().set(reportengine::kEventOutlineVisibility);
    listener->OnEventNotify = [&](TppCommunicator*, TppCommunicator*, int, TraParamList* params) {
        broadcast << params->GetParamValue(0).toBool();
    };
    tree.Notifier().AddEventListener(listener.get());
    tree.SetVisible(true);
    ASSERT_TRUE(tree.PopupMenu());
    EXPECT_EQ(tree.PopupMenu()->actions()[0]->text(), "Hide Outline");
    tree.PopupMenu()->actions()[0]->trigger();
    EXPECT_FALSE(tree.GetVisible());
    EXPECT_EQ(tree.PopupMenu()->actions()[0]->text(), "Show Outline");
    EXPECT_FALSE(tree.PopupMenu()->actions()[1]->isEnabled());
    EXPECT_EQ(broadcast, QList<bool>({true, false}));
    // The listener is removed while it still exists, since it is freed at the end of this scope.
    tree.Notifier().RemoveEventListener(listener.get());
}

namespace {

// A drill-down subreport inside the report.
class DrillDownPart : public TppRelative, public IppOutlineParticipant {
public:
    // A participant that always reports an unexpanded drill-down and ignores settings changes.
    DrillDownPart() : TppRelative(nullptr) {}
    bool IsUnexpandedDrillDown() const override { return true; }
    void OutlineSettingsChanged() override {}
};

class ReportWithDrillDown : public OutlinedReport {
public:
    // The drill-down part is the report's only outline child.
    std::vector<IppOutlineParticipant*> GetOutlineChildren() override { return {part.get()}; }
    EnginePtr<DrillDownPart> part{new DrillDownPart()};
};

}  // namespace

// With an unexpanded drill-down child the outline is complete after generation yet holds a single
// no-outline entry instead of page entries.
TEST(OutlineBuilder, ADrillDownPartGivesTheSingleNoOutlineEntry) {
    EnginePtr<ReportWithDrillDown> report(new ReportWithDrillDown());
    report->twoPass = false;
    report->pageCount = 3;
    TppViewer viewer;
    TppOutlineViewer tree;
    tree.SetViewer(&viewer);
    viewer.OnPageChange = [&](TppViewer* sender) { tree.SyncToPage(sender->GetCurrentPage()); };
    viewer.SetReport(report.get());
    viewer.ScreenDevice().RequestPages();
    EXPECT_TRUE(report->outline->IsComplete());
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "NoOutline: DrillDown not supported");
    EXPECT_FALSE(tree.hasMouseTracking()) << "the single entry is no link";
    // The report is detached before the locals go; the viewer and tree are destroyed before the
    // report.
    viewer.SetReport(nullptr);
}

namespace {

// A group of the report with its header and footer bands; the report's pages say which band prints where.
class OutlinedGroup : public TppGroup {
public:
    // The group owns both 5000-high bands; its break value is whatever Header stored last.
    OutlinedGroup() : TppGroup(nullptr) {
        SetHeaderBand(header);
        SetFooterBand(footer);
        header->SetmmHeight(5000);
        footer->SetmmHeight(5000);
        OnGetBreakValue = [this](reportengine::EngineObject*, QString& value) { value = breakValue; };
    }
    // The group starts a break for the value: its header prints.
    void Header(const QString& value) {
        // The value is stored before InitBreakValue, which gets it through OnGetBreakValue, and
        // only then is the header's before-generate event fired.
        breakValue = value;
        InitBreakValue();
        header->BroadcastEvent(header, reportengine::kEventBandBeforeGenerate, nullptr);
    }
    // Fires the footer's after-generate event, closing the group on the page being built.
    void Footer() { footer->BroadcastEvent(footer, reportengine::kEventBandAfterGenerate, nullptr); }

    TppBand* header = new TppBand(this);
    TppBand* footer = new TppBand(this);
    QString breakValue;
};

class GroupedReport : public OutlinedReport {
public:
    // Six one-pass pages; decorate hands each page's absolute number to bands, when set, so a test
    // can open and close the group on chosen pages.
    GroupedReport() {
        twoPass = false;
        pageCount = 6;
        decorate = [this](TppPage& page) {
            if (bands) bands(page.AbsolutePageNo);
        };
    }
    std::vector<IppOutlineParticipant*> GetOutlineChildren() override { return {group.get()}; }
    EnginePtr<OutlinedGroup> group{new OutlinedGroup()};
    std::function<void(int pageNo)> bands;
};

// Generates every page into a local viewer with caching on, goes to the last page and returns the
// captions of that page's outline command, or an empty list when the page carries none.
QStringList LastPageOutline(GroupedReport& report) {
    report.Publisher()->SetCachePages(true);
    EnginePtr<TppOutlineDrawCommand> outline;
    TppViewer viewer;
    viewer.SetReport(&report);
    viewer.ScreenDevice().RequestPages();
    viewer.LastPage();
    auto* command = static_cast<TppOutlineDrawCommand*>(
        viewer.GetCurrentPage().FindDrawCommandOfClass(TppOutlineDrawCommand::StaticClass()));
    QStringList captions = command ? Captions(*command->RootNode()) : QStringList();
    viewer.SetReport(nullptr);
    return captions;
}

}  // namespace

// The header on page 3 opens Room 7 and the footer on page 5 closes it, so pages 3 to 5 hang under
// the group and page 6 is back under the report.
TEST(OutlineGroups, AGroupSpanningPagesThreeToFiveGetsEachOfItsPagesOnce) {
    EnginePtr<GroupedReport> report(new GroupedReport());
    report->bands = [&](int pageNo) {
        if (pageNo == 3) report->group->Header("Room 7");
        if (pageNo == 5) report->group->Footer();
    };
    // Once the group closed on page 5 nothing below the report collects that page, so the report lists it too.
    EXPECT_EQ(LastPageOutline(*report), QStringList({"Main", ".Page 1", ".Page 2", ".Room 7", "..Page 3", "..Page 4",
                                                     "..Page 5", ".Page 5", ".Page 6"}));
}

// Node creation is off for the group, so its header on page 2 makes no entry and all three pages
// stay under Main.
TEST(OutlineGroups, AnInactiveGroupsPagesHangUnderTheReport) {
    EnginePtr<GroupedReport> report(new GroupedReport());
    report->pageCount = 3;
    report->group->OutlineSettings()->SetCreateNode(false);
    report->bands = [&](int pageNo) {
        if (pageNo == 2) report->group->Header("Room 7");
    };
    EXPECT_EQ(LastPageOutline(*report), QStringList({"Main", ".Page 1", ".Page 2", ".Page 3"}));
}

// Page nodes are off, so only the report and group entries show. Room 2 opens on page 2 below Room
// 1 and, kept together, opens again on page 3; its single entry refers to page 3.
TEST(OutlineGroups, AKeptTogetherGroupOpenedBelowOthersReappearsOnTheNextPage) {
    EnginePtr<GroupedReport> report(new GroupedReport());
    report->pageCount = 3;
    report->settings->SetCreatePageNodes(false);
    report->group->SetKeepTogether(true);
    report->bands = [&](int pageNo) {
        if (pageNo == 2) {
            report->group->Header("Room 1");
            report->group->Footer();
            report->group->Header("Room 2");
        }
        if (pageNo == 3) report->group->Header("Room 2");
    };
    // Appends each new node's page reference to its caption, so the list shows which page every
    // entry points to.
    report->outline->OnOutlineNodeCreate = [](TppOutline*, TppCommunicator*, TppOutlineNode* node, bool&) {
        node->SetCaption(node->Caption() + QStringLiteral(" (%1)").arg(node->PageReference()));
    };
    EXPECT_EQ(LastPageOutline(*report), QStringList({"Main (1)", ".Room 1 (2)", ".Room 2 (3)"}));
}

// Node properties and methods are reached by name through the run-time type registry; the page
// sits two levels below the root, and the root counts two descendants.
TEST(OutlineTree, TheTreeIsReachedByItsRunTimeNames) {
    EnginePtr<TppOutlineNode> root(Node(nullptr, QString(), ntRoot, -1));
    TppOutlineNode* report = Node(root.get(), "Main", ntReport, 1);
    TppOutlineNode* page = Node(report, "Page 1", ntPage, 1);
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(TppOutlineNode::StaticClass());
    ASSERT_NE(description, nullptr);
    QVariant value;
    ASSERT_TRUE(description->GetPropValue(page, "Level", value));
    EXPECT_EQ(value.toInt(), 2);
    ASSERT_TRUE(description->GetPropValue(root.get(), "AbsoluteChildNodeCount", value));
    EXPECT_EQ(value.toInt(), 2);

    // The method's last parameter is pointed at result, so the call writes its returned object
    // there and the lambda returns it.
    auto call = [&](TppTreeNode* node, const QString& method) {
        std::unique_ptr<TraParamList> params = description->GetParams(method);
        reportengine::EngineObject* result = nullptr;
        params->SetParamPointer(params->Count() - 1, result);
        EXPECT_TRUE(description->CallMethod(node, method, *params));
        return result;
    };
    EXPECT_EQ(call(root.get(), "GetNext"), report);
    EXPECT_EQ(call(page, "GetPrevious"), report);
    EXPECT_EQ(call(root.get(), "GetLastChildDescendent"), page);
    // Add called by name makes a new child of the report, which then has two children.
    auto* added = dynamic_cast<TppOutlineNode*>(call(report, "Add"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->ParentNode(), report);
    EXPECT_EQ(report->ChildNodeCount(), 2);
}
