// The text search's matching rule, its occurrence lists and the registries of engines and highlighters.
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppDrwCmdRichText.h"
#include "reportengine/viewer/ppTextSearchEngine.h"
#include "reportengine/viewer/ppTextSearchErrors.h"
#include "reportengine/viewer/ppTextSearchHighlight.h"
#include "reportengine/viewer/ppTextSearchPage.h"
#include "reportengine/viewer/ppTextSearchRegistration.h"
#include "reportengine/viewer/ppTextSearchToolbox.h"

#include <gtest/gtest.h>

using reportengine::EnginePtr;

namespace {

int Find(const QString& text, const QString& searchText, bool caseSensitive, bool wholeWord) {
    int position = -1;
    const bool found =
        TppTextSearchToolboxRegistry::GetToolbox().FindPosition(text, searchText, caseSensitive, wholeWord, position);
    // Positions are 1-based, so 0 means no match and a found result must be positive; starting at
    // -1 makes a call that never writes the position fail the table's expected 0.
    EXPECT_EQ(found, position > 0) << text.toStdString();
    return position;
}

TppTextSearchOccurrence* Occurrence(int top, int left) {
    auto* occurrence = new TppTextSearchOccurrence();
    occurrence->SortTop = top;
    occurrence->SortLeft = left;
    return occurrence;
}

// A page of the given number holding occurrences at the given tops.
TppTextSearchPage* SearchPage(int pageNo, int count) {
    auto* page = new TppTextSearchPage();
    page->PageNo = pageNo;
    // Tops run 0, 1000, 2000 and so on with every left at 0, so a page of three is already in
    // reading order; the page takes ownership of each occurrence it is given.
    for (int i = 0; i < count; ++i) page->Add(Occurrence(1000 * i, 0));
    return page;
}

// Returns the message of an E thrown by the action; any other exception type passes through, and
// "nothing raised" makes the caller's exact comparison fail visibly.
template <class E>
QString MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const E& error) {
        return error.Message();
    }
    return QStringLiteral("nothing raised");
}

}  // namespace

// Each row gives the expected 1-based position, 0 for none: in "abcd abc" the match at 1 is
// rejected by the letter after it and the search goes on to 6, while "_", digits and a tab do not
// count as word boundaries.
TEST(TextSearchMatching, CaseWholeWordAndDelimiters) {
    const struct {
        const char* text;
        const char* search;
        bool caseSensitive, wholeWord;
        int position;
    } cases[] = {
        {"x abc, y", "abc", false, true, 3},  {"abcd", "abc", false, true, 0},     {"abcabc", "abc", false, true, 0},
        {"abc", "abc", false, true, 1},       {"(abc)", "abc", false, true, 2},    {"abcd abc", "abc", false, true, 6},
        {"a_abc", "abc", false, true, 0},     {"1abc", "abc", false, true, 0},     {"ab", "abc", false, true, 0},
        {"x-y", "-", false, true, 2},         {"Total", "TOTAL", false, false, 1}, {"Total", "TOTAL", true, false, 0},
        {"a TOTAL", "Total", false, true, 3}, {"text", "", false, false, 0},       {"tab\tabc", "abc", false, true, 0},
        {"Grüße", "GRÜSSE", false, false, 0}, {"Äpfel", "äpfel", false, true, 1},
    };
    // An empty search text finds nothing, and case-insensitive matching folds "Ä" to "ä" but does
    // not turn "ß" into "SS".
    for (const auto& c : cases)
        EXPECT_EQ(Find(QString::fromUtf8(c.text), QString::fromUtf8(c.search), c.caseSensitive, c.wholeWord),
                  c.position)
            << c.text << " / " << c.search;
    // The delimiter list has 30 entries, starting with a space and ending with a backslash.
    EXPECT_EQ(reportengine::TextSearchDelimiters().size(), 30);
    EXPECT_EQ(reportengine::TextSearchDelimiters().first(), QStringLiteral(" "));
    EXPECT_EQ(reportengine::TextSearchDelimiters().last(), QStringLiteral("\\"));
}

TEST(TextSearchPages, OccurrencesSortInReadingOrder) {
    EnginePtr<TppTextSearchPage> page(new TppTextSearchPage());
    page->Add(Occurrence(7000, 100));  // 2 mm lower, further left
    page->Add(Occurrence(5000, 9000));
    page->Add(Occurrence(5000, 300));  // same line, left of the one before
    // Sorting is by top, then by left, so the two occurrences at top 5000 come first in left order
    // (300, then 9000), followed by the one at 7000.
    page->Sort();
    ASSERT_EQ(page->Count(), 3);
    EXPECT_EQ(page->GetDrawCommandForIndex(0)->SortLeft, 300);
    EXPECT_EQ(page->GetDrawCommandForIndex(1)->SortLeft, 9000);
    EXPECT_EQ(page->GetDrawCommandForIndex(2)->SortTop, 7000);
    // Only the last eight digits are kept, zero-padded: 123456789 gives "23456789" and 42 gives
    // "00000042".
    EXPECT_EQ(reportengine::PositionToText(123456789), QStringLiteral("23456789"));
    EXPECT_EQ(reportengine::PositionToText(42), QStringLiteral("00000042"));
    // Index 3 is one past the last of three; the message is compared exactly, so its text must
    // stay character for character as written.
    EXPECT_EQ(MessageOf<ESearchError>([&] { page->GetDrawCommandForIndex(3); }),
              QStringLiteral("TppTextSearchPage.GetDrawCommandForIndex: Must reference an index in range of "
                             "DrawCommmandCount"));
}

TEST(TextSearchPages, SteppingThroughPagesStopsAtBothEnds) {
    EnginePtr<TppTextSearchPageList> list(new TppTextSearchPageList());
    // The error from an empty list names LastTextSearchPage even though LastOccurrence was called.
    EXPECT_EQ(MessageOf<ESearchError>([&] { list->LastOccurrence(); }),
              QStringLiteral("TppTextSearchPageList.LastTextSearchPage: Current page search object list is empty."));
    list->Add(SearchPage(2, 2));
    list->Add(SearchPage(5, 1));
    list->Add(SearchPage(9, 3));
    // Pages 2, 5 and 9 hold 2, 1 and 3 occurrences, so six in all.
    EXPECT_EQ(list->TotalCount(), 6);

    ASSERT_TRUE(list->FirstOccurrence());
    QList<int> pages{list->CurrentPageNo()};
    while (list->NextOccurrence()) pages.append(list->CurrentPageNo());
    EXPECT_EQ(pages, (QList<int>{2, 2, 5, 9, 9, 9}));
    // No wrap-around at the end; the last occurrence stays current.
    EXPECT_EQ(list->CurrentPageNo(), 9);
    // The current index counts within the page, so the third occurrence on page 9 is index 2.
    EXPECT_EQ(list->CurrentOccurrenceIndex(), 2);
    ASSERT_TRUE(list->PriorOccurrence());
    ASSERT_TRUE(list->PriorOccurrence());
    ASSERT_TRUE(list->PriorOccurrence());
    // Three steps back from page 9, index 2, pass through indexes 1 and 0 there and land on page
    // 5's only occurrence.
    EXPECT_EQ(list->CurrentPageNo(), 5);
    ASSERT_TRUE(list->FirstOccurrence());
    EXPECT_FALSE(list->PriorOccurrence());

    // The argument is an overall index: 0 and 1 are on page 2, 2 is on page 5 and 3 is page 9's
    // index 0, which is the value returned.
    EXPECT_EQ(list->ResetSearchIndex(3), 0);
    EXPECT_EQ(list->CurrentPageNo(), 9);
    // Overall index 5 is the last one, page 9 index 2; 6 and -1 lie outside 0..5 and raise an
    // error ending with the index.
    EXPECT_EQ(list->ResetSearchIndex(5), 2);
    EXPECT_EQ(
        MessageOf<ESearchError>([&] { list->ResetSearchIndex(6); }),
        QStringLiteral("TppTextSearchPageList.ResetSearchIndex: Cannot find the search index in the page range: 6"));
    EXPECT_EQ(MessageOf<ESearchError>([&] { list->ResetSearchIndex(-1); }).right(4), QStringLiteral(": -1"));

    list->GotoPage(5);
    EXPECT_EQ(list->CurrentPageNo(), 5);
    EXPECT_EQ(list->CurrentOccurrenceIndex(), 0);
    // A page without occurrences keeps the current page at its first occurrence.
    list->ResetSearchIndex(1);
    // Index 1 is chosen first so the fall back to index 0 on page 2 is visible when page 7, which
    // holds no occurrences, is asked for.
    list->GotoPage(7);
    EXPECT_EQ(list->CurrentPageNo(), 2);
    EXPECT_EQ(list->CurrentOccurrenceIndex(), 0);
    ASSERT_TRUE(list->LastOccurrence());
    // Pages takes a list position, not a page number, so Pages(2) is page 9.
    EXPECT_EQ(list->CurrentOccurrence(), list->Pages(2)->GetDrawCommandForIndex(2));
    list->Clear();
    // After Clear there is no current page (-1) and no current occurrence.
    EXPECT_EQ(list->CurrentPageIndex(), -1);
    EXPECT_EQ(list->CurrentOccurrence(), nullptr);
}

TEST(TextSearchPages, OccurrencesAndPagesAreFreedOnlyByTheirOwner) {
    EnginePtr<TppTextSearchPageList> list(new TppTextSearchPageList());
    list->Add(SearchPage(1, 2));
    TppTextSearchPage* page = list->Pages(0);
    TppTextSearchOccurrence* occurrence = page->GetDrawCommandForIndex(1);
    // An occurrence held by a page refuses to be freed on its own and raises an error instead, so
    // the page's count stays at 2.
    EXPECT_EQ(MessageOf<ESearchError>([&] { occurrence->Free(); }),
              QStringLiteral("TppTextSearchPage.Notify: Cannot free draw command info from page."));
    EXPECT_EQ(page->Count(), 2);
    // A page held by the list refuses in the same way, leaving the list's count at 1.
    EXPECT_EQ(MessageOf<ESearchError>([&] { page->Free(); }),
              QStringLiteral("TppTextSearchPageList.Notify: Cannot free a TextSearchPage embedded object"));
    EXPECT_EQ(list->Count(), 1);
    // Both still work and go with their owner.
    EXPECT_EQ(page->GetDrawCommandForIndex(1), occurrence);
    // Clear frees the pages and, with them, their occurrences.
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
}

TEST(TextSearchOccurrence, TheWindowColourIsKeptAsWhite) {
    EnginePtr<TppTextSearchOccurrence> occurrence(new TppTextSearchOccurrence());
    // -1 means no earlier background colour has been recorded.
    EXPECT_EQ(occurrence->PriorBackgroundColor(), -1);
    occurrence->SetPriorBackgroundColor(TColor(0x80000005u));
    // The value the test name calls the window colour is stored as plain white; an ordinary RGB
    // value, as on the next line, is kept unchanged.
    EXPECT_EQ(occurrence->PriorBackgroundColor(), 0x00FFFFFF);
    occurrence->SetPriorBackgroundColor(0x00123456);
    EXPECT_EQ(occurrence->PriorBackgroundColor(), 0x00123456);
}

TEST(TextSearchRegistries, EnginesAreFoundByTheirExactDescription) {
    // The registration object fills the registries for this test's scope.
    const TppTextSearchRegistration registration;
    EXPECT_EQ(MessageOf<ESearchError>([] { TppTextSearchEngineRegistry::Register(nullptr); }),
              QStringLiteral("TppTextSearchEngineRegistry.Register: Cannot register a nil class"));
    EXPECT_EQ(MessageOf<ESearchError>([] { TppTextSearchEngineRegistry::UnRegister(nullptr); }),
              QStringLiteral("TppTextSearchEngineRegistry.UnRegister: Cannot unregister a nil class"));
    EXPECT_EQ(TppTextSearchEngineRegistry::FindEngineClass(QStringLiteral("Full Search")),
              &TppTextSearchEngineClass::Of<TppTextSearchRichTextEngine>());
    // Lookup by description is case-sensitive, and the standard engine is not registered until the
    // lines below.
    EXPECT_EQ(TppTextSearchEngineRegistry::FindEngineClass(QStringLiteral("full search")), nullptr);
    EXPECT_EQ(TppTextSearchEngineRegistry::FindEngineClass(QStringLiteral("Standard Search")), nullptr);
    const TppTextSearchEngineClass& standard = TppTextSearchEngineClass::Of<TppTextSearchEngine>();
    TppTextSearchEngineRegistry::Register(&standard);
    TppTextSearchEngineRegistry::Register(&standard);
    // Registering the same class twice leaves a single entry: one UnRegister below is enough to
    // remove it.
    EXPECT_EQ(TppTextSearchEngineRegistry::FindEngineClass(QStringLiteral("Standard Search")), &standard);
    // Create gives a new engine that is owned by the EnginePtr.
    EnginePtr<TppTextSearchCustomEngine> engine(standard.Create());
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->GetDescription(), QStringLiteral("Standard Search"));
    TppTextSearchEngineRegistry::UnRegister(&standard);
    EXPECT_EQ(TppTextSearchEngineRegistry::FindEngineClass(QStringLiteral("Standard Search")), nullptr);
}

TEST(TextSearchRegistries, TheMostGeneralRegisteredClassChoosesTheHighlighter) {
    const TppTextSearchRegistration registration;
    using Registry = TppTextSearchDrawCommandHighlightRegistry;
    EnginePtr<TppDrawCalc> calc(new TppDrawCalc(nullptr));
    EnginePtr<TppDrawRichText> rich(new TppDrawRichText(nullptr));
    EnginePtr<TppDrawShape> shape(new TppDrawShape(nullptr));
    // The calculated-text command is handled by the selection highlighter.
    EXPECT_EQ(&Registry::GetHighlighterForDrawCommand(*calc), &TppTextSearchSelectionHighlighter::StaticClass());
    EXPECT_EQ(&Registry::GetHighlighterForDrawCommand(*rich), &TppTextSearchRichTextHighlighter::StaticClass());
    EXPECT_FALSE(Registry::IsRegistered(TppDrawShape::StaticClass()));
    // A command class with no registered pair raises an error naming that class.
    EXPECT_EQ(MessageOf<ESearchError>([&] { Registry::GetHighlighterForDrawCommand(*shape); }),
              QStringLiteral("TppTextSearchHighlightRegistry.GetHighlighterForDrawCommand: Unable to find highlighter "
                             "class for: TppDrawShape."));

    // A pair for the descendant does not take the calculated text away from the text's highlighter.
    Registry::Register(TppDrawCalc::StaticClass(), TppTextSearchHighlighter::StaticClass());
    EXPECT_EQ(&Registry::GetHighlighterForDrawCommand(*calc), &TppTextSearchSelectionHighlighter::StaticClass());
    // One instance per highlighter class serves every command.
    EnginePtr<TppDrawText> text(new TppDrawText(nullptr));
    // Both commands get back the same highlighter object.
    EXPECT_EQ(&Registry::GetHighlighter(*text), &Registry::GetHighlighter(*calc));
    Registry::UnRegister(TppDrawCalc::StaticClass(), TppTextSearchHighlighter::StaticClass());
    Registry::UnRegister(TppDrawText::StaticClass(), TppTextSearchSelectionHighlighter::StaticClass());
    // With both its own pair and the text pair removed, the calculated-text class no longer counts
    // as registered.
    EXPECT_FALSE(Registry::IsRegistered(TppDrawCalc::StaticClass()));
    // Puts back the text pair removed above, leaving the registry as the test found it.
    Registry::Register(TppDrawText::StaticClass(), TppTextSearchSelectionHighlighter::StaticClass());
}
