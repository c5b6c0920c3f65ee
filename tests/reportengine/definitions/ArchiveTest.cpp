// The archive device: the index of page offsets and absolute page numbers in front of one component stream per
// page, the outline kept on the last page only, the "arc" page file gone after the job, and a job that fails or
// is cancelled leaving the previous archive as it was.
#include "DefinitionFixture.h"
#include "reportengine/core/ppBackgroundPrintSettings.h"
#include "reportengine/core/ppDrwCmdOutline.h"
#include "reportengine/core/ppFilDev.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// Reads a little-endian 32-bit integer, or -1 when fewer than four bytes remain, so a short
// archive yields no index entries.
qint32 IntAt(const QByteArray& bytes, qsizetype offset) {
    return offset + 4 <= bytes.size() ? qFromLittleEndian<qint32>(bytes.constData() + offset) : -1;
}

// The index of an archive: each page's offset in the data area and its absolute page number.
struct ArchiveIndex {
    // The default of -1 stays when the archive is shorter than four bytes.
    qint32 dataOffset = -1;
    std::vector<std::pair<qint32, qint32>> entries;
};

// The first four bytes give where the data area starts; the 8-byte pairs of offset and page number
// fill the bytes from 4 up to it, so a data offset of 4 means no pages.
ArchiveIndex IndexOf(const QByteArray& archive) {
    ArchiveIndex index;
    index.dataOffset = IntAt(archive, 0);
    for (qsizetype at = 4; at + 8 <= index.dataOffset; at += 8)
        index.entries.emplace_back(IntAt(archive, at), IntAt(archive, at + 4));
    return index;
}

// A print dialog that only carries the choices a test sets.
class ChoosingPrintDialog : public TppCustomPrintDialog {
    REPORTENGINE_CLASS(ChoosingPrintDialog)
public:
    using TppCustomPrintDialog::TppCustomPrintDialog;
    // Hands out its own settings; the other overrides do nothing, and ShowModal returns 1 without
    // showing anything.
    TppBackgroundPrintSettings& GetBackgroundPrintSettings() override { return *settings; }
    void SetBackgroundPrinting(bool) override {}
    void AssignBackgroundPrintSettings(TppBackgroundPrintSettings*) override {}
    void InitDialog() override {}
    void Show() override {}
    int ShowModal() override { return 1; }
    void Close() override {}
    void SetModalResult(int) override {}
    // The page request the test fills in and installs with SetPageRequest.
    reportengine::EnginePtr<TppPageRequest> range{new TppPageRequest};
    reportengine::EnginePtr<TppBackgroundPrintSettings> settings{new TppBackgroundPrintSettings};

protected:
    // The protected destructor keeps it from being deleted directly, so instances live in
    // EnginePtr.
    ~ChoosingPrintDialog() override = default;
};

// Its class record has TppCustomPrintDialog's record as the parent.
const reportengine::EngineClass& ChoosingPrintDialog::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("ChoosingPrintDialog"),
                                               &TppCustomPrintDialog::StaticClass());
    return cls;
}

}  // namespace

class Archives : public DefinitionFixture {
protected:
    void SetUp() override {
        DefinitionFixture::SetUp();
        ASSERT_TRUE(folder_.isValid() && temp_.isValid());
        // The page files go to a folder of this test's own, so that they can be counted.
        savedTemp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp_.path().toLocal8Bit());
        // A sample report over 150 records, sent to the archive device with its file in folder_,
        // apart from the page files in temp_.
        report_ = BuildSampleReport(form_.get(), AddPipeline(form_.get(), 150));
        report_->SetDeviceType(QStringLiteral("ArchiveFile"));
        report_->SetArchiveFileName(Path("job.raf"));
    }
    void TearDown() override {
        qputenv("TMPDIR", savedTemp_);
        DefinitionFixture::TearDown();
    }
    QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    QStringList PageFiles() const { return QDir(temp_.path()).entryList({QStringLiteral("arc*")}, QDir::Files); }
    // The producer's archive device on the report's publisher.
    reportengine::EnginePtr<TppArchiveDevice> NewDevice() {
        reportengine::EnginePtr<TppArchiveDevice> device(
            dynamic_cast<TppArchiveDevice*>(report_->CreateFileDevice(nullptr)));
        EXPECT_NE(device, nullptr);
        return device;
    }

    QTemporaryDir folder_;
    QTemporaryDir temp_;
    QByteArray savedTemp_;
    Form form_ = NewForm();
    TppReport* report_ = nullptr;
};

TEST_F(Archives, EachPageFollowsTheIndexAsItsOwnStream) {
    auto device = NewDevice();
    ASSERT_EQ(device->FileName(), Path("job.raf"));
    EXPECT_EQ(device->DeviceName(), QStringLiteral("ArchiveFile"));
    // Attached to the publisher, the device receives the pages that PrintToDevices produces, and
    // it is detached again at the end.
    device->SetPublisher(report_->Publisher());
    report_->PrintToDevices();
    const QByteArray archive = ReadFile(Path("job.raf"));
    const ArchiveIndex index = IndexOf(archive);
    const int pages = report_->GetAbsolutePageCount();
    ASSERT_GE(pages, 5);
    ASSERT_EQ(int(index.entries.size()), pages);
    // Four bytes for the data offset plus eight per page: with 5 pages the data starts at 44.
    EXPECT_EQ(index.dataOffset, 4 + 8 * pages);
    for (int i = 0; i < pages; ++i) {
        const auto [offset, pageNo] = index.entries[size_t(i)];
        EXPECT_EQ(pageNo, i + 1);
        // Offsets count from the data area, and each page's stream opens with the "TPF0"
        // signature.
        EXPECT_EQ(archive.mid(index.dataOffset + offset, 4), QByteArray("TPF0")) << i;
        if (i > 0) {
            EXPECT_GT(offset, index.entries[size_t(i) - 1].first);
        }
    }
    EXPECT_EQ(index.entries[0].first, 0);
    // The page file in the temporary folder is removed once the job ends.
    EXPECT_TRUE(PageFiles().isEmpty()) << PageFiles().join(u' ').toStdString();
    device->SetPublisher(nullptr);
}

TEST_F(Archives, APageRangeRecordsItsAbsolutePageNumbers) {
    auto device = NewDevice();
    // Only pages 3 to 5 are printed: the data offset is 4 + 3 × 8 = 28, and the entries keep the
    // absolute numbers 3, 4 and 5, not 1 to 3.
    device->PageRequest().SetPageSetting(psPageList);
    TStringList wanted;
    for (const char* page : {"3", "4", "5"}) wanted.Add(QLatin1String(page));
    device->PageRequest().SetPageList(wanted);
    device->SetPublisher(report_->Publisher());
    report_->PrintToDevices();
    const ArchiveIndex index = IndexOf(ReadFile(Path("job.raf")));
    EXPECT_EQ(index.dataOffset, 28);
    std::vector<qint32> numbers;
    for (const auto& entry : index.entries) numbers.push_back(entry.second);
    EXPECT_EQ(numbers, (std::vector<qint32>{3, 4, 5}));
    device->SetPublisher(nullptr);
}

TEST_F(Archives, TheOutlineStaysOnTheLastPageOnlyAndTheReceivedPagesKeepTheirs) {
    auto device = NewDevice();
    std::vector<reportengine::EnginePtr<TppPage>> pages;
    for (int i = 1; i <= 3; ++i) {
        pages.emplace_back(new TppPage(nullptr));
        pages.back()->AbsolutePageNo = i;
        // Each page carries one outline command, but only the third is marked as the last page.
        pages.back()->LastPage = i == 3;
        (new TppOutlineDrawCommand(pages.back().get()))->SetPage(pages.back().get());
    }
    device->StartJob();
    for (auto& page : pages) device->WritePage(*page);
    device->EndJob();
    const QByteArray archive = ReadFile(Path("job.raf"));
    const ArchiveIndex index = IndexOf(archive);
    ASSERT_EQ(index.entries.size(), 3u);
    EXPECT_EQ(index.dataOffset, 28);
    for (size_t i = 0; i < 3; ++i) {
        const qsizetype start = index.dataOffset + index.entries[i].first;
        // A page's stream runs from its offset to the next page's offset, or to the end of the
        // archive for the last page.
        const qsizetype end = i + 1 < 3 ? index.dataOffset + index.entries[i + 1].first : archive.size();
        EXPECT_EQ(archive.mid(start, end - start).contains("TppOutlineDrawCommand"), i == 2) << i;
        // Each page passed in still holds its command after writing, so the outline is dropped
        // from what is written and not from the page itself.
        EXPECT_EQ(pages[i]->GetDrawCommandCount(), 1);
    }
}

TEST_F(Archives, AJobWithoutPagesWritesOnlyTheDataOffset) {
    auto device = NewDevice();
    device->StartJob();
    device->EndJob();
    // An empty job writes only the data offset 4 as a little-endian integer.
    EXPECT_EQ(ReadFile(Path("job.raf")), QByteArray("\x04\0\0\0", 4));
    EXPECT_TRUE(PageFiles().isEmpty());
}

TEST_F(Archives, ACancelledJobLeavesThePreviousArchiveAndNoFileBehind) {
    {
        auto device = NewDevice();
        device->SetPublisher(report_->Publisher());
        report_->PrintToDevices();
        device->SetPublisher(nullptr);
    }
    // A complete archive from a first job is what the cancelled job must leave untouched.
    const QByteArray previous = ReadFile(Path("job.raf"));
    ASSERT_FALSE(previous.isEmpty());
    report_->SetPageLimit(1);
    auto device = NewDevice();
    device->StartJob();
    reportengine::EnginePtr<TppPage> page(new TppPage(nullptr));
    page->AbsolutePageNo = 1;
    device->WritePage(*page);
    // Cancelling after one written page leaves the old bytes, no other file next to the archive,
    // and no page file.
    device->Cancel();
    EXPECT_EQ(ReadFile(Path("job.raf")), previous);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList({"job.raf"}));
    EXPECT_TRUE(PageFiles().isEmpty());
}

TEST_F(Archives, TheProducerMakesAnArchiveDeviceForTheArchiveChoiceOnly) {
    const struct {
        const char* deviceType;
        bool dialog;
        bool toArchive;
        const char* fileName;
    } cases[] = {{"ArchiveFile", false, false, "job.raf"},
                 {"Screen", false, false, nullptr},
                 {"Printer", true, true, "chosen.raf"},
                 {"ArchiveFile", true, false, nullptr}};
    for (const auto& c : cases) {
        report_->SetDeviceType(QLatin1String(c.deviceType));
        reportengine::EnginePtr<ChoosingPrintDialog> dialog(new ChoosingPrintDialog(nullptr));
        dialog->PrintToArchive = c.toArchive;
        dialog->DeviceType = QLatin1String(c.deviceType);
        dialog->ArchiveFileName = Path("chosen.raf");
        dialog->range->SetPageSetting(psPageList);
        dialog->SetPageRequest(dialog->range.get());
        reportengine::EnginePtr<TppDevice> device(report_->CreateFileDevice(c.dialog ? dialog.get() : nullptr));
        auto* archive = dynamic_cast<TppArchiveDevice*>(device.get());
        EXPECT_EQ(archive != nullptr, c.fileName != nullptr) << c.deviceType << c.dialog;
        if (!archive || !c.fileName) continue;
        EXPECT_EQ(archive->FileName(), Path(QLatin1String(c.fileName)));
        // With a dialog, the device takes the dialog's page request; without one, it prints all
        // pages.
        EXPECT_EQ(archive->PageRequest().PageSetting(), c.dialog ? psPageList : psAll);
    }
}

TEST_F(Archives, AnArchiveThatCannotBeCreatedRaisesThePrintError) {
    // The folder does not exist, so the archive cannot be opened.
    report_->SetArchiveFileName(Path("missing/job.raf"));
    auto device = NewDevice();
    try {
        device->StartJob();
        // Reached only if StartJob returned without raising.
        ADD_FAILURE() << "a job started without its file";
    } catch (const EPrintError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Unable to open file: %1.").arg(Path("missing/job.raf")));
    }
    // A job that could not start leaves no page file behind.
    EXPECT_TRUE(PageFiles().isEmpty());
}
