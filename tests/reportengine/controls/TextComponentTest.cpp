// Labels and DB texts: AutoSize by alignment, the print step and its draw text, blank zeros, suppressed repeats,
// OnPrint, OnGetText and data errors.
#include "ControlsFixture.h"
#include "reportengine/core/ppDBValues.h"
#include "reportengine/core/ppMemo.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppPlainText.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/support/PageDump.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using reportengine::EnginePtr;

namespace {

// Measures text in the default font on a 96-DPI canvas and converts the pixel width into the
// report's units, the width AutoSize should give a label.
qint32 CaptionWidth(const QString& text) {
    reportengine::ImageTextCanvas canvas(96, 96);
    TppDrawFont font;
    canvas.SetFont(font);
    return ConvertToMMThousandths(utPrinterPixels, reportengine::kHorizontal, &canvas, float(canvas.TextWidth(text)));
}

class TextComponents : public ::testing::Test {
protected:
    void SetUp() override {
        // The band's generation origin is 6350 left and 20000 top; print positions below add these
        // to the design bounds.
        band->SetReport(report.get());
        band->generation.OriginLeft = 6350;
        band->generation.OriginTop = 20000;
        band->generation.PageBottom = 273050;
    }

    template <class T>
    T* Make(qint32 left, qint32 top, qint32 width, qint32 height) {
        auto* component = new T(report.get());
        component->SetBand(band);
        component->SetBounds(left, top, width, height);
        return component;
    }

    // One band occurrence: the band marks the component to draw, then it prints.
    static void PrintStep(TppCustomComponent& component) {
        // The component's generation state is reset, the band's mark to draw is set, then Print
        // runs once.
        component.InitGeneration();
        component.SetDrawComponent(true);
        component.Print();
    }

    // A run of the report over the values with repeats suppressed, a new page starting at record newPage (from
    // 1); each record gives the printed text and the space used, "-" for nothing printed.
    QStringList PrintSuppressed(TppDBText& text, std::vector<QVariant> values, int newPage = 0) {
        // The pipeline gives one record per value, read through the field named Value.
        text.SetDataPipeline(MakeValuePipeline(report.get(), dtString, std::move(values)));
        text.SetDataField(QStringLiteral("Value"));
        text.SetSuppressRepeatedValues(true);
        // printing is set so GetText reads field values rather than names.
        report->printing = true;
        // ResetOverFlow clears the component's overflow state before the first record.
        text.ResetOverFlow();
        TppDataPipeline& pipeline = *text.DataPipeline();
        pipeline.Open();
        pipeline.First();
        QStringList printed;
        for (int record = 1; !pipeline.GetEOF(); ++record) {
            // At the record numbered newPage, page number 2 and StartPage mark a new page before
            // that record is computed; newPage 0 never matches.
            if (record == newPage) {
                report->absolutePageNo = 2;
                text.StartPage();
            }
            // Compute runs before the print step, as the engine's traversal would.
            text.Compute();  // the engine's traversal
            PrintStep(text);
            // Each record yields "text/space", e.g. "A/5000" for a printed 5000-high text and
            // "-/0" when nothing draws.
            printed << QStringLiteral("%1/%2")
                           .arg(text.DrawComponent() ? text.GetText() : QStringLiteral("-"))
                           .arg(text.SpaceUsed());
            pipeline.Next();
        }
        return printed;
    }

    EnginePtr<ControlsReport> report{new ControlsReport(nullptr)};
    ControlsBand* band = new ControlsBand(report.get());
};

TEST_F(TextComponents, AutoSizeGrowsTheLabelByItsAlignment) {
    const QString caption = QStringLiteral("A caption longer than the label");
    const qint32 width = CaptionWidth(caption);
    struct Case {
        TAlignment alignment;
        qint32 left;
    } const cases[] = {
        {taLeftJustify, 50000}, {taRightJustify, 50000 + 10000 - width}, {taCenter, 50000 + (10000 - width) / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        TppLabel* label = Make<TppLabel>(50000, 0, 10000, 4000);
        label->SetAlignment(c.alignment);
        label->SetCaption(caption);
        EXPECT_EQ(label->mmWidth(), width);
        EXPECT_EQ(label->mmLeft(), c.left);
    }
    // Without AutoSize and with word wrap, the caption wraps inside the given 10000 by 4000.
    TppLabel* wrapped = Make<TppLabel>(0, 0, 10000, 4000);
    wrapped->SetAutoSize(false);
    wrapped->SetWordWrap(true);
    wrapped->SetBounds(0, 0, 10000, 4000);
    wrapped->SetCaption(caption);
    EXPECT_EQ(wrapped->mmWidth(), 10000);
    EXPECT_EQ(wrapped->mmHeight(), 4000);
}

TEST_F(TextComponents, NewTextsKeepTheDefaultSize) {
    EnginePtr<TppDBText> text{new TppDBText(nullptr)};
    // A new DB text has AutoSize off and keeps its default size of 17 by 65.
    EXPECT_FALSE(text->AutoSize());
    EXPECT_EQ(text->spHeight(), 17);
    EXPECT_EQ(text->spWidth(), 65);
}

TEST_F(TextComponents, ALabelPrintsAtItsPlaceAndFillsItsDrawText) {
    TppLabel* label = Make<TppLabel>(1000, 2000, 30000, 20000);
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    // Full justification is passed as asked but the draw text shows it as left justified.
    label->SetTextAlignment(taFullJustified);  // not for single texts
    label->SetCaption(QStringLiteral("one two three four five six seven"));
    label->SetBounds(1000, 2000, 30000, 20000);
    label->SetColor(0x00FF00);
    label->SetTransparent(true);
    PrintStep(*label);
    EXPECT_TRUE(label->GenerationComplete());
    // The position is origin plus bounds: left 6350+1000=7350, top 20000+2000=22000, right
    // 7350+30000=37350, bottom 22000+20000=42000.
    EXPECT_EQ(label->PrintPosition, (reportengine::Rect{7350, 22000, 37350, 42000}));
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    label->Generate(page.get());
    ASSERT_EQ(page->GetDrawCommandCount(), 1);
    // The words wrap into two lines within width 30000, and color and transparency reach the draw
    // command.
    EXPECT_EQ(reportengine::testing::DumpDrawCommand(*page->GetDrawCommand(0)),
              "Text band=ControlsBand L=7350 T=22000 W=30000 H=20000 lines=[\"one two three four\",\"five six "
              "seven\"] font=\"Arial\"/10/-/$000000 align=taLeftJustified color=$00FF00 transparent\n");
}

TEST_F(TextComponents, AWrappingLabelSizedToItsTextPrintsIt) {
    TppLabel* label = Make<TppLabel>(0, 0, 30000, 20000);
    label->SetWordWrap(true);
    // AutoSize is left on, so the label is sized to its caption and word wrap keeps it on one
    // line.
    label->SetCaption(QStringLiteral("Bookings"));
    PrintStep(*label);
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    label->Generate(page.get());
    ASSERT_EQ(page->GetDrawCommandCount(), 1);
    const auto* text = dynamic_cast<const TppDrawText*>(page->GetDrawCommand(0));
    EXPECT_EQ(text->WrappedText().ToStringList(), QStringList{"Bookings"});
}

TEST_F(TextComponents, AComponentBelowThePageBottomOfADynamicBandIsOutOfSpace) {
    TppLabel* label = Make<TppLabel>(0, 10000, 20000, 5000);
    band->generation.Dynamic = true;
    // The label's bottom would be 20000+10000+5000=35000, past the page bottom of 34000, so a
    // dynamic band reports out of space.
    band->generation.PageBottom = 34000;
    PrintStep(*label);
    EXPECT_TRUE(label->OutOfSpace());
    EXPECT_FALSE(label->GenerationComplete());
    // A band that is not dynamic prints the same label completely.
    band->generation.Dynamic = false;
    PrintStep(*label);
    EXPECT_TRUE(label->GenerationComplete());
}

TEST_F(TextComponents, ThePrintPositionFollowsTheContainer) {
    // A memo stands as the band's largest stretchable; its print position ends at 90000, while its
    // design bottom is 10000.
    auto* stretchable = new TppMemo(report.get());
    stretchable->SetBand(band);
    stretchable->SetBounds(0, 0, 20000, 10000);
    stretchable->PrintPosition = {0, 50000, 20000, 90000};
    stretchable->SetSpaceUsed(40000);
    struct Case {
        const char* name;
        bool shift, stretch, partial;
        TppComponent* maxStretchable;
        reportengine::Rect position;
    } const cases[] = {
        {"as designed", false, false, false, nullptr, {6350, 32000, 26350, 37000}},
        {"continuing a partial band", false, false, true, nullptr, {6350, 29000, 26350, 34000}},
        {"shifted by the band's growth", true, false, false, nullptr, {6350, 42000, 26350, 47000}},
        {"below where the stretchable ended", true, false, false, stretchable, {6350, 92000, 26350, 97000}},
        {"stretched to the current position", false, true, false, nullptr, {6350, 32000, 26350, 60000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The label sits at design top 12000, so as designed it prints at 20000+12000=32000.
        TppLabel* label = Make<TppLabel>(0, 12000, 20000, 5000);
        label->SetShiftWithParent(c.shift);
        label->SetStretchWithParent(c.stretch);
        // Continuing a partial band moves it up by 3000 to 29000; shifting adds the growth
        // 30000-20000=10000 to reach 42000.
        band->generation.PartialGeneration = c.partial;
        band->generation.PartialAdjustment = 3000;
        band->generation.SpaceUsed = 30000;
        band->generation.DesignHeight = 20000;
        // Below the stretchable it keeps its design gap of 12000-10000=2000 under the memo's
        // bottom 90000, giving 92000; stretching takes the bottom to the current position 60000.
        band->generation.MaxStretchable = c.maxStretchable;
        band->generation.CurrentPosition = 60000;
        PrintStep(*label);
        EXPECT_EQ(label->PrintPosition, c.position);
    }
    // A stretching label cannot pass the page bottom, so its bottom is capped at 40000.
    band->generation.PageBottom = 40000;
    TppLabel* capped = Make<TppLabel>(0, 12000, 20000, 5000);
    capped->SetStretchWithParent(true);
    PrintStep(*capped);
    EXPECT_EQ(capped->PrintPosition.Bottom, 40000);
}

TEST_F(TextComponents, AnOnPrintHandlerThatShowsTheComponentPrintsItInThatStep) {
    TppLabel* label = Make<TppLabel>(0, 0, 20000, 5000);
    label->SetCaption(QStringLiteral("shown"));
    label->SetVisible(false);
    // The handler runs inside Print, so the label hidden before the step is drawn in that same
    // step.
    label->OnPrint = [label](reportengine::EngineObject*) { label->SetVisible(true); };
    label->InitGeneration();
    label->Print();
    EXPECT_TRUE(label->DrawComponent());
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    label->Generate(page.get());
    EXPECT_EQ(page->GetDrawCommandCount(), 1);
}

TEST_F(TextComponents, SavedTextsKeepTheirOrderInTheBandAndAnOrderPastTheEndGoesLast) {
    TppLabel* first = Make<TppLabel>(0, 0, 20000, 5000);
    TppLabel* second = Make<TppLabel>(0, 0, 20000, 5000);
    TppLabel* unsaved = Make<TppLabel>(0, 0, 20000, 5000);
    // Saved labels are numbered in the band in order of being saved, from 0; an unsaved one
    // reports -1.
    first->SetSave(true);
    second->SetSave(true);
    EXPECT_EQ(second->SaveOrder(), 1);
    EXPECT_EQ(unsaved->SaveOrder(), -1);
    // An order past the end puts first last, at 1, and second moves down to 0.
    first->SetSaveOrder(7);
    EXPECT_EQ(first->SaveOrder(), 1);
    EXPECT_EQ(second->SaveOrder(), 0);
    first->SetSave(false);
    // Turning Save off removes the label from the band's saved ones, leaving 1.
    EXPECT_EQ(band->GetSaveCount(), 1);
}

TEST_F(TextComponents, ALabelsCaptionFollowsItsUserNameOnlyWhileItShowedIt) {
    TppLabel* label = Make<TppLabel>(0, 0, 20000, 5000);
    label->SetUserName(QStringLiteral("Label1"));
    // While the caption equals the user name, a new user name becomes the caption as well.
    EXPECT_EQ(label->Caption(), "Label1");
    label->SetUserName(QStringLiteral("Title"));
    EXPECT_EQ(label->Caption(), "Title");
    // Once the caption is set apart from it, later name changes leave the caption alone; the
    // description shows both.
    label->SetCaption(QStringLiteral("Bookings"));
    label->SetUserName(QStringLiteral("Heading"));
    EXPECT_EQ(label->Caption(), "Bookings");
    EXPECT_EQ(label->GetDescription(), "Heading: Bookings");
}

TEST_F(TextComponents, BlankWhenZeroBlanksNumericZerosOnly) {
    struct Case {
        const char* name;
        TppDataType type;
        QVariant value;
        QString text;
    } const cases[] = {
        {"integer 0", dtInteger, 0, ""},
        {"float 0.0", dtDouble, 0.0, ""},
        {"zero currency", dtCurrency, reportengine::CurrencyVariant(0), ""},
        {"a zero byte", dtInteger, QVariant::fromValue(quint8(0)), ""},
        {"a currency", dtCurrency, reportengine::CurrencyVariant(2.5), "$2.50"},
        {"the string 0", dtString, QStringLiteral("0"), "0"},
        {"an integer", dtInteger, 7, "7"},
        {"an empty string", dtString, QString(""), ""},
        {"a Null date", dtDate, QVariant(), ""},
    };
    // BlankWhenZero empties numeric zeros of any width, integer, float, currency or byte, but not
    // the string "0"; empty strings and null dates print empty too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* text = Make<TppDBText>(0, 0, 20000, 5000);
        text->SetDataPipeline(MakeValuePipeline(report.get(), c.type, {c.value}));
        text->SetDataField(QStringLiteral("Value"));
        text->SetBlankWhenZero(true);
        text->DataPipeline()->Open();
        text->DataPipeline()->First();
        EXPECT_EQ(text->GetText(), c.text);
    }
}

TEST_F(TextComponents, SuppressedRepeatsPrintNothingAndTakeNoSpace) {
    TppDBText* text = Make<TppDBText>(0, 0, 20000, 5000);
    // A repeated value prints nothing and takes no space; A after B prints again.
    EXPECT_EQ(PrintSuppressed(*text, {"A", "A", "B", "B", "A"}),
              (QStringList{"A/5000", "-/0", "B/5000", "-/0", "A/5000"}));
}

TEST_F(TextComponents, ASuppressedValueThatGoesOnToANewPagePrintsOnceMoreThere) {
    TppDBText* text = Make<TppDBText>(0, 0, 20000, 5000);
    text->SetReprintOnSubsequent(true);
    // With ReprintOnSubsequent, record 3 starts page 2 and prints A once more, while record 4 is
    // suppressed again.
    EXPECT_EQ(PrintSuppressed(*text, {"A", "A", "A", "A"}, 3), (QStringList{"A/5000", "-/0", "A/5000", "-/0"}));
}

TEST_F(TextComponents, OnGetTextHasTheLastWordAndDataErrorsGiveAnEmptyText) {
    auto* text = Make<TppDBText>(0, 0, 20000, 5000);
    auto* pipeline = MakeValuePipeline(report.get(), dtInteger, {1});
    // Every field read throws, so GetText gives an empty text instead of raising.
    pipeline->OnGetFieldValue = [](const QString&) -> QVariant { throw EDatabaseError("the field is gone"); };
    text->SetDataPipeline(pipeline);
    text->SetDataField(QStringLiteral("Value"));
    pipeline->Open();
    pipeline->First();
    EXPECT_EQ(text->GetText(), "");
    // The handler runs after the failed read and appends to its empty text, so the result is "!".
    text->OnGetText = [](reportengine::EngineObject*, QString& value) { value += QStringLiteral("!"); };
    EXPECT_EQ(text->GetText(), "!");
    // After the error the field value reads as 0.
    EXPECT_EQ(text->GetFieldValue(), QVariant(0));
}

// A listener of event 53 sees the handler's text and may replace it; one listening for another event, or none,
// leaves it as the handler made it.
TEST_F(TextComponents, TheTextEventReachesOnlyItsListeners) {
    auto* text = Make<TppLabel>(0, 0, 20000, 5000);
    text->SetCaption(QStringLiteral("Room"));
    text->OnGetText = [](reportengine::EngineObject*, QString& value) { value += QStringLiteral("!"); };
    auto* other = new TppCommunicator(report.get());
    // other listens for the picture event only, so the text event never reaches it.
    other->EventMask().set(reportengine::kEventGetPicture);
    int otherCalls = 0;
    other->OnEventNotify = [&otherCalls](TppCommunicator*, TppCommunicator*, int, TraParamList*) { ++otherCalls; };
    text->AddEventListener(other);
    EXPECT_EQ(text->GetText(), "Room!");
    auto* listener = new TppCommunicator(report.get());
    listener->EventMask().set(reportengine::kEventGetText);
    QString seen;
    // The listener receives the text after OnGetText has run and replaces parameter 0, which
    // becomes the result.
    listener->OnEventNotify = [&seen](TppCommunicator*, TppCommunicator*, int, TraParamList* params) {
        seen = params->GetParamValue(0).toString();
        params->SetParamValue(0, QStringLiteral("Hall"));
    };
    text->AddEventListener(listener);
    EXPECT_EQ(text->GetText(), "Hall");
    EXPECT_EQ(seen, "Room!");
    // Once the listener is removed, the handler's "Room!" comes back unchanged.
    text->RemoveEventListener(listener);
    EXPECT_EQ(text->GetText(), "Room!");
    EXPECT_EQ(otherCalls, 0);
}

TEST_F(TextComponents, TheDescriptionReachesTheTextsEventAndStateByName) {
    auto* text = Make<TppDBText>(0, 0, 20000, 5000);
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(text->ClassType());
    // The registry returns the DB text's own description instance.
    ASSERT_EQ(description, &TraTppDBTextRTTI::Instance());
    QStringList events;
    description->GetEventList(text->ClassType(), events);
    EXPECT_TRUE(events.contains("OnGetText"));
    EXPECT_FALSE(events.contains("OnFormat"));
    TraPropRec rec;
    ASSERT_TRUE(description->GetPropRec(text->ClassType(), "OnGetText", rec));
    // OnGetText carries event ID 53, the same as the DB rich text's OnGetRichText.
    EXPECT_EQ(rec.EventID, 53);
    ASSERT_TRUE(description->SetPropValue(text, "CharWrap", true));
    EXPECT_TRUE(text->CharWrap());
    // FirstPage cannot be set by name and reads as -1.
    EXPECT_FALSE(description->SetPropValue(text, "FirstPage", 3));
    QVariant value;
    ASSERT_TRUE(description->GetPropValue(text, "FirstPage", value));
    EXPECT_EQ(value.toInt(), -1);
}

TEST_F(TextComponents, WithoutDataTheTextNamesTheField) {
    auto* text = Make<TppDBText>(0, 0, 20000, 5000);
    text->SetUserName(QStringLiteral("DBText1"));
    // With no data field the text shows the user name; with a field it shows the field's name.
    EXPECT_EQ(text->GetText(), "DBText1");
    text->SetDataField(QStringLiteral("Client"));
    EXPECT_EQ(text->GetText(), "Client");
    report->printing = true;
    // While printing without data, the text is empty.
    EXPECT_EQ(text->GetText(), "");
}

}  // namespace
