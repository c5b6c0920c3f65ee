// The booking search over a real database file: the criteria and filters, the results and their details,
// copying, printing and opening a booking through their hooks, and texts bound as parameters.
#include "FindFixture.h"

#include "booking/FindForm.h"
#include "booking/FindSearchDateForm.h"
#include "controls/edit/DateTimePicker.h"
#include "core/util/DvLists.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Lists.h"
#include "support/ScopedLocale.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using find_test::At;
using find_test::kDay;

namespace {

// printed, documentName and device record the last calls to the print hook, and opened records
// each id passed to the open hook.
class FindFormTest : public find_test::FindTest {
protected:
    std::vector<int> printed;
    QString documentName, device;
    std::vector<int> opened;

    void SetUp() override {
        Open([](TADOConnection& c) {
            booking_db::AddResource(c, 1, QStringLiteral("Room A"));
            booking_db::AddResource(c, 2, QStringLiteral("Van"));
            AddBooking(c, 20, 1, At(kDay, 8), At(kDay, 11), QStringLiteral("Smith"));
            // kDay + 5 is Sunday 8 March.
            AddBooking(c, 21, 1, At(kDay + 5, 9, 30), At(kDay + 5, 12), QStringLiteral("Goldsmith"));
            // Runs from 2 March 7:00 to 5 March 7:00, so it covers the whole of kDay without
            // starting on it.
            AddBooking(c, 22, 2, At(kDay, 13), At(kDay, 14), QStringLiteral("Smithers"));
            // A client with double quotes, for the literal-matching test.
            AddBooking(c, 23, 2, At(kDay + 1, 10, 30), At(kDay + 1, 11), QStringLiteral("Say \"hi\" Ltd"));
            AddBooking(c, 24, 2, At(kDay - 1, 7), At(kDay + 2, 7), QStringLiteral("Long stay"));
        });
    }

    std::unique_ptr<TFindForm> MakeForm() {
        TFindFormHooks hooks;
        // Records every id in the order the form passes them, along with the document name and the
        // device.
        hooks.RBFindListForm = [this](const TDvIntegerList& ids, const QString& name, const QString& deviceType) {
            for (int i = 0; i < ids.Count(); ++i) printed.push_back(ids.GetItem(i));
            documentName = name;
            device = deviceType;
        };
        hooks.BookingForm = [this](int id) { opened.push_back(id); };
        // The hooks capture this, so the fixture has to outlive the form.
        return std::make_unique<TFindForm>(nullptr, data, hooks);
    }

    // Picks the field and the match kind by their item texts. row selects which criterion line of
    // the form is filled.
    static void Criterion(TFindForm& form, int row, const QString& field, const QString& text, const QString& match) {
        form.FieldComboBoxes[row]->SetItemIndex(form.FieldComboBoxes[row]->Items().IndexOf(field));
        form.FieldEdits[row]->SetText(text);
        form.MatchComboBoxes[row]->SetItemIndex(form.MatchComboBoxes[row]->Items().IndexOf(match));
    }

    // The clients of the results, in list order.
    static QStringList Clients(const TFindForm& form) {
        QStringList clients;
        // SubItem(2) is the client column; the caption holds the id, and the date and time come
        // before it.
        for (int i = 0; i < form.BookingList->ItemCount(); ++i) clients << form.BookingList->Item(i).SubItem(2);
        return clients;
    }
};

// The first click has no text at all, and the second adds only a date filter. Both give the same
// refusal, so a date filter by itself is not a criterion.
TEST_F(FindFormTest, NoTextIsNoCriterionEvenWithADateFilter) {
    auto form = MakeForm();
    form->FindButton->Click();
    form->DatesCheckBox->SetChecked(true);
    form->FindButton->Click();
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>(2, QStringLiteral("You have not specified any search criteria.")));
    EXPECT_EQ(form->BookingList->ItemCount(), 0);
    // The status bar stays empty because no search ran.
    EXPECT_TRUE(form->StatusBar->SimpleText().isEmpty());
}

TEST_F(FindFormTest, MatchAtTheBeginningAndAnywhereAndExactly) {
    auto form = MakeForm();
    // Disabled before the row is filled and enabled once Criterion fills it.
    EXPECT_FALSE(form->MatchComboBoxes[0]->Enabled());
    Criterion(*form, 0, QStringLiteral("Client"), QStringLiteral("Sm"), QStringLiteral("Match at beginning"));
    EXPECT_TRUE(form->MatchComboBoxes[0]->Enabled());
    form->FindButton->Click();
    // "Sm" at the start matches Smith and Smithers but not Goldsmith or the quoted client.
    EXPECT_EQ(Clients(*form), (QStringList{QStringLiteral("Smith"), QStringLiteral("Smithers")}));

    // The lowercase "sm" still matches, so case is ignored here. Sorting by client puts Goldsmith
    // first.
    Criterion(*form, 0, QStringLiteral("Client"), QStringLiteral("sm"), QStringLiteral("Match anywhere"));
    form->SortComboBox->SetItemIndex(form->SortComboBox->Items().IndexOf(QStringLiteral("Client")));
    form->FindButton->Click();
    EXPECT_EQ(Clients(*form),
              (QStringList{QStringLiteral("Goldsmith"), QStringLiteral("Smith"), QStringLiteral("Smithers")}));
    EXPECT_EQ(form->StatusBar->SimpleText(), QStringLiteral("Found 3 records"));

    // A second criterion narrows: Smith's resource.
    Criterion(*form, 1, QStringLiteral("Resource"), QStringLiteral("van"), QStringLiteral("Exact match"));
    form->FindButton->Click();
    // "van" matches the resource Van despite its case, and the two rows must both hold, which
    // leaves only Smithers.
    EXPECT_EQ(Clients(*form), QStringList{QStringLiteral("Smithers")});
}

TEST_F(FindFormTest, TheTimeFilterFindsBookingsThatCoverTheRangeOrStartOrEndInIt) {
    auto form = MakeForm();
    Criterion(*form, 0, QStringLiteral("Client"), QStringLiteral("smith"), QStringLiteral("Match anywhere"));
    form->FromTimePicker->SetTime(EncodeTime(9, 0, 0, 0));
    form->ToTimePicker->SetTime(EncodeTime(10, 0, 0, 0));
    // Setting a time has checked the times box without a click.
    EXPECT_TRUE(form->TimesCheckBox->Checked());
    form->FindButton->Click();
    // 8:00-11:00 covers the range and 9:30-12:00 starts in it, on another day; 13:00-14:00 is outside.
    EXPECT_EQ(Clients(*form), (QStringList{QStringLiteral("Smith"), QStringLiteral("Goldsmith")}));
    EXPECT_EQ(form->StatusBar->SimpleText(), QStringLiteral("Found 2 records"));
    // The caption is the booking id, and the date shows as a two-digit day and two-digit year.
    EXPECT_EQ(form->BookingList->Item(0).Caption(), QStringLiteral("20"));
    EXPECT_EQ(form->BookingList->Item(0).SubItem(0), QStringLiteral("Mar 03 26"));
    EXPECT_EQ(form->BookingList->Item(0).SubItem(1), QStringLiteral("8:00 am"));
    EXPECT_EQ(form->BookingList->Item(0).SubItem(3), QStringLiteral("Room A"));
}

TEST_F(FindFormTest, ATwentyFourHourUserSeesTwentyFourHourTimes) {
    // Set before the form is built, so the picker and the results both show 24-hour times.
    data.DisplayAs24Hour = true;
    auto form = MakeForm();
    form->ToTimePicker->SetTime(EncodeTime(13, 0, 0, 0));
    EXPECT_EQ(form->ToTimePicker->text(), QStringLiteral("13:00"));
    Criterion(*form, 0, QStringLiteral("Client"), QStringLiteral("smithers"), QStringLiteral("Exact match"));
    form->FindButton->Click();
    ASSERT_EQ(form->BookingList->ItemCount(), 1);
    EXPECT_EQ(form->BookingList->Item(0).SubItem(1), QStringLiteral("13:00"));
    form->BookingList->Item(0).SetSelected(true);
    // The third line of the detail memo is the date line; a booking within one day gives its date
    // once with both times.
    EXPECT_EQ(form->Memo->Text().split(u'\n').at(2), QStringLiteral("Date: Mar 3 2026 13:00 to 14:00"));
}

TEST_F(FindFormTest, TheDateFilterFindsABookingThatCoversTheRangeAndItsDetailShowsBothDates) {
    auto form = MakeForm();
    Criterion(*form, 0, QStringLiteral("Resource"), QStringLiteral("Van"), QStringLiteral("Exact match"));
    form->FromDatePicker->SetDate(kDay);
    form->ToDatePicker->SetDate(kDay);
    EXPECT_TRUE(form->DatesCheckBox->Checked());
    form->FindButton->Click();
    // Long stay covers kDay without starting on it, and Smithers falls on kDay. The list shows
    // them in start order.
    EXPECT_EQ(Clients(*form), (QStringList{QStringLiteral("Long stay"), QStringLiteral("Smithers")}));

    form->BookingList->Item(0).SetSelected(true);
    // A booking across days shows both dates. The phone "555 24" comes from AddBooking's
    // id-derived text.
    EXPECT_EQ(form->Memo->Text().split(u'\n').mid(0, 4),
              (QStringList{QStringLiteral("Client: Long stay"), QStringLiteral("Resource: Van"),
                           QStringLiteral("Date: Mar 2 2026 7:00 am to Mar 5 2026 7:00 am"),
                           QStringLiteral("Phone: 555 24")}));
    form->BookingList->Item(0).SetSelected(false);
    form->BookingList->Item(1).SetSelected(true);
    EXPECT_EQ(form->Memo->Text().split(u'\n').at(2), QStringLiteral("Date: Mar 3 2026 1:00 pm to 2:00 pm"));
}

// The date filter's rows are bounded by the longest booking for the start index; one longer than any before,
// stored by another program after a first search, is found by the next.
TEST_F(FindFormTest, TheDateFilterFindsALongerBookingAnotherProgramStoredMeanwhile) {
    auto form = MakeForm();
    // Only Long stay matches "stay", and it ended on 5 March, so nothing covers 8 March yet.
    Criterion(*form, 0, QStringLiteral("Client"), QStringLiteral("stay"), QStringLiteral("Match anywhere"));
    form->FromDatePicker->SetDate(kDay + 5);
    form->ToDatePicker->SetDate(kDay + 5);
    form->FindButton->Click();
    EXPECT_EQ(Clients(*form), QStringList());
    {
        // A separate connection on the data module's connection string stands in for the other
        // program, and it closes at the end of the block.
        TADOConnection other;
        other.ConnectionString = data.ADOConnection.ConnectionString;
        other.Open();
        // 22 January to 13 March is 50 days, against Long stay's 3. A bound taken from the first
        // search would stop short of its start.
        AddBooking(other, 30, 1, At(kDay - 40, 9), At(kDay + 10, 9), QStringLiteral("Longer stay"));
    }
    // The second search must read the bound again to find it.
    form->FindButton->Click();
    EXPECT_EQ(Clients(*form), QStringList{QStringLiteral("Longer stay")});
}

// No date literal names the day after Dec 31 9999: a search up to that day bounds it by its number.
TEST_F(FindFormTest, TheDateFilterRunsUpToTheLastDayADateCanHave) {
    const TDateTime last = EncodeDate(9999, 12, 31);
    // SetUp has already connected the data module, so the row goes through its connection before
    // the form exists.
    AddBooking(data.ADOConnection, 40, 1, last + EncodeTime(9, 0, 0, 0), last + EncodeTime(23, 59, 0, 0),
               QStringLiteral("Last day"));
    auto form = MakeForm();
    Criterion(*form, 0, QStringLiteral("Client"), QStringLiteral("day"), QStringLiteral("Match anywhere"));
    form->FromDatePicker->SetDate(last);
    form->ToDatePicker->SetDate(last);
    form->FindButton->Click();
    EXPECT_EQ(Clients(*form), QStringList{QStringLiteral("Last day")});
    // The booking starts at 9:00 on the last day, so the day before it finds nothing.
    form->FromDatePicker->SetDate(last - 1);
    form->ToDatePicker->SetDate(last - 1);
    form->FindButton->Click();
    EXPECT_EQ(Clients(*form), QStringList());
    // No message at all, so reaching the end of the date range raises no error.
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(FindFormTest, AClientWithDoubleQuotesIsFoundLiterallyAndCannotChangeTheStatement) {
    auto form = MakeForm();
    Criterion(*form, 0, QStringLiteral("Client"), QStringLiteral("Say \"hi\" Ltd"), QStringLiteral("Exact match"));
    form->FindButton->Click();
    EXPECT_EQ(Clients(*form), QStringList{QStringLiteral("Say \"hi\" Ltd")});

    // A lone double quote anywhere in the text matches only the one client that contains quotes.
    Criterion(*form, 0, QStringLiteral("Client"), QStringLiteral("\""), QStringLiteral("Match anywhere"));
    form->FindButton->Click();
    EXPECT_EQ(Clients(*form), QStringList{QStringLiteral("Say \"hi\" Ltd")});

    // Text that would close the literal and add a condition of its own finds nothing rather than everything.
    Criterion(*form, 0, QStringLiteral("Client"), QStringLiteral("x\" or \"1\"=\"1"), QStringLiteral("Exact match"));
    form->FindButton->Click();
    EXPECT_EQ(form->BookingList->ItemCount(), 0);
    // The status bar still reports the empty search.
    EXPECT_EQ(form->StatusBar->SimpleText(), QStringLiteral("Found 0 records"));
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(FindFormTest, CtrlCCopiesTheSelectedRowsTabSeparated) {
    auto form = MakeForm();
    // Shown so the list can take focus and receive the key press.
    form->Show();
    Criterion(*form, 0, QStringLiteral("Client"), QStringLiteral("smith"), QStringLiteral("Match anywhere"));
    form->FindButton->Click();
    // The results come in start order 20, 22, 21, so rows 0 and 2 are Smith and Goldsmith.
    ASSERT_EQ(form->BookingList->ItemCount(), 3);
    form->BookingList->Item(0).SetSelected(true);
    form->BookingList->Item(2).SetSelected(true);
    // A column without width is left out.
    form->BookingList->Column(7).SetWidth(0);
    QGuiApplication::clipboard()->clear();
    form->BookingList->setFocus();
    QTest::keyClick(form->BookingList, Qt::Key_C, Qt::ControlModifier);
    // Each selected row becomes its cells joined by tabs and ended with CR LF, in list order.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("20\tMar 03 26\t8:00 am\tSmith\tRoom A\tabout 20\t\r\n"
                             "21\tMar 08 26\t9:30 am\tGoldsmith\tRoom A\tabout 21\t\r\n"));
}

TEST_F(FindFormTest, PrintingAndOpeningGoThroughTheirHooks) {
    auto form = MakeForm();
    Criterion(*form, 0, QStringLiteral("Client"), QStringLiteral("smith"), QStringLiteral("Match anywhere"));
    form->FindButton->Click();
    // Row 1 is booking 22, Smithers.
    form->BookingList->Item(1).SetSelected(true);
    form->PrintSelectedButton->Click();
    EXPECT_EQ(printed, std::vector<int>{22});
    // With preview unchecked, the job goes to "Printer".
    EXPECT_EQ(device, QStringLiteral("Printer"));
    EXPECT_TRUE(documentName.startsWith(QStringLiteral("Tavorin Search Bookings")));
    printed.clear();
    form->PreviewCheckBox->SetChecked(true);
    form->PrintAllButton->Click();
    // Print All sends every listed row in list order, whatever is selected, and a checked preview
    // sends it to "Screen".
    EXPECT_EQ(printed, (std::vector<int>{20, 22, 21}));
    EXPECT_EQ(device, QStringLiteral("Screen"));

    form->EditButton->Click();
    EXPECT_EQ(opened, std::vector<int>{22});
    // A booking gone since the search.
    data.ADOConnection.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = 22"));
    // The requery drops 22 from the data module's table, so Edit refuses it with a message and
    // does not call the hook.
    data.BookingsTable.Requery();
    form->EditButton->Click();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{QStringLiteral("There is no selected booking id 22")});

    // Without hooks the commands are disabled.
    TFindForm bare(nullptr, data);
    EXPECT_FALSE(bare.EditButton->Enabled());
    EXPECT_FALSE(bare.PrintAllButton->Enabled());
}

TEST(FindWindowTexts, EveryTextIsWholeAtEachFont) {
    testing_env::AtEachTestFont([] {
        TData data;
        TFindForm form(nullptr, data);
        // The status bar is given the longest count text so its fit is checked as well.
        form.StatusBar->SetSimpleText(QStringLiteral("Found 1000 records"));
        testing_env::ExpectTextsWhole(form);
    });
}

}  // namespace

namespace {

TEST(SearchDateForm, StartsTodayAndEnterInThePickerClosesAtEachFont) {
    ui::ScopedScriptedRunner runner;
    TSearchDateForm form;
    // The picker starts on today's date.
    EXPECT_EQ(DateOf(form.DatePicker->Date()), Date());
    runner->OnShown<TSearchDateForm>(QStringLiteral("SearchDateForm"), [](TSearchDateForm& shown) {
        shown.DatePicker->SetDate(kDay);
        QTest::keyClick(shown.DatePicker, Qt::Key_Return);
    });
    // Return in the picker closes the dialog with mrOk, and the date set by the script is kept.
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(DateOf(form.DatePicker->Date()), kDay);
    testing_env::AtEachTestFont([] {
        TSearchDateForm other;
        testing_env::ExpectTextsWhole(other);
    });
}

// The dialog shows with the picker focused and its whole text selected.
void FocusWholly(TwwDBDateTimePicker& picker) {
    picker.SetFocus();
    // Processing events lets the focus handling run before the selection is compared.
    QGuiApplication::processEvents();
    // A fatal failure here returns only from this helper; the script that called it goes on
    // typing.
    ASSERT_EQ(picker.selectedText(), picker.text());
}

// What is typed over the date, then Enter, is the date gone to: digits in the locale's order, month names
// of the locale or English, ISO dates.
TEST(SearchDateForm, GoesToTheDateTypedInEachLocale) {
    const struct {
        const char* locale;
        const char* typed;
    } cases[] = {{"en_US", "1/12/2027"},  {"en_US", "12 Jan 2027"},  {"en_US", "Jan 12 2027"},
                 {"en_US", "2027-01-12"}, {"en_GB", "12/01/2027"},   {"en_GB", "12 jan 2027"},
                 {"de_DE", "12.01.2027"}, {"de_DE", "12 Jan 2027"},  {"de_DE", "12 Januar 2027"},
                 {"de_DE", "2027-01-12"}, {"de_DE", "12. Jan. 2027"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        // The locale is scoped to the iteration. The runner and form are made after it, so the
        // dialog parses in that locale.
        const testing_env::ScopedLocale locale(c.locale);
        ui::ScopedScriptedRunner runner;
        TSearchDateForm form;
        runner->OnShown<TSearchDateForm>(QStringLiteral("SearchDateForm"), [&c](TSearchDateForm& shown) {
            FocusWholly(*shown.DatePicker);
            QTest::keyClicks(shown.DatePicker, QString::fromUtf8(c.typed));
            QTest::keyClick(shown.DatePicker, Qt::Key_Return);
        });
        EXPECT_EQ(form.ShowModal(), mrOk);
        EXPECT_EQ(DateOf(form.DatePicker->Date()), EncodeDate(2027, 1, 12));
        EXPECT_TRUE(testing_env::Messages().Texts().empty());
    }
}

TEST(SearchDateForm, TextThatIsNoDateIsRefusedAndTheDialogStays) {
    ui::ScopedScriptedRunner runner;
    TSearchDateForm form;
    runner->OnShown<TSearchDateForm>(QStringLiteral("SearchDateForm"), [](TSearchDateForm& shown) {
        FocusWholly(*shown.DatePicker);
        // "Jna" is no month name in English or in the locale.
        QTest::keyClicks(shown.DatePicker, QStringLiteral("12 Jna 2027"));
        QTest::keyClick(shown.DatePicker, Qt::Key_Return);
        EXPECT_EQ(shown.ModalResult(), mrNone);
        EXPECT_EQ(shown.DatePicker->text(), "12 Jna 2027");
        // Mended, the text is read.
        for (int i = 0; i < 5; ++i) QTest::keyClick(shown.DatePicker, Qt::Key_Left);
        QTest::keyClick(shown.DatePicker, Qt::Key_Backspace);
        QTest::keyClick(shown.DatePicker, Qt::Key_Backspace);
        QTest::keyClicks(shown.DatePicker, QStringLiteral("an"));
        QTest::keyClick(shown.DatePicker, Qt::Key_Return);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    // One message only, from the first Return; the mended text raises none.
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"'12 Jna 2027' is not a valid date."});
    EXPECT_EQ(DateOf(form.DatePicker->Date()), EncodeDate(2027, 1, 12));
}

}  // namespace
