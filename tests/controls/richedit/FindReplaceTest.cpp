// Finding and replacing through the find and replace dialogs (wrapping once around the text), the dialogs'
// windows at both test fonts, and character formatting of the selection.
#include "RichEditFixture.h"
#include "controls/richedit/WwFindDialogs.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ModalRunner.h"
#include "support/TextFit.h"

#include <QFontDialog>
#include <QPointer>
#include <QTest>
#include <QTextCharFormat>

namespace {

using richedit_test::RichEditTest;

// Before each test the form is shown at 400 x 300. After each test both search dialogs are closed
// and pending events run, so no dialog window from one test is still open when the next one
// starts.
class FindReplace : public RichEditTest {
protected:
    // Pending events are processed so the shown form has taken effect before the test focuses or
    // types into the edit.
    void SetUp() override {
        form.SetBounds(100, 100, 400, 300);
        form.Show();
        QApplication::processEvents();
    }
    void TearDown() override {
        edit->FindDialog()->CloseDialog();
        edit->ReplaceDialog()->CloseDialog();
        QApplication::processEvents();
    }

    // The selection is collapsed to an empty caret at the given offset, so a search starts from
    // that offset and no selected text is offered as the search text.
    void Start(const QString& text, int caret) {
        edit->Lines().SetText(text);
        edit->SetSelStart(caret);
        edit->SetSelLength(0);
    }
    // Where each press of the button left the selection; -1 where "No more matches found" was shown.
    std::vector<int> Presses(TButton* button, int count) {
        // Each entry is -1 if the press added a message (the message count grew), and otherwise
        // the selection start. So {16, -1} means the first press selected the match at 16 and the
        // second press reported no more matches.
        std::vector<int> at;
        for (int i = 0; i < count; ++i) {
            const size_t shown = testing_env::Messages().Texts().size();
            button->Click();
            at.push_back(testing_env::Messages().Texts().size() > shown ? -1 : edit->SelStart());
        }
        return at;
    }
};

// "cat dog cat dog cat" has matches at 0, 8 and 16, and the caret starts at 8. The presses go to
// 16, then wrap to 0, then reach 8. Back at the starting point, the fourth press shows the message
// instead of moving, and the fifth press begins a new round at 16.
TEST_F(FindReplace, FindingFromTheMiddleWrapsOnceAndStopsAtTheStart) {
    Start(QStringLiteral("cat dog cat dog cat"), 8);
    edit->ShowFindDialog();
    TFindReplaceForm* window = edit->FindDialog()->Window();
    ASSERT_NE(window, nullptr);
    window->FindEdit->SetText(QStringLiteral("cat"));
    EXPECT_EQ(Presses(window->FindNextButton, 5), (std::vector<int>{16, 0, 8, -1, 16}));
    // After the fifth press the last message is still the one from the fourth, and the selection
    // covers the "cat" at 16.
    EXPECT_EQ(testing_env::Messages().Texts().back(), "No more matches found");
    EXPECT_EQ(edit->SelLength(), 3);
}

// The matches are at 0, 4 and 8, and replacing starts at 4. Each "bbb" is two characters longer
// than "a", so replacing the match at 0 after wrapping moves the starting match to 6. The run
// stops there, and all three are replaced exactly once.
TEST_F(FindReplace, ReplaceAllFromTheMiddleGoesRoundToTheMovedStart) {
    Start(QStringLiteral("a x a x a x"), 4);
    edit->ShowReplaceDialog();
    TFindReplaceForm* window = edit->ReplaceDialog()->Window();
    window->FindEdit->SetText(QStringLiteral("a"));
    window->ReplaceEdit->SetText(QStringLiteral("bbb"));
    window->ReplaceAllButton->Click();
    EXPECT_EQ(edit->Text(), "bbb x bbb x bbb x");
    // A single message, shown only when replace-all stops, shows the run went around just once.
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"No more matches found"});
}

// While a search dialog is open the selection stays highlighted even when the edit loses focus,
// because showing the dialog clears HideSelection and closing it sets HideSelection again.
TEST_F(FindReplace, TheSelectionShowsWhileASearchDialogIsOpen) {
    Start(QStringLiteral("find me"), 0);
    edit->SetFocus();
    QApplication::processEvents();
    // The selection counts as shown when the inactive highlight colour is the same as the active
    // one.
    const auto shown = [this] {
        return edit->palette().color(QPalette::Inactive, QPalette::Highlight) ==
               edit->palette().color(QPalette::Active, QPalette::Highlight);
    };
    other->SetFocus();
    QApplication::processEvents();
    EXPECT_FALSE(shown()) << "HideSelection hides it unfocused";
    edit->SetFocus();
    QApplication::processEvents();
    edit->ShowFindDialog();
    EXPECT_FALSE(edit->HideSelection);
    other->SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(shown());
    edit->FindDialog()->CloseDialog();
    QApplication::processEvents();
    EXPECT_TRUE(edit->HideSelection) << "restored when the dialog closes";
}

// In "Cat cat scatter cat", match case rules out "Cat" at 0 and whole words rules out the "cat"
// inside "scatter" at 9. Only 4 and 16 are left.
TEST_F(FindReplace, WholeWordsAndCaseFollowTheChoices) {
    Start(QStringLiteral("Cat cat scatter cat"), 0);
    edit->ShowFindDialog();
    TFindReplaceForm* window = edit->FindDialog()->Window();
    window->FindEdit->SetText(QStringLiteral("cat"));
    window->MatchCaseCheck->SetChecked(true);
    window->WholeWordCheck->SetChecked(true);
    EXPECT_EQ(Presses(window->FindNextButton, 2), (std::vector<int>{4, 16}));
    EXPECT_TRUE(edit->FindDialog()->Options.Contains(frMatchCase));
    // The options start with frReplaceAll among them, so its absence shows the press rebuilt the
    // options from the check boxes.
    EXPECT_FALSE(edit->FindDialog()->Options.Contains(frReplaceAll)) << "the press rebuilt the options";
}

// A selection without a line break ("one") fills the search box. The later 11-character selection
// runs past the CR LF, so it is ignored and the box keeps the last search text.
TEST_F(FindReplace, ASelectionWithALineBreakIsNotTakenAsSearchText) {
    Start(QStringLiteral("one two\r\nthree"), 0);
    edit->SetSelLength(3);
    edit->ShowFindDialog();
    EXPECT_EQ(edit->FindDialog()->Window()->FindEdit->Text(), "one");
    edit->FindDialog()->Window()->FindEdit->SetText(QStringLiteral("two"));
    edit->FindDialog()->Window()->FindNextButton->Click();
    edit->FindDialog()->CloseDialog();
    edit->SetSelStart(0);
    edit->SetSelLength(11);
    edit->ShowFindDialog();
    EXPECT_EQ(edit->FindDialog()->Window()->FindEdit->Text(), "two") << "the last search text";
}

TEST_F(FindReplace, FindNextInTheReplaceDialogRunsThroughAllMatchesBeforeTheFindDialogChose) {
    // The find dialog starts with replace-all among its options, so the step repeats to the end.
    Start(QStringLiteral("x a x a x"), 0);
    edit->ShowReplaceDialog();
    TFindReplaceForm* window = edit->ReplaceDialog()->Window();
    window->FindEdit->SetText(QStringLiteral("a"));
    window->FindNextButton->Click();
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"No more matches found"});
    // Find Next replaced nothing, even though replace-all was among the options.
    EXPECT_EQ(edit->Text(), "x a x a x");
}

// With the caret at 1, the next match starts at 3. "X" replaces it, giving "ab X ab", and the
// caret lands at 4, right after the inserted text. A search text that is not there returns false
// and changes nothing.
TEST_F(FindReplace, ReplaceTextReplacesTheNextMatchFromTheCaret) {
    Start(QStringLiteral("ab ab ab"), 1);
    EXPECT_TRUE(edit->ReplaceText(QStringLiteral("ab"), QStringLiteral("X"), {}));
    EXPECT_EQ(edit->Text(), "ab X ab");
    EXPECT_EQ(edit->SelStart(), 4);
    EXPECT_FALSE(edit->ReplaceText(QStringLiteral("zz"), QStringLiteral("X"), {}));
}

// Closed every way after a search, many times over, the dialogs free their windows and open afresh.
TEST_F(FindReplace, ClosedDialogsFreeTheirWindowsAndOpenAfresh) {
    Start(QStringLiteral("cat dog cat"), 0);
    // Odd rounds use the replace dialog. round / 2 % 3 cycles through closing by the window, by
    // Escape and by Cancel, so each dialog is closed each way four times over the 24 rounds.
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        const bool replace = round % 2 == 1;
        if (replace) edit->ShowReplaceDialog();
        else edit->ShowFindDialog();
        TFindDialog* dialog = replace ? edit->ReplaceDialog() : edit->FindDialog();
        // QPointer becomes null once the window object is destroyed. That tells a freed window
        // apart from one that is only hidden.
        const QPointer<TFindReplaceForm> window = dialog->Window();
        ASSERT_FALSE(window.isNull());
        window->FindEdit->SetText(QStringLiteral("cat"));
        window->FindNextButton->click();
        switch (round / 2 % 3) {
            case 0: window->close(); break;
            case 1: QTest::keyClick(window, Qt::Key_Escape); break;
            default: window->CancelButton->click(); break;
        }
        // A window freed through a deferred delete goes only when those posted events are
        // delivered, so they are sent before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(dialog->Window(), nullptr);
    }
}

TEST_F(FindReplace, TheDialogsShowTheirTextsWholeAtEachFont) {
    // The body runs once for each test font. The find dialog is given hidden up/down buttons and a
    // search text; the replace dialog keeps its defaults.
    testing_env::AtEachTestFont([&] {
        TFindDialog find(nullptr);
        find.Options = {frHideUpDown};
        find.FindText = QStringLiteral("Appointment");
        find.Execute();
        testing_env::ExpectTextsWhole(*find.Window());
        TReplaceDialog replace(nullptr);
        replace.Execute();
        testing_env::ExpectTextsWhole(*replace.Window());
    });
}

// "red" (0 to 3) is coloured red and "blue" (4 to 8) blue, then all the text is selected. The
// scripted dialog picks a bold 14-point face without touching the colour. Positions 2 and 6 fall
// inside each run, and both keep their colour but take the new weight and size.
TEST_F(FindReplace, TheFontDialogKeepsMixedColoursWhenTheColourStaysAndAppliesTheRest) {
    edit->Lines().SetText(QStringLiteral("red blue"));
    edit->SetSelStart(0);
    edit->SetSelLength(3);
    edit->SetSelFont(QStringLiteral("Arial"), 10, clRed, {});
    edit->SetSelStart(4);
    edit->SetSelLength(4);
    edit->SetSelFont(QStringLiteral("Arial"), 10, clBlue, {});
    edit->SelectAll();
    ui::ScopedScriptedRunner runner;
    runner->OnShown<QFontDialog>(QStringLiteral("TFontDialog"), [](QFontDialog& dialog) {
        QFont font(QStringLiteral("Liberation Serif"), 14);
        font.setBold(true);
        dialog.setCurrentFont(font);
        dialog.accept();
    });
    runner->Answer(QStringLiteral("TFontDialog"), mrOk);
    EXPECT_TRUE(edit->ShowFontDialog());
    QTextCursor cursor(edit->document());
    for (const auto& [position, colour] : {std::pair{2, Qt::red}, std::pair{6, Qt::blue}}) {
        cursor.setPosition(position);
        const QTextCharFormat format = cursor.charFormat();
        EXPECT_EQ(format.foreground().color(), QColor(colour)) << position;
        EXPECT_EQ(format.fontWeight(), QFont::Bold);
        EXPECT_EQ(format.fontPointSize(), 14);
    }
}

TEST_F(FindReplace, EffectsFaceAndHighlightApplyToTheSelection) {
    edit->Lines().SetText(QStringLiteral("some \\highlight text"));
    edit->SelectAll();
    edit->ToggleEffect(fsStrikeOut, true);
    edit->SetSelFace(QStringLiteral("Liberation Mono"));
    edit->SetHighlight(clYellow);
    // The caret is then moved to 1, inside the formatted text, so the format read there comes from
    // the text itself and not from an empty selection.
    EXPECT_EQ(edit->SelLength(), 0) << "the selection collapses to the caret";
    edit->SetSelStart(1);
    EXPECT_EQ(edit->GetHighlight(), clYellow);
    EXPECT_TRUE(edit->textCursor().charFormat().fontStrikeOut());
    // Removing the highlight keeps the text, the literal "\highlight" in it included.
    edit->SelectAll();
    edit->RemoveHighlight();
    EXPECT_EQ(edit->Text(), "some \\highlight text");
    edit->SetSelStart(1);
    // With no BackgroundBrush property at all, the highlight is gone rather than set to some other
    // colour.
    EXPECT_FALSE(edit->textCursor().charFormat().hasProperty(QTextFormat::BackgroundBrush));
    EXPECT_TRUE(edit->textCursor().charFormat().fontStrikeOut());
}

}  // namespace
