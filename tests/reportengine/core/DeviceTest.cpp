// Page requests (wanted pages, the last wanted page, merging), the device class registry and the device font
// substitutes.
#include "platform/rtl/ComponentStreamText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppDevice.h"
#include "reportengine/core/ppDeviceClasses.h"

#include <gtest/gtest.h>

#include <vector>

using reportengine::EngineClass;
using reportengine::EnginePtr;

namespace {

// Page n of a report of count pages, numbered over the whole report.
TppPageNumbers ReportPage(int n, int count) { return {n, count, n == 1, n == count}; }

// The pages of a report of count pages that the request wants, walked in order as the publisher does.
std::vector<int> RequestedPages(TppPageRequest& request, int count) {
    // Asks for pages 1 to count, in order, and keeps the ones the request wants.
    std::vector<int> pages;
    for (int n = 1; n <= count; ++n)
        if (request.IsRequested(ReportPage(n, count))) pages.push_back(n);
    return pages;
}

// The default arguments give an all-pages request with page 1 requested.
EnginePtr<TppPageRequest> NewRequest(TppPageSettingType setting = psAll, int pageRequested = 1) {
    EnginePtr<TppPageRequest> request(new TppPageRequest());
    request->SetPageSetting(setting);
    request->SetPageRequested(pageRequested);
    return request;
}

// Converts to a QStringList so the entries compare directly.
QStringList Entries(const TStrings& list) { return list.ToStringList(); }

// A component that publishes a page request, as devices and dialogs keep one.
class RequestHolder : public reportengine::EngineComponent {
    REPORTENGINE_CLASS(RequestHolder)
public:
    // Has no owner, so EnginePtr controls its lifetime.
    RequestHolder() : EngineComponent(nullptr) {}
    TppPageRequest* Request() const { return request_.get(); }
    // Copies the value into the owned request rather than replacing it, so Request() always
    // returns the same object.
    void SetRequest(TppPageRequest* value) { request_->Assign(value); }

protected:
    ~RequestHolder() override = default;

private:
    EnginePtr<TppPageRequest> request_{new TppPageRequest};
};

}  // namespace

// Registers Request as a streamed property with its getter and setter. Its settings are therefore
// written as Request.PageRequested and similar names.
const EngineClass& RequestHolder::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TRequestHolder"), &EngineComponent::StaticClass());
        reportengine::ClassBuilder<RequestHolder>(info).Property(QStringLiteral("Request"), &RequestHolder::Request,
                                                                 &RequestHolder::SetRequest);
        return info;
    }();
    return cls;
}

namespace {

TEST(PageRequest, ReadsThePageItself) {
    // A single page past the end of a 12-page report is answered for page 12, and PageRequested is
    // clamped to 12.
    const auto request = NewRequest(psSinglePage, 50);
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    page->AbsolutePageNo = 12;
    page->AbsolutePageCount = 12;
    page->LastPage = true;
    EXPECT_TRUE(request->IsRequested(*page));
    EXPECT_TRUE(request->IsLastRequestedPage(*page));
    EXPECT_EQ(request->PageRequested(), 12);
}

TEST(PageRequest, StreamsItsListPageSettingAndRangeEachTimeEvenAtTheirInitialValues) {
    // written carries non-default values, while initial keeps all its defaults.
    EnginePtr<RequestHolder> written(new RequestHolder);
    written->Request()->SetPageSetting(psPageList);
    written->Request()->SetPageRange(prEvenPages);
    written->Request()->SetPageRequested(4);
    for (const char* page : {"2", "4", "10"}) written->Request()->PageList().Add(QLatin1String(page));
    EnginePtr<RequestHolder> initial(new RequestHolder);
    for (RequestHolder* holder : {written.get(), initial.get()}) {
        TMemoryStream stream;
        reportengine::ComponentWriter(stream, holder).WriteDescendent(holder, nullptr);
        const QByteArray text = ObjectBinaryToText(stream.Memory());
        // All three names appear even for initial, so default values are not left out of the
        // stream.
        for (const char* name : {"Request.PageRequested", "Request.PageSetting", "Request.PageRange"})
            EXPECT_TRUE(text.contains(name)) << text.constData();
        // Reads the original binary stream and a copy round-tripped through text, and both must
        // give the same values.
        for (const QByteArray& binary : {stream.Memory(), ObjectTextToBinary(text)}) {
            EnginePtr<RequestHolder> read(new RequestHolder);
            // These values are set before reading so the test can see that reading overwrites
            // them. For the written holder, the list ends as exactly 2, 4 and 10, without the 7.
            read->Request()->SetPageRequested(9);
            read->Request()->PageList().Add(QStringLiteral("7"));
            TMemoryStream source;
            source.WriteBuffer(binary.constData(), binary.size());
            source.SetPosition(0);
            reportengine::ComponentReader(source, read.get()).ReadRootComponent(read.get());
            EXPECT_EQ(read->Request()->PageSetting(), holder->Request()->PageSetting());
            EXPECT_EQ(read->Request()->PageRange(), holder->Request()->PageRange());
            EXPECT_EQ(read->Request()->PageRequested(), holder->Request()->PageRequested());
            if (holder == written.get()) {
                EXPECT_EQ(Entries(read->Request()->PageList()), (QStringList{"2", "4", "10"}));
            }
        }
    }
}

TEST(PageRequest, StartsAsAllPages) {
    const auto request = NewRequest();
    EXPECT_EQ(request->PageSetting(), psAll);
    EXPECT_EQ(request->PageRange(), prAll);
    EXPECT_EQ(request->PageRequested(), 1);
    EXPECT_EQ(request->PageList().Count(), 0);
}

TEST(PageRequest, RequestedPagesBySettingAndRange) {
    struct Case {
        TppPageSettingType setting;
        TppPageRangeType range;
        QStringList list;
        std::vector<int> expected;
    };
    // Page 9 is past a 7-page report, so it is never walked. With odd pages only, the list {2, 5}
    // keeps just 5.
    const Case cases[] = {
        {psAll, prAll, {}, {1, 2, 3, 4, 5, 6, 7}},
        {psAll, prEvenPages, {}, {2, 4, 6}},
        {psAll, prOddPages, {}, {1, 3, 5, 7}},
        {psPageList, prAll, {"2", "5", "9"}, {2, 5}},
        {psPageList, prOddPages, {"2", "5"}, {5}},
        {psFirstPage, prAll, {}, {1}},
        {psFirstPage, prEvenPages, {}, {}},  // the first page is odd
        {psLastPage, prAll, {}, {7}},
        {psPageRange, prAll, {}, {}},  // ranges become page lists before they reach a request
    };
    for (const Case& c : cases) {
        const auto request = NewRequest(c.setting);
        request->SetPageRange(c.range);
        // SetStrings replaces the whole list.
        request->PageList().SetStrings(c.list);
        EXPECT_EQ(RequestedPages(*request, 7), c.expected) << c.setting << " " << c.range;
    }
}

TEST(PageRequest, SinglePageOutsideTheReportIsItsNearestEnd) {
    const auto beyond = NewRequest(psSinglePage, 50);
    // Page 50 clamps to 12 and page -3 clamps to 1. Either way, that page is also the last
    // requested one.
    EXPECT_EQ(RequestedPages(*beyond, 12), std::vector<int>{12});
    EXPECT_EQ(beyond->PageRequested(), 12);
    EXPECT_TRUE(beyond->IsLastRequestedPage(ReportPage(12, 12)));

    const auto below = NewRequest(psSinglePage, -3);
    EXPECT_EQ(RequestedPages(*below, 4), std::vector<int>{1});
    EXPECT_EQ(below->PageRequested(), 1);
    EXPECT_TRUE(below->IsLastRequestedPage(ReportPage(1, 4)));
}

TEST(PageRequest, LastRequestedPage) {
    const auto evenPages = NewRequest();
    evenPages->SetPageRange(prEvenPages);
    // The range plays no part: the odd last page still ends an even-pages request.
    EXPECT_FALSE(evenPages->IsRequested(ReportPage(7, 7)));
    EXPECT_TRUE(evenPages->IsLastRequestedPage(ReportPage(7, 7)));
    EXPECT_FALSE(evenPages->IsLastRequestedPage(ReportPage(6, 7)));

    const auto list = NewRequest(psPageList);
    // The list is {"4", "2"}. Page 2 ends the request and page 4 does not, so the last list entry
    // counts, not the highest page number.
    list->PageList().SetStrings({"4", "2"});
    EXPECT_TRUE(list->IsLastRequestedPage(ReportPage(2, 7)));
    EXPECT_FALSE(list->IsLastRequestedPage(ReportPage(4, 7)));
    EXPECT_FALSE(list->IsLastRequestedPage(ReportPage(3, 7)));
    list->PageList().Clear();
    EXPECT_TRUE(list->IsLastRequestedPage(ReportPage(3, 7)));  // an empty list is ended by any page

    const auto first = NewRequest(psFirstPage);
    // The first page ends a first-page request, and the last page does not.
    EXPECT_TRUE(first->IsLastRequestedPage(ReportPage(1, 7)));
    EXPECT_FALSE(first->IsLastRequestedPage(ReportPage(7, 7)));
}

TEST(PageRequest, MergeSinglePagesIntoAList) {
    const auto current = NewRequest(psSinglePage, 1);
    const auto further = NewRequest(psSinglePage, 3);

    // Two single pages merge into the list "1", "3". Merging page 3 again adds no duplicate.
    current->Merge(*further);
    EXPECT_EQ(current->PageSetting(), psPageList);
    EXPECT_EQ(Entries(current->PageList()), QStringList({"1", "3"}));
    current->Merge(*further);
    EXPECT_EQ(Entries(current->PageList()), QStringList({"1", "3"}));
    current->Merge(*NewRequest(psSinglePage, 8));
    EXPECT_EQ(Entries(current->PageList()), QStringList({"1", "3", "8"}));

    // Merging an all-pages request turns the whole request into psAll.
    current->Merge(*NewRequest(psAll));
    EXPECT_EQ(current->PageSetting(), psAll);
}

TEST(PageRequest, MergeKeepsARequestThatAlreadyCoversTheNewPage) {
    const auto single = NewRequest(psSinglePage, 4);
    // Merging the same single page keeps psSinglePage and builds no list.
    single->Merge(*NewRequest(psSinglePage, 4));
    EXPECT_EQ(single->PageSetting(), psSinglePage);
    EXPECT_EQ(single->PageList().Count(), 0);

    const auto all = NewRequest(psAll);
    all->Merge(*single);
    EXPECT_EQ(all->PageSetting(), psAll);

    const auto first = NewRequest(psFirstPage);
    // Page 1 is already covered by psFirstPage. Page 4 is not, so the request becomes the list
    // "1", "4".
    first->Merge(*NewRequest(psSinglePage, 1));
    EXPECT_EQ(first->PageSetting(), psFirstPage);
    first->Merge(*single);
    EXPECT_EQ(first->PageSetting(), psPageList);
    EXPECT_EQ(Entries(first->PageList()), QStringList({"1", "4"}));
}

TEST(PageRequest, AssignTakesOnlyAnotherRequestAndClearResets) {
    const auto source = NewRequest(psPageList, 5);
    source->SetPageRange(prOddPages);
    source->PageList().SetStrings({"5", "7"});

    const auto target = NewRequest();
    target->Assign(source.get());
    EXPECT_EQ(target->PageSetting(), psPageList);
    EXPECT_EQ(target->PageRange(), prOddPages);
    EXPECT_EQ(target->PageRequested(), 5);
    EXPECT_EQ(Entries(target->PageList()), QStringList({"5", "7"}));

    // An object that is not a page request is ignored without throwing, and the target keeps its
    // settings.
    EnginePtr<reportengine::EngineComponent> unrelated(new reportengine::EngineComponent(nullptr));
    EXPECT_NO_THROW(target->Assign(unrelated.get()));
    EXPECT_EQ(target->PageSetting(), psPageList);

    target->Clear();
    EXPECT_EQ(target->PageSetting(), psAll);
    EXPECT_EQ(target->PageRange(), prAll);
    EXPECT_EQ(target->PageRequested(), 1);
    EXPECT_EQ(target->PageList().Count(), 0);
    // Clearing the target leaves the source's list of two entries as it was.
    EXPECT_EQ(source->PageList().Count(), 2);
}

// Gives the test device classes their own class information, with EngineObject as parent.
const EngineClass& TestPrinterDeviceClass() {
    static const EngineClass cls(QStringLiteral("TppTestPrinterDevice"), &reportengine::EngineObject::StaticClass());
    return cls;
}
const EngineClass& TestFileDeviceClass() {
    static const EngineClass cls(QStringLiteral("TppTestFileDevice"), &reportengine::EngineObject::StaticClass());
    return cls;
}

// Registers the device classes for one test and takes them out again, so the process-wide list stays clean.
class DeviceClassRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDeviceClass(&printer_);
        RegisterDeviceClass(&file_);
    }
    void TearDown() override {
        UnregisterDeviceClass(&printer_);
        UnregisterDeviceClass(&file_);
    }

    // The printer has the device name "Plotter". The file device has none, so it is found by its
    // class name.
    const TppDeviceClass printer_{TestPrinterDeviceClass(), QStringLiteral("Plotter")};
    const TppDeviceClass file_{TestFileDeviceClass(), QString()};
};

TEST_F(DeviceClassRegistry, FindsByDeviceNameWithoutCase) {
    // Lookup ignores case, and an empty or unknown name finds nothing.
    EXPECT_EQ(FindDeviceClass(QStringLiteral("plotter")), &printer_);
    EXPECT_EQ(FindDeviceClass(QStringLiteral("PLOTTER")), &printer_);
    EXPECT_EQ(FindDeviceClass(QStringLiteral("TppTestFileDevice")), &file_);  // no device name: the class name
    EXPECT_EQ(FindDeviceClass(QStringLiteral("Fax")), nullptr);
    EXPECT_EQ(FindDeviceClass(QString()), nullptr);
    // Streams create the classes by name.
    EXPECT_EQ(reportengine::FindClass(QStringLiteral("TppTestPrinterDevice")), &TestPrinterDeviceClass());
}

TEST_F(DeviceClassRegistry, ListsEachClassOnceInRegistrationOrder) {
    // Registering the printer again, or registering null, adds no entry. The file device stays
    // right after the printer, and the two are the last names.
    RegisterDeviceClass(&printer_);
    RegisterDeviceClass(nullptr);
    TStringList names;
    GetDeviceClasses(names);
    const int printerIndex = names.IndexOf(QStringLiteral("Plotter"));
    ASSERT_GE(printerIndex, 0);
    ASSERT_EQ(names.IndexOf(QStringLiteral("TppTestFileDevice")), printerIndex + 1);
    // Each name's object is the TppDeviceClass that was registered.
    EXPECT_EQ(names.Objects(printerIndex), &printer_);
    EXPECT_EQ(names.Count(), printerIndex + 2);
}

TEST_F(DeviceClassRegistry, UnregisteredClassIsGone) {
    // Unregistering also removes the class from lookup by class name, and leaves the other device
    // in place.
    UnregisterDeviceClass(&printer_);
    EXPECT_EQ(FindDeviceClass(QStringLiteral("Plotter")), nullptr);
    EXPECT_EQ(reportengine::FindClass(QStringLiteral("TppTestPrinterDevice")), nullptr);
    EXPECT_EQ(FindDeviceClass(QStringLiteral("TppTestFileDevice")), &file_);
}

TEST(DeviceFonts, SubstitutesComparedWithCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"Courier", "Courier New"},
        {"MS Serif", "Courier New"},
        {"MS Sans Serif", "Arial"},
        {"System", "Arial"},
        {"courier", "courier"},
        {"Arial", "Arial"},
        {"", ""},
    };
    // Names are matched with case, so "courier" stays as it is. Unknown names and the empty name
    // come back unchanged.
    for (const auto& [font, substitute] : cases)
        EXPECT_EQ(TppDeviceSubstitutions::SubstituteDeviceFont(QString::fromLatin1(font)), QLatin1String(substitute))
            << font;
}

}  // namespace
