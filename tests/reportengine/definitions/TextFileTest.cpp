// The text file device: the saved texts of a job as comma, tab, fixed-length or handler-shaped lines, byte for
// byte; the line state a save handler reads; the producer's text device; a cancelled job keeping the old file and
// a report without data leaving an empty one.
#include "DefinitionFixture.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppFilDevReportText.h"
#include "reportengine/core/ppFilDevText.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// One saved draw text: the band save number picks its line and the component save number its place
// in that line. Unless told otherwise a field is saved, has length 0 and is left-justified.
// `saved` sets only BandSave, since ComponentSave is always on. Length and alignment matter only
// in the fixed-length cases below.
struct Field {
    int band;
    int component;
    const char* text;
    bool saved = true;
    int saveLength = 0;
    TAlignment alignment = taLeftJustify;
};
using PageFields = std::vector<Field>;

// Pages numbered from 1, the draw texts in the given order; the last page is the report's last unless told.
std::vector<reportengine::EnginePtr<TppPage>> MakePages(const std::vector<PageFields>& fields, bool endsReport,
                                                        reportengine::EngineObject* component = nullptr) {
    std::vector<reportengine::EnginePtr<TppPage>> pages;
    // Pages are numbered from 1 in vector order. The draw texts are joined to the newest page with
    // SetPage and are not kept anywhere else here.
    for (size_t i = 0; i < fields.size(); ++i) {
        pages.emplace_back(new TppPage(nullptr));
        pages.back()->AbsolutePageNo = int(i) + 1;
        // Only the final page can be marked last, and only when `endsReport` is set. With two
        // pages and true, page 1 is false and page 2 is true. This flag decides whether the
        // report's final line is written without a line end.
        pages.back()->LastPage = endsReport && i + 1 == fields.size();
        for (const Field& field : fields[i]) {
            auto* text = new TppDrawText(nullptr);
            text->Text = QString::fromUtf8(field.text);
            text->BandSave = field.saved;
            text->ComponentSave = true;
            text->BandSaveNo = field.band;
            text->ComponentSaveNo = field.component;
            text->SaveLength = field.saveLength;
            text->SetAlignment(field.alignment);
            // This pointer is what the save handler later receives as its textComponent argument;
            // the handler test checks it.
            text->TextComponent = component;
            text->SetPage(pages.back().get());
        }
    }
    return pages;
}

}  // namespace

class TextFiles : public DefinitionFixture {
protected:
    void SetUp() override {
        DefinitionFixture::SetUp();
        // Each test writes into this folder. QTemporaryDir removes it with the fixture, so every
        // test starts from an empty folder and the folder listings below can count files exactly.
        ASSERT_TRUE(folder_.isValid());
    }
    QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    reportengine::EnginePtr<TppTextFileDevice> NewDevice(TppFileType fileType) {
        // Every device starts on job.txt in the test's folder. Tests that need another path call
        // SetFileName on the device afterwards.
        reportengine::EnginePtr<TppTextFileDevice> device(new TppTextFileDevice(nullptr));
        device->SetFileName(Path("job.txt"));
        device->SetFileType(fileType);
        return device;
    }
    // A whole job of the pages through a device of the file type; answers the file.
    QByteArray Export(TppFileType fileType, const std::vector<PageFields>& fields, bool endsReport = true) {
        // StartJob, then one WritePage per page, then EndJob: the file is read only after EndJob.
        // The cancelled-job test shows that before this point the path still holds the previous
        // content.
        auto device = NewDevice(fileType);
        auto pages = MakePages(fields, endsReport);
        device->StartJob();
        for (auto& page : pages) device->WritePage(*page);
        device->EndJob();
        return ReadFile(Path("job.txt"));
    }

    QTemporaryDir folder_;
};

TEST_F(TextFiles, JobsGiveTheseBytes) {
    // A fixed-length field is cut or padded to its save length. Tracing the fixed-length case:
    // "abc" in 5 gives "abc  ", right-justified gives "  abc", "abcdefg" is cut to "abcde", and
    // centred in 6 gives " abc  ", with the odd space on the right. Lengths count QString units,
    // so each emoji takes two. "ab" plus an emoji in 3 drops the emoji, giving "ab ". "xé" in 2
    // would split e from its accent, so it becomes " x". "éx" in 2 keeps "é", and two emoji fill 4
    // exactly.
    const struct {
        const char* name;
        TppFileType fileType;
        std::vector<PageFields> pages;
        bool endsReport;
        QByteArray expected;
    } cases[] = {
        {"comma quotes blanks",
         ftComma,
         {{{1, 1, "Smith"}, {1, 2, "New York"}, {1, 3, "12"}}},
         true,
         "Smith,\"New York\",12"},
        {"comma quotes commas, not quotes", ftComma, {{{1, 1, "a,b"}, {1, 2, "say\"hi\""}}}, true, "\"a,b\",say\"hi\""},
        {"tab never quotes", ftTab, {{{1, 1, "New York"}, {1, 2, "a,b"}}}, true, "New York\ta,b"},
        {"fixed length cuts and pads by alignment",
         ftFixedLength,
         {{{1, 1, "abc", true, 5, taLeftJustify},
           {1, 2, "abc", true, 5, taRightJustify},
           {1, 3, "abcdefg", true, 5, taLeftJustify},
           {1, 4, "abc", true, 6, taCenter}}},
         true,
         "abc    abcabcde abc  "},
        {"fixed length never cuts a character in two",
         ftFixedLength,
         {{{1, 1, "ab\U0001F600", true, 3, taLeftJustify},
           {1, 2, "xe\u0301", true, 2, taRightJustify},
           {1, 3, "e\u0301x", true, 2, taLeftJustify},
           {1, 4, "\U0001F600\U0001F600", true, 4, taLeftJustify}}},
         true,
         "ab  xe\xCC\x81\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
        {"custom writes neither separators nor line ends",
         ftCustom,
         {{{1, 1, "a"}, {1, 2, "b"}, {2, 1, "c"}}},
         true,
         "abc"},
        {"only the report's last line lacks the line end",
         ftComma,
         {{{1, 1, "a"}, {2, 1, "b"}}, {{3, 1, "c"}, {4, 1, "d"}}},
         true,
         "a\r\nb\r\nc\r\nd"},
        {"a job without the last page ends with a line end",
         ftComma,
         {{{1, 1, "a"}, {2, 1, "b"}}},
         false,
         "a\r\nb\r\n"},
        {"one empty field leaves no line", ftComma, {{{1, 1, "x"}, {2, 1, ""}, {3, 1, "y"}}}, true, "x\r\ny"},
        {"two empty fields leave a comma",
         ftComma,
         {{{1, 1, "x"}, {2, 1, ""}, {2, 2, ""}, {3, 1, "y"}}},
         true,
         "x\r\n,\r\ny"},
        {"band prints share a line in save order, whatever the page order",
         ftComma,
         {{{2, 1, "b"}, {1, 2, "a2"}, {3, 1, "c"}, {1, 1, "a1"}}},
         true,
         "a1,a2\r\nb\r\nc"},
        {"band save numbers sort as numbers", ftComma, {{{10, 1, "ten"}, {9, 1, "nine"}}}, true, "nine\r\nten"},
        {"a page without saved texts adds nothing",
         ftComma,
         {{{1, 1, "a"}}, {{2, 1, "unsaved", false}}, {{3, 1, "b"}}},
         true,
         "a\r\nb"},
        {"an empty report gives an empty file", ftComma, {{}}, true, ""},
    };
    // Comma files quote a field holding a blank or a comma but leave quotes inside it as they are.
    // Lines end with "\r\n" except after the report's last field. A line holding one empty field
    // is dropped, while two empty fields still give ",". Lines follow band save numbers compared
    // as numbers, so 9 comes before 10. Fields follow component numbers, whatever order the page
    // holds them in.
    for (const auto& c : cases) EXPECT_EQ(Export(c.fileType, c.pages, c.endsReport), c.expected) << c.name;
}

TEST_F(TextFiles, TheHandlerReadsTheLineStateAndMayChangeTheText) {
    // ftCustom adds no separators or line ends, so the file shows exactly what the handler leaves
    // in each text.
    auto device = NewDevice(ftCustom);
    reportengine::EnginePtr<TppCommunicator> component(new TppCommunicator(nullptr));
    QStringList seen;
    // The handler runs once per saved field, in output order, before that field is written.
    // Whatever `text` holds when it returns is what goes to the file, and the state accessors
    // describe that field.
    device->OnSaveField = [&](TppTextFileDevice* sender, reportengine::EngineObject* textComponent, QString& text) {
        seen << QStringLiteral("%1 page%2 line%3-%4 lastline%5 report%6-%7 fields%8 lines%9")
                    .arg(text)
                    .arg(sender->FirstFieldOfPage())
                    .arg(sender->FirstFieldOfLine())
                    .arg(sender->LastFieldOfLine())
                    .arg(sender->LastLineOfPage())
                    .arg(sender->FirstLineOfReport())
                    .arg(sender->LastLineOfReport())
                    .arg(sender->FieldCount())
                    .arg(sender->LineCount());
        EXPECT_EQ(textComponent, component.get());
        // The closing "]\n" at the end of a line is the only line structure in the output, so the
        // file ends with "\n" even though the report's last line gets no line end of its own.
        text = u'[' + text + (sender->LastFieldOfLine() ? QStringLiteral("]\n") : QStringLiteral("]"));
    };
    auto pages =
        MakePages({{{1, 1, "a"}, {1, 2, "b"}, {2, 1, "c"}}, {{3, 1, "d"}, {3, 2, "e"}}}, true, component.get());
    device->StartJob();
    for (auto& page : pages) device->WritePage(*page);
    // All three lines are counted after the last page but before EndJob, and EndJob clears the
    // count again.
    EXPECT_EQ(device->LineCount(), 3);
    device->EndJob();
    EXPECT_EQ(device->LineCount(), 0);
    EXPECT_EQ(ReadFile(Path("job.txt")), QByteArray("[a][b]\n[c]\n[d][e]\n"));
    // Trace: page 1 holds band 1 (a, b) and band 2 (c), and page 2 holds band 3 (d, e). FieldCount
    // is the number of fields already written on the current line (0 for a, 1 for b). LineCount is
    // the number of lines already finished (1 at c, 2 at d and e). c ends page 1, so
    // LastLineOfPage is set. d and e form the report's last line because page 2 is marked last.
    EXPECT_EQ(seen, QStringList({"a page1 line1-0 lastline0 report1-0 fields0 lines0",
                                 "b page0 line0-1 lastline0 report1-0 fields1 lines0",
                                 "c page0 line1-1 lastline1 report0-0 fields0 lines1",
                                 "d page1 line1-0 lastline0 report0-1 fields0 lines2",
                                 "e page0 line0-1 lastline1 report0-1 fields1 lines2"}));
}

TEST_F(TextFiles, ACancelledOrUnopenedJobLeavesThePreviousFile) {
    // This first job leaves "old" at job.txt. It has no line end, because its only page is the
    // last.
    Export(ftComma, {{{1, 1, "old"}}});
    auto device = NewDevice(ftComma);
    auto pages = MakePages({{{1, 1, "new"}}}, true);
    device->StartJob();
    device->WritePage(*pages.front());
    // Cancel after a written page must keep the previous content and leave no extra file in the
    // folder.
    device->Cancel();
    EXPECT_EQ(ReadFile(Path("job.txt")), QByteArray("old"));
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList({"job.txt"}));

    // The folder "missing" does not exist, so StartJob itself throws before any page is written.
    // The message names the full path.
    device->SetFileName(Path("missing/job.txt"));
    try {
        device->StartJob();
        ADD_FAILURE() << "a job started without its file";
    } catch (const EPrintError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Unable to open file: %1.").arg(Path("missing/job.txt")));
    }
}

// A device freed in the middle of its job finishes it; when that fails, freeing still succeeds and leaves no
// half-written file.
TEST_F(TextFiles, ADeviceFreedDuringItsJobFinishesItOrDropsItQuietly) {
    auto pages = MakePages({{{1, 1, "kept"}}}, true);
    // Resetting the pointer in the middle of the job frees the device. That must complete the job,
    // so "kept" replaces the earlier content of job.txt.
    auto finished = NewDevice(ftComma);
    finished->StartJob();
    finished->WritePage(*pages.front());
    finished.reset();
    EXPECT_EQ(ReadFile(Path("job.txt")), QByteArray("kept"));

    auto device = NewDevice(ftComma);
    // A separate name keeps this half of the test away from the job.txt just written.
    device->SetFileName(Path("blocked.txt"));
    device->StartJob();
    device->WritePage(*pages.front());
    // A folder where the file is to go makes the finishing rename fail.
    ASSERT_TRUE(QDir(folder_.path()).mkpath("blocked.txt/inside"));
    // release() gives up the pointer's ownership so that FreeObject frees the device once. The
    // failed finish must neither throw out of the free nor leave any file behind. The directory
    // blocked.txt is not counted, since the listing asks for files only.
    EXPECT_NO_THROW(reportengine::EngineObject::FreeObject(device.release()));
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList({"job.txt"}));
}

TEST_F(TextFiles, TheProducerExportsTheSavedTextsThroughTheReportsHandler) {
    Form form = NewForm();
    TppReport* report = BuildSampleReport(form.get(), AddPipeline(form.get(), 60));
    auto* detail = dynamic_cast<TppDetailBand*>(form->FindComponent(QStringLiteral("ppDetailBand1")));
    ASSERT_NE(detail, nullptr);
    // Only a saved band with saved texts reaches the text file. Here that is the detail band and
    // its two database texts.
    detail->SetSave(true);
    for (const char* name : {"ppNoText", "ppNameText"}) {
        auto* text = dynamic_cast<TppDBText*>(form->FindComponent(QLatin1String(name)));
        ASSERT_NE(text, nullptr) << name;
        text->SetSave(true);
    }
    report->SetDeviceType(QStringLiteral("TextFile"));
    report->SetTextFileType(ftTab);
    report->SetTextFileName(Path("clients.txt"));
    // The report's handler sees every sender. It changes the text only when the sender is a text
    // file device, which is where the capitals in the expected lines come from.
    report->OnSaveText = [](reportengine::EngineObject* sender, QString& text) {
        if (dynamic_cast<TppTextFileDevice*>(sender)) text = text.toUpper();
    };
    reportengine::EnginePtr<TppTextFileDevice> device(
        dynamic_cast<TppTextFileDevice*>(report->CreateFileDevice(nullptr)));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->FileName(), Path("clients.txt"));
    EXPECT_EQ(device->FileType(), ftTab);
    // Attaching the device to the report's publisher is what lets PrintToDevices reach it. It is
    // detached before the device is freed.
    device->SetPublisher(report->Publisher());
    report->PrintToDevices();
    device->SetPublisher(nullptr);
    QStringList expected;
    // One line per record, "No<tab>CLIENT No", with \r\n between lines and no line end after the
    // last.
    for (int i = 1; i <= 60; ++i) expected << QStringLiteral("%1\tCLIENT %1").arg(i);
    EXPECT_EQ(ReadFile(Path("clients.txt")), expected.join(QStringLiteral("\r\n")).toUtf8());
}

// A report without data prints no page and cancels its job, yet each file device leaves the file of a job without
// pages in place of the previous one: an empty text file, or an archive holding only its data offset.
TEST_F(TextFiles, AReportWithoutDataLeavesTheFileOfAJobWithoutPages) {
    const struct {
        const char* deviceType;
        QByteArray expected;
    } cases[] = {
        {"TextFile", QByteArray()}, {"ReportTextFile", QByteArray()}, {"ArchiveFile", QByteArray("\x04\0\0\0", 4)}};
    for (const auto& c : cases) {
        Form form = NewForm();
        TppReport* report = BuildSampleReport(form.get(), AddPipeline(form.get(), 0));
        // A precondition: with no data the report is expected to take its blank-page behaviour,
        // and the test relies on that path cancelling the job.
        ASSERT_TRUE(report->NoDataBehaviors().Contains(ndBlankPage));
        report->SetDeviceType(QLatin1String(c.deviceType));
        report->SetTextFileName(Path("nodata.txt"));
        report->SetArchiveFileName(Path("nodata.txt"));
        QFile previous(Path("nodata.txt"));
        // Writes "old" first, so that an unchanged file and the empty file of a job without pages
        // can be told apart.
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly) && previous.write("old") == 3);
        previous.close();
        reportengine::EnginePtr<TppFileDevice> device(dynamic_cast<TppFileDevice*>(report->CreateFileDevice(nullptr)));
        ASSERT_NE(device, nullptr) << c.deviceType;
        device->SetPublisher(report->Publisher());
        report->PrintToDevices();
        device->SetPublisher(nullptr);
        EXPECT_TRUE(device->JobCancelled()) << c.deviceType;
        EXPECT_TRUE(QFile::exists(Path("nodata.txt"))) << c.deviceType;
        EXPECT_EQ(ReadFile(Path("nodata.txt")), c.expected) << c.deviceType;
        // Only nodata.txt may remain, with no leftover file from the cancelled job.
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList({"nodata.txt"})) << c.deviceType;
    }
}

TEST_F(TextFiles, ThePrintDialogIsOfferedEveryRegisteredFileDevice) {
    Form form = NewForm();
    TppReport* report = BuildSampleReport(form.get(), AddPipeline(form.get(), 1));
    QStringList offered;
    for (const auto& type : report->FileDeviceTypes())
        offered << QStringList{type.deviceName, type.description, type.defaultExtension, type.fileFilter,
                               type.archive ? "archive" : "file"}
                       .join(u'|');
    EXPECT_TRUE(offered.contains("TextFile|Text File|txt|Text files|*.TXT|All files|*.*|file"))
        << offered.join(u'\n').toStdString();
    EXPECT_TRUE(offered.contains("ReportTextFile|Report Emulation Text File|txt|Text files|*.TXT|All files|*.*|file"));
    EXPECT_TRUE(offered.contains("ArchiveFile|Archive File|raf|Archive files|*.RAF|All files|*.*|archive"));
    // The screen device is not a file device and must not be offered.
    EXPECT_EQ(offered.filter(QStringLiteral("Screen")), QStringList());

    report->SetDeviceType(QStringLiteral("ReportTextFile"));
    // Choosing the report emulation type must yield that device class from the same factory call.
    reportengine::EnginePtr<TppDevice> device(report->CreateFileDevice(nullptr));
    EXPECT_NE(dynamic_cast<TppReportTextFileDevice*>(device.get()), nullptr);
}
