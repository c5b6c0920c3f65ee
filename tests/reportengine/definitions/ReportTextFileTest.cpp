// The report text file device: texts set into grid lines by their place on the page, later ones overwriting
// earlier, trailing blanks dropped, every page GridRows lines, and a grid measured from "Courier New".
#include "DefinitionFixture.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppFilDevReportText.h"
#include "reportengine/core/ppPrintrSetup.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// One text to place on a test page. Positions and width are in thousandths of a millimetre, the
// units the page's printer setup is given below.
struct GridField {
    const char* text;
    qint32 left;
    qint32 top;
    qint32 width;
    TAlignment alignment = taLeftJustify;
    bool autoSize = false;
};

// Builds one page of the given paper size with each field as a one-millimetre-high draw text
// attached to it. The last flag marks the final page of the job.
reportengine::EnginePtr<TppPage> GridPage(int pageNo, bool last, qint32 width, qint32 height,
                                          const std::vector<GridField>& fields, int fontSize = 10) {
    reportengine::EnginePtr<TppPage> page(new TppPage(nullptr));
    page->AbsolutePageNo = pageNo;
    // The device uses this flag to leave the very last line of the file without a line end.
    page->LastPage = last;
    TppPrinterSetup* setup = page->PrinterSetup();
    setup->SetUnits(utMMThousandths);
    setup->SetPaperWidth(width);
    setup->SetPaperHeight(height);
    for (const GridField& field : fields) {
        auto* text = new TppDrawText(nullptr);
        text->Text = QString::fromUtf8(field.text);
        text->Left = field.left;
        text->Top = field.top;
        text->Width = field.width;
        text->Height = 1000;
        text->SetAlignment(field.alignment);
        text->AutoSize = field.autoSize;
        text->Font.Size = fontSize;
        text->SetPage(page.get());
    }
    return page;
}

}  // namespace

// Each test writes to job.txt in its own temporary folder and reads the bytes back.
class ReportTextFiles : public DefinitionFixture {
protected:
    void SetUp() override {
        DefinitionFixture::SetUp();
        ASSERT_TRUE(folder_.isValid());
    }
    QString Path() const { return QDir(folder_.path()).filePath(QStringLiteral("job.txt")); }
    // A fresh device per case, all pointed at the same path, so each job replaces the previous
    // file.
    reportengine::EnginePtr<TppReportTextFileDevice> NewDevice() {
        reportengine::EnginePtr<TppReportTextFileDevice> device(new TppReportTextFileDevice(nullptr));
        device->SetFileName(Path());
        return device;
    }

    QTemporaryDir folder_;
};

// In the first case "XY" starts at 9000, that is column 9000 / 1000 = 9, and overwrites "jk" of
// the earlier text. Other cases check the rules on their own: texts past the right edge are
// appended after the twenty columns, rows below the fourth are dropped, and half of a two-column
// character cannot survive alone.
TEST_F(ReportTextFiles, AFixedGridGivesTheseBytes) {
    // Twenty columns and four rows of 1 mm cells.
    const struct {
        const char* name;
        std::vector<std::vector<GridField>> pages;
        QByteArray expected;
    } cases[] = {
        {"a later text overwrites an earlier one from its column",
         {{{"abcdefghijklmnop", 0, 0, 15000}, {"XY", 9000, 0, 1000}}},
         "abcdefghiXYlmnop\r\n\r\n\r\n"},
        {"rows and alignment place the texts",
         {{{"ab", 2000, 1000, 4000, taRightJustify}, {"mid", 0, 3000, 4000, taCenter}}},
         "\r\n     ab\r\n\r\n mid"},
        {"an auto-sized text keeps its whole length",
         {{{"abcdef", 0, 0, 1000, taLeftJustify, true}}},
         "abcdef\r\n\r\n\r\n"},
        {"a text right of the page is appended to its line",
         {{{"far", 30000, 0, 2000}}},
         "                    far\r\n\r\n\r\n"},
        {"texts below the grid are dropped", {{{"low", 0, 5000, 3000}}}, "\r\n\r\n\r\n"},
        {"a text above the grid does not take the page with it",
         {{{"up", 0, -1000, 2000}, {"ok", 0, 0, 2000}}},
         "ok\r\n\r\n\r\n"},
        {"every page has all its lines, only the last page's last one without line end",
         {{{"a", 0, 0, 1000}}, {{"b", 0, 0, 1000}}},
         "a\r\n\r\n\r\n\r\nb\r\n\r\n\r\n"},
        {"a page without texts adds nothing", {{}, {{"b", 0, 0, 1000}}}, "b\r\n\r\n\r\n"},
        {"a text cut to its field keeps whole characters", {{{"ab\U0001F600cd", 0, 0, 2000}}}, "ab\r\n\r\n\r\n"},
        {"a later text over half of a character blanks the other half",
         {{{"a\U0001F600", 0, 0, 2000}, {"X", 2000, 0, 0}}},
         "a X\r\n\r\n\r\n"},
    };
    for (const auto& c : cases) {
        auto device = NewDevice();
        // Automatic grid and font sizing are off, so the fixed 20 × 4 grid below is used as given.
        device->AutoGrid = false;
        device->AutoFontSize = false;
        device->GridColumns = 20;
        device->GridRows = 4;
        device->StartJob();
        for (size_t i = 0; i < c.pages.size(); ++i)
            device->WritePage(*GridPage(int(i) + 1, i + 1 == c.pages.size(), 20000, 4000, c.pages[i]));
        device->EndJob();
        EXPECT_EQ(ReadFile(Path()), c.expected) << c.name;
    }
}

// With the automatic grid, the cell is taken from the first text's font. Columns and rows are the
// paper size divided by the cell. A 6-point first text gives a narrower cell than a 30-point one.
TEST_F(ReportTextFiles, TheGridFollowsTheCellOfTheFirstTextsSize) {
    qint32 cellWidths[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto device = NewDevice();
        device->StartJob();
        device->WritePage(*GridPage(1, true, 210000, 297000, {{"top left", 0, 0, 20000}}, i == 0 ? 6 : 30));
        device->EndJob();
        ASSERT_GT(device->CellWidth(), 0);
        ASSERT_GT(device->CellHeight(), 0);
        cellWidths[i] = device->CellWidth();
        EXPECT_EQ(device->GridColumns, 210000 / device->CellWidth());
        EXPECT_EQ(device->GridRows, 297000 / device->CellHeight());
        const QByteArray file = ReadFile(Path());
        EXPECT_TRUE(file.startsWith("top left\r\n")) << file.left(20).toStdString();
        // Every row but the last of the single page ends with CRLF, so the file holds GridRows − 1
        // line ends.
        EXPECT_EQ(file.count("\r\n"), device->GridRows - 1);
    }
    // A small first text gets the 8-point grid, a large one the 12-point grid.
    EXPECT_LT(cellWidths[0], cellWidths[1]);
}

// A word-wrapped text prints each of its wrapped lines on its own row, spaced by the line height
// of its font rather than one row apart.
TEST_F(ReportTextFiles, AWrappedTextStandsALineForEachOfItsLines) {
    auto device = NewDevice();
    device->AutoGrid = false;
    device->AutoFontSize = false;
    device->GridColumns = 10;
    device->GridRows = 60;
    // 10 columns over 10000 and 60 rows over 60000 give one-millimetre cells again.
    auto page = GridPage(1, true, 10000, 60000, {{"", 0, 0, 5000}});
    auto* text = dynamic_cast<TppDrawText*>(page->GetDrawCommand(0));
    text->WordWrap = true;
    // The wrapped lines are filled in directly; the empty Text shows that these lines, not Text,
    // are what gets printed.
    text->WrappedText().Add(QStringLiteral("one"));
    text->WrappedText().Add(QStringLiteral("two"));
    device->StartJob();
    device->WritePage(*page);
    device->EndJob();
    // Splitting on LF gives exactly 60 pieces because the last row has no line end. The other
    // pieces keep their CR.
    const QList<QByteArray> lines = ReadFile(Path()).split('\n');
    ASSERT_EQ(lines.size(), 60);
    EXPECT_EQ(lines[0], "one\r");
    const auto second = std::find(lines.begin() + 1, lines.end(), QByteArray("two\r"));
    ASSERT_NE(second, lines.end());
    // Ten-point lines are some millimetres apart, on rows of one.
    EXPECT_GT(second - lines.begin(), 2);
    EXPECT_LT(second - lines.begin(), 10);
}
