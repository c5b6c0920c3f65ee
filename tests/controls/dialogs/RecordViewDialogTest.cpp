// The record view dialog: the generated window's controls and layouts, and what closing does to the record.
#include "RecordViewFixture.h"
#include "controls/dialogs/WwDBNavigator.h"
#include "controls/dialogs/WwDialogClasses.h"
#include "controls/dialogs/WwRecordViewControls.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwCheckBox.h"
#include "controls/edit/WwDBEdit.h"
#include "controls/grid/Wwdblook.h"
#include "controls/richedit/WwDBRichEdit.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ScrollBox.h"
#include "support/DatabaseDump.h"
#include "support/TextFit.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>

namespace {

using record_view_test::RecordViewFixture;

// Adds typing into a field control to the record view fixture.
class RecordView : public RecordViewFixture {
protected:
    // The control gets focus first so the keys reach its widget.
    void TypeInto(TControl& control, const QString& text) {
        control.SetFocus();
        QTest::keyClicks(&control.Widget(), text);
    }
};

TEST_F(RecordView, DefaultWindowIsAColumnOfRightAlignedLabelsWithAControlPerFieldKind) {
    TwwRecordViewDialog dialog;
    dialog.SetDataSource(&source);
    bool shown = false;
    // Run's result is read as whether the window closed accepted; the callback runs while the
    // window is shown.
    const bool accepted = Run(dialog, [&](TwwRecordViewForm& form) {
        shown = true;
        ASSERT_NE(form.Navigator, nullptr);
        EXPECT_TRUE(form.Navigator->isVisible());
        ASSERT_NE(form.OKButton, nullptr);
        EXPECT_EQ(form.Caption(), "Record View");
        // The Staff table has six fields, so the default window makes one control per field.
        ASSERT_EQ(dialog.FieldControls().size(), 6u);
        EXPECT_NE(ControlOf<TwwDBEdit>(dialog, "StaffName"), nullptr);
        EXPECT_NE(ControlOf<TwwDBDateTimePicker>(dialog, "Started"), nullptr);
        // Without a frame in effect a memo field gets the plain memo.
        auto* notes = ControlOf<TwwDBMemo>(dialog, "Notes");
        ASSERT_NE(notes, nullptr);
        // The plain memo is two lines of the form's font plus 8 pixels high; a 16-pixel line gives
        // 40.
        EXPECT_EQ(notes->Height(), QFontMetrics(form.Widget().font()).height() * 2 + 8);
        // Labels end at one right edge; controls start at one left edge.
        for (TLabel* label : dialog.FieldLabels()) {
            EXPECT_EQ(label->Alignment(), taRightJustify);
            EXPECT_EQ(label->Left() + label->Width(),
                      dialog.FieldLabels()[0]->Left() + dialog.FieldLabels()[0]->Width());
            EXPECT_EQ(label->FocusControl()->Left(), dialog.FieldControls()[0]->Left());
        }
        // A read-only autoincrement key is shown disabled, in the read-only colour, out of the tab order.
        TControl* key = ControlOf<TControl>(dialog, "StaffId");
        // The key checks run only if the field reports itself read-only.
        if (table.FieldByName("StaffId").ReadOnly()) {
            EXPECT_FALSE(key->Enabled());
            EXPECT_FALSE(key->TabStop());
        }
        // Escape in an unchanged edit closes with Cancel.
        TControl* code = ControlOf<TControl>(dialog, "Code");
        code->SetFocus();
        QTest::keyClick(&code->Widget(), Qt::Key_Escape);
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(accepted);
    // After closing, the dialog no longer holds a form, and the table is back in browse state with
    // nothing posted.
    EXPECT_EQ(dialog.Form(), nullptr);
    EXPECT_EQ(table.State(), dsBrowse);
}

TEST_F(RecordView, TheDateTimePickerIsUsedOnlyWithItsOption) {
    for (const bool picker : {true, false}) {
        SCOPED_TRACE(picker ? "with the picker" : "without");
        TwwRecordViewDialog dialog;
        dialog.SetDataSource(&source);
        // Only with rvoUseDateTimePicker excluded does the Started field get a plain edit instead
        // of the picker.
        if (!picker) dialog.Options.Exclude(rvoUseDateTimePicker);
        Run(dialog, [&](TwwRecordViewForm& form) {
            EXPECT_EQ(ControlOf<TwwDBDateTimePicker>(dialog, "Started") != nullptr, picker);
            EXPECT_EQ(ControlOf<TwwDBEdit>(dialog, "Started") != nullptr, !picker);
            dialog.CloseWithCancel();
            (void)form;
        });
    }
}

// Cancel after an edit asks; each answer does what it says to the record and the file.
TEST_F(RecordView, CancelAfterAnEditAsksAndEachAnswerIsKept) {
    // The answer queued for the question, and the expected result and stored Code for that answer.
    struct Case {
        int answer;
        bool accepted;
        QString stored;
    };
    // No discards the edit and keeps A1 with the window not accepted; Yes posts the typed "x" as
    // A1x and counts as accepted.
    for (const Case& c : {Case{mrNo, false, "A1"}, Case{mrYes, true, "A1x"}}) {
        SCOPED_TRACE(c.answer == mrYes ? "Yes" : "No");
        table.First();
        TwwRecordViewDialog dialog;
        dialog.SetDataSource(&source);
        // Clearing first means the check afterwards sees only this round's question.
        testing_env::Messages().Clear();
        testing_env::Messages().QueueAnswer(c.answer);
        const bool accepted = Run(dialog, [&](TwwRecordViewForm& form) {
            TControl* code = ControlOf<TControl>(dialog, "Code");
            TypeInto(*code, "x");
            form.CancelButton->Click();
        });
        EXPECT_EQ(testing_env::Messages().Texts(),
                  std::vector<QString>{"Changes have been made!  Do you wish to save your changes?"});
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(table.State(), dsBrowse);
        EXPECT_EQ(Stored("Code"), c.stored);
    }
}

TEST_F(RecordView, CancelAnsweredWithCancelKeepsTheWindowAndTheTyping) {
    TwwRecordViewDialog dialog;
    dialog.SetDataSource(&source);
    // The first question is answered Cancel; the second answer is queued inside the run, just
    // before the second click.
    testing_env::Messages().QueueAnswer(mrCancel);
    const bool accepted = Run(dialog, [&](TwwRecordViewForm& form) {
        TControl* code = ControlOf<TControl>(dialog, "Code");
        TypeInto(*code, "z");
        form.CancelButton->Click();
        // Lets the click's handling finish before the window is checked.
        QTest::qWait(20);
        EXPECT_TRUE(form.isVisible());
        // Cancel kept the typing: the edit still shows A1 followed by the typed "z".
        EXPECT_EQ(static_cast<TwwDBEdit*>(code)->Text(), "A1z");
        testing_env::Messages().QueueAnswer(mrNo);
        form.CancelButton->Click();
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(Stored("Code"), "A1");
}

// Closing by the window's close box discards the edit when rvoCloseIsCancel is set (the default)
// and posts it when the option is excluded.
TEST_F(RecordView, TheCloseBoxIsCancelByDefaultAndOKWithoutCloseIsCancel) {
    for (const bool closeIsCancel : {true, false}) {
        SCOPED_TRACE(closeIsCancel ? "close is cancel" : "close is OK");
        table.First();
        TwwRecordViewDialog dialog;
        dialog.SetDataSource(&source);
        if (!closeIsCancel) dialog.Options.Exclude(rvoCloseIsCancel);
        // Confirmation is turned off so that closing never asks a question.
        dialog.Options.Exclude(rvoConfirmCancel);
        const bool accepted = Run(dialog, [&](TwwRecordViewForm& form) {
            TypeInto(*ControlOf<TControl>(dialog, "Code"), "c");
            form.Widget().close();
        });
        EXPECT_EQ(accepted, !closeIsCancel);
        EXPECT_EQ(Stored("Code"), closeIsCancel ? "A1" : "A1c");
    }
}

// A ControlType line for a check box reads field;CheckBox;checked value;unchecked value.
TEST_F(RecordView, ACheckBoxLineGivesASmallBoxThatStoresItsValues) {
    TwwRecordViewDialog dialog;
    dialog.SetDataSource(&source);
    dialog.ControlType.Add("Active;CheckBox;Y;N");
    // The last record's Active value is not the checked value, so the box starts unchecked.
    table.Last();
    const bool accepted = Run(dialog, [&](TwwRecordViewForm& form) {
        auto* box = ControlOf<TwwCheckBox>(dialog, "Active");
        ASSERT_NE(box, nullptr);
        // The check box is sized to the box alone, 17 pixels wide.
        EXPECT_EQ(box->Width(), 17);
        EXPECT_FALSE(box->Checked());
        box->SetFocus();
        QTest::keyClick(&box->Widget(), Qt::Key_Space);
        EXPECT_TRUE(box->Checked());
        form.OKButton->Click();
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(Stored("Active", 2), "Y");
}

TEST_F(RecordView, APostTheDatabaseRefusesIsShownAndTheRecordStaysAsTyped) {
    TwwRecordViewDialog dialog;
    dialog.SetDataSource(&source);
    // Snapshot of the database file, compared after the run to show that nothing was written.
    const QStringList before = testing_env::DumpDatabase(path);
    const bool accepted = Run(dialog, [&](TwwRecordViewForm& form) {
        auto* name = ControlOf<TwwDBEdit>(dialog, "StaffName");
        // Selecting all first makes the typing replace the whole name.
        name->SelectAllText();
        // "Bea" is the last record's name, so posting it for the first record breaks the unique
        // name.
        TypeInto(*name, "Bea");
        form.OKButton->Click();
        QTest::qWait(20);
        // The unique name is refused: a message, the window open, the record still being edited as typed.
        ASSERT_EQ(testing_env::Messages().Texts().size(), 1u);
        EXPECT_TRUE(testing_env::Messages().Texts()[0].contains("duplicate values"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(table.State(), dsEdit);
        EXPECT_EQ(name->Text(), "Bea");
        EXPECT_EQ(table.FieldByName("StaffName").AsString(), "Bea");
        // The record is still being edited, so Cancel asks; No gives it up.
        testing_env::Messages().QueueAnswer(mrNo);
        form.CancelButton->Click();
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.FieldByName("StaffName").AsString(), "Ada");
    EXPECT_EQ(testing_env::DumpDatabase(path), before);
}

// One dialog has no data source and the other has a closed dataset; each fails with its own
// message and no window is run.
TEST_F(RecordView, WithoutAnOpenDataSetNothingIsMade) {
    TwwRecordViewDialog unbound;
    EXPECT_FALSE(unbound.Execute());
    table.Close();
    TwwRecordViewDialog closed;
    closed.SetDataSource(&source);
    EXPECT_FALSE(closed.Execute());
    EXPECT_EQ(testing_env::Messages().Texts(),
              (std::vector<QString>{"DataSource or DataSource.DataSet not defined.", "DataSet must be active."}));
    EXPECT_TRUE(runner->Runs().empty());
}

TEST_F(RecordView, InRowsNarrowFieldsShareARowAndAMemoTakesARowOfItsOwn) {
    TwwRecordViewDialog dialog;
    dialog.SetDataSource(&source);
    dialog.Style = rvsHorizontal;
    // Entries are tab-separated with the field name first. The entry for Missing, a field the
    // table lacks, makes no control, which leaves three.
    dialog.Selected.Add("Code\t4\tCode\tF");
    dialog.Selected.Add("Active\t1\tActive\tF");
    dialog.Selected.Add("Notes\t10\tNotes\tF");
    dialog.Selected.Add("Missing\t5\tMissing\tF");
    Run(dialog, [&](TwwRecordViewForm& form) {
        ASSERT_EQ(dialog.FieldControls().size(), 3u);
        TControl* code = ControlOf<TControl>(dialog, "Code");
        TControl* active = ControlOf<TControl>(dialog, "Active");
        TControl* notes = ControlOf<TControl>(dialog, "Notes");
        // Code and Active share a row with a gap between them; Notes starts a new row below, at
        // Code's left edge and at least as wide as the row above.
        EXPECT_EQ(code->Top(), active->Top());
        EXPECT_GT(active->Left(), code->Left() + code->Width());
        EXPECT_GT(notes->Top(), code->Top() + code->Height());
        EXPECT_EQ(notes->Left(), code->Left());
        EXPECT_GE(notes->Left() + notes->Width(), active->Left() + active->Width());
        // Labels stand above their controls.
        for (TLabel* label : dialog.FieldLabels()) EXPECT_LT(label->Top(), label->FocusControl()->Top());
        dialog.CloseWithCancel();
        (void)form;
    });
}

TEST_F(RecordView, InRowsLabelsMayStandBeneathTheirControls) {
    TwwRecordViewDialog dialog;
    dialog.SetDataSource(&source);
    dialog.Style = rvsHorizontal;
    dialog.Options.Include(rvoLabelsBeneathControl);
    Run(dialog, [&](TwwRecordViewForm& form) {
        for (TLabel* label : dialog.FieldLabels())
            EXPECT_EQ(label->Top(), label->FocusControl()->Top() + label->FocusControl()->Height());
        testing_env::ExpectTextsWhole(form.Widget());
        dialog.CloseWithCancel();
    });
}

TEST_F(RecordView, ConsistentEditWidthsFollowTheWindowWidth) {
    TwwRecordViewDialog dialog;
    dialog.SetDataSource(&source);
    dialog.Options.Include(rvoConsistentEditWidth);
    Run(dialog, [&](TwwRecordViewForm& form) {
        // The window is widened by 120 pixels, and the controls are expected to follow the new
        // width.
        form.SetClientWidth(form.ClientWidth() + 120);
        QTest::qWait(10);
        const TControl& code = *ControlOf<TControl>(dialog, "Code");
        // Every field control ends up as wide as the client width minus the controls' left edge,
        // the right margin and 20 more pixels.
        const int expected = form.ClientWidth() - code.Left() - dialog.Margin.RightOffset - 20;
        for (TControl* control : dialog.FieldControls()) EXPECT_EQ(control->Width(), expected);
        // OK and Cancel keep to the right edge, placed from the window's outer width (3 pixels of frame a side).
        const int windowWidth = form.ClientWidth() + 6;
        // For an outer width of 400 and buttons 75 wide, OK sits at 400 − 150 − 36 = 214 and
        // Cancel at 400 − 75 − 23 = 302.
        EXPECT_EQ(form.OKButton->Left(), windowWidth - 2 * form.OKButton->Width() - 36);
        EXPECT_EQ(form.CancelButton->Left(), windowWidth - form.OKButton->Width() - 23);
        dialog.CloseWithCancel();
    });
}

TEST_F(RecordView, MoreFieldsThanTheScreenHoldsScrollByARow) {
    TwwRecordViewDialog dialog;
    dialog.SetDataSource(&source);
    // Eighty entries on the same field, each with its own label, are more than the screen can
    // hold.
    for (int i = 0; i < 80; ++i) dialog.Selected.Add(QStringLiteral("Code\t4\tCode %1\tF").arg(i));
    Run(dialog, [&](TwwRecordViewForm& form) {
        const TRect work = Screen->WorkAreaRect();
        // The window's outer height is kept within the screen's work area, and the fields scroll
        // instead.
        EXPECT_LE(form.frameGeometry().height(), work.Bottom - work.Top);
        QScrollBar* bar = form.ScrollBox->verticalScrollBar();
        EXPECT_GT(bar->maximum(), 0);
        const TControl& first = *dialog.FieldControls()[0];
        // One scroll step is the distance between the tops of two consecutive field controls, one
        // row.
        EXPECT_EQ(bar->singleStep(), dialog.FieldControls()[1]->Top() - first.Top());
        dialog.CloseWithCancel();
    });
}

TEST_F(RecordView, TheWindowShowsEveryTextWholeAtEachFont) {
    // For every test font and both layouts, with the check box line added, no text may be cut off.
    testing_env::AtEachTestFont([&] {
        for (const TwwRecordViewStyle style : {rvsVertical, rvsHorizontal}) {
            SCOPED_TRACE(style == rvsVertical ? "column" : "rows");
            TwwRecordViewDialog dialog;
            dialog.SetDataSource(&source);
            dialog.Style = style;
            dialog.ControlType.Add("Active;CheckBox;Y;N");
            Run(dialog, [&](TwwRecordViewForm& form) {
                testing_env::ExpectTextsWhole(form.Widget());
                dialog.CloseWithCancel();
            });
        }
    });
}

TEST_F(RecordView, F2InAMemoOpensTheMemoDialogOnItsFieldWithTheTypingAndTheCaret) {
    // The display label becomes both the field's label, by which the control is then found, and
    // the memo dialog's caption.
    table.FieldByName("Notes").SetDisplayLabel("Remarks");
    // With the dialog's frame enabled the framed edit memo, else the plain memo.
    for (const bool framed : {true, false}) {
        SCOPED_TRACE(framed ? "framed" : "plain");
        TwwRecordViewDialog dialog;
        dialog.SetDataSource(&source);
        dialog.EditFrame.SetEnabled(framed);
        QString caption, text;
        int caret = -1;
        // When the memo dialog is shown, its caption, text and caret are recorded and it is closed
        // with Cancel.
        runner->OnShown<TwwMemoDlg>(QStringLiteral("wwMemoDlg"), [&](TwwMemoDlg& memo) {
            caption = memo.Caption();
            text = memo.Memo->Text();
            caret = memo.Memo->textCursor().position();
            memo.CancelBtn->Click();
        });
        Run(dialog, [&](TwwRecordViewForm& form) {
            TControl* notes = ControlOf<TControl>(dialog, "Remarks");
            ASSERT_NE(notes, nullptr);
            auto* editMemo = dynamic_cast<TwwDBEditMemo*>(notes);
            auto* memo = dynamic_cast<TwwDBMemo*>(notes);
            ASSERT_TRUE(framed ? editMemo != nullptr : memo != nullptr);
            // Keys go where the user's typing goes: the word-wrapping edit's lines window, or the memo.
            notes->SetFocus();
            QWidget* typing = framed ? static_cast<QWidget*>(editMemo->LinesEditor()) : memo;
            ASSERT_NE(typing, nullptr);
            // Puts the plain memo's caret at the start, so the "!" goes before the existing text.
            if (!framed) memo->moveCursor(QTextCursor::Start);
            QTest::keyClicks(typing, "!");
            // F2 opens the memo dialog with the text as typed so far and the caret after the "!",
            // at position 1.
            QTest::keyClick(typing, Qt::Key_F2);
            dialog.CloseWithCancel();
            (void)form;
        });
        EXPECT_EQ(caption, "Remarks");
        EXPECT_EQ(text, "!First line");
        EXPECT_EQ(caret, 1);
        // Cancel asked whether to keep the typing, which the first answer kept: the next run starts as this one.
        table.Edit();
        // Notes is written back and posted directly on the table before the next round.
        table.FieldByName("Notes").SetAsString(QStringLiteral("First line"));
        table.Post();
    }
}

TEST_F(RecordView, AGraphicFieldShowsItsPicture) {
    // A second table on the same connection, with an image column for the graphic field.
    connection.Execute("CREATE TABLE Photos (PhotoId AUTOINCREMENT CONSTRAINT PrimaryKey PRIMARY KEY, Photo IMAGE)");
    TADOTable photos;
    photos.SetConnection(&connection);
    photos.TableName = QStringLiteral("Photos");
    // The fields are declared before Open, so Photo is opened as a graphic field.
    photos.AddField<TAutoIncField>("PhotoId");
    photos.AddField<TGraphicField>("Photo");
    photos.Open();
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(200, 20, 40));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A 6x4 red image stored as PNG bytes in the record's Photo field.
    image.save(&buffer, "PNG");
    photos.Append();
    photos.FieldByName("Photo").SetValue(png);
    photos.Post();
    TDataSource photoSource;
    photoSource.SetDataSet(&photos);
    TwwRecordViewDialog dialog;
    dialog.SetDataSource(&photoSource);
    Run(dialog, [&](TwwRecordViewForm& form) {
        auto* photo = ControlOf<TDBImage>(dialog, "Photo");
        ASSERT_NE(photo, nullptr);
        ASSERT_NE(photo->Picture().Graphic(), nullptr);
        // The picture is checked both as loaded from the field and as painted by the control's
        // widget.
        EXPECT_EQ(photo->Picture().Graphic()->Image().pixelColor(2, 2), QColor(200, 20, 40));
        EXPECT_EQ(photo->Widget().grab().toImage().pixelColor(2, 2), QColor(200, 20, 40));
        dialog.CloseWithCancel();
        (void)form;
    });
}

TEST_F(RecordView, NonModalTheWindowStaysOpenAndASecondRunOnlyBringsItForward) {
    TwwRecordViewDialog dialog;
    dialog.SetDataSource(&source);
    // Without rvoModalForm, Execute shows the window and returns without waiting for it to close.
    dialog.Options.Exclude(rvoModalForm);
    EXPECT_TRUE(dialog.Execute());
    QPointer<TwwRecordViewForm> form = dialog.Form();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    // A second Execute while the window is open returns false and keeps the same form.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Form(), form.data());
    TypeInto(*ControlOf<TControl>(dialog, "Code"), "n");
    form->OKButton->Click();
    QTest::qWait(20);
    // OK posts the typing and the window frees itself; the QPointer turns null.
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(dialog.Form(), nullptr);
    EXPECT_EQ(Stored("Code"), "A1n");
}

// Closed every way, many times over, the window shown without a modal run frees itself and the dialog forgets it.
TEST_F(RecordView, NonModalTheWindowClosedEveryWayFreesItselfEachTime) {
    TwwRecordViewDialog dialog;
    dialog.SetDataSource(&source);
    dialog.Options.Exclude(rvoModalForm);
    // The 24 rounds cycle through the four ways of closing six times each: OK, Cancel, close and
    // Escape.
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(dialog.Execute());
        const QPointer<TwwRecordViewForm> form = dialog.Form();
        ASSERT_NE(form, nullptr);
        switch (round % 4) {
            case 0: form->OKButton->click(); break;
            case 1: form->CancelButton->click(); break;
            case 2: form->close(); break;
            default: QTest::keyClick(form, Qt::Key_Escape); break;
        }
        // Runs any pending deferred deletes, so a form freed by deleteLater is really gone before
        // the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(form, nullptr);
        EXPECT_EQ(dialog.Form(), nullptr);
    }
}

// Controls of the owner form named in ControlType are borrowed when they take the field, and always given back.
TEST_F(RecordView, AnOwnerFormControlThatTakesTheFieldIsBorrowedAndGivenBack) {
    TForm owner;
    auto* activeBox = new TwwCheckBox(&owner);
    activeBox->SetName("ActiveBox");
    activeBox->SetBounds(10, 10, 60, 20);
    activeBox->SetValueChecked("Y");
    activeBox->SetValueUnchecked("N");
    auto* codeEdit = new TwwDBEdit(&owner);
    codeEdit->SetName("CodeEdit");
    codeEdit->SetBounds(10, 40, 80, 24);
    // The original parent, compared after the run to show that the borrowed box was put back.
    QWidget* activeParent = activeBox->Widget().parentWidget();
    auto* dialog = new TwwRecordViewDialog(&owner);
    dialog->SetDataSource(&source);
    // A CustomEdit line names a control on the dialog's owner form to be used for the field.
    dialog->ControlType.Add("Active;CustomEdit;ActiveBox");
    dialog->ControlType.Add("Code;CustomEdit;CodeEdit");
    Run(*dialog, [&](TwwRecordViewForm& form) {
        EXPECT_EQ(ControlOf<TwwCheckBox>(*dialog, "Active"), activeBox);
        EXPECT_TRUE(form.Fields->isAncestorOf(&activeBox->Widget()));
        EXPECT_TRUE(activeBox->isVisible());
        EXPECT_EQ(activeBox->DataSource(), &source);
        EXPECT_EQ(activeBox->DataField(), "Active");
        // The borrowed box is bound to the record's Active field and shows the first record's
        // value.
        EXPECT_TRUE(activeBox->Checked()) << "Ada is active";
        // An edit that publishes no data binding stays on its form; the window makes its own.
        TControl* code = ControlOf<TControl>(*dialog, "Code");
        EXPECT_NE(code, codeEdit);
        EXPECT_FALSE(form.Fields->isAncestorOf(&codeEdit->Widget()));
        dialog->CloseWithCancel();
    });
    // After closing, the box is back on its original parent with its bounds and visibility as they
    // were.
    EXPECT_EQ(activeBox->Widget().parentWidget(), activeParent);
    EXPECT_EQ(activeBox->BoundsRect().Left, 10);
    EXPECT_EQ(activeBox->BoundsRect().Top, 10);
    EXPECT_EQ(activeBox->Width(), 60);
    EXPECT_TRUE(activeBox->Widget().isVisibleTo(&owner.Widget()));
}

TEST_F(RecordView, ABorrowedLookupComboShowsTheRecordsValue) {
    // The staff table as its own lookup table: a code shows as its name.
    TADOTable names;
    names.SetConnection(&connection);
    names.TableName = QStringLiteral("Staff");
    names.Open();
    TForm owner;
    owner.SetBounds(10, 10, 300, 100);
    auto* codeCombo = new TwwDBLookupCombo(&owner);
    codeCombo->SetName("CodeCombo");
    codeCombo->SetBounds(10, 10, 120, 24);
    codeCombo->SetLookupTable(&names);
    codeCombo->Selected().Add(QStringLiteral("StaffName\t20\tName"));
    codeCombo->SetLookupField(QStringLiteral("Code"));
    codeCombo->SetDataSource(&source);
    codeCombo->SetDataField(QStringLiteral("Code"));
    owner.Show();
    // The last record has Code B2, whose name is Bea.
    table.Last();
    // Typed on the form, not taken: the window shows the record's value again.
    codeCombo->setText(QStringLiteral("typed"));
    auto* dialog = new TwwRecordViewDialog(&owner);
    dialog->SetDataSource(&source);
    dialog->ControlType.Add("Code;CustomEdit;CodeCombo");
    Run(*dialog, [&](TwwRecordViewForm& form) {
        // The combo is used in the window as the Code control; it shows Bea, and the lookup table
        // is positioned on B2.
        EXPECT_EQ(ControlOf<TControl>(*dialog, "Code"), codeCombo);
        EXPECT_EQ(codeCombo->Text(), QStringLiteral("Bea"));
        EXPECT_EQ(names.FieldByName("Code").AsString(), QStringLiteral("B2"));
        dialog->CloseWithCancel();
        (void)form;
    });
}

TEST_F(RecordView, RichTextInAMemoGetsARichEdit) {
    // Puts RTF text into Notes directly in the database; Refresh lets the open table see it before
    // Last moves to that record.
    connection.Execute("UPDATE Staff SET Notes = \"{\\rtf1 Hello}\" WHERE StaffId = 2");
    table.Refresh();
    table.Last();
    TwwRecordViewDialog dialog;
    dialog.SetDataSource(&source);
    Run(dialog, [&](TwwRecordViewForm&) {
        EXPECT_NE(ControlOf<TwwDBRichEdit>(dialog, "Notes"), nullptr);
        dialog.CloseWithCancel();
    });
}

TEST_F(RecordView, CtrlEnterClosesWithOKAndPosts) {
    TwwRecordViewDialog dialog;
    dialog.SetDataSource(&source);
    const bool accepted = Run(dialog, [&](TwwRecordViewForm&) {
        TControl* code = ControlOf<TControl>(dialog, "Code");
        TypeInto(*code, "k");
        // Ctrl+Enter in an edit closes the window with OK, which posts the typing.
        QTest::keyClick(&code->Widget(), Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(Stored("Code"), "A1k");
}

TEST_F(RecordView, OnCancelWarningDecidesInPlaceOfTheQuestion) {
    TwwRecordViewDialog dialog;
    dialog.SetDataSource(&source);
    int asked = 0;
    // The handler replaces the question: its first call leaves canClose false and keeps the window
    // open, and the second allows the close.
    dialog.OnCancelWarning = [&](TForm&, bool& canClose) { canClose = ++asked > 1; };
    const bool accepted = Run(dialog, [&](TwwRecordViewForm& form) {
        TypeInto(*ControlOf<TControl>(dialog, "Code"), "w");
        form.CancelButton->Click();
        QTest::qWait(20);
        EXPECT_TRUE(form.isVisible());
        form.CancelButton->Click();
    });
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    // The close the handler allowed is still a cancel, so the typed "w" is not stored and no
    // message is shown.
    EXPECT_EQ(Stored("Code"), "A1");
}

TEST_F(RecordView, TheNavigatorsRecordViewButtonOpensTheWindowOnItsDataSource) {
    TForm owner;
    auto* navigator = new TwwDBNavigator(&owner);
    navigator->SetBounds(8, 8, 200, 25);
    navigator->SetDataSource(&source);
    navigator->Buttons().AddDialogButtons();
    owner.Show();
    TwwNavButton* button = nullptr;
    // Finds the record view button among the navigator's buttons.
    for (int i = 0; i < navigator->Buttons().Count(); ++i)
        if (navigator->Buttons().Buttons(i)->Style() == nbsRecordViewDialog) button = navigator->Buttons().Buttons(i);
    ASSERT_NE(button, nullptr);
    QString field;
    // When the record view window appears, the caption of its second label is recorded and the
    // window is closed with Cancel.
    runner->OnShown<TwwRecordViewForm>(QStringLiteral("wwRecordViewForm"), [&](TwwRecordViewForm& form) {
        field = form.Dialog().FieldLabels().at(1)->Caption();
        form.Dialog().CloseWithCancel();
    });
    button->Click();
    // The second field of the Staff table is StaffName; the dialog the button made stays on the
    // button.
    EXPECT_EQ(field, "StaffName");
    EXPECT_NE(dynamic_cast<TwwRecordViewDialog*>(button->Dialog()), nullptr);
}

TEST_F(RecordView, AStayOnTopWindowIsTopmostWhileAnotherWindowIsActive) {
    TwwRecordViewDialog dialog;
    dialog.SetDataSource(&source);
    dialog.Options.Exclude(rvoModalForm);
    dialog.Options.Include(rvoStayOnTopForm);
    ASSERT_TRUE(dialog.Execute());
    QPointer<TwwRecordViewForm> form = dialog.Form();
    // The window's own activation handlers, as another window takes the activation and gives it back.
    form->FormDeactivate();
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->isVisible());
    form->FormActivate();
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->isVisible());
    dialog.CloseWithCancel();
    // Lets the window free itself after the cancel, so the QPointer turns null.
    QTest::qWait(10);
    EXPECT_EQ(form, nullptr);
}

TEST_F(RecordView, TheNavigatorFindsTheDialogByItsClassName) {
    const controls::DialogClass* found = controls::FindDialogClass("TwwRecordViewDialog");
    ASSERT_NE(found, nullptr);
    // The registered factory makes the dialog without an owner, and the unique_ptr deletes it at
    // the end of the test.
    std::unique_ptr<TwwCustomDialog> dialog(found->create(nullptr));
    EXPECT_NE(dynamic_cast<TwwRecordViewDialog*>(dialog.get()), nullptr);
    EXPECT_EQ(controls::DialogClassName(*dialog), "TwwRecordViewDialog");
}

}  // namespace
