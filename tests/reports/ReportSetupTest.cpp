// The report setup's text and registry forms: a golden text, round trips, defaults and the date upgrade.
#include "GoldenSetup.h"

#include "controls/edit/WwDBComboBox.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/ServiceSlot.h"
#include "platform/ui/Canvas.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reports/EndUnitCombos.h"
#include "reports/ReportSetup.h"
#include "reports/ReportTexts.h"

#include "support/ScopedLocale.h"

#include <gtest/gtest.h>
#include <QImage>

namespace {

using reports_test::FillEverything;
using reports_test::kGolden;

// The registry path that these tests write under. The round-trip test writes its copy to the same
// path with "2" appended.
const QString kKey = QStringLiteral("\\Software\\Test\\Reports\\DV");

class ReportSetupTest : public ::testing::Test {
protected:
    // For each test, the printer catalogue service is replaced by a fake, so printer defaults come
    // only from what a test sets on it.
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
};

}  // namespace

TEST_F(ReportSetupTest, TheTextFormIsTheGoldenTextAndReadsBackToTheSameText) {
    TReportSetup setup;
    FillEverything(setup);
    // FillEverything sets every field. The saved text must match the golden text exactly, and
    // reading the golden text must then save it back unchanged.
    EXPECT_EQ(setup.SaveToText(), QString::fromLatin1(kGolden));
    TReportSetup read;
    read.LoadFromText(QString::fromLatin1(kGolden));
    EXPECT_EQ(read.SaveToText(), QString::fromLatin1(kGolden));
    // The filter holds a line break followed by what looks like another key. It reads back whole
    // as the filter, and DisplayAs24Hour stays false, so that embedded line is never taken as a
    // key.
    EXPECT_EQ(read.ClientFilter, QStringLiteral("Anna\r\nDisplayAs24Hour=True"));
    EXPECT_FALSE(read.DisplayAs24Hour);
}

// A saved report is shared by everyone who opens the file: a setup written under one locale's formats reads back
// with its dates, times and margins under another's, a day first or a month first read as the writer meant.
TEST_F(ReportSetupTest, ATextWrittenInOneLocaleReadsTheSameInAnother) {
    // These locales differ in the order of day, month and year and in their separators.
    const char* const locales[] = {"en_US", "de_DE", "tr_TR", "en_GB", "ja_JP"};
    for (const char* writer : locales) {
        QString text;
        {
            const testing_env::ScopedLocale locale(writer);
            TReportSetup setup;
            FillEverything(setup);
            // A day that reads as another valid date with day and month swapped, and one that does not.
            setup.DateSettings.DatesStartOn = EncodeDate(2027, 3, 7);
            setup.DateSettings.DatesEndOn = EncodeDate(2027, 3, 14);
            setup.PaperSetup.MarginTop = 0.25;
            text = setup.SaveToText();
        }
        // Each text is read under every locale, including its writer's own: 25 pairs in all.
        for (const char* reader : locales) {
            SCOPED_TRACE(std::string(writer) + " read in " + reader);
            const testing_env::ScopedLocale locale(reader);
            TReportSetup read;
            read.LoadFromText(text);
            const TReportDateSettings& d = read.DateSettings;
            EXPECT_EQ(d.DatesStartOn, EncodeDate(2027, 3, 7));
            EXPECT_EQ(d.DatesEndOn, EncodeDate(2027, 3, 14));
            EXPECT_TRUE(SameDateTime(d.StartTime, EncodeTime(8, 0, 0, 0))) << d.StartTime;
            EXPECT_TRUE(SameDateTime(d.EndTime, EncodeTime(17, 30, 0, 0))) << d.EndTime;
            EXPECT_EQ(read.PaperSetup.MarginTop, 0.25);
            // These values come from FillEverything unchanged, so a misread decimal separator
            // would show up here.
            EXPECT_EQ(read.PaperSetup.MarginLeft, 1.25);
            EXPECT_EQ(read.ColInches, 1.5);
            EXPECT_EQ(read.RowInches, 0.25);
        }
    }
}

TEST_F(ReportSetupTest, AClientFilterWithoutTheEncodingReadsAsOneName) {
    TReportSetup read;
    // A filter in the plain, unencoded form keeps its stray quote and reads as a single name.
    read.LoadFromText("[PrintInfo]\r\nClientFilter=Smith \"Jr\r\n");
    EXPECT_EQ(read.ClientFilter, QStringLiteral("Smith \"Jr"));
}

TEST_F(ReportSetupTest, AnEmptyTextGivesTheTextDefaults) {
    TReportSetup s;
    s.LoadFromText(QString());
    // These text defaults differ from the registry defaults checked below: margin 1.0 against 0.5,
    // font size 12 against 10, row size type 0 against 2.
    EXPECT_EQ(s.PaperSetup.MarginTop, 1.0);
    EXPECT_EQ(s.FontSize, 12);
    EXPECT_TRUE(s.DowFilterSun);
    EXPECT_EQ(s.HeaderFooter.HeaderFontSize, 10);
    EXPECT_EQ(s.ColSizeType, 2);
    EXPECT_EQ(s.RowSizeType, 0);
    EXPECT_EQ(s.GetMinsPerRow(), 30);
    EXPECT_EQ(s.DateSettings.DatesForReport, 1);
    EXPECT_EQ(s.DateSettings.GetEndDateForValue(), 1);
}

TEST_F(ReportSetupTest, TheRegistryFormKeepsEveryValueAndItsKind) {
    TReportSetup setup;
    FillEverything(setup);
    setup.RegistryKey = kKey;
    setup.WriteToRegistry();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey + "\\Paper", false));
    // Margins are stored as eight-byte binary values, while OneDay is an integer and Font is a
    // string.
    EXPECT_EQ(reg.GetDataType("MarginTop"), rdBinary);
    EXPECT_EQ(reg.GetDataSize("MarginTop"), 8);
    ASSERT_TRUE(reg.OpenKey(kKey + "\\PrintInfo", false));
    EXPECT_EQ(reg.GetDataType("OneDay"), rdInteger);
    EXPECT_EQ(reg.GetDataType("Font"), rdString);
    // The setup is read back and then written again under a second key. The loop then checks that
    // every value name under the first key has the same kind and value under the second.
    TReportSetup read;
    read.ReadFromRegistry(kKey);
    read.RegistryKey = kKey + "2";
    read.WriteToRegistry();
    for (const char* sub : {"Date", "Paper", "HeaderFooter", "PrintInfo"}) {
        TRegistry a, b;
        ASSERT_TRUE(a.OpenKey(kKey + "\\" + sub, false));
        ASSERT_TRUE(b.OpenKey(kKey + "2\\" + sub, false));
        QStringList names;
        a.GetValueNames(names);
        for (const QString& name : names) {
            EXPECT_EQ(a.GetDataType(name), b.GetDataType(name)) << name.toStdString();
            if (a.GetDataType(name) == rdString)
                EXPECT_EQ(a.ReadString(name), b.ReadString(name)) << name.toStdString();
            else if (a.GetDataType(name) == rdInteger)
                EXPECT_EQ(a.ReadInteger(name), b.ReadInteger(name)) << name.toStdString();
            else EXPECT_EQ(a.ReadFloat(name), b.ReadFloat(name)) << name.toStdString();
        }
    }
}

TEST_F(ReportSetupTest, MissingRegistryKeysGiveTheRegistryDefaults) {
    struct Case {
        const char* kind;
        int rowSizeType;
    };
    // The default row size type depends on the last part of the key: 2 for DV, GDV and WV, and 1
    // for DAIL.
    for (const Case c : {Case{"DV", 2}, Case{"GDV", 2}, Case{"WV", 2}, Case{"DAIL", 1}}) {
        TReportSetup s;
        s.ReadFromRegistry(QStringLiteral("\\Software\\Test\\Reports\\") + c.kind);
        EXPECT_EQ(s.RowSizeType, c.rowSizeType) << c.kind;
        EXPECT_EQ(s.Font, "Arial");
        EXPECT_EQ(s.FontSize, 10);
        EXPECT_TRUE(s.HeaderFooter.PrintFooter);
        EXPECT_EQ(s.HeaderFooter.Footer, "&d");
        EXPECT_EQ(s.PaperSetup.MarginTop, 0.5);
    }
}

TEST_F(ReportSetupTest, OutOfRangeAndZeroRegistryValuesAndOrientationWords) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey + "\\PrintInfo", true));
    reg.WriteInteger("ColSizeType", 7);
    reg.WriteInteger("MinsPerRow", 0);
    ASSERT_TRUE(reg.OpenKey(kKey + "\\Paper", true));
    reg.WriteString("Orientation", "LANDSCAPE");
    TReportSetup s;
    s.ReadFromRegistry(kKey);
    // A column size type of 7 is out of range and reads as 0.
    EXPECT_EQ(s.ColSizeType, 0);
    // Zero minutes per row reads as 1, and that 1 is what gets written back.
    EXPECT_EQ(s.GetMinsPerRow(), 1);
    // The upper-case orientation word is accepted, both from the registry and from text.
    EXPECT_EQ(s.PaperSetup.Orientation, poLandscape);
    s.WriteToRegistry();
    ASSERT_TRUE(reg.OpenKey(kKey + "\\PrintInfo", false));
    EXPECT_EQ(reg.ReadInteger("MinsPerRow"), 1);
    TReportSetup t;
    t.LoadFromText("[Paper]\r\nOrientation=LANDSCAPE\r\n");
    EXPECT_EQ(t.PaperSetup.Orientation, poLandscape);
}

TEST_F(ReportSetupTest, OldDateSettingsAreUpgradedByKind) {
    struct Case {
        const char* kind;
        int days;
        int value;
        const char* unit;
    };
    for (const Case c :
         {Case{"week view", 10, 2, "weeks"}, Case{"week view", 3, 1, "weeks"}, Case{"day view", 10, 10, "days"}}) {
        TReportSetup s;
        // The old form gives a number of days under DatesForReport=3. ReportSelection decides
        // whether that number becomes weeks or stays as days.
        s.LoadFromText(QStringLiteral("[Date]\r\nDatesForReport=3\r\nDatesForDays=%1\r\n\r\n[PrintInfo]\r\n"
                                      "ReportSelection=%2\r\n")
                           .arg(c.days)
                           .arg(c.kind));
        EXPECT_EQ(s.DateSettings.EndDateKind, "for");
        // Both week-view cases agree with rounding days up to whole weeks: 10 days become 2 weeks,
        // 3 days become 1 week.
        EXPECT_EQ(s.DateSettings.EndDateForValue, c.value) << c.kind << c.days;
        EXPECT_EQ(s.DateSettings.EndDateForUnit, c.unit);
    }
}

TEST_F(ReportSetupTest, PrinterDefaultsNameEveryPaperTheTableKnows) {
    prn::DeviceDefaults a4;
    a4.paperCode = 9;
    a4.orientation = 2;
    catalog->SetDefaults("Office Laser", a4);
    TPaperSetup paper;
    paper.LoadPrinterDefaults();
    // Loading defaults leaves the paper name empty. The paper is named only when the setup is
    // applied to a particular printer.
    EXPECT_TRUE(paper.PaperName.isEmpty()) << "the paper of whichever printer it is applied to";
    EXPECT_EQ(paper.Orientation, poLandscape);
    // A printer list service must be in place for ApplyToPrinterSetup to look up "Office Laser".
    const rtl::ScopedService<TppPrinterList> list(PrinterListSlot(), std::make_shared<TppPrinterList>());
    const reportengine::EnginePtr<TppPrinterSetup> onLaser(new TppPrinterSetup(nullptr));
    onLaser->SetPrinterName("Office Laser");
    paper.ApplyToPrinterSetup(*onLaser);
    // The printer's default paper code is named through the table, giving A4.
    EXPECT_EQ(onLaser->PaperName(), "A4");
    EXPECT_EQ(PaperNameForPaperCode(12), "B4");
    EXPECT_EQ(PaperNameForPaperCode(5), "Legal");
    // A code that is not in the table falls back to Letter.
    EXPECT_EQ(PaperNameForPaperCode(999), "Letter");
    // With no default printer, loading defaults leaves the existing paper name untouched.
    catalog->SetDefaultPrinter(QString());
    TPaperSetup unchanged;
    unchanged.PaperName = "Kept";
    unchanged.LoadPrinterDefaults();
    EXPECT_EQ(unchanged.PaperName, "Kept");
}

namespace {
// A fixed page number and page count, so the page codes expand to known text.
struct PageTwoOfFive : IReportPageInfo {
    QString PageNoText() const override { return "2"; }
    QString PageCountText() const override { return "5"; }
};
}  // namespace

TEST_F(ReportSetupTest, HeaderFooterTextsAndTheWeekdayFilter) {
    PageTwoOfFive report;
    QString l, c, r;
    SplitReportHeaderFooter(report, "A;B;C;D", l, c, r);
    // The text is split on the first two semicolons. Everything after them stays in the right
    // part, which is why it reads "C;D".
    EXPECT_EQ(QStringList({l, c, r}), QStringList({"A", "B", "C;D"}));
    // Expansion leaves a trailing blank, and an unknown code such as &x passes through unchanged.
    EXPECT_EQ(ExpandReportHeaderFooterCodes(report, "Page &page of &pages"), "Page 2 of 5 ");
    EXPECT_EQ(ExpandReportHeaderFooterCodes(report, "&x"), "&x ");
    TReportSetup s;
    s.DowFilterSun = s.DowFilterMon = s.DowFilterTue = s.DowFilterWed = s.DowFilterThr = s.DowFilterFri = true;
    // The text has one letter per day from Sunday to Saturday, with '-' for a day filtered out.
    // Here only Saturday is off, so the text ends in '-'.
    EXPECT_EQ(s.DayOfWeekFilterText(), "smtwtf-");
    EXPECT_EQ(DateStartCode("next sat"), 9);
    EXPECT_EQ(DateStartName(10), QString());
}

TEST_F(ReportSetupTest, FitTextToWidthKeepsWhatFitsAndEndsWithAnEllipsis) {
    QImage image(400, 50, QImage::Format_RGB32);
    TCanvas canvas(&image);
    canvas.Font().SetSize(10);
    // The plus one is needed because a text fits only when it is strictly narrower than the width.
    // "Anna ..." therefore just fits, and the ASSERT makes sure the next longer cut does not.
    const int fitsAnna = canvas.TextWidth("Anna ...") + 1;
    ASSERT_GE(canvas.TextWidth("Anna S ..."), fitsAnna);
    EXPECT_EQ(FitTextToWidth(canvas, "Anna Smith", fitsAnna, 10), "Anna ...");
    EXPECT_EQ(FitTextToWidth(canvas, "Anna Smith", 1000, 10), "Anna Smith");
    // At width 1 no cut fits, so only the ellipsis is left.
    EXPECT_EQ(FitTextToWidth(canvas, "Anna Smith", 1, 10), "...");
}

// At every width the text is cut where taking letters off its end, one at a time, first fits: Latin texts with
// blanks, kerned pairs and ligatures, and a text in a script whose letters join.
TEST_F(ReportSetupTest, FitTextToWidthCutsWhereTheLetterByLetterSearchDoes) {
    QImage image(400, 50, QImage::Format_RGB32);
    TCanvas canvas(&image);
    canvas.Font().SetSize(9);
    // This is the reference search. It returns the whole text if it is narrower than the width.
    // Otherwise it drops one character at a time and adds "..." after a trailing blank, or " ..."
    // if there is none. For example, "Anna " becomes "Anna ...". If nothing fits, it returns just
    // "...".
    const auto letterByLetter = [&canvas](const QString& text, int width) {
        if (canvas.TextWidth(text) < width) return text;
        for (QString remaining = text; !remaining.isEmpty(); remaining.chop(1)) {
            const QString cut = remaining + (remaining.endsWith(u' ') ? "..." : " ...");
            if (canvas.TextWidth(cut) < width) return cut;
        }
        return QStringLiteral("...");
    };
    for (const QString& text : {QStringLiteral("Anna Smith 9:00 am; AVAWAY office  fiftyfive"),
                                QStringLiteral("Jürgen Ölmann  ; Zoë"), QStringLiteral("مرحبا بالعالم")}) {
        SCOPED_TRACE(text.toStdString());
        // Every width from 0 to two past the full width is tried, which covers every cut point and
        // the case where the whole text fits.
        for (int width = 0; width <= canvas.TextWidth(text) + 2; ++width)
            ASSERT_EQ(FitTextToWidth(canvas, text, width, 9), letterByLetter(text, width)) << width;
    }
}

TEST_F(ReportSetupTest, EndUnitListsFollowTheReportKind) {
    TwwDBComboBox combo(nullptr);
    const auto items = [&combo] {
        QStringList list;
        for (int i = 0; i < combo.Items().Count(); ++i) list << combo.Items()[i];
        return list;
    };
    // Each call replaces the combo's items rather than adding to them, so the following calls show
    // three items, not five.
    FillEndUnitComboForReport(combo, "Week View");
    EXPECT_EQ(items(), QStringList({"weeks", "months"}));
    FillEndUnitComboForReport(combo, "Client Use");
    EXPECT_EQ(items(), QStringList({"days", "weeks", "months"}));
    FillEndUnitComboForReport(combo, "other");
    EXPECT_EQ(items(), QStringList({"days", "weeks", "months"}));
}

TEST_F(ReportSetupTest, APapersInchMarginsReachAndComeBackFromASetupInItsOwnUnit) {
    TPaperSetup paper;
    paper.MarginTop = 0.5;
    paper.MarginBottom = 1;
    paper.MarginLeft = 0.25;
    paper.MarginRight = 0;
    for (const TppUnitType unit : {utInches, utMMThousandths, utMillimeters}) {
        TppPrinterSetup setup(nullptr);
        setup.SetUnits(unit);
        paper.ApplyToPrinterSetup(setup);
        const auto inches = [&setup](float value) {
            // The value is converted to thousandths of a millimetre and divided by 25400, the
            // number of thousandths in an inch. The vertical direction is used for every margin,
            // left and right included.
            return ConvertToMMThousandths(setup.Units(), reportengine::kVertical, nullptr, value) / 25400.0;
        };
        EXPECT_NEAR(inches(setup.MarginTop()), 0.5, 0.001) << int(unit);
        EXPECT_NEAR(inches(setup.MarginBottom()), 1, 0.001) << int(unit);
        EXPECT_NEAR(inches(setup.MarginLeft()), 0.25, 0.001) << int(unit);
        EXPECT_NEAR(inches(setup.MarginRight()), 0, 0.001) << int(unit);
        TPaperSetup back;
        back.AssignFromPrinterSetup(setup);
        // Reading the margins back from the setup gives the exact inch values, not just near ones,
        // in every unit.
        EXPECT_EQ(back.MarginTop, 0.5) << int(unit);
        EXPECT_EQ(back.MarginBottom, 1) << int(unit);
        EXPECT_EQ(back.MarginLeft, 0.25) << int(unit);
        EXPECT_EQ(back.MarginRight, 0) << int(unit);
    }
}
