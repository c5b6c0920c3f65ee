// The text search engine over a canned report in the page viewer at 96 pixels per inch: pages searched one by
// one or all at once from the cache, occurrences of memo lines and rich text in reading order, stepping,
// cancelling, and the highlights on the page on display.
#include "CannedReport.h"
#include "platform/richtext/RtfReader.h"
#include "platform/ui/Canvas.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppDrwCmdRichText.h"
#include "reportengine/core/ppTextSearchSettings.h"
#include "reportengine/viewer/ppTextSearchEngine.h"
#include "reportengine/viewer/ppTextSearchErrors.h"
#include "reportengine/viewer/ppTextSearchHighlight.h"
#include "reportengine/viewer/ppTextSearchPage.h"
#include "reportengine/viewer/ppTextSearchRegistration.h"
#include "reportengine/viewer/ppViewr.h"

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <map>

using reportengine::EnginePtr;
using viewer_testing::CannedReport;

namespace {

// Command bounds are in thousandths of a millimetre.
constexpr int kMM = 1000;

// Left and top are already in thousandths; the box is one 6 mm line high and, by default, 80 mm
// wide.
TppDrawText* AddText(TppPage& page, const QString& text, int left, int top, int width = 80 * kMM) {
    auto* command = new TppDrawText(nullptr);
    command->Text = text;
    command->Left = left;
    command->Top = top;
    command->Width = width;
    command->Height = 6 * kMM;
    command->SetPage(&page);
    return command;
}

TppDrawText* AddMemo(TppPage& page, const QStringList& lines, int left, int top) {
    // Text holds the lines joined by spaces, while the wrapped list keeps them apart, one entry
    // per drawn line.
    TppDrawText* memo = AddText(page, lines.join(u' '), left, top);
    memo->IsMemo = memo->WordWrap = true;
    TStringList wrapped;
    for (const QString& line : lines) wrapped.Add(line);
    memo->SetWrappedText(wrapped);
    // 6 mm per line, so three lines give 18000.
    memo->Height = 6 * kMM * int(lines.size());
    return memo;
}

// StartCharPos and EndCharPos pick the part of the stream the command shows; the 120 by 30 mm box
// is fixed, 20 mm from the page's left.
TppDrawRichText* AddRichText(TppPage& page, const QByteArray& rtf, int start, int end, int top) {
    auto* command = new TppDrawRichText(nullptr);
    command->RichTextStream = rtf;
    command->StartCharPos = start;
    command->EndCharPos = end;
    command->Left = 20 * kMM;
    command->Top = top;
    command->Width = 120 * kMM;
    command->Height = 30 * kMM;
    command->Transparent = true;
    command->SetPage(&page);
    return command;
}

int PixelsToMM(int pixels) {
    return ConvertToMMThousandths(utScreenPixels, reportengine::kHorizontal, nullptr, float(pixels));
}

// Widths as the screen draws the page's Arial: its metric twin at the recorded pixel height.
int ScreenWidth(const TppDrawText& text, const QString& part) {
    // The metrics are taken against this image rather than the viewer's widget.
    static const QImage image(1, 1, QImage::Format_RGB32);
    QFont font(QStringLiteral("Liberation Sans"));
    // ScreenFontHeight is stored negative, so its absolute value is the pixel size the screen
    // used.
    font.setPixelSize(std::abs(text.ScreenFontHeight));
    font.setItalic(text.Font.Style & reportengine::fontstyle::fsItalic);
    return QFontMetrics(font, &image).horizontalAdvance(part);
}

QTextCharFormat FormatAt(const TppDrawRichText& command, int position) {
    QTextDocument document;
    richtext::ReadRtf(command.RichTextStream, document);
    QTextCursor cursor(&document);
    // QTextCursor::charFormat gives the format of the character before the cursor, so the + 1
    // reads the character at position. The stream is parsed again on each call, so the current
    // colours are seen.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

class TextSearchEngineTest : public ::testing::Test {
protected:
    // Shown at 100 % so that pixel widths convert straight to millimetres. The canned report makes
    // five pages in one pass; as each page is finished it gets the content that pages holds for
    // its number, and pages without an entry stay empty.
    TextSearchEngineTest() {
        viewer.resize(800, 600);
        viewer.show();
        viewer.SetZoomSetting(zs100Percent);
        report->twoPass = false;
        report->pageCount = 5;
        report->onFinalPage = [this](TppPage& page) {
            // Lets the tests check how far page generation went.
            lastGenerated = std::max(lastGenerated, page.AbsolutePageNo);
            if (const auto content = pages.find(page.AbsolutePageNo); content != pages.end()) content->second(page);
        };
        engine->SetTextSearchSettings(settings.get());
    }

    // The viewer must be set on the engine before any search; MisuseIsReportedWithTheEnginesTexts
    // shows a search without one throws. Tests fill pages before calling this, since content is
    // added as each page is made.
    void Open() {
        viewer.SetReport(report.get());
        viewer.ScreenDevice().RequestPages();
        engine->SetViewer(&viewer);
    }
    void CacheAllPages() {
        // With caching on, going to the last page makes all five pages and keeps them; the viewer
        // then goes back to page 1.
        report->Publisher()->SetCachePages(true);
        viewer.LastPage();
        viewer.FirstPage();
    }
    // Every page found so far, in list order.
    QList<int> FoundPages() const {
        QList<int> found;
        // The page list has one entry for each page with a match, so its page numbers are the
        // pages found.
        for (int i = 0; i < engine->PageList().Count(); ++i) found.append(engine->PageList().Pages(i)->PageNo);
        return found;
    }
    TppDrawCommand* HighlightOnDisplay() {
        // Marks the current occurrence on the viewer's page and returns the last highlight
        // command, or nullptr when none was added.
        engine->HighlightCurrentDrawCommand(&viewer.GetCurrentPage());
        return engine->Highlights().empty() ? nullptr : engine->Highlights().back();
    }

    // Declared first, so it is built before the report, viewer and engine below it and lasts as
    // long as the fixture.
    const TppTextSearchRegistration registration;
    // The highest page the report made.
    int lastGenerated = 0;
    // Page content keyed by absolute page number.
    std::map<int, std::function<void(TppPage&)>> pages;
    EnginePtr<CannedReport> report{new CannedReport(nullptr)};
    TppViewer viewer;
    EnginePtr<TppTextSearchSettings> settings{new TppTextSearchSettings()};
    EnginePtr<TppTextSearchRichTextEngine> engine{new TppTextSearchRichTextEngine()};
};

}  // namespace

TEST_F(TextSearchEngineTest, ANewSearchGeneratesPagesOnlyUpToTheFirstMatch) {
    pages[2] = [](TppPage& page) { AddText(page, QStringLiteral("one match"), 20 * kMM, 40 * kMM); };
    pages[4] = pages[2];
    Open();
    // Pages 2 and 4 match; the search stops at page 2, and lastGenerated shows that pages 3 to 5
    // were not made.
    ASSERT_TRUE(engine->Search(QStringLiteral("match")));
    EXPECT_EQ(FoundPages(), QList<int>{2});
    EXPECT_EQ(engine->HighestPageSearched(), 2);
    EXPECT_FALSE(engine->AllPagesSearched());
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 2);
    EXPECT_EQ(lastGenerated, 2);

    // With true it goes on to page 4, the next match, and lists it without moving the viewer. With
    // false it again answers 4, this time having searched through page 5.
    EXPECT_EQ(engine->NavigateForward(QStringLiteral("match"), true), 4);
    EXPECT_EQ(FoundPages(), (QList<int>{2, 4}));
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 2);
    EXPECT_EQ(engine->NavigateForward(QStringLiteral("match"), false), 4);
    EXPECT_TRUE(engine->AllPagesSearched());
    EXPECT_EQ(engine->HighestPageSearched(), 5);
    // Pages in the list are not searched again.
    EXPECT_EQ(engine->GetFoundCount(), 2);
}

TEST_F(TextSearchEngineTest, AFullyCachedReportIsSearchedAtOnce) {
    pages[1] = [](TppPage& page) { AddText(page, QStringLiteral("Match"), 20 * kMM, 40 * kMM); };
    pages[3] = pages[1];
    Open();
    CacheAllPages();
    // Counted before the search, so the check below proves that the search made no page again.
    const int generations = report->generations;
    ASSERT_TRUE(engine->Search(QStringLiteral("match")));
    EXPECT_EQ(FoundPages(), (QList<int>{1, 3}));
    EXPECT_TRUE(engine->AllPagesSearched());
    EXPECT_EQ(report->generations, generations);
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 1);

    settings->SetCaseSensitive(true);
    // "Match" on the pages no longer matches "match" once case counts, and the found list empties.
    EXPECT_FALSE(engine->Search(QStringLiteral("match")));
    EXPECT_EQ(engine->GetFoundCount(), 0);
    // Searching from a later page leaves the earlier ones out.
    settings->SetCaseSensitive(false);
    engine->SetStartingPageNo(2);
    ASSERT_TRUE(engine->Search(QStringLiteral("match")));
    EXPECT_EQ(FoundPages(), QList<int>{3});
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 3);
}

TEST_F(TextSearchEngineTest, OccurrencesOfAPageComeInReadingOrder) {
    pages[1] = [](TppPage& page) {
        // Memo lines "ab ab", "none" and "xab ab" at 30 mm, beside a label at the same top; the
        // second memo lies at 100 mm.
        AddMemo(page, {QStringLiteral("ab ab"), QStringLiteral("none"), QStringLiteral("xab ab")}, 10 * kMM, 30 * kMM);
        // A label beside the memo's first line.
        AddText(page, QStringLiteral("ab"), 120 * kMM, 30 * kMM);
        // A match across two wrapped lines is none.
        AddMemo(page, {QStringLiteral("cut a"), QStringLiteral("b here")}, 10 * kMM, 100 * kMM);
    };
    Open();
    ASSERT_TRUE(engine->Search(QStringLiteral("ab")));
    TppTextSearchPage* page = engine->PageList().Pages(0);
    ASSERT_EQ(page->Count(), 5);
    // The memo is command 1 and the label command 2. The label's match comes after the memo's
    // first line, at the same top, and before its third line; MatchNo counts from 1 within a line,
    // so "xab ab" gives 1 and 2.
    const struct { int command, matchNo, lineNo; } expected[] = {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {1, 1, 3}, {1, 2, 3}};
    for (int i = 0; i < 5; ++i) {
        const TppTextSearchOccurrence* occurrence = page->GetDrawCommandForIndex(i);
        EXPECT_EQ(occurrence->DrawCommandIndex, expected[i].command) << i;
        EXPECT_EQ(occurrence->MatchNo, expected[i].matchNo) << i;
        EXPECT_EQ(occurrence->LineNo, expected[i].lineNo) << i;
    }
    // The third line lies two lines below the first.
    EXPECT_GT(page->GetDrawCommandForIndex(3)->SortTop, 30 * kMM + 2 * 3 * kMM);

    settings->SetWholeWord(true);
    ASSERT_TRUE(engine->Search(QStringLiteral("ab")));
    // As a whole word "xab" no longer counts, which leaves 4 of the 5.
    EXPECT_EQ(engine->GetFoundCount(), 4);
}

TEST_F(TextSearchEngineTest, StepsThroughOccurrencesAcrossPagesWithoutWrapping) {
    pages[2] = [](TppPage& page) {
        AddText(page, QStringLiteral("first find"), 20 * kMM, 40 * kMM);
        // At 20 mm this text lies above "first find", so reading order puts it first.
        AddText(page, QStringLiteral("second find"), 20 * kMM, 20 * kMM);
    };
    pages[5] = [](TppPage& page) { AddText(page, QStringLiteral("last find"), 20 * kMM, 40 * kMM); };
    Open();
    CacheAllPages();
    ASSERT_TRUE(engine->Search(QStringLiteral("find")));
    QStringList texts;
    ASSERT_TRUE(engine->FirstOccurrence());
    do {
        // Highlights are made on the page on display, so the viewer goes to the occurrence's page
        // first, and the last mark is cleared before the next one.
        viewer.GotoPage(engine->GetCurrentPageNo());
        engine->ClearHighlights();
        TppDrawCommand* highlight = HighlightOnDisplay();
        ASSERT_TRUE(highlight);
        EXPECT_EQ(highlight->Page(), &viewer.GetCurrentPage());
        const int index = engine->CurrentOccurrence()->DrawCommandIndex;
        texts.append(QStringLiteral("%1:%2")
                         .arg(engine->GetCurrentPageNo())
                         .arg(static_cast<TppDrawText*>(viewer.GetCurrentPage().GetDrawCommand(index))->Text));
    } while (engine->NextOccurrence());
    // NextOccurrence returns false after page 5's match instead of going back to page 2.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("2:second find"), QStringLiteral("2:first find"),
                                  QStringLiteral("5:last find")}));
    EXPECT_EQ(engine->GetCurrentPageNo(), 5);
    EXPECT_EQ(engine->ResetSearchIndex(1), 1);
    // Page 5 is the second page in the list, so its first occurrence is entry 0 of Pages(1).
    EXPECT_TRUE(engine->GotoPageOccurrence(5));
    EXPECT_EQ(engine->CurrentOccurrence(), engine->PageList().Pages(1)->GetDrawCommandForIndex(0));

    // The highlights leave the page with it.
    engine->ClearHighlights();
    const int commands = viewer.GetCurrentPage().GetDrawCommandCount();
    HighlightOnDisplay();
    // A highlight is one extra draw command on the page, and clearing takes it off again.
    EXPECT_EQ(viewer.GetCurrentPage().GetDrawCommandCount(), commands + 1);
    engine->ClearHighlights();
    EXPECT_EQ(viewer.GetCurrentPage().GetDrawCommandCount(), commands);

    // With show-all every occurrence of the page on display is marked.
    settings->SetShowAll(true);
    viewer.GotoPage(2);
    HighlightOnDisplay();
    EXPECT_EQ(engine->Highlights().size(), 2u);
    viewer.GotoPage(1);
    // Going to another page drops the marks of the page left behind.
    EXPECT_TRUE(engine->Highlights().empty());
}

TEST_F(TextSearchEngineTest, ACancelledSearchKeepsThePageOnDisplay) {
    pages[3] = [](TppPage& page) { AddText(page, QStringLiteral("match"), 20 * kMM, 40 * kMM); };
    pages[4] = pages[3];
    Open();
    EnginePtr<TppCommunicator> listener(new TppCommunicator(nullptr));
    listener->EventMask().set(reportengine::kEventSearchProgress);
    // Cancels at the first progress notice, before any page is found.
    listener->OnEventNotify = [this](TppCommunicator*, TppCommunicator*, int, TraParamList*) {
        engine->CancelSearch();
    };
    engine->AddEventListener(listener.get());
    EXPECT_FALSE(engine->Search(QStringLiteral("match")));
    EXPECT_TRUE(engine->Cancelled());
    EXPECT_EQ(engine->GetFoundCount(), 0);
    // The viewer stays on page 1 and gets its device back, while the off-screen device is left
    // without a publisher.
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 1);
    // The viewer's device is back on the publisher.
    EXPECT_EQ(viewer.ScreenDevice().Publisher(), report->Publisher());
    EXPECT_EQ(engine->OffScreenDevice().Publisher(), nullptr);

    engine->RemoveEventListener(listener.get());
    // Without the listener the same search goes on to page 3.
    ASSERT_TRUE(engine->Search(QStringLiteral("match")));
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 3);
}

TEST_F(TextSearchEngineTest, MisuseIsReportedWithTheEnginesTexts) {
    EXPECT_THROW(
        {
            try {
                // The inner catch checks the text and throws again, so EXPECT_THROW still sees the
                // exception.
                engine->Search(QStringLiteral("x"));
            } catch (const ESearchEngineError& error) {
                EXPECT_EQ(error.Message(), QStringLiteral("TppTextSearchCustomEngine.Search: Must assign a non-nil "
                                                          "viewer from the device in order to search."));
                throw;
            }
        },
        ESearchEngineError);
    // Before Open there is no viewer, so these throw as well.
    EXPECT_THROW(engine->SearchPage(nullptr, QStringLiteral("x")), ESearchEngineError);
    EXPECT_THROW(engine->NavigateForward(QStringLiteral("x"), true), ESearchEngineError);
    EXPECT_THROW(engine->OffScreenDevice().Free(), ESearchEngineError);
    Open();
    // Freeing the settings from outside is noticed.
    settings.reset();
    EXPECT_EQ(engine->TextSearchSettings(), nullptr);
    // With the settings gone, a search answers false instead of throwing.
    EXPECT_FALSE(engine->Search(QStringLiteral("absent")));
}

TEST_F(TextSearchEngineTest, APlainMatchIsCoveredWhereItIsDrawn) {
    pages[1] = [&](TppPage& page) {
        AddText(page, QStringLiteral("ab ab"), 20 * kMM, 40 * kMM);
        TppDrawText* italic = AddText(page, QStringLiteral("xx ab"), 20 * kMM, 60 * kMM);
        italic->Font.Style = reportengine::fontstyle::fsItalic;
        TppDrawText* right = AddText(page, QStringLiteral("ab tail"), 20 * kMM, 80 * kMM);
        right->SetTextAlignment(taRightJustified);
    };
    Open();
    settings->SetShowAll(true);
    ASSERT_TRUE(engine->Search(QStringLiteral("ab")));
    // Two matches in "ab ab" and one each in "xx ab" and "ab tail".
    ASSERT_EQ(engine->GetFoundCount(), 4);
    engine->HighlightCurrentDrawCommand(&viewer.GetCurrentPage());
    ASSERT_EQ(engine->Highlights().size(), 4u);
    TppPage& page = viewer.GetCurrentPage();
    // Command 1 is the first text added, "ab ab".
    auto* regular = static_cast<TppDrawText*>(page.GetDrawCommand(1));
    auto highlightOf = [&](int i) { return static_cast<TppDrawText*>(engine->Highlights()[size_t(i)]); };

    // The second match of 'ab ab' starts behind 'ab '.
    const TppDrawText* second = highlightOf(1);
    EXPECT_EQ(second->Text, QStringLiteral("ab"));
    // The offset is the screen width of "ab " in pixels, converted to thousandths. The height is
    // the text's drawn height, not the 6 mm box.
    EXPECT_EQ(second->Left - regular->Left, PixelsToMM(ScreenWidth(*regular, QStringLiteral("ab "))));
    EXPECT_EQ(second->Top, regular->Top);
    EXPECT_EQ(second->Height, regular->DrawnTextHeight);
    EXPECT_EQ(highlightOf(0)->Left, regular->Left);
    EXPECT_EQ(second->Color, quint32(ColorToRGB(clHighlight)));
    EXPECT_EQ(second->Font.Color, quint32(ColorToRGB(clHighlightText)));

    // Italic matches are 0.75 mm wider than their text, upright ones 0.1 mm.
    auto* italic = static_cast<TppDrawText*>(page.GetDrawCommand(2));
    EXPECT_EQ(highlightOf(2)->Width - PixelsToMM(ScreenWidth(*italic, QStringLiteral("ab"))), 750);
    EXPECT_EQ(second->Width - PixelsToMM(ScreenWidth(*regular, QStringLiteral("ab"))), 100);

    // A right-aligned match ends where its text's tail begins.
    auto* right = static_cast<TppDrawText*>(page.GetDrawCommand(3));
    // The highlight's left plus the full text's width lands on the box's right edge, within one
    // pixel.
    const int end = highlightOf(3)->Left + PixelsToMM(ScreenWidth(*right, QStringLiteral("ab tail")));
    EXPECT_NEAR(end, right->Left + right->Width, PixelsToMM(1));

    // At 200 % the highlights lie where they lay at 100 %, but for rounding.
    QList<QRect> at100;
    // Kept at 100 % to compare with after zooming to 200 %; the positions may differ by 1 or 2
    // pixels of rounding, measured in millimetres.
    for (TppDrawCommand* highlight : engine->Highlights())
        at100.append(QRect(highlight->Left, highlight->Top, highlight->Width, highlight->Height));
    engine->ClearHighlights();
    viewer.SetZoomPercentage(200);
    engine->HighlightCurrentDrawCommand(&viewer.GetCurrentPage());
    ASSERT_EQ(engine->Highlights().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const TppDrawCommand* highlight = engine->Highlights()[size_t(i)];
        EXPECT_NEAR(highlight->Left, at100[i].x(), PixelsToMM(2)) << i;
        EXPECT_NEAR(highlight->Top, at100[i].y(), PixelsToMM(1)) << i;
        EXPECT_NEAR(highlight->Width, at100[i].width(), PixelsToMM(2)) << i;
        EXPECT_NEAR(highlight->Height, at100[i].height(), PixelsToMM(2)) << i;
    }
}

TEST(TextSearchHighlighter, ATextNeverDrawnOnAScreenCannotBeMarked) {
    const TppTextSearchRegistration registration;
    EnginePtr<TppDrawText> text(new TppDrawText(nullptr));
    text->Text = QStringLiteral("abc");
    EnginePtr<TppTextSearchOccurrence> occurrence(new TppTextSearchOccurrence());
    occurrence->MatchNo = 1;
    QImage image(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&image);
    // The highlighter chosen for a plain text command; the text was never drawn on a screen.
    TppTextSearchDrawCommandHighlighter& highlighter = TppTextSearchDrawCommandHighlightRegistry::GetHighlighter(*text);
    // Returns the message of the highlight error, or an empty string when nothing is thrown, so a
    // missing throw fails the comparison.
    const auto message = [&](TppDrawCommand* command, TppTextSearchOccurrence* found, TCanvas* on) {
        try {
            highlighter.CreateHighlight(command, found, on, QStringLiteral("b"));
        } catch (const ESearchHighlightError& error) {
            return error.Message();
        }
        return QString();
    };
    EXPECT_EQ(message(text.get(), occurrence.get(), &canvas),
              QStringLiteral("TppTextSearchHighlighter.CreateHighlight: Must use a screen device to generate "
                             "highlights. TppDrawText"));
    EXPECT_EQ(message(nullptr, occurrence.get(), &canvas),
              QStringLiteral("TppTextSearchDrawCommandHighlighter.CreateHighlight: Must pass a non nil draw command "
                             "object."));
    EXPECT_EQ(
        message(text.get(), occurrence.get(), nullptr),
        QStringLiteral("TppTextSearchDrawCommandHighlighter.CreateHighlight: Must pass a non nil TCanvas object."));
    EnginePtr<TppDrawRichText> rich(new TppDrawRichText(nullptr));
    // The text highlighter refuses a rich text command.
    EXPECT_EQ(message(rich.get(), occurrence.get(), &canvas),
              QStringLiteral("TppTextSearchHighlighter.HighlightText: Must pass a TppDrawText object."));
}

TEST_F(TextSearchEngineTest, RichTextMatchesAreRecolouredAndRestored) {
    // "alpha beta " is 11 characters, so the red "Alpha" runs from 11 to 15 and the \par is 16.
    // "gamma " runs from 17 to 22 and "alpha" from 23 to 27, which makes 28 characters in all.
    const QByteArray rtf = R"({\rtf1{\fonttbl{\f0 Liberation Sans;}}{\colortbl;\red200\green0\blue0;}\f0\fs24 )"
                           R"(alpha beta \cf1 Alpha\par gamma alpha})";
    pages[1] = [&](TppPage& page) {
        // The range's last character is the last one of the text.
        AddRichText(page, rtf, 0, 27, 40 * kMM);
        // A range of one character is not searched.
        AddRichText(page, rtf, 0, 1, 120 * kMM);
        // A range that ends inside a match does not hold it.
        AddRichText(page, rtf, 5, 13, 160 * kMM);
    };
    Open();
    ASSERT_TRUE(engine->Search(QStringLiteral("alpha")));
    TppTextSearchPage* found = engine->PageList().Pages(0);
    ASSERT_EQ(found->Count(), 3);
    QList<int> starts;
    for (int i = 0; i < 3; ++i) {
        starts.append(found->GetDrawCommandForIndex(i)->CharStart);
        // Unlike memo lines, rich text numbers its matches from 0, and each has LineNo 0.
        EXPECT_EQ(found->GetDrawCommandForIndex(i)->MatchNo, i);
        EXPECT_EQ(found->GetDrawCommandForIndex(i)->LineNo, 0);
        EXPECT_EQ(found->GetDrawCommandForIndex(i)->DrawCommandIndex, 1);
    }
    EXPECT_EQ(starts, (QList<int>{0, 11, 23}));
    // Spread over the command's height in their order.
    EXPECT_EQ(found->GetDrawCommandForIndex(1)->SortTop, 40 * kMM + 10 * kMM);

    ASSERT_TRUE(engine->FirstOccurrence());
    ASSERT_TRUE(engine->NextOccurrence());
    TppTextSearchOccurrence* occurrence = engine->CurrentOccurrence();
    // Rich text is marked by recolouring its stream, so no highlight command is added.
    EXPECT_EQ(HighlightOnDisplay(), nullptr);
    auto* shown = static_cast<TppDrawRichText*>(viewer.GetCurrentPage().GetDrawCommand(1));
    const QTextCharFormat marked = FormatAt(*shown, 11);
    EXPECT_EQ(marked.background().color(),
              ui::ToQColor(TppTextSearchRichTextHighlighter::kRichTextHighlightBackgroundColor));
    EXPECT_EQ(marked.foreground().color(), ui::ToQColor(TppTextSearchRichTextHighlighter::kRichTextHighlightTextColor));
    // The red of \cf1 and the white background are kept so they can be put back.
    EXPECT_EQ(occurrence->PriorTextColor, RGB(200, 0, 0));
    EXPECT_EQ(occurrence->PriorBackgroundColor(), clWhite);
    // The neighbours keep their colours.
    EXPECT_EQ(FormatAt(*shown, 10).background().style(), Qt::NoBrush);

    engine->ClearHighlights();
    // Clearing puts back the red, and clearing again leaves the stream as it was.
    EXPECT_EQ(FormatAt(*shown, 11).foreground().color(), QColor(200, 0, 0));
    const QByteArray restored = shown->RichTextStream;
    engine->ClearHighlights();
    EXPECT_EQ(shown->RichTextStream, restored);
}

TEST_F(TextSearchEngineTest, MemoLinesAreMarkedOnTheirOwnLine) {
    // Ends a paragraph, so the line before it is not spread.
    const QString markup = reportengine::LineBreakMarkup();
    pages[1] = [&](TppPage& page) {
        AddMemo(page, {QStringLiteral("one two"), QStringLiteral("three"), QStringLiteral("four two")}, 20 * kMM,
                40 * kMM);
        TppDrawText* justified = AddMemo(
            page, {QStringLiteral("alpha beta gamma"), QStringLiteral("delta beta") + markup}, 20 * kMM, 100 * kMM);
        justified->SetTextAlignment(taFullJustified);
    };
    Open();
    settings->SetShowAll(true);
    ASSERT_TRUE(engine->Search(QStringLiteral("two")));
    engine->HighlightCurrentDrawCommand(&viewer.GetCurrentPage());
    ASSERT_EQ(engine->Highlights().size(), 2u);
    auto* memo = static_cast<TppDrawText*>(viewer.GetCurrentPage().GetDrawCommand(1));
    EXPECT_EQ(engine->Highlights()[0]->Top, memo->Top);
    // The third line lies two drawn lines below the memo's top.
    EXPECT_EQ(engine->Highlights()[1]->Top, memo->Top + 2 * memo->DrawnTextHeight);
    EXPECT_EQ(engine->Highlights()[1]->Left - memo->Left, PixelsToMM(ScreenWidth(*memo, QStringLiteral("four "))));

    // A full-justified line is marked whole and laid out as the line under it; a paragraph's last line is not
    // spread.
    engine->Reset();
    ASSERT_TRUE(engine->Search(QStringLiteral("beta")));
    engine->HighlightCurrentDrawCommand(&viewer.GetCurrentPage());
    ASSERT_EQ(engine->Highlights().size(), 2u);
    auto* first = static_cast<TppDrawText*>(engine->Highlights()[0]);
    auto* last = static_cast<TppDrawText*>(engine->Highlights()[1]);
    auto* justified = static_cast<TppDrawText*>(viewer.GetCurrentPage().GetDrawCommand(2));
    EXPECT_EQ(first->Text, QStringLiteral("alpha beta gamma"));
    EXPECT_EQ(first->TextAlignment(), taFullJustified);
    EXPECT_EQ(first->Left, justified->Left);
    // The extra 100 is the 0.1 mm that upright highlights get beyond their text.
    EXPECT_EQ(first->Width, justified->DrawnTextWidth + 100);
    EXPECT_EQ(last->Text, QStringLiteral("delta beta"));
    EXPECT_NE(last->TextAlignment(), taFullJustified);
}
