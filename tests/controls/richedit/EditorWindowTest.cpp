// The editor window: opened by F2 on a bound control, its content handed back on Save and Exit or on a confirmed
// close, refused writes and unreadable files reported with nothing lost, the read-only view, and its layout.
#include "RichEditFixture.h"
#include "controls/edit/WwIntl.h"
#include "controls/richedit/WwRichEditForm.h"
#include "controls/richedit/WwRuler.h"
#include "platform/print/PrintDialog.h"
#include "platform/print/QtPrintDriver.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/ToolBar.h"
#include "support/PdfReadBack.h"
#include "support/SmallFileSystem.h"
#include "support/TextFit.h"

#include <QFile>
#include <QFileDialog>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTemporaryDir>

namespace {

using richedit_test::kTwoParagraphs;
using richedit_test::RichEditTest;

// Object name of the editor window, used by the scripted runner to match its showing.
const QString kWindow = QStringLiteral("wwRichEditForm");

// The fake printers of the catalog, printing through Qt into PDF files of a temporary folder.
struct PrintingIntoAFolder {
    // Declared before the services, so the folder exists when the catalog is given its path and is
    // removed only after both services are gone.
    QTemporaryDir folder;
    // For the scope of this object, the fake catalog and the Qt driver replace the installed
    // printer catalog and print driver.
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    PrintingIntoAFolder() { catalog->SetOutputFolder(folder.path()); }
};

// Every modal window (the editor, print and file dialogs, popups) goes through the scripted
// runner, so the callbacks play the user's part.
class EditorWindow : public RichEditTest {
protected:
    ui::ScopedScriptedRunner runner;

    // Opens the window with F2 on the bound control and runs the action in it.
    bool OpenWith(const std::function<void(TwwRichEditForm&)>& action) {
        bool opened = false;
        runner->OnShown<TwwRichEditForm>(kWindow, [&](TwwRichEditForm& form) {
            opened = true;
            action(form);
        });
        Focus();
        QTest::keyClick(edit, Qt::Key_F2);
        EXPECT_TRUE(opened);
        return opened;
    }
    // Appends at the end: the caret goes to TextLength and the empty selection there is replaced.
    static void Type(TwwRichEditForm& form, const QString& text) {
        form.RichEdit1->SetSelStart(form.RichEdit1->TextLength());
        form.RichEdit1->SetSelText(text);
    }
    // Messages from earlier tests are cleared, so Shown() holds only those raised here.
    void SetUp() override { testing_env::Messages().Clear(); }
    static std::vector<QString> Shown() { return testing_env::Messages().Texts(); }
};

TEST_F(EditorWindow, SaveAndExitWritesTheBlobFieldAndTheControlShowsIt) {
    Bind(kTwoParagraphs);
    QString copied;
    bool boldDown = false;
    OpenWith([&](TwwRichEditForm& form) {
        copied = form.RichEdit1->Text();
        EXPECT_EQ(form.Caption(), "Edit Rich Text");
        EXPECT_FALSE(form.RichEdit1->Modified());
        // The caret in "bold": the bold button is down.
        form.RichEdit1->SetSelStart(8);
        form.RefreshStates();
        boldDown = form.Button(QStringLiteral("BoldButton"))->isChecked();
        Type(form, QStringLiteral(" added"));
        // Ctrl+S is Save and Exit: it writes the field and closes the window with no question.
        QTest::keyClick(form.RichEdit1, Qt::Key_S, Qt::ControlModifier);
    });
    EXPECT_EQ(copied, "Hello bold\r\nSecond");
    EXPECT_TRUE(boldDown);
    EXPECT_TRUE(Shown().empty());
    // After Post the field holds RTF that contains the appended words, and the control shows the
    // returned text.
    query.Post();
    EXPECT_TRUE(Stored().startsWith("{\\rtf"));
    EXPECT_TRUE(Stored().contains("Second added"));
    EXPECT_EQ(edit->Text(), "Hello bold\r\nSecond added");
}

TEST_F(EditorWindow, PrintRunsThePrintDialogThenPrintsTheWindowsTextUnderTheJobName) {
    const PrintingIntoAFolder printing;
    Bind(kTwoParagraphs);
    edit->PrintJobName = QStringLiteral("Notes job");
    // Cancelled first: nothing prints.
    runner->Answer(QStringLiteral("PrintDialogForm"), mrCancel);
    // Then on the printer and with the copies chosen there.
    QStringList listed;
    QString offered;
    bool collated = false;
    runner->OnShown<prn::TPrintDialogForm>(QStringLiteral("PrintDialogForm"), [&](prn::TPrintDialogForm& d) {
        // Records the offered printers and defaults before choosing the second printer and 3
        // copies.
        for (int i = 0; i < d.PrinterComboBox->Items().Count(); ++i) listed << d.PrinterComboBox->Items().Strings(i);
        offered = d.PrinterComboBox->Text();
        collated = d.CollateCheckBox->Checked();
        d.PrinterComboBox->SetItemIndex(d.PrinterComboBox->Items().IndexOf(QStringLiteral("Front Desk Colour")));
        d.CopiesEdit->SetText(QStringLiteral("3"));
        d.OkButton->Click();
    });
    std::optional<prn::DeviceMode> printedOn;
    QStringList afterCancel;
    OpenWith([&](TwwRichEditForm& form) {
        EXPECT_TRUE(form.Button(QStringLiteral("PrintButton"))->isVisible());
        Type(form, QStringLiteral(" printed"));
        form.Item(QStringLiteral("Print1"))->Click();
        afterCancel = QDir(printing.folder.path()).entryList({"*.pdf"}, QDir::Files);
        form.Button(QStringLiteral("PrintButton"))->click();
        printedOn = form.RichEdit1->PrinterSetup();
        // Cleared so that Close hands nothing back and asks no question; a modified text would
        // raise the exit warning.
        form.RichEdit1->SetModified(false);
        form.Close();
    });
    EXPECT_TRUE(afterCancel.isEmpty());
    EXPECT_EQ(listed, (QStringList{"Office Laser", "Front Desk Colour"}));
    EXPECT_EQ(offered, QStringLiteral("Office Laser")) << "the system's default";
    EXPECT_TRUE(collated);
    const QStringList files = QDir(printing.folder.path()).entryList({"*.pdf"}, QDir::Files);
    // The fake catalog writes each job as a PDF named after the printer with a number; exactly one
    // file means the cancelled run printed nothing.
    ASSERT_EQ(files, QStringList{"Front Desk Colour 1.pdf"});
    ASSERT_TRUE(printedOn);
    EXPECT_EQ(printedOn->dmCopies, 3);
    const QString pdf = QDir(printing.folder.path()).filePath(files.first());
    // The job name becomes the PDF title, and page 1 holds the text as edited in the window, not
    // the field's.
    EXPECT_EQ(testing_env::ReadPdfInfo(pdf).title, "Notes job");
    EXPECT_TRUE(testing_env::PdfPageText(pdf, 1).contains("Second printed"));
    EXPECT_TRUE(Shown().empty());
}

// The setup the text was given stays whole on its own printer; on another, only its orientation and a paper that
// printer has carry over.
TEST_F(EditorWindow, APrintOnTheSetUpPrinterKeepsItsTrayAndOneOnAnotherTakesThatPrintersOwn) {
    const PrintingIntoAFolder printing;
    Bind(kTwoParagraphs);
    // Office Laser's default setup with the paper source changed to 4; after the print, that
    // source must remain on Office Laser, while on Front Desk Colour that printer's own default
    // source is expected.
    prn::DeviceMode manualFeed = *prn::DefaultDeviceMode(QStringLiteral("Office Laser"));
    manualFeed.dmDefaultSource = 4;
    for (const QString printer : {"Office Laser", "Front Desk Colour"}) {
        SCOPED_TRACE(qPrintable(printer));
        // Each round starts from the same stored setup, since a print changes the setup of the
        // window's copy.
        edit->SetPrinterSetup(manualFeed);
        runner->OnShown<prn::TPrintDialogForm>(QStringLiteral("PrintDialogForm"), [&](prn::TPrintDialogForm& d) {
            d.PrinterComboBox->SetItemIndex(d.PrinterComboBox->Items().IndexOf(printer));
            d.OkButton->Click();
        });
        std::optional<prn::DeviceMode> printedOn;
        OpenWith([&](TwwRichEditForm& form) {
            form.Item(QStringLiteral("Print1"))->Click();
            // Read from the window's copy after printing, so it shows the setup the job actually
            // used.
            printedOn = form.RichEdit1->PrinterSetup();
            form.Close();
        });
        ASSERT_TRUE(printedOn);
        EXPECT_EQ(printedOn->PrinterName, printer);
        EXPECT_EQ(printedOn->dmDefaultSource,
                  printer == manualFeed.PrinterName ? 4 : prn::DefaultDeviceMode(printer)->dmDefaultSource);
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(EditorWindow, AnUnboundControlTakesTheCopyBackAtItsCaptionAndPlace) {
    // An unbound control opens the window through Execute, not F2; its caption and position come
    // from EditorCaption and EditorPosition.
    TwwCustomRichEdit plain(&form);
    plain.Lines().SetText(QStringLiteral("free text"));
    plain.EditorCaption = QStringLiteral("Notes");
    plain.EditorPosition = {40, 30, 700, 500};
    form.Show();
    QRect placed;
    QString caption;
    runner->OnShown<TwwRichEditForm>(kWindow, [&](TwwRichEditForm& window) {
        caption = window.Caption();
        placed = QRect(window.pos(), window.size());
        Type(window, QStringLiteral(" and more"));
        // Save and Exit returns the text to the control, which ends up modified, and the editor
        // form is released once the window closes.
        window.Item(QStringLiteral("SaveExit1"))->Click();
    });
    EXPECT_TRUE(plain.Execute());
    EXPECT_EQ(caption, "Notes");
    // Where asked, not centred (the platform may shift the frame by a few pixels).
    EXPECT_NEAR(placed.left(), 40, 8);
    EXPECT_NEAR(placed.top(), 30, 8);
    EXPECT_EQ(plain.Text(), "free text and more");
    EXPECT_TRUE(plain.Modified());
    EXPECT_EQ(plain.EditorForm(), nullptr);
}

TEST_F(EditorWindow, TheCloseBoxAsksAndEachAnswerDoesWhatItSays) {
    Bind(kTwoParagraphs);
    // Cancel keeps the window open; No then closes it with nothing taken.
    testing_env::Messages().QueueAnswer(mrCancel);
    testing_env::Messages().QueueAnswer(mrNo);
    bool stillOpen = false;
    OpenWith([&](TwwRichEditForm& form) {
        Type(form, QStringLiteral(" lost"));
        form.Close();
        QApplication::processEvents();
        // Still modal after the cancelled close, meaning the window was not closed.
        stillOpen = form.Modal();
        form.Close();
    });
    EXPECT_TRUE(stillOpen);
    const QString question = TwwIntl::Global().UserMessages.RichEditExitWarning;
    EXPECT_EQ(Shown(), (std::vector<QString>{question, question}));
    EXPECT_EQ(edit->Text(), "Hello bold\r\nSecond");
    // The answer No leaves the control, the field and the dataset's browse state as they were.
    EXPECT_EQ(query.State(), dsBrowse);

    // Without confirmation the change is taken as it is.
    edit->EditorOptions.Include(reoNoConfirmation);
    OpenWith([&](TwwRichEditForm& form) {
        Type(form, QStringLiteral(" kept"));
        form.Close();
    });
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_EQ(edit->Text(), "Hello bold\r\nSecond kept");
}

TEST_F(EditorWindow, AFieldThatRefusesTheEditIsReportedAndTheWindowKeepsTheText) {
    Bind(kTwoParagraphs);
    // With AutoEdit off the dataset cannot enter edit state, so Save and Exit cannot write the
    // field.
    source.AutoEdit = false;
    bool stillOpen = false;
    QString kept;
    OpenWith([&](TwwRichEditForm& form) {
        Type(form, QStringLiteral(" new"));
        form.Item(QStringLiteral("SaveExit1"))->Click();
        QApplication::processEvents();
        QApplication::processEvents();
        // The failure shows one message and keeps the window open with the typed text, and the
        // field and the control keep the old content.
        stillOpen = form.Modal();
        kept = form.RichEdit1->Text();
        form.RichEdit1->SetModified(false);
        form.Close();
    });
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(kept, "Hello bold\r\nSecond new");
    EXPECT_EQ(Stored(), kTwoParagraphs);
    EXPECT_EQ(edit->Text(), "Hello bold\r\nSecond");
}

TEST_F(EditorWindow, ReadOnlyShowsOnlyViewingCommandsAndEscapeCloses) {
    Bind(kTwoParagraphs);
    edit->SetReadOnly(true);
    // With reoCloseOnEscape excluded, Escape is still expected to close a read-only window; file,
    // format and view commands and all bars are hidden.
    edit->EditorOptions.Exclude(reoCloseOnEscape);
    bool closed = false;
    OpenWith([&](TwwRichEditForm& form) {
        for (const char* name : {"Load1", "SaveAs1", "SaveExit1", "Format1", "View1"})
            EXPECT_FALSE(form.Item(QString::fromLatin1(name))->Visible()) << name;
        EXPECT_FALSE(form.Toolbar->isVisible());
        EXPECT_FALSE(form.FormatBar->isVisible());
        EXPECT_FALSE(form.StatusBar->isVisible());
        EXPECT_FALSE(form.Ruler->isVisible());
        QTest::keyClick(form.RichEdit1, Qt::Key_Escape);
        QApplication::processEvents();
        closed = !form.Modal();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(EditorWindow, FilesLoadAndSaveAsRtfOrTextAndFailuresLoseNothing) {
    Bind(kTwoParagraphs);
    edit->EditorOptions.Include(reoShowLoad);
    edit->EditorOptions.Include(reoShowSaveAs);
    const QDir dir(testing_env::TempDir());
    const QString text = dir.filePath(QStringLiteral("out.txt"));
    const QString missing = dir.filePath(QStringLiteral("missing.rtf"));
    // Scripts the next file dialog of that name: filter 2 picks the second name filter before
    // choosing the file and accepting; filter 1 keeps the default filter.
    const auto choose = [&](const QString& name, const QString& file, int filter) {
        runner->OnShown<QFileDialog>(name, [file, filter](QFileDialog& dialog) {
            if (filter == 2) dialog.selectNameFilter(dialog.nameFilters().at(1));
            dialog.selectFile(file);
            QMetaObject::invokeMethod(&dialog, "accept");
        });
    };
    // Three dialogs in order: the first save writes text to out.txt; the second save hits the
    // existing file and, answered No, leaves it untouched; the load of a file that does not exist
    // fails.
    choose(QStringLiteral("TSaveDialog"), text, 2);
    // An existing file: No leaves it as it is.
    choose(QStringLiteral("TSaveDialog"), text, 2);
    testing_env::Messages().QueueAnswer(mrNo);
    choose(QStringLiteral("TOpenDialog"), missing, 1);
    QString afterFailedLoad;
    QByteArray savedBefore;
    OpenWith([&](TwwRichEditForm& form) {
        form.Button(QStringLiteral("SaveAsButton"))->click();
        QFile saved(text);
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
        savedBefore = saved.readAll();
        saved.close();
        Type(form, QStringLiteral(" more"));
        form.Item(QStringLiteral("SaveAs1"))->Click();
        form.Item(QStringLiteral("Load1"))->Click();
        afterFailedLoad = form.RichEdit1->Text();
        form.RichEdit1->SetModified(false);
        form.Close();
    });
    // The text filter writes plain content with "\r\n", and the file still holds the first save
    // after the refused overwrite.
    EXPECT_EQ(savedBefore, "Hello bold\r\nSecond");
    QFile again(text);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), savedBefore);
    // After the failed load the window keeps the edited text, and the two messages are the
    // overwrite question and the load failure.
    EXPECT_EQ(afterFailedLoad, "Hello bold\r\nSecond more");
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0], "OK to overwrite " + text);
    // Zero pending means each scripted dialog was shown.
    EXPECT_EQ(runner->PendingCount(), 0);
}

TEST_F(EditorWindow, SavingOverAFileOnAFullDiskSaysSoAndKeepsTheOldFileWhole) {
    Bind(kTwoParagraphs);
    edit->EditorOptions.Include(reoShowSaveAs);
    const QString folder = QDir(testing_env::TempDir()).filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = QDir(folder).filePath(QStringLiteral("notes.rtf"));
    // The old file is written before the small file system is mounted and filled, so any save to
    // it runs out of space.
    const QByteArray before = "{\\rtf1 the old notes}";
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(before);
    }
    testing_env::SmallFileSystem disk(folder);
    if (!disk.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here";
    disk.Fill();
    runner->OnShown<QFileDialog>(QStringLiteral("TSaveDialog"), [name](QFileDialog& dialog) {
        dialog.selectFile(name);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    // Yes to the overwrite question; the write of 20000 characters then fails with "Cannot create
    // file", and the old content must remain byte for byte.
    testing_env::Messages().QueueAnswer(mrYes);
    OpenWith([&](TwwRichEditForm& form) {
        Type(form, QString(20000, u'x'));
        form.Item(QStringLiteral("SaveAs1"))->Click();
        form.RichEdit1->SetModified(false);
        form.Close();
    });
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0], "OK to overwrite " + name);
    EXPECT_TRUE(Shown()[1].startsWith("Cannot create file \"" + name + "\"")) << Shown()[1].toStdString();
    // Only the filler and the original file remain, with no partial file left beside them.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"filler", "notes.rtf"}));
}

TEST_F(EditorWindow, FormatBarSetsTheSelectionAndShowsAnUnknownFaceInRed) {
    Bind(kTwoParagraphs);
    OpenWith([&](TwwRichEditForm& form) {
        // Commands this library does not offer (spelling) or the options leave out show no button.
        for (const char* name : {"SpellButton", "LoadButton1", "SaveAsButton", "JustifyButton"})
            EXPECT_FALSE(form.Button(QString::fromLatin1(name))->isVisible()) << name;
        EXPECT_TRUE(form.Button(QStringLiteral("FindButton"))->isVisible());
        form.RichEdit1->SetSelStart(0);
        form.RichEdit1->SetSelLength(5);
        // Ctrl+U on the first 5 characters underlines them and checks the Underline button; Center
        // and Bullet change the paragraph and check their matching state.
        QTest::keyClick(form.RichEdit1, Qt::Key_U, Qt::ControlModifier);
        EXPECT_TRUE(form.Button(QStringLiteral("UnderlineButton"))->isChecked());
        form.Button(QStringLiteral("CenterButton"))->click();
        EXPECT_EQ(form.RichEdit1->GetParagraphFormat().Alignment, TwwCustomRichEdit::paCenter);
        EXPECT_TRUE(form.Button(QStringLiteral("CenterButton"))->isChecked());
        form.Button(QStringLiteral("BulletButton"))->click();
        EXPECT_TRUE(form.Item(QStringLiteral("BulletStyle1"))->Checked());
        // A face name the system does not know is shown as typed in the combo, in red.
        form.RichEdit1->SetSelFace(QStringLiteral("No Such Face"));
        form.RefreshStates();
        EXPECT_EQ(form.FontNameCombo->Text(), "No Such Face");
        EXPECT_EQ(form.FontNameCombo->palette().color(QPalette::Text), QColor(Qt::red));
        // Undo is enabled after a change; the window closes without taking anything.
        EXPECT_TRUE(form.Item(QStringLiteral("Undo1"))->Enabled());
        form.RichEdit1->SetModified(false);
        form.Close();
    });
    EXPECT_EQ(edit->Text(), "Hello bold\r\nSecond");
}

TEST_F(EditorWindow, OneCtrlZUndoesOneStepAndTheColourMenuColoursTheSelection) {
    Bind(kTwoParagraphs);
    OpenWith([&](TwwRichEditForm& form) {
        Type(form, QStringLiteral(" one"));
        // The append and the italics on the whole text are separate undo steps, so at least 2 are
        // available.
        form.RichEdit1->SelectAll();
        form.Button(QStringLiteral("ItalicButton"))->click();
        ASSERT_GE(form.RichEdit1->document()->availableUndoSteps(), 2);
        // One Ctrl+Z undoes only the italics; the appended " one" remains.
        QTest::keyClick(form.RichEdit1, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(form.RichEdit1->Text(), "Hello bold\r\nSecond one");
        EXPECT_FALSE(form.RichEdit1->textCursor().charFormat().fontItalic());
        // Exactly one step went: one redo brings the italics back and nothing is left to redo.
        form.RichEdit1->redo();
        EXPECT_FALSE(form.RichEdit1->document()->isRedoAvailable());
        EXPECT_TRUE(form.RichEdit1->textCursor().charFormat().fontItalic());
        form.RichEdit1->SetSelStart(0);
        form.RichEdit1->SetSelLength(5);
        // Red is the tenth colour.
        form.PopupMenu1->Items()->Items(9)->Click();
        // QTextCursor::charFormat reads the character before the caret, so position 2 checks the
        // second character of the coloured range.
        form.RichEdit1->SetSelStart(2);
        EXPECT_EQ(form.RichEdit1->textCursor().charFormat().foreground().color(), QColor(Qt::red));
        form.RichEdit1->SetModified(false);
        form.Close();
    });
}

TEST_F(EditorWindow, LongHintsGoToTheStatusBarOnlyWithHintsOn) {
    Bind(kTwoParagraphs);
    QString withHints;
    QString withoutHints;
    // Sends the Bold button's status tip as a status-tip event to the window and returns what
    // panel 0 of the status bar then shows.
    const auto hover = [](TwwRichEditForm& form) {
        QStatusTipEvent tip(form.Button(QStringLiteral("BoldButton"))->statusTip());
        QApplication::sendEvent(&form, &tip);
        return form.StatusBar->PanelText(0);
    };
    OpenWith([&](TwwRichEditForm& form) {
        withHints = hover(form);
        EXPECT_EQ(form.Item(QStringLiteral("Redo1"))->Caption(), "&Redo");
        form.Close();
    });
    // With reoShowHints excluded, the same event leaves the panel empty.
    edit->EditorOptions.Exclude(reoShowHints);
    OpenWith([&](TwwRichEditForm& form) {
        withoutHints = hover(form);
        form.Close();
    });
    EXPECT_EQ(withHints, "Makes the selection bold (toggle)");
    EXPECT_EQ(withoutHints, "");
}

TEST_F(EditorWindow, BarsAndTextsFitAtEachFont) {
    Bind(kTwoParagraphs);
    // Runs the whole layout check once under each test font.
    testing_env::AtEachTestFont([&] {
        OpenWith([&](TwwRichEditForm& form) {
            QApplication::processEvents();
            // Every bar lies above the text, the status bar below it, all inside the window.
            EXPECT_LE(form.Toolbar->geometry().bottom(), form.FormatBar->geometry().top());
            EXPECT_LE(form.FormatBar->geometry().bottom(), form.Ruler->geometry().top());
            EXPECT_LE(form.Ruler->geometry().bottom(), form.RichEdit1->geometry().top());
            EXPECT_LE(form.RichEdit1->geometry().bottom(), form.StatusBar->geometry().top());
            EXPECT_LE(form.StatusBar->geometry().bottom(), form.ClientArea()->height());
            // Each bar must be at least as wide as its size hint, so no button is cut off.
            for (QWidget* bar : {static_cast<QWidget*>(form.Toolbar), static_cast<QWidget*>(form.FormatBar)})
                EXPECT_GE(bar->width(), bar->sizeHint().width()) << bar->objectName().toStdString();
            testing_env::ExpectTextsWhole(form);
            form.Close();
        });
    });
}

// Under a real X server:  TAVORIN_RICHEDIT_SCREENSHOT=docs/rich-text-editor.png QT_QPA_PLATFORM=xcb xvfb-run -a
//   -s "-screen 0 800x600x24" build/tests/controls/richedit/test_controls_richedit
//   --gtest_filter='*EditorWindow.Screenshot*'
TEST_F(EditorWindow, Screenshot) {
    // Runs only when the variable names an output path; otherwise it returns at once and passes.
    const QString path = qEnvironmentVariable("TAVORIN_RICHEDIT_SCREENSHOT");
    if (path.isEmpty()) return;
    Bind(kTwoParagraphs);
    OpenWith([&](TwwRichEditForm& form) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Waits for the window to be exposed and painted, then grabs the screen area the window
        // covers, from its global origin.
        QTest::qWait(300);
        const QPoint origin = form.mapToGlobal(QPoint(0, 0));
        EXPECT_TRUE(form.screen()->grabWindow(0, origin.x(), origin.y(), form.width(), form.height()).save(path));
        form.Close();
    });
}

}  // namespace
