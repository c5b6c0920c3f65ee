// Printables: the defaults of a new one, the exclusive and coupled settings, geometry in every unit, values
// written while reading and the conversion of older definitions, draw commands and the generation flags.
#include "EngineTestClasses.h"
#include "ScreenAt.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppPrintable.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/support/EngineTestStretchable.h"

#include <gtest/gtest.h>

using reportengine::EnginePtr;
using reportengine::kHorizontal;
using reportengine::kVertical;

namespace {

// A printable that makes text draw commands, and may be made able to justify fully.
class TestPrintable : public TppPrintable {
    // REPORTENGINE_CLASS declares StaticClass, which is defined below outside the namespace.
    REPORTENGINE_CLASS(TestPrintable)
public:
    // draws selects TppDrawText as the draw command class, so Generate makes text commands;
    // without it the printable makes no command at all.
    explicit TestPrintable(reportengine::EngineComponent* owner, bool draws = false, bool fullJustify = false)
        : TppPrintable(owner), fullJustify_(fullJustify) {
        if (draws) SetDrawCommandClass(&TppDrawText::StaticClass());
    }
    // SetTextAlignment asks this to decide whether taFullJustified may be kept.
    bool CanFullJustify() const override { return fullJustify_; }

private:
    bool fullJustify_;
};

}  // namespace

// The function-local static gives one EngineClass for all instances, with TppPrintable's class as
// its parent.
const reportengine::EngineClass& TestPrintable::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("TestPrintable"), &TppPrintable::StaticClass());
    return cls;
}

namespace {

// Printables are made with form as owner, and the tests never delete them.
struct PrintableFixture : ::testing::Test {
    EnginePtr<TestContainer> form{new TestContainer(nullptr)};
    TestPrintable* NewPrintable(bool draws = false, bool fullJustify = false) {
        return new TestPrintable(form.get(), draws, fullJustify);
    }
};

// mmWidth is compared with the conversion of 65 screen pixels rather than with a fixed number.
TEST_F(PrintableFixture, NewPrintableIs65By17WhiteOpaqueVisibleInInchesLeftJustified) {
    TestPrintable* printable = NewPrintable();
    EXPECT_EQ(printable->spWidth(), 65);
    EXPECT_EQ(printable->spHeight(), 17);
    EXPECT_EQ(printable->mmWidth(), ConvertToMMThousandths(utScreenPixels, kHorizontal, nullptr, 65));
    EXPECT_EQ(printable->Color(), 0xFFFFFFu);
    EXPECT_FALSE(printable->Transparent());
    EXPECT_TRUE(printable->Visible());
    EXPECT_EQ(printable->Units(), utInches);
    EXPECT_EQ(printable->Alignment(), taLeftJustify);
    EXPECT_EQ(printable->TextAlignment(), taLeftJustified);
}

// With screens reporting 96 and then 120 pixels per inch, a new printable and a new stretchable
// keep the same pixel sizes each time. mmWidth is still the conversion of 185 screen pixels.
TEST_F(PrintableFixture, NewComponentsTakeTheirSizeInPixelsOfTheScreenTheyAreMadeOn) {
    for (int ppi : {96, 120}) {
        SCOPED_TRACE(ppi);
        // ScreenAt replaces the screen service for one iteration only, and the scope ends before
        // the next resolution is tried.
        const rtl::ScopedService<rtl::ScreenService> screen(rtl::ScreenServiceSlot(), std::make_shared<ScreenAt>(ppi));
        TestPrintable* printable = NewPrintable();
        EXPECT_EQ(printable->spWidth(), 65);
        EXPECT_EQ(printable->spHeight(), 17);
        auto* stretchable = new EngineTestStretchable(form.get());
        EXPECT_EQ(stretchable->spWidth(), 185);
        EXPECT_EQ(stretchable->spHeight(), 89);
        EXPECT_EQ(stretchable->mmWidth(), ConvertToMMThousandths(utScreenPixels, kHorizontal, nullptr, 185));
    }
}

// The two flags exclude each other: setting one clears the other, and clearing both leaves both
// off.
TEST_F(PrintableFixture, ShiftWithParentAndStretchWithParentClearEachOther) {
    TestPrintable* printable = NewPrintable();
    printable->SetStretchWithParent(true);
    printable->SetShiftWithParent(true);
    EXPECT_TRUE(printable->ShiftWithParent());
    EXPECT_FALSE(printable->StretchWithParent());
    printable->SetStretchWithParent(true);
    EXPECT_TRUE(printable->StretchWithParent());
    EXPECT_FALSE(printable->ShiftWithParent());
    printable->SetStretchWithParent(false);
    printable->SetShiftWithParent(false);
    EXPECT_FALSE(printable->StretchWithParent());
    EXPECT_FALSE(printable->ShiftWithParent());
}

// Each case starts at right-justify. Full justification is kept only when CanFullJustify answers
// true, and Alignment then reads left; otherwise the request is ignored and both stay right.
// Centered and left set the matching Alignment.
TEST_F(PrintableFixture, TextAlignmentAndAlignmentFollowEachOther) {
    struct Case {
        bool canFullJustify;
        TppTextAlignment set;
        TppTextAlignment textAlignment;
        TAlignment alignment;
    };
    // Each starts right-justified, so that a change shows.
    const Case cases[] = {
        {false, taFullJustified, taRightJustified, taRightJustify},
        {true, taFullJustified, taFullJustified, taLeftJustify},
        {false, taCentered, taCentered, taCenter},
        {false, taLeftJustified, taLeftJustified, taLeftJustify},
    };
    for (const Case& c : cases) {
        TestPrintable* printable = NewPrintable(false, c.canFullJustify);
        printable->SetAlignment(taRightJustify);
        ASSERT_EQ(printable->TextAlignment(), taRightJustified);
        printable->SetTextAlignment(c.set);
        EXPECT_EQ(printable->TextAlignment(), c.textAlignment) << c.set << " full " << c.canFullJustify;
        EXPECT_EQ(printable->Alignment(), c.alignment) << c.set << " full " << c.canFullJustify;
    }
}

// Bounds set in thousandths of a millimetre (25400 is one inch) read back in each unit as
// ConvertFromMMThousandths gives them. After the loop the units are thousandths, so Left and
// Height are the stored numbers unchanged.
TEST_F(PrintableFixture, GeometryReadsBackInEveryUnit) {
    const TppUnitType units[] = {utScreenPixels, utInches, utMillimeters, utMMThousandths};
    TestPrintable* printable = NewPrintable();
    printable->SetBounds(25400, 12700, 50800, 6350);
    for (TppUnitType unit : units) {
        printable->SetUnits(unit);
        EXPECT_EQ(printable->Left(), ConvertFromMMThousandths(25400, unit, kHorizontal)) << unit;
        EXPECT_EQ(printable->Top(), ConvertFromMMThousandths(12700, unit, kVertical)) << unit;
        EXPECT_EQ(printable->Width(), ConvertFromMMThousandths(50800, unit, kHorizontal)) << unit;
        EXPECT_EQ(printable->Height(), ConvertFromMMThousandths(6350, unit, kVertical)) << unit;
    }
    EXPECT_EQ(printable->Left(), 25400.0f);
    EXPECT_EQ(printable->Height(), 6350.0f);

    // In inches, SetLeft(2) stores 50800, and SetspTop(48) stores 12700, half an inch at 96 pixels
    // per inch. The rect's last two numbers are right and bottom: 384 is 192 plus the two-inch
    // width of 192 pixels, and 72 is 48 plus the quarter-inch height of 24.
    printable->SetUnits(utInches);
    printable->SetLeft(2.0f);
    printable->SetspTop(48);
    EXPECT_EQ(printable->mmLeft(), 50800);
    EXPECT_EQ(printable->mmTop(), 12700);
    EXPECT_EQ(printable->GetPixelBounds(), (reportengine::Rect{192, 48, 384, 72}));
}

// While a LoadingScope is open, SetLeft stores its number truncated into mmLeft without unit
// conversion, so 96.7 becomes 96. After the scope closes, SetLeft(1.0) in inches converts to
// 25400.
TEST_F(PrintableFixture, LeftWrittenWhileReadingIsStoredTruncatedAndUnconverted) {
    TestPrintable* printable = nullptr;
    {
        reportengine::LoadingScope scope;
        printable = NewPrintable();
        printable->SetLeft(96.7f);
        EXPECT_EQ(printable->mmLeft(), 96);
    }
    printable->SetLeft(1.0f);
    EXPECT_EQ(printable->mmLeft(), 25400);
}

// Left 96 and ReportField "CustNo" are stored raw while loading, and ConvertVersion then adjusts
// them. At 1200 the 96 is treated as screen pixels and converted, and ReportField becomes
// DataField. At 2000 only the pixel conversion happens, and at 3600 nothing changes.
TEST_F(PrintableFixture, OlderDefinitionsAreConverted) {
    struct Case {
        int version;
        qint32 mmLeft;
        QString dataField;
    };
    const qint32 pixels96 = ConvertToMMThousandths(utScreenPixels, kHorizontal, nullptr, 96);
    const Case cases[] = {{1200, pixels96, "CustNo"}, {2000, pixels96, ""}, {3600, 96, ""}};
    for (const Case& c : cases) {
        TestPrintable* printable = nullptr;
        {
            reportengine::LoadingScope scope;
            printable = NewPrintable();
            printable->SetLeft(96);
            printable->ReportField = QStringLiteral("CustNo");
        }
        printable->ConvertVersion(c.version);
        EXPECT_EQ(printable->mmLeft(), c.mmLeft) << c.version;
        EXPECT_EQ(printable->DataField(), c.dataField) << c.version;
    }
    // 96 pixels converts to exactly one inch, 25400, which pins the expected value of the first
    // two cases.
    EXPECT_EQ(pixels96, 25400);
}

// Records the draw commands the events of a printable carry.
struct DrawCommandWatch {
    TestLabel* listener = nullptr;
    QList<reportengine::EngineObject*> handled;
    QList<reportengine::EngineObject*> broadcast;

    void Watch(TppPrintable* printable, TestContainer* form) {
        listener = new TestLabel(form);
        // The listener hears the event only because its mask includes kEventDrawCommandCreate.
        listener->EventMask().set(reportengine::kEventDrawCommandCreate);
        listener->OnEventNotify = [this](TppCommunicator*, TppCommunicator*, int, TraParamList* params) {
            // The command is found by parameter name rather than by position.
            broadcast.append(params->GetParamObject(params->IndexOf(QStringLiteral("aDrawCommand"))));
        };
        printable->AddEventListener(listener);
        printable->OnDrawCommandCreate = [this](reportengine::EngineObject*, reportengine::EngineObject* command) {
            handled.append(command);
        };
    }
};

// A printable with no draw command class adds no command even when due to draw, and fires neither
// the handler nor the broadcast.
TEST_F(PrintableFixture, WithoutDrawCommandClassNothingIsMadeAndNothingFires) {
    TestPrintable* printable = NewPrintable();
    DrawCommandWatch watch;
    watch.Watch(printable, form.get());
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    printable->SetDrawComponent(true);
    printable->Generate(page.get());
    EXPECT_EQ(page->GetDrawCommandCount(), 0);
    EXPECT_TRUE(watch.handled.isEmpty());
    EXPECT_TRUE(watch.broadcast.isEmpty());
}

// With millimetre margins of 10, 20, 30 and 40, the command's printable area is in thousandths:
// left 10000, top 30000, and right and bottom are the page size less 20000 and 40000. The command
// carries the printable's tag, is not clickable without a click handler, and is handled and
// broadcast once.
TEST_F(PrintableFixture, DrawCommandJoinsThePageClippedToItsPrintableArea) {
    TestPrintable* printable = NewPrintable(true);
    printable->SetTag(7);
    DrawCommandWatch watch;
    watch.Watch(printable, form.get());
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    TppPrinterSetup* setup = page->PrinterSetup();
    setup->SetUnits(utMillimeters);
    setup->SetMarginLeft(10);
    setup->SetMarginRight(20);
    setup->SetMarginTop(30);
    setup->SetMarginBottom(40);
    // PageDef is read after the margins are set, and its width and height give the right and
    // bottom limits.
    const TppPageDef pageDef = setup->PageDef();
    // The handler sees the command before it is on the page.
    printable->OnDrawCommandCreate = [&](reportengine::EngineObject*, reportengine::EngineObject* command) {
        watch.handled.append(command);
        // Page is still nullptr here, because the command joins the page only after the create
        // handler has run.
        EXPECT_EQ(static_cast<TppDrawCommand*>(command)->Page(), nullptr);
    };
    printable->SetDrawComponent(true);
    printable->Generate(page.get());

    ASSERT_EQ(page->GetDrawCommandCount(), 1);
    TppDrawCommand* command = page->GetDrawCommand(0);
    EXPECT_NE(dynamic_cast<TppDrawText*>(command), nullptr);
    EXPECT_EQ(command->Tag(), 7);
    EXPECT_EQ(command->PrintableAreaLeft, 10000);
    EXPECT_EQ(command->PrintableAreaTop, 30000);
    EXPECT_EQ(command->PrintableAreaRight, pageDef.mmWidth - 20000);
    EXPECT_EQ(command->PrintableAreaBottom, pageDef.mmHeight - 40000);
    EXPECT_FALSE(command->Clickable);
    EXPECT_EQ(watch.handled, QList<reportengine::EngineObject*>{command});
    EXPECT_EQ(watch.broadcast, QList<reportengine::EngineObject*>{command});

    // A click handler makes the next command clickable, and a click reaches it.
    QList<reportengine::EngineObject*> clicked;
    printable->OnDrawCommandClick = [&](reportengine::EngineObject*, reportengine::EngineObject* each) {
        clicked.append(each);
    };
    // Generate again adds a second command at index 1 rather than replacing the first.
    printable->Generate(page.get());
    TppDrawCommand* second = page->GetDrawCommand(1);
    EXPECT_TRUE(second->Clickable);
    second->DoClick();
    EXPECT_EQ(clicked, QList<reportengine::EngineObject*>{second});
}

// A command is made only when Visible and DrawComponent are both true.
TEST_F(PrintableFixture, OnlyVisibleComponentsDueToDrawGenerate) {
    struct Case {
        bool visible;
        bool drawComponent;
        int commands;
    };
    const Case cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
    for (const Case& c : cases) {
        TestPrintable* printable = NewPrintable(true);
        printable->SetVisible(c.visible);
        printable->SetDrawComponent(c.drawComponent);
        EnginePtr<TppPage> page{new TppPage(nullptr)};
        printable->Generate(page.get());
        EXPECT_EQ(page->GetDrawCommandCount(), c.commands) << c.visible << c.drawComponent;
    }
}

// ClearDrawComponent drops the draw flag, and InitGeneration resets completion, space used and
// out-of-space. MarkForReprint sets DrawComponent again for a visible printable, but leaves it off
// for an invisible one.
TEST_F(PrintableFixture, GenerationFlagsForAStepAndAPage) {
    TestPrintable* printable = NewPrintable();
    printable->SetGenerationComplete(true);
    printable->SetSpaceUsed(500);
    printable->SetOutOfSpace(true);
    printable->SetDrawComponent(true);
    printable->ClearDrawComponent();
    EXPECT_FALSE(printable->DrawComponent());
    printable->InitGeneration();
    EXPECT_FALSE(printable->GenerationComplete());
    EXPECT_EQ(printable->SpaceUsed(), 0);
    EXPECT_FALSE(printable->OutOfSpace());
    printable->MarkForReprint();
    EXPECT_TRUE(printable->DrawComponent());
    printable->SetVisible(false);
    printable->SetDrawComponent(false);
    printable->MarkForReprint();
    EXPECT_FALSE(printable->DrawComponent());
}

// SetFont copies the font, so setting the source to 20 afterwards leaves the printable at 12.
// Height -16 is 12 points at 96 per inch (12 × 96 / 72), and a height of -32 reads back as 24
// points.
TEST_F(PrintableFixture, FontIsCopiedNotSharedAndKeptInPoints) {
    TestPrintable* printable = NewPrintable();
    EnginePtr<TppFont> font{new TppFont()};
    font->SetName(QStringLiteral("Courier New"));
    font->SetSize(12);
    font->SetStyle(reportengine::fontstyle::fsBold);
    printable->SetFont(font.get());
    font->SetSize(20);
    EXPECT_EQ(printable->Font()->Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(printable->Font()->Size(), 12);
    EXPECT_EQ(printable->Font()->Height(), -16);
    EXPECT_TRUE(printable->Font()->ToQFont().bold());
    printable->Font()->SetHeight(-32);
    EXPECT_EQ(printable->Font()->Size(), 24);
}

// TestPrintable finds TppPrintable's description. spLeft 96 reads back as Left 1.0 in inches and
// as mmLeft 25400, and a Caption written through the description reads back as Text.
TEST_F(PrintableFixture, DescriptionReachesPropertiesAndEventsByName) {
    TestPrintable* printable = NewPrintable();
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(printable->ClassType());
    ASSERT_EQ(description, &TraTppPrintableRTTI::Instance());

    EXPECT_TRUE(description->SetPropValue(printable, "spLeft", 96));
    QVariant value;
    ASSERT_TRUE(description->GetPropValue(printable, "Left", value));
    EXPECT_DOUBLE_EQ(value.toDouble(), 1.0);
    ASSERT_TRUE(description->GetPropValue(printable, "mmLeft", value));
    EXPECT_EQ(value.toInt(), 25400);
    // SetPropValue answers false because mmLeft can only be read through the description.
    EXPECT_FALSE(description->SetPropValue(printable, "mmLeft", 0));
    EXPECT_TRUE(description->SetPropValue(printable, "Caption", QStringLiteral("Total")));
    ASSERT_TRUE(description->GetPropValue(printable, "Text", value));
    EXPECT_EQ(value.toString(), QStringLiteral("Total"));
    // Names it does not know go to the cacheable's description.
    ASSERT_TRUE(description->GetPropValue(printable, "CachePageCount", value));
    EXPECT_EQ(value.toInt(), -1);

    TraPropRec rec;
    // The event's record carries its event id and a parameter list whose first name is
    // aDrawCommand, the name that DrawCommandWatch looks up.
    ASSERT_TRUE(description->GetPropRec(printable->ClassType(), "OnDrawCommandCreate", rec));
    EXPECT_EQ(rec.EventID, reportengine::kEventDrawCommandCreate);
    ASSERT_TRUE(rec.Params);
    EXPECT_EQ(rec.Params->Strings(0), QStringLiteral("aDrawCommand"));
    // ZOrder is reachable by name but marked read-only.
    ASSERT_TRUE(description->GetPropRec(printable->ClassType(), "ZOrder", rec));
    EXPECT_TRUE(rec.ReadOnly);
    QStringList events;
    description->GetEventList(printable->ClassType(), events);
    EXPECT_TRUE(events.contains(QStringLiteral("OnDrawCommandClick")));
}

}  // namespace
