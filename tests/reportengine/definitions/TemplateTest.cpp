// Report templates: probing for the stream in a file, the load errors, a definition loaded back into the form
// that holds the report, the read-error dialog, saving whole, database records, broken templates, and templates
// that lack a component the form's code holds.
#include "DefinitionFixture.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/ComponentStreamText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/sql/Connection.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppDBPipe.h"
#include "reportengine/core/ppParameter.h"
#include "reportengine/core/ppTemplate.h"
#include "reportengine/support/ScopedFormClass.h"
#include "reportengine/support/TemplateText.h"
#include "support/SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <random>

namespace {

// An ASSERT here only leaves this helper, so the calling test continues even if the file could not
// be opened.
void WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The error dialog as the registry gives it, answering with the result the test chose.
class ScriptedErrorDialog : public TppCustomTemplateErrorDialog {
    REPORTENGINE_CLASS(ScriptedErrorDialog)
public:
    using TppCustomTemplateErrorDialog::TppCustomTemplateErrorDialog;
    QString Message() const override { return message_; }
    void SetMessage(const QString& value) override { message_ = value; }
    void Show() override {}
    // Records each message shown and answers with the shared result. The tests count the messages
    // per load.
    int ShowModal() override {
        messages << message_;
        return answer;
    }
    void Close() override {}
    void SetModalResult(int) override {}

    // Static because the loader creates the dialog itself through the class registry, so the test
    // can only reach it through shared state. The table in the ignore-all test shows 8 asking once
    // per load, 5 asking once per error, and 2 stopping the load.
    static inline int answer = 5;
    static inline QStringList messages;

protected:
    ~ScriptedErrorDialog() override = default;

private:
    QString message_;
};

// Registered once, as a creatable class derived from the base error dialog, so it can stand in for
// that class when the registry is asked for one.
const reportengine::EngineClass& ScriptedErrorDialog::StaticClass() {
    static const reportengine::EngineClass& cls = []() -> const reportengine::EngineClass& {
        static reportengine::EngineClass info(QStringLiteral("ScriptedErrorDialog"),
                                              &TppCustomTemplateErrorDialog::StaticClass());
        reportengine::ClassBuilder<ScriptedErrorDialog>(info).Creatable();
        return info;
    }();
    return cls;
}

}  // namespace

// Each test starts from a form holding an 8-record pipeline and the sample report, with its
// generated pages kept as the reference. Every load is checked against those pages.
class Templates : public DefinitionFixture {
protected:
    void SetUp() override {
        DefinitionFixture::SetUp();
        ASSERT_TRUE(folder_.isValid());
        pipeline_ = AddPipeline(form_.get(), 8);
        report_ = BuildSampleReport(form_.get(), pipeline_);
        original_ = Generate(report_);
    }
    QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    // The report's definition in a file of that format.
    QString Save(const QString& name, TppFormatType format) {
        TppReportTemplate* plate = report_->Template();
        plate->SetFileName(Path(name));
        plate->Format = format;
        plate->SaveToFile();
        return Path(name);
    }
    // A zero offset by default, meaning the stream is expected at the start of the file.
    void Load(const QString& fileName, TppFormatType format = ftBinary, int offset = 0) {
        TppReportTemplate* plate = report_->Template();
        plate->SetFileName(fileName);
        plate->Format = format;
        plate->Offset = offset;
        plate->LoadFromFile();
    }
    static std::string Pages(const QStringList& pages) { return pages.join(u'\n').toStdString(); }

    QTemporaryDir folder_;
    Form form_ = NewForm();
    TppJITPipeline* pipeline_ = nullptr;
    TppReport* report_ = nullptr;
    QStringList original_;
};

// The loader looks at the start of the file and reads whatever format it finds there, whatever
// Format says. Each file is loaded with the other format named and still reproduces the original
// pages.
TEST_F(Templates, TheFormatFoundAtTheStartWinsOverTheOneSet) {
    const QString binary = Save("binary.rtm", ftBinary);
    const QString text = Save("text.rtm", ftASCII);
    EXPECT_TRUE(ReadFile(binary).startsWith("TPF0"));
    // The binary form ends the component list with a zero byte; the text form has none.
    EXPECT_TRUE(ReadFile(binary).endsWith(QByteArray("\0\0", 2)));
    EXPECT_TRUE(ReadFile(text).startsWith("object ppReport1: TppReport\r\n"));
    EXPECT_TRUE(ReadFile(text).endsWith("end\r\n"));
    // The template's own settings travel with the definition.
    EXPECT_TRUE(ReadFile(text).contains(
        QByteArray("  Template.FileName = '" + text.toUtf8() + "'\r\n  Template.Format = ftASCII\r\n")));

    const struct {
        QString file;
        TppFormatType said;
        TppFormatType found;
    } cases[] = {{text, ftBinary, ftASCII}, {binary, ftASCII, ftBinary}};
    for (const auto& c : cases) {
        Load(c.file, c.said);
        // The template keeps its own settings; what was found shows while the stream is read.
        EXPECT_EQ(report_->Template()->Format, c.said);
        // Loading replaces the definition of the existing report; no second report is added to the
        // form.
        EXPECT_EQ(ReportCount(form_.get()), 1);
        EXPECT_EQ(Pages(Generate(report_)), Pages(original_)) << c.file.toStdString();
    }
}

// A file whose first four bytes give, little-endian, the position of the template behind other
// data loads from that position. Saving with Offset 100 writes 100 zero bytes before the
// signature.
TEST_F(Templates, ATemplateBehindOtherDataIsFoundThroughTheOffsetInItsFirstBytes) {
    QByteArray bytes(100, 'x');
    // Only the first four bytes of the 100-byte block are overwritten; the rest stays 'x' filler
    // the reader must skip.
    qToLittleEndian<qint32>(100, bytes.data());
    const QString file = Path("offset.rtm");
    WriteFile(file, bytes + ReadFile(Save("plain.rtm", ftBinary)));
    int offsetSeen = -1;
    report_->Template()->OnTemplateLoadEnd = [this, &offsetSeen](reportengine::EngineComponent*) {
        offsetSeen = report_->Template()->Offset;
    };
    Load(file);
    EXPECT_EQ(Pages(Generate(report_)), Pages(original_));
    // The handler runs at load end and sees Offset back at 0, so the offset found in the file was
    // never left in the template's settings.
    EXPECT_EQ(offsetSeen, 0) << "settings are put back before the load ends";

    // Found at 100 while reading: a template saved with that offset is preceded by 100 bytes.
    report_->Template()->OnTemplateLoadEnd = nullptr;
    report_->Template()->Offset = 100;
    report_->Template()->SetFileName(Path("saved-at-100.rtm"));
    report_->Template()->SaveToFile();
    const QByteArray saved = ReadFile(Path("saved-at-100.rtm"));
    EXPECT_EQ(saved.left(100), QByteArray(100, '\0'));
    EXPECT_EQ(saved.mid(100, 4), QByteArray("TPF0"));
}

// A missing file and a file without a valid signature raise different error types with fixed
// messages. Neither changes the report's pages.
TEST_F(Templates, LoadErrorsNameWhatIsWrongAndLeaveTheReportAsItWas) {
    const QString garbage = Path("garbage.rtm");
    WriteFile(garbage, QByteArray(64, '\x7f'));
    const QString missing = Path("missing.rtm");
    try {
        Load(missing);
        ADD_FAILURE() << "missing file loaded";
    } catch (const ETemplateLoadError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("File not found: ") + missing);
    }
    try {
        Load(garbage);
        ADD_FAILURE() << "garbage loaded";
    } catch (const EInvalidTemplateError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Invalid Template Format"));
    }
    EXPECT_EQ(Pages(Generate(report_)), Pages(original_));
}

// A file past the bound is refused by its size, before it is read into memory; smaller ones load as before.
TEST_F(Templates, AFileFarLargerThanAnyDefinitionIsRefusedUnread) {
    const QString huge = Path("huge.rtm");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write("TPF0") == 4);
        // One byte past 256 MiB, that is 268435457 bytes, with a valid signature at the front, so
        // only the size can cause the refusal.
        ASSERT_TRUE(file.resize((qint64(256) << 20) + 1));  // sparse: takes no room on the disk
    }
    try {
        Load(huge);
        ADD_FAILURE() << "a huge file was read";
    } catch (const ETemplateLoadError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("The file %1 is too large to be a report template.").arg(huge));
    }
    // The refused load adds no report and leaves the pages unchanged.
    EXPECT_EQ(ReportCount(form_.get()), 1);
    EXPECT_EQ(Pages(Generate(report_)), Pages(original_));
}

// The first load fills an emptied report whose components the form no longer holds, so new
// components are added under their saved names. The second load reads each band, group and
// component into the one the form already holds by that name, keeping pointers and handlers and
// adding nothing.
TEST_F(Templates, LoadingIntoTheFormThatHoldsTheReportRenamesTheReadReportAndReadsIntoTheComponentsItHolds) {
    const QString file = Save("sample.rtm", ftASCII);
    // Emptying the report means the pages afterwards can only come from the file.
    report_->FreeBandsAndGroups();
    // Set so the test can see that a completed load clears it.
    report_->SetModified(true);
    const int components = form_->ComponentCount();
    QStringList renamed;
    // Collects, when the load ends, every communicator the reader had to rename to avoid a name
    // clash.
    report_->Template()->OnTemplateLoadEnd = [this, &renamed](reportengine::EngineComponent*) {
        for (int i = 0; i < form_->ComponentCount(); ++i)
            if (auto* communicator = dynamic_cast<TppCommunicator*>(form_->Components(i));
                communicator && communicator->NameChangedOnLoad)
                renamed << communicator->Name();
    };
    Load(file, ftASCII);
    EXPECT_EQ(ReportCount(form_.get()), 1);
    EXPECT_EQ(form_->FindComponent(QStringLiteral("ppReport1")), report_);
    EXPECT_GT(form_->ComponentCount(), components);
    // The sample report's five bands come back from the file.
    EXPECT_EQ(report_->GetBandCount(), 5);
    EXPECT_FALSE(report_->Modified());
    EXPECT_EQ(Pages(Generate(report_)), Pages(original_));
    // The components read keep their names: the form no longer held them.
    EXPECT_FALSE(renamed.contains(QStringLiteral("ppTitleLabel")));

    // Loaded again, every band, group and component of the definition is read into the one the form holds under
    // its name: references to them and the handlers set in code stay, and none is renamed.
    renamed.clear();
    reportengine::EngineComponent* titleLabel = form_->FindComponent(QStringLiteral("ppTitleLabel"));
    reportengine::EngineComponent* group = form_->FindComponent(QStringLiteral("ppGroup1"));
    auto* detail = dynamic_cast<TppBand*>(form_->FindComponent(QStringLiteral("ppDetailBand1")));
    ASSERT_NE(detail, nullptr);
    int beforePrints = 0;
    // A handler set in code. It can only fire on the next generation if the second load reuses
    // this band object.
    detail->BeforePrint = [&beforePrints](reportengine::EngineObject*) { ++beforePrints; };
    const int held = form_->ComponentCount();
    Load(file, ftASCII);
    EXPECT_TRUE(renamed.isEmpty()) << renamed.join(u' ').toStdString();
    EXPECT_EQ(form_->FindComponent(QStringLiteral("ppTitleLabel")), titleLabel);
    EXPECT_EQ(form_->FindComponent(QStringLiteral("ppGroup1")), group);
    EXPECT_EQ(form_->FindComponent(QStringLiteral("ppDetailBand1")), detail);
    // No component is added on the second load, so nothing was created beside the held ones.
    EXPECT_EQ(form_->ComponentCount(), held);
    EXPECT_EQ(ReportCount(form_.get()), 1);
    EXPECT_EQ(Pages(Generate(report_)), Pages(original_));
    EXPECT_GT(beforePrints, 0) << "the handler set in code stays with the band";
    EXPECT_EQ(Pages(Generate(report_)), Pages(original_));
}

// A report read with SaveAsTemplate and a template file name takes its bands from that file while
// being read. A template load while the report is printing leaves the emptied report without
// bands.
TEST_F(Templates, AReportSavedAsTemplateTakesItsDefinitionFromTheTemplateWhenLoadedButNotWhilePrinting) {
    const QString file = Save("layout.rtm", ftBinary);
    Form fresh = NewForm();
    AddPipeline(fresh.get(), 8);
    const QByteArray text = "object ppReport1: TppReport\r\n  SaveAsTemplate = True\r\n  Template.FileName = '" +
                            file.toUtf8() + "'\r\nend\r\n";
    TMemoryStream stream;
    const QByteArray binary = ObjectTextToBinary(text);
    stream.WriteBuffer(binary.constData(), binary.size());
    stream.SetPosition(0);
    auto* loaded =
        dynamic_cast<TppReport*>(reportengine::ComponentReader(stream, fresh.get()).ReadRootComponent(nullptr));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(ReportCount(fresh.get()), 1);
    EXPECT_EQ(loaded->Template()->FileName(), file);
    EXPECT_EQ(Pages(Generate(loaded)), Pages(original_));

    report_->FreeBandsAndGroups();
    // The printing flag is set only around this load so that later generation is unaffected.
    report_->SetPrinting(true);
    Load(file);
    report_->SetPrinting(false);
    EXPECT_EQ(report_->GetBandCount(), 0);
}

TEST_F(Templates, IgnoreAllHoldsForTheRestOfOneLoadAndCancelRestoresTheDefinition) {
    // Swaps the scripted dialog in for the error dialog class until the test ends.
    const ScopedFormClass errorDialog(TppCustomTemplateErrorDialog::StaticClass(), ScriptedErrorDialog::StaticClass());
    QByteArray text = ReadFile(Save("sample.rtm", ftASCII));
    // Two unknown properties in different components give two read errors in one load.
    text.replace("      Caption = 'Client list'\r\n", "      Caption = 'Client list'\r\n      Bogus = 1\r\n");
    text.replace("      DataField = 'Name'\r\n", "      DataField = 'Name'\r\n      Bogus = 2\r\n");
    const QString broken = Path("broken.rtm");
    WriteFile(broken, text);

    const struct {
        int answer;
        int shownPerLoad;
        bool loads;
    } cases[] = {{8, 1, true}, {5, 2, true}, {2, 1, false}};
    for (const auto& c : cases) {
        ScriptedErrorDialog::answer = c.answer;
        // Each answer is tried on two loads, so ignore-all must not carry over from one load into
        // the next.
        for (int load = 0; load < 2; ++load) {
            ScriptedErrorDialog::messages.clear();
            bool loaded = true;
            try {
                Load(broken, ftASCII);
            } catch (const Exception&) {
                loaded = false;
            }
            EXPECT_EQ(loaded, c.loads) << c.answer;
            EXPECT_EQ(ScriptedErrorDialog::messages.size(), c.shownPerLoad) << c.answer;
            EXPECT_EQ(ReportCount(form_.get()), 1);
            // Whether the load succeeded or was cancelled, the pages stay the original ones: the
            // bogus properties change nothing, and a cancel puts the previous definition back.
            EXPECT_EQ(Pages(Generate(report_)), Pages(original_)) << c.answer;
        }
    }
    ASSERT_FALSE(ScriptedErrorDialog::messages.isEmpty());
    EXPECT_TRUE(ScriptedErrorDialog::messages.first().endsWith(QStringLiteral("\r\nIgnore the error and continue?")));
}

// A save whose stream handler throws leaves the old file byte for byte and no other file in the
// folder. A read-only file is refused with its own message and is not replaced.
TEST_F(Templates, AFailedSaveLeavesThePreviousFileAndAReadOnlyFileIsRefused) {
    const QString file = Save("kept.rtm", ftBinary);
    const QByteArray before = ReadFile(file);
    report_->Template()->OnTemplateSaveStream = [](TppTemplate*, TStream&) { throw EWriteError("disk full"); };
    // Changing a band height makes the new definition differ from the saved one, so an overwrite
    // would show in the bytes.
    report_->GetBands(0)->SetmmHeight(1000);
    EXPECT_THROW(report_->Template()->SaveToFile(), EWriteError);
    EXPECT_EQ(ReadFile(file), before);
    // Only the original file remains, so nothing written for the failed save is left beside it.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList({"kept.rtm"}));

    report_->Template()->OnTemplateSaveStream = nullptr;
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    try {
        report_->Template()->SaveToFile();
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const ETemplateSaveError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("File is read-only."));
    }
    EXPECT_EQ(ReadFile(file), before);
}

// Runs only where a small file system can be mounted on the folder. Once it is filled, the save
// must fail and leave the previous file and the filler as the only files.
TEST_F(Templates, AReallyFullDiskRefusesTheSaveAndLeavesThePreviousFile) {
    const QString folder = Path(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = Save(QStringLiteral("full/kept.rtm"), ftBinary);
    const QByteArray before = ReadFile(file);
    testing_env::SmallFileSystem disk(folder);
    if (!disk.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here";
    disk.Fill();
    report_->GetBands(0)->SetmmHeight(1000);
    EXPECT_ANY_THROW(report_->Template()->SaveToFile());
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"filler", "kept.rtm"}));
}

// Truncated binary and text files, a string length pointing past the end, and deeply nested
// unfinished objects must each raise. None may add a report or change the pages.
TEST_F(Templates, ABrokenTemplateRaisesAndLeavesTheReportAsItWas) {
    const QByteArray binary = ReadFile(Save("sample.rtm", ftBinary));
    const QByteArray text = ReadFile(Save("sample.txt", ftASCII));
    std::vector<std::pair<QByteArray, TppFormatType>> broken;
    for (qsizetype cut : {5, 20, 90, 300, 700}) broken.emplace_back(binary.left(cut), ftBinary);
    for (qsizetype cut : {10, 200, 900}) broken.emplace_back(text.left(cut), ftASCII);
    QByteArray huge = binary;
    // A string length far past the end of the stream.
    huge.replace(QByteArray("\x09ppReport1"), QByteArray("\xffppReport1"));
    broken.emplace_back(huge, ftBinary);
    QByteArray deep("TPF0");
    // Two hundred group entries follow one another with no closing marker, so the reader goes
    // deeper on each and the stream ends inside them.
    for (int i = 0; i < 200; ++i) deep += QByteArray("\x08TppGroup\x02g") + QByteArray::number(i).right(1) + '\0';
    broken.emplace_back(deep, ftBinary);
    const QString file = Path("broken.rtm");
    for (const auto& [bytes, format] : broken) {
        WriteFile(file, bytes);
        EXPECT_THROW(Load(file, format), Exception) << bytes.size();
        EXPECT_EQ(ReportCount(form_.get()), 1);
        EXPECT_EQ(Pages(Generate(report_)), Pages(original_)) << bytes.size();
    }
}

// Three hundred files with one to four random bytes changed, alternating binary and text. The
// fixed seed makes every run see the same files. A load may fail, but the report must still be
// whole afterwards.
TEST_F(Templates, MutatedTemplatesLoadOrRaiseAndNeverTakeTheReportApart) {
    const QByteArray binary = ReadFile(Save("sample.rtm", ftBinary));
    const QByteArray text = ReadFile(Save("sample.txt", ftASCII));
    std::mt19937 random(70);
    const QString file = Path("mutant.rtm");
    for (int round = 0; round < 300; ++round) {
        QByteArray mutant = round % 2 ? text : binary;
        const int changes = 1 + int(random() % 4);
        for (int i = 0; i < changes; ++i) {
            // Past the signature, which probing alone would refuse.
            const auto at = qsizetype(6 + random() % quint32(mutant.size() - 6));
            mutant[at] = char(random() % 256);
        }
        WriteFile(file, mutant);
        try {
            // The format named matches the source of the mutant, so a failure comes from the
            // damaged bytes rather than from the format setting.
            Load(file, round % 2 ? ftASCII : ftBinary);
        } catch (const Exception&) {
        }
        // The invariants checked after each round: one report, at least one band, and every band
        // pointing back at that report.
        ASSERT_EQ(ReportCount(form_.get()), 1) << round;
        ASSERT_GE(report_->GetBandCount(), 1) << round;
        for (int i = 0; i < report_->GetBandCount(); ++i) ASSERT_EQ(report_->GetBands(i)->Report(), report_) << round;
    }
}

// A form whose code holds the components of its report refuses a template that lacks one of them, or has it as
// another class, and keeps its report as it was; a form whose code holds none takes the definition as it is.
TEST_F(Templates, ATemplateLackingAComponentTheCodeHoldsIsRefusedAndTheReportKept) {
    using reportengine::testing::WithObjectClass;
    using reportengine::testing::WithoutObject;
    const QByteArray text = ReadFile(Save("sample.txt", ftASCII));
    const QString file = Path("edited.txt");
    // With the flag on, each component the report holds must appear in the template under the same
    // name and class.
    report_->Template()->DefinitionHeldByCode = true;
    const std::pair<QByteArray, QString> refused[] = {
        {WithoutObject(text, "ppNoText"), "no TppDBText named \"ppNoText\""},
        // The group's header band with the text in it.
        {WithoutObject(text, "GroupHeaderBand1"), "no TppGroupHeaderBand named \"GroupHeaderBand1\""},
        {WithObjectClass(text, "ppShape1", "TppShape", "TppLine"), "no TppShape named \"ppShape1\""}};
    for (const auto& [edited, named] : refused) {
        SCOPED_TRACE(named.toStdString());
        WriteFile(file, edited);
        QString refusal;
        try {
            Load(file, ftASCII);
        } catch (const ETemplateLoadError& error) {
            refusal = error.Message();
        }
        EXPECT_TRUE(refusal.startsWith(QLatin1String("The template cannot be used for this report: it has ")))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(named)) << refusal.toStdString();
        EXPECT_EQ(Pages(Generate(report_)), Pages(original_));
    }
    // The unedited file still loads, so the earlier refusals came from the edits alone.
    Load(Path("sample.txt"), ftASCII);
    EXPECT_EQ(Pages(Generate(report_)), Pages(original_));

    // With the flag off, the same edited template loads, and the removed component is gone from
    // the form.
    report_->Template()->DefinitionHeldByCode = false;
    WriteFile(file, WithoutObject(text, "ppNoText"));
    Load(file, ftASCII);
    EXPECT_EQ(form_->FindComponent(QStringLiteral("ppNoText")), nullptr);
    EXPECT_NE(form_->FindComponent(QStringLiteral("ppNameText")), nullptr);
}

// New leaves only a default detail band, keeps the pipeline the old detail band had, drops the
// groups, the title band and the parameters, and clears the file name.
TEST_F(Templates, NewStartsFromTheDefaultBandsWithTheDetailsPipelineAndNoParameters) {
    auto* detail = dynamic_cast<TppDetailBand*>(report_->GetBand(TppBandType::Detail));
    ASSERT_NE(detail, nullptr);
    // A second pipeline, so the test can tell that the new detail band took the old band's
    // pipeline rather than the report's.
    auto* details = Named(new TppJITPipeline(form_.get()), "plDetails");
    detail->SetDataPipeline(details);
    report_->Parameters()->Add(QStringLiteral("Client"), dtString, QStringLiteral("Acme"));
    TppReportTemplate* plate = report_->Template();
    plate->SetFileName(Path("old.rtm"));
    plate->New();
    EXPECT_EQ(report_->GetGroupCount(), 0);
    EXPECT_EQ(report_->GetBand(TppBandType::Title), nullptr);
    auto* created = dynamic_cast<TppDetailBand*>(report_->GetBand(TppBandType::Detail));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->DataPipeline(), details);
    EXPECT_FALSE(report_->HasParameters());
    EXPECT_TRUE(plate->FileName().isEmpty());
}

// Template properties and methods are reached by name through the registered description.
// Description shows the file name when saving to a file and the database name when saving to a
// database, and cannot be set.
TEST_F(Templates, TheDescriptionsSaveAndLoadByNameAndReachTheSettings) {
    TppReportTemplate* plate = report_->Template();
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(TppReportTemplate::StaticClass());
    ASSERT_EQ(description, &TraTppReportTemplateRTTI::Instance());
    EXPECT_TRUE(description->SetPropValue(plate, "FileName", Path("named.rtm")));
    EXPECT_TRUE(description->SetPropValue(plate, "Format", int(ftASCII)));
    QVariant value;
    ASSERT_TRUE(description->GetPropValue(plate, "Description", value));
    EXPECT_EQ(value.toString(), Path("named.rtm"));
    EXPECT_FALSE(description->SetPropValue(plate, "Description", QStringLiteral("other")));
    ASSERT_TRUE(description->GetPropValue(plate, "Report", value));
    EXPECT_EQ(value.value<reportengine::EngineObject*>(), report_);

    TraPropRec rec;
    // The name is looked up in lower case and still found, so property names match regardless of
    // case.
    ASSERT_TRUE(description->GetPropRec(TppReportTemplate::StaticClass(), "savetofile", rec));
    EXPECT_EQ(rec.DataType, reportengine::DataCode::Method);
    TraParamList none;
    ASSERT_TRUE(description->CallMethod(plate, "SaveToFile", none));
    // Format was set to ASCII through the description, so the saved file begins with the text
    // form.
    EXPECT_TRUE(ReadFile(Path("named.rtm")).startsWith("object"));
    report_->FreeBandsAndGroups();
    ASSERT_TRUE(description->CallMethod(plate, "LoadFromFile", none));
    EXPECT_EQ(Pages(Generate(report_)), Pages(original_));
    ASSERT_TRUE(description->GetPropValue(plate, "ReadOnly", value));
    EXPECT_FALSE(value.toBool());

    const TraRTTI* settings = TraRTTIClassRegistry::FindRTTIClass(TppTemplateDBSettings::StaticClass());
    ASSERT_EQ(settings, &TraTppTemplateDBSettingsRTTI::Instance());
    EXPECT_TRUE(settings->SetPropValue(plate->DatabaseSettings(), "Name", QStringLiteral("Daily")));
    EXPECT_TRUE(description->SetPropValue(plate, "SaveTo", int(stDatabase)));
    ASSERT_TRUE(description->GetPropValue(plate, "Description", value));
    EXPECT_EQ(value.toString(), "Daily");
}

// A table of templates in a new database, the report's template saving to it under the name "Daily".
class DatabaseTemplates : public Templates {
protected:
    // Creates a new database with the given table and opens it. It connects a query, data source
    // and pipeline over the table, and points the template at the TemplateName and Body fields
    // under the name "Daily".
    void Open(const char* createTable) {
        const QString database = Path("templates.tvd");
        sql::Connection::CreateDatabase({database, {}});
        connection_.ConnectionString = "Data Source=" + database;
        connection_.Open();
        connection_.Execute(QString::fromLatin1(createTable));
        query_.SetConnection(&connection_);
        query_.SQL.SetText("SELECT * FROM Templates");
        source_.SetDataSet(&query_);
        auto* table = Named(new TppDBPipeline(form_.get()), "plTemplates");
        table->SetDataSource(&source_);
        plate_ = report_->Template();
        plate_->SaveTo = stDatabase;
        settings_ = plate_->DatabaseSettings();
        settings_->SetDataPipeline(table);
        settings_->NameField = QStringLiteral("TemplateName");
        settings_->TemplateField = QStringLiteral("Body");
        settings_->SetName(QStringLiteral("Daily"));
    }
    // The names of the saved templates in the order they were inserted.
    QStringList SavedNames() {
        TADOQuery names;
        names.SetConnection(&connection_);
        names.SQL.SetText("SELECT TemplateName FROM Templates ORDER BY Seq");
        names.Open();
        QStringList saved;
        for (; !names.Eof(); names.Next()) saved << names.FieldByName("TemplateName").AsString();
        return saved;
    }

    TADOConnection connection_;
    TADOQuery query_;
    TDataSource source_;
    TppReportTemplate* plate_ = nullptr;
    TppTemplateDBSettings* settings_ = nullptr;
};

// A second save under the same name edits the existing record instead of inserting another. A name
// in other case loads that record; an unknown name and a text field each raise with their own
// message.
TEST_F(DatabaseTemplates, SavingToADatabaseRecordInsertsItOnceAndEditsItAfterwards) {
    Open("CREATE TABLE Templates (Seq COUNTER PRIMARY KEY, TemplateName TEXT(40), Body LONGBINARY, Title TEXT(40))");
    plate_->SaveTemplate();
    EXPECT_EQ(SavedNames(), QStringList({"Daily"}));
    report_->GetBands(0)->SetmmHeight(30000);
    const QStringList taller = Generate(report_);
    plate_->SaveTemplate();
    EXPECT_EQ(SavedNames(), QStringList({"Daily"}));

    report_->FreeBandsAndGroups();
    // "daily" finds the record saved as "Daily", so the name lookup ignores case.
    settings_->SetName(QStringLiteral("daily"));
    plate_->LoadTemplate();
    EXPECT_EQ(Pages(Generate(report_)), Pages(taller));

    settings_->SetName(QStringLiteral("Weekly"));
    try {
        plate_->LoadTemplate();
        ADD_FAILURE() << "a missing record loaded";
    } catch (const ETemplateLoadError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Record not found: Weekly"));
    }
    settings_->TemplateField = QStringLiteral("Title");
    try {
        plate_->SaveTemplate();
        ADD_FAILURE() << "a template went into a text field";
    } catch (const ETemplateSaveError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot store a template to a field of this type."));
    }
}

// A memo field holds a template of either format as text; a name too long for its field refuses that save only.
TEST_F(DatabaseTemplates, AFailedSaveLeavesNoHalfRecordAndAMemoKeepsEitherFormat) {
    // TemplateName holds at most ten characters and Body is a memo, which must store both the
    // binary and the text form.
    Open("CREATE TABLE Templates (Seq COUNTER PRIMARY KEY, TemplateName TEXT(10), Body MEMO)");
    for (TppFormatType format : {ftBinary, ftASCII}) {
        plate_->Format = format;
        plate_->SaveTemplate();
        report_->FreeBandsAndGroups();
        plate_->LoadTemplate();
        EXPECT_EQ(Pages(Generate(report_)), Pages(original_)) << int(format);
    }

    // "Eleven long" has eleven characters, one more than the field allows.
    settings_->SetName(QStringLiteral("Eleven long"));
    EXPECT_THROW(plate_->SaveTemplate(), Exception);
    // After the failed save the query is back to browsing, so no insert is left pending.
    EXPECT_EQ(query_.State(), dsBrowse);
    settings_->SetName(QStringLiteral("Weekly"));
    plate_->SaveTemplate();
    // Only the two saves that succeeded are present; the refused name left no record.
    EXPECT_EQ(SavedNames(), QStringList({"Daily", "Weekly"}));
}
