// The report component: missing bands made at the first job, the auto-search dialog step, and the parameter list
// as the report's child.
#include <optional>
#include "StreamTestSupport.h"
#include "platform/rtl/ComponentStreamText.h"
#include "platform/rtl/Messages.h"
#include "reportengine/core/ppAutoSearchField.h"
#include "reportengine/core/ppFormsAutoSearch.h"
#include "reportengine/core/ppOutlineNodes.h"
#include "reportengine/core/ppOutlineReportSettings.h"
#include "reportengine/core/ppParameter.h"
#include "reportengine/support/EngineTestFixture.h"
#include "reportengine/support/ScopedFormClass.h"
#include "reportengine/support/ScreenPreviewer.h"

namespace {

using reportengine::testing::ScreenPreviewer;

// An auto-search dialog that counts how it is used; shown, it lets Answer enter values and close it.
class CountingAutoSearchDialog : public TppCustomAutoSearchDialog {
    REPORTENGINE_CLASS(CountingAutoSearchDialog)
public:
    // Each dialog gets its own groups object with no owner, held by groups_ and freed with the
    // dialog.
    explicit CountingAutoSearchDialog(reportengine::EngineComponent* owner)
        : TppCustomAutoSearchDialog(owner), groups_(new TppAutoSearchGroups(nullptr)) {
        ++created;
    }
    // Show only counts; the modeless path never consults Answer.
    void Show() override { ++shown; }
    // With no Answer set, the result is mrCancel. CloseNotify is called before the result is
    // returned, which is why "close" is recorded before any values are read.
    int ShowModal() override {
        ++shown;
        const int result = Answer ? Answer(groups_->GetFields()) : mrCancel;
        if (CloseNotify) CloseNotify(this);
        return result;
    }
    // Close and SetModalResult do nothing; the result comes only from ShowModal's return value.
    void Close() override {}
    void SetModalResult(int) override {}
    TppAutoSearchGroups* GetAutoSearchGroups() const override { return groups_.get(); }
    // The given groups are copied into groups_ by Assign; the pointer itself is not kept.
    void SetAutoSearchGroups(TppAutoSearchGroups* groups) override { groups_->Assign(groups); }
    // One call per dialog built; the two-print test expects 2.
    void CreateControls() override { ++controlsMade; }
    void SetAutoSearchFields(const std::vector<TppAutoSearchField*>& fields) override {
        groups_->BuildFromFields(fields);
    }
    // Resets the counters but not Answer, which each test sets and clears itself.
    static void Clear() { created = shown = freed = controlsMade = 0; }
    static inline int created = 0;
    static inline int shown = 0;
    static inline int freed = 0;
    static inline int controlsMade = 0;
    static inline std::function<int(const std::vector<TppAutoSearchField*>&)> Answer;

protected:
    // The destructor is protected, so the dialog is only destroyed through the engine's freeing;
    // freed counts each destruction.
    ~CountingAutoSearchDialog() override { ++freed; }

private:
    reportengine::EnginePtr<TppAutoSearchGroups> groups_;
};

// On the first call, the class is registered under TppCustomAutoSearchDialog and marked creatable,
// exactly once. The void cast only keeps the flag from counting as unused.
const reportengine::EngineClass& CountingAutoSearchDialog::StaticClass() {
    static reportengine::EngineClass cls(QStringLiteral("CountingAutoSearchDialog"),
                                         &TppCustomAutoSearchDialog::StaticClass());
    static const bool made = [] {
        reportengine::ClassBuilder<CountingAutoSearchDialog>(cls).Creatable();
        return true;
    }();
    (void)made;
    return cls;
}

using ReportComponentFixture = EngineFixture;

// Lists the class name of each band, in the report's band order.
QStringList BandNames(const TppReport* report) {
    QStringList names;
    for (int i = 0; i < report->GetBandCount(); ++i) names << report->GetBands(i)->ClassName();
    return names;
}

// Both groups share one break name and pipeline. The first print adds a header, one header and one
// footer per group, a detail and a footer. The second print adds nothing, so the list is
// unchanged.
TEST_F(ReportComponentFixture, AReportWithGroupsAndNoBandsGetsItsBandsAtTheFirstJobOnly) {
    pipeline_ = Records(QStringLiteral("Numbers"), 4, 2);
    report_->SetDataPipeline(pipeline_);
    for (int i = 0; i < 2; ++i) {
        auto* group = new TppGroup(form_.get());
        group->SetReport(report_);
        group->SetBreakName(QStringLiteral("Group"));
        group->SetDataPipeline(pipeline_);
    }
    Print();
    const QStringList first = BandNames(report_);
    EXPECT_EQ(first.join(QLatin1Char(' ')).toStdString(),
              "TppHeaderBand TppGroupHeaderBand TppGroupHeaderBand TppDetailBand TppGroupFooterBand "
              "TppGroupFooterBand TppFooterBand");
    Print();
    EXPECT_EQ(BandNames(report_), first);
}

// CreateBand returns null when that band already exists, or when a group band's group is missing.
// GetDetailBand makes the detail band on first use and returns it afterwards. That gives 3 bands:
// title, group header and detail.
TEST_F(ReportComponentFixture, CreateBandMakesOnlyMissingBands) {
    TppBand* title = report_->CreateBand(TppBandType::Title);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->ClassName(), QStringLiteral("TppTitleBand"));
    EXPECT_EQ(title->Owner(), form_.get());
    EXPECT_EQ(report_->CreateBand(TppBandType::Title), nullptr);
    EXPECT_EQ(report_->GetBand(TppBandType::Title), title);
    // Group bands need their group.
    EXPECT_EQ(report_->CreateBand(TppBandType::GroupHeader, 0), nullptr);
    auto* group = new TppGroup(form_.get());
    group->SetReport(report_);
    TppBand* header = report_->CreateBand(TppBandType::GroupHeader, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(group->HeaderBand(), header);
    TppBand* detail = report_->GetDetailBand();
    EXPECT_EQ(report_->GetDetailBand(), detail);
    EXPECT_EQ(report_->GetBandCount(), 3);
}

// Without criteria, the dialog is created, both create events fire, and it is freed without being
// shown. The print then reaches the previewer once.
TEST_F(ReportComponentFixture, AnAutoSearchDialogWithoutCriteriaIsMadeAndFreedUnseenAndThePrintGoesOn) {
    // Each scope pairs an engine form class with the test class used in its place. Making them
    // optionals lets the test end both scopes before it checks the counters.
    std::optional<ScopedFormClass> previewer(std::in_place, TppCustomPreviewer::StaticClass(),
                                             ScreenPreviewer::StaticClass());
    std::optional<ScopedFormClass> searchDialog(std::in_place, TppCustomAutoSearchDialog::StaticClass(),
                                                CountingAutoSearchDialog::StaticClass());
    BuildList(3);
    report_->SetDeviceType(QStringLiteral("Screen"));
    report_->ShowAutoSearchDialog = true;
    QStringList steps;
    report_->BeforeAutoSearchDialogCreate = [&](reportengine::EngineObject*) { steps << QStringLiteral("before"); };
    report_->AfterAutoSearchDialogCreate = [&](reportengine::EngineObject*) {
        steps << QStringLiteral("after");
        EXPECT_NE(report_->AutoSearchDialog(), nullptr);
    };
    int previews = 0;
    report_->OnPreviewFormCreate = [&](reportengine::EngineObject*) { ++previews; };
    CountingAutoSearchDialog::Clear();
    report_->Print();
    searchDialog.reset();
    previewer.reset();
    EXPECT_EQ(steps, (QStringList{"before", "after"}));
    EXPECT_EQ(CountingAutoSearchDialog::created, 1);
    EXPECT_EQ(CountingAutoSearchDialog::shown, 0);
    EXPECT_EQ(CountingAutoSearchDialog::freed, 1);
    EXPECT_EQ(report_->AutoSearchDialog(), nullptr);
    EXPECT_EQ(previews, 1);
}

// Each print builds, shows and frees one dialog, hence 2 for each count. On cancel, only "close"
// is recorded and nothing is previewed. On Ok, the edited expression "2" is read after the close
// and the report previews once.
TEST_F(ReportComponentFixture, WithCriteriaTheDialogAsksAndCancelStopsThePrintWhileOkPrintsWithTheValues) {
    std::optional<ScopedFormClass> previewer(std::in_place, TppCustomPreviewer::StaticClass(),
                                             ScreenPreviewer::StaticClass());
    std::optional<ScopedFormClass> searchDialog(std::in_place, TppCustomAutoSearchDialog::StaticClass(),
                                                CountingAutoSearchDialog::StaticClass());
    BuildList(3);
    report_->SetDeviceType(QStringLiteral("Screen"));
    report_->ShowAutoSearchDialog = true;
    report_->CreateAutoSearchCriteria("Numbers", "No", soGreaterThan, "1", true);
    QStringList steps;
    report_->OnAutoSearchDialogClose = [&](reportengine::EngineObject*) { steps << QStringLiteral("close"); };
    report_->OnGetAutoSearchValues = [&](reportengine::EngineObject*) {
        steps << QStringLiteral("values ") + report_->AutoSearchFields(0)->SearchExpression();
    };
    int previews = 0;
    report_->OnPreviewFormCreate = [&](reportengine::EngineObject*) { ++previews; };

    CountingAutoSearchDialog::Clear();
    // A cancelled answer must stop the print before OnGetAutoSearchValues runs.
    CountingAutoSearchDialog::Answer = [](const std::vector<TppAutoSearchField*>&) { return int(mrCancel); };
    report_->Print();
    EXPECT_EQ(steps, QStringList{"close"});
    EXPECT_EQ(previews, 0) << "cancelled: nothing printed";

    steps.clear();
    CountingAutoSearchDialog::Answer = [](const std::vector<TppAutoSearchField*>& fields) {
        // The dialog holds the report's own criteria: what is entered is the report's at once.
        fields.at(0)->SetSearchExpression(QStringLiteral("2"));
        return int(mrOk);
    };
    report_->Print();
    CountingAutoSearchDialog::Answer = nullptr;
    searchDialog.reset();
    previewer.reset();
    EXPECT_EQ(steps, (QStringList{"close", "values 2"})) << "the values are read once, by the print";
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(CountingAutoSearchDialog::controlsMade, 2);
    EXPECT_EQ(CountingAutoSearchDialog::shown, 2);
    EXPECT_EQ(CountingAutoSearchDialog::freed, 2);
    EXPECT_EQ(report_->AutoSearchDialog(), nullptr);
}

// The report is written to text and read into a same-named report on another form. The criterion
// comes back as the copy's child with its operator, expression and wildcard, along with
// CachePages, the outline setting and the parameter list.
TEST_F(ReportComponentFixture, CriteriaParametersAndOutlineSettingsTravelWithTheReportsStream) {
    report_->SetName(QStringLiteral("Report"));
    report_->Parameters()->Add(QStringLiteral("Title"), dtString, QStringLiteral("Daily"));
    report_->SetCachePages(true);
    TppAutoSearchField* field = report_->CreateAutoSearchCriteria("Numbers", "No", soBetween, "2,5", false);
    field->WildCard = QStringLiteral("%");
    report_->OutlineSettings()->SetCreatePageNodes(false);
    const QByteArray text = ObjectBinaryToText(WriteStream(form_.get(), report_));
    EXPECT_TRUE(text.contains(": TppAutoSearchField")) << text.toStdString();
    EXPECT_TRUE(text.contains("OutlineSettings.CreatePageNodes = False")) << text.toStdString();

    reportengine::EnginePtr<TppCommunicator> otherForm(new TppCommunicator(nullptr));
    auto* copy = new TppReport(otherForm.get());
    copy->SetName(QStringLiteral("Report"));
    ReadStream(ObjectTextToBinary(text), otherForm.get(), copy);
    ASSERT_EQ(copy->AutoSearchFieldCount(), 1);
    EXPECT_EQ(copy->AutoSearchFields(0)->Parent(), copy);
    EXPECT_EQ(copy->AutoSearchFields(0)->SearchOperator(), soBetween);
    EXPECT_EQ(copy->AutoSearchFields(0)->SearchExpression(), "2,5");
    EXPECT_EQ(copy->AutoSearchFields(0)->WildCard, "%");
    EXPECT_FALSE(copy->OutlineSettings()->CreatePageNodes());
    EXPECT_TRUE(copy->CachePages());
    ASSERT_TRUE(copy->HasParameters());
    EXPECT_TRUE(copy->Parameters()->InList(QStringLiteral("Title")));
    copy->Free();
}

// The outline line of the last drawn page.
QString LastOutline(const QStringList& pages) {
    // For an empty page list the index is -1, and value() yields an empty string, so nothing
    // matches. Otherwise it returns the first outline draw line of the last page, from its seventh
    // space-separated section to the end.
    const QStringList lines = pages.value(pages.size() - 1).split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("TppOutlineDrawCommand"))) return line.section(QLatin1Char(' '), 6);
    return QString();
}

TEST_F(ReportComponentFixture, GroupsWithoutHeaderOpenTheirNodeAtTheirFirstDetailAndHandlersMayRefuseNodes) {
    pipeline_ = Records(QStringLiteral("Numbers"), 60, 30);
    report_->SetDataPipeline(pipeline_);
    AddBand<TppDetailBand>(5000);
    AddGroup(QStringLiteral("Group"), 0, 5000);
    Print();
    EXPECT_EQ(LastOutline(DrawnPages()).toStdString(),
              "complete=1 \"Main\"@1{\"1\"@1{\"Page 1\"@1} \"2\"@1{\"Page 1\"@1 \"Page 2\"@2} \"Page 2\"@2}")
        << "the last group closed before its page ended: the report takes that page too";

    // Event 88 comes first, then the handler; either may refuse.
    QStringList offered;
    reportengine::EnginePtr<TppCommunicator> listener(new TppCommunicator(nullptr));
    // The listener subscribes only to outline-node creation.
    listener->EventMask().set(reportengine::kEventOutlineNodeCreate);
    listener->OnEventNotify = [&](TppCommunicator*, TppCommunicator*, int, TraParamList* params) {
        offered << static_cast<TppOutlineNode*>(params->GetParamObject(0))->Caption();
        // Setting parameter 1 to false refuses the node; refusing "2" also drops the nodes beneath
        // it.
        if (offered.last() == QStringLiteral("2")) params->SetParamValue(1, false);
    };
    report_->AddEventListener(listener.get());
    report_->OnOutlineNodeCreate = [](reportengine::EngineObject*, TppOutlineNode* node, bool& accept) {
        if (node->NodeType() == ntPage) accept = false;
    };
    // Reset and ClearRecord come first, so DrawnPages shows only the second print.
    report_->Reset();
    device_->ClearRecord();
    Print();
    // The listener is removed before the test ends and its EnginePtr frees it.
    report_->RemoveEventListener(listener.get());
    EXPECT_EQ(offered.mid(0, 2), QStringList({"Main", "1"}));
    EXPECT_EQ(LastOutline(DrawnPages()).toStdString(), "complete=1 \"Main\"@1{\"1\"@1}");
}

// Disabled, the outline offers no node to the handler and draws no outline line. Enabled, both
// appear. The same report is reprinted for each setting.
TEST_F(ReportComponentFixture, AReportWithoutAnOutlineMakesNoNodeOfOne) {
    pipeline_ = Records(QStringLiteral("Numbers"), 60, 30);
    report_->SetDataPipeline(pipeline_);
    AddBand<TppDetailBand>(5000);
    AddGroup(QStringLiteral("Group"), 0, 5000);
    int offered = 0;
    report_->OnOutlineNodeCreate = [&offered](reportengine::EngineObject*, TppOutlineNode*, bool&) { ++offered; };
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        report_->OutlineSettings()->SetEnabled(enabled);
        device_->ClearRecord();
        offered = 0;
        Print();
        EXPECT_EQ(offered > 0, enabled);
        EXPECT_EQ(LastOutline(DrawnPages()).isEmpty(), !enabled);
    }
}

// The list is made on the first Parameters call and placed as the report's first child.
// TakeChildrenFrom moves that same list to the other report. The other report's own
// CachePages(true) does not survive the take.
TEST_F(ReportComponentFixture, TheParameterListIsMadeOnFirstUseAndMovesToAReportTakingTheChildren) {
    EXPECT_FALSE(report_->HasParameters());
    TppParameterList* list = report_->Parameters();
    EXPECT_EQ(report_->Parameters(), list);
    EXPECT_EQ(list->Parent(), report_);
    EXPECT_EQ(report_->IndexOfChild(list), 0);
    list->Add(QStringLiteral("Title"), dtString, QStringLiteral("Daily"));

    auto* other = new TppReport(form_.get());
    other->SetCachePages(true);
    other->TakeChildrenFrom(report_);
    EXPECT_EQ(other->Parameters(), list);
    EXPECT_FALSE(report_->HasParameters());
    // Asked again, the source makes a new, empty list.
    EXPECT_EQ(report_->Parameters()->Count(), 0);
    EXPECT_FALSE(other->CachePages());

    // A parameter list freed on its own leaves the report without one.
    list->Free();
    EXPECT_FALSE(other->HasParameters());
}

// SetParameters copies the contents into the report's own list rather than adopting the given
// object.
TEST_F(ReportComponentFixture, AssigningParametersCopiesThem) {
    reportengine::EnginePtr<TppParameterList> source(new TppParameterList(nullptr));
    source->Add(QStringLiteral("Count"), dtInteger, 3);
    report_->SetParameters(source.get());
    EXPECT_NE(report_->Parameters(), source.get());
    EXPECT_TRUE(report_->Parameters()->EqualTo(*source));
}

// In every version, NoDataPages is read as a page limit of 3 and DataSource is kept as the old
// data source name. Only version 1.0 keeps landscape, and only 6.1 keeps the outline enabled.
TEST_F(ReportComponentFixture, OlderDefinitionsKeepTheirPageLimitAndOrientationAndLoseTheOutline) {
    struct Case {
        const char* version;
        TPrinterOrientation orientation;
        bool outline;
    };
    const Case cases[] = {{"1.0", poLandscape, false}, {"6.0", poPortrait, false}, {"6.1", poPortrait, true}};
    for (const Case& c : cases) {
        auto* target = new TppReport(form_.get());
        target->SetName(QStringLiteral("Target"));
        const QByteArray text = QByteArray(
                                    "object Target: TppReport\n  AllowPrintCancel = True\n  NoDataPages = 3\n"
                                    "  Orientation = poLandscape\n  DataSource = Bookings\n  Version = '") +
                                c.version + "'\nend\n";
        ReadStream(ObjectTextToBinary(text), form_.get(), target);
        EXPECT_EQ(target->PageLimit(), 3) << c.version;
        EXPECT_EQ(target->OldDataSourceName(), QStringLiteral("Bookings"));
        EXPECT_EQ(target->PrinterSetup()->Orientation(), c.orientation) << c.version;
        EXPECT_EQ(target->OutlineSettings()->Enabled(), c.outline) << c.version;
        target->Free();
    }
}

}  // namespace
