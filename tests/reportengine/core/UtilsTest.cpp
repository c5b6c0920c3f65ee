// The engine's helpers: names, page lists, system variable texts, texts and lists, threads and temporary files.
#include "EngineComponents.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/ServiceSlot.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "reportengine/core/TextWidths.h"
#include "reportengine/core/ppUtils.h"
#include "reportengine/core/ppUtilsFiles.h"
#include "reportengine/core/ppUtilsRegList.h"
#include "reportengine/core/ppUtilsThreads.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <thread>

namespace {

// The name is the stem followed by the lowest positive number not already used by a component of
// the same class on the form: gaps are filled, Label01 takes 1, and names without a number, with a
// number of 0 or with a differently cased stem block nothing.
TEST(EngineNames, UniqueComponentName) {
    struct Case {
        std::vector<const char*> labels;
        std::vector<const char*> shapes;
        const char* expected;
    };
    const Case cases[] = {
        {{"Label1", "Label2", "Label4"}, {}, "Label3"},
        {{}, {}, "Label1"},
        {{"Label1", "Label3"}, {}, "Label2"},
        {{"Label01", "Label2"}, {}, "Label3"},  // Label01 counts as 1
        {{"Label1", "Label01"}, {}, "Label2"},  // the same number twice
        {{"LabelX", "Label", "Label0"}, {}, "Label1"},
        {{"label1"}, {}, "Label1"},          // the stem matches with case
        {{"Label2"}, {"Label1"}, "Label1"},  // another class's Label1 does not count
    };
    for (const Case& c : cases) {
        // Each case gets a fresh form so that the names from earlier rows do not count.
        reportengine::EnginePtr<reportengine::EngineComponent> form(new reportengine::EngineComponent(nullptr));
        for (const char* name : c.labels) (new NamedLabel(form.get()))->SetName(QString::fromUtf8(name));
        for (const char* name : c.shapes) (new NamedShape(form.get()))->SetName(QString::fromUtf8(name));
        // The label being named has no owner, so it is not among the form's components and takes
        // no number.
        reportengine::EnginePtr<NamedLabel> added(new NamedLabel(nullptr));
        EXPECT_EQ(GetUniqueComponentName(form.get(), QStringLiteral("Label"), added.get()),
                  QString::fromUtf8(c.expected))
            << c.expected;
    }
}

// A label of a derived class named Label1 blocks 1, but the component being named keeps its own
// Label2, because its name does not count against itself.
TEST(EngineNames, DerivedClassesCountTheComponentItselfDoesNot) {
    reportengine::EnginePtr<reportengine::EngineComponent> form(new reportengine::EngineComponent(nullptr));
    (new NamedBoldLabel(form.get()))->SetName(QStringLiteral("Label1"));
    auto* self = new NamedLabel(form.get());
    self->SetName(QStringLiteral("Label2"));
    EXPECT_EQ(GetUniqueComponentName(form.get(), QStringLiteral("Label"), self), QStringLiteral("Label2"));
    // Without a form there is nothing to compare against, and the bare stem comes back with no
    // number.
    EXPECT_EQ(GetUniqueComponentName(nullptr, QStringLiteral("Label"), self), QStringLiteral("Label"));
    EXPECT_EQ(ClassNameWithoutT(self), QStringLiteral("ppLabel"));
    EXPECT_EQ(ClassNameWithoutPrefix(self), QStringLiteral("Label"));
}

// Page texts are comma-separated numbers and ranges; the result is sorted numerically with
// duplicates dropped.
TEST(EnginePageList, Parse) {
    struct Case {
        const char* text;
        QStringList pages;
    };
    // A reversed range such as 5-3 yields only its two ends, an open end keeps just the number
    // given, 1-3-5 expands 1 to 3 and then adds 5, and text without digits yields nothing.
    const Case cases[] = {
        {"1,3,5-12", {"1", "3", "5", "6", "7", "8", "9", "10", "11", "12"}},
        {"", {}},
        {"abc", {}},
        {"5-3", {"3", "5"}},
        {"-4", {"4"}},
        {"3-", {"3"}},
        {"1-3-5", {"1", "2", "3", "5"}},
        {"2, 2", {"2"}},
        {"10,9,1", {"1", "9", "10"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        // The third argument true stores plain numbers.
        ParsePageList(QString::fromUtf8(c.text), list, true);
        EXPECT_EQ(list.ToStringList(), c.pages) << c.text;
    }
    TStringList untrimmed;
    // With false, each number is right-aligned in eight characters, so text order matches numeric
    // order: "       3" sorts before "      12".
    ParsePageList(QStringLiteral("12,3"), untrimmed, false);
    EXPECT_EQ(untrimmed.ToStringList(), (QStringList{QStringLiteral("       3"), QStringLiteral("      12")}));
}

TEST(EnginePageList, RefusesWhatItCannotHold) {
    TStringList list;
    // A page number beyond 32 bits and a range of almost a billion pages are both refused with
    // EConvertError, while 100000 pages are accepted.
    EXPECT_THROW(ParsePageList(QStringLiteral("99999999999"), list, true), EConvertError);
    EXPECT_THROW(ParsePageList(QStringLiteral("1-999999999"), list, true), EConvertError);
    ParsePageList(QStringLiteral("1-100000"), list, true);
    EXPECT_EQ(list.Count(), 100000);
}

TEST(EngineSystemVariables, Texts) {
    // The fake clock fixes the current time for this scope, so the date and time texts are
    // predictable.
    rtl::ScopedService clock(rtl::ClockSlot(),
                             std::make_shared<rtl::FakeClock>(EncodeDateTime(2026, 3, 4, 13, 30, 5, 0)));
    const TDateTime printed = EncodeDateTime(2025, 12, 24, 9, 5, 0, 0);
    struct Case {
        TppVarType type;
        bool haveValues;
        const char* text;
    };
    const Case cases[] = {
        {vtPageSetDesc, true, "Page 3 of 12"},
        {vtPageSetDesc, false, "Page 1 of 1"},
        {vtPageSet, true, "3 of 12"},
        {vtPageNo, true, "3"},
        {vtPageNoDesc, true, "Page 3"},
        {vtPageCount, true, "12"},
        {vtPageCount, false, "1"},
        {vtDate, true, "3/4/2026"},
        {vtDateTime, true, "3/4/2026 1:30:05 PM"},
        {vtPrintDateTime, true, "12/24/2025 9:05:00 AM"},
        {vtPrintDateTime, false, "3/4/2026 1:30:05 PM"},
        {vtTime, true, "1:30:05 PM"},
        {vtDocumentName, true, "kept"},
    };
    for (const Case& c : cases) {
        // The text starts as "kept" so that a type with no system text, such as the document name,
        // can be seen to leave it untouched.
        QString text = QStringLiteral("kept");
        // Page 3 of 12 and the print time are used only when haveValues is true; otherwise the
        // texts fall back to page 1 of 1 and to the clock's time.
        GetSystemVariableText(c.type, 3, 12, printed, c.haveValues, text);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.type;
    }
}

TEST(EngineHelpers, NumbersAndKinds) {
    // The factor is the smaller of the two ratios between bounds and size: 200 × 100 into 50 × 50
    // gives min(0.25, 0.5), and 10 × 10 into 50 × 30 gives min(5, 3) = 3, so images can also grow.
    EXPECT_FLOAT_EQ(ScaleToFit(200, 100, 50, 50), 0.25f);
    EXPECT_FLOAT_EQ(ScaleToFit(100, 200, 50, 50), 0.25f);
    EXPECT_FLOAT_EQ(ScaleToFit(10, 10, 50, 30), 3.0f);
    // A zero or negative size gives 0 instead of dividing by it.
    EXPECT_EQ(ScaleToFit(0, 100, 50, 50), 0.0f);
    EXPECT_EQ(ScaleToFit(100, -1, 50, 50), 0.0f);
    EXPECT_EQ(CalcTypeToVarType(ctPageSetDesc), vtPageSetDesc);
    // A calc type without a matching variable type, such as custom, gives the date type.
    EXPECT_EQ(CalcTypeToVarType(ctCustom), vtDate);
    EXPECT_EQ(EventIdForVariableType(veGroupBeforeFooter), 30);
    EXPECT_EQ(EventIdForVariableType(veTraversal), 35);
    EXPECT_EQ(TppMath::Max(-3, -7), -3);
    EXPECT_EQ(TppStrUtils::LeftStr(QStringLiteral("abc"), 2), QStringLiteral("ab"));
}

TEST(EngineHelpers, TextsAndLists) {
    // The third argument chooses the alignment: 2 centres the text with the odd space on the
    // right, 1 right-aligns it and 0 left-aligns it.
    EXPECT_EQ(PadToLength(QStringLiteral("abc"), 8, 2), QStringLiteral("  abc   "));
    EXPECT_EQ(PadToLength(QStringLiteral("abc"), 5, 1), QStringLiteral("  abc"));
    EXPECT_EQ(PadToLength(QStringLiteral("abc"), 5, 0), QStringLiteral("abc  "));
    // Text longer than the length is cut to it.
    EXPECT_EQ(PadToLength(QStringLiteral("abcdef"), 4, 1), QStringLiteral("abcd"));
    EXPECT_EQ(ExtractPathWithSlash(QStringLiteral("/tmp/reports/day.rtm")), QStringLiteral("/tmp/reports/"));
    // A name without a folder gives an empty path.
    EXPECT_EQ(ExtractPathWithSlash(QStringLiteral("day.rtm")), QString());
    // Every ampersand is removed, both of a doubled pair as well, so the two spaces around "&&"
    // remain.
    EXPECT_EQ(RemoveCharFromText(u'&', QStringLiteral("&Print && Go")), QStringLiteral("Print  Go"));
    EXPECT_TRUE(TextEqualsIgnoreCase(QStringLiteral("DataPipeline"), QStringLiteral("datapipeline")));
    // Case is compared beyond ASCII as well.
    EXPECT_TRUE(TextEqualsIgnoreCase(QStringLiteral("Ärger"), QStringLiteral("äRGER")));
    EXPECT_FALSE(TextEqualsIgnoreCase(QStringLiteral("Label1"), QStringLiteral("Label2")));

    TStringList parts;
    // Empty fields between commas are kept, but a trailing comma adds no last empty entry.
    SplitCommaText(QStringLiteral("a,,b,"), parts);
    EXPECT_EQ(parts.ToStringList(), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));

    TStringList lengths;
    lengths.SetStrings({QStringLiteral("25400"), QStringLiteral("6350"), QStringLiteral("x")});
    // Each entry is read as thousandths and rewritten in place in inches; an entry that is not a
    // number becomes 0.
    MMThousandthsListToUnits(lengths, utInches, reportengine::kHorizontal, nullptr);
    EXPECT_EQ(lengths.ToStringList(), (QStringList{QStringLiteral("1"), QStringLiteral("0.25"), QStringLiteral("0")}));
    lengths.SetStrings({QStringLiteral("1"), QStringLiteral("0.25"), QStringLiteral("?")});
    // The reverse rewrite also turns text that is not a number into 0.
    UnitsListToMMThousandths(lengths, utInches, reportengine::kHorizontal, nullptr);
    EXPECT_EQ(lengths.ToStringList(),
              (QStringList{QStringLiteral("25400"), QStringLiteral("6350"), QStringLiteral("0")}));

    TMemoryStream stream;
    StringsToStream(&parts, &stream);
    EXPECT_EQ(stream.Size(), 8);  // "a", "", "b", each followed by CR LF
    // A null list writes nothing and leaves the stream at the same size.
    StringsToStream(nullptr, &stream);
    EXPECT_EQ(stream.Size(), 8);
}

TEST(EngineHelpers, RegListReportsAdditionsAndDeletions) {
    TppRegList list;
    int changes = 0;
    // Add, AddObject and Delete each fire the handler once, three changes in all.
    list.OnRegListChange = [&changes] { ++changes; };
    list.Add(QStringLiteral("TppLabel"));
    list.AddObject(QStringLiteral("TppShape"), nullptr);
    list.Delete(0);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(list.ToStringList(), QStringList{QStringLiteral("TppShape")});
}

TEST(EngineThreads, MainThreadAndBackgroundGenerations) {
    EXPECT_TRUE(IsMainThread());
    // The worker writes its answer before join returns, so reading it afterwards is ordered after
    // the write.
    const auto askOnWorker = [] {
        bool answer = true;
        std::thread worker([&answer] { answer = IsMainThread(); });
        worker.join();
        return answer;
    };
    // While background printing has not been entered, only the test's own thread counts as main.
    EXPECT_FALSE(askOnWorker());
    EnterBackgroundPrinting();
    // Between Enter and Leave, a worker thread also counts as main.
    EXPECT_TRUE(askOnWorker());
    LeaveBackgroundPrinting();
    EXPECT_FALSE(askOnWorker());
    // Leaving more often than entering never makes the count negative.
    LeaveBackgroundPrinting();
    // Because the count stayed at zero after the extra Leave, one Enter is enough to switch the
    // answer on again.
    EnterBackgroundPrinting();
    EXPECT_TRUE(askOnWorker());
    LeaveBackgroundPrinting();
    EXPECT_FALSE(askOnWorker());
}

TEST(EngineFiles, TemporaryFilesAreNewAndEmpty) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Two calls with the same folder and prefix must yield different names, since each call
    // creates its file.
    const QString first = CreateTempFileName(folder.path(), QStringLiteral("arc"));
    const QString second = CreateTempFileName(folder.path(), QStringLiteral("arc"));
    EXPECT_NE(first, second);
    for (const QString& name : {first, second}) {
        const QFileInfo info(name);
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
        EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("arc")));
        // Both sides are compared as absolute paths, so only the folder itself has to match.
        EXPECT_EQ(info.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    }
    // A folder that does not exist makes the creation raise EFCreateError.
    EXPECT_THROW(CreateTempFileName(folder.filePath(QStringLiteral("missing")), QStringLiteral("arc")), EFCreateError);
    EXPECT_TRUE(GetTempDirectory().endsWith(u'/'));
}

// Widths kept by text answer each text's own width, measured once, until the table is full and starts again.
TEST(TextWidths, EachTextIsMeasuredOnceUntilTheTableStartsAgain) {
    // With room for two widths: "ab" and "xy" are measured, the second "ab" is found, "abc" finds
    // the table full and starts it again, the second "abc" is found, and "ab" is measured once
    // more because the restart dropped it.
    reportengine::TextWidths widths(2);
    QStringList measured;
    const auto measure = [&measured](const QString& text) {
        measured << text;
        return int(text.size()) * 10;
    };
    EXPECT_EQ(widths.Get(QStringLiteral("ab"), measure), 20);
    EXPECT_EQ(widths.Get(QStringLiteral("xy"), measure), 20);
    EXPECT_EQ(widths.Get(QStringLiteral("ab"), measure), 20);
    EXPECT_EQ(widths.Get(QStringLiteral("abc"), measure), 30);
    EXPECT_EQ(widths.Get(QStringLiteral("abc"), measure), 30);
    EXPECT_EQ(widths.Get(QStringLiteral("ab"), measure), 20);
    EXPECT_EQ(measured, (QStringList{"ab", "xy", "abc", "ab"}));
}

}  // namespace
