// What the document does not show is kept and written back as it was, at its place: footnotes, objects, document
// information, fields' instructions, pictures; tables read as tables and links as links.
#include "platform/richtext/RtfKeptParts.h"
#include "platform/richtext/RtfPictures.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/ShownText.h"
#include "support/RtfWithUnshownParts.h"

#include <gtest/gtest.h>
#include <QTextCursor>
#include <QTextDocument>

using richtext::ReadRtf;
using richtext::ShownText;
using richtext::WriteRtf;

namespace {

// Reads the bytes into a fresh document and writes that document straight back, so a test can
// compare one written form with the next.
QByteArray Rewritten(const QByteArray& rtf) {
    QTextDocument document;
    ReadRtf(rtf, document);
    return WriteRtf(document);
}

}  // namespace

TEST(KeptContentTest, ADocumentEditedAndSavedKeepsItsTableFootnoteLinkAndPictures) {
    const testing_env::RtfWithUnshownParts original = testing_env::MakeRtfWithUnshownParts();
    testing_env::ExpectAllFiveKept(original.rtf, original, original.text);
    QTextDocument document;
    ReadRtf(original.rtf, document);
    // A cursor made on the document starts at position 0, so the words go before all of its text
    // and the kept parts must move along with it.
    QTextCursor(&document).insertText(QStringLiteral("Please "));
    testing_env::ExpectAllFiveKept(WriteRtf(document), original, QStringLiteral("Please ") + original.text);
}

// Five characters are the four of "Text" plus the paragraph end every document holds, so none of
// the three groups takes a character.
TEST(KeptContentTest, GroupsBeforeTheTextGoBackBeforeItAndTakeNoCharacter) {
    QTextDocument document;
    ReadRtf(R"({\rtf1{\*\generator Pad;}{\info{\title T}}{\stylesheet{\s0 Normal;}}Text})", document);
    EXPECT_EQ(document.characterCount(), 5);
    const QByteArray written = WriteRtf(document);
    const qsizetype text = written.indexOf("Text");
    for (const QByteArray& group : {QByteArray("{\\*\\generator Pad;}"), QByteArray("{\\info{\\title T}}"),
                                    QByteArray("{\\stylesheet{\\s0 Normal;}}")}) {
        // Greater than 0 because the written stream opens with its own header, and each group must
        // still come before the text.
        EXPECT_GT(written.indexOf(group), 0) << group.data();
        EXPECT_LT(written.indexOf(group), text) << written.data();
    }
}

TEST(KeptContentTest, AnInsertionLeavesOutTheGroupsBeforeItsText) {
    QTextDocument document;
    ReadRtf(R"({\rtf1{\info{\title Mine}}Own text})", document);
    QTextCursor cursor(&document);
    // Position 4 falls between "Own " and "text", so "new " and the footnote land inside the word
    // gap.
    cursor.setPosition(4);
    ASSERT_TRUE(
        richtext::InsertRtf(R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title Theirs}}new {\footnote n}})", cursor));
    EXPECT_EQ(ShownText(document), QStringLiteral("Own new text"));
    // Twelve shown characters, one for the footnote and one closing paragraph end make 14; the
    // inserted stream's stylesheet and info take none.
    EXPECT_EQ(document.characterCount(), 14) << "the footnote in the text takes its character";
    const QByteArray written = WriteRtf(document);
    EXPECT_TRUE(written.contains("{\\info{\\title Mine}}"));
    // The inserted stream's document groups are dropped and the document's own info stays, so no
    // "Theirs" and no stylesheet are written.
    EXPECT_FALSE(written.contains("Theirs")) << written.data();
    EXPECT_FALSE(written.contains("stylesheet")) << written.data();
}

TEST(KeptContentTest, GroupsInTheTextKeepTheirPlaceAsOneCharacterThatShowsNothing) {
    QTextDocument document;
    ReadRtf(R"({\rtf1 A{\footnote {\b note}}B{\*\bkmkstart m}C{\object\objemb{\*\objdata 0102}}D\par})", document);
    EXPECT_EQ(ShownText(document), QStringLiteral("ABCD"));
    // Eight characters are the four letters, one each for the footnote, bookmark and object, and
    // the paragraph end; the closing \par adds no empty paragraph.
    EXPECT_EQ(document.characterCount(), 8);
    const QByteArray written = WriteRtf(document);
    // Runs are found by their letter followed by the closing brace of the run group the writer
    // makes for them, so each kept group can be checked to sit between its neighbours.
    const qsizetype a = written.indexOf(" A}");
    const qsizetype footnote = written.indexOf("{\\footnote {\\b note}}");
    const qsizetype b = written.indexOf(" B}");
    const qsizetype bookmark = written.indexOf("{\\*\\bkmkstart m}");
    const qsizetype object = written.indexOf("{\\object\\objemb{\\*\\objdata 0102}}");
    const qsizetype d = written.indexOf(" D}");
    EXPECT_TRUE(a > 0 && a < footnote && footnote < b && b < bookmark && bookmark < object && object < d)
        << written.data();
    // A second read and write must give the same bytes, so writing reaches a fixed point after one
    // pass.
    EXPECT_EQ(Rewritten(written), written) << "written back the same again";
}

TEST(KeptContentTest, WhatWritersMakeFromTheTextIsNotKept) {
    QTextDocument document;
    // List text, list numbering and nested-table properties are what writers derive from the text.
    // Keeping them would write them twice, so neither kept groups nor a preamble may hold them.
    ReadRtf(R"({\rtf1{\pntext\'b7\tab}{\*\pn\pnlvlblt{\pntxtb\'b7}}Item{\*\nesttableprops\nestrow}})", document);
    EXPECT_EQ(testing_env::KeptGroups(document), QList<QByteArray>());
    EXPECT_TRUE(richtext::SourceOf(document).preamble.isEmpty());
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Item"));
}

TEST(KeptContentTest, KeptGroupsFindTheSourcesFontsColoursAndCodePage) {
    // The kept footnote uses font 3 and colour 1, so the written header must carry the source's
    // code page, font table and colour table with those same numbers.
    const QByteArray written =
        Rewritten(R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f3\fcharset204 Courier;}}{\colortbl ;\red1\green2\blue3;})"
                  R"(\f3 x{\footnote {\f3\cf1 \'e0}}{\cf1 y}})");
    EXPECT_TRUE(written.startsWith("{\\rtf1\\ansi\\ansicpg1251\\deff3{\\fonttbl{\\f3\\fcharset204 Courier;}"))
        << written.data();
    EXPECT_TRUE(written.contains("{\\colortbl ;\\red1\\green2\\blue3;}")) << written.data();
    EXPECT_TRUE(written.contains("{\\plain\\f3\\fs24\\cf1 y}")) << written.data();
    // Text past ASCII falls back to '?' where the document's code page is not Windows Latin.
    QTextDocument document;
    ReadRtf(written, document);
    QTextCursor(&document).insertText(QString::fromUtf8("é"));
    EXPECT_TRUE(WriteRtf(document).contains("\\u233\\'3f")) << WriteRtf(document).data();
}

TEST(KeptContentTest, FieldsKeepTheirInstructionAndLinksBecomeAnchors) {
    const struct {
        QByteArray rtf;
        QString href;
    } cases[] = {
        {R"({\rtf1 {\field{\*\fldinst {HYPERLINK "http://a.example/x y"}}{\fldrslt go}}})", "http://a.example/x y"},
        {R"({\rtf1 {\field{\*\fldinst HYPERLINK http://b.example }{\fldrslt go}}})", "http://b.example"},
        {R"({\rtf1 {\field{\*\fldinst {HYPERLINK \\l "part2"}}{\fldrslt go}}})", "#part2"},
        {R"({\rtf1 {\field{\fldinst { hyperlink "http://c.example" \\o "tip"}}{\fldrslt go}}})", "http://c.example"},
        {R"({\rtf1 {\field{\*\fldinst { PAGE }}{\fldrslt go}}})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf.constData());
        QTextDocument document;
        ReadRtf(c.rtf, document);
        QTextCursor cursor(&document);
        // Position 1 gives the format of the first character, the first letter of "go".
        cursor.setPosition(1);
        EXPECT_EQ(cursor.charFormat().isAnchor(), !c.href.isEmpty());
        EXPECT_EQ(cursor.charFormat().anchorHref(), c.href);
        const QByteArray written = WriteRtf(document);
        const qsizetype field = c.rtf.indexOf("{\\field");
        // The kept part runs from the field's start up to its result group, and must appear
        // unchanged in the written stream.
        const QByteArray kept = c.rtf.mid(field, c.rtf.indexOf("{\\fldrslt") - field);
        EXPECT_TRUE(written.contains(kept)) << written.data();
    }
    // A link made in the document becomes a field other readers know.
    QTextDocument made;
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("http://d.example/?q=\"1\""));
    QTextCursor(&made).insertText(QStringLiteral("here"), link);
    const QByteArray written = WriteRtf(made);
    // The quote inside the link target is written as %22, so the instruction's own quotes still
    // enclose the whole target; reading back gives that escaped form.
    EXPECT_TRUE(written.contains("{\\field{\\*\\fldinst {HYPERLINK \"http://d.example/?q=%221%22\"}}{\\fldrslt "))
        << written.data();
    QTextDocument read;
    ReadRtf(written, read);
    QTextCursor cursor(&read);
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().anchorHref(), QStringLiteral("http://d.example/?q=%221%22"));
}

TEST(KeptContentTest, TablesReadAsTablesWithTheirColumnsWidthsAndWriteBackSo) {
    QTextDocument document;
    // Cell A holds two paragraphs, "A" and "A2", and the second row's first cell is empty, which
    // is why the shown text has "\tD".
    ReadRtf(R"({\rtf1 Before\par\trowd\cellx1500\cellx4500\pard\intbl A\par A2\cell B\cell\row)"
            R"(\trowd\cellx1500\cellx4500\pard\intbl\cell D\cell\row\pard After})",
            document);
    EXPECT_EQ(ShownText(document), QStringLiteral("Before\nA\nA2\tB\n\tD\nAfter"));
    QTextTable* table = nullptr;
    // The table is the first frame found among the root frame's children.
    for (auto it = document.rootFrame()->begin(); !it.atEnd() && !table; ++it)
        table = qobject_cast<QTextTable*>(it.currentFrame());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    // \cellx gives each cell's right edge in twips, so the widths are 1500 and 4500 − 1500 = 3000
    // twips. At 15 twips to a pixel those are 100 and 200.
    EXPECT_EQ(widths[0], QTextLength(QTextLength::FixedLength, 100));
    EXPECT_EQ(widths[1], QTextLength(QTextLength::FixedLength, 200));
    const QByteArray written = WriteRtf(document);
    // Writing turns the widths back into running right edges: 100 px is 1500 twips, and 100 + 200
    // px is 4500 twips.
    EXPECT_TRUE(written.contains("\\cellx1500\\cellx4500")) << written.data();
    QTextDocument read;
    ReadRtf(written, read);
    EXPECT_EQ(read.toRawText(), document.toRawText()) << written.data();
    // A table that opens the document, and one that ends it.
    for (const QByteArray& rtf :
         {QByteArray(R"({\rtf1\intbl A\cell\row After})"), QByteArray(R"({\rtf1 x\par\intbl A\cell\row})")}) {
        QTextDocument opening;
        ReadRtf(rtf, opening);
        QTextDocument again;
        ReadRtf(WriteRtf(opening), again);
        EXPECT_EQ(again.toRawText(), opening.toRawText()) << WriteRtf(opening).data();
        EXPECT_EQ(testing_env::UnrtfWords(WriteRtf(opening)), testing_env::Words(ShownText(opening)));
    }
}

TEST(KeptContentTest, PicturesShowAsTheirImageOrAFrameOfTheirSize) {
    const testing_env::RtfWithUnshownParts sample = testing_env::MakeRtfWithUnshownParts();
    const QByteArray png = sample.png.toHex();
    const struct {
        QByteArray group;
        QSize size;
        bool decoded;
    } cases[] = {
        {"{\\pict\\pngblip\\picw4\\pich3 " + png + "}", QSize(4, 3), true},
        {"{\\pict\\pngblip\\picwgoal600\\pichgoal450\\picscalex200\\picscaley50 " + png + "}", QSize(80, 15), true},
        {"{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip " + png + "}}", QSize(4, 3), true},
        {"{\\pict\\pngblip\\bin" + QByteArray::number(sample.png.size()) + " " + sample.png + "}", QSize(4, 3), true},
        {"{\\pict\\emfblip\\picw2540\\pich5080 0100}", QSize(96, 192), false},
        {"{\\pict\\pngblip\\picwgoal150\\pichgoal150 deadbeef}", QSize(10, 10), false},
        {"{\\pict\\wmetafile8\\picwgoal99999999\\pichgoal-5 00}", QSize(4096, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group.left(60).constData());
        const richtext::RtfPicture picture = richtext::PictureOf(c.group);
        EXPECT_EQ(picture.size, c.size);
        // Every picture group yields an image, so an undecoded picture still shows as a frame.
        // Only the decoded ones carry the sample's colour at the first pixel.
        ASSERT_FALSE(picture.image.isNull());
        EXPECT_EQ(picture.image.pixelColor(0, 0) == sample.pngColour, c.decoded);
    }
    // A group that is no picture yields a null image.
    EXPECT_TRUE(richtext::PictureOf("{\\footnote x}").image.isNull());
}

// Streams of tables, fields, kept groups and pictures in any order: read, written and read again to the same text
// and structure, without end.
TEST(KeptContentTest, AnyMixOfTablesFieldsAndKeptGroupsWritesBackToTheSameDocument) {
    const QByteArray pieces[] = {"x",
                                 " word",
                                 "\\par ",
                                 "\\pard ",
                                 "\\intbl ",
                                 "\\cell ",
                                 "\\row ",
                                 "\\trowd\\cellx900 ",
                                 "{\\footnote f}",
                                 "{\\*\\bkmkstart b}",
                                 "{\\b ",
                                 "}",
                                 "{\\field{\\*\\fldinst {HYPERLINK \"u\"}}{\\fldrslt l}}",
                                 "\\itap0 ",
                                 "\\nestcell ",
                                 "{\\pict\\wmetafile8\\picw9\\pich9 01}",
                                 "\\tab ",
                                 "\\line ",
                                 "{\\plain p}",
                                 "{\\pntext \\'b7\\tab}",
                                 "\\'e9",
                                 "\\u1055?",
                                 "{\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict{\\pict\\wmetafile8 00}}",
                                 "\\sect ",
                                 "\\page ",
                                 "{\\header h}",
                                 "\\qc ",
                                 "{\\*\\pn\\pnlvlblt}",
                                 "\\row\\row ",
                                 "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}"};
    // The fixed seed gives the same 400 streams on every run, so a failure can be reproduced.
    quint32 seed = 12345;
    const auto next = [&seed] {
        // A linear congruential step whose result keeps bits 16 to 30, from 0 to 32767.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int round = 0; round < 400; ++round) {
        QByteArray rtf = "{\\rtf1 ";
        // Each stream has 0 to 39 pieces, so empty streams and unbalanced braces occur too.
        const int count = int(next() % 40);
        for (int i = 0; i < count; ++i) rtf += pieces[next() % std::size(pieces)];
        rtf += "}";
        SCOPED_TRACE(rtf.constData());
        QTextDocument original;
        ReadRtf(rtf, original);
        const QByteArray written = WriteRtf(original);
        QTextDocument read;
        ReadRtf(written, read);
        const auto shown = [](QString text) {
            // Qt marks a frame's start and end with U+FDD0 and U+FDD1 and an object with U+FFFC.
            // Mapping them to visible marks compares the structure of tables and objects as well
            // as the text.
            text.replace(QChar(0xFDD0), u'[').replace(QChar(0xFDD1), u']').replace(QChar(0xFFFC), u'*');
            text.replace(QChar::ParagraphSeparator, u'/').replace(u'\t', u'>');
            // A document's last paragraph mark is its end: an empty last paragraph is no paragraph of its own.
            while (text.endsWith(u'/')) text.chop(1);
            return text.toStdString();
        };
        // The document read from the written bytes must match the document the stream first made.
        ASSERT_EQ(shown(read.toRawText()), shown(original.toRawText())) << written.constData();
    }
}
