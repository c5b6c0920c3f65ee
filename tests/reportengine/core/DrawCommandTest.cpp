// Draw command kinds: what SameBounds compares, the two alignment vocabularies, the save-order key, the page
// values of system variable and calculated texts and the late value of a draw variable.
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppEventIds.h"

#include <gtest/gtest.h>

using reportengine::DataCode;
using reportengine::EnginePtr;

namespace {

// A text component as the system variable reads it: only its display format.
class DrawVarTestLabel : public reportengine::EngineComponent {
    // REPORTENGINE_CLASS declares StaticClass, which is defined below, outside the anonymous
    // namespace; the class registered there is what the engine uses to reach this test-local type.
    REPORTENGINE_CLASS(DrawVarTestLabel)
public:
    explicit DrawVarTestLabel(EngineComponent* owner) : EngineComponent(owner) {}
    QString DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& format) { displayFormat_ = format; }

private:
    QString displayFormat_;
};

}  // namespace

// The engine cannot name this test-local C++ type. The draw variable therefore can only reach the
// label's format through DisplayFormat, which is registered here as a published property with its
// getter and setter.
const reportengine::EngineClass& DrawVarTestLabel::StaticClass() {
    // The lambda runs once, on the first call, as the initializer of a function-local static. The
    // inner static `info` outlives the lambda, so the reference it returns stays valid.
    static const reportengine::EngineClass& cls = []() -> const reportengine::EngineClass& {
        static reportengine::EngineClass info(QStringLiteral("DrawVarTestLabel"),
                                              &reportengine::EngineComponent::StaticClass());
        reportengine::ClassBuilder<DrawVarTestLabel>(info).Property("DisplayFormat", &DrawVarTestLabel::DisplayFormat,
                                                                    &DrawVarTestLabel::SetDisplayFormat);
        return info;
    }();
    return cls;
}

namespace {

// Each SameBounds case builds two separate texts from this one baseline. Any difference between
// them then comes only from the single change the case applies.
EnginePtr<TppDrawText> NewText() {
    EnginePtr<TppDrawText> text{new TppDrawText(nullptr)};
    text->Left = 1000;
    text->Top = 2000;
    text->Width = 30000;
    text->Height = 5000;
    text->Text = "Amount";
    text->Font = {"Arial", 10, reportengine::fontstyle::fsBold, 0x000000};
    return text;
}

TEST(DrawText, SameBoundsIgnoresOnlyTheFontColour) {
    const auto text = NewText();
    auto other = NewText();
    // The colour is the only difference, and the two still compare equal.
    other->Font.Color = 0x0000FF;
    EXPECT_TRUE(text->SameBounds(*other));

    // Each lambda changes exactly one attribute. Two of them differ only in letter case ("arial"
    // and "amount"), so font names and texts are compared case-sensitively. Adding a wrapped line
    // also counts as a difference.
    const std::vector<std::function<void(TppDrawText&)>> changes = {
        [](TppDrawText& t) { t.Font.Name = "arial"; },
        [](TppDrawText& t) { t.Font.Style = 0; },
        [](TppDrawText& t) { t.Text = "amount"; },
        [](TppDrawText& t) { t.Top += 1; },
        [](TppDrawText& t) { t.SetTextAlignment(taFullJustified); },
        [](TppDrawText& t) { t.WrappedText().Add("Amount"); },
    };
    // Index streamed into the failure message, so a failing case can be told apart from the
    // others.
    for (size_t index = 0; index < changes.size(); ++index) {
        auto changed = NewText();
        changes[index](*changed);
        EXPECT_FALSE(text->SameBounds(*changed)) << "change " << index;
    }
    // A draw command of another kind never has the same bounds, even a default one.
    EnginePtr<TppDrawLine> line{new TppDrawLine(nullptr)};
    EXPECT_FALSE(text->SameBounds(*line));
}

// TextAlignment has the finer values and Alignment the coarser ones. Setting a coarse value that
// already matches the current fine one keeps the fine one. A different coarse value replaces it:
// taCenter gives taCentered.
TEST(DrawText, TheFinerTextAlignmentWins) {
    const auto text = NewText();
    // taFullJustified has no coarse counterpart of its own, so Alignment reads it as
    // taLeftJustify.
    text->SetTextAlignment(taFullJustified);
    EXPECT_EQ(text->Alignment(), taLeftJustify);
    text->SetAlignment(taLeftJustify);  // equal: changes nothing
    EXPECT_EQ(text->TextAlignment(), taFullJustified);
    text->SetAlignment(taCenter);
    EXPECT_EQ(text->TextAlignment(), taCentered);
}

// Each number is right-aligned in eight characters and the two are joined without a separator: 2
// becomes seven spaces and "2", 15 becomes six spaces and "15". For non-negative values of up to
// eight digits, string order then agrees with ordering by band number and then by component
// number.
TEST(DrawText, SaveOrderKeyRightAlignsBothNumbersInEightPlaces) {
    const auto text = NewText();
    text->BandSaveNo = 2;
    text->ComponentSaveNo = 15;
    EXPECT_EQ(text->GetSaveOrderKey(), "       2      15");
}

TEST(DrawLine, SameBoundsIgnoresTheWeight) {
    EnginePtr<TppDrawLine> line{new TppDrawLine(nullptr)};
    EnginePtr<TppDrawLine> other{new TppDrawLine(nullptr)};
    // A line's DataType is dtGraphic without anything being set.
    EXPECT_EQ(line->DataType, dtGraphic);
    line->Weight = 0.75f;
    other->Weight = 3.0f;
    EXPECT_TRUE(line->SameBounds(*other));
    other->Pen.Width = 2;
    EXPECT_FALSE(line->SameBounds(*other));
    // Setting the width back to 1 relies on 1 being the default pen width, so that only LineStyle
    // differs in the next check.
    other->Pen.Width = 1;
    other->LineStyle = lsDouble;
    EXPECT_FALSE(line->SameBounds(*other));
}

TEST(DrawShape, SameBoundsComparesBrushPenAndShape) {
    EnginePtr<TppDrawShape> shape{new TppDrawShape(nullptr)};
    EnginePtr<TppDrawShape> other{new TppDrawShape(nullptr)};
    EXPECT_EQ(shape->DataType, dtGraphic);
    EXPECT_TRUE(shape->SameBounds(*other));
    other->Brush.Style = TppBrushStyle::Clear;
    EXPECT_FALSE(shape->SameBounds(*other));
    // Assign copies the shape's attributes onto the other shape, which undoes the brush change
    // before the corner rounding is tested.
    other->Assign(shape.get());
    EXPECT_TRUE(shape->SameBounds(*other));
    other->YCornerRound = 500;
    EXPECT_FALSE(shape->SameBounds(*other));
}

// `date` keeps its default VarType. Against a time variable with a different Left and Text it
// still compares equal. A page-number and page-count pair with equal Left and Text does not
// compare equal.
TEST(DrawVar, ClockVariablesDrawTheSameWhereverTheyLie) {
    EnginePtr<TppDrawVar> date{new TppDrawVar(nullptr)};
    EnginePtr<TppDrawVar> time{new TppDrawVar(nullptr)};
    time->VarType = vtTime;
    time->Left = 9000;
    time->Text = "12:00";
    EXPECT_TRUE(date->SameBounds(*time));
    date->VarType = vtPageNo;
    time->VarType = vtPageCount;
    time->Left = date->Left;
    time->Text = date->Text;
    EXPECT_FALSE(date->SameBounds(*time));
}

TEST(DrawVar, PageValuedTextsAreUpdatedFromTheirPage) {
    // SetPage adds each command to this page. UpdateDrawCommands then writes PageNo and PageCount
    // into the texts as decimal numbers.
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    page->PageNo = 4;
    page->PageCount = 7;
    auto* pageNo = new TppDrawVar(nullptr);
    pageNo->VarType = vtPageNo;
    pageNo->SetPage(page.get());
    auto* date = new TppDrawVar(nullptr);
    date->Text = "kept";
    date->SetPage(page.get());
    auto* pageCount = new TppDrawCalc(nullptr);
    pageCount->CalcType = ctPageCount;
    pageCount->SetPage(page.get());
    auto* calcDate = new TppDrawCalc(nullptr);
    calcDate->Text = "kept";
    calcDate->SetPage(page.get());
    // The count includes the calculated text with its default CalcType, which reports itself
    // updatable. Its Update, however, returns false and leaves "kept" alone.
    EXPECT_EQ(page->GetUpdatableCount(), 3);  // not the date var

    page->UpdateDrawCommands();
    EXPECT_EQ(pageNo->Text, "4");
    EXPECT_EQ(pageCount->Text, "7");
    EXPECT_TRUE(calcDate->IsUpdatable());
    EXPECT_FALSE(calcDate->Update());
    EXPECT_EQ(calcDate->Text, "kept");
    EXPECT_FALSE(date->Update());
    EXPECT_EQ(date->Text, "kept");
}

TEST(DrawImage, ComparesBoundsOnlyAndCopiesItsPicture) {
    EnginePtr<TppDrawImage> image{new TppDrawImage(nullptr)};
    EXPECT_EQ(GetPictureBitmap(*image), nullptr);
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Before a picture is set, GetPictureBitmap gives null. Afterwards it gives the address of the
    // image's own Picture.
    image->SetPicture(picture);
    image->Stretch = true;
    image->PictureStored = false;
    EXPECT_EQ(GetPictureBitmap(*image), &image->Picture());

    EnginePtr<TppDrawImage> copy{new TppDrawImage(nullptr)};
    // Assign copies the picture and Stretch. PictureStored comes out true on the copy even though
    // the source's is false.
    copy->Assign(image.get());
    EXPECT_EQ(copy->Picture(), picture);
    EXPECT_TRUE(copy->Stretch);
    EXPECT_TRUE(copy->PictureStored);
    // Clearing the copy's picture leaves the source's picture unchanged and the bounds still
    // equal, because pictures are not part of SameBounds.
    copy->SetPicture(QImage());
    EXPECT_TRUE(image->SameBounds(*copy));
    EXPECT_EQ(image->Picture(), picture);
}

TEST(DrawVar, APageNumberTakesItsComponentsDisplayFormat) {
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    page->PageCount = 1234;
    EnginePtr<DrawVarTestLabel> label{new DrawVarTestLabel(nullptr)};
    // The "#,0" format groups thousands, so a PageCount of 1234 is written as "1,234".
    label->SetDisplayFormat("#,0");
    auto* pageCount = new TppDrawVar(nullptr);
    pageCount->VarType = vtPageCount;
    pageCount->TextComponent = label.get();
    pageCount->SetPage(page.get());
    EXPECT_TRUE(pageCount->Update());
    EXPECT_EQ(pageCount->Text, "1,234");
}

// What the look-ahead list broadcasts when a value becomes known.
void BroadcastLookAheadValue(TppCommunicator& broadcaster, QString key, int count, QString text) {
    // The parameters are added in the order key, count, text. SetParamPointer addresses them by
    // that same index, 0 to 2.
    TraParamList params;
    params.AddParam("aLookAheadKey", DataCode::String, nullptr, "", true, false);
    params.AddParam("aTraversalCount", DataCode::Integer, nullptr, "", true, false);
    params.AddParam("aText", DataCode::String, nullptr, "", true, false);
    params.SetParamPointer(0, key);
    params.SetParamPointer(1, count);
    params.SetParamPointer(2, text);
    broadcaster.BroadcastEvent(&broadcaster, reportengine::kEventLookAheadValue, &params);
}

TEST(DrawVariable, TakesOnlyNewerValuesForItsKeyAndStopsOnAnotherKey) {
    EnginePtr<TppCommunicator> broadcaster{new TppCommunicator(nullptr)};
    EnginePtr<TppDrawVariable> variable{new TppDrawVariable(nullptr)};
    // A draw variable is not updatable until SetUpdatable(true). That call also gives it the
    // listener registered below, and SetUpdatable(false) takes it away again.
    EXPECT_FALSE(variable->IsUpdatable());
    variable->SetUpdatable(true);
    variable->LookAheadKey = "Group1";
    variable->Text = "0";
    broadcaster->AddEventListener(variable->Listener());

    BroadcastLookAheadValue(*broadcaster, "Group1", 5, "500");
    EXPECT_EQ(variable->Text, "500");
    // A count of 3 is lower than the 5 already taken, so this value is ignored and TraversalCount
    // stays at 5.
    BroadcastLookAheadValue(*broadcaster, "Group1", 3, "300");  // a stale count
    EXPECT_EQ(variable->Text, "500");
    EXPECT_EQ(variable->TraversalCount, 5);
    EXPECT_TRUE(variable->Update());

    // A copy listens to the same broadcaster.
    EnginePtr<TppDrawVariable> copy{new TppDrawVariable(nullptr)};
    // After Assign the copy hears the same broadcaster, and a newer count reaches both variables.
    copy->Assign(variable.get());
    BroadcastLookAheadValue(*broadcaster, "Group1", 7, "700");
    EXPECT_EQ(copy->Text, "700");
    EXPECT_EQ(variable->Text, "700");

    // A value for another key ends the variable's listening for good. The later Group1 value with
    // count 10 is ignored and Update returns false, yet IsUpdatable stays true.
    BroadcastLookAheadValue(*broadcaster, "Group2", 9, "900");
    BroadcastLookAheadValue(*broadcaster, "Group1", 10, "1000");
    EXPECT_EQ(variable->Text, "700");
    EXPECT_FALSE(variable->Update());
    EXPECT_TRUE(variable->IsUpdatable());

    variable->SetUpdatable(false);
    EXPECT_EQ(variable->Listener(), nullptr);
}

}  // namespace
