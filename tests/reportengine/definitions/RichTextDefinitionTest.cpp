// Rich text components in a saved definition: their content and settings come back from the binary and the
// text form, and the loaded report prints the same rich text pages.
#include "DefinitionFixture.h"
#include "platform/rtl/ComponentStreamText.h"
#include "platform/rtl/Streams.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppRichText.h"

namespace {

// RTF with a <Name> merge field. With mail merge on, the field is replaced by the pipeline's Name
// value, so the first group header reads "Dear Client 1,".
const char* const kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Dear <Name>,\\par {\\b kept} as written}";

// Writes and reads a report through the component writer and reader directly, and finds the first
// rich text of a kind in the loaded report.
class RichTextDefinition : public DefinitionFixture {
protected:
    static QByteArray Write(reportengine::EngineComponent* form, reportengine::EngineComponent* report) {
        TMemoryStream stream;
        reportengine::ComponentWriter(stream, form).WriteDescendent(report, nullptr);
        return stream.Memory();
    }
    static TppReport* Read(const QByteArray& binary, reportengine::EngineComponent* form) {
        TMemoryStream stream;
        stream.WriteBuffer(binary.constData(), binary.size());
        // Writing the bytes leaves the stream at its end, so it is rewound before the reader
        // starts.
        stream.SetPosition(0);
        return dynamic_cast<TppReport*>(reportengine::ComponentReader(stream, form).ReadRootComponent(nullptr));
    }
    template <class Kind>
    static Kind* Find(TppReport* report) {
        for (int b = 0; b < report->GetBandCount(); ++b)
            for (int i = 0; i < report->GetBands(b)->GetObjectCount(); ++i)
                if (auto* found = dynamic_cast<Kind*>(report->GetBands(b)->GetObjects(i))) return found;
        return nullptr;
    }
};

TEST_F(RichTextDefinition, BothKindsComeBackFromTheBinaryAndTheTextFormAndPrintTheSamePages) {
    Form form = NewForm();
    TppJITPipeline* pipeline = AddPipeline(form.get(), 4);
    TppReport* report = BuildSampleReport(form.get(), pipeline);
    // In the group header, once for each group.
    TppBand* groupHeader = report->GetBands(1);
    auto* rich = Place<TppRichText>(groupHeader, "ppRichText1", 100000, 0, 80000, 6000);
    rich->SetRichText(QString::fromLatin1(kRtf));
    rich->SetMailMerge(true);
    rich->SetStretch(true);
    rich->SetKeepTogether(true);
    auto* db = Place<TppDBRichText>(groupHeader, "ppDBRichText1", 100000, 7000, 80000, 6000);
    db->SetDataPipeline(pipeline);
    db->SetDataField(QStringLiteral("Name"));
    db->SetAutoDisplay(false);
    const QStringList original = Generate(report);
    ASSERT_FALSE(original.isEmpty());
    // The plain text drops the bold markup, and \par becomes a newline in the printed text.
    EXPECT_TRUE(original[0].contains(QLatin1String("text=\"Dear Client 1,\\nkept as written\"")))
        << original[0].toStdString();

    const QByteArray binary = Write(form.get(), report);
    const QByteArray text = ObjectBinaryToText(binary);
    for (const char* expected :
         {"object ppRichText1: TppRichText\r\n", "MailMerge = True\r\n", "object ppDBRichText1: TppDBRichText\r\n",
          "AutoDisplay = False\r\n", "DataField = 'Name'\r\n"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.constData();
    // The second stream goes through the text form, so settings must survive both encodings.
    for (const QByteArray& stream : {binary, ObjectTextToBinary(text)}) {
        Form fresh = NewForm();
        // The loaded data-aware rich text refers to the pipeline by name, so the fresh form needs
        // one under the same name.
        AddPipeline(fresh.get(), 4);
        TppReport* loaded = Read(stream, fresh.get());
        ASSERT_NE(loaded, nullptr);
        auto* readRich = Find<TppRichText>(loaded);
        auto* readDB = Find<TppDBRichText>(loaded);
        ASSERT_NE(readRich, nullptr);
        ASSERT_NE(readDB, nullptr);
        EXPECT_EQ(readRich->GetRichText(), QString::fromLatin1(kRtf));
        EXPECT_TRUE(readRich->MailMerge());
        EXPECT_TRUE(readRich->Stretch());
        EXPECT_TRUE(readRich->KeepTogether());
        EXPECT_EQ(readDB->DataField(), QStringLiteral("Name"));
        EXPECT_FALSE(readDB->AutoDisplay());
        // Pages are compared whole, so a change in the merged or data-bound text fails here.
        EXPECT_EQ(Generate(loaded), original);
    }
}

}  // namespace
