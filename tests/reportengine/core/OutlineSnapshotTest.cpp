// The outline's snapshots: the shared entries' list, snapshots that follow every change of the tree while the
// earlier ones stay as they were, and the pages' outline commands that share them.
#include "platform/rtl/Streams.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppDrwCmdOutline.h"
#include "reportengine/core/ppOutlineEntries.h"

#include <gtest/gtest.h>
#include <functional>

using reportengine::EnginePtr;

namespace {

// Builds a shared page entry whose caption is the number's text, with the given page reference,
// active and without children; the field order matches what Dump reads: caption, type, page,
// active, children.
TppOutlineEntryPtr PageEntry(int no) {
    return std::make_shared<TppOutlineEntry>(TppOutlineEntry{QString::number(no), ntPage, no, true, {}});
}

// Walks the list in order through ForEach, so a comparison with an expected list checks both the
// entries and their order.
QList<int> PageNumbers(const TppOutlineEntryList& list) {
    QList<int> numbers;
    list.ForEach([&](const TppOutlineEntry& entry) { numbers << entry.PageReference; });
    return numbers;
}

// Makes a node without an owner and fills in caption, type and page before attaching it. A null
// parent leaves it free standing, as the root and the spare branch need.
TppOutlineNode* Node(TppOutlineNode* parent, const QString& caption, int page, TppOutlineNodeType type = ntPage) {
    auto* node = new TppOutlineNode(nullptr);
    node->SetCaption(caption);
    node->SetNodeType(type);
    node->SetPageReference(page);
    if (parent) node->SetParent(parent);
    return node;
}

// Writes caption, type as a number, and page as caption:type@page, with a trailing minus only for
// inactive nodes. For example, an active ntPage node "Page 3" on page 3 gives "Page 3:4@3", as the
// expected dump further down shows.
QString DumpHead(const QString& caption, TppOutlineNodeType type, int page, bool active) {
    return QStringLiteral("%1:%2@%3%4").arg(caption).arg(int(type)).arg(page).arg(active ? "" : "-");
}

// A leaf stays bare; otherwise the children follow in braces, separated by single spaces, so the
// tree's shape shows in one string.
QString DumpWithChildren(QString head, const QStringList& children) {
    return children.isEmpty() ? head : head + QLatin1Char('{') + children.join(QLatin1Char(' ')) + QLatin1Char('}');
}

// The tree as it stands, inactive nodes included.
QString Dump(const TppOutlineNode& node) {
    // Recurses through every child in index order, so two dumps match only when order, shape and
    // every field match.
    QStringList children;
    for (int i = 0; i < node.ChildNodeCount(); ++i) children << Dump(*node.ChildNodes(i));
    return DumpWithChildren(DumpHead(node.Caption(), node.NodeType(), node.PageReference(), node.Active()), children);
}

// Uses the same format as the node dump, so a snapshot's string can be compared directly with the
// tree's string.
QString Dump(const TppOutlineEntry& entry) {
    QStringList children;
    entry.Children.ForEach([&](const TppOutlineEntry& child) { children << Dump(child); });
    return DumpWithChildren(DumpHead(entry.Caption, entry.NodeType, entry.PageReference, entry.Active), children);
}

}  // namespace

TEST(OutlineEntryList, CopiesWithAnEntryReplacedOrAppendedLeaveTheOriginalAsItWas) {
    // Past the 32 entries of one trie node and the 1,024 of two levels.
    std::vector<TppOutlineEntryList> versions(1);
    // Each version is appended to the one before it and kept, so versions[n] should still hold
    // exactly n entries; an Appended that changed its source would make the earlier versions grow.
    for (int no = 0; no < 1100; ++no) versions.push_back(versions.back().Appended(PageEntry(no)));
    // These counts sit on either side of the boundaries: 0 is the empty list, 32 fills one node
    // and 33 starts the next, and 1024 and 1025 are the same step one level up.
    for (int count : {0, 1, 32, 33, 1024, 1025, 1100}) {
        const TppOutlineEntryList& list = versions[static_cast<size_t>(count)];
        ASSERT_EQ(list.Count(), count);
        QList<int> expected;
        for (int no = 0; no < count; ++no) expected << no;
        EXPECT_EQ(PageNumbers(list), expected) << count;
        if (count > 0) {
            // At on the last index reads the entry at the end of the list, separately from the
            // walk in ForEach.
            EXPECT_EQ(list.At(count - 1)->PageReference, count - 1) << count;
        }
    }
    const TppOutlineEntryList& full = versions.back();
    TppOutlineEntryList changed = full;
    const QList<int> replaced{0, 31, 32, 1023, 1024, 1099};
    // Replaced is applied to the latest copy each time, so changed ends up with all six
    // replacements, while full is never touched.
    for (int index : replaced) changed = changed.Replaced(index, PageEntry(-index));
    for (int index : replaced) {
        EXPECT_EQ(changed.At(index)->PageReference, -index);
        EXPECT_EQ(full.At(index)->PageReference, index);
    }
    // Pointer equality, not equal values: an index away from every replaced one must reach the
    // very same entry object in both lists.
    EXPECT_EQ(changed.At(500), full.At(500)) << "an entry that was not replaced is shared";
}

TEST(OutlineSnapshot, FollowsEveryChangeOfTheTreeWhileEarlierSnapshotsStayAsTheyWere) {
    EnginePtr<TppOutlineNode> root(Node(nullptr, QString(), -1, ntRoot));
    TppOutlineNode* report = Node(root.get(), "Main", 1, ntReport);
    for (int no = 1; no <= 40; ++no) Node(report, QStringLiteral("Page %1").arg(no), no);
    TppOutlineNode* group = Node(report, "Room 7", 41, ntGroup);
    Node(group, "Page 41", 41);
    Node(report, "Page 42", 42);
    TppOutlineNode* spare = nullptr;

    // Each change is named for failure messages and applied in turn to the same growing tree, so
    // later changes run on the result of earlier ones.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"a page entry at the end", [&] { Node(report, "Page 43", 43); }},
        {"an entry below a node that is not the last", [&] { Node(group, "Page 42", 42); }},
        {"a caption far from the end", [&] { report->ChildNodes(2)->SetCaption("Third"); }},
        {"a node's page and type",
         [&] {
             // Page and type change on the same node, so the snapshot has to pick up fields other
             // than the caption.
             report->ChildNodes(0)->SetPageReference(0);
             report->ChildNodes(0)->SetNodeType(ntOther);
         }},
        {"a node made inactive", [&] { group->SetActive(false); }},
        {"a branch's own snapshot taken before the tree's",
         [&] {
             Node(group, "Page 43", 43);
             // The branch is snapshotted on its own just before the root is; the root's snapshot
             // must still show the newly added page.
             group->Snapshot();
         }},
        {"a node moved to the front", [&] { group->MoveTo(0); }},
        {"a node freed in the middle", [&] { report->ChildNodes(5)->Free(); }},
        {"the last node freed", [&] { report->GetLastChild()->Free(); }},
        {"a node moved below another", [&] { report->ChildNodes(1)->SetParent(group); }},
        {"a node with children added",
         [&] {
             // The spare node gets its children while it has no parent, and only then joins the
             // report, so the whole branch arrives in one step.
             spare = new TppOutlineNode(nullptr);
             Node(spare, "Page 50", 50);
             Node(spare, "Page 51", 51);
             spare->SetParent(report);
         }},
        {"children taken over from another node", [&] { group->TakeChildrenFrom(spare); }},
        {"several changes at once",
         [&] {
             Node(report, "Page 52", 52);
             report->ChildNodes(3)->SetCaption("Fourth");
             group->SetActive(true);
             // Moves the eleventh child to the last index, which is counted after Page 52 has been
             // added.
             report->ChildNodes(10)->MoveTo(report->ChildNodeCount() - 1);
         }},
    };
    // Each snapshot is stored with the dump of the tree taken at that moment, for the final check.
    std::vector<std::pair<TppOutlineEntryPtr, QString>> taken{{root->Snapshot(), Dump(*root)}};
    EXPECT_EQ(Dump(*taken.front().first).toStdString(), taken.front().second.toStdString());
    for (const auto& [name, change] : changes) {
        change();
        TppOutlineEntryPtr snapshot = root->Snapshot();
        EXPECT_EQ(Dump(*snapshot).toStdString(), Dump(*root).toStdString()) << name;
        // A changed tree must give a new root entry, not the previous snapshot.
        EXPECT_NE(snapshot, taken.back().first) << name;
        taken.emplace_back(snapshot, Dump(*root));
    }
    // Every snapshot still matches the tree as it stood when it was taken, so no later change
    // reached into an earlier snapshot.
    for (const auto& [snapshot, dump] : taken) EXPECT_EQ(Dump(*snapshot).toStdString(), dump.toStdString());
}

TEST(OutlineSnapshot, AnUnchangedTreeGivesTheSameSnapshotAndUnchangedBranchesAreShared) {
    EnginePtr<TppOutlineNode> root(Node(nullptr, QString(), -1, ntRoot));
    TppOutlineNode* report = Node(root.get(), "Main", 1, ntReport);
    TppOutlineNode* first = Node(report, "Room 1", 1, ntGroup);
    Node(first, "Page 1", 1);
    TppOutlineNode* second = Node(report, "Room 2", 2, ntGroup);
    Node(second, "Page 2", 2);

    const TppOutlineEntryPtr before = root->Snapshot();
    // With nothing changed, a second snapshot is the same pointer, not an equal copy.
    EXPECT_EQ(root->Snapshot(), before);
    Node(second, "Page 3", 3);
    const TppOutlineEntryPtr after = root->Snapshot();
    // before->Children.At(0) is the report entry; its first child, Room 1, was not touched and is
    // shared, while Room 2, which gained a page, is a new entry.
    EXPECT_EQ(after->Children.At(0)->Children.At(0), before->Children.At(0)->Children.At(0));
    EXPECT_NE(after->Children.At(0)->Children.At(1), before->Children.At(0)->Children.At(1));
}

TEST(OutlineCommand, PagesShareTheTreeYetEachKeepsTheOneItWasGivenAndItsOwnChanges) {
    EnginePtr<TppOutlineNode> root(Node(nullptr, QString(), -1, ntRoot));
    TppOutlineNode* report = Node(root.get(), "Main", 1, ntReport);
    TppOutlineNode* hidden = Node(report, "Hidden group", 3, ntGroup);
    // An inactive group with a page below it, next to an active node for the same page, shows how
    // the command's tree leaves out inactive nodes and lists each page once.
    hidden->SetActive(false);
    Node(hidden, "Page 3", 3);
    Node(report, "Page 3", 3);
    Node(report, "Page 4", 4);

    EnginePtr<TppPage> page(new TppPage(nullptr));
    auto* command = new TppOutlineDrawCommand(nullptr);
    command->Completed = true;
    // The snapshot is taken before Page 5 is added, so the command's tree must not show it.
    command->SetSnapshot(root->Snapshot());
    command->SetPage(page.get());
    Node(report, "Page 5", 5);

    EnginePtr<TppPage> copy(new TppPage(nullptr));
    // Assign gives the copy its own outline command, found again by class.
    copy->Assign(page.get());
    auto* copied =
        static_cast<TppOutlineDrawCommand*>(copy->FindDrawCommandOfClass(TppOutlineDrawCommand::StaticClass()));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Snapshot(), command->Snapshot()) << "the copy shares the tree";
    EXPECT_TRUE(copied->SameBounds(*command));
    // The expected string has no hidden group, only one Page 3 and no Page 5.
    EXPECT_EQ(Dump(*copied->RootNode()).toStdString(), ":0@-1{Main:1@1{Page 3:4@3 Page 4:4@4}}")
        << "the active nodes as they stood, each page once";

    // Changing the copy's root node must leave the original command's tree and the snapshot they
    // shared as they were.
    copied->RootNode()->ChildNodes(0)->SetCaption("Changed");
    EXPECT_EQ(command->RootNode()->ChildNodes(0)->Caption(), "Main") << "a change on the copy stays there";
    // Once the copy's tree differs, SameBounds reports the two commands as different.
    EXPECT_FALSE(copied->SameBounds(*command));
    EnginePtr<TppOutlineDrawCommand> again(new TppOutlineDrawCommand(nullptr));
    // Assign carries over Completed and the copy's changed tree, not the original snapshot.
    again->Assign(copied);
    EXPECT_TRUE(again->Completed);
    EXPECT_EQ(again->RootNode()->ChildNodes(0)->Caption(), "Changed");
    // A null root node clears the snapshot as well.
    again->SetRootNode(nullptr);
    EXPECT_EQ(again->Snapshot(), nullptr);
}

TEST(OutlineCommand, APageStreamCarriesTheTreeAndReadsItBack) {
    EnginePtr<TppOutlineNode> root(Node(nullptr, QString(), -1, ntRoot));
    TppOutlineNode* report = Node(root.get(), "Main", 1, ntReport);
    Node(report, "Page 1", 1);
    Node(report, "Page 2", 2);
    EnginePtr<TppPage> page(new TppPage(nullptr));
    auto* command = new TppOutlineDrawCommand(nullptr);
    command->Completed = true;
    command->SetSnapshot(root->Snapshot());
    command->SetPage(page.get());

    TMemoryStream stream;
    // The page is written as a component with its commands; the position must go back to 0 before
    // reading, since the reader starts where the writer stopped.
    reportengine::ComponentWriter(stream, page.get()).WriteDescendent(page.get(), nullptr);
    stream.SetPosition(0);
    EnginePtr<TppCommunicator> form(new TppCommunicator(nullptr));
    // The reader gets a communicator as its form; the root it gives back must be a page.
    auto* read = dynamic_cast<TppPage*>(reportengine::ComponentReader(stream, form.get()).ReadRootComponent(nullptr));
    ASSERT_NE(read, nullptr);
    auto* readCommand =
        static_cast<TppOutlineDrawCommand*>(read->FindDrawCommandOfClass(TppOutlineDrawCommand::StaticClass()));
    ASSERT_NE(readCommand, nullptr);
    EXPECT_TRUE(readCommand->Completed);
    ASSERT_NE(readCommand->RootNode(), nullptr);
    EXPECT_EQ(Dump(*readCommand->RootNode()).toStdString(), Dump(*command->RootNode()).toStdString());
    EXPECT_TRUE(readCommand->SameBounds(*command));
    // The tree read back has no owner, so the command's own cleanup is what frees it.
    EXPECT_EQ(readCommand->RootNode()->Owner(), nullptr) << "the command alone frees its tree";
}
