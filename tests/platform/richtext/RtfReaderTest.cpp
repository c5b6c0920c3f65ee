// The RTF reader: texts and characters, formatting and the tables, and hostile streams that must end with what
// could be read.
#include "platform/richtext/RtfReader.h"

#include <gtest/gtest.h>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using richtext::ReadRtf;

namespace {

QString TextOf(const QByteArray& rtf) {
    QTextDocument document;
    ReadRtf(rtf, document);
    return document.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

// The character format of the character at the position.
QTextCharFormat CharAt(QTextDocument& document, int position) {
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

}  // namespace

TEST(RtfReaderTest, TextsParagraphsAndCharacters) {
    const struct {
        QByteArray rtf;
        QString text;
    } cases[] = {
        {R"({\rtf1 Hello World})", "Hello World"},
        {"{\\rtf1 Hel\r\nlo}", "Hello"},
        {R"({\rtf1 One\par Two\par})", "One\nTwo"},
        {R"({\rtf1 One\par\par Three})", "One\n\nThree"},
        {R"({\rtf1 A\line B\tab C})", QString("A") + QChar::LineSeparator + "B\tC"},
        {R"({\rtf1 \'e9t\'e9 \'80 \'zz!})", QString::fromUtf8("été € zz!")},
        {R"({\rtf1 \u8364? \uc0\u233 x \uc2\u8364 ab c})", QString::fromUtf8("€ éx € c")},
        {R"({\rtf1 \u-3913 ?})", QString(QChar(0xF0B7))},
        {R"({\rtf1 \\ \{ \} a\~b})", QString("\\ { } a") + QChar(0xA0) + "b"},
        {R"({\rtf1 {\*\generator Writer;}{\info{\title T}}{\stylesheet{\s0 Normal;}}Body})", "Body"},
        {R"({\rtf1 {\field{\*\fldinst HYPERLINK x}{\fldrslt Link}}})", "Link"},
        {R"({\rtf1 a\bin3 }}}b})", "ab"},
        {"plain text\nsecond", "plain text\nsecond"},
        {R"({\rtf1 \u10?\u8233?x})", QString(QChar::ReplacementCharacter) + QChar::ReplacementCharacter + "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextOf(c.rtf), c.text) << c.rtf.constData();
}

TEST(RtfReaderTest, FontsSizesStylesAndColoursFollowTheGroups) {
    QTextDocument document;
    ReadRtf(R"({\rtf1\ansi\deff1{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}})"
            R"({\colortbl;\red255\green0\blue0;\red0\green0\blue128;})"
            R"(a{\f0\fs40\b b{\i\ul\cf1 c}d}\cf2 e\plain f})",
            document);
    ASSERT_EQ(document.toPlainText(), "abcdef");
    const struct {
        int position;
        QString family;
        double points;
        bool bold, italic, underline;
        QColor colour;
    } cases[] = {
        {0, "Times New Roman", 12, false, false, false, QColor()},
        {1, "Arial", 20, true, false, false, QColor()},
        {2, "Arial", 20, true, true, true, QColor(255, 0, 0)},
        {3, "Arial", 20, true, false, false, QColor()},
        {4, "Times New Roman", 12, false, false, false, QColor(0, 0, 128)},
        {5, "Times New Roman", 12, false, false, false, QColor()},
    };
    for (const auto& c : cases) {
        const QTextCharFormat format = CharAt(document, c.position);
        EXPECT_EQ(format.fontFamilies().toStringList().value(0), c.family) << c.position;
        EXPECT_EQ(format.fontPointSize(), c.points) << c.position;
        EXPECT_EQ(format.fontWeight() == QFont::Bold, c.bold) << c.position;
        EXPECT_EQ(format.fontItalic(), c.italic) << c.position;
        EXPECT_EQ(format.fontUnderline(), c.underline) << c.position;
        EXPECT_EQ(format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor(), c.colour)
            << c.position;
    }
}

TEST(RtfReaderTest, ParagraphsKeepTheirAlignmentAndTabStops) {
    QTextDocument document;
    ReadRtf(R"({\rtf1\qc Centre\par\pard\tx1440\tx2880 Tabs\par\qr Right\par\pard\qj Justified})", document);
    ASSERT_EQ(document.blockCount(), 4);
    const Qt::Alignment alignments[] = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight, Qt::AlignJustify};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(document.findBlockByNumber(i).blockFormat().alignment() & Qt::AlignHorizontal_Mask, alignments[i])
            << i;
    const QList<QTextOption::Tab> tabs = document.findBlockByNumber(1).blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0].position, 96);
    EXPECT_EQ(tabs[1].position, 192);
    EXPECT_TRUE(document.findBlockByNumber(3).blockFormat().tabPositions().isEmpty());
}

TEST(RtfReaderTest, HostileStreamsEndWithWhatCouldBeRead) {
    const QByteArray deep = "{\\rtf1 " + QByteArray(200000, '{') + "x" + QByteArray(200000, '}') + "y}";
    const QByteArray deepBold = "{\\rtf1 " + QByteArray(1000, '{') + "\\b" + QByteArray(1000, '}') + "z}";
    const struct {
        QByteArray rtf;
        QString text;
    } cases[] = {
        {deep, "xy"},
        {"{\\rtf1 a}}}}}}b}", "ab"},
        {"{\\rtf1 a{{{{b", "ab"},
        {"{\\rtf1 \\" + QByteArray(1000000, 'q') + " x}", "x"},
        {"{\\rtf1 \\fs" + QByteArray(100000, '9') + " x\\u99999999999 y}",
         QString("x") + QChar(QChar::ReplacementCharacter)},
        {"{\\rtf1 \\uc999999999\\u65 abc}", "A"},
        {"{\\rtf1 x\\bin99999999999", "x"},
        {"{\\rtf1 x\\'", "x"},
        {"{\\rtf1 x\\", "x"},
        {"{\\rtf1 {\\colortbl\\red999999;\\red-5;}{\\fonttbl\\f-99999999999 A;}\\cf99999\\cf-3\\f-1 x}", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextOf(c.rtf), c.text) << c.rtf.left(40).constData();

    // Formatting set past the kept depth leaves the outer groups' formatting as it was.
    QTextDocument document;
    ReadRtf(deepBold, document);
    EXPECT_NE(CharAt(document, 0).fontWeight(), QFont::Bold);
}
