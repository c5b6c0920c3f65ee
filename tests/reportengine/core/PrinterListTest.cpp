// The printer list over the fake catalogue: its fixed entries, name resolution, and the tidying of a driver's
// paper and bin lists.
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrPapers.h"

#include <gtest/gtest.h>

using prn::FakePrinterCatalog;

namespace {

class PrinterListTest : public ::testing::Test {
protected:
    // The fake catalogue that every TppPrinterList in these tests reads; each test sets its
    // printers and default before it builds a list.
    rtl::ScopedService<prn::PrinterCatalog, FakePrinterCatalog> catalog{prn::PrinterCatalogSlot(),
                                                                        std::make_shared<FakePrinterCatalog>()};

    // The tidied capabilities of one printer "P" with the given raw lists.
    TppPrinterCapabilities CapabilitiesOf(const prn::FakePrinter& printer) {
        // SetPrinters replaces every printer in the catalogue with this one, so the list built
        // next holds only Default, Screen and this printer.
        catalog->SetPrinters({printer});
        TppPrinterList list;
        // The capabilities are returned by value, so the copy outlives the local list that
        // produced them.
        return list.GetPrinterInfo(printer.entry.name)->GetCapabilities();
    }
};

// Pairs widths and heights by index into "WxH" texts in the catalogue's unit, tenths of a
// millimetre (A4 is 2100x2970); the heights list must be at least as long as the widths list.
QStringList SizeTexts(const TppPrinterCapabilities& capabilities) {
    QStringList texts;
    for (int i = 0; i < capabilities.PaperWidths.size(); ++i)
        texts.append(capabilities.PaperWidths[i] + "x" + capabilities.PaperHeights[i]);
    return texts;
}

}  // namespace

// Default and Screen come before the catalogue's printers. Default is the same shared object as
// the system's default printer, not a copy, and the pointer comparison below checks this.
TEST_F(PrinterListTest, DefaultAndScreenComeFirstAndDefaultResolvesToTheSystemsDefault) {
    catalog->SetPrinters({FakePrinterCatalog::MakePrinter("P", {"A4"}, {9}, {QSize(2100, 2970)})});
    catalog->SetDefaultPrinter("P");
    TppPrinterList list;
    EXPECT_EQ(list.Names(), QStringList({"Default", "Screen", "P"}));
    EXPECT_EQ(list.GetCount(), 3);
    const std::shared_ptr<TppPrinterInfo> p = list.GetPrinterInfo("P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Device(), "P");
    // The fake reports no driver or port, which is why this printer's description below is empty.
    EXPECT_TRUE(p->Driver().isEmpty());
    EXPECT_TRUE(p->Port().isEmpty());
    EXPECT_EQ(list.GetPrinterInfo("Default"), p);
    // Unknown names, also ones holding "on" without naming a device, fall back to the default printer.
    for (const char* unknown : {"Nowhere", "Monitor", "Ghost on LPT1:"}) EXPECT_EQ(list.GetPrinterInfo(unknown), p);
    EXPECT_EQ(list.GetPrinterInfo("P on LPT1:"), p);
    EXPECT_EQ(list.GetPrinterInfo("Screen")->Device(), "Screen");
    // Only a printer with both a device and a port describes itself by them.
    EXPECT_EQ(TppPrinterInfo("P", QString(), "P", "LPT1:", false).GetDescription(), "P on LPT1:");
    EXPECT_EQ(p->GetDescription(), "");
    EXPECT_EQ(list.GetPrinterInfo("Screen")->GetDescription(), "");
}

// Lookup ignores letter case but returns the one shared entry, and Name() keeps the catalogue's
// spelling; the fixed entries Screen and Default are matched the same way.
TEST_F(PrinterListTest, ANameFindsItsPrinterWhateverItsLetterCase) {
    catalog->SetPrinters({FakePrinterCatalog::MakePrinter("P", {"A4"}, {9}, {QSize(2100, 2970)}),
                          FakePrinterCatalog::MakePrinter("Office Laser", {"A4"}, {9}, {QSize(2100, 2970)})});
    catalog->SetDefaultPrinter("P");
    TppPrinterList list;
    const std::shared_ptr<TppPrinterInfo> laser = list.GetPrinterInfo("Office Laser");
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->Name(), "Office Laser");
    for (const char* spelling : {"office laser", "OFFICE LASER"}) EXPECT_EQ(list.GetPrinterInfo(spelling), laser);
    EXPECT_EQ(list.GetPrinterInfo("screen")->Name(), "Screen");
    EXPECT_EQ(list.GetPrinterInfo("default"), list.GetPrinterInfo("P"));
}

// With no printers and no default, Default resolves to Screen. Screen's own paper list has 14
// entries with Custom first, unlike a driver's list, where Custom is moved last, and its only bin
// is Default.
TEST_F(PrinterListTest, WithoutPrintersOnlyDefaultAndScreenAndTheScreenIsTheDefault) {
    catalog->SetPrinters({});
    catalog->SetDefaultPrinter("");
    TppPrinterList list;
    EXPECT_EQ(list.Names(), QStringList({"Default", "Screen"}));
    EXPECT_EQ(list.GetPrinterInfo("Default")->Name(), "Screen");
    const TppPrinterCapabilities& screen = list.GetPrinterInfo("Screen")->GetCapabilities();
    EXPECT_EQ(screen.PaperNames.size(), 14);
    EXPECT_EQ(screen.PaperNames.first(), "Custom");
    EXPECT_EQ(screen.BinNames, QStringList({"Default"}));
}

// SetPrinters is not called here, so the fake's own printers stay, among them "Office Laser". A
// default that names no printer leaves the default name empty, and then Default and unknown names
// give nullptr instead of a fallback, while real names still resolve.
TEST_F(PrinterListTest, ADefaultMatchingNoPrinterLeavesUnknownNamesUnresolved) {
    catalog->SetDefaultPrinter("Gone");
    TppPrinterList list;
    EXPECT_TRUE(list.GetDefaultPrinterName().isEmpty());
    EXPECT_EQ(list.GetPrinterInfo("Default"), nullptr);
    EXPECT_EQ(list.GetPrinterInfo("Nowhere"), nullptr);
    EXPECT_NE(list.GetPrinterInfo("Office Laser"), nullptr);
}

// Five names but four codes: the names are cut to the number of codes, then Custom, with code 256
// and a 0x0 size, is appended.
TEST_F(PrinterListTest, PaperNamesAreCutToTheCodesOrRebuiltFromTheTable) {
    const TppPrinterCapabilities cut = CapabilitiesOf(
        FakePrinterCatalog::MakePrinter("P", {"a", "b", "c", "d", "e"}, {1, 5, 9, 27},
                                        {QSize(2159, 2794), QSize(2159, 3556), QSize(2100, 2970), QSize(1100, 2200)}));
    EXPECT_EQ(cut.PaperNames, QStringList({"a", "b", "c", "d", "Custom"}));
    EXPECT_EQ(cut.PaperCodes, QStringList({"1", "5", "9", "27", "256"}));
    EXPECT_EQ(SizeTexts(cut), QStringList({"2159x2794", "2159x3556", "2100x2970", "1100x2200", "0x0"}));

    // Names from the table; a code the table lacks is named by its reported size, or by its code, and then,
    // having no size, it goes with the sizeless papers.
    const TppPrinterCapabilities rebuilt = CapabilitiesOf(FakePrinterCatalog::MakePrinter(
        "P", {"x", "y", "z"}, {9, 27, 1, 300, 301}, {QSize(1, 1), QSize(2, 2), QSize(3, 3), QSize(1500, 2000)}));
    // Three names for five codes, so 9, 27 and 1 take the table's A4, DL and Letter names yet keep
    // the driver's sizes 1x1, 2x2 and 3x3; 300 is named from its 1500x2000 size; 301 has no size
    // and is dropped before Custom.
    EXPECT_EQ(rebuilt.PaperNames, QStringList({"A4 210 x 297 mm", "Envelope DL 110 x 220mm", "Letter 8 1/2 x 11 in",
                                               "150 x 200 mm", "Custom"}));
    EXPECT_EQ(rebuilt.PaperCodes, QStringList({"9", "27", "1", "300", "256"}));
    EXPECT_EQ(SizeTexts(rebuilt), QStringList({"1x1", "2x2", "3x3", "1500x2000", "0x0"}));
    const TppPrinterCapabilities named =
        CapabilitiesOf(FakePrinterCatalog::MakePrinter("P", {"x", "y", "z"}, {9, 27, 1, 5, 11}, {}));
    // With no sizes reported, the table supplies sizes as well as names, so all five codes stay
    // and Custom makes six; code 11 at index 4 becomes A5 at 1480x2100, the tenths of a millimetre
    // of 148 x 210 mm.
    EXPECT_EQ(named.PaperNames.size(), 6);
    EXPECT_EQ(named.PaperNames[4], "A5 148 x 210 mm");
    EXPECT_EQ(SizeTexts(named)[4], "1480x2100");
}

// "Own size" is taken as the custom paper by its code 256: it leaves its place and comes back last
// under the name Custom. "Strip" has zero height and is dropped, so one zero side is enough to
// make a paper sizeless.
TEST_F(PrinterListTest, TheCustomPaperIsNamedCustomAndGoesLastAndSizelessPapersGo) {
    const TppPrinterCapabilities byCode = CapabilitiesOf(
        FakePrinterCatalog::MakePrinter("P", {"Own size", "A4", "Strip", "A5"}, {256, 9, 300, 11},
                                        {QSize(0, 0), QSize(2100, 2970), QSize(800, 0), QSize(1480, 2100)}));
    EXPECT_EQ(byCode.PaperNames, QStringList({"A4", "A5", "Custom"}));
    EXPECT_EQ(byCode.PaperCodes, QStringList({"9", "11", "256"}));
    EXPECT_EQ(SizeTexts(byCode), QStringList({"2100x2970", "1480x2100", "0x0"}));

    // Here the custom paper is recognised by its name "User defined", and it keeps the driver's
    // code 400 instead of 256.
    const TppPrinterCapabilities byName = CapabilitiesOf(FakePrinterCatalog::MakePrinter(
        "P", {"A4", "User defined", "A5"}, {9, 400, 11}, {QSize(2100, 2970), QSize(0, 0), QSize(1480, 2100)}));
    EXPECT_EQ(byName.PaperNames, QStringList({"A4", "A5", "Custom"}));
    EXPECT_EQ(byName.PaperCodes, QStringList({"9", "11", "400"}));
}

// Three bin names but two codes: the names are cut to two, and Default with code 7 is put first.
TEST_F(PrinterListTest, BinsAreMadeParallelAndGetADefaultFirst) {
    const TppPrinterCapabilities bins =
        CapabilitiesOf(FakePrinterCatalog::MakePrinter("P", {}, {}, {}, {"Tray 1", "Tray 2", "Manual"}, {1, 2}));
    EXPECT_EQ(bins.BinNames, QStringList({"Default", "Tray 1", "Tray 2"}));
    EXPECT_EQ(bins.BinCodes, QStringList({"7", "1", "2"}));
    // A driver reporting nothing still has the custom paper and the default bin.
    EXPECT_EQ(bins.PaperNames, QStringList({"Custom"}));

    // A driver bin already named Default stays in its place and no second Default is added.
    const TppPrinterCapabilities own =
        CapabilitiesOf(FakePrinterCatalog::MakePrinter("P", {}, {}, {}, {"Tray 1", "Default"}, {1, 15}));
    EXPECT_EQ(own.BinNames, QStringList({"Tray 1", "Default"}));
}

// SetFailing makes the fake fail for this printer only. Its capabilities are built once and
// reused, as the identical address on the second lookup shows, and the other printers keep their
// full lists.
TEST_F(PrinterListTest, AnUnreachablePrinterHasOnlyTheCustomPaperAndTheDefaultBin) {
    catalog->SetFailing("Office Laser", true);
    TppPrinterList list;
    TppPrinterCapabilities& failing = list.GetPrinterInfo("Office Laser")->GetCapabilities();
    EXPECT_EQ(failing.PaperNames, QStringList({"Custom"}));
    EXPECT_EQ(failing.BinNames, QStringList({"Default"}));
    EXPECT_FALSE(failing.MultipleCopies);
    EXPECT_EQ(&list.GetPrinterInfo("Office Laser")->GetCapabilities(), &failing);
    EXPECT_TRUE(list.GetPrinterInfo("Front Desk Colour")->GetCapabilities().PaperNames.contains("A5"));
}

// Without a fixture: both getters hand back the same object on every call.
TEST(PrinterListShared, TheSharedObjectsAreMadeOnce) {
    EXPECT_EQ(&GlobalPrinterList(), &GlobalPrinterList());
    TppPrinterInfo& none = NoPrinterInfo();
    EXPECT_EQ(&none, &NoPrinterInfo());
    EXPECT_EQ(none.Name(), "No Printer Installed");
    EXPECT_EQ(none.Device(), "None");
    EXPECT_EQ(none.Driver(), "None");
}
