// The tree of text nodes: nodes added out of order read in the order of their text when sorting is on, and in the
// order added when it is off.
#include "platform/ui/Form.h"
#include "platform/ui/TreeView.h"

#include <gtest/gtest.h>

namespace {

QStringList Texts(const TTreeNode& branch) {
    QStringList texts;
    for (int i = 0; i < branch.Count(); ++i) texts << branch.Item(i)->Text();
    return texts;
}

struct TreeViewTest : ::testing::Test {
    TForm form;
    TTreeView* tree = new TTreeView(&form);
};

TEST_F(TreeViewTest, NodesAddedOutOfOrderReadSortedAfterEveryAddWhenSortingIsOn) {
    tree->SetSortByText(true);
    TTreeNode* top = tree->AddChild(nullptr, QStringLiteral("Resources"));
    tree->AddChild(nullptr, QStringLiteral("Groups"));
    EXPECT_EQ(tree->Root(0)->Text(), QStringLiteral("Groups"));
    tree->AddChild(top, QStringLiteral("Room c"));
    tree->AddChild(top, QStringLiteral("Room a"));
    EXPECT_EQ(Texts(*top), (QStringList{QStringLiteral("Room a"), QStringLiteral("Room c")}));
    tree->AddChild(top, QStringLiteral("Room b"));
    EXPECT_EQ(Texts(*top), (QStringList{QStringLiteral("Room a"), QStringLiteral("Room b"), QStringLiteral("Room c")}));
    EXPECT_EQ(top->GetFirstChild()->Text(), QStringLiteral("Room a"));
}

TEST_F(TreeViewTest, NodesStayInTheOrderAddedWhenSortingIsOff) {
    TTreeNode* top = tree->AddChild(nullptr, QStringLiteral("Resources"));
    tree->AddChild(top, QStringLiteral("Room c"));
    tree->AddChild(top, QStringLiteral("Room a"));
    EXPECT_EQ(Texts(*top), (QStringList{QStringLiteral("Room c"), QStringLiteral("Room a")}));
}

}  // namespace
