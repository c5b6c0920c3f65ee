// The field-bound rich edit on a real database: loading RTF and text, editing and posting, the display label,
// keys, the popup menu, the lines, stored values, re-creation and hostile RTF.
#include "RichEditFixture.h"
#include "controls/richedit/WwRichEdit.h"
#include "platform/db/ADOBlobStream.h"
#include "platform/richtext/RtfReader.h"
#include "platform/rtl/ComponentStreamValues.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"

#include <QContextMenuEvent>

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTextDocument>

namespace {

using richedit_test::kTwoParagraphs;
using richedit_test::RichEditTest;

// Parses the Latin-1 bytes into a throwaway QTextDocument with the library's RTF reader and
// returns its plain text, so stored RTF can be compared by content and not by markup; paragraphs
// come back joined by "\n", not the control's "\r\n".
QString PlainOf(const QString& rtf) {
    QTextDocument document;
    richtext::ReadRtf(rtf.toLatin1(), document);
    return document.toPlainText();
}

// Adds nothing to RichEditTest; the fixture's edit, other, form, source, query, Bind, Focus and
// Stored are used as they are.
class DBRichEdit : public RichEditTest {};

// After Bind the field's RTF shows as plain text with "\r\n" between paragraphs, and the control
// stays unmodified; typing at the start must both switch the dataset to dsEdit and survive that
// switch, and the value posted afterwards is RTF again.
TEST_F(DBRichEdit, ShowsTheRtfOfTheFieldAndPostsWhatIsTyped) {
    Bind(kTwoParagraphs);
    EXPECT_TRUE(edit->MemoLoaded());
    EXPECT_EQ(edit->Text(), "Hello bold\r\nSecond");
    // While bound and browsing, the window is read-only even though the control itself is not, so
    // keys only reach the text once the data link has put the dataset in edit state.
    EXPECT_TRUE(edit->WindowReadOnly()) << "read-only until the link edits";
    EXPECT_FALSE(edit->Modified());
    Focus();
    edit->SetSelStart(0);
    QTest::keyClicks(edit, "Well ");
    // Entering edit state from the key press did not load the field again over the typing.
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_EQ(edit->Text(), "Well Hello bold\r\nSecond");
    // Focus moves away and pending events run before Post, and the stored value checked below must
    // already hold "Well ".
    other->SetFocus();
    QApplication::processEvents();
    query.Post();
    const QString stored = Stored();
    EXPECT_TRUE(stored.startsWith("{\\rtf")) << stored.toStdString();
    // Same content as the display, but with PlainOf's "\n" separator in place of "\r\n".
    EXPECT_EQ(PlainOf(stored), "Well Hello bold\nSecond");
}

TEST_F(DBRichEdit, TextThatIsNoRtfShowsAsItIs) {
    // A value that does not open as RTF is shown verbatim: braces stay, and the CRLF stays a line
    // break.
    Bind(QStringLiteral("plain {words}\r\nline two"));
    EXPECT_EQ(edit->Text(), "plain {words}\r\nline two");
}

// With AutoDisplay off nothing is read from the field at bind time; the control shows "(Body)",
// the bound field's name in parentheses, and swallows ordinary keys until Return loads the memo.
TEST_F(DBRichEdit, WithoutAutoDisplayTheLabelShowsUntilEnter) {
    edit->AutoDisplay = false;
    Bind(kTwoParagraphs);
    EXPECT_FALSE(edit->MemoLoaded());
    EXPECT_EQ(edit->Text(), "(Body)");
    Focus();
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(edit->Text(), "(Body)") << "keys are consumed until the memo is loaded";
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(edit->MemoLoaded());
    EXPECT_EQ(edit->Text(), "Hello bold\r\nSecond");
}

// With WantReturns off, Return inserts nothing and does not keep the selection: the two characters
// selected from 8 collapse to an empty selection at 0, and the text is unchanged.
TEST_F(DBRichEdit, EnterWithoutWantReturnsMovesTheCaretToTheStart) {
    Bind(kTwoParagraphs);
    edit->WantReturns = false;
    Focus();
    edit->SetSelStart(8);
    edit->SetSelLength(2);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(edit->Text(), "Hello bold\r\nSecond");
}

// Escape after typing "xyz" throws the typing away and shows the field's stored content again, not
// the edited text.
TEST_F(DBRichEdit, EscapeShowsTheStoredContentAgain) {
    Bind(kTwoParagraphs);
    Focus();
    edit->SetSelStart(0);
    QTest::keyClicks(edit, "xyz");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->Text(), "Hello bold\r\nSecond");
}

TEST_F(DBRichEdit, AStringFieldShowsItsText) {
    // The second argument binds to the string field "Title", whose value is "First"; the control
    // then shows that field's text instead of RTF.
    Bind(kTwoParagraphs, QStringLiteral("Title"));
    EXPECT_EQ(edit->Text(), "First");
    Focus();
    edit->SetSelStart(5);
    // The caret at 5 is the end of "First"; leaving the control writes "First!" into the field,
    // with no Post in between.
    QTest::keyClicks(edit, "!");
    other->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(query.FieldByName(QStringLiteral("Title")).AsString(), "First!");
}

// PopupMenuPopup rebuilds the same item objects from ReadOnly and PopupOptions: read-only gives a
// "&View" caption with only viewing, clipboard and Find items, and editable gives "&Edit" plus
// Replace.
TEST_F(DBRichEdit, ReadOnlyPopupOffersViewingClipboardAndFind) {
    Bind(kTwoParagraphs);
    edit->SetReadOnly(true);
    edit->PopupMenuPopup();
    // The reference stays valid across the second PopupMenuPopup call; the checks after it read
    // the same items, now reconfigured.
    const auto& items = edit->PopupMenuItems();
    EXPECT_EQ(items.Edit->Caption(), "&View");
    for (TMenuItem* item : {items.Edit, items.Cut, items.Copy, items.Paste, items.Find}) EXPECT_TRUE(item->Visible());
    for (TMenuItem* item : {items.Bold, items.Font, items.Bullet, items.Paragraph, items.Tabs, items.Replace,
                            items.InsertObject, items.SpellCheck, items.StyleLine, items.FormatLine, items.FindLine})
        EXPECT_FALSE(item->Visible()) << item->Caption().toStdString();
    // Paste is disabled because the control is read-only; Cut is disabled because the selection is
    // empty.
    EXPECT_FALSE(items.Paste->Enabled());
    EXPECT_FALSE(items.Cut->Enabled()) << "nothing selected";
    edit->SetReadOnly(false);
    edit->PopupMenuPopup();
    EXPECT_EQ(items.Edit->Caption(), "&Edit");
    EXPECT_TRUE(items.Replace->Visible());
    EXPECT_FALSE(items.FindLine->Visible()) << "no object item follows Find and Replace";
    // Bold stays hidden because rpoPopupBold is not in the default PopupOptions, as the defaults
    // test also checks.
    EXPECT_FALSE(items.Bold->Visible()) << "not among the default options";
}

TEST_F(DBRichEdit, ARightClickShowsTheOwnPopupMenu) {
    Bind(kTwoParagraphs);
    // Modal runs go through the scripted runner for this scope, so the popup is recorded instead
    // of blocking the test.
    ui::ScopedScriptedRunner runner;
    bool opened = false;
    edit->OwnPopupMenu()->OnPopup = [&](QObject*) { opened = true; };
    // A mouse context-menu event at (5, 5) of the viewport, carrying the matching global position,
    // stands in for a right click.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit->viewport(), &event);
    EXPECT_TRUE(opened);
    // Exactly one modal run, of the control's own TPopupMenu.
    EXPECT_EQ(runner->Runs(), std::vector<QString>{"TPopupMenu"});
}

TEST_F(DBRichEdit, APictureOnTheClipboardIsNotPasted) {
    Bind(kTwoParagraphs);
    // QClipboard::setMimeData takes ownership of the object, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QApplication::clipboard()->setMimeData(mime);
    // An image alone on the clipboard gives nothing pasteable; plain text does.
    EXPECT_FALSE(edit->CanPaste());
    QApplication::clipboard()->setText(QStringLiteral("words"));
    EXPECT_TRUE(edit->CanPaste());
}

TEST_F(DBRichEdit, AClickOnAnAddressOpensIt) {
    // The form is placed and shown so that cursorRect yields real viewport points for the mouse
    // clicks below.
    form.SetBounds(100, 100, 400, 300);
    form.Show();
    edit->Lines().SetText(QStringLiteral("see www.example.com/a?b=1 now"));
    edit->SetAutoURLDetect(true);
    int start = 0;
    int length = 0;
    ASSERT_TRUE(edit->LinkAt(8, start, length));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(length, 21);
    EXPECT_FALSE(edit->LinkAt(2, start, length));
    EXPECT_EQ(edit->extraSelections().size(), 1) << "the address is marked";
    QStringList opened;
    // The handler records the link and clears useDefault, so nothing is opened outside the test.
    edit->OnURLOpen = [&](QObject*, QString& link, TField*, bool& useDefault) {
        opened << link;
        useDefault = false;
    };
    QTextCursor at(edit->document());
    at.setPosition(9);
    const QPoint point = edit->cursorRect(at).center();
    // A click at position 9, inside the address, fires OnURLOpen; the click at position 1, in
    // "see", must not.
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, point);
    at.setPosition(1);
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, edit->cursorRect(at).center());
    EXPECT_EQ(opened, QStringList{"www.example.com/a?b=1"});
}

TEST_F(DBRichEdit, DefaultsOfAControlMadeInCode) {
    EXPECT_EQ(edit->RichEditVersion(), 2);
    // Version 2 selects the "RICHEDIT20A" class and "RICHED20.DLL"; setting MSVersion to 4
    // switches the library, and CompatSwitches[1] switches the class name to "RICHEDIT".
    EXPECT_EQ(edit->WindowClassName(), "RICHEDIT20A");
    EXPECT_EQ(edit->LibraryName(), "RICHED20.DLL");
    edit->MSVersion = 4;
    EXPECT_EQ(edit->LibraryName(), "MSFTEDIT.DLL");
    edit->CompatSwitches[1] = true;
    EXPECT_EQ(edit->WindowClassName(), "RICHEDIT");
    EXPECT_EQ(edit->CompatSwitches[5], QVariant(0));
    EXPECT_EQ(edit->EditorCaption, "Edit Rich Text");
    EXPECT_EQ(edit->HighlightColor, 65535);
    EXPECT_TRUE(edit->OleOptions().Contains(reoAdjustPopupMenu));
    EXPECT_TRUE(edit->PopupOptions.Contains(rpoPopupMSWordSpellCheck));
    EXPECT_FALSE(edit->PopupOptions.Contains(rpoPopupBold));
    EXPECT_TRUE(edit->WordWrap());
    EXPECT_TRUE(edit->AutoDisplay);
}

// SetText splits on "\r\n", and a trailing break adds no empty line, so "one\r\ntwo\r\n" is 2
// lines; Put past the last line is ignored, and Insert before an index moves the later lines down.
TEST_F(DBRichEdit, LinesArePargraphsReadAsARichEditReadsThem) {
    TwwRichEditStrings& lines = edit->Lines();
    lines.SetText(QStringLiteral("one\r\ntwo\r\n"));
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines[1], "two");
    lines.Put(7, QStringLiteral("ignored"));
    lines.Put(0, QStringLiteral("ONE"));
    lines.Insert(1, QStringLiteral("between"));
    EXPECT_EQ(edit->Text(), "ONE\r\nbetween\r\ntwo");
    // Past the end: after the last line when it is not empty; nothing after an empty one.
    lines.Insert(3, QStringLiteral("four"));
    EXPECT_EQ(edit->Text(), "ONE\r\nbetween\r\ntwo\r\nfour");
    // Here the last line is empty, so an insert past the end is dropped, and the text reads back
    // as "a\r\n".
    lines.SetText(QStringLiteral("a\r\n\r\n"));
    lines.Insert(2, QStringLiteral("lost"));
    EXPECT_EQ(edit->Text(), "a\r\n");
    // One paragraph of 5000 characters reads back cut to 4096; deleting it leaves no lines at all.
    lines.SetText(QString(5000, u'w'));
    EXPECT_EQ(lines[0].size(), 4096);
    lines.Delete(0);
    EXPECT_EQ(lines.Count(), 0);
}

// An unbound control writes "RichEditVersion" followed by a "Data" blob holding its RTF; a bound
// control writes the version only, since its content belongs to the field.
TEST_F(DBRichEdit, AnUnboundControlStoresItsRtfABoundOneNone) {
    edit->Lines().SetText(QStringLiteral("kept text"));
    TMemoryStream stream;
    rtl::ValueWriter writer(stream);
    edit->WriteDefinedProperties(writer);
    stream.SetPosition(0);
    rtl::ValueReader reader(stream);
    EXPECT_EQ(reader.ReadStr(), "RichEditVersion");
    EXPECT_EQ(reader.ReadInteger(), 2);
    EXPECT_EQ(reader.ReadStr(), "Data");
    const QByteArray data = reader.ReadBinary();
    // The blob opens with a little-endian byte count of the RTF after it; the top byte is widened
    // to quint32 before the 24-bit shift so it cannot overflow a signed int.
    const quint32 length =
        quint8(data[0]) | quint8(data[1]) << 8 | quint8(data[2]) << 16 | quint32(quint8(data[3])) << 24;
    EXPECT_EQ(length, quint32(data.size() - 4));
    EXPECT_TRUE(data.mid(4).startsWith("{\\rtf"));

    // Read back into a control from a description: version and content.
    TwwDBRichEdit copy(&form);
    stream.SetPosition(0);
    rtl::ValueReader again(stream);
    // Properties are read by name, one after another, until the stream ends, all inside ReadState
    // so the control treats them as a stored description.
    copy.ReadState([&] {
        while (stream.Position() < stream.Size()) copy.ReadDefinedProperty(again.ReadStr(), again);
    });
    EXPECT_EQ(copy.RichEditVersion(), 2);
    EXPECT_EQ(copy.Text(), "kept text");

    Bind(kTwoParagraphs);
    TMemoryStream bound;
    rtl::ValueWriter boundWriter(bound);
    edit->WriteDefinedProperties(boundWriter);
    bound.SetPosition(0);
    rtl::ValueReader boundReader(bound);
    // The version name and value are skipped; nothing may follow them.
    boundReader.ReadStr();
    boundReader.ReadInteger();
    EXPECT_EQ(bound.Position(), bound.Size()) << "no Data for a bound control";
}

// A description that sets Lines with no RichEditVersion property loads as version 1, with the
// "RICHEDIT" class, and RTF given through Lines is parsed instead of shown as markup.
TEST_F(DBRichEdit, AnOlderDescriptionIsVersionOneAndItsLinesAreParsed) {
    TwwDBRichEdit older(&form);
    older.ReadState([&] { older.Lines().SetText(QStringLiteral("{\\rtf1 old {\\b style}}")); });
    EXPECT_EQ(older.RichEditVersion(), 1);
    EXPECT_EQ(older.WindowClassName(), "RICHEDIT");
    EXPECT_EQ(older.Text(), "old style");
    EXPECT_FALSE(older.PlainText);
}

TEST_F(DBRichEdit, MakingTheWindowAgainKeepsTheContent) {
    Bind(kTwoParagraphs);
    // Changing OleOptions re-creates the window; the text, the bold run ("bold" starts at 6, so
    // position 7 is inside it) and the unmodified state must all survive.
    edit->SetOleOptions({reoDisableOLE});
    EXPECT_EQ(edit->Text(), "Hello bold\r\nSecond");
    edit->SetSelStart(7);
    EXPECT_EQ(edit->textCursor().charFormat().fontWeight(), QFont::Bold) << "formatting kept";
    EXPECT_FALSE(edit->Modified());
}

// The RTF holds about a thousand words, "start word0 ... word999 end"; the full load reaches
// "end", but a load limited to 2 chunks shows only the beginning, stays under half of
// kRichStreamBufferBytes, and leaves MemoLoaded false.
TEST_F(DBRichEdit, ABoundedLoadShowsOnlyTheFirstChunk) {
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\pard start ");
    for (int i = 0; i < 1000; ++i) rtf += QStringLiteral("word%1 ").arg(i);
    rtf += QStringLiteral("end}");
    Bind(rtf);
    EXPECT_TRUE(edit->Text().endsWith("end"));
    edit->LoadFromFieldLimited(&query.FieldByName(QStringLiteral("Body")), 2);
    const QString shown = edit->Text();
    EXPECT_TRUE(shown.startsWith("start word0 word1")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("end"));
    EXPECT_LT(shown.size(), controls::kRichStreamBufferBytes / 2);
    EXPECT_FALSE(edit->MemoLoaded());
}

TEST_F(DBRichEdit, AStreamThatCannotBeReadEitherWayRaises) {
    // Each Read throws EReadError, so every attempt to read the content fails.
    struct Failing : TStream {
        qint64 Read(void*, qint64) override { throw EReadError(QStringLiteral("Stream read error")); }
        qint64 Write(const void*, qint64) override { return 0; }
        qint64 Seek(qint64, TSeekOrigin) override { return 0; }
        void SetSize(qint64) override {}
    } failing;
    edit->Lines().SetText(QStringLiteral("before"));
    try {
        // The failure comes out as EOutOfResources with "Failed to Load Stream", and the old text
        // "before" is kept.
        edit->LoadFromStreamLimited(failing, false, 0);
        ADD_FAILURE() << "no exception";
    } catch (const EOutOfResources& error) {
        EXPECT_EQ(error.Message(), "Failed to Load Stream");
    }
    EXPECT_EQ(edit->Text(), "before") << "the text stays as it was";
    // In place of a selection there is no second try and no error.
    EXPECT_NO_THROW(edit->LoadFromStreamLimited(failing, true, 0));
}

// Three inputs, each loaded with 0, 2 and 3 chunks: 200000 nested groups, control words with
// extreme or negative parameters, and a font table cut off mid-name; none may throw, and the deep
// one still reads as "deep".
TEST_F(DBRichEdit, HostileRtfNeverBreaksTheLoad) {
    const QByteArray deep = "{\\rtf1 " + QByteArray(200000, '{') + "deep" + QByteArray(200000, '}') + "}";
    const QByteArray numbers =
        "{\\rtf1{\\colortbl;\\red999999999\\green-5\\blue300;}\\fs99999999999999\\li-2147483648\\ri2147483647"
        "\\sl-99999999999\\slmult1\\tx-5\\cf99999\\highlight-7\\u99999999? big\\bin99999999999}";
    const QByteArray cut = "{\\rtf1{\\fonttbl{\\f0 Ari";
    for (const QByteArray& rtf : {deep, numbers, cut}) {
        TwwRichMemoryStream stream;
        stream.Write(rtf.constData(), rtf.size());
        for (const int chunks : {0, 2, 3}) {
            // Each chunk count starts from the beginning of the same bytes.
            stream.SetPosition(0);
            EXPECT_NO_THROW(edit->LoadFromStreamLimited(stream, false, chunks));
        }
    }
    TwwRichMemoryStream stream;
    stream.Write(deep.constData(), deep.size());
    stream.SetPosition(0);
    edit->LoadFromStreamLimited(stream, false, 0);
    EXPECT_EQ(edit->Text(), "deep");
}

}  // namespace
