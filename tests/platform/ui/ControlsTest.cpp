// Controls: progress panel, popup tracking, hints, menus, tool buttons, labels and the file dialogs.
#include "platform/ui/Application.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Color.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/PopupTracker.h"
#include "platform/ui/ProgressPanel.h"
#include "platform/ui/ToolBar.h"
#include "support/DarkPalette.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHelpEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

TEST(ProgressPanel, IsCentredOnTheFormWithTheHourglassUntilItGoes) {
    TForm form;
    form.SetClientWidth(700);
    form.SetClientHeight(451);
    {
        ui::ProgressPanel progress(&form, QStringLiteral("Opening database..."));
        TPanel* panel = progress.Panel();
        // The 300 by 100 panel is centred in the client area: left (700 - 300) / 2 = 200, and top
        // (451 - 100) / 2 = 175 after integer division.
        EXPECT_EQ(panel->BoundsRect(), Bounds((700 - 300) / 2, (451 - 100) / 2, 300, 100));
        EXPECT_EQ(panel->Caption(), QStringLiteral("Opening database..."));
        EXPECT_EQ(panel->parentWidget(), form.ClientArea());
        // The hourglass shows while the panel exists; when it goes, the cursor returns to default
        // and the panel leaves the form.
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
    }
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_TRUE(form.ClientArea()->findChildren<TPanel*>().isEmpty());
}

TEST(Edit, ItsColourFillsTheBoxWhetherItIsReadOnlyOrNot) {
    TForm form;
    auto* edit = new TEdit(&form);
    edit->SetBounds(8, 8, 60, 23);
    form.Show();
    // Each pass sets the colour after changing read-only, then checks the pixel at the centre of
    // the box.
    for (const bool readOnly : {false, true}) {
        edit->SetReadOnly(readOnly);
        edit->SetColor(clLime);
        const QImage shown = edit->grab().toImage();
        EXPECT_EQ(shown.pixelColor(shown.rect().center()), ui::ToQColor(clLime)) << readOnly;
    }
}

// A status bar whose font was set, on a panel in the button face, and a panel of its own colour: the desktop's
// palette turned dark while they show.
TEST(Palette, SystemColoursFollowAPaletteChangeWhileTheControlsShowAndSetColoursStay) {
    TForm form;
    form.SetClientWidth(300);
    form.SetClientHeight(120);
    auto* face = new TPanel(&form);
    face->SetBounds(0, 0, 300, 60);
    face->SetColor(clBtnFace);
    auto* red = new TPanel(&form);
    red->SetBounds(0, 60, 300, 30);
    red->SetColor(clRed);
    auto* status = new TStatusBar(&form);
    status->SetBounds(0, 90, 300, 30);
    status->Font().SetSize(12);
    status->SetSimplePanel(true);
    status->SetSimpleText(QStringLiteral("Ready and waiting"));
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The dark palette comes first, then the application's own, each applied only while scoped
        // lives.
        const QPalette palette = dark ? testing_env::DarkPalette() : QApplication::palette();
        const testing_env::ScopedPalette scoped(palette);
        // The button-face panel takes the palette's button colour and follows the change, while
        // the directly set red stays.
        EXPECT_EQ(face->palette().color(QPalette::Window), palette.color(QPalette::Button));
        EXPECT_EQ(red->palette().color(QPalette::Window), QColor(Qt::red));
        EXPECT_EQ(status->palette().color(QPalette::WindowText), palette.color(QPalette::Text));
        const QImage shown = status->grab().toImage();
        // The text area, 3 pixels in from each side, must keep a contrast of at least 4.5 in both
        // palettes.
        EXPECT_GE(testing_env::TextContrast(shown, shown.rect().adjusted(3, 3, -3, -3)), 4.5);
    }
}

TEST(PopupTracker, OutsideClickCancelsTheRegisteredPopupAndStillClicksTheTarget) {
    TForm form;
    auto* owner = new TEdit(&form);
    auto* target = new TButton(&form);
    target->SetBounds(100, 100, 80, 25);
    auto* popup = new QWidget(&form, Qt::Tool | Qt::FramelessWindowHint);
    popup->resize(100, 100);
    form.Show();
    popup->show();
    int cancels = 0;
    int clicks = 0;
    target->OnClick = [&](QObject*) { ++clicks; };
    // The cancel callback counts and hides. Clicks on the registered owner edit do not cancel, as
    // the clicks below show.
    ui::PopupTracker::Instance().Register(popup, owner, [&] {
        ++cancels;
        popup->hide();
    });

    QTest::mouseClick(popup, Qt::LeftButton);  // inside: stays open
    QTest::mouseClick(owner, Qt::LeftButton);  // its owner: stays open
    Application->ProcessMessages();
    EXPECT_EQ(cancels, 0);

    // A click outside reaches its target at once, and clicks is already 1 before messages are
    // processed. The cancel is seen only afterwards; it hides the popup and ends its registration.
    QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    Application->ProcessMessages();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(ui::PopupTracker::Instance().IsRegistered(popup));
}

TEST(Hints, ShowTheControlsTextForThePointInTheHintColour) {
    class CellHints : public TPanel {
    public:
        using TPanel::TPanel;
        // The hint depends on the point: x = 35 gives cell 35 / 10 = 3.
        QString HintAt(QPoint p) const override { return QStringLiteral("Cell %1").arg(p.x() / 10); }
    };
    TForm form;
    auto* panel = new CellHints(&form);
    panel->SetBounds(0, 0, 100, 20);
    form.Show();
    // The hint colour goes into the tooltip palette.
    Application->SetHintColor(clYellow);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(Qt::yellow));

    QHelpEvent quiet(QEvent::ToolTip, QPoint(35, 5), panel->mapToGlobal(QPoint(35, 5)));
    QApplication::sendEvent(panel, &quiet);
    EXPECT_FALSE(QToolTip::isVisible());  // ShowHint off (from the form)

    // With ShowHint on, the same event shows the hint for that point.
    form.SetShowHint(true);
    QHelpEvent help(QEvent::ToolTip, QPoint(35, 5), panel->mapToGlobal(QPoint(35, 5)));
    QApplication::sendEvent(panel, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Cell 3"));
    QToolTip::hideText();
}

TEST(Menus, ItemsAreAddedInsertedAndDeletedAndToolButtonsShareTheirAction) {
    TForm form;
    auto* menu = new TMainMenu(&form);
    EXPECT_EQ(form.Menu(), menu);
    auto* file = new TMenuItem(&form);
    file->SetCaption(QStringLiteral("&File"));
    menu->Items()->Add(file);
    std::vector<QString> names = {"&1 a.tvd", "&2 b.tvd"};
    for (const QString& name : names) {
        auto* item = new TMenuItem(&form);
        item->SetCaption(name);
        file->Add(item);
    }
    auto* line = new TMenuItem(&form);
    line->SetCaption(QStringLiteral("-"));
    // The separator goes in front, giving line, a, b; deleting index 1 then removes a.
    file->Insert(0, line);
    EXPECT_EQ(file->Count(), 3);
    EXPECT_TRUE(file->Items(0)->IsLine());
    EXPECT_EQ(file->Items(2)->Caption(), QStringLiteral("&2 b.tvd"));
    file->Delete(1);
    EXPECT_EQ(file->Count(), 2);
    EXPECT_EQ(file->Items(1)->Caption(), QStringLiteral("&2 b.tvd"));
    // The File item's action owns a submenu whose actions track the items, and the bar holds one
    // action, File.
    EXPECT_EQ(file->Action()->menu()->actions().size(), 2);
    EXPECT_EQ(menu->Bar()->actions().size(), 1);

    auto* open = file->Items(1);
    open->SetShortCut(ShortCut('O', {ssCtrl}));
    // The shortcut is appended to the action text after a tab.
    EXPECT_EQ(open->Action()->text(), QStringLiteral("&2 b.tvd\tCtrl+O"));
    int clicks = 0;
    open->OnClick = [&](QObject* sender) {
        EXPECT_EQ(sender, open);
        ++clicks;
    };
    auto* toolBar = new TToolBar(&form);
    auto* button = new TToolButton(toolBar);
    // The button uses the item's action. Clicking it fires OnClick with the item as sender, and
    // disabling the item disables the button. Click on a disabled item fires nothing.
    button->SetMenuItem(open);
    button->click();
    EXPECT_EQ(clicks, 1);
    open->SetEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    open->Click();
    EXPECT_EQ(clicks, 1);
}

TEST(Label, ShowsItsCaptionWithoutAcceleratorMarksUnlessItHasAFocusControl) {
    TForm form;
    auto* label = new TLabel(&form);
    // Without a focus control, & marks are dropped and && becomes &.
    label->SetCaption(QStringLiteral("&Name && address"));
    EXPECT_EQ(label->text(), QStringLiteral("Name & address"));
    auto* edit = new TComboBox(&form);
    // With a focus control, the caption stays raw and the control becomes the label's buddy.
    label->SetFocusControl(edit);
    EXPECT_EQ(label->text(), QStringLiteral("&Name && address"));
    EXPECT_EQ(label->buddy(), edit);
}

TEST(FileDialogs, FilterAndChoiceComeBackInTheFrameworksTerms) {
    // Each description gets its patterns appended in brackets, with semicolons turned into spaces.
    // Descriptions keep brackets of their own, so "(*.txt)" shows twice in the first one.
    EXPECT_EQ(ui::QtNameFilters(QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*|Pictures|*.jpg;*.bmp")),
              (QStringList{"Text files (*.txt) (*.txt)", "All files (*.*) (*.*)", "Pictures (*.jpg *.bmp)"}));

    // The scripted runner handles the dialog without a user: the callback runs when the dialog is
    // shown.
    ui::ScopedScriptedRunner runner;
    TSaveDialog save(nullptr);
    save.SetFilter(QStringLiteral("Text files (*.txt)|*.txt|Logs (*.txt; *.log)|*.txt;*.log|All files (*.*)|*.*"));
    save.SetDefaultExt(QStringLiteral("txt"));
    save.SetFileName(QStringLiteral("log.txt"));
    // FilterIndex counts from 1, so 2 picks the second entry, which is combo index 1.
    save.SetFilterIndex(2);
    const QString dir = testing_env::TempDir();
    runner->OnShown<QFileDialog>(QStringLiteral("TSaveDialog"), [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        // Each description shows as written, whatever brackets it has of its own.
        const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        QStringList shown;
        for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
        EXPECT_EQ(shown, (QStringList{"Text files (*.txt)", "Logs (*.txt; *.log)", "All files (*.*)"}));
        EXPECT_EQ(types->currentIndex(), 1);
        dialog.setDirectory(dir);
        // "report" has no extension, so the default txt is added, giving report.txt, and the
        // filter index stays 2.
        dialog.selectFile(QStringLiteral("report"));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), QDir(dir).filePath(QStringLiteral("report.txt")));
    EXPECT_EQ(save.FilterIndex(), 2);

    // Answered with cancel, Execute returns false.
    runner->Answer(QStringLiteral("TSaveDialog"), mrCancel);
    EXPECT_FALSE(save.Execute());
}

TEST(StatusBar, SitsAtTheBottomWithPanelsOrASimpleText) {
    TForm form;
    form.SetClientWidth(400);
    form.SetClientHeight(300);
    auto* bar = new TStatusBar(&form);
    bar->AddPanel(100);
    bar->AddPanel(50);
    bar->SetPanelText(1, QStringLiteral("Found 3 records"));
    // The bar sits at the bottom of the 400 by 300 client area and spans its full width.
    EXPECT_EQ(bar->Top() + bar->Height(), 300);
    EXPECT_EQ(bar->Width(), 400);
    EXPECT_EQ(bar->PanelText(1), QStringLiteral("Found 3 records"));
}

TEST(Memo, LinesEndWithTheLastLineBreak) {
    TMemo memo(nullptr);
    // A final line break ends the last line rather than adding an empty one. So "a\n" is one line,
    // "\n" is one empty line, and an empty text has no lines.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
        // A line longer than the box holds in one paragraph.
        {QString(3000, u'x') + "\nb", {QString(3000, u'x'), "b"}}};
    for (const auto& [text, lines] : cases) {
        memo.SetText(text);
        EXPECT_EQ(memo.Lines().ToStringList(), lines) << text.toStdString();
    }
    memo.Lines().SetStrings({"x", "y"});
    memo.Lines().Add(QStringLiteral("z"));
    memo.Lines().Delete(0);
    // After setting x and y, adding z and deleting x, the text joins y and z with no trailing
    // break.
    EXPECT_EQ(memo.Text(), QStringLiteral("y\nz"));
    // Index 2 lies past the two lines, so Get throws.
    EXPECT_THROW(memo.Lines().Get(2), EStringListError);
    // Lists with empty lines, even at the end, come back unchanged from SetStrings.
    for (const QStringList& lines : {QStringList{"a", ""}, QStringList{""}, QStringList{"", "b", "", ""}}) {
        memo.Lines().SetStrings(lines);
        EXPECT_EQ(memo.Lines().ToStringList(), lines);
    }
    memo.Lines().SetStrings({"a"});
    // An added empty string still counts as a line.
    memo.Lines().Add(QString());
    EXPECT_EQ(memo.Lines().Count(), 2);
}

TEST(ComboBox, ItemsAddedChooseNothingAndSortedItemsKeepTheirObjects) {
    TComboBox combo(nullptr);
    combo.SetStyle(csDropDownList);
    int room = 1, van = 2, desk = 3;
    combo.Items().AddObject(QStringLiteral("van"), &van);
    combo.Items().AddObject(QStringLiteral("Room"), &room);
    // Adding items chooses none.
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.SetSorted(true);
    EXPECT_EQ(combo.Items().ToStringList(), (QStringList{"Room", "van"}));
    EXPECT_EQ(combo.Items().Objects(0), &room);
    // Sorting ignores case, so desk goes in first at index 0 and van moves to 2; each object stays
    // with its string.
    EXPECT_EQ(combo.Items().AddObject(QStringLiteral("desk"), &desk), 0);
    EXPECT_EQ(combo.Items().IndexOfObject(&van), 2);
    EXPECT_EQ(combo.ItemIndex(), -1);
}

// A text set chooses the item of that name as the program compares names: the Turkish i in any spelling.
TEST(ComboBox, TheTextSetChoosesTheItemOfThatNameLetterCaseAside) {
    TComboBox combo(nullptr);
    combo.SetStyle(csDropDownList);
    combo.Items().SetStrings({QStringLiteral("Istanbul"), QStringLiteral("İzmir"), QStringLiteral("Kiel")});
    // izmir and ıSTANBUL match while ignoring case with either Turkish i. Kie is only a prefix and
    // chooses nothing.
    const std::pair<QString, int> cases[] = {{QStringLiteral("izmir"), 1},
                                             {QStringLiteral("ıSTANBUL"), 0},
                                             {QStringLiteral("KIEL"), 2},
                                             {QStringLiteral("Kie"), -1}};
    for (const auto& [text, index] : cases) {
        combo.SetText(text);
        EXPECT_EQ(combo.ItemIndex(), index) << text.toStdString();
    }
}

TEST(ListBox, ItemsAreAStringList) {
    TListBox list(nullptr);
    // The quoted "b c" stays one item, space included. Inserting x at 1 and deleting a leaves x, b
    // c, d.
    list.Items().SetCommaText(QStringLiteral("a,\"b c\",d"));
    list.Items().Insert(1, QStringLiteral("x"));
    list.Items().Delete(0);
    EXPECT_EQ(list.Items().ToStringList(), (QStringList{"x", "b c", "d"}));
    EXPECT_EQ(list.Count(), 3);
}

// A change of page repaints less than the whole page control, yet the screen shows what a whole repaint shows:
// pages of other sizes, tabs apart from each other and captions that change the tabs' strip included.
TEST(PageControl, TheScreenAfterAPageChangeIsAsAWholeRepaintDrawsIt) {
    TForm form;
    form.resize(320, 240);
    auto* pages = new TPageControl(&form);
    pages->setGeometry(10, 10, 300, 200);
    TTabSheet* first = new TTabSheet(pages);
    first->SetCaption(QStringLiteral("One"));
    auto* label = new TLabel(first);
    label->SetCaption(QStringLiteral("first page"));
    TTabSheet* second = new TTabSheet(pages);
    second->SetCaption(QStringLiteral("Two"));
    auto* edit = new TEdit(second);
    edit->setGeometry(20, 40, 120, 24);
    TTabSheet* third = new TTabSheet(pages);
    third->SetCaption(QStringLiteral("Three"));
    form.Show();
    QApplication::processEvents();
    // Grabs the form's window from the screen, which is what is actually shown, in RGB32 like the
    // form's own full repaint below.
    const auto screen = [&form] {
        return form.windowHandle()->screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // The second page comes up three times. At step 2, with the third page showing, the second
    // tab's caption grows and changes the strip.
    TTabSheet* const order[] = {second, first, third, second, first};
    for (int step = 0; step < 5; ++step) {
        pages->SetActivePage(order[step]);
        if (step == 2) second->SetCaption(QStringLiteral("A longer caption"));
        QApplication::processEvents();
        const QImage shown = screen();
        const QImage whole = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), whole.size());
        // The screen and a full repaint must agree exactly at every step.
        EXPECT_TRUE(shown == whole) << step;
    }
}

// The tabs look as the toolkit's own tab widget draws them, whether painted anew or copied from an earlier look:
// each tab chosen in turn, twice, a caption changed, a tab hidden, the focus on the tabs, disabled.
TEST(PageControl, TabsLookAsTheToolkitDrawsThem) {
    const QStringList captions = {QStringLiteral("Day View"),  QStringLiteral("Multi Day View"),
                                  QStringLiteral("Week View"), QStringLiteral("Month View"),
                                  QStringLiteral("Reminders"), QStringLiteral("Tasks")};
    TForm form;
    form.resize(640, 400);
    auto* pages = new TPageControl(&form);
    pages->setGeometry(0, 0, 620, 180);
    // A plain QTabWidget with the same captions serves as the reference.
    auto* plain = new QTabWidget(&form);
    plain->setGeometry(0, 200, 620, 180);
    for (const QString& caption : captions) {
        (new TTabSheet(pages))->SetCaption(caption);
        plain->addTab(new QWidget, caption);
    }
    // The same colours and font as the page control's, which the control takes from its window.
    plain->tabBar()->setPalette(pages->tabBar()->palette());
    plain->tabBar()->setFont(pages->tabBar()->font());
    form.Show();
    const auto expectSame = [&](const std::string& what) {
        QApplication::processEvents();
        const QImage ours = pages->tabBar()->grab().toImage();
        const QImage theirs = plain->tabBar()->grab().toImage();
        ASSERT_EQ(ours.size(), theirs.size()) << what;
        // Tabs drawn onto a clear layer and laid over the frame round their smoothed edges apart by a shade or two.
        int worst = 0;
        for (int y = 0; y < ours.height(); ++y) {
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb a = ours.pixel(x, y);
                const QRgb b = theirs.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        }
        // Any channel of any pixel may differ by at most 2.
        EXPECT_LE(worst, 2) << what;
    };
    for (int round = 0; round < 2; ++round) {
        // Tabs are chosen from last to first; the second round chooses each tab again after it has
        // already been drawn once.
        for (int index = int(captions.size()) - 1; index >= 0; --index) {
            pages->SetActivePageIndex(index);
            plain->setCurrentIndex(index);
            expectSame("round " + std::to_string(round) + ", tab " + std::to_string(index));
        }
    }
    pages->Pages(2)->SetCaption(QStringLiteral("A week"));
    plain->setTabText(2, QStringLiteral("A week"));
    expectSame("a caption changed");
    // The same tab is hidden in both controls.
    pages->Pages(1)->SetTabVisible(false);
    plain->setTabVisible(1, false);
    expectSame("a hidden tab");
    pages->tabBar()->setFocus();
    plain->tabBar()->setFocus();
    expectSame("the focus on the tabs");
    pages->setEnabled(false);
    plain->setEnabled(false);
    expectSame("disabled");
}
