// Rich text components printed by the page generator: a long rich text fills its page and goes on at the next
// character, KeepTogether moves it whole, a DB rich text prints each record's field (or what its event gives), a
// mail merge fills tags from the report's fields; the descriptions reach text, selection, search and files.
#include "platform/rtl/FaultInjection.h"
#include "reportengine/core/ppDBField.h"
#include "reportengine/core/ppDrwCmdRichText.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppRichText.h"
#include "reportengine/support/EngineTestFixture.h"
#include "reportengine/support/GoldenPages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Letter with quarter-inch margins: detail bands start below the header at 19050.
constexpr qint32 kRichTextTop = 19050;

// Paragraphs "Paragraph n of the notes.", every fifth in bold.
QByteArray NumberedRtf(int count) {
    // The header selects Arial as font 0 at \fs20, which RTF counts in half-points, so the text is
    // 10 point; every paragraph after it inherits that font.
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 1; i <= count; ++i) {
        // The separator goes before each paragraph but the first, so count paragraphs give count-1
        // breaks and no empty paragraph at the end; e.g. count 3 gives "Paragraph 1 of the
        // notes.\par Paragraph 2 of the notes.\par Paragraph 3 of the notes.".
        if (i > 1) rtf += "\\par ";
        const QByteArray paragraph = "Paragraph " + QByteArray::number(i) + " of the notes.";
        // Only paragraphs 5, 10, 15 and so on are wrapped in a {\b ...} group, so the text mixes
        // plain and bold runs while its plain text stays the same.
        rtf += i % 5 == 0 ? "{\\b " + paragraph + "}" : paragraph;
    }
    // The closing brace ends the \rtf1 group opened at the start of the header.
    return rtf + "}";
}

// The fragment is placed inside a one-font Arial document at 10 point and may carry its own
// control words and groups, such as "\\par" or "{\\b ...}".
QByteArray Rtf(const QByteArray& text) {
    return QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ") + text + "}";
}

// One rich text draw command of a page: its character range as StartCharPos..EndCharPos, its top,
// and the text taken from its dump.
struct RichPiece {
    int start = 0;
    int end = 0;
    qint32 top = 0;
    QString text;
};

// Fixture for reports whose detail band holds one rich text component fed by a just-in-time
// pipeline of a chosen record count.
class GeneratedRichText : public EngineFixture {
protected:
    // A header and footer showing the page; a detail band of the given records holding the component.
    template <class Kind>
    Kind* BuildReport(int records, const std::function<QVariant(const QString&, int)>& value = nullptr) {
        // The pipeline is created on the form and kept in pipeline_, so a test can hand the same
        // pipeline to a DB rich text after BuildReport returns.
        pipeline_ = new TppJITPipeline(form_.get());
        pipeline_->SetName(QStringLiteral("Letters"));
        pipeline_->SetUserName(QStringLiteral("Letters"));
        pipeline_->RecordCount = records;
        // Body is a memo field for DB rich texts; Name is a 20-character string whose alias
        // Customer gives the mail merge a second tag for the same value.
        pipeline_->DefineField(QStringLiteral("Body"), dtMemo, 0);
        const int name = pipeline_->DefineField(QStringLiteral("Name"), dtString, 20);
        pipeline_->GetFields(name)->SetFieldAlias(QStringLiteral("Customer"));
        // The lambda captures value by copy, so the caller's function must be callable for the
        // whole print.
        pipeline_->OnGetFieldValue = [this, value](const QString& field) -> QVariant {
            // index counts records from 0 relative to InitialIndex; without a value function every
            // field reads "Record n" with n counted from 1.
            const int index = pipeline_->RecordIndex() - pipeline_->InitialIndex;
            return value ? value(field, index) : QVariant(QStringLiteral("Record %1").arg(index + 1));
        };
        report_->SetDataPipeline(pipeline_);
        // Header, detail and footer are added in that order; header and footer are 12700 high and
        // the detail 10000.
        header_ = AddBand<TppHeaderBand>(12700);
        detail_ = AddBand<TppDetailBand>(10000);
        footer_ = AddBand<TppFooterBand>(12700);
        detail_->SetUserName(QStringLiteral("Detail"));
        // Both page texts compute PageText each time they print, so every page shows its own
        // number.
        AddEngineTestText(header_, QStringLiteral("HeaderText"), 5000, [this] { return PageText(); });
        AddEngineTestText(footer_, QStringLiteral("FooterText"), 5000, [this] { return PageText(); });
        // The component fills the detail band's design height; stretching lets it grow past those
        // 10000 and continue on the next page.
        auto* rich = new Kind(form_.get());
        rich->SetUserName(QStringLiteral("Notes"));
        rich->SetBand(detail_);
        rich->SetBounds(0, 0, 120000, 10000);
        rich->SetStretch(true);
        return rich;
    }
    // The rich text pieces of every drawn page, in page order.
    std::vector<std::vector<RichPiece>> Pieces() const {
        std::vector<std::vector<RichPiece>> pages;
        // Pages that are not final, or are calculation pages, are skipped, so an entry stands for
        // a printed page.
        for (const auto& received : device_->Received()) {
            if (!received.page->Final || received.page->Calculation) continue;
            // An entry is added even for a page with no rich text, so the outer index stays the
            // printed page number from 0.
            std::vector<RichPiece>& pieces = pages.emplace_back();
            for (int i = 0; i < received.page->GetDrawCommandCount(); ++i) {
                const auto* rich = dynamic_cast<const TppDrawRichText*>(received.page->GetDrawCommand(i));
                if (!rich) continue;
                // The pattern captures the quoted text= value, allowing backslash escapes such as
                // \" inside; being static, it is compiled once for all calls.
                static const QRegularExpression text(QStringLiteral("text=\"((?:[^\"\\\\]|\\\\.)*)\""));
                const QString dump = reportengine::testing::DumpDrawCommand(*rich);
                // The captured text is empty when the dump has no text= value.
                pieces.push_back({rich->StartCharPos, rich->EndCharPos, rich->Top, text.match(dump).captured(1)});
            }
        }
        return pages;
    }
};

TEST_F(GeneratedRichText, ALongRichTextFillsItsPageAndGoesOnAtTheNextCharacter) {
    // One record with 90 paragraphs, more than a page holds, so the text has to split.
    auto* rich = BuildReport<TppRichText>(1);
    rich->SetRichText(QString::fromLatin1(NumberedRtf(90)));
    Print();
    const auto pages = Pieces();
    // Exactly two pages, each with one piece: the text neither fits one page nor needs a third.
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].size(), 1u);
    ASSERT_EQ(pages[1].size(), 1u);
    const RichPiece& first = pages[0][0];
    const RichPiece& second = pages[1][0];
    EXPECT_EQ(first.start, 0);
    // The first piece starts at the text's first character and at the detail band's top on the
    // first page.
    EXPECT_EQ(first.top, kRichTextTop);
    // The second page goes on one character after the first page's last, both at a paragraph's start, and
    // the two together are the whole text.
    EXPECT_EQ(second.start, first.end + 1);
    // The continuation also starts at the top of the detail area, since the header takes the same
    // height on each page.
    EXPECT_EQ(second.top, kRichTextTop);
    EXPECT_TRUE(second.text.startsWith(QLatin1String("Paragraph "))) << second.text.toStdString();
    // The last piece ends at the last character index, TextLength()-1, so nothing is left
    // unprinted.
    EXPECT_EQ(second.end, rich->RichEdit().TextLength() - 1);
    // The dump writes a line break as a backslash and n, so CRLF pairs in the edit's plain text
    // are changed to those two characters before the joined pieces are compared.
    EXPECT_EQ(first.text + second.text, rich->RichEdit().PlainText().replace(QLatin1String("\r\n"), "\\n"));
    // The dumped pages must match the golden file, which pins every coordinate as well as the
    // ranges.
    reportengine::testing::ExpectGoldenPages(DrawnPages(),
                                             QStringLiteral(REPORTENGINE_GOLDEN_DIR "/rich-text-two-pages.txt"));
}

TEST_F(GeneratedRichText, APageGeneratedAloneShowsTheSameRange) {
    auto* rich = BuildReport<TppRichText>(1);
    // 200 paragraphs give at least three pages, so page 3 starts from a break inside the text.
    rich->SetRichText(QString::fromLatin1(NumberedRtf(200)));
    Print();
    const auto whole = Pieces();
    ASSERT_GE(whole.size(), 3u);
    // Clearing the recording leaves only what RequestSinglePage sends, so Pieces returns that one
    // page.
    device_->ClearRecord();
    RequestSinglePage(3);
    const auto alone = Pieces();
    ASSERT_EQ(alone.size(), 1u);
    ASSERT_EQ(alone[0].size(), 1u);
    // Generated alone, page 3 must cover the same range as the third page of the full run, index
    // 2.
    EXPECT_EQ(alone[0][0].start, whole[2][0].start);
    EXPECT_EQ(alone[0][0].end, whole[2][0].end);
}

TEST_F(GeneratedRichText, KeepTogetherMovesTheTextWholeToTheNextPage) {
    // A page holds some 60 paragraphs: after a first record of 30, the second of 45 does not fit the rest.
    auto* rich = BuildReport<TppDBRichText>(2, [](const QString&, int index) -> QVariant {
        return QString::fromLatin1(NumberedRtf(index == 0 ? 30 : 45));
    });
    // The component reads Body from the report's own pipeline, so it advances record by record
    // with the detail band.
    rich->SetDataPipeline(pipeline_);
    rich->SetDataField(QStringLiteral("Body"));
    // With KeepTogether the second record's text may not start on the first page and split, so it
    // moves whole to page 2.
    rich->SetKeepTogether(true);
    Print();
    const auto pages = Pieces();
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].size(), 1u);
    // The first page ends with the first record's last paragraph: nothing of the second record was
    // printed beneath it.
    EXPECT_TRUE(pages[0][0].text.endsWith(QLatin1String("Paragraph 30 of the notes.")));
    ASSERT_EQ(pages[1].size(), 1u);
    // The moved text starts at character 0 and holds all 45 paragraphs, so it was not split.
    EXPECT_EQ(pages[1][0].start, 0);
    EXPECT_TRUE(pages[1][0].text.startsWith(QLatin1String("Paragraph 1 of"))) << pages[1][0].text.toStdString();
    EXPECT_TRUE(pages[1][0].text.endsWith(QLatin1String("Paragraph 45 of the notes.")));
}

// One parameter set: a name for the test, a setUp applied to the component before printing, and
// the texts expected in print order.
struct DBRichTextCase {
    const char* name;
    std::function<void(TppDBRichText&)> setUp;
    QStringList expected;
};

// GeneratedRichText supplies BuildReport and Pieces; WithParamInterface supplies the
// DBRichTextCase.
class DBRichText : public GeneratedRichText, public ::testing::WithParamInterface<DBRichTextCase> {};

TEST_P(DBRichText, PrintsEachRecordsFieldOrWhatItsEventGives) {
    // Three records whose Body holds "Letter number n" with "number" in bold; any other field
    // reads as an invalid QVariant.
    auto* rich = BuildReport<TppDBRichText>(3, [](const QString& field, int index) -> QVariant {
        if (field != QLatin1String("Body")) return QVariant();
        return QString::fromLatin1(Rtf("Letter {\\b number} " + QByteArray::number(index + 1)));
    });
    rich->SetDataPipeline(pipeline_);
    rich->SetDataField(QStringLiteral("Body"));
    // setUp runs after pipeline and field are set, so a case can override what the field would
    // give.
    GetParam().setUp(*rich);
    Print();
    QStringList printed;
    // Pieces from all pages are flattened in page order, so expected lists one text per printed
    // record.
    for (const auto& page : Pieces())
        for (const RichPiece& piece : page) printed << piece.text;
    EXPECT_EQ(printed, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DBRichText,
    ::testing::Values(
        DBRichTextCase{"Field", [](TppDBRichText&) {}, {"Letter number 1", "Letter number 2", "Letter number 3"}},
        DBRichTextCase{"Event",
                       [](TppDBRichText& rich) {
                           // The event replaces the text outright, so every record prints the same
                           // words whatever Body holds.
                           rich.OnGetRichText = [](reportengine::EngineObject*, QString& text) {
                               text = QString::fromLatin1(Rtf("From the event"));
                           };
                       },
                       {"From the event", "From the event", "From the event"}},
        // An event that leaves the text empty prints nothing, though the field has content.
        DBRichTextCase{"EmptyEvent",
                       [](TppDBRichText& rich) { rich.OnGetRichText = [](reportengine::EngineObject*, QString&) {}; },
                       {}},
        DBRichTextCase{"NoAutoDisplay", [](TppDBRichText& rich) { rich.SetAutoDisplay(false); }, {}}),
    [](const ::testing::TestParamInfo<DBRichTextCase>& info) { return std::string(info.param.name); });

TEST_F(GeneratedRichText, AMailMergeFillsTagsNamingFieldsOrAliasesAndKeepsTheDefinitionsTags) {
    // Record 0 gives Name "Ann"; record 1 gives the string "<Name>" itself; other fields read as
    // invalid.
    auto* rich = BuildReport<TppRichText>(2, [](const QString& field, int index) -> QVariant {
        // A value holding its own tag is printed as it stands, not merged again.
        return field == QLatin1String("Name") ? QVariant(index == 0 ? QStringLiteral("Ann") : QStringLiteral("<Name>"))
                                              : QVariant();
    });
    // <Name> names a field and <Customer> an alias, the latter inside a bold group; <Unknown>
    // names neither, a lone ">" and an unclosed "<Name" form no tag, and all three stay as
    // written.
    const QString definition = QString::fromLatin1(Rtf("Dear <Name>, {\\b <Customer>} and <Unknown> > <Name"));
    rich->SetRichText(definition);
    rich->SetMailMerge(true);
    Print();
    QStringList printed;
    for (const auto& page : Pieces())
        for (const RichPiece& piece : page) printed << piece.text;
    // Record 1 fills both tags with Ann; record 2 fills both with the literal "<Name>", which is
    // not looked up again.
    EXPECT_EQ(printed,
              QStringList({"Dear Ann, Ann and <Unknown> > <Name", "Dear <Name>, <Name> and <Unknown> > <Name"}));
    // After printing, the component's edit still holds the tags and GetRichText still returns the
    // definition unchanged.
    EXPECT_EQ(rich->RichEdit().PlainText(), QStringLiteral("Dear <Name>, <Customer> and <Unknown> > <Name"));
    EXPECT_EQ(rich->GetRichText(), definition);
}

TEST(RichTextComponent, TheDescriptionsReachTheTextTheSelectionSearchAndFiles) {
    reportengine::EnginePtr<TppRichText> rich(new TppRichText(nullptr));
    rich->SetRichText(QString::fromLatin1(Rtf("One word\\par two Words")));
    // Properties and methods are reached by name through the class's registered description rather
    // than by direct calls.
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(TppRichText::StaticClass());
    ASSERT_NE(description, nullptr);
    QVariant value;
    ASSERT_TRUE(description->GetPropValue(rich.get(), QStringLiteral("PlainText"), value));
    // PlainText joins the two paragraphs with CRLF.
    EXPECT_EQ(value.toString(), QStringLiteral("One word\r\ntwo Words"));
    // Start 4 and length 4 select characters 4 to 7 of "One word", which are "word".
    ASSERT_TRUE(description->SetPropValue(rich.get(), QStringLiteral("SelStart"), 4));
    ASSERT_TRUE(description->SetPropValue(rich.get(), QStringLiteral("SelLength"), 4));
    ASSERT_TRUE(description->GetPropValue(rich.get(), QStringLiteral("SelText"), value));
    EXPECT_EQ(value.toString(), QStringLiteral("word"));

    // FindText: whole word and match case as asked; -1 when not found.
    const struct {
        const char* search;
        int start;
        bool wholeWord;
        bool matchCase;
        int found;
    } searches[] = {{"word", 0, false, false, 4},
                    {"word", 5, false, false, 13},
                    {"word", 5, true, false, -1},
                    {"Words", 0, true, true, 13},
                    {"words", 0, false, true, -1}};
    // A fresh parameter list per search; its pointers are bound to the locals below, which stay
    // alive for the call.
    for (const auto& s : searches) {
        std::unique_ptr<TraParamList> params = description->GetParams(QStringLiteral("FindText"));
        ASSERT_NE(params, nullptr);
        QString search = QLatin1String(s.search);
        int start = s.start;
        // Length -1 is passed as given for every search.
        int length = -1;
        bool wholeWord = s.wholeWord;
        bool matchCase = s.matchCase;
        // result starts at -2, a value no case expects, so a call that never writes it fails the
        // check.
        int result = -2;
        // Parameters are bound by position: text, start, length, whole word, match case, and the
        // result written back.
        params->SetParamPointer(0, search);
        params->SetParamPointer(1, start);
        params->SetParamPointer(2, length);
        params->SetParamPointer(3, wholeWord);
        params->SetParamPointer(4, matchCase);
        params->SetParamPointer(5, result);
        ASSERT_TRUE(description->CallMethod(rich.get(), QStringLiteral("FindText"), *params));
        EXPECT_EQ(result, s.found) << s.search << " from " << s.start;
    }

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("notes.rtf"));
    std::unique_ptr<TraParamList> params = description->GetParams(QStringLiteral("SaveToFile"));
    QString name = file;
    params->SetParamPointer(0, name);
    // SaveToFile is called through the description with its one parameter, the file name.
    ASSERT_TRUE(description->CallMethod(rich.get(), QStringLiteral("SaveToFile"), *params));
    reportengine::EnginePtr<TppRichText> loaded(new TppRichText(nullptr));
    // Loading the saved file into a new component must give the same plain text.
    loaded->LoadFromFile(file);
    EXPECT_EQ(loaded->RichEdit().PlainText(), rich->RichEdit().PlainText());
    // A missing file raises EFOpenError.
    EXPECT_THROW(loaded->LoadFromFile(folder.filePath(QStringLiteral("missing.rtf"))), EFOpenError);
    {
        // A write that fails on the way leaves the file as it was, not cut short.
        QFile before(file);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        // The text is changed first, so a save that ran to the end would leave different bytes on
        // disk.
        rich->RichEdit().SelectAll();
        rich->RichEdit().SetSelText(QStringLiteral("changed"));
        // The fault applies for this scope; Hit confirms the save actually reached it.
        const rtl::ScopedFault fault(1, rtl::Fault::DiskFull);
        EXPECT_THROW(rich->SaveToFile(file), EFCreateError);
        EXPECT_TRUE(fault.Hit());
        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes);
        // Only notes.rtf remains in the folder, so the failed save leaves no other file behind.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"notes.rtf"});
    }

    const TraRTTI* dbDescription = TraRTTIClassRegistry::FindRTTIClass(TppDBRichText::StaticClass());
    ASSERT_NE(dbDescription, nullptr);
    TraPropRec rec;
    // OnGetRichText carries event ID 53, the same ID the text tests expect for OnGetText.
    ASSERT_TRUE(dbDescription->GetPropRec(TppDBRichText::StaticClass(), QStringLiteral("OnGetRichText"), rec));
    EXPECT_EQ(rec.EventID, 53);
    ASSERT_NE(rec.Params, nullptr);
    ASSERT_EQ(rec.Params->Count(), 1);
    // Its single parameter is a var parameter, which lets a handler replace the text.
    EXPECT_TRUE(rec.Params->GetParamRec(0).IsVar);
    // AutoDisplay is described on the DB rich text only; the plain rich text has no such property.
    EXPECT_TRUE(dbDescription->GetPropRec(TppDBRichText::StaticClass(), QStringLiteral("AutoDisplay"), rec));
    EXPECT_FALSE(description->GetPropRec(TppRichText::StaticClass(), QStringLiteral("AutoDisplay"), rec));
}

TEST(RichTextComponent, LoadingMoreThanAPositiveMaximumLengthRaisesTheMaximumFirst) {
    reportengine::EnginePtr<TppRichText> rich(new TppRichText(nullptr));
    // A positive MaxLength of 10 is far below the length of the text being loaded.
    rich->RichEdit().MaxLength = 10;
    const QByteArray rtf = Rtf("A text longer than ten characters");
    rich->LoadFromRTFStream(rtf);
    // Loading raises MaxLength to rtf.size(), the byte length of the whole RTF source and not of
    // its plain text, and the text arrives whole.
    EXPECT_EQ(rich->RichEdit().MaxLength, rtf.size());
    EXPECT_EQ(rich->RichEdit().PlainText(), QStringLiteral("A text longer than ten characters"));
    // The edit itself cuts what passes its limit.
    TppRichEdit edit;
    // The bare edit is loaded directly, with no step to raise its limit.
    edit.MaxLength = 6;
    edit.LoadFromRTF(rtf);
    // The edit keeps only the first 6 characters, "A text".
    EXPECT_EQ(edit.PlainText(), QStringLiteral("A text"));
}

}  // namespace
