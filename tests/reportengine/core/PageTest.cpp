// Pages: draw commands in page order, the clickable and updatable lists kept in step, and the deep page copy.
#include "StreamTestSupport.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppTypesTexts.h"

#include <gtest/gtest.h>

using reportengine::EnginePtr;

namespace {

template <class Kind>
Kind* PutOnPage(TppPage& page, bool clickable = false) {
    // Clickable is set before the command joins the page.
    auto* command = new Kind(nullptr);
    command->Clickable = clickable;
    command->SetPage(&page);
    return command;
}

TppDrawVariable* PutUpdatableOnPage(TppPage& page) {
    auto* variable = new TppDrawVariable(nullptr);
    // Updatable and clickable, so the page lists it on both its lists.
    variable->SetUpdatable(true);
    variable->Clickable = true;
    variable->SetPage(&page);
    return variable;
}

// Commands are not told of their siblings, but a link between two is still broken when either leaves the page.
TEST(Page, ACommandLinkedToAnotherIsToldWhenItLeavesThePage) {
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    auto* watcher = PutOnPage<TppDrawText>(*page);
    auto* watched = PutOnPage<TppDrawLine>(*page);
    auto* unlinked = PutOnPage<TppDrawShape>(*page);
    // watched will tell watcher when it is freed, which links the two commands.
    watched->FreeNotification(watcher);
    // A command with no link leaving the page must leave the link between the other two alone.
    unlinked->SetPage(nullptr);
    EXPECT_TRUE(watcher->HasFreeNotifications());
    watched->SetPage(nullptr);
    // Once watched leaves the page, the link is gone on both sides.
    EXPECT_FALSE(watcher->HasFreeNotifications());
    EXPECT_FALSE(watched->HasFreeNotifications());
    EXPECT_EQ(page->GetDrawCommandCount(), 1);
    // Both commands that left the page have no owner and must be freed by hand.
    unlinked->Free();
    watched->Free();
}

TEST(Page, ACommandOnAPageIsItsOwnedChildAndListedByKind) {
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    // An index past the end of the clickable list gives null, even on an empty page.
    EXPECT_EQ(page->GetClickable(0), nullptr);
    EXPECT_EQ(page->GetClickableCount(), 0);
    EXPECT_FALSE(page->HasUpdateables());

    auto* text = PutOnPage<TppDrawText>(*page);
    auto* line = PutOnPage<TppDrawLine>(*page, true);
    auto* variable = PutUpdatableOnPage(*page);
    ASSERT_EQ(page->GetDrawCommandCount(), 3);
    EXPECT_EQ(page->GetDrawCommand(0), text);
    EXPECT_EQ(page->GetDrawCommand(2), variable);
    EXPECT_EQ(line->Owner(), page.get());
    EXPECT_EQ(line->Page(), page.get());
    // Only the line and the variable are clickable, in page order, so index 1 is the variable and
    // index 2 is out of range.
    EXPECT_EQ(page->GetClickableCount(), 2);
    EXPECT_EQ(page->GetClickable(1), variable);
    EXPECT_EQ(page->GetClickable(2), nullptr);
    EXPECT_EQ(page->GetUpdatableCount(), 1);
    EXPECT_EQ(page->FindDrawCommandOfClass(TppDrawText::StaticClass()), text);
    EXPECT_EQ(page->FindDrawCommandOfClass(TppDrawLine::StaticClass()), line);
}

TEST(Page, AFreedCommandLeavesTheChildrenAndBothLists) {
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    PutOnPage<TppDrawText>(*page);
    auto* variable = PutUpdatableOnPage(*page);
    ASSERT_EQ(page->ComponentCount(), 2);

    // Freeing a command takes it off the draw commands, the owned components, the clickable list
    // and the updatable list together.
    variable->Free();
    EXPECT_EQ(page->GetDrawCommandCount(), 1);
    EXPECT_EQ(page->ComponentCount(), 1);
    EXPECT_EQ(page->GetClickableCount(), 0);
    EXPECT_EQ(page->GetClickable(0), nullptr);
    EXPECT_FALSE(page->HasUpdateables());
}

TEST(Page, ACommandMovedToAnotherPageLeavesTheFirst) {
    EnginePtr<TppPage> first{new TppPage(nullptr)};
    EnginePtr<TppPage> second{new TppPage(nullptr)};
    auto* line = PutOnPage<TppDrawLine>(*first, true);
    // SetPage to another page moves the command, its owner and its list entries with it.
    line->SetPage(second.get());
    EXPECT_EQ(first->GetDrawCommandCount(), 0);
    EXPECT_EQ(first->ComponentCount(), 0);
    EXPECT_EQ(first->GetClickableCount(), 0);
    EXPECT_EQ(second->GetDrawCommand(0), line);
    EXPECT_EQ(line->Owner(), second.get());
}

TEST(Page, AssignCopiesEveryCommandIntoNewOnesOfTheSameClass) {
    EnginePtr<TppPage> source{new TppPage(nullptr)};
    source->AbsolutePageNo = 3;
    source->LastPage = true;
    auto* text = PutOnPage<TppDrawText>(*source);
    text->Text = "Total";
    PutOnPage<TppDrawLine>(*source, true)->Weight = 1.5f;
    PutUpdatableOnPage(*source);
    EnginePtr<TppPage> target{new TppPage(nullptr)};
    // The command already on the target goes away; the target ends up with only the three copies.
    PutOnPage<TppDrawLine>(*target);  // replaced by the copies

    target->Assign(source.get());
    EXPECT_EQ(target->AbsolutePageNo, 3);
    EXPECT_TRUE(target->LastPage);
    ASSERT_EQ(target->GetDrawCommandCount(), 3);
    EXPECT_EQ(target->ComponentCount(), 3);
    for (int index = 0; index < 3; ++index) {
        TppDrawCommand* copy = target->GetDrawCommand(index);
        TppDrawCommand* original = source->GetDrawCommand(index);
        EXPECT_NE(copy, original);
        EXPECT_EQ(copy->ClassName(), original->ClassName());
        EXPECT_EQ(copy->Owner(), target.get());
        EXPECT_EQ(copy->Page(), target.get());
        // Each copy is a new object of the same class, owned by and placed on the target, with the
        // same bounds.
        EXPECT_TRUE(copy->SameBounds(*original));
    }
    EXPECT_EQ(static_cast<TppDrawText*>(target->GetDrawCommand(0))->Text, "Total");
    EXPECT_FLOAT_EQ(static_cast<TppDrawLine*>(target->GetDrawCommand(1))->Weight, 1.5f);
    // The lists are rebuilt from the copies: two clickable, one updatable.
    EXPECT_EQ(target->GetClickableCount(), 2);
    EXPECT_EQ(target->GetUpdatableCount(), 1);

    // The source keeps its own commands, their owner and its lists.
    ASSERT_EQ(source->GetDrawCommandCount(), 3);
    EXPECT_EQ(source->GetDrawCommand(0), text);
    EXPECT_EQ(text->Owner(), source.get());
    EXPECT_EQ(source->GetClickableCount(), 2);
}

TEST(Page, EveryPageHasAPrinterSetupOfItsOwnThatAssignCopies) {
    EnginePtr<TppPage> source{new TppPage(nullptr)};
    TppPrinterSetup* setup = source->PrinterSetup();
    setup->SetOrientation(poLandscape);
    setup->SetDocumentName("Invoices");
    EnginePtr<TppPage> target{new TppPage(nullptr)};
    target->Assign(source.get());
    // The target gets its own setup object with equal values, so it is a copy, not a shared
    // pointer.
    ASSERT_NE(target->PrinterSetup(), setup);
    EXPECT_TRUE(target->PrinterSetup()->IsEqual(*setup));
    EXPECT_TRUE(target->PageDef().IsEqual(source->PageDef()));
    setup->SetOrientation(poPortrait);
    EXPECT_EQ(target->PrinterSetup()->Orientation(), poLandscape);
    // After the source turns to portrait, its page is taller than wide while the target is still
    // landscape, so the target's width equals the source's height.
    EXPECT_EQ(target->PageDef().mmWidth, source->PageDef().mmHeight);

    // A null setup leaves the current values in place; a non-null one has its values taken over.
    target->SetPrinterSetup(nullptr);
    EXPECT_EQ(target->PrinterSetup()->DocumentName(), "Invoices");
    EnginePtr<TppPrinterSetup> other{new TppPrinterSetup(nullptr)};
    other->SetCopies(2);
    target->SetPrinterSetup(other.get());
    EXPECT_EQ(target->PrinterSetup()->Copies(), 2);
    // Clear leaves the printer setup as it was.
    target->Clear();
    EXPECT_EQ(target->PrinterSetup()->Copies(), 2);
    // The page is the setup's owner: while the page loads, the setup keeps quiet.
    target->IncludeState(reportengine::csLoading);
    EXPECT_FALSE(target->PrinterSetup()->Active());
}

TEST(Page, AssignFromAnotherKindRaisesTheAssignmentError) {
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    EnginePtr<TppDrawText> text{new TppDrawText(nullptr)};
    // Assigning between a page and a draw command throws in either direction.
    EXPECT_ANY_THROW(page->Assign(text.get()));
    EXPECT_ANY_THROW(text->Assign(page.get()));
}

TEST(Page, ClearFreesTheCommandsAndKeepsFirstPageAndColor) {
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    page->AbsolutePageNo = 4;
    page->PageCount = 9;
    page->Final = true;
    page->FirstPage = true;
    page->Color = 0x00FF00;
    PutOnPage<TppDrawText>(*page, true);
    // Clear frees the commands and resets numbers and Final, but keeps FirstPage and Color.
    page->Clear();
    EXPECT_EQ(page->GetDrawCommandCount(), 0);
    EXPECT_EQ(page->GetClickableCount(), 0);
    EXPECT_EQ(page->AbsolutePageNo, 0);
    EXPECT_EQ(page->PageCount, 0);
    EXPECT_FALSE(page->Final);
    EXPECT_TRUE(page->FirstPage);
    EXPECT_EQ(page->Color, 0x00FF00u);
}

// Page 1 of 2 in its page set, the absolute numbers given.
EnginePtr<TppPage> SetPage(int absoluteNo, int absoluteCount) {
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    page->AbsolutePageNo = absoluteNo;
    page->AbsolutePageCount = absoluteCount;
    page->PageNo = 1;
    page->PageCount = 2;
    return page;
}

TEST(Page, ItsNumberTextsCountOverTheWholeReportNotThePageSet) {
    const EnginePtr<TppPage> page = SetPage(3, 10);
    // The texts use the absolute numbers, 3 of 10, not the page set's 1 of 2; the last check pins
    // the default texts to "Page 3 of 10".
    EXPECT_EQ(page->GetPageNoText(), QString(EngineText(18) + " 3"));
    EXPECT_EQ(page->GetPageOfPagesText(), QString(EngineText(18) + " 3 " + EngineText(16) + " 10"));
    EXPECT_EQ(page->GetPageOfPagesText().toStdString(), "Page 3 of 10");
}

// An archive holds each page as the page streams itself: its numbers and flags, and each command with what a
// device needs to draw it, so that a page read back draws the same.
TEST(Page, APageStreamsItsNumbersAndEveryCommandToDrawItAgain) {
    const EnginePtr<TppPage> page = SetPage(3, 7);
    page->Final = true;
    page->LastPage = false;
    page->DocumentName = QStringLiteral("Rooms");
    page->PassSetting = psTwoPass;
    page->PrintDateTime = 46000.5;
    auto* text = PutOnPage<TppDrawText>(*page);
    text->Left = 1000;
    text->Top = 2000;
    text->Width = 30000;
    text->Height = 9000;
    text->Text = QStringLiteral("one two three");
    text->WordWrap = true;
    TStringList wrapped;
    wrapped.SetStrings({"one two", "three"});
    // The wrapped lines are stored apart from Text and must come back as the same two lines.
    text->SetWrappedText(wrapped);
    text->Font.Name = QStringLiteral("Courier New");
    text->Font.Size = 14;
    text->Font.Style = reportengine::fontstyle::fsBold;
    text->SetTextAlignment(taRightJustified);
    text->Color = 0x00FF00;
    text->Leading = 500;
    auto* var = PutOnPage<TppDrawVar>(*page);
    var->VarType = vtPageSetDesc;
    var->Text = QStringLiteral("Page 3 of 7");
    auto* line = PutOnPage<TppDrawLine>(*page);
    line->LinePosition = lpBottom;
    line->LineStyle = lsDouble;
    line->Weight = 1.5f;
    line->Width = 40000;

    // The page is both root and owner in the stream helpers, so the commands are read back onto
    // the new page.
    const QByteArray bytes = WriteStream(page.get(), page.get());
    EnginePtr<TppPage> read{new TppPage(nullptr)};
    ReadStream(bytes, read.get(), read.get());
    EXPECT_EQ(read->AbsolutePageNo, 3);
    EXPECT_EQ(read->AbsolutePageCount, 7);
    EXPECT_EQ(read->PageNo, 1);
    EXPECT_EQ(read->PageCount, 2);
    EXPECT_TRUE(read->Final);
    EXPECT_EQ(read->DocumentName, "Rooms");
    EXPECT_EQ(read->PassSetting, psTwoPass);
    EXPECT_EQ(read->PrintDateTime, 46000.5);
    ASSERT_EQ(read->GetDrawCommandCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read->GetDrawCommand(i)->ClassName(), page->GetDrawCommand(i)->ClassName()) << i;
        // Class and bounds in order: what a device needs to place each command again.
        EXPECT_TRUE(read->GetDrawCommand(i)->SameBounds(*page->GetDrawCommand(i))) << i;
    }
    auto* readText = dynamic_cast<TppDrawText*>(read->GetDrawCommand(0));
    ASSERT_NE(readText, nullptr);
    EXPECT_EQ(readText->WrappedText().ToStringList(), (QStringList{"one two", "three"}));
    EXPECT_EQ(readText->Font.Name, "Courier New");
    EXPECT_EQ(readText->Alignment(), taRightJustify);
    EXPECT_EQ(dynamic_cast<TppDrawLine*>(read->GetDrawCommand(2))->Weight, 1.5f);
}

}  // namespace
