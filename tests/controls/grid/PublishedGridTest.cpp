// The grid that forms place, over a real database file: its defaults, the record marks it answers from,
// Space and clicks on marks and check boxes, memo cells and the memo dialog, and its saved layout.
#include "GridFixture.h"

#include "controls/grid/Wwdbgrid.h"
#include "platform/db/Field.h"
#include "platform/ini/IniFiles.h"
#include "platform/ui/ModalRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTest>

using grid_test::GridTest;

namespace {

using grid_test::ExposedGrid;

// The base fixture's grid is dropped and an ExposedGrid is built as a child of form, which owns
// it. Tests that need the grid's end delete db themselves and set it to null.
class PublishedGrid : public GridTest {
protected:
    TADOQuery query;
    QWidget form;
    ExposedGrid* db = nullptr;

    void SetUp() override {
        GridTest::SetUp();
        grid.reset();
        AddTasks(5);
        db = new ExposedGrid(&form);
        db->SetUseTFields(false);
        db->resize(400, 300);
        form.resize(420, 320);
    }

    // Selected is filled before the source is bound and the query opened, so the first layout uses
    // these lines. Showing and activating the form and focusing the grid let key events reach it.
    void OpenWith(const QStringList& lines, const char* sql = "select * from Tasks order by TaskId") {
        db->Selected().SetStrings(lines);
        query.SetConnection(&connection);
        query.SQL.SetText(QString::fromLatin1(sql));
        source.SetDataSet(&query);
        db->SetDataSource(&source);
        query.Open();
        form.show();
        form.activateWindow();
        db->setFocus();
        QApplication::processEvents();
    }

    int CurrentId() { return int(query.FieldByName(QStringLiteral("TaskId")).AsInteger()); }

    // The grid column of a field and the grid row that shows a task.
    int ColOf(const QString& fieldName) {
        for (int c = 0; c < db->GetFieldCount(); ++c)
            if (db->GetFields(c)->FieldName() == fieldName) return c + db->IndicatorOffset();
        return -1;
    }
    // This relies on the ids being 1 to n in query order: task 4 under one title row sits in grid
    // row 4.
    int RowOf(int taskId) { return db->TitleRowCount() + taskId - 1; }

    // The click is sent at the cell's centre. twice sends press, release, double-click and
    // release. The release carries NoButton as its held buttons.
    void Click(int col, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool twice = false) {
        const TRect r = db->CellRect(col, row);
        const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        for (const QEvent::Type type :
             twice ? std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                               QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}
                   : std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, db->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
            QApplication::sendEvent(db->viewport(), &event);
        }
        QApplication::processEvents();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys go to whichever widget has focus, such as an inplace control, and to the grid when
        // none does.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : db;
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }

    // The task ids of the marks, in id order; the dataset stays where it is.
    std::vector<int> MarkedIds() {
        // The bookmark is saved and restored around the walk through the marks. The ids are sorted
        // because SelectedList need not hold them in id order.
        const TBookmark here = query.GetBookmark();
        std::vector<int> ids;
        for (const TBookmark& mark : db->SelectedList()) {
            query.GotoBookmark(mark);
            ids.push_back(CurrentId());
        }
        query.GotoBookmark(here);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(PublishedGrid, StartsWithThePublishedDefaults) {
    EXPECT_EQ(db->MemoAttributes(), (TwwMemoAttributes{mSizeable, mWordWrap}));
    EXPECT_EQ(db->IniAttributes().Delimiter(), QStringLiteral(";;"));
    EXPECT_FALSE(db->IniAttributes().Enabled);
    EXPECT_EQ(db->ExportOptions().Selection, &db->MultiSelection());
    EXPECT_EQ(db->Options(), (TwwDBGridOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines,
                                               dgTabs, dgConfirmDelete, dgCancelOnExit, dgWordWrap}));
    EXPECT_EQ(db->KeyOptions, (TwwDBGridKeyOptions{dgAllowDelete, dgAllowInsert}));
    EXPECT_EQ(db->EditControlOptions, TwwEditControlOptions{ecoSearchOwnerForm});
    EXPECT_EQ(db->MultiSelectOptions, TwwMultiSelectOptions{});
    EXPECT_EQ(db->LineStyle, glsDynamic);
    EXPECT_EQ(db->PadColumnStyle, pcsPadHeaderAndData);
    EXPECT_TRUE(db->ControlInfoInDataset && db->PictureMaskFromDataSet && db->ShowVertScrollBar());
    EXPECT_FALSE(db->EditCalculated || db->ReadOnly || db->LoadAllRTF || db->HideAllLines || db->DisableThemes);
    EXPECT_EQ(db->RowHeightPercent(), 100);
    EXPECT_EQ(db->DragVertOffset, 15);
    EXPECT_EQ(db->FooterHeight(), 0);
    EXPECT_EQ(db->IndicatorIconColor(), clBlack);
}

// SelectRecord marks task 2, and its indicator shows glyph 4. The bookmark pushed straight into
// SelectedList is for task 4, two rows below. It is not reported until a repaint refreshes the
// grid's marks.
TEST_F(PublishedGrid, AnswersTheMarksFromItsSelectionAndRefreshesThemBeforePainting) {
    db->SetOptions(db->Options().Include(dgMultiSelect));
    OpenWith({"Subject\t20\tSubject\tF"});
    ASSERT_TRUE(query.Locate(QStringLiteral("TaskId"), 2));
    db->MultiSelection().SelectRecord();
    const int row = db->DataRowOf(db->Row());
    EXPECT_TRUE(db->IsSelected());
    EXPECT_TRUE(db->IsRowSelected(row));
    EXPECT_EQ(db->IndicatorGlyph(row), 4);
    // A mark made behind the grid's back shows after the next paint.
    ASSERT_TRUE(query.Locate(QStringLiteral("TaskId"), 4));
    const TBookmark fourth = query.GetBookmark();
    ASSERT_TRUE(query.Locate(QStringLiteral("TaskId"), 1));
    db->SelectedList().push_back(fourth);
    EXPECT_FALSE(db->IsRowSelected(row + 2));
    db->viewport()->repaint();
    EXPECT_TRUE(db->IsRowSelected(row + 2));
}

// With row select and multi-select, Space toggles the current record's mark and never starts an
// edit.
TEST_F(PublishedGrid, SpaceTogglesTheRecordsMarkInARowSelectGrid) {
    db->SetOptions(db->Options().Include(dgMultiSelect).Include(dgRowSelect));
    OpenWith({"Subject\t20\tSubject\tF"});
    ASSERT_TRUE(query.Locate(QStringLiteral("TaskId"), 3));
    Key(Qt::Key_Space);
    EXPECT_EQ(MarkedIds(), std::vector<int>{3});
    EXPECT_EQ(query.State(), dsBrowse);
    Key(Qt::Key_Space);
    EXPECT_TRUE(MarkedIds().empty());
    EXPECT_FALSE(db->EditorMode());
}

// The plain click on task 2 only sets the anchor and marks nothing. The Shift-click moves to task
// 4 and marks 2 through 4 inclusive.
TEST_F(PublishedGrid, APlainClickSetsTheAnchorAndAShiftClickMarksTheRangeToIt) {
    db->SetOptions(db->Options().Include(dgMultiSelect));
    OpenWith({"Subject\t20\tSubject\tF"});
    const int col = ColOf(QStringLiteral("Subject"));
    Click(col, RowOf(2));
    EXPECT_TRUE(MarkedIds().empty());
    Click(col, RowOf(4), Qt::ShiftModifier);
    EXPECT_EQ(CurrentId(), 4);
    EXPECT_EQ(MarkedIds(), (std::vector<int>{2, 3, 4}));
}

// The calculated Selected column, drawn as a check box, follows the record's mark. With
// single-click check boxes, a click marks task 3 and Space unmarks it, and the query never leaves
// dsBrowse.
TEST_F(PublishedGrid, TheSelectedCheckBoxColumnTogglesTheMarkOnAClickAndOnSpace) {
    db->SetOptions(db->Options().Include(dgMultiSelect));
    db->EditControlOptions.Include(ecoCheckboxSingleClick);
    db->ControlType().SetStrings({"Selected;CheckBox;T;F"});
    OpenWith({"Subject\t20\tSubject\tF", "Selected\t5\tMark\tF"},
             "select *, 'F' as Selected from Tasks order by TaskId");
    query.FieldByName(QStringLiteral("Selected")).SetFieldKind(fkCalculated);
    const int col = ColOf(QStringLiteral("Selected"));
    Click(col, RowOf(3));
    EXPECT_EQ(CurrentId(), 3);
    EXPECT_EQ(MarkedIds(), std::vector<int>{3});
    Key(Qt::Key_Space);
    EXPECT_TRUE(MarkedIds().empty());
    EXPECT_EQ(query.State(), dsBrowse);
}

// GetCellText takes a data-column index, hence the subtraction. A memo cell shows "(Memo)" until
// mGridShow is on, and then it shows the text. After every row is deleted and the query requeried,
// it shows nothing.
TEST_F(PublishedGrid, MemoCellsShowMemoTheTextWithGridShowAndNothingForAnEmptyDataSet) {
    connection.Execute("UPDATE Tasks SET Notes = 'Call back' WHERE TaskId = 1");
    OpenWith({"Subject\t20\tSubject\tF", "Notes\t20\tNotes\tF"});
    const int notes = ColOf(QStringLiteral("Notes")) - db->IndicatorOffset();
    EXPECT_EQ(db->GetCellText(notes), QStringLiteral("(Memo)"));
    db->SetMemoAttributes(db->MemoAttributes().Include(mGridShow));
    EXPECT_EQ(db->GetCellText(notes), QStringLiteral("Call back"));
    connection.Execute("DELETE FROM Tasks");
    query.Requery();
    db->SetMemoAttributes(db->MemoAttributes().Exclude(mGridShow));
    EXPECT_EQ(db->GetCellText(notes), QString());
}

// Task 3 gets RTF of about 1000 words that ends in "end".
TEST_F(PublishedGrid, RichEditCellsShowTheTextOfTheirRtf) {
    QString long_ = QStringLiteral("{\\rtf1\\ansi\\pard start ");
    for (int i = 0; i < 1000; ++i) long_ += QStringLiteral("word ");
    long_ += QStringLiteral("end}");
    connection.Execute(
        "UPDATE Tasks SET Notes = '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Call {\\b back}\\par}' "
        "WHERE TaskId = 1");
    connection.Execute("UPDATE Tasks SET Notes = 'just {\\rtf1 text}' WHERE TaskId = 2");
    connection.Execute(QStringLiteral("UPDATE Tasks SET Notes = '%1' WHERE TaskId = 3").arg(long_));
    OpenWith({"Subject\t20\tSubject\tF", "Notes\t20\tNotes\tF"});
    db->ControlType().SetStrings({"Notes;RichEdit"});
    const int notes = ColOf(QStringLiteral("Notes")) - db->IndicatorOffset();
    // The RTF of task 1 is shown as its plain text, without the formatting.
    EXPECT_EQ(db->GetCellText(notes), QStringLiteral("Call back"));
    query.Next();
    EXPECT_EQ(db->GetCellText(notes), QStringLiteral("just {\\rtf1 text}")) << "no RTF: the raw text";
    query.Next();
    // Two chunks at most unless LoadAllRTF.
    EXPECT_FALSE(db->GetCellText(notes).endsWith(QStringLiteral("end")));
    db->LoadAllRTF = true;
    EXPECT_TRUE(db->GetCellText(notes).endsWith(QStringLiteral("end")));
}

// Two OnShown handlers are queued, one for each dialog. F2 opens the memo dialog editable, and
// after ReadOnly is set a double click opens it read-only. The "~" in the display label shows as a
// space in the caption. Each handler cancels, so OnMemoClose reports cancel both times.
TEST_F(PublishedGrid, F2AndADoubleClickOpenTheMemoDialogReadOnlyInAReadOnlyGrid) {
    ui::ScopedScriptedRunner runner;
    OpenWith({"Subject\t20\tSubject\tF", "Notes\t20\tNotes\tF"});
    const int col = ColOf(QStringLiteral("Notes"));
    Click(col, RowOf(2));
    std::vector<bool> editable;
    std::vector<QString> captions;
    const std::function<void(TwwMemoDlg&)> look = [&](TwwMemoDlg& window) {
        editable.push_back(window.Editable());
        captions.push_back(window.Caption());
        window.SetModalResult(mrCancel);
    };
    runner->OnShown<TwwMemoDlg>(QStringLiteral("wwMemoDlg"), look);
    runner->OnShown<TwwMemoDlg>(QStringLiteral("wwMemoDlg"), look);
    query.FieldByName(QStringLiteral("Notes")).SetDisplayLabel(QStringLiteral("No~tes"));
    std::vector<bool> cancels;
    db->OnMemoOpen = [&](TwwDBGrid* g, TwwMemoDialog& dialog) {
        EXPECT_EQ(g, db);
        EXPECT_EQ(dialog.DataField(), QStringLiteral("Notes"));
    };
    db->OnMemoClose = [&](TwwDBGrid*, bool cancel) { cancels.push_back(cancel); };
    Key(Qt::Key_F2);
    db->ReadOnly = true;
    Click(col, RowOf(2), Qt::NoModifier, true);
    EXPECT_EQ(editable, (std::vector<bool>{true, false}));
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("No tes"), QStringLiteral("No tes")}));
    EXPECT_EQ(cancels, (std::vector<bool>{true, true}));
}

TEST_F(PublishedGrid, CheckBoxCellsToggleOnAClickOrSpaceButNotInAReadOnlyColumn) {
    // PercentCompleted is drawn as a check box whose checked and unchecked values are "1" and "0".
    db->ControlType().SetStrings({"PercentCompleted;CheckBox;1;0"});
    OpenWith({"Subject\t20\tSubject\tF", "PercentCompleted\t5\tDone\tF"});
    const int col = ColOf(QStringLiteral("PercentCompleted"));
    const auto done = [&] { return query.FieldByName(QStringLiteral("PercentCompleted")).AsString(); };
    // Without the single-click option it takes a double click.
    Click(col, RowOf(1));
    // Without ecoCheckboxSingleClick, a single click leaves the value as it was.
    EXPECT_EQ(done(), QStringLiteral("1"));
    Click(col, RowOf(1), Qt::NoModifier, true);
    EXPECT_EQ(done(), QStringLiteral("0"));
    // A double click toggles the value and puts the query into edit, and Space toggles it back.
    EXPECT_EQ(query.State(), dsEdit);
    Key(Qt::Key_Space);
    EXPECT_EQ(done(), QStringLiteral("1"));
    db->EditControlOptions.Include(ecoCheckboxSingleClick);
    Click(col, RowOf(1));
    EXPECT_EQ(done(), QStringLiteral("0"));
    query.Post();
    // The T flag makes the column read-only, so after the rebuild neither a click nor Space
    // changes "0", and the query stays in dsBrowse.
    db->Selected().SetStrings({"Subject\t20\tSubject\tF", "PercentCompleted\t5\tDone\tT"});
    db->RebuildLayout();
    Click(col, RowOf(1));
    Key(Qt::Key_Space);
    EXPECT_EQ(done(), QStringLiteral("0"));
    EXPECT_EQ(query.State(), dsBrowse);
}

TEST_F(PublishedGrid, TheLayoutIsReadAtTheFirstShowAndWrittenWhenTheGridGoes) {
    // The section name joins the form name and the grid name, and ";;" separates width, title and
    // read-only flag.
    const QString file = QDir(testing_env::TempDir()).filePath(QStringLiteral("grids.ini"));
    TIniFile(file).WriteString(QStringLiteral("MainFormTasksGrid"), QStringLiteral("Subject"),
                               QStringLiteral("30;;Title;;F"));
    db->setObjectName(QStringLiteral("TasksGrid"));
    db->IniAttributes().SetFormName(QStringLiteral("MainForm"));
    db->IniAttributes().SetFileName(file);
    db->IniAttributes().Enabled = true;
    OpenWith({"Subject\t20\tSubject\tF", "Notes\t8\tNotes\tF"});
    // The file's entries replace Selected completely at the first show, so Notes, which the file
    // does not name, is dropped.
    EXPECT_EQ(db->Selected().ToStringList(), QStringList{"Subject\t30\tTitle\tF"});
    // Only the first show reads it.
    db->Selected().SetStrings({"Notes\t12\tNotes\tT", "Subject\t5\tS\tF"});
    db->hide();
    db->show();
    QApplication::processEvents();
    EXPECT_EQ(db->Selected().Count(), 2);
    // Deleting the grid writes its current Selected lines to the file, one key per field, without
    // any message.
    delete db;
    db = nullptr;
    const QStringList saved = {
        TIniFile(file).ReadString(QStringLiteral("MainFormTasksGrid"), QStringLiteral("Notes"), {}),
        TIniFile(file).ReadString(QStringLiteral("MainFormTasksGrid"), QStringLiteral("Subject"), {})};
    EXPECT_EQ(saved, (QStringList{"12;;Notes;;T", "5;;S;;F"}));
    EXPECT_TRUE(testing_env::Messages().Requests().empty());
}

// SaveToIniFile called from code reports what prevents it as a message: no file name while saving
// to the registry, then a directory that does not exist. Destroying the grid afterwards adds no
// message.
TEST_F(PublishedGrid, SavingTheLayoutFromCodeWarnsWhatStopsItAndTheGridsEndWarnsNobody) {
    db->IniAttributes().Enabled = true;
    db->IniAttributes().SaveToRegistry = true;  // no FileName, and no connected text object to give one
    db->SaveToIniFile();
    db->IniAttributes().SaveToRegistry = false;
    db->IniAttributes().SetFileName(QDir(testing_env::TempDir()).filePath(QStringLiteral("nowhere/grids.ini")));
    db->SaveToIniFile();
    EXPECT_EQ(testing_env::Messages().Texts(),
              (std::vector<QString>{"FileName required when saving to registry", "Directory does not exist"}));
    testing_env::Messages().Clear();
    delete db;
    db = nullptr;
    EXPECT_TRUE(testing_env::Messages().Requests().empty());
}

// A link cell shows only the text before "#". The export writes a quoted header, then quoted
// values in record order, each line ending in CRLF.
TEST_F(PublishedGrid, ALinkCellShowsAndExportsOnlyItsText) {
    connection.Execute("UPDATE Tasks SET Subject = 'Site#http://example.org/' WHERE TaskId = 1");
    db->ControlType().SetStrings({"Subject;URL-Link"});
    OpenWith({"Subject\t20\tSubject\tF"});
    EXPECT_EQ(db->GetCellText(0), QStringLiteral("Site"));
    const QString file = QDir(testing_env::TempDir()).filePath(QStringLiteral("links.txt"));
    db->ExportOptions().FileName = file;
    db->ExportOptions().Save();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("\"Subject\"\r\n\"Site\"\r\n\"Task 2\"\r\n"));
}

TEST_F(PublishedGrid, FixedColsFixesDataColumnsAndOutOfRangeValuesAreNotApplied) {
    OpenWith({"Subject\t20\tSubject\tF", "PercentCompleted\t5\tDone\tF", "Notes\t8\tNotes\tF"});
    // One fixed data column plus the indicator gives the base grid two fixed columns.
    db->SetFixedCols(1);
    EXPECT_EQ(db->TCustomGrid::FixedCols(), 2);
    // Stored, but the layout keeps only the indicator fixed.
    db->SetFixedCols(5);
    EXPECT_EQ(db->FixedCols(), 5);
    EXPECT_EQ(db->TCustomGrid::FixedCols(), 1);
    // In design mode an invalid value raises one message and the stored 5 is kept.
    db->SetDesigning(true);
    db->SetFixedCols(-1);
    EXPECT_EQ(db->FixedCols(), 5);
    ASSERT_EQ(testing_env::Messages().Requests().size(), 1u);
    EXPECT_EQ(testing_env::Messages().Requests()[0].text, QStringLiteral("Invalid value for FixedCols"));
    db->SetDesigning(false);
}

}  // namespace
