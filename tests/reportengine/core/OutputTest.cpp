// What devices and the viewer rely on of pages: the screen device first among the device classes, drawing and
// redrawing through a device, one outline command a page, the descriptions of pages and draw commands, and the
// canonical page dump.
#include "platform/rtl/StringList.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppDrwCmdOutline.h"
#include "reportengine/core/ppDrwCmdRotatedText.h"
#include "reportengine/core/ppPageRTTI.h"
#include "reportengine/core/ppViewerServices.h"
#include "reportengine/support/PageDump.h"
#include "reportengine/support/RecordingDevice.h"

#include <gtest/gtest.h>

using reportengine::EngineObject;
using reportengine::EnginePtr;
using reportengine::testing::DumpPage;
using reportengine::testing::RecordingDevice;

namespace {

TEST(ScreenDevice, IsTheFirstDeviceClassUnderItsName) {
    TStringList names;
    // Fills names with the registered device class names; the screen device must come first.
    GetDeviceClasses(names);
    ASSERT_GT(names.Count(), 0);
    EXPECT_EQ(names.Strings(0), "Screen");
    // The lowercase name still finds the screen device class, so this lookup ignores case.
    EXPECT_EQ(FindDeviceClass(QStringLiteral("screen")), &TppScreenDevice::DeviceClass());
    // The general class registry finds the same device by its class name.
    EXPECT_EQ(reportengine::FindClass(QStringLiteral("TppScreenDevice")), &TppScreenDevice::StaticClass());
    EnginePtr<TppScreenDevice> screen(new TppScreenDevice(nullptr));
    EXPECT_EQ(screen->DeviceName(), "Screen");
}

TEST(DrawClasses, OutlineAndBarCodeCommandsAreCreatedByName) {
    // Each name must resolve to a draw command class that can be created without an owner and
    // freed again.
    for (const char* name : {"TppOutlineDrawCommand", "TppDrawBarCode"}) {
        const reportengine::EngineClass* cls = reportengine::FindClass(QLatin1String(name));
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_TRUE(cls->InheritsFrom(TppDrawCommand::StaticClass())) << name;
        EngineObject::FreeObject(cls->Create(nullptr));
    }
}

TEST(Page, HoldsOneOutlineCommandAtMost) {
    EnginePtr<TppPage> page(new TppPage(nullptr));
    (new TppOutlineDrawCommand(nullptr))->SetPage(page.get());
    (new TppDrawText(nullptr))->SetPage(page.get());
    // A second outline command on the same page must be refused with EOutlineError.
    EnginePtr<TppOutlineDrawCommand> second(new TppOutlineDrawCommand(nullptr));
    try {
        second->SetPage(page.get());
        FAIL() << "a second outline command was added";
    } catch (const EOutlineError& error) {
        EXPECT_EQ(error.Message(), "TppPage.AddDrawCommand: Cannot add more than one draw outline command per page.");
    }
    // The refused command is on neither the page's list nor its components, so the EnginePtr still
    // frees it.
    EXPECT_EQ(page->GetDrawCommandCount(), 2);
    EXPECT_EQ(second->Owner(), nullptr);
}

TEST(BackgroundPrinting, WhatIsNoReportIsRefusedByItsClassName) {
    EnginePtr<TppPublisher> report(new TppPublisher(nullptr));
    try {
        // A publisher is not a report, and the error message names its class.
        CurrentBackgroundPrintManager().Print(report.get(), nullptr, QString(), QString(), "Printer");
        FAIL() << "printed in the background";
    } catch (const EBackgroundPrintError& error) {
        EXPECT_EQ(error.Message(),
                  "TppBackgroundPrintManager.Print: Background printing not supported for TppPublisher");
    }
}

// A device that draws everything and tells which commands it drew and redrew.
class DrawingTestDevice : public TppDevice {
public:
    explicit DrawingTestDevice(EngineComponent* owner) : TppDevice(owner) {}
    // Records every command it is given and returns true, so Draw on a command reports success
    // through this device.
    bool DrawCommand(TppDrawCommand* command) override {
        drawn.push_back(command);
        return true;
    }
    bool RedrawCommand(TppDrawCommand* command) override {
        redrawn.push_back(command);
        return true;
    }
    // The order commands arrive in, so the checks can compare whole vectors.
    std::vector<TppDrawCommand*> drawn, redrawn;
};

TEST(DrawCommand, IsDrawnAndRedrawnThroughTheDevice) {
    EnginePtr<DrawingTestDevice> device(new DrawingTestDevice(nullptr));
    EnginePtr<TppPage> page(new TppPage(nullptr));
    // The page count of 3 is the value the page count variable should show after the update.
    page->PageCount = 3;
    auto* line = new TppDrawLine(nullptr);
    line->SetPage(page.get());
    auto* pageCount = new TppDrawVar(nullptr);
    pageCount->VarType = vtPageCount;
    pageCount->SetPage(page.get());
    auto* date = new TppDrawCalc(nullptr);  // updatable, but its text stays
    date->SetPage(page.get());

    // Draw returns the device's answer; with no device, or the base device that draws nothing, it
    // returns false.
    EXPECT_TRUE(line->Draw(device.get()));
    EXPECT_FALSE(line->Draw(nullptr));
    EnginePtr<TppDevice> plain(new TppDevice(nullptr));
    EXPECT_FALSE(line->Draw(plain.get()));  // the base device draws nothing
    // The line in drawn comes from the Draw call above. UpdateDrawCommands redraws only the page
    // count variable; the calc command is not redrawn, because its text stays the same.
    page->UpdateDrawCommands(device.get());
    EXPECT_EQ(device->drawn, std::vector<TppDrawCommand*>{line});
    EXPECT_EQ(device->redrawn, std::vector<TppDrawCommand*>{pageCount});
    EXPECT_EQ(pageCount->Text, "3");
}

TEST(PageDescriptions, MoveCommandsBetweenPagesByName) {
    EnginePtr<TppPage> first(new TppPage(nullptr));
    EnginePtr<TppPage> second(new TppPage(nullptr));
    auto* text = new TppDrawText(nullptr);
    text->Clickable = true;
    text->SetPage(first.get());
    // The registry finds the description for the command's class, through which properties are
    // read and set by name.
    const TraRTTI* commandDescription = TraRTTIClassRegistry::FindRTTIClass(text->ClassType());
    ASSERT_NE(commandDescription, nullptr);

    QVariant value;
    // Property names are matched without regard to case: "page" reads and "Page" writes.
    ASSERT_TRUE(commandDescription->GetPropValue(text, "page", value));
    EXPECT_EQ(value.value<EngineObject*>(), first.get());
    EXPECT_TRUE(commandDescription->SetPropValue(text, "Page", QVariant::fromValue<EngineObject*>(second.get())));
    EXPECT_EQ(text->Page(), second.get());
    // Moving the command through the description also takes it off the first page's clickable
    // list.
    EXPECT_EQ(first->GetClickableCount(), 0);

    TraPropRec rec;
    ASSERT_TRUE(commandDescription->GetPropRec(text->ClassType(), "Clickable", rec));
    // Clickable is read only in the description, so setting it fails, while RedrawPage can be set.
    EXPECT_TRUE(rec.ReadOnly);
    EXPECT_FALSE(commandDescription->SetPropValue(text, "Clickable", false));
    EXPECT_TRUE(commandDescription->SetPropValue(text, "RedrawPage", true));
    EXPECT_TRUE(text->RedrawPage);

    const TraRTTI* pageDescription = TraRTTIClassRegistry::FindRTTIClass(TppPage::StaticClass());
    ASSERT_NE(pageDescription, nullptr);
    // The page's RemoveDrawCommand takes a single pointer parameter, filled in before the call.
    auto params = pageDescription->GetParams("RemoveDrawCommand");
    ASSERT_EQ(params->Count(), 1);
    EngineObject* removed = text;
    params->SetParamPointer(0, removed);
    ASSERT_TRUE(pageDescription->CallMethod(second.get(), "RemoveDrawCommand", *params));
    EXPECT_EQ(second->GetDrawCommandCount(), 0);
    EXPECT_EQ(text->Page(), nullptr);
    // After removal the command has no page and no owner, so it must be freed by hand.
    EXPECT_EQ(text->Owner(), nullptr);  // the caller owns it now
    text->Free();
}

TEST(PageDescriptions, EachKindFindsItsNearestDescription) {
    // A class without a description of its own gets its nearest ancestor's: the variable gets the
    // text description, and the line and outline commands get the general command description.
    EXPECT_EQ(TraRTTIClassRegistry::FindRTTIClass(TppDrawVar::StaticClass()), &TraTppDrawTextRTTI::Instance());
    EXPECT_EQ(TraRTTIClassRegistry::FindRTTIClass(TppDrawLine::StaticClass()), &TraTppDrawCommandRTTI::Instance());
    EXPECT_EQ(TraRTTIClassRegistry::FindRTTIClass(TppOutlineDrawCommand::StaticClass()),
              &TraTppDrawCommandRTTI::Instance());
}

TEST(RotatedText, TheFontHasThePointSizeInPixelsRoundedHalfToEven) {
    struct Case {
        int size;
        int pixelsPerInch;
        int pixels;
    };
    // The point size times pixels per inch over 72, rounded half to even: 10 at 96 is 13.33 and
    // becomes 13, 1 at 108 is 1.5 and becomes 2, and 5 at 36 is 2.5 and also becomes 2.
    const Case cases[] = {{10, 96, 13}, {9, 96, 12}, {1, 108, 2}, {5, 36, 2}, {10, 600, 83}};
    for (const Case& c : cases)
        EXPECT_EQ(CreateRotatedFont({"Arial", c.size, 0, 0}, 90, c.pixelsPerInch).Font.pixelSize(), c.pixels)
            << c.size << " at " << c.pixelsPerInch;
    // The style flags become bold and underline on the font, italic stays off, and the angle is
    // passed through.
    const TppRotatedFont rotated = CreateRotatedFont(
        {"Courier New", 8, reportengine::fontstyle::fsBold | reportengine::fontstyle::fsUnderline, 0}, 270, 96);
    EXPECT_EQ(rotated.Angle, 270);
    EXPECT_EQ(rotated.Font.family(), "Courier New");
    EXPECT_TRUE(rotated.Font.bold());
    EXPECT_FALSE(rotated.Font.italic());
    EXPECT_TRUE(rotated.Font.underline());
}

// A band as the dump names it.
class DumpTestBand : public TppCommunicator {
public:
    // The user name is what the dump prints as band=Detail.
    explicit DumpTestBand(EngineComponent* owner) : TppCommunicator(owner) { SetUserName("Detail"); }
};

TEST(PageDump, OneLinePerCommandWithWhatADeviceDraws) {
    EnginePtr<DumpTestBand> band(new DumpTestBand(nullptr));
    EnginePtr<TppPage> page(new TppPage(nullptr));
    page->AbsolutePageNo = 3;
    page->PageNo = 1;
    page->PageCount = 2;
    page->Final = true;

    auto* text = new TppDrawText(nullptr);
    text->SourceBand = band.get();
    text->Left = 6350;
    text->Top = 2000;
    text->Width = 30000;
    text->Height = 4233;
    text->Text = "Say \"hi\"";
    // The last field is the color, dumped as $0000FF after the name, the size and the style
    // letters BI.
    text->Font = {"Arial", 10, reportengine::fontstyle::fsBold | reportengine::fontstyle::fsItalic, 0x0000FF};
    text->SetTextAlignment(taRightJustified);
    text->Transparent = true;
    text->SetPage(page.get());
    auto* memo = new TppDrawText(nullptr);
    memo->Text = "first second";
    // With wrapped lines set, the dump shows them as lines=[...] in place of the text.
    memo->WrappedText().SetStrings({"first", "second"});
    memo->SetPage(page.get());
    auto* shape = new TppDrawShape(nullptr);
    shape->ShapeType = stRoundRect;
    shape->XCornerRound = 500;
    shape->YCornerRound = 500;
    shape->Brush.Style = TppBrushStyle::Clear;
    shape->SetPage(page.get());
    auto* line = new TppDrawLine(nullptr);
    line->LinePosition = lpBottom;
    line->LineStyle = lsDouble;
    line->Pen.Width = 2;
    line->Weight = 0.75f;
    line->SetPage(page.get());
    auto* image = new TppDrawImage(nullptr);
    image->SetPicture(QImage(4, 3, QImage::Format_RGB32));
    image->SetPage(page.get());

    // One header line, then one line per command in page order; commands without a band show
    // band=-, quotes in the text are escaped, and transparent appears only when it is set.
    EXPECT_EQ(DumpPage(*page).toStdString(),
              "page 3 no 1/2 final 1 first 0 last 0\n"
              "Text band=Detail L=6350 T=2000 W=30000 H=4233 text=\"Say \\\"hi\\\"\" font=\"Arial\"/10/BI/$0000FF "
              "align=taRightJustified color=$FFFFFF transparent\n"
              "Text band=- L=0 T=0 W=0 H=0 lines=[\"first\",\"second\"] font=\"Arial\"/10/-/$000000 "
              "align=taLeftJustified color=$FFFFFF\n"
              "Shape band=- L=0 T=0 W=0 H=0 shape=stRoundRect pen=$000000/Solid/1 brush=$FFFFFF/Clear round=500/500\n"
              "Line band=- L=0 T=0 W=0 H=0 position=lpBottom style=lsDouble pen=$000000/Solid/2 weight=0.75\n"
              "Image band=- L=0 T=0 W=0 H=0 picture=4x3\n");
}

TEST(RecordingDevice, KeepsItsOwnCopyOfEveryPage) {
    EnginePtr<RecordingDevice> device(new RecordingDevice(nullptr));
    EnginePtr<TppPage> page(new TppPage(nullptr));
    page->AbsolutePageNo = 1;
    auto* text = new TppDrawText(nullptr);
    text->Text = "before";
    text->SetPage(page.get());
    // The device takes its own copy here, so the later change of text and the freed commands must
    // not reach it.
    device->ReceivePage(*page);
    text->Text = "after";
    page->FreeDrawCommands();
    ASSERT_EQ(device->Received().size(), 1u);
    const TppPage& copy = *device->Received()[0].page;
    ASSERT_EQ(copy.GetDrawCommandCount(), 1);
    EXPECT_EQ(static_cast<TppDrawText*>(copy.GetDrawCommand(0))->Text, "before");
}

}  // namespace
