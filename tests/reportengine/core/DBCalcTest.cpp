// DB calcs: count, sum, minimum, maximum and average per traversal, restarted by their group, and look-ahead
// totals printed before their records.
#include "reportengine/core/ppCtrlsCalc.h"
#include "reportengine/core/ppDBValues.h"
#include "reportengine/support/EngineTestFixture.h"

namespace {

// The fixture builds a pipeline and DB calcs on the shared report, prints, and reads back the
// texts that the recording device drew under each band kind.
class DBCalcFixture : public EngineFixture {
protected:
    // A pipeline whose field "Value" walks the given values, with "Group" from the fixture's runs.
    TppJITPipeline* Values(const QList<QVariant>& values) {
        auto* pipeline = new TppJITPipeline(form_.get());
        pipeline->SetName(QStringLiteral("Values"));
        pipeline->SetUserName(QStringLiteral("Values"));
        // RecordCount fixes how many records the pipeline walks. The Value field is declared as a
        // double, whatever variants are supplied.
        pipeline->RecordCount = static_cast<int>(values.size());
        pipeline->DefineField(QStringLiteral("Value"), dtDouble, 0);
        // The current record's offset from InitialIndex picks the value, so the first record reads
        // values[0]. QList::value answers a default QVariant past the end.
        pipeline->OnGetFieldValue = [pipeline, values](const QString&) -> QVariant {
            return values.value(pipeline->RecordIndex() - pipeline->InitialIndex);
        };
        return pipeline;
    }
    TppDBCalc* AddCalc(TppBand* band, TppDBCalcType type, const QString& field, TppDataPipeline* pipeline) {
        auto* calc = new TppDBCalc(form_.get());
        calc->SetUserName(QStringLiteral("Calc"));
        calc->SetBand(band);
        calc->SetDataPipeline(pipeline);
        calc->SetDataField(field);
        calc->SetDBCalcType(type);
        calc->SetmmHeight(5000);
        return calc;
    }
    // The texts the band kind printed, over every drawn page.
    QStringList Printed(const QString& bandKind) const {
        QStringList texts;
        for (const QString& page : DrawnPages())
            for (const QString& line : Lines(page))
                if (line.startsWith(bandKind + QLatin1Char(' '))) texts << line.mid(bandKind.size() + 1);
        return texts;
    }
    // The summary's text of one calculation over the values.
    QString SummaryOf(TppDBCalcType type, const QList<QVariant>& values) {
        // Clearing the device's record first keeps earlier prints out of the result.
        device_->ClearRecord();
        TppJITPipeline* pipeline = Values(values);
        report_->SetDataPipeline(pipeline);
        auto* summary = AddBand<TppSummaryBand>(5000);
        AddCalc(summary, type, QStringLiteral("Value"), pipeline);
        AddBand<TppDetailBand>(1000);
        Print();
        // QStringList::value returns an empty string when the summary printed nothing.
        return Printed(QStringLiteral("Summary")).value(0);
    }
};

// Sum over 1, 2, null and 3 is 6. Count is 4, so the null record is counted. Average is 6 / 4 =
// 1.5. Minimum and maximum of 5, 3, 3, 7 are 3 and 7. The unsigned values give 4 + 500 + 70000 =
// 70504. Among "a", true and 2, only the 2 is added.
TEST_F(DBCalcFixture, ASummaryPrintsTheCalculationOverEveryRecord) {
    const QList<QVariant> withNull{1, 2, reportengine::NullValue(), 3};
    const QList<QVariant> minimumAfterLarger{5, 3, 3, 7};
    // Byte, word and long word values count as the numbers they are.
    const QList<QVariant> unsignedValues{QVariant::fromValue<quint8>(4), QVariant::fromValue<quint16>(500),
                                         QVariant::fromValue<quint32>(70000)};
    const QList<QVariant> texts{QStringLiteral("a"), true, 2};
    struct Case {
        TppDBCalcType type;
        QList<QVariant> values;
        const char* printed;
    };
    const Case cases[] = {
        {dcSum, withNull, "6"},
        {dcCount, withNull, "4"},
        {dcAverage, withNull, "1.5"},
        {dcMinimum, minimumAfterLarger, "3"},
        {dcMaximum, minimumAfterLarger, "7"},
        {dcSum, unsignedValues, "70504"},
        {dcSum, texts, "2"},
    };
    for (const Case& c : cases) {
        // Each case tears down the fixture and builds a fresh form, report and recording device
        // before SetUp. Every summary then prints into a report of its own.
        TearDown();
        form_.reset(new TppCommunicator(nullptr));
        report_ = new TppReport(form_.get());
        device_ = new reportengine::testing::RecordingDevice(form_.get());
        SetUp();
        EXPECT_EQ(SummaryOf(c.type, c.values).toStdString(), c.printed) << "calculation " << int(c.type);
    }
}

TEST_F(DBCalcFixture, AnAverageOverNoRecordsPrintsZero) {
    // The blank-report behaviour makes the summary print with no records. The average over zero
    // records must then print "0".
    report_->SetNoDataBehaviors(TppNoDataBehaviors{ndBlankReport});
    EXPECT_EQ(SummaryOf(dcAverage, {}).toStdString(), "0");
}

// The printed counts of 3, 3 and 1 show seven records grouped in runs of three. A calc placed in
// the group's footer takes that group as its reset group without being told, and its OnGroupBreak
// handler fires once per group.
TEST_F(DBCalcFixture, ACountInAGroupFooterRestartsAfterEachBreak) {
    pipeline_ = Records(QStringLiteral("Numbers"), 7, 3);
    report_->SetDataPipeline(pipeline_);
    AddBand<TppDetailBand>(1000);
    TppGroup* group = AddGroup(QStringLiteral("Group"), 0, 0);
    TppDBCalc* count = AddCalc(group->FooterBand(), dcCount, QStringLiteral("No"), pipeline_);
    EXPECT_EQ(count->ResetGroup(), group);
    int breaks = 0;
    count->OnGroupBreak = [&](reportengine::EngineObject*) { ++breaks; };
    Print();
    EXPECT_EQ(Text(Printed(QStringLiteral("GroupFooter"))), Text({"3", "3", "1"}));
    EXPECT_EQ(breaks, 3);
}

// Header totals of 6, 15 and 7 are the sums of No over each group, shown before the group's
// records print. Turning on LookAhead is what moves the report from one pass to two.
TEST_F(DBCalcFixture, ALookAheadTotalInAGroupHeaderShowsTheGroupsTotal) {
    pipeline_ = Records(QStringLiteral("Numbers"), 7, 3);
    report_->SetDataPipeline(pipeline_);
    AddBand<TppDetailBand>(1000);
    TppGroup* group = AddGroup(QStringLiteral("Group"), 0, 0);
    TppDBCalc* total = AddCalc(group->HeaderBand(), dcSum, QStringLiteral("No"), pipeline_);
    EXPECT_EQ(report_->PassSetting(), psOnePass);
    total->SetLookAhead(true);
    EXPECT_EQ(report_->PassSetting(), psTwoPass);
    Print();
    EXPECT_EQ(Text(Printed(QStringLiteral("GroupHeader"))), Text({"6", "15", "7"}));
}

// The full print draws six footer totals. Regenerating page 2 alone draws two, and the second must
// equal the fourth of the full run, 4656. The total therefore resumes from the value saved for
// that page rather than from zero.
TEST_F(DBCalcFixture, APageGeneratedAgainFromTheCacheStartsFromItsSavedTotal) {
    BuildList(100);
    AddCalc(footer_, dcSum, QStringLiteral("No"), pipeline_)->SetmmLeft(60000);
    Print();
    const QStringList totals = Printed(QStringLiteral("Footer"));
    device_->ClearRecord();
    RequestSinglePage(2);
    const QStringList again = Printed(QStringLiteral("Footer"));
    ASSERT_EQ(totals.size(), 6);
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again[1], totals[3]);
    EXPECT_EQ(totals[3].toStdString(), "4656");
}

// The description reads "user name: calculation(field)". Count always shows *, and a missing field
// shows ?. An unknown look-ahead key answers "0".
TEST_F(DBCalcFixture, DescriptionsNameTheCalculationAndField) {
    auto* calc = new TppDBCalc(form_.get());
    calc->SetUserName(QStringLiteral("Total"));
    calc->SetDBCalcType(dcCount);
    EXPECT_EQ(calc->GetDescription(), QStringLiteral("Total: Count(*)"));
    calc->SetDBCalcType(dcMaximum);
    EXPECT_EQ(calc->GetDescription(), QStringLiteral("Total: Maximum(?)"));
    calc->SetDataField(QStringLiteral("Hours"));
    EXPECT_EQ(calc->GetDescription(), QStringLiteral("Total: Maximum(Hours)"));
    EXPECT_EQ(calc->GetLookAheadValue(QStringLiteral("x")), QStringLiteral("0"));
}

// The description reaches the value by the lower-case name "value". GetLookAheadValue is called
// with parameters that point at local strings, so its answer lands in result. Clear, called with
// an empty parameter list, zeroes both the value and the divisor.
TEST_F(DBCalcFixture, TheDescriptionReachesTheValueAndClearsIt) {
    auto* calc = new TppDBCalc(form_.get());
    calc->SetValue(12.5);
    calc->SetDivisor(3);
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(TppDBCalc::StaticClass());
    ASSERT_EQ(description, &TraTppDBCalcRTTI::Instance());
    QVariant value;
    ASSERT_TRUE(description->GetPropValue(calc, QStringLiteral("value"), value));
    EXPECT_EQ(value.toDouble(), 12.5);
    std::unique_ptr<TraParamList> params = description->GetParams(QStringLiteral("GetLookAheadValue"));
    ASSERT_TRUE(params);
    QString key = QStringLiteral("missing");
    QString result;
    params->SetParamPointer(0, key);
    params->SetParamPointer(1, result);
    ASSERT_TRUE(description->CallMethod(calc, QStringLiteral("GetLookAheadValue"), *params));
    EXPECT_EQ(result, QStringLiteral("0"));
    TraParamList none;
    ASSERT_TRUE(description->CallMethod(calc, QStringLiteral("Clear"), none));
    EXPECT_EQ(calc->Value(), 0);
    EXPECT_EQ(calc->Divisor(), 0);
}

}  // namespace
