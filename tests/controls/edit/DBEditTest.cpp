// The field-bound edit on a real database: display and edit texts, writing on exit, Esc, AutoEdit and
// read-only links, paste, the date auto-fill, the epoch and picture masks.
#include "BoundEditFixture.h"
#include "TypedDateCases.h"
#include "controls/edit/WwDBEdit.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/Buttons.h"
#include "support/ScopedLocale.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QPlainTextEdit>

namespace {

using controls_test::BoundEditTest;

// A field-bound edit on the BoundEditTest form. Enter and Leave move the focus in and out, with
// events processed so the edit reacts before the test checks it.
class DBEdit : public BoundEditTest {
protected:
    TwwDBEdit* edit = new TwwDBEdit(&form);

    DBEdit() { edit->SetBounds(10, 10, 150, 21); }

    // Binds the edit before Loaded and showing, so it starts with the current record's field text.
    void Bind(const QString& field) {
        edit->SetDataSource(&source);
        edit->SetDataField(field);
        edit->Loaded();
        ShowForm();
    }
    void Enter() {
        edit->SetFocus();
        QApplication::processEvents();
    }
    // Moving the focus to the second control is what makes the edit write its text to the field.
    void Leave() {
        other->SetFocus();
        QApplication::processEvents();
    }
};

TEST_F(DBEdit, ShowsTheDisplayTextUnfocusedAndTheEditTextFocused) {
    // Unfocused, the edit shows 1.5 with the display format "0.00", as "1.50". Focused, it uses
    // the edit format "0.###", which drops the trailing zero: "1.5".
    query.FieldByName(QStringLiteral("Ratio")).SetDisplayFormat(QStringLiteral("0.00"));
    query.FieldByName(QStringLiteral("Ratio")).SetEditFormat(QStringLiteral("0.###"));
    Bind(QStringLiteral("Ratio"));
    EXPECT_EQ(edit->Text(), QStringLiteral("1.50"));
    EXPECT_TRUE(edit->isReadOnly());  // browsing: the window waits for the link to edit
    Enter();
    EXPECT_EQ(edit->Text(), QStringLiteral("1.5"));
    Leave();
    EXPECT_EQ(edit->Text(), QStringLiteral("1.50"));
}

TEST_F(DBEdit, TypingEditsTheRecordAndLeavingWritesTheField) {
    Bind(QStringLiteral("Subject"));
    EXPECT_EQ(edit->MaxLength(), 30);  // the string field's size
    Enter();
    // End puts the caret after "Paint the hall", so the typed words append.
    Key(edit, Qt::Key_End);
    Type(edit, QStringLiteral(" twice"));
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_TRUE(edit->Modified());
    Leave();
    // Leaving wrote the field before Post. Stored then confirms the database row.
    EXPECT_EQ(query.FieldByName(QStringLiteral("Subject")).AsString(), QStringLiteral("Paint the hall twice"));
    query.Post();
    EXPECT_EQ(Stored(QStringLiteral("Subject")).toString(), QStringLiteral("Paint the hall twice"));
}

TEST_F(DBEdit, AFieldThatRefusesTheTextKeepsTheFocusTheTextAndModified) {
    Bind(QStringLiteral("Ratio"));
    Enter();
    edit->SelectAll();
    // "1.2.3" is not a number the Ratio field accepts.
    Type(edit, QStringLiteral("1.2.3"));
    Leave();
    QApplication::processEvents();
    // The refusal shows exactly one message, and the edit keeps focus, text and Modified. The
    // field keeps 1.5.
    ASSERT_EQ(testing_env::Messages().Texts().size(), 1u);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->Text(), QStringLiteral("1.2.3"));
    EXPECT_TRUE(edit->Modified());
    EXPECT_EQ(query.FieldByName(QStringLiteral("Ratio")).AsFloat(), 1.5);
}

TEST_F(DBEdit, EscReloadsTheFieldAndAnUnboundEditItsTextAtEntry) {
    Bind(QStringLiteral("Subject"));
    Enter();
    edit->SelectAll();
    Type(edit, QStringLiteral("Other"));
    Key(edit, Qt::Key_Escape);
    // For a bound edit, Esc reloads the field's text and selects all of it.
    EXPECT_EQ(edit->Text(), QStringLiteral("Paint the hall"));
    EXPECT_FALSE(edit->Modified());
    EXPECT_EQ(edit->SelLength(), edit->Text().length());

    TwwDBEdit unbound(&form);
    unbound.Loaded();
    unbound.SetText(QStringLiteral("before"));
    unbound.show();
    unbound.SetFocus();
    QApplication::processEvents();
    // Typed at the caret after entering. Esc returns the unbound edit to "before", the text it had
    // when focused.
    Type(&unbound, QStringLiteral("xyz"));
    Key(&unbound, Qt::Key_Escape);
    EXPECT_EQ(unbound.Text(), QStringLiteral("before"));
}

TEST_F(DBEdit, WithAutoEditOffOrAReadOnlyLinkTypingChangesNothing) {
    source.AutoEdit = false;
    Bind(QStringLiteral("Subject"));
    Enter();
    // With AutoEdit off, typing in browse mode neither changes the text nor puts the dataset in
    // edit.
    Type(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->Text(), QStringLiteral("Paint the hall"));
    EXPECT_EQ(query.State(), dsBrowse);
    // Once the dataset edits, typing goes in.
    query.Edit();
    Key(edit, Qt::Key_End);
    Type(edit, QStringLiteral("!"));
    EXPECT_EQ(edit->Text(), QStringLiteral("Paint the hall!"));
    query.Cancel();

    source.AutoEdit = true;
    // With AutoEdit back on, a read-only edit still blocks typing and leaves the dataset in browse
    // mode.
    edit->SetReadOnly(true);
    Key(edit, Qt::Key_End);
    Type(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->Text(), QStringLiteral("Paint the hall"));
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_TRUE(edit->isReadOnly());
}

TEST_F(DBEdit, PasteIntoAOneLineEditTakesTheFirstLineAndLeavesTheClipboard) {
    Bind(QStringLiteral("Subject"));
    Enter();
    edit->SelectAll();
    QApplication::clipboard()->setText(QStringLiteral("first line\r\nsecond line"));
    Key(edit, Qt::Key_V, Qt::ControlModifier);
    // The paste stops at the first line break. The clipboard keeps both lines, and the paste
    // counts as an edit.
    EXPECT_EQ(edit->Text(), QStringLiteral("first line"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("first line\r\nsecond line"));
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_TRUE(edit->Modified());
}

TEST_F(DBEdit, AWordWrappingEditTakesLinesAndWritesThemToAMemoField) {
    edit->SetBounds(10, 10, 200, 60);
    edit->SetWordWrap(true);
    edit->SetWantReturns(true);
    edit->SetShowVertScrollBar(true);
    Bind(QStringLiteral("Notes"));
    // Word wrap makes the edit use a plain-text editor, which takes the focus when the edit is
    // entered.
    QPlainTextEdit* lines = edit->LinesEditor();
    ASSERT_NE(lines, nullptr);
    Enter();
    EXPECT_TRUE(lines->hasFocus());
    Type(lines, QStringLiteral("First line"));
    Key(lines, Qt::Key_Return);
    Type(lines, QStringLiteral("second line"));
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("First line\nsecond line"));
    Leave();
    // The editor's "\n" is written to the memo field as "\r\n".
    EXPECT_EQ(query.FieldByName(QStringLiteral("Notes")).AsString(), QStringLiteral("First line\r\nsecond line"));
    query.Post();
    EXPECT_EQ(Stored(QStringLiteral("Notes")).toString(), QStringLiteral("First line\r\nsecond line"));

    // Esc brings the stored lines back; a read-only link keeps the window read-only.
    Enter();
    Type(lines, QStringLiteral("more"));
    Key(lines, Qt::Key_Escape);
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("First line\nsecond line"));
    edit->SetReadOnly(true);
    // Setting ReadOnly on the edit also makes its lines editor read-only.
    EXPECT_TRUE(lines->isReadOnly());
}

TEST_F(DBEdit, EscInAMultiLineEditUndoesAModifiedTextBeforeTheFormMayCancel) {
    auto* cancel = new TButton(&form);
    cancel->SetCancel(true);
    int cancels = 0;
    cancel->OnClick = [&](QObject*) { ++cancels; };
    edit->SetBounds(10, 10, 200, 60);
    edit->SetWordWrap(true);
    Bind(QStringLiteral("Subject"));
    Enter();
    Type(edit->LinesEditor(), QStringLiteral("x"));
    // The first Esc undoes the modified text and goes no further, so the form's Cancel button is
    // not clicked.
    Key(edit->LinesEditor(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(edit->Text(), QStringLiteral("Paint the hall"));
    // With nothing left to undo, the second Esc reaches the form and clicks its Cancel button.
    Key(edit->LinesEditor(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
}

TEST_F(DBEdit, SpaceFillsADateFromTodayPartByPart) {
    rtl::ScopedService<rtl::Clock, rtl::FakeClock> clock{rtl::ClockSlot(),
                                                         std::make_shared<rtl::FakeClock>(EncodeDate(2026, 2, 7))};
    edit->UnboundDataType = wwEdtDate;
    edit->Loaded();
    ShowForm();
    Enter();
    // Month-day-year, "M/d/yyyy".
    Key(edit, Qt::Key_Space);
    EXPECT_EQ(edit->Text(), QStringLiteral("2/"));
    // A typed day is kept. Space then only adds its separator, and the next Space fills the year
    // from today.
    Type(edit, QStringLiteral("1"));
    Key(edit, Qt::Key_Space);
    EXPECT_EQ(edit->Text(), QStringLiteral("2/1/"));
    Key(edit, Qt::Key_Space);
    EXPECT_EQ(edit->Text(), QStringLiteral("2/1/2026"));
    // With the whole text selected it starts afresh.
    edit->SelectAll();
    Key(edit, Qt::Key_Space);
    EXPECT_EQ(edit->Text(), QStringLiteral("2/"));
}

TEST_F(DBEdit, TwoDigitYearsWrittenToADateFieldFollowTheNineteenFiftyWindow) {
    Bind(QStringLiteral("DueDate"));
    // Trace: "49" is read as 2049 and "50" as 1950, so two-digit years below 50 go to the 2000s.
    for (const auto& [typed, year] : {std::pair{"1/2/49", 2049}, std::pair{"1/2/50", 1950}}) {
        Enter();
        edit->SelectAll();
        Type(edit, QString::fromLatin1(typed));
        Leave();
        EXPECT_EQ(query.FieldByName(QStringLiteral("DueDate")).AsDateTime(), EncodeDate(year, 1, 2)) << typed;
    }
}

// A date field takes a date as typed in each locale: its own order, a month's name, a year first. (A blank
// completes the date from today, as the edit's auto-fill does.)
TEST_F(DBEdit, ADateFieldTakesTheDateAsTypedInEachLocale) {
    Bind(QStringLiteral("DueDate"));
    const struct {
        const char* locale;
        const char* typed;
    } cases[] = {{"en_US", "1/12/2027"},  {"en_US", "12-Jan-2027"}, {"en_GB", "12/01/2027"},
                 {"en_GB", "2027-01-12"}, {"de_DE", "12.01.2027"},  {"de_DE", "12.Jan.2027"}};
    for (const auto& c : cases) {
        const testing_env::ScopedLocale locale(c.locale);
        // Clear needs edit mode. Each case starts from an empty field, so an earlier case's date
        // cannot make it pass.
        if (query.State() == dsBrowse) query.Edit();
        query.FieldByName(QStringLiteral("DueDate")).Clear();
        Enter();
        edit->SelectAll();
        Type(edit, QString::fromUtf8(c.typed));
        Leave();
        EXPECT_EQ(query.FieldByName(QStringLiteral("DueDate")).AsDateTime(), EncodeDate(2027, 1, 12))
            << c.locale << " " << c.typed;
    }
    // None of the six typed dates raised a message.
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    // Text that is no date is refused with the field's message; the field keeps its date.
    Enter();
    edit->SelectAll();
    Type(edit, QStringLiteral("12-Foo-2027"));
    Leave();
    QApplication::processEvents();
    // The message quotes the typed text exactly.
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"'12-Foo-2027' is not a valid date and time."});
    EXPECT_EQ(query.FieldByName(QStringLiteral("DueDate")).AsDateTime(), EncodeDate(2027, 1, 12));
    // A lone day is that day of the field's month, as in the date pickers.
    testing_env::Messages().Clear();
    Enter();
    edit->SelectAll();
    Type(edit, QStringLiteral("25"));
    Leave();
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    // The field held 12 January 2027, so "25" becomes 25 January 2027.
    EXPECT_EQ(query.FieldByName(QStringLiteral("DueDate")).AsDateTime(), EncodeDate(2027, 1, 25));
}

// Each whole date typed over one part of a date field's text, or over all of it: read as the date meant, or
// refused with the field's message, the field and the record's other fields left as they were.
class DBEditTypedOverParts : public DBEdit, public ::testing::WithParamInterface<controls_test::OverPartsCase> {};

TEST_P(DBEditTypedOverParts, ReadAsTheWholeDateOrRefused) {
    const controls_test::OverPartsCase& c = GetParam();
    const testing_env::ScopedLocale locale(c.locale);
    Bind(QStringLiteral("DueDate"));
    TField& due = query.FieldByName(QStringLiteral("DueDate"));
    const QString subject = query.FieldByName(QStringLiteral("Subject")).AsString();
    const TDateTime start = DateOf(controls_test::TypedOverStart());
    // Part 0: the whole text selected.
    for (int part = 0; part <= 3; ++part) {
        SCOPED_TRACE(part);
        if (query.State() == dsBrowse) query.Edit();
        due.SetAsDateTime(start);
        testing_env::Messages().Clear();
        Enter();
        // The date must show as three groups split by the locale's separator.
        const QStringList groups = edit->Text().split(FormatSettings.DateSeparator);
        ASSERT_EQ(groups.size(), 3) << edit->Text().toStdString();
        if (part == 0) {
            edit->selectAll();
        } else {
            qsizetype at = 0;
            // A group's start is the length of the groups before it plus one separator each. For
            // "1/12/2027", part 3 starts at 1 + 1 + 2 + 1 = 5.
            for (int i = 1; i < part; ++i) at += groups[i - 1].size() + 1;
            edit->setSelection(int(at), int(groups[part - 1].size()));
        }
        // Typed over a four-digit group, the year, a case may mean a different date in onYearPart.
        // Otherwise it means c.date.
        const TDateTime meant = part > 0 && groups[part - 1].size() == 4 && c.onYearPart != 0 ? c.onYearPart : c.date;
        Type(edit, QString::fromUtf8(c.typed));
        Leave();
        QApplication::processEvents();
        if (testing_env::Messages().Texts().empty()) {
            // A case whose expected date is 0 must be refused, so accepting its text fails here.
            EXPECT_NE(meant, 0) << edit->Text().toStdString();
            EXPECT_EQ(due.AsDateTime(), meant) << edit->Text().toStdString();
        } else {
            EXPECT_EQ(due.AsDateTime(), start);
            // After a refusal, Esc restores the field's text so the edit can be left before the
            // next part.
            Key(edit, Qt::Key_Escape);
            Leave();
        }
        // Typing over a date must never touch the record's other fields.
        EXPECT_EQ(query.FieldByName(QStringLiteral("Subject")).AsString(), subject);
    }
}

std::vector<controls_test::OverPartsCase> ShortFormatCases() {
    std::vector<controls_test::OverPartsCase> cases;
    for (const controls_test::OverPartsCase& c : controls_test::OverPartsCases())
        if (QLatin1String(c.format) == u"short") cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(DBEdit, DBEditTypedOverParts, ::testing::ValuesIn(ShortFormatCases()),
                         controls_test::OverPartsCaseName);

TEST_F(DBEdit, APictureMaskCompletesTypedTextAndRefusesAnIncompleteExit) {
    edit->Loaded();
    // Each "#" takes a digit, and the "-" is a literal in the mask.
    edit->Picture().SetPictureMask(QStringLiteral("###-####"));
    ShowForm();
    Enter();
    std::vector<bool> checks;
    // Reports whether the text passes the mask. The last report after seven digits is true.
    edit->OnCheckValue = [&](QObject*, bool passed) { checks.push_back(passed); };
    Type(edit, QStringLiteral("5551234"));
    EXPECT_EQ(edit->Text(), QStringLiteral("555-1234"));
    ASSERT_FALSE(checks.empty());
    EXPECT_TRUE(checks.back());
    // The mask is full at seven digits, so an eighth is refused.
    Type(edit, QStringLiteral("9"));  // beyond the mask: refused
    EXPECT_EQ(edit->Text(), QStringLiteral("555-1234"));

    edit->SelectAll();
    // "55" leaves the mask incomplete, so leaving is refused: ExitRefused is set and the edit
    // keeps the focus.
    Type(edit, QStringLiteral("55"));
    Leave();
    QApplication::processEvents();
    EXPECT_TRUE(edit->ExitRefused);
    EXPECT_TRUE(edit->hasFocus());

    // With AllowInvalidExit, the same incomplete text may be left, and the focus reaches the other
    // control.
    edit->Picture().SetAllowInvalidExit(true);
    Leave();
    EXPECT_FALSE(edit->ExitRefused);
    EXPECT_TRUE(other->hasFocus());
}

}  // namespace
