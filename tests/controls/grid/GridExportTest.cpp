// The grid export over a two-column fixture, byte for byte in each format, to a file or the clipboard,
// all records or the selected ones.
#include "GridFixture.h"

#include "controls/edit/WwCheckBox.h"
#include "controls/edit/WwDBComboBox.h"
#include "controls/grid/WwExportOptions.h"
#include "controls/grid/WwMultiSelect.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Form.h"
#include "support/OrdinaryUser.h"
#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>

using grid_test::GridTest;

namespace {

// The comma, space, quotes and CR LF show how each format treats them: delimited text keeps them
// as they are, HTML escapes the quotes and writes the line break as <BR>, SYLK writes it as a
// space.
const char* const kTricky = "a,b \"q\"\r\nline2";

// The fixture exports the shared grid's Tasks rows with fixed fonts and colours, so every format's
// output can be compared byte for byte.
class GridExport : public GridTest {
protected:
    TADOQuery query;
    std::unique_ptr<TwwExportOptions> exporter;
    QString file = QDir(testing_env::TempDir()).filePath(QStringLiteral("tasks.out"));

    void SetUp() override {
        GridTest::SetUp();
        exporter = std::make_unique<TwwExportOptions>(grid.get());
        sql::Connection& engine = connection.Engine();
        const auto insert = engine.Prepare("INSERT INTO Tasks (Subject, PercentCompleted) VALUES (:S, :P)");
        const std::vector<std::pair<QString, int>> rows{{"Plain", 5}, {kTricky, 50}, {"<&>", 100}};
        for (const auto& [subject, percent] : rows) {
            // Reset before each new set of bindings lets the one prepared statement insert another
            // row.
            insert->Reset();
            insert->Bind(0, subject);
            insert->Bind(1, percent);
            insert->Step();
        }
        // Arial 10 in black is what the FONT style below spells out; the bold title font gives the
        // <B> around HTML titles.
        TFont font;
        font.SetName(QStringLiteral("Arial"));
        font.SetSize(10);
        font.SetColor(clBlack);
        grid->Font().Assign(font);
        font.SetStyle(TFontStyles{fsBold});
        grid->SetTitleFont(font);
        // White is the table BGCOLOR #FFFFFF, and silver is the title colour #C0C0C0.
        grid->SetColor(clWhite);
        grid->TitleColor = clSilver;
        // The "~" in "Done~%" is a line break in the title: delimited text writes "Done %", HTML
        // "Done<BR>%" and SYLK only "Done". The widths 12 and 4 show up as SYLK's "F;W1 1 12" and
        // "F;W2 2 4".
        grid->Selected().SetStrings({"Subject\t12\tSubject\tF", "PercentCompleted\t4\tDone~%\tF"});
        Open(query);
        exporter->FileName = file;
    }

    QByteArray Written() const {
        QFile f(file);
        // A file that cannot be read yields "<missing>", so it can never pass for an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// One export format: a name that also names the test instance, the type, the delimiter, options
// added to the defaults, and the expected bytes, where "{file}" stands for the target path.
struct FormatCase {
    const char* name;
    TwwGridExportType type;
    const char* delimiter;
    TwwExportSaveOptions extra;
    const char* expected;
};

class GridExportFormats : public GridExport, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(GridExportFormats, WritesTheFixtureByteForByte) {
    const FormatCase& c = GetParam();
    exporter->ExportType = c.type;
    exporter->Delimiter = QString::fromUtf8(c.delimiter);
    // The extra options are added to the defaults, which already include the title row seen in
    // every expected text.
    exporter->Options = exporter->Options + c.extra;
    exporter->TitleName = QStringLiteral("Tasks");
    // Starting on the last record lets the check below prove the export returns the dataset there.
    query.Last();
    exporter->Save();
    QByteArray expected(c.expected);
    // The HTML TITLE holds the target file's path.
    expected.replace("{file}", file.toUtf8());
    EXPECT_EQ(Written(), expected);
    // The dataset is back on the record it was on.
    EXPECT_EQ(query.FieldByName(QStringLiteral("Subject")).AsString(), QStringLiteral("<&>"));
    // No ".export-tmp" file is left beside the target.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".export-tmp")));
}

// The style attribute the fixture's Arial 10 black font produces, shared by the HTML expectations.
#define FONT "STYLE=\"font-family: Arial;font-size: 10 pt;color:#000000;\""

// In the SYLK case "B;Y4;X2" gives the sheet size: one title row plus three records, by two
// columns.
INSTANTIATE_TEST_SUITE_P(
    Grid, GridExportFormats,
    ::testing::Values(
        FormatCase{"Delimited",
                   wwgetTxt,
                   ",",
                   {},
                   "\"Subject\",\"Done %\"\r\n"
                   "\"Plain\",\"5\"\r\n"
                   "\"a,b \"q\"\r\nline2\",\"50\"\r\n"
                   "\"<&>\",\"100\"\r\n"},
        FormatCase{"DelimitedWithRecordNumbers",
                   wwgetTxt,
                   ";",
                   {esoShowRecordNo},
                   "\"#\";\"Subject\";\"Done %\"\r\n"
                   "\"1\";\"Plain\";\"5\"\r\n"
                   "\"2\";\"a,b \"q\"\r\nline2\";\"50\"\r\n"
                   "\"3\";\"<&>\";\"100\"\r\n"},
        FormatCase{"FixedWidth",
                   wwgetTxt,
                   "",
                   {},
                   "\"Subject\"      \"Done %\"\r\n"
                   "\"Plain\"             \"5\"\r\n"
                   "\"a,b \"q\"\r\nline2\"     \"50\"\r\n"
                   "\"<&>\"             \"100\"\r\n"},
        FormatCase{
            "Html",
            wwgetHTML,
            ",",
            {esoBestColFit},
            "<HTML>\r\n<HEAD>\r\n<TITLE>{file}</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
            "<TABLE ALIGN=Center BORDER=\"1\" CELLPADDING=\"1\" CELLSPACING=\"0\" dir=\"LTR\" BGCOLOR=#FFFFFF>\r\n"
            "<THEAD>\r\n"
            "<TR " FONT " BGCOLOR=#C0C0C0>\r\n<TH colspan=\"2\" scope=\"colgroup\">Tasks</TH>\r\n</TR>\r\n"
            "<TR " FONT " ALIGN=left>\r\n"
            "<TD ALIGN=\"left\" SCOPE=\"col\" bgcolor=#C0C0C0 RowSpan=\"2\"><B>Subject</B></TD>\r\n"
            "<TD ALIGN=\"left\" SCOPE=\"col\" bgcolor=#C0C0C0 RowSpan=\"2\"><B>Done<BR>%</B></TD>\r\n"
            "</TR>\r\n<TR></TR>\r\n</THEAD>\r\n<TBODY>\r\n"
            "<TR VALIGN=\"TOP\" " FONT ">\r\n"
            "<TD NOWRAP ALIGN=\"left\" WIDTH=\"0*\" SCOPE=\"row\">Plain</TD>\r\n"
            "<TD NOWRAP ALIGN=\"right\" WIDTH=\"0*\" SCOPE=\"row\">5</TD>\r\n</TR>\r\n"
            "<TR VALIGN=\"TOP\" " FONT ">\r\n"
            "<TD NOWRAP ALIGN=\"left\" WIDTH=\"0*\" SCOPE=\"row\">a,b &quot;q&quot;<BR>line2</TD>\r\n"
            "<TD NOWRAP ALIGN=\"right\" WIDTH=\"0*\" SCOPE=\"row\">50</TD>\r\n</TR>\r\n"
            "<TR VALIGN=\"TOP\" " FONT ">\r\n"
            "<TD NOWRAP ALIGN=\"left\" WIDTH=\"0*\" SCOPE=\"row\">&lt;&amp;&gt;</TD>\r\n"
            "<TD NOWRAP ALIGN=\"right\" WIDTH=\"0*\" SCOPE=\"row\">100</TD>\r\n</TR>\r\n"
            "</TBODY>\r\n</BODY>\r\n</TABLE>\r\n</HTML>\r\n"},
        FormatCase{"Sylk",
                   wwgetSYLK,
                   ",",
                   {},
                   "ID;PW2W 3000;N;E\r\n"
                   "P;PGeneral\r\n"
                   "P;FArial;M200;SB\r\n"
                   "P;FArial;M200\r\n"
                   "B;Y4;X2\r\n"
                   "F;G;M255\r\n"
                   "F;W1 1 12\r\n"
                   "F;W2 2 4\r\n"
                   "F;SLRTBM0;FG0L;Y1;X1\r\n"
                   "C;K\"Subject\"\r\n"
                   "F;SLRTBM0;FG0L;Y1;X2\r\n"
                   "C;K\"Done\"\r\n"
                   "\r\n"
                   "F;SLTRBM1;FG0L;Y2;X1\r\nC;K\"Plain\"\r\n"
                   "F;SLTRBM1;FG0R;Y2;X2\r\nC;K5\r\n"
                   "F;SLTRBM1;FG0L;Y3;X1\r\nC;K\"a,b \"q\" line2\"\r\n"
                   "F;SLTRBM1;FG0R;Y3;X2\r\nC;K50\r\n"
                   "F;SLTRBM1;FG0L;Y4;X1\r\nC;K\"<&>\"\r\n"
                   "F;SLTRBM1;FG0R;Y4;X2\r\nC;K100\r\n"
                   "E"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridExport, GroupedColumnsShareATitleCellOverTheirExportedColumns) {
    // The fifth entry of a line names a group; Subject and PercentCompleted share "Work", while
    // Notes is in no group.
    grid->Selected().SetStrings(
        {"Subject\t12\tSubject\tF\tWork", "PercentCompleted\t4\tDone~%\tF\tWork", "Notes\t10\tNotes\tF"});
    grid->RebuildLayout();
    exporter->ExportType = wwgetHTML;
    exporter->Options = TwwExportSaveOptions{esoShowHeader, esoBestColFit};
    const QByteArray row = "<TR " FONT " ALIGN=left>\r\n";
    for (const bool subject : {true, false}) {
        // In the second pass Subject is refused, so the group cell spans only the one exported
        // column left.
        exporter->OnExportField = [&](TwwCustomDBGrid*, TField* field, bool& accept) {
            accept = subject || field->FieldName() != QLatin1String("Subject");
        };
        exporter->Save();
        const QByteArray written = Written();
        // Only the header is compared: from "<THEAD>" up to, not including, "</THEAD>".
        const QByteArray head =
            written.mid(written.indexOf("<THEAD>"), written.indexOf("</THEAD>") - written.indexOf("<THEAD>"));
        // The group cell spans its exported columns (2, or 1 without Subject), and the ungrouped
        // Notes title spans both header rows.
        QByteArray expected =
            "<THEAD>\r\n" + row + "<TD SCOPE=\"col\" bgcolor=#C0C0C0 ALIGN=CENTER ColSpan=\"" +
            QByteArray(subject ? "2" : "1") + "\"><B>Work</B></TD>\r\n" +
            "<TD ALIGN=\"left\" SCOPE=\"col\" bgcolor=#C0C0C0 RowSpan=\"2\"><B>Notes</B></TD>\r\n</TR>\r\n" + row;
        if (subject) expected += "<TD ALIGN=\"left\" SCOPE=\"col\" bgcolor=#C0C0C0 ><B>Subject</B></TD>\r\n";
        expected += "<TD ALIGN=\"left\" SCOPE=\"col\" bgcolor=#C0C0C0 ><B>Done<BR>%</B></TD>\r\n</TR>\r\n";
        EXPECT_EQ(QString::fromUtf8(head), QString::fromUtf8(expected)) << subject;
    }
}

TEST_F(GridExport, SylkWithTwoTitleLinesPutsGroupsAboveTitlesAndRecordsFromRowThree) {
    grid->Selected().SetStrings(
        {"Subject\t12\tSubject\tF\tWork", "PercentCompleted\t4\tDone~%\tF\tWork", "Notes\t10\tNotes\tF"});
    // Two title lines put the group cells on row 1, the column titles on row 2 and the first
    // record on row 3.
    grid->SetTitleLines(2);
    exporter->ExportType = wwgetSYLK;
    exporter->Save();
    const QByteArray written = Written();
    EXPECT_TRUE(
        written.contains("F;G;M255\r\nF;W1 1 12\r\nF;W2 2 4\r\nF;W3 3 10\r\n"
                         "F;SLTM0;FG0C;Y1;X1\r\nC;K\"Work\"\r\n"
                         "F;STM0;FG0C;X2\r\nC;K\"\"\r\n"
                         "F;SLRTM0;FG0L;Y1;X3\r\nC;K\"Notes\"\r\n"
                         "F;SLRTBM0;FG0L;Y2;X1\r\nC;K\"Subject\"\r\n"
                         "F;SLRTBM0;FG0L;Y2;X2\r\nC;K\"Done\"\r\n"
                         "F;SLRBM0;FG0L;Y2;X3\r\n"
                         "\r\n"
                         "F;SLTRBM1;FG0L;Y3;X1\r\nC;K\"Plain\"\r\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("B;Y4;X3\r\n"));
}

// A SYLK cell is cut to 255 characters: never inside a character nor between the two halves of a doubled ";".
TEST_F(GridExport, SylkCutsLongTextsOnWholeCharactersAndWholeSemicolons) {
    // The emoji takes two UTF-16 units in a QString.
    const QString emoji = QStringLiteral("\U0001F600");
    // The cut is at 255 units: 254 x plus the pair is 256, so the pair goes and 254 x remain,
    // while 253 x plus the pair is exactly 255 and stays. A ";" is written as ";;", so the same
    // holds for it.
    const struct {
        const char* name;
        QString body;
        QString cell;
    } cases[] = {
        {"a pair across the cut goes whole", QString(254, u'x') + emoji, QString(254, u'x')},
        {"a pair before the cut stays", QString(253, u'x') + emoji, QString(253, u'x') + emoji},
        {"a doubled semicolon across the cut goes whole", QString(254, u'x') + u';', QString(254, u'x')},
        {"a doubled semicolon before the cut stays", QString(253, u'x') + u';', QString(253, u'x') + ";;"},
        {"a text of 255 is written whole", QString(255, u'x'), QString(255, u'x')},
    };
    // A separate one-column table, so each case's text is the only cell written.
    connection.Execute(QStringLiteral("CREATE TABLE Lines (Body TEXT(255))"));
    grid->Selected().SetStrings({"Body\t10\tBody\tF"});
    exporter->ExportType = wwgetSYLK;
    for (const auto& c : cases) {
        // The query is closed before its rows are deleted and it is opened again on the new row.
        query.Close();
        connection.Execute(QStringLiteral("DELETE FROM Lines"));
        const auto insert = connection.Engine().Prepare("INSERT INTO Lines (Body) VALUES (:B)");
        insert->Bind(0, c.body);
        insert->Step();
        query.SQL.SetText(QStringLiteral("select Body from Lines"));
        query.Open();
        exporter->Save();
        const QString written = QString::fromUtf8(Written());
        EXPECT_TRUE(written.contains(QStringLiteral("C;K\"") + c.cell + QStringLiteral("\"\r\n"))) << c.name;
        // No replacement character means no half of a pair reached the file.
        EXPECT_FALSE(written.contains(QChar(QChar::ReplacementCharacter))) << c.name;
    }
}

TEST_F(GridExport, UrlColumnsBecomeLinksAndBareAddressesMailLinks) {
    // A bare address becomes a MailTo link; in "Site#..." the text before "#" is shown and the
    // rest is the link target, escaped as HTML.
    connection.Execute("UPDATE Tasks SET Subject = 'someone@example.com' WHERE TaskId = 1");
    connection.Execute("UPDATE Tasks SET Subject = 'Site#http://example.org/?a=1&b=\"2\"' WHERE TaskId = 2");
    query.Requery();
    grid->ControlType().SetStrings({"Subject;URL-Link"});
    exporter->ExportType = wwgetHTML;
    exporter->Options = TwwExportSaveOptions{esoEmbedURL, esoBestColFit};
    exporter->Save();
    const QByteArray written = Written();
    EXPECT_TRUE(
        written.contains(">\r\n<TD NOWRAP ALIGN=\"left\" WIDTH=\"0*\" SCOPE=\"row\">"
                         "<A href=\"MailTo:someone@example.com\">someone@example.com</A></TD>"));
    EXPECT_TRUE(written.contains("<A href=\"http://example.org/?a=1&amp;b=&quot;2&quot;\">Site</A></TD>"));
    // "<&>" has no "#", so it is both target and text, escaped in each.
    EXPECT_TRUE(written.contains("<A href=\"&lt;&amp;&gt;\">&lt;&amp;&gt;</A></TD>"));
}

TEST_F(GridExport, CustomControlsBecomeFormControlsWithAddControls) {
    TForm host;
    // The grid is put under the host form, next to the controls that ControlType names.
    grid->setParent(&host);
    // The host must not free the fixture's grid, whatever the test does.
    struct Release {
        QWidget* grid;
        // Release is declared after host, so its destructor runs first and takes the grid out of
        // the host before the host deletes its children.
        ~Release() { grid->setParent(nullptr); }
    } release{grid.get()};
    auto* box = new TwwCheckBox(&host);
    box->setObjectName(QStringLiteral("DoneBox"));
    // Only the third record holds 100, so it gets a checked box and the other two unchecked ones.
    box->SetValueChecked(QStringLiteral("100"));
    box->DisplayValueChecked = QStringLiteral("Done");
    box->DisplayValueUnchecked = QStringLiteral("Open");
    auto* combo = new TwwDBComboBox(&host);
    combo->setObjectName(QStringLiteral("LevelCombo"));
    // The second record's 50 is marked selected; "<100>" is escaped in both value and text.
    combo->Items().SetStrings({"5", "50", "<100>"});
    exporter->ExportType = wwgetHTML;
    exporter->Options = TwwExportSaveOptions{esoAddControls, esoBestColFit};

    grid->ControlType().SetStrings({"PercentCompleted;CustomEdit;DoneBox"});
    exporter->Save();
    QByteArray written = Written();
    EXPECT_EQ(written.count("<INPUT ALIGN=\"middle\" TYPE=\"checkbox\" >"), 2);
    EXPECT_TRUE(written.contains("SCOPE=\"row\"><input align=\"middle\" type=\"checkbox\" checked ></TD>"));

    grid->ControlType().SetStrings({"PercentCompleted;CustomEdit;LevelCombo"});
    exporter->Save();
    written = Written();
    EXPECT_TRUE(
        written.contains("<Select Name=\"wwCombo2\">\r\n<Option Value=\"5\">5\r\n<Option Value=\"50\" "
                         "selected>50\r\n<Option Value=\"&lt;100&gt;\">&lt;100&gt;\r\n</Select>\r\n</TD>"))
        << written.toStdString();

    // SYLK writes what the check box shows; without esoAddControls the number.
    grid->ControlType().SetStrings({"PercentCompleted;CustomEdit;DoneBox"});
    exporter->ExportType = wwgetSYLK;
    exporter->Save();
    // SYLK writes the box's display text rather than an input.
    EXPECT_EQ(Written().count("C;K\"Open\"\r\n"), 3);
    // With no options at all the raw field value is written.
    exporter->Options = TwwExportSaveOptions{};
    exporter->Save();
    EXPECT_TRUE(Written().contains("C;K100\r\n"));
}

TEST_F(GridExport, DynamicColoursComeFromTheGridsEvents) {
    // Only PercentCompleted cells get a yellow brush (#FFFF00) and red font (#FF0000); the Subject
    // cells keep the plain form.
    grid->OnCalcCellColors = [](QObject*, TField* field, TGridDrawState, bool, TFont& font, TBrush& brush) {
        if (field->FieldName() != QLatin1String("PercentCompleted")) return;
        brush.Color = clYellow;
        font.SetColor(clRed);
    };
    // The Subject title is centred on aqua, #00FFFF.
    grid->OnCalcTitleAttributes = [](QObject*, const QString& name, TFont&, TBrush& brush, TAlignment& alignment) {
        if (name != QLatin1String("Subject")) return;
        brush.Color = clAqua;
        alignment = taCenter;
    };
    exporter->ExportType = wwgetHTML;
    exporter->Options = TwwExportSaveOptions{esoShowHeader, esoDynamicColors, esoBestColFit};
    exporter->Save();
    const QByteArray written = Written();
    EXPECT_TRUE(
        written.contains("<TD ALIGN=\"center\" SCOPE=\"col\" bgcolor=#00FFFF RowSpan=\"2\"><B>Subject</B></TD>"));
    EXPECT_TRUE(
        written.contains("<TD NOWRAP ALIGN=\"right\" STYLE=\"font-family: Arial;font-size: 10 pt;color:#FF0000;\" "
                         "BGCOLOR=#FFFF00 WIDTH=\"0*\" SCOPE=\"row\">50</TD>"));
    EXPECT_TRUE(written.contains("<TD NOWRAP ALIGN=\"left\" WIDTH=\"0*\" SCOPE=\"row\">Plain</TD>"));
}

TEST_F(GridExport, HtmlRowsAlternateInTheGridsStripeColourByDefault) {
    // Excluding esoShowAlternating turns the stripes off, so it is among the default options.
    grid->PaintOptions.SetAlternatingRowColor(clYellow);
    exporter->ExportType = wwgetHTML;
    exporter->Options = exporter->Options.Include(esoBestColFit);
    for (const bool alternating : {true, false}) {
        if (!alternating) exporter->Options = exporter->Options.Exclude(esoShowAlternating);
        exporter->Save();
        const QByteArray written = Written();
        // The second record's two cells, and no other.
        EXPECT_EQ(written.count("BGCOLOR=#FFFF00"), alternating ? 2 : 0);
        EXPECT_EQ(written.contains("<TD NOWRAP ALIGN=\"right\" BGCOLOR=#FFFF00 WIDTH=\"0*\" SCOPE=\"row\">50</TD>"),
                  alternating)
            << written.toStdString();
    }
}

TEST_F(GridExport, HtmlFooterShowsTheColumnsFooterValues) {
    grid->SetOptions(grid->Options().Include(dgShowFooter));
    grid->FooterColor = clGray;
    grid->FooterCellColor = clWhite;
    ASSERT_EQ(grid->Columns().size(), 2u);
    grid->Columns()[1]->FooterValue = QStringLiteral("155 <sum>");
    exporter->ExportType = wwgetHTML;
    // With record numbers on, the footer starts with two blank cells, the record number and
    // Subject, before column 1's value; the footer row takes FooterColor #808080 and the value
    // cell FooterCellColor #FFFFFF.
    exporter->Options = TwwExportSaveOptions{esoShowFooter, esoShowRecordNo, esoBestColFit};
    exporter->Save();
    EXPECT_TRUE(
        Written().contains("</THEAD>\r\n<TFOOT " FONT " BGCOLOR=#808080>\r\n<TD>&nbsp;</TD>\r\n<TD>&nbsp;</TD>\r\n"
                           "<TD ALIGN=right " FONT " BGCOLOR=#FFFFFF>155 &lt;sum&gt;</TD>\r\n</TFOOT>\r\n<TBODY>\r\n"))
        << Written().toStdString();
}

TEST_F(GridExport, RefusedLastColumnLeavesTheDelimiterAndQuotesAreNotDoubled) {
    // Assigning only this option drops the defaults, so no title row is written.
    exporter->Options = TwwExportSaveOptions{esoDblQuoteFields};
    exporter->OnExportField = [](TwwCustomDBGrid*, TField* field, bool& accept) {
        accept = field->FieldName() != QLatin1String("PercentCompleted");
    };
    exporter->Save();
    // The refused last column still leaves its delimiter at the end of each line, and the quotes
    // in the text are written single.
    EXPECT_EQ(Written(), QByteArray("\"Plain\",\r\n\"a,b \"q\"\r\nline2\",\r\n\"<&>\",\r\n"));
}

TEST_F(GridExport, SelectedRecordsGoOutInDatasetOrder) {
    controls::GridMultiSelection marks(*grid);
    exporter->Selection = &marks;
    exporter->Options = TwwExportSaveOptions{esoSaveSelectedOnly, esoShowRecordNo};
    // Records are marked as 3 then 1, yet the output runs 1 then 3, and the record numbers count
    // exported records: 1 and 2.
    for (const int id : {3, 1}) {
        ASSERT_TRUE(query.Locate(QStringLiteral("TaskId"), id));
        marks.SelectRecord();
    }
    exporter->Save();
    EXPECT_EQ(Written(), QByteArray("1,Plain,5\r\n2,<&>,100\r\n"));
    // The dataset is left on TaskId 1, the last record located before the export.
    EXPECT_EQ(query.FieldByName(QStringLiteral("TaskId")).AsInteger(), 1);

    marks.UnselectAll();
    exporter->ExportType = wwgetHTML;
    exporter->Save();
    // With nothing marked, HTML writes one row over all three columns: record number plus the two
    // fields.
    EXPECT_TRUE(Written().contains(
        "<TBODY>\r\n<TR BGCOLOR=#C0C0C0><TH colspan=3 scope=colgroup>No Records Selected</TH></TR>\r\n</TBODY>"));
}

TEST_F(GridExport, FailedExportLeavesTheOldFileWhole) {
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    // The exception from the event leaves Save, yet the old contents, the absent temporary file
    // and the current record are all kept.
    exporter->OnExportField = [](TwwCustomDBGrid*, TField*, bool&) { throw Exception(QStringLiteral("stop")); };
    query.Last();
    EXPECT_THROW(exporter->Save(), Exception);
    EXPECT_EQ(Written(), QByteArray("old contents"));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".export-tmp")));
    EXPECT_EQ(query.FieldByName(QStringLiteral("Subject")).AsString(), QStringLiteral("<&>"));

    // A target in a folder that does not exist is refused with EFCreateError.
    exporter->FileName = QDir(testing_env::TempDir()).filePath(QStringLiteral("missing/tasks.out"));
    EXPECT_THROW(exporter->Save(), EFCreateError);
}

TEST_F(GridExport, AReplacedFileKeepsItsModeAndAFileTheUserMayNotWriteIsRefused) {
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    const QFileDevice::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(file, shared));
    exporter->Save();
    EXPECT_NE(Written(), QByteArray("old contents"));
    // 0x7077 keeps the owner, group and other bits of Qt's permissions and leaves out the bits for
    // the current user.
    EXPECT_EQ(QFile::permissions(file) & 0x7077, shared & 0x7077);

    // In a folder anyone may write to, a file that is only to be read stays as it is.
    const QString folder = QDir(testing_env::TempDir()).filePath(QStringLiteral("open-folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // 0x7777 gives every permission to everyone.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    const QString readOnly = QDir(folder).filePath(QStringLiteral("kept.txt"));
    {
        QFile kept(readOnly);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
    }
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    exporter->FileName = readOnly;
    // The save runs as an ordinary user; a read-only file must be refused even though the folder
    // would allow a new file to be put in its place.
    const QString answer = testing_env::AsAnOrdinaryUser([this] {
        try {
            exporter->Save();
            return QStringLiteral("saved");
        } catch (const EFCreateError&) {
            return QStringLiteral("refused");
        }
    });
    EXPECT_EQ(answer, QStringLiteral("refused"));
    QFile kept(readOnly);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
}

TEST_F(GridExport, AFullDiskRefusesTheExportAndLeavesTheOldFileAlone) {
    const QString target = testing_env::FileInNewFolder("full", "tasks.out", "old contents");
    const QString folder = QFileInfo(target).path();
    testing_env::SmallFileSystem disk(folder);
    // The test is skipped where no small file system can be mounted.
    if (!disk.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here";
    exporter->FileName = target;
    disk.Fill();
    EXPECT_THROW(exporter->Save(), EFCreateError);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old contents"));
    kept.close();
    // Only the filler and the untouched target are in the folder, so the failed export left no
    // file behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"filler", "tasks.out"}));
    disk.Free();
    // Once space is freed, the same export succeeds and the file starts with the title row.
    exporter->Save();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().startsWith("\"Subject\""));
}

TEST_F(GridExport, InactiveGridWritesAnEmptyFile) {
    query.Close();
    exporter->Save();
    // A closed dataset still creates the file, but an empty one, not "<missing>".
    EXPECT_EQ(Written(), QByteArray());
}

TEST_F(GridExport, ClipboardGetsTheTextAndTheFramedHtml) {
    exporter->Options = exporter->Options.Include(esoClipboard);
    exporter->Save();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf8("\"Subject\",\"Done %\"\r\n\"Plain\",\"5\"\r\n\"a,b \"q\"\r\nline2\",\"50\"\r\n"
                                "\"<&>\",\"100\"\r\n"));
    // With esoClipboard the text goes to the clipboard only, and no file is written.
    EXPECT_FALSE(QFile::exists(file));

    exporter->ExportType = wwgetHTML;
    exporter->Save();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasFormat(QStringLiteral("HTML Format")));
    const QByteArray html = data->data(QStringLiteral("HTML Format"));
    // Reads the 10 characters after "Name:" in the HTML header as a number.
    auto offset = [&](const char* name) {
        const qsizetype at = html.indexOf(QByteArray(QByteArray(name) + ':'));
        return html.mid(at + qsizetype(strlen(name)) + 1, 10).toLongLong();
    };
    EXPECT_TRUE(html.startsWith("Version:0.9\r\nStartHTML:"));
    // The offsets are positions in the clipboard bytes; here the HTML starts where the fragment
    // does.
    EXPECT_EQ(offset("StartHTML"), html.indexOf("<!--StartFragment-->"));
    EXPECT_EQ(offset("StartFragment"), html.indexOf("<!--StartFragment-->"));
    EXPECT_EQ(offset("EndFragment"), html.indexOf("<!--EndFragment-->"));
    EXPECT_EQ(offset("EndHTML"), html.size());
    EXPECT_TRUE(html.contains("&lt;&amp;&gt;"));
}

}  // namespace
