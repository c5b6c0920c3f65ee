// Text components printed by the page generator: their place on every detail band, and DB texts that suppress a
// repeated value, taking no space, and print it once more at the top of a new page when asked.
#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppMemo.h"
#include "reportengine/support/EngineTestFixture.h"

namespace {

class GeneratedTexts : public EngineFixture {
protected:
    // The report's pipeline over a string field "Value" and "Group", which counts runs of two records.
    void BuildValues(const QStringList& values) {
        pipeline_ = new TppJITPipeline(form_.get());
        pipeline_->SetName(QStringLiteral("Values"));
        pipeline_->RecordCount = static_cast<int>(values.size());
        pipeline_->DefineField(QStringLiteral("Value"), dtString, 20);
        pipeline_->DefineField(QStringLiteral("Group"), dtInteger, 0);
        pipeline_->OnGetFieldValue = [this, values](const QString& field) -> QVariant {
            const int index = pipeline_->RecordIndex() - pipeline_->InitialIndex;
            if (field == QLatin1String("Group")) return index / 2 + 1;
            return values.value(index);
        };
        report_->SetDataPipeline(pipeline_);
        detail_ = AddBand<TppDetailBand>(5000);
    }
    TppDBText* AddValueText() {
        auto* text = new TppDBText(form_.get());
        text->SetUserName(QStringLiteral("ValueText"));
        text->SetBand(detail_);
        text->SetDataPipeline(pipeline_);
        text->SetDataField(QStringLiteral("Value"));
        text->SetBounds(0, 0, 50000, 5000);
        text->SetSuppressRepeatedValues(true);
        return text;
    }
    // "<text>@<top>" of each value text drawn on each page.
    QStringList ValuesDrawn() const {
        QStringList drawn;
        static const QRegularExpression pattern(QStringLiteral("^Text band=\\S+ L=\\d+ T=(\\d+) .* text=\"([^\"]*)\""));
        for (const QString& page : DrawnPages()) {
            drawn << QStringLiteral("page");
            for (const QString& line : page.split(QLatin1Char('\n'))) {
                const QRegularExpressionMatch match = pattern.match(line);
                if (match.hasMatch() && line.contains(QLatin1String("font=")))
                    drawn << match.captured(2) + QLatin1Char('@') + match.captured(1);
            }
        }
        return drawn;
    }
};

TEST_F(EngineFixture, ALabelTakesItsPlaceOnEveryDetailBand) {
    BuildList(3);
    auto* label = new TppLabel(form_.get());
    label->SetBand(detail_);
    label->SetCaption(QStringLiteral("Item"));
    label->SetmmLeft(60000);
    label->SetmmTop(1000);
    label->SetmmHeight(4000);
    Print();
    ASSERT_EQ(DrawnPages().size(), 1);
    const QString page = DrawnPages()[0];
    EXPECT_EQ(Count(page, QStringLiteral("text=\"Item\"")), 3);
    EXPECT_TRUE(page.contains(QStringLiteral("L=66350 T=30050"))) << page.toStdString();
}

TEST_F(GeneratedTexts, SuppressedRepeatsPrintNothingAndTakeNoSpaceInADynamicBand) {
    BuildValues({"A", "A", "B", "B", "A"});
    detail_->SetPrintHeight(phDynamic);
    AddValueText();
    Print();
    EXPECT_EQ(ValuesDrawn(), (QStringList{"page", "A@6350", "B@11350", "A@16350"}));
}

TEST_F(GeneratedTexts, AResetGroupsBreakPrintsTheRepeatedValueAgain) {
    BuildValues(QStringList(4, QStringLiteral("A")));
    detail_->SetPrintHeight(phDynamic);
    TppDBText* text = AddValueText();
    text->SetResetGroup(AddGroup(QStringLiteral("Group"), 0, 0));
    Print();
    EXPECT_EQ(ValuesDrawn(), (QStringList{"page", "A@6350", "A@11350"}));
}

TEST_F(GeneratedTexts, ARepeatedValueGoingOnToANewPagePrintsOnceMoreAtItsTopWithReprintOnSubsequent) {
    // 54 static bands of 5 mm fill a page of 266.7 mm.
    BuildValues(QStringList(60, QStringLiteral("A")));
    AddValueText()->SetReprintOnSubsequent(true);
    Print();
    EXPECT_EQ(ValuesDrawn(), (QStringList{"page", "A@6350", "page", "A@6350"}));
}

TEST_F(GeneratedTexts, WithoutReprintOnSubsequentARepeatedValueStaysSuppressedOnTheNewPage) {
    BuildValues(QStringList(60, QStringLiteral("A")));
    AddValueText();
    Print();
    EXPECT_EQ(ValuesDrawn(), (QStringList{"page", "A@6350", "page"}));
}

// A text is made once per record and kept: it must follow the record wherever the data moves and show a value
// changed in place from the next page on.
TEST_F(GeneratedTexts, ADataTextFollowsItsRecordAndAValueChangedBetweenPagesShowsOnTheNextPage) {
    QStringList values;
    for (int i = 0; i < 60; ++i) values << QStringLiteral("R%1").arg(i);
    BuildValues(values);
    int page = 0;
    const auto onGet = pipeline_->OnGetFieldValue;
    pipeline_->OnGetFieldValue = [&page, onGet](const QString& field) -> QVariant {
        return QString(onGet(field).toString() + QLatin1Char('/') + QString::number(page));
    };
    report_->OnStartPage = [&page](reportengine::EngineObject*) { ++page; };
    AddValueText()->SetSuppressRepeatedValues(false);
    Print();
    // 53 bands a page: the rest, among them the record that did not fit, on the second page with its value then.
    QStringList expected{QStringLiteral("page")};
    for (int i = 0; i < 60; ++i) {
        if (i == 53) expected << QStringLiteral("page");
        expected << QStringLiteral("R%1/%2@%3").arg(i).arg(i < 53 ? 1 : 2).arg(6350 + 5000 * (i % 53));
    }
    EXPECT_EQ(ValuesDrawn().join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
}

// A memo reads its field once per record while it prints: the same rules as a data text.
TEST_F(GeneratedTexts, ADataMemoFollowsItsRecordAndAValueChangedBetweenPagesShowsOnTheNextPage) {
    QStringList values;
    for (int i = 0; i < 60; ++i) values << QStringLiteral("M%1").arg(i);
    BuildValues(values);
    int page = 0;
    int reads = 0;
    const auto onGet = pipeline_->OnGetFieldValue;
    pipeline_->OnGetFieldValue = [&page, &reads, onGet](const QString& field) -> QVariant {
        ++reads;
        return QString(onGet(field).toString() + QLatin1Char('/') + QString::number(page));
    };
    report_->OnStartPage = [&page](reportengine::EngineObject*) { ++page; };
    auto* memo = new TppDBMemo(form_.get());
    memo->SetBand(detail_);
    memo->SetDataPipeline(pipeline_);
    memo->SetDataField(QStringLiteral("Value"));
    memo->SetBounds(0, 0, 50000, 5000);
    reads = 0;
    Print();
    QStringList drawn;
    static const QRegularExpression pattern(
        QStringLiteral("^Text band=\\S+ L=\\d+ T=(\\d+) .* lines=\\[\"([^\"]*)\"\\]"));
    for (const QString& drawnPage : DrawnPages()) {
        drawn << QStringLiteral("page");
        for (const QString& line : drawnPage.split(QLatin1Char('\n')))
            if (const QRegularExpressionMatch match = pattern.match(line); match.hasMatch())
                drawn << match.captured(2) + QLatin1Char('@') + match.captured(1);
    }
    QStringList expected{QStringLiteral("page")};
    for (int i = 0; i < 60; ++i) {
        if (i == 53) expected << QStringLiteral("page");
        expected << QStringLiteral("M%1/%2@%3").arg(i).arg(i < 53 ? 1 : 2).arg(6350 + 5000 * (i % 53));
    }
    EXPECT_EQ(drawn.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    EXPECT_LE(reads, 61);  // once a record, however often the memo looks at its lines
}

}  // namespace
