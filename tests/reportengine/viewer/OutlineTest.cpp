// The report outline: the tree the pages carry (copies, comparison), the builder's errors and page entries, and
// the outline viewer beside the page viewer over a canned report.
#include "CannedReport.h"
#include "reportengine/core/ReportLink.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppOutline.h"
#include "reportengine/core/ppOutlineReportSettings.h"
#include "reportengine/viewer/ppOutlineViewer.h"
#include "reportengine/viewer/ppViewr.h"

#include <gtest/gtest.h>
#include <QMenu>
#include <QTest>

using reportengine::EnginePtr;
using viewer_testing::CannedReport;

namespace {

TppOutlineNode* Node(TppOutlineNode* parent, const QString& caption, TppOutlineNodeType type, int page) {
    auto* node = new TppOutlineNode(nullptr);
    node->Caption = caption;
    node->NodeType = type;
    node->PageReference = page;
    if (parent) node->SetParent(parent);
    return node;
}

QStringList Captions(const TppOutlineNode& node) {
    QStringList captions;
    for (int i = 0; i < node.ChildNodeCount(); ++i) {
        captions << QString(node.ChildNodes(i)->Level() - 1, QLatin1Char('.')) + node.ChildNodes(i)->Caption;
        captions << Captions(*node.ChildNodes(i));
    }
    return captions;
}

// A canned report that is its own outline participant and builds its outline as it makes pages.
class OutlinedReport : public CannedReport, public IppOutlineParticipant, public reportengine::ReportLink {
public:
    OutlinedReport() : CannedReport(nullptr), settings(new TppOutlineReportSettings(this)) {
        outline->SetReport(this);
        onGenerationStart = [this] { outline->Initialize(); };
        onFinalPage = [this](TppPage& page) {
            pageNo = page.AbsolutePageNo;
            if (pageNo == 1) BroadcastEvent(this, reportengine::kEventReportBegin, nullptr);
            BroadcastEvent(this, reportengine::kEventPageEnd, nullptr);
            outline->AddToPage(page);
        };
    }
    TppOutlineSettings* GetOutlineSettings() override { return settings.get(); }
    void OutlineSettingsChanged() override {}
    TppCommunicator* ReportObject() override { return this; }
    TppUnitType ReportUnits() const override { return utInches; }
    const TppPageDef& ReportPageDef() const override { return pageDef; }
    int ReportColumns() const override { return 1; }
    qint32 ReportColumnWidth() const override { return 0; }
    const reportengine::PrinterResolution* ReportPrinter() const override { return nullptr; }
    int ReportLanguageIndex() const override { return 0; }
    bool MainReportPrinting() const override { return false; }
    TppDataPipeline* ReportDataPipeline() const override { return nullptr; }
    void Reset() override { CannedReport::Reset(); }
    void AddBand(TppBand*) override {}
    void RemoveBand(TppBand*) override {}
    int IndexOfBand(const TppBand*) const override { return -1; }
    void AddGroup(TppGroup*) override {}
    void RemoveGroup(TppGroup*) override {}
    int IndexOfGroup(const TppGroup*) const override { return -1; }
    int AbsolutePageNo() const override { return pageNo; }
    TppPage* EnginePage() override { return nullptr; }
    TppGroup* KeepTogetherGroup() const override { return nullptr; }

    EnginePtr<TppOutlineReportSettings> settings;
    EnginePtr<TppOutline> outline{new TppOutline(nullptr)};
    TppPageDef pageDef;
    int pageNo = 0;

protected:
    ~OutlinedReport() override { outline->SetReport(nullptr); }
};

}  // namespace

TEST(OutlineTree, PagesCarryTheActiveTreeWithEachPageEntryOnce) {
    EnginePtr<TppOutlineNode> root(Node(nullptr, QString(), ntRoot, -1));
    TppOutlineNode* report = Node(root.get(), "Main", ntReport, 1);
    TppOutlineNode* hidden = Node(report, "Hidden group", ntGroup, 3);
    hidden->Active = false;
    Node(hidden, "Page 3", ntPage, 3);
    Node(report, "Page 3", ntPage, 3);
    Node(report, "Page 4", ntPage, 4);

    EXPECT_EQ(root->AbsoluteChildNodeCount(), 5);
    EXPECT_EQ(report->GetNext(), hidden);
    EXPECT_EQ(report->GetLastChildDescendent(), report->ChildNodes(2));
    EXPECT_EQ(report->GetLastChild()->GetPrevious(), report->ChildNodes(1));
    EXPECT_EQ(report->ChildNodes(1)->GetPrevious(), hidden->ChildNodes(0));

    EnginePtr<TppOutlineNode> copy(TppOutlineDrawCommand::CopyTree(*root));
    EXPECT_EQ(Captions(*copy), QStringList({"Main", ".Page 3", ".Page 4"}));

    EnginePtr<TppOutlineDrawCommand> first(new TppOutlineDrawCommand(nullptr));
    first->SetRootNode(TppOutlineDrawCommand::CopyTree(*root));
    EnginePtr<TppOutlineDrawCommand> second(new TppOutlineDrawCommand(nullptr));
    second->Assign(first.get());
    EXPECT_TRUE(second->SameBounds(*first));
    second->RootNode()->ChildNodes(0)->ChildNodes(1)->PageReference = 5;
    EXPECT_FALSE(second->SameBounds(*first));
    second->Assign(first.get());
    second->Completed = true;
    EXPECT_FALSE(second->SameBounds(*first));
}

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
    outline->SetReport(nullptr);
}

class OutlineViewerTest : public ::testing::Test {
protected:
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
    ~OutlineViewerTest() override { viewer.SetReport(nullptr); }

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
    tree.Notifier().RemoveEventListener(listener.get());
}
