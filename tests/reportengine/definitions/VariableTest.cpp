// Variables and system variables in generated reports: running values with their timing and resets, the
// calculation order, look-ahead totals, page numbers, typed access and the per-page state.
#include "DefinitionFixture.h"
#include "platform/rtl/Exceptions.h"
#include "reportengine/core/ppCtrlsCalc.h"
#include "reportengine/core/ppDBValues.h"
#include "reportengine/core/ppVar.h"
#include "reportengine/support/EngineTestFixture.h"

#include <random>

namespace {

class VariableFixture : public EngineFixture {
protected:
    template <class Kind>
    Kind* AddVariable(TppBand* band, const QString& userName, qint32 left = 0) {
        // The variable is created with form_ as its parent. AutoSize is off so the given width
        // holds, and its printed position depends only on `left`.
        auto* variable = new Kind(form_.get());
        variable->SetUserName(userName);
        variable->SetBand(band);
        variable->SetmmLeft(left);
        variable->SetmmHeight(5000);
        variable->SetmmWidth(25000);
        variable->SetAutoSize(false);
        return variable;
    }
    // A variable adding the record number at each record.
    TppVariable* AddSum(TppBand* band, const QString& userName, qint32 left = 0) {
        auto* sum = AddVariable<TppVariable>(band, userName, left);
        sum->SetDataType(dtInteger);
        // The lambda reads pipeline_ when it runs, not when it is made, so the pipeline assigned
        // to pipeline_ at print time is the one whose No field is added.
        sum->OnCalc = [this](reportengine::EngineObject*, QVariant& value) {
            value = value.toInt() + pipeline_->GetFieldValue(QStringLiteral("No")).toInt();
        };
        return sum;
    }
    // The texts the band kind printed at the given left (inside the quarter-inch margin), over every drawn page.
    QStringList Printed(const QString& bandKind, qint32 left = 0) const {
        QStringList texts;
        // With a left of 60000 this searches for " L=66350 ". A line qualifies only if it holds a
        // single text and starts with the band kind and a space; that prefix is cut off the
        // result.
        const QString at = QStringLiteral(" L=%1 ").arg(left + 6350);
        for (const QString& page : DrawnPages())
            for (const QString& line : page.split(QLatin1Char('\n'))) {
                const QStringList found = Lines(line);
                if (found.size() == 1 && line.contains(at) && found[0].startsWith(bandKind + QLatin1Char(' ')))
                    texts << found[0].mid(bandKind.size() + 1);
            }
        return texts;
    }
};

TEST_F(VariableFixture, ARunningSumCalculatesAtEachRecordAndRestartsWithItsGroup) {
    // As the expected sums show, the records are numbered 1 to 7 and fall into groups of 3, 3 and
    // 1.
    pipeline_ = Records(QStringLiteral("Numbers"), 7, 3);
    report_->SetDataPipeline(pipeline_);
    auto* detail = AddBand<TppDetailBand>(5000);
    TppGroup* group = AddGroup(QStringLiteral("Group"), 0, 0);
    TppVariable* running = AddSum(detail, QStringLiteral("Running"));
    running->SetResetType(veGroupEnd);
    running->SetResetComponent(group);
    // The footer prints after its group's last record but before the group-end reset, so it shows
    // the whole group: 1+2+3, 4+5+6 and 7.
    TppVariable* total = AddSum(group->FooterBand(), QStringLiteral("Total"));
    group->FooterBand()->SetmmHeight(5000);
    total->SetResetType(veGroupEnd);
    total->SetResetComponent(group);
    int resets = 0;
    total->OnReset = [&](reportengine::EngineObject*, QVariant&) { ++resets; };
    Print();
    EXPECT_EQ(Text(Printed(QStringLiteral("Detail"))), Text({"1", "3", "6", "4", "9", "15", "7"}));
    EXPECT_EQ(Text(Printed(QStringLiteral("GroupFooter"))), Text({"6", "15", "7"}));
    // The footer variable is reset at least once per group; the test asks for no exact count.
    EXPECT_GE(resets, 3);
}

// Every reset kind restarts its sums at the right record, the first group's included: its start comes after the
// engine already moved onto the first record.
TEST_F(VariableFixture, EachResetKindRestartsItsSumsAtTheFirstRecordOfItsPeriod) {
    pipeline_ = Records(QStringLiteral("Numbers"), 7, 3);
    report_->SetDataPipeline(pipeline_);
    auto* detail = AddBand<TppDetailBand>(5000);
    TppGroup* group = AddGroup(QStringLiteral("Group"), 0, 5000);
    // Per group, the sums restart at records 4 and 7. Over the whole run they keep climbing to 28.
    // Report start and page start give the whole-run sums because, as those results show, the
    // report fits on one page.
    const char* const perGroup[] = {"1 | 3 | 6 | 4 | 9 | 15 | 7", "6 | 15 | 7"};
    const char* const whole[] = {"1 | 3 | 6 | 10 | 15 | 21 | 28", "6 | 21 | 28"};
    const struct {
        TppVarEventType reset;
        const char* const* expected;
    } cases[] = {{veGroupStart, perGroup},
                 {veGroupEnd, perGroup},
                 {veGroupBeforeHeader, perGroup},
                 {veReportStart, whole},
                 {vePageStart, whole}};
    // Right of the footer's group text.
    qint32 left = 30000;
    for (const auto& c : cases) {
        for (TppBand* band : {static_cast<TppBand*>(detail), group->FooterBand()}) {
            // Each case gets its own column, 30000 apart. Its detail and footer variables share
            // that column, and Printed tells them apart by band kind.
            TppVariable* sum = AddSum(band, QStringLiteral("Sum%1").arg(left), left);
            sum->SetResetType(c.reset);
            // Only the kinds ordered at or after veGroupStart are given the group as their reset
            // component; report and page start need none.
            if (c.reset >= veGroupStart) sum->SetResetComponent(group);
        }
        left += 30000;
    }
    Print();
    left = 30000;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "reset type " << c.reset);
        EXPECT_EQ(Text(Printed(QStringLiteral("Detail"), left)), c.expected[0]);
        EXPECT_EQ(Text(Printed(QStringLiteral("GroupFooter"), left)), c.expected[1]);
        left += 30000;
    }
}

TEST_F(VariableFixture, OneEventThatBothResetsAndCalculatesResetsFirst) {
    TppCommunicator* source = new TppCommunicator(form_.get());
    auto* variable = new TppVariable(form_.get());
    // Calculation and reset both listen to the same kind and the same source, so one broadcast
    // triggers both.
    variable->SetCalcType(veGroupStart);
    variable->SetResetType(veGroupStart);
    variable->SetCalcComponent(source);
    variable->SetResetComponent(source);
    variable->SetAsInteger(5);
    QStringList calls;
    variable->OnReset = [&](reportengine::EngineObject*, QVariant& value) { calls << "reset " + value.toString(); };
    variable->OnCalc = [&](reportengine::EngineObject*, QVariant&) { calls << QStringLiteral("calc"); };
    // Outside printing a calculation event does nothing, while a reset still clears the value.
    source->BroadcastEvent(source, reportengine::kEventGroupBeforeBreak, nullptr);
    // The handler is shown the value already cleared from 5 to 0, and no calculation runs.
    EXPECT_EQ(calls, QStringList({"reset 0"}));
    EXPECT_EQ(variable->AsInteger(), 0);
    // Freeing the source leaves no dangling link.
    source->Free();
    EXPECT_EQ(variable->CalcComponent(), nullptr);
    EXPECT_EQ(variable->ResetComponent(), nullptr);
    variable->Free();
}

TEST_F(VariableFixture, VariablesCalculateInTheirCalculationOrder) {
    BuildList(2);
    QStringList calls;
    std::vector<TppVariable*> variables;
    for (const char* name : {"A", "B", "C"}) {
        TppVariable* variable = AddVariable<TppVariable>(detail_, QLatin1String(name), 60000);
        // Each handler appends its variable's name, so `calls` records the order in which the
        // variables calculated.
        variable->OnCalc = [&calls, name](reportengine::EngineObject*, QVariant&) { calls << QLatin1String(name); };
        variables.push_back(variable);
    }
    // Orders are clamped to 0..count-1: 99 becomes 2 and -5 becomes 0. Trace from A0, B1, C2.
    // Setting A to 99 gives B, C, A. Setting A to -5 gives A, B, C. Setting C to 0 pushes A to 1,
    // giving C, A, B, which is the order printing must follow.
    variables[0]->SetCalcOrder(99);
    EXPECT_EQ(variables[0]->CalcOrder(), 2);
    variables[0]->SetCalcOrder(-5);
    EXPECT_EQ(variables[0]->CalcOrder(), 0);
    variables[2]->SetCalcOrder(0);
    EXPECT_EQ(variables[2]->CalcOrder(), 0);
    EXPECT_EQ(variables[0]->CalcOrder(), 1);
    Print();
    ASSERT_GE(calls.size(), 3);
    EXPECT_EQ(calls.mid(0, 3), QStringList({"C", "A", "B"}));
}

TEST_F(VariableFixture, ALookAheadTotalInAGroupHeaderShowsTheWholeGroup) {
    pipeline_ = Records(QStringLiteral("Numbers"), 7, 3);
    report_->SetDataPipeline(pipeline_);
    AddBand<TppDetailBand>(1000);
    TppGroup* group = AddGroup(QStringLiteral("Group"), 0, 0);
    group->HeaderBand()->SetmmHeight(5000);
    TppVariable* total = AddSum(group->HeaderBand(), QStringLiteral("Total"));
    total->SetResetType(veGroupEnd);
    total->SetResetComponent(group);
    EXPECT_EQ(report_->PassSetting(), psOnePass);
    total->SetLookAhead(true);
    // Turning on look-ahead alone switches the report to two passes: the first pass supplies each
    // group's final total for the header printed before its records.
    EXPECT_EQ(report_->PassSetting(), psTwoPass);
    Print();
    EXPECT_EQ(Text(Printed(QStringLiteral("GroupHeader"))), Text({"6", "15", "7"}));
}

TEST_F(VariableFixture, SystemVariablesPrintThePageNumbersOfTheirPage) {
    BuildList(130);
    struct Case {
        TppVarType type;
        const char* format;
        qint32 left;
    };
    const Case cases[] = {{vtPageSetDesc, "", 60000},
                          {vtPageSet, "0.00", 90000},
                          {vtPageNoDesc, "", 120000},
                          {vtPageNo, "0.00", 150000},
                          {vtPageCount, "", 180000}};
    for (const Case& c : cases) {
        // All five share one user name and one band; only the column tells their outputs apart.
        auto* variable = AddVariable<TppSystemVariable>(footer_, QStringLiteral("Sys"), c.left);
        variable->SetVarType(c.type);
        variable->SetDisplayFormat(QLatin1String(c.format));
        // Outside printing the page is 1 of 1.
        if (c.type == vtPageSetDesc) {
            EXPECT_EQ(variable->GetText().toStdString(), "Page 1 of 1");
        }
    }
    // The page set kinds need the page count: the report runs twice.
    EXPECT_EQ(report_->PassSetting(), psTwoPass);
    Print();
    const int pages = report_->GetPageCount();
    ASSERT_GE(pages, 3);
    // value() answers an empty string when a page is missing, so a short report fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(Printed(QStringLiteral("Footer"), 60000).value(2), QStringLiteral("Page 3 of %1").arg(pages));
    // Texts ignore the display format; numbers follow it.
    EXPECT_EQ(Printed(QStringLiteral("Footer"), 90000).value(1), QStringLiteral("2 of %1").arg(pages));
    EXPECT_EQ(Printed(QStringLiteral("Footer"), 120000).value(2), QStringLiteral("Page 3"));
    EXPECT_EQ(Printed(QStringLiteral("Footer"), 150000).value(1), QStringLiteral("2.00"));
    EXPECT_EQ(Printed(QStringLiteral("Footer"), 180000).value(0), QString::number(pages));
}

TEST_F(VariableFixture, TheDocumentNameIsShownUnformattedAndOnFormatHasTheLastWord) {
    report_->PrinterSetup()->SetDocumentName(QStringLiteral("Bookings"));
    auto* name = new TppSystemVariable(form_.get());
    name->SetVarType(vtDocumentName);
    name->SetDisplayFormat(QStringLiteral("0.00"));
    auto* band = AddBand<TppHeaderBand>(5000);
    name->SetBand(band);
    // The "0.00" format does not touch a text value.
    EXPECT_EQ(name->GetText(), QStringLiteral("Bookings"));
    EXPECT_EQ(name->GetDataType(), dtString);
    name->OnFormat = [](reportengine::EngineObject*, const QString&, TppDataType, const QVariant&, QString& text) {
        text = QStringLiteral("[") + text + QStringLiteral("]");
    };
    // The OnFormat handler runs after formatting and its text is final.
    EXPECT_EQ(name->GetText(), QStringLiteral("[Bookings]"));
}

TEST_F(VariableFixture, APageGeneratedAgainFromTheCacheStartsFromItsSavedValue) {
    BuildList(100);
    AddSum(footer_, QStringLiteral("Total"), 60000);
    Print();
    const QStringList totals = Printed(QStringLiteral("Footer"), 60000);
    // Clearing the recorded output means that only the page requested next is checked.
    device_->ClearRecord();
    RequestSinglePage(2);
    const QStringList again = Printed(QStringLiteral("Footer"), 60000);
    ASSERT_GE(totals.size(), 2);
    ASSERT_EQ(again.size(), 1);
    // The regenerated second page shows the same total as in the full run. Its sum therefore
    // restarts from the value saved for that page rather than from zero or from the final total.
    EXPECT_EQ(again[0], totals[1]);
}

TEST_F(VariableFixture, AConvertedCustomCalculationKeepsItsHandlerAndLook) {
    BuildList(5);
    auto* calc = new TppCalc(form_.get());
    calc->SetName(QStringLiteral("OldCount"));
    calc->SetBand(footer_);
    calc->SetCalcType(ctCustom);
    calc->SetCustomType(dtInteger);
    calc->SetAutoSize(false);
    calc->SetBounds(60000, 1000, 25000, 5000);
    calc->SetAlignment(taRightJustify);
    // The old handler is written against the variable, not the TppCalc, because after the
    // conversion the variable is the sender.
    calc->OnCalc = [](reportengine::EngineObject* sender) {
        auto* variable = dynamic_cast<TppVariable*>(sender);
        if (variable) variable->SetAsInteger(variable->AsInteger() + 1);
    };
    // ReplaceOldCalculations swaps the footer's TppCalc for a TppVariable under the same name and
    // keeps its band, custom type, alignment, width and handler.
    reportengine::ReplaceOldCalculations(footer_);
    auto* variable = dynamic_cast<TppVariable*>(form_->FindComponent(QStringLiteral("OldCount")));
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->Band(), footer_);
    EXPECT_EQ(variable->DataType(), dtInteger);
    EXPECT_EQ(variable->Alignment(), taRightJustify);
    EXPECT_EQ(variable->mmWidth(), 25000);
    Print();
    // Five records, each adding 1, give "5" in the one footer.
    EXPECT_EQ(Text(Printed(QStringLiteral("Footer"), 60000)), Text({"5"}));
}

TEST(Variable, TypedAccessSetsTheDataTypeAndValuesConvertToIt) {
    reportengine::EnginePtr<TppVariable> variable(new TppVariable(nullptr));
    EXPECT_EQ(variable->DataType(), dtString);
    variable->SetAsDateTime(45000.5);
    EXPECT_EQ(variable->DataType(), dtDateTime);
    variable->SetAsInteger(7);
    EXPECT_EQ(variable->DataType(), dtInteger);
    // A type without a slot is refused.
    variable->SetDataType(dtBLOB);
    EXPECT_EQ(variable->DataType(), dtInteger);
    // Null and unassigned values change nothing.
    variable->SetValue(reportengine::NullValue());
    variable->SetValue(reportengine::UnassignedValue());
    EXPECT_EQ(variable->AsInteger(), 7);
    variable->SetDataType(dtCurrency);
    variable->SetValue(1.23456);
    // A currency value is kept scaled by 10000 and rounded: 1.23456 times 10000 is 12345.6, which
    // becomes 12346.
    EXPECT_EQ(variable->AsCurrency(), 12346);
    variable->SetDataType(dtChar);
    variable->SetValue(QStringLiteral("xyz"));
    // A char variable keeps only the first character of the text it is given.
    EXPECT_EQ(variable->Value(), QVariant(QStringLiteral("x")));
    variable->SetDataType(dtBoolean);
    variable->SetValue(1);
    EXPECT_EQ(variable->Value(), QVariant(true));
    // Setting the text stores a text value.
    variable->SetText(QStringLiteral("hello"));
    EXPECT_EQ(variable->DataType(), dtString);
    EXPECT_EQ(variable->GetText(), QStringLiteral("hello"));
}

TEST(Variable, TheDescriptionReachesTheValueByNameAndDescribesItsEvents) {
    reportengine::EnginePtr<TppVariable> variable(new TppVariable(nullptr));
    const TraRTTI* rtti = TraRTTIClassRegistry::FindRTTIClass(TppVariable::StaticClass());
    ASSERT_NE(rtti, nullptr);
    // Writing AsTime stores a date and time, formatted as one.
    EXPECT_TRUE(rtti->SetPropValue(variable.get(), QStringLiteral("AsTime"), reportengine::DateVariant(0.75)));
    EXPECT_EQ(variable->DataType(), dtDateTime);
    EXPECT_DOUBLE_EQ(variable->AsDateTime(), 0.75);
    QVariant value;
    // Property names are matched regardless of case, as "asdouble" shows.
    EXPECT_TRUE(rtti->GetPropValue(variable.get(), QStringLiteral("asdouble"), value));
    TraPropRec rec;
    ASSERT_TRUE(rtti->GetPropRec(TppVariable::StaticClass(), QStringLiteral("OnReset"), rec));
    EXPECT_EQ(rec.EventID, 34);
    auto params = rtti->GetParams(QStringLiteral("OnCalc"));
    ASSERT_EQ(params->Count(), 1);
    EXPECT_EQ(params->GetParamRec(0).Name, QStringLiteral("Value"));
    // OnCalc's one parameter is passed by reference, matching the QVariant& the handlers in this
    // file change.
    EXPECT_TRUE(params->GetParamRec(0).IsVar);
    ASSERT_TRUE(rtti->GetPropRec(TppVariable::StaticClass(), QStringLiteral("CalcType"), rec));
    EXPECT_EQ(rec.TypeName, QStringLiteral("TppVarEventType"));
    QStringList events;
    rtti->GetEventList(TppVariable::StaticClass(), events);
    EXPECT_TRUE(events.contains(QStringLiteral("OnCalc")));
    // The events listed include OnCalc but not OldOnCalc.
    EXPECT_FALSE(events.contains(QStringLiteral("OldOnCalc")));
    const TraRTTI* system = TraRTTIClassRegistry::FindRTTIClass(TppSystemVariable::StaticClass());
    ASSERT_NE(system, nullptr);
    reportengine::EnginePtr<TppSystemVariable> page(new TppSystemVariable(nullptr));
    EXPECT_TRUE(system->SetPropValue(page.get(), QStringLiteral("VarType"), int(vtPageNo)));
    EXPECT_EQ(page->VarType(), vtPageNo);
    EXPECT_EQ(page->GetDataType(), dtInteger);
    // A kind beyond the list is of no known type and names no kind.
    EXPECT_TRUE(system->SetPropValue(page.get(), QStringLiteral("VarType"), 99));
    EXPECT_EQ(page->GetDataType(), dtNotKnown);
    EXPECT_EQ(page->GetDescription(), page->GetUserName() + QStringLiteral(": "));
}

class VariableDefinition : public DefinitionFixture {
protected:
    // The sample report with a group total, a record count over the pipeline's traversals, a page set text
    // and a calculation order that differs from the order the variables joined their band.
    static TppReport* BuildWithVariables(reportengine::EngineComponent* form, TppJITPipeline* pipeline) {
        TppReport* report = BuildSampleReport(form, pipeline);
        TppGroup* group = report->GetGroups(0);
        TppBand* footer = group->FooterBand();
        footer->SetmmHeight(7000);
        // The group total resets at the group's end and is calculated by the handler bound in
        // BindHandlers.
        auto* total = Place<TppVariable>(footer, "ppGroupTotal", 5000, 1000, 30000, 5000);
        total->SetDataType(dtInteger);
        total->SetResetType(veGroupEnd);
        total->SetResetComponent(group);
        auto* count = Place<TppVariable>(footer, "ppRecordCount", 40000, 1000, 30000, 5000);
        count->SetDataType(dtInteger);
        count->SetCalcType(veDataPipelineTraversal);
        count->SetCalcComponent(pipeline);
        // The count joins the band after the total, but order 0 makes it calculate first; the
        // loaded copy must keep that.
        count->SetCalcOrder(0);
        auto* pages =
            Place<TppSystemVariable>(report->GetBand(TppBandType::Footer), "ppPages", 5000, 4000, 60000, 5000);
        pages->SetVarType(vtPageSetDesc);
        BindHandlers(report->Owner(), pipeline);
        return report;
    }
    // Handlers live in code, not in the stream: bound again after loading.
    static void BindHandlers(reportengine::EngineComponent* form, TppJITPipeline* pipeline) {
        for (int i = 0; i < form->ComponentCount(); ++i) {
            auto* variable = dynamic_cast<TppVariable*>(form->Components(i));
            if (!variable) continue;
            // Handlers are matched by component name: the total adds the record's No field, and
            // every other variable adds 1 per calculation.
            if (variable->Name() == QLatin1String("ppGroupTotal"))
                variable->OnCalc = [pipeline](reportengine::EngineObject*, QVariant& value) {
                    value = value.toInt() + pipeline->GetFieldValue(QStringLiteral("No")).toInt();
                };
            else variable->OnCalc = [](reportengine::EngineObject*, QVariant& value) { value = value.toInt() + 1; };
        }
    }
    template <class T>
    static T* Find(reportengine::EngineComponent* form, const char* name) {
        return dynamic_cast<T*>(form->FindComponent(QLatin1String(name)));
    }
};

TEST_F(VariableDefinition, SavedAndLoadedVariablesGenerateTheSamePages) {
    Form form = NewForm();
    TppJITPipeline* pipeline = AddPipeline(form.get(), 8);
    TppReport* report = BuildWithVariables(form.get(), pipeline);
    // With 8 records the whole report fits on one page, which the size check relies on.
    const QStringList original = Generate(report);
    ASSERT_EQ(original.size(), 1);
    const QString& page = original[0];
    // Group totals 1+2+3, 4+5+6, 7+8; record counts of the whole run so far.
    for (const char* expected :
         {"text=\"6\"", "text=\"15\"", "text=\"15\"", "text=\"3\"", "text=\"6\"", "text=\"8\"", "text=\"Page 1 of 1\""})
        EXPECT_TRUE(page.contains(QLatin1String(expected))) << expected << "\n" << page.toStdString();

    const QByteArray binary = Write(form.get(), report);
    const QByteArray text = ObjectBinaryToText(binary);
    for (const char* expected :
         {"object ppGroupTotal: TppVariable\r\n", "ResetType = veGroupEnd\r\n", "ResetComponent = ppGroup1\r\n",
          "CalcType = veDataPipelineTraversal\r\n", "CalcDataPipelineName = 'Pipeline1'\r\n",
          "DataType = dtInteger\r\n", "VarType = vtPageSetDesc\r\n"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.constData();
    // The engine and the report are assigned at run time, the pipeline is stored by its name.
    EXPECT_FALSE(text.contains("CalcComponent")) << text.constData();
    // Converting the text back to binary and back to text must reproduce it exactly.
    EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(text)), text);

    Form fresh = NewForm();
    TppJITPipeline* freshPipeline = AddPipeline(fresh.get(), 8);
    // The loaded definition must link the count's calculation to the fresh form's pipeline by its
    // name, and the total's reset to the loaded report's own group.
    TppReport* loaded = Read(binary, fresh.get());
    ASSERT_NE(loaded, nullptr);
    auto* count = Find<TppVariable>(fresh.get(), "ppRecordCount");
    auto* total = Find<TppVariable>(fresh.get(), "ppGroupTotal");
    ASSERT_TRUE(count && total);
    EXPECT_EQ(count->CalcComponent(), freshPipeline);
    EXPECT_EQ(total->ResetComponent(), loaded->GetGroups(0));
    EXPECT_EQ(count->CalcOrder(), 0);
    EXPECT_EQ(total->CalcOrder(), 1);
    BindHandlers(fresh.get(), freshPipeline);
    // Handlers are bound to the loaded variables before generating; without them the totals and
    // counts would not match the first run.
    EXPECT_EQ(Generate(loaded).join(u'\n').toStdString(), original.join(u'\n').toStdString());
}

TEST_F(VariableDefinition, AnOlderDefinitionsCalculationsBecomeVariables) {
    Form form = NewForm();
    TppReport* report = ReadText(
        "object ppReport1: TppReport\r\n  Version = '3.52'\r\n"
        "  object ppFooterBand1: TppFooterBand\r\n    mmHeight = 20000\r\n"
        "    object ppCalc1: TppCalc\r\n      CalcType = ctPageSetDesc\r\n"
        "      DisplayFormat = '0.00'\r\n      mmLeft = 5000\r\n      mmTop = 1000\r\n"
        "      mmWidth = 60000\r\n      mmHeight = 5000\r\n    end\r\n"
        "    object ppCalc2: TppCalc\r\n      CalcType = ctCustom\r\n      DataType = ftSmallint\r\n"
        "      mmTop = 8000\r\n      mmWidth = 30000\r\n      mmHeight = 5000\r\n    end\r\n"
        "  end\r\nend\r\n",
        form.get());
    ASSERT_NE(report, nullptr);
    // No TppCalc survives loading. Each old calculation is replaced by a variable under the same
    // name.
    EXPECT_EQ(Find<TppCalc>(form.get(), "ppCalc1"), nullptr);
    auto* pages = Find<TppSystemVariable>(form.get(), "ppCalc1");
    auto* custom = Find<TppVariable>(form.get(), "ppCalc2");
    ASSERT_TRUE(pages && custom);
    // The page-set calculation becomes a system variable of the same kind and keeps its format,
    // position, width and band.
    EXPECT_EQ(pages->VarType(), vtPageSetDesc);
    EXPECT_EQ(pages->DisplayFormat(), QStringLiteral("0.00"));
    EXPECT_EQ(pages->mmLeft(), 5000);
    EXPECT_EQ(pages->mmWidth(), 60000);
    EXPECT_EQ(pages->Band(), report->GetBand(TppBandType::Footer));
    // The old ftSmallint custom type is read as dtInteger.
    EXPECT_EQ(custom->DataType(), dtInteger);
    // Without a pipeline nothing would ever end the data: the report stops after its one band of its own.
    EXPECT_TRUE(report->AutoStop);
    // A report that ran on would fail here rather than hang the test.
    report->SetPageLimit(5);
    const QStringList generated = Generate(report);
    ASSERT_EQ(generated.size(), 1);
    EXPECT_TRUE(generated[0].contains(QStringLiteral("text=\"Page 1 of 1\""))) << generated[0].toStdString();
}

TEST_F(VariableDefinition, AnOlderDefinitionWithAPipelineRunsUntilItsDataEnds) {
    Form form = NewForm();
    // The definition names Pipeline1, so this pipeline must exist in the form before it is read.
    AddPipeline(form.get(), 3);
    TppReport* report = ReadText(
        "object ppReport1: TppReport\r\n  Version = '3.52'\r\n  DataPipelineName = 'Pipeline1'\r\n"
        "  object ppDetailBand1: TppDetailBand\r\n    mmHeight = 5000\r\n"
        "    object ppCalc1: TppCalc\r\n      CalcType = ctPageNo\r\n"
        "      mmWidth = 30000\r\n      mmHeight = 5000\r\n    end\r\n"
        "  end\r\nend\r\n",
        form.get());
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->DataPipeline(), nullptr);
    EXPECT_FALSE(report->AutoStop);
    report->SetPageLimit(5);
    const QStringList generated = Generate(report);
    ASSERT_EQ(generated.size(), 1);
    // With three records the detail band prints three times, and each page number reads "1".
    EXPECT_EQ(generated[0].count(QStringLiteral("text=\"1\"")), 3) << generated[0].toStdString();
}

// Each mutated copy of a definition holding variables is read or refused with one of the program's exceptions.
TEST_F(VariableDefinition, MutatedStreamsWithVariablesAreReadOrRefused) {
    Form form = NewForm();
    const QByteArray good = Write(form.get(), BuildWithVariables(form.get(), AddPipeline(form.get(), 8)));
    // A fixed seed gives the same 500 mutated streams on every run, so a failure can be
    // reproduced.
    std::mt19937 random(141);
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes = good;
        // Each round makes one to three edits. An edit either overwrites one byte with a random
        // value or removes 1 to 6 bytes from a random position.
        for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
            const int at = static_cast<int>(random() % bytes.size());
            if (random() % 2) bytes[at] = static_cast<char>(random());
            else bytes.remove(at, 1 + static_cast<int>(random() % 6));
        }
        // A fresh form and pipeline per round keep a half-read definition from affecting the next
        // round.
        Form target = NewForm();
        AddPipeline(target.get(), 8);
        try {
            // Reading may succeed or throw an Exception. Any other exception, or a crash, fails
            // the test.
            Read(bytes, target.get());
        } catch (const Exception&) {
        }
    }
}

TEST(OldCalculation, CustomTypeFollowsTheKindAndTheTextStaysCustom) {
    reportengine::EnginePtr<TppCalc> calc(new TppCalc(nullptr));
    // A new calculation starts with dtDateTime as its custom type.
    EXPECT_EQ(calc->CustomType(), dtDateTime);
    calc->SetCalcType(ctPageNo);
    EXPECT_EQ(calc->CustomType(), dtInteger);
    // Only a custom calculation takes a type or a text of its own.
    calc->SetCustomType(dtBoolean);
    calc->SetText(QStringLiteral("ignored"));
    EXPECT_EQ(calc->CustomType(), dtInteger);
    // Outside printing the page-number kind reads "1", whatever text was set.
    EXPECT_EQ(calc->GetText(), QStringLiteral("1"));
    calc->SetCalcType(ctCustom);
    calc->SetText(QStringLiteral("kept"));
    // After switching to custom and setting a text, the custom type reads dtString and the text is
    // kept.
    EXPECT_EQ(calc->CustomType(), dtString);
    EXPECT_EQ(calc->GetText(), QStringLiteral("kept"));
}

}  // namespace
