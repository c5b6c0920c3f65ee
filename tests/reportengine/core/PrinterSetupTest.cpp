// The printer setup over the fake catalogue: the default page, papers by name, size and code against the
// printer, orientation, the other settings, the callbacks and their suspension, comparing and assigning.
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/rtl/FormatSettings.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrSetup.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

using prn::FakePrinterCatalog;
using reportengine::EngineComponent;
using reportengine::EnginePtr;

namespace {

// Reports 600 pixels per inch whatever is asked, so Letter's 8.5 inches become 5100 printer
// pixels.
class SetupTestResolution : public reportengine::PrinterResolution {
public:
    int PixelsPerInch(int) const override { return 600; }
};

// Printer "P" (the default) with Letter, A4 and the DL envelope; "Q" has A4 under another name and code.
class PrinterSetupTest : public ::testing::Test {
protected:
    PrinterSetupTest() {
        catalog->SetPrinters(
            {FakePrinterCatalog::MakePrinter(
                 "P", {"Letter 8 1/2 x 11 in", "A4 210 x 297 mm", "Envelope DL 110 x 220mm"}, {1, 9, 27},
                 {QSize(2159, 2794), QSize(2100, 2970), QSize(1100, 2200)}, {"Tray 1"}, {1}),
             FakePrinterCatalog::MakePrinter("Q", {"Folio", "ISO A4"}, {14, 9},
                                             {QSize(2159, 3302), QSize(2100, 2970)})});
        catalog->SetDefaultPrinter("P");
        // The list is built after the catalogue is set up and is placed in PrinterListSlot. It is
        // held in an optional so a test can rebuild it with emplace, which destroys the old list
        // before making the new one.
        list.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
    }

    // The owner, when given, is the component whose loading and reading states the setup follows.
    EnginePtr<TppPrinterSetup> NewSetup(EngineComponent* owner = nullptr) {
        return EnginePtr<TppPrinterSetup>(new TppPrinterSetup(owner));
    }

    // Counts the two change callbacks of a setup.
    void Count(TppPrinterSetup& setup) {
        // Each setter that announces a change bumps one of these counts, so a test can check how
        // many announcements a run of setters makes.
        setup.OnPageDefChange = [this](TppPrinterSetup*) { ++pageDefChanges; };
        setup.OnSettingsChange = [this](TppPrinterSetup*) { ++settingsChanges; };
    }

    rtl::ScopedService<prn::PrinterCatalog, FakePrinterCatalog> catalog{prn::PrinterCatalogSlot(),
                                                                        std::make_shared<FakePrinterCatalog>()};
    std::optional<rtl::ScopedService<TppPrinterList>> list;
    int pageDefChanges = 0;
    int settingsChanges = 0;
};

}  // namespace

// Where the decimal separator is a point, a new setup is Letter, 8.5 x 11 in, with 0.25 in
// margins, so the printable width is 8.5 − 2 × 0.25 = 8.
TEST_F(PrinterSetupTest, ANewSetupIsLetterWithQuarterInchMarginsWhereTheDecimalSeparatorIsAPoint) {
    auto setup = NewSetup();
    EXPECT_FLOAT_EQ(setup->PaperWidth(), 8.5f);
    EXPECT_FLOAT_EQ(setup->PaperHeight(), 11.0f);
    for (float margin : {setup->MarginLeft(), setup->MarginRight(), setup->MarginTop(), setup->MarginBottom()})
        EXPECT_FLOAT_EQ(margin, 0.25f);
    // PageDef keeps thousandths of a millimetre: 11 in × 25.4 is 279.4 mm, and the expectation
    // pins the conversion's rounding at 279401.
    EXPECT_EQ(setup->PageDef().mmHeight, 279401);
    EXPECT_FLOAT_EQ(setup->PrintableWidth(), 8.0f);
    // The stored name stays Default while PrinterInfo resolves it to P, the catalogue's default.
    EXPECT_EQ(setup->PrinterName(), "Default");
    EXPECT_EQ(setup->PrinterInfo(), GlobalPrinterList().GetPrinterInfo("P").get());
    EXPECT_EQ(setup->PrinterDescription(), "P");
    EXPECT_EQ(setup->BinName(), "Default");
    EXPECT_EQ(setup->Copies(), 1);
    EXPECT_TRUE(setup->Collation());
    // "Custom" is settled from the size at the first read.
    EXPECT_EQ(setup->PaperName(), "Letter 8 1/2 x 11 in");
    // Code 1 is the driver's code for its Letter entry.
    EXPECT_EQ(setup->GetPaperCode(), 1);

    // Only the construction runs with a comma separator; the setting is put back at once so other
    // tests see the old one.
    const TFormatSettings saved = FormatSettings;
    FormatSettings.DecimalSeparator = QLatin1Char(',');
    auto a4 = NewSetup();
    FormatSettings = saved;
    // A comma separator gives a metric A4 page instead. The margins are still a quarter inch, 0.25
    // × 25.4 = 6.35 mm, stored as 6350.
    EXPECT_EQ(a4->PageDef().mmWidth, 210000);
    EXPECT_EQ(a4->PageDef().mmHeight, 297000);
    EXPECT_EQ(a4->PageDef().mmMarginTop, 6350);
}

// The second identical call is ignored: width and height swap once and only one page change is
// announced.
TEST_F(PrinterSetupTest, LandscapeExchangesWidthAndHeightOnce) {
    auto setup = NewSetup();
    Count(*setup);
    setup->SetOrientation(poLandscape);
    setup->SetOrientation(poLandscape);
    EXPECT_FLOAT_EQ(setup->PaperWidth(), 11.0f);
    EXPECT_FLOAT_EQ(setup->PaperHeight(), 8.5f);
    EXPECT_EQ(pageDefChanges, 1);
    // Landscape Letter is still Letter.
    EXPECT_EQ(setup->PaperName(), "Letter 8 1/2 x 11 in");
}

// Millimetres are chosen first so the sizes below read in them. Picking the DL envelope turns the
// page to landscape, so it reads 220 wide and 110 high.
TEST_F(PrinterSetupTest, PapersByNameAndBySize) {
    auto setup = NewSetup();
    setup->SetUnits(utMillimeters);
    setup->SetPaperName("Envelope DL 110 x 220mm");
    EXPECT_EQ(setup->Orientation(), poLandscape);
    EXPECT_FLOAT_EQ(setup->PaperWidth(), 220.0f);
    EXPECT_FLOAT_EQ(setup->PaperHeight(), 110.0f);
    EXPECT_EQ(setup->GetPaperCode(), 27);

    // A new unit rounds the size to it: the printer's Letter is 216 x 279 whole millimetres.
    auto sized = NewSetup();
    // Letter's 215.9 x 279.4 mm become 216 x 279.
    sized->SetUnits(utMillimeters);
    EXPECT_EQ(sized->PageDef().mmWidth, 216000);
    EXPECT_EQ(sized->PageDef().mmHeight, 279000);
    // A size of 216 x 297 matches no paper of P, so the name turns to Custom; narrowing to 210.5
    // then matches A4 within half a millimetre and takes its code 9.
    sized->SetPaperHeight(297);
    EXPECT_EQ(sized->PaperName(), "Custom");
    sized->SetPaperWidth(210.5f);
    EXPECT_EQ(sized->PaperName(), "A4 210 x 297 mm");
    EXPECT_EQ(sized->GetPaperCode(), 9);
    // A width of 190 matches nothing, so the name is Custom again, with the custom code 256.
    sized->SetPaperWidth(190);
    EXPECT_EQ(sized->PaperName(), "Custom");
    EXPECT_EQ(sized->GetPaperCode(), 256);
    // A name the printer does not know keeps the size.
    sized->SetPaperName("Banner");
    EXPECT_EQ(sized->PaperName(), "Banner");
    EXPECT_FLOAT_EQ(sized->PaperWidth(), 190.0f);
}

// The pending code is applied and cleared when the name is next read, not when the code is set.
TEST_F(PrinterSetupTest, APendingPaperCodeNamesThePaperAtTheNextRead) {
    auto setup = NewSetup();
    setup->SetPaperName("Letter 8 1/2 x 11 in");
    setup->SetPendingPaperCode(9);
    EXPECT_EQ(setup->PaperName(), "A4 210 x 297 mm");
    EXPECT_EQ(setup->PendingPaperCode(), 0);
    // A code the printer lacks only clears.
    setup->SetPendingPaperCode(40);
    EXPECT_EQ(setup->PaperName(), "A4 210 x 297 mm");
    EXPECT_EQ(setup->PendingPaperCode(), 0);
}

// Q's A4 is found by its code 9, so the setup takes Q's name for it, "ISO A4"; the printer change
// counts as one settings announcement.
TEST_F(PrinterSetupTest, ChangingThePrinterKeepsThePaperByCodeElseBySize) {
    auto setup = NewSetup();
    Count(*setup);
    setup->SetPaperName("A4 210 x 297 mm");
    setup->SetPrinterName("Q");
    EXPECT_EQ(setup->PrinterName(), "Q");
    EXPECT_EQ(setup->PaperName(), "ISO A4");
    EXPECT_EQ(settingsChanges, 1);
    // An unknown name falls back to the default printer, stored under that printer's name.
    setup->SetPrinterName("Nowhere");
    EXPECT_EQ(setup->PrinterName(), "P");
    // "Current" is stored as Default, which then resolves to P.
    setup->SetPrinterName("Current");
    EXPECT_EQ(setup->PrinterName(), "Default");
    EXPECT_EQ(setup->PrinterInfo()->Name(), "P");
    EXPECT_EQ(setup->PrinterNames(), QStringList({"Default", "Screen", "P", "Q"}));
    // The printer's own bins follow the Default bin.
    EXPECT_EQ(setup->BinNames(), QStringList({"Default", "Tray 1"}));
}

// The program reads its printers again while setups live: each setup goes on with the printer it resolved.
TEST_F(PrinterSetupTest, ASetupOutlivesTheListItsPrinterCameFrom) {
    auto setup = NewSetup();
    setup->SetPrinterName("Q");
    setup->SetPaperName("ISO A4");
    // The catalogue now has only P and a new list replaces the old one, yet the setup keeps Q, Q's
    // papers with Custom appended, and the paper code.
    catalog->SetPrinters({FakePrinterCatalog::MakePrinter("P", {"A4 210 x 297 mm"}, {9}, {QSize(2100, 2970)})});
    list.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
    EXPECT_EQ(setup->PrinterInfo()->Name(), "Q");
    EXPECT_EQ(setup->PaperNames(), QStringList({"Folio", "ISO A4", "Custom"}));
    EXPECT_EQ(setup->GetPaperCode(), 9);
    // A new printer name is looked up in the new list, whose P names code 9 "A4 210 x 297 mm".
    setup->SetPrinterName("P");
    EXPECT_EQ(setup->PaperName(), "A4 210 x 297 mm");
}

TEST_F(PrinterSetupTest, OtherSettingsIgnoreWhatIsUnchangedOrInvalid) {
    auto setup = NewSetup();
    Count(*setup);
    // Copies below one are ignored, and so is a repeat of the present value. Five announcements
    // are expected: SetCopies(3) once, Tray 1, collation, duplex and the document name; "Current"
    // maps to the Default bin already set and is not counted.
    setup->SetCopies(0);
    setup->SetCopies(-3);
    EXPECT_EQ(setup->Copies(), 1);
    setup->SetCopies(3);
    setup->SetCopies(3);
    setup->SetBinName("Current");
    EXPECT_EQ(setup->BinName(), "Default");
    setup->SetBinName("Tray 1");
    setup->SetCollation(false);
    setup->SetDuplex(dpVertical);
    setup->SetDocumentName("Invoices");
    EXPECT_EQ(settingsChanges, 5);
    // A negative margin is dropped without any announcement.
    setup->SetMarginTop(-1);
    EXPECT_FLOAT_EQ(setup->MarginTop(), 0.25f);
    EXPECT_EQ(pageDefChanges, 0);
    // A margin set to its present value is still announced.
    setup->SetMarginTop(0.25f);
    EXPECT_EQ(pageDefChanges, 1);
}

TEST_F(PrinterSetupTest, AVetoedPageDefinitionChangesNothing) {
    auto setup = NewSetup();
    Count(*setup);
    TppPageDef offered;
    // The validator records the proposed page and vetoes it, so none of the changes below take
    // effect.
    setup->OnValidatePageDef = [&](TppPrinterSetup*, TppPageDef* pageDef, bool& valid) {
        offered = *pageDef;
        valid = false;
    };
    setup->SetMarginLeft(1);
    setup->SetOrientation(poLandscape);
    setup->SetPaperName("A4 210 x 297 mm");
    // The orientation was vetoed, so A4 is offered in portrait, 210 mm wide, and the DL envelope
    // in landscape, 220 mm wide, each within 0.3 mm.
    EXPECT_NEAR(offered.mmWidth, 210000, 300);
    setup->SetPaperName("Envelope DL 110 x 220mm");
    EXPECT_NEAR(offered.mmWidth, 220000, 300);
    EXPECT_FLOAT_EQ(setup->MarginLeft(), 0.25f);
    EXPECT_EQ(setup->Orientation(), poPortrait);
    // The page stays portrait Letter: 8.5 × 25.4 = 215.9 mm, stored as 215900.
    EXPECT_EQ(setup->PageDef().mmWidth, 215900);
    EXPECT_EQ(setup->PaperName(), "Letter 8 1/2 x 11 in");
    EXPECT_EQ(pageDefChanges, 0);
}

TEST_F(PrinterSetupTest, CallbacksMayReadTheSetupAndAreSilentWhileTheOwnerLoads) {
    auto setup = NewSetup();
    float widthSeen = 0;
    // The callback runs after the change, so the sender already shows the new width.
    setup->OnPageDefChange = [&](TppPrinterSetup* sender) { widthSeen = sender->PaperWidth(); };
    setup->SetPaperWidth(8);
    EXPECT_FLOAT_EQ(widthSeen, 8.0f);

    auto owner = EnginePtr<EngineComponent>(new EngineComponent(nullptr));
    auto loading = NewSetup(owner.get());
    Count(*loading);
    // While the owner loads, the setup is inactive: its setters still change values but announce
    // nothing.
    owner->IncludeState(reportengine::csLoading);
    EXPECT_FALSE(loading->Active());
    loading->SetMarginTop(1);
    loading->SetDocumentName("Quiet");
    EXPECT_EQ(pageDefChanges + settingsChanges, 0);
    EXPECT_FLOAT_EQ(loading->MarginTop(), 1.0f);

    // Paper sizes of older streams wait for the report's unit.
    owner->IncludeState(reportengine::csReading);
    // With reading also set, paper sizes are held back, so the width stays 8.5 in.
    loading->SetPaperWidth(100);
    loading->SetPaperHeight(200);
    EXPECT_FLOAT_EQ(loading->PaperWidth(), 8.5f);
    owner->ExcludeState(reportengine::csLoading | reportengine::csReading);
    // The unit is set before the held sizes are applied, so 100 and 200 are read as millimetres.
    loading->SetUnits(utMillimeters);
    loading->ApplyLoadedPaperSize();
    EXPECT_EQ(loading->PageDef().mmWidth, 100000);
    EXPECT_EQ(loading->PageDef().mmHeight, 200000);
}

TEST_F(PrinterSetupTest, PrinterPixelsComeFromTheSuppliedPrinterElseTheSharedOne) {
    auto setup = NewSetup();
    // Without OnGetPrinter, the shared printer's resolution, the fake's kResolution, is used.
    setup->SetUnits(utPrinterPixels);
    EXPECT_NEAR(setup->PaperWidth(), 8.5f * FakePrinterCatalog::kResolution, 1);
    const SetupTestResolution printer;
    // A supplied printer takes over: 8.5 × 600 = 5100. In inches the resolution plays no part.
    setup->OnGetPrinter = [&](TppPrinterSetup*, const reportengine::PrinterResolution*& supplied) {
        supplied = &printer;
    };
    EXPECT_NEAR(setup->PaperWidth(), 5100, 1);
    setup->SetUnits(utInches);
    EXPECT_FLOAT_EQ(setup->PaperWidth(), 8.5f);
}

TEST_F(PrinterSetupTest, ComparingAndAssigning) {
    auto a = NewSetup();
    auto b = NewSetup();
    b->SetDocumentName("Other");
    // IsEqual covers the document name; IsSamePaper does not, but it does see the orientation.
    EXPECT_FALSE(a->IsEqual(*b));
    EXPECT_TRUE(a->IsSamePaper(*b));
    b->SetOrientation(poLandscape);
    EXPECT_FALSE(a->IsSamePaper(*b));

    b->SetPrinterName("Q");
    b->SetCopies(4);
    b->SetOutputFileName("/tmp/out.prn");
    b->SetPendingPaperCode(9);
    Count(*a);
    // Assign copies the printer and settings without announcing them and leaves the pending code
    // at zero; AssignWithPaperCode also carries that code.
    a->Assign(b.get());
    EXPECT_TRUE(a->IsEqual(*b));
    EXPECT_EQ(a->PrinterInfo()->Name(), "Q");
    EXPECT_EQ(a->PendingPaperCode(), 0);
    EXPECT_EQ(pageDefChanges + settingsChanges, 0);
    a->AssignWithPaperCode(b.get());
    EXPECT_EQ(a->PendingPaperCode(), 9);

    auto owner = EnginePtr<EngineComponent>(new EngineComponent(nullptr));
    // Assigning from anything but a setup throws EConvertError.
    EXPECT_THROW(a->Assign(owner.get()), EConvertError);
}

TEST_F(PrinterSetupTest, WithoutAnyPrinterTheStandInListsServe) {
    // The default names no printer, so the rebuilt list resolves Default to nothing.
    catalog->SetDefaultPrinter("Gone");
    list.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
    auto setup = NewSetup();
    // With no printer, the setup falls back to a paper list of Custom, a bin list of Default and
    // code 0.
    EXPECT_EQ(setup->PrinterInfo(), nullptr);
    EXPECT_EQ(setup->PaperNames(), QStringList({"Custom"}));
    EXPECT_EQ(setup->BinNames(), QStringList({"Default"}));
    EXPECT_EQ(setup->GetPaperCode(), 0);
    // Any size still gives Custom.
    setup->SetPaperWidth(5);
    EXPECT_EQ(setup->PaperName(), "Custom");
}

TEST_F(PrinterSetupTest, TheLengthsAreNotStreamedInTheUnit) {
    QStringList stored;
    QStringList lengths;
    // Properties are split by their stored flag; the expected lists are in name order, so the test
    // also depends on Properties() returning them in that order.
    for (const reportengine::PropertyInfo* property : TppPrinterSetup::StaticClass().Properties())
        (property->stored ? stored : lengths).append(property->name);
    EXPECT_EQ(stored, QStringList({"BinName", "Collation", "Copies", "DocumentName", "Duplex", "Orientation",
                                   "PaperName", "PrinterName"}));
    EXPECT_EQ(lengths,
              QStringList({"MarginBottom", "MarginLeft", "MarginRight", "MarginTop", "PaperHeight", "PaperWidth"}));
    // Written through the description as a stream reader would.
    auto setup = NewSetup();
    // The value is written through the property's description rather than a setter call.
    TppPrinterSetup::StaticClass().FindProperty("Orientation")->write(*setup, int(poLandscape));
    EXPECT_EQ(setup->Orientation(), poLandscape);
}

TEST_F(PrinterSetupTest, AReaderOnAnotherThreadNeverSeesHalfTurnedPaper) {
    auto setup = NewSetup();
    // One thread turns the page back and forth while this one copies PageDef. Letter's width and
    // height differ, so equal values would mean a copy taken between the two halves of a swap.
    std::thread turner([&] {
        for (int i = 0; i < 2000; ++i) setup->SetOrientation(i % 2 ? poPortrait : poLandscape);
    });
    int torn = 0;
    for (int i = 0; i < 2000; ++i) {
        const TppPageDef pageDef = setup->PageDef();
        if (pageDef.mmWidth == pageDef.mmHeight) ++torn;
    }
    turner.join();
    EXPECT_EQ(torn, 0);
}

TEST_F(PrinterSetupTest, TheDescriptionReadsAndWritesTheSetupByName) {
    // The registry maps the class to its description singleton.
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(TppPrinterSetup::StaticClass());
    ASSERT_EQ(description, &TraTppPrinterSetupRTTI::Instance());
    TraPropRec rec;
    // Property names are matched ignoring case; PrinterNames is read-only.
    ASSERT_TRUE(description->GetPropRec(TppPrinterSetup::StaticClass(), "printernames", rec));
    EXPECT_TRUE(rec.ReadOnly);
    ASSERT_TRUE(description->GetPropRec(TppPrinterSetup::StaticClass(), "Orientation", rec));
    EXPECT_EQ(rec.DataType, reportengine::DataCode::Enumerated);
    EXPECT_EQ(rec.TypeName, "TPrinterOrientation");
    EXPECT_FALSE(rec.ReadOnly);

    auto setup = NewSetup();
    QVariant value;
    ASSERT_TRUE(description->GetPropValue(setup.get(), "PaperWidth", value));
    EXPECT_FLOAT_EQ(value.toFloat(), 8.5f);
    ASSERT_TRUE(description->GetPropValue(setup.get(), "PrinterNames", value));
    EXPECT_EQ(value.toStringList(), QStringList({"Default", "Screen", "P", "Q"}));
    ASSERT_TRUE(description->GetPropValue(setup.get(), "PrinterDescription", value));
    EXPECT_EQ(value.toString(), "P");

    // SetPropValue returns true for writable properties and false for PrintableWidth, which stays
    // derived: landscape 11 − 2 × 0.25 = 10.5.
    EXPECT_TRUE(description->SetPropValue(setup.get(), "Orientation", int(poLandscape)));
    EXPECT_FLOAT_EQ(setup->PaperWidth(), 11.0f);
    EXPECT_TRUE(description->SetPropValue(setup.get(), "Copies", 3));
    EXPECT_EQ(setup->Copies(), 3);
    EXPECT_FALSE(description->SetPropValue(setup.get(), "PrintableWidth", 2.0f));
    EXPECT_FLOAT_EQ(setup->PrintableWidth(), 10.5f);
}
