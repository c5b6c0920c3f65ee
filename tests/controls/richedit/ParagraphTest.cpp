// Paragraph formatting: units, the format request, bullets, and the paragraph and tabs dialogs.
#include "RichEditFixture.h"
#include "controls/richedit/WwRichParagraphDialogs.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Lists.h"
#include "platform/ui/ModalRunner.h"
#include "support/TextFit.h"

namespace {

using richedit_test::RichEditTest;

// Gives every test a two-line text with the caret at 2, inside the first paragraph, so each format
// read or write applies to that paragraph; the scripted runner supplies the dialog actions.
class Paragraph : public RichEditTest {
protected:
    // Holds the actions queued with OnShown; each one runs when a dialog of its type and name is
    // shown.
    ui::ScopedScriptedRunner runner;

    void SetUp() override {
        edit->Lines().SetText(QStringLiteral("first paragraph\r\nsecond"));
        // Position 2 lies in "first paragraph", so the format calls below read and change only
        // that paragraph.
        edit->SetSelStart(2);
    }
    // Runs the dialog with the action inside it; answers whether it was confirmed.
    template <class Dialog>
    bool Run(const char* name, const std::function<void(Dialog&)>& action, bool paragraph) {
        // The action is queued before the dialog is opened, so it is in place when the dialog
        // appears.
        runner->OnShown<Dialog>(QString::fromLatin1(name), action);
        // The answer is the Show call's own result: true after OK and false after Cancel, as the
        // paragraph dialog test expects.
        return paragraph ? edit->ShowParagraphDialog() : edit->ShowTabsDialog();
    }
    bool RunParagraph(const std::function<void(TwwRichParagraphDialog&)>& action) {
        return Run<TwwRichParagraphDialog>("wwRichParagraphDialog", action, true);
    }
    bool RunTabs(const std::function<void(TwwRichTabDialog&)>& action) {
        return Run<TwwRichTabDialog>("wwRichTabDialog", action, false);
    }
};

TEST_F(Paragraph, UnitsConvertAtTwoPointFiveThreeSevenCentimetresToTheInch) {
    // 1440 twips are one inch, shown with the inch suffix ''.
    EXPECT_EQ(edit->UnitsToText(edit->TwipsToUnits(1440)), "1''");
    // The snapped values match rounding to the nearest eighth of an inch: 0.45 × 8 = 3.6 gives 4/8
    // = 0.5, 0.4 × 8 = 3.2 gives 3/8 = 0.375, and the sign is kept.
    EXPECT_EQ(edit->UnitsToTextSnapped(0, 0.45), "0.5''");
    EXPECT_EQ(edit->UnitsToTextSnapped(0, 0.4), "0.375''");
    EXPECT_EQ(edit->UnitsToTextSnapped(0, -0.4), "-0.375''");
    // The suffix is only stripped: 3 with the centimetre suffix is 3 inches here.
    EXPECT_EQ(edit->TextToTwips(QStringLiteral("3 cm")), 4320);
    int twips = 0;
    // Text that is no number makes the Try form answer false, while a number too large for a
    // double, such as 1e400, makes TextToTwips throw EConvertError.
    EXPECT_FALSE(edit->TryTextToTwips(QStringLiteral("abc"), twips));
    EXPECT_THROW(edit->TextToTwips(QStringLiteral("1e400")), EConvertError);
    edit->MeasurementUnits = muCentimeters;
    // In centimetres, text is read at 2.537 to the inch (2.537 cm is 1440 twips), while twips are
    // shown at 2.54 to the inch.
    EXPECT_EQ(edit->TextToTwips(QStringLiteral("2.537 cm")), 1440);
    EXPECT_EQ(edit->TwipsToUnits(1440), 2.54);
    EXPECT_EQ(edit->UnitsToText(1.5), "1.5 cm");
}

TEST_F(Paragraph, TheFormatRequestSetsTheMembersOfItsMask) {
    const QList<int> tabs(40, 720);
    // The expectations trace the trailing arguments: 240 and 120 come back as SpaceAfter and
    // SpaceBefore, and 1440, 360 and 720 as StartIndent, RightIndent and Offset.
    edit->SetParagraphFormat(477 | TwwCustomRichEdit::pmTabStops, QStringLiteral("Justify"), 1, 0, 240, 120, tabs, 40,
                             1440, 360, 720, false);
    auto format = edit->GetParagraphFormat();
    EXPECT_EQ(format.StartIndent, 1440);
    EXPECT_EQ(format.Offset, 720);
    EXPECT_EQ(format.RightIndent, 360);
    EXPECT_EQ(format.Alignment, TwwCustomRichEdit::paJustify);
    EXPECT_EQ(format.SpaceBefore, 120);
    EXPECT_EQ(format.SpaceAfter, 240);
    // One and a half lines travel as a multiple of 30 twentieths.
    EXPECT_EQ(format.LineSpacingRule, 5);
    EXPECT_EQ(format.LineSpacing, 30);
    // Of the 40 tab stops sent, 32 come back.
    EXPECT_EQ(format.Tabs.size(), 32);
    // Only the masked members change; an unknown alignment text is centred.
    edit->SetParagraphFormat(TwwCustomRichEdit::pmAlignment | TwwCustomRichEdit::pmRightIndent, QStringLiteral("?"), 0,
                             0, 0, 0, {}, 0, 0, 0, 0, false);
    format = edit->GetParagraphFormat();
    EXPECT_EQ(format.Alignment, TwwCustomRichEdit::paCenter);
    EXPECT_EQ(format.RightIndent, 0);
    EXPECT_EQ(format.StartIndent, 1440);
    // Position 20 is past "first paragraph" and its line break, in "second", whose format was
    // never set.
    edit->SetSelStart(20);
    EXPECT_EQ(edit->GetParagraphFormat().StartIndent, 0) << "the other paragraph kept its format";
}

TEST_F(Paragraph, BulletsHangHalfAnInch) {
    // Turning bullets on also sets a hanging offset of 720 twips, half an inch.
    edit->SetBullets(true);
    EXPECT_TRUE(edit->GetParagraphFormat().Numbering);
    EXPECT_EQ(edit->GetParagraphFormat().Offset, 720);
    // The Bullet item is checked only after the popup handler has run against the paragraph.
    edit->PopupMenuPopup();
    EXPECT_TRUE(edit->PopupMenuItems().Bullet->Checked());
    // Bullets are kept in the RTF the field receives.
    TwwRichMemoryStream rtf;
    // The text goes out as RTF into a memory stream, which is rewound to 0 before the second
    // control loads it, so the bullet has to survive the round trip.
    edit->Lines().SaveToStream(rtf);
    rtf.SetPosition(0);
    TwwDBRichEdit copy(&form);
    copy.Lines().LoadFromStream(rtf);
    // Caret at 1 puts the read in the copy's first paragraph.
    copy.SetSelStart(1);
    EXPECT_TRUE(copy.GetParagraphFormat().Numbering);
    EXPECT_EQ(copy.Text(), edit->Text());
    edit->SetBullets(false);
    EXPECT_FALSE(edit->GetParagraphFormat().Numbering);
}

TEST_F(Paragraph, TheParagraphDialogShowsTheParagraphAndAppliesWhatIsConfirmed) {
    // Here StartIndent is 720, RightIndent 1440 and Offset 360, so the dialog shows Left = 720 +
    // 360 = 1080 twips (0.75''), First line = −360 (−0.25'') and Right = 1440 (1'').
    edit->SetParagraphFormat(477, QStringLiteral("Right"), 4, 300, 0, 0, {}, 0, 720, 1440, 360, false);
    EXPECT_TRUE(RunParagraph([](TwwRichParagraphDialog& dialog) {
        EXPECT_EQ(dialog.LeftEdit->Text(), "0.75''");
        EXPECT_EQ(dialog.FirstLineEdit->Text(), "-0.25''");
        EXPECT_EQ(dialog.RightEdit->Text(), "1''");
        EXPECT_EQ(dialog.AlignmentCombo->Text(), "Right");
        EXPECT_EQ(dialog.LineSpacingComboBox->ItemIndex(), 4);
        // The 300-twip spacing shows as 0.21'' (300 / 1440 ≈ 0.208).
        EXPECT_EQ(dialog.WithinParagraphEdit->Text(), "0.21''");
        dialog.LineSpacingComboBox->SetItemIndex(3);
        // OnSelect is called directly after SetItemIndex, so the spacing edit is refilled as a
        // user's pick would refill it.
        dialog.LineSpacingComboBox->OnSelect(nullptr);
        EXPECT_EQ(dialog.WithinParagraphEdit->Text(), "0.16''") << "12 points";
        dialog.LeftEdit->SetText(QStringLiteral("23"));
        // With 23 inches the OK click is refused and the dialog stays open, so the action can
        // correct the value and click again.
        dialog.OKBtn->Click();
        EXPECT_TRUE(dialog.isVisible()) << "beyond 22 inches";
        dialog.LeftEdit->SetText(QStringLiteral("1"));
        dialog.FirstLineEdit->SetText(QStringLiteral("0.5"));
        dialog.OKBtn->Click();
    }));
    const auto format = edit->GetParagraphFormat();
    EXPECT_EQ(format.Offset, -720);
    EXPECT_EQ(format.StartIndent, 2160);
    EXPECT_EQ(format.LineSpacingRule, 3);
    EXPECT_EQ(format.LineSpacing, 230);
    // Cancel makes the Show call answer false.
    EXPECT_FALSE(RunParagraph([](TwwRichParagraphDialog& dialog) { dialog.CancelBtn->Click(); }));
}

TEST_F(Paragraph, AVersionOneControlHasNoSpacing) {
    TwwDBRichEdit older(&form);
    // The dialog is built directly from a control whose state was read with nothing in it; its
    // spacing fields come up disabled, with 0 before the paragraph and no line-spacing text.
    older.ReadState([] {});
    older.Lines().SetText(QStringLiteral("text"));
    TwwRichParagraphDialog dialog(&form, older);
    EXPECT_FALSE(dialog.BeforeParagraphEdit->Enabled());
    EXPECT_EQ(dialog.BeforeParagraphEdit->Text(), "0");
    EXPECT_EQ(dialog.WithinParagraphEdit->Text(), "");
    EXPECT_FALSE(dialog.LineSpacingComboBox->Enabled());
}

TEST_F(Paragraph, TheTabsDialogKeepsPositionsInOrderWithin22Inches) {
    EXPECT_TRUE(RunTabs([](TwwRichTabDialog& dialog) {
        // Of these, 22.01 is past 22 inches and x is no number, so both are refused; the second 1
        // is a repeat; 3 cm is read as 3 inches because the suffix is only stripped; the list
        // comes out sorted.
        for (const char* typed : {"1", "0.5", "22", "22.01", "x", "1", "3 cm"}) {
            dialog.Edit1->SetText(QString::fromLatin1(typed));
            dialog.Button1->Click();
        }
        EXPECT_EQ(dialog.ListBox1->Items().ToStringList(), (QStringList{"0.5''", "1''", "3''", "22''"}));
        dialog.ListBox1->SetSelected(3, true);
        // Button2 removes the selected 22'' entry, and the −2 left in the edit is not added on OK,
        // so the stops are 0.5, 1 and 3 inches: 720, 1440 and 4320 twips.
        dialog.Button2->Click();
        dialog.Edit1->SetText(QStringLiteral("-2"));
        dialog.OKButton->Click();
    }));
    EXPECT_EQ(edit->GetParagraphFormat().Tabs, (QList<int>{720, 1440, 4320}));
    EXPECT_TRUE(RunTabs([](TwwRichTabDialog& dialog) {
        EXPECT_EQ(dialog.ListBox1->Items().Count(), 3) << "filled from the paragraph";
        // Button4 empties the list, and confirming that clears every tab stop of the paragraph.
        dialog.Button4->Click();
        dialog.OKButton->Click();
    }));
    EXPECT_TRUE(edit->GetParagraphFormat().Tabs.isEmpty());
}

TEST_F(Paragraph, TheDialogsShowTheirTextsWholeAtEachFont) {
    // The body runs once for each test font, so both dialogs are built, shown and checked anew per
    // font.
    testing_env::AtEachTestFont([&] {
        edit->EditorOptions.Include(reoShowJustifyButton);
        TwwRichParagraphDialog paragraph(&form, *edit);
        paragraph.Show();
        testing_env::ExpectTextsWhole(paragraph);
        // Two tab stops are set first so the tabs dialog's list has entries whose texts are
        // checked too.
        edit->SetParagraphFormat(TwwCustomRichEdit::pmTabStops, QString(), 0, 0, 0, 0, {720, 1440}, 2, 0, 0, 0, false);
        TwwRichTabDialog tabs(&form, *edit);
        tabs.Show();
        testing_env::ExpectTextsWhole(tabs);
    });
}

}  // namespace
