// The RTF reader: texts and characters, formatting and the tables, and hostile streams that must end with what
// could be read.
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/ShownText.h"

#include <gtest/gtest.h>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using richtext::ReadRtf;

namespace {

QString TextOf(const QByteArray& rtf) {
    QTextDocument document;
    ReadRtf(rtf, document);
    return richtext::ShownText(document);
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
        {"{\\rtf1 a}}}}}}b}", "a"},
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

TEST(RtfReaderTest, BytesReadInTheCodePageOfTheirFont) {
    // A Western document whose second font is Cyrillic, as office programs write mixed text.
    const QByteArray mixed = R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;})"
                             R"({\f1\fswiss\fcharset204 Arial;}}\f0 Caf\'e9 {\f1 \'cf\'f0\'e8\'e2\'e5\'f2} \'e9})";
    const struct {
        QByteArray rtf;
        QString text;
    } cases[] = {
        {R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2, \'ec\'e8\'f0! \'a8\'eb\'ea\'e0})",
         QString::fromUtf8("Привет, мир! Ёлка")},
        {R"({\rtf1\ansi\ansicpg1250 Za\'bf\'f3\'b3\'e6 g\'ea\'9cl\'b9 ja\'9f\'f1})",
         QString::fromUtf8("Zażółć gęślą jaźń")},
        {R"({\rtf1\ansi\ansicpg1253 \'ca\'e1\'eb\'e7\'ec\'dd\'f1\'e1 \'ea\'fc\'f3\'ec\'e5})",
         QString::fromUtf8("Καλημέρα κόσμε")},
        {mixed, QString::fromUtf8("Café Привет é")},
        // The font's character set holds over the document's; the default set and no set leave the document's.
        {R"({\rtf1\ansicpg1251{\fonttbl{\f0\fcharset238 A;}{\f1\fcharset1 B;}{\f2 C;}}\f0\'e6{\f1\'e6}{\f2\'e6}})",
         QString::fromUtf8("ćжж")},
        // A code page named on the font holds over its character set.
        {R"({\rtf1{\fonttbl{\f0\fcharset0\cpg1253 A;}}\f0\'e1})", QString::fromUtf8("α")},
        // Text in an undefined font takes the default font's code page.
        {R"({\rtf1\deff1{\fonttbl{\f1\fcharset161 G;}}\f7\'e1})", QString::fromUtf8("α")},
        // Double-byte characters span two bytes, their second one also plain or escaped as a symbol.
        {R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 M;}}\f0 \'93\'fa\'96\{\'8c\'ea\'81@\'95\\ x})",
         QString::fromUtf8("日本語　表 x")},
        // The fallback after \u is skipped in any code page, a double-byte one counting two bytes.
        {R"({\rtf1\ansicpg1251 \u1055\'cf\u-1174\'3f \uc2\u26085\'93\'fa!})", QString::fromUtf8("Пﭪ 日!")},
        {R"({\rtf1\mac \'8e})", QString::fromUtf8("é")},
        // Symbol fonts keep the Windows Latin bytes; unknown code pages read as Windows Latin.
        {R"({\rtf1\ansicpg1251{\fonttbl{\f0\fcharset2 Symbol;}}\f0\'b7\'e1})", QString::fromUtf8("·á")},
        {R"({\rtf1\ansicpg77777 \'e9\'80})", QString::fromUtf8("é€")},
        // Bytes the code page does not define, and a double-byte character cut off.
        {R"({\rtf1\ansicpg1253 a\'aab \'e1})", QString::fromUtf8("a\uFFFDb α")},
        {R"({\rtf1\ansicpg932 \'93\'fa\'93})", QString::fromUtf8("日\uFFFD")},
        // Raw bytes of the code page, as older writers leave them.
        {"{\\rtf1\\ansicpg1251 \xcf\xf0\xe8}", QString::fromUtf8("При")},
    };
    for (const auto& c : cases) EXPECT_EQ(TextOf(c.rtf), c.text) << c.rtf.constData();
}

TEST(RtfReaderTest, FontNamesReadInTheirOwnCodePage) {
    QTextDocument document;
    ReadRtf(R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset204 \'c0\'f0\'e8\'e0\'eb;}{\f1 Semi\'3bcolon;})"
            R"({\f2 \u1040?\u1041? Sans;}}\f0 a\f1 b\f2 c})",
            document);
    ASSERT_EQ(document.toPlainText(), "abc");
    EXPECT_EQ(CharAt(document, 0).fontFamilies().toStringList().value(0), QString::fromUtf8("Ариал"));
    EXPECT_EQ(CharAt(document, 1).fontFamilies().toStringList().value(0), "Semi;colon");
    EXPECT_EQ(CharAt(document, 2).fontFamilies().toStringList().value(0), QString::fromUtf8("АБ Sans"));
}

TEST(RtfReaderTest, CellsRowsAndBreaksSeparateTheirWords) {
    const struct {
        QByteArray rtf;
        QString text;
    } cases[] = {
        // A table's text: a tab between cells, a paragraph for each row; text after a row without a new \intbl
        // is no row of the table.
        {R"({\rtf1\trowd\cellx1000\cellx2000\pard\intbl Name\cell Value\cell\pard\intbl\row)"
         R"(\trowd\cellx1000\cellx2000\pard\intbl{Smith\cell 42\cell}{\trowd\row}\pard After})",
         "Name\tValue\nSmith\t42\nAfter"},
        // Empty cells keep their columns.
        {R"({\rtf1\intbl\cell B\cell\cell\row\intbl\cell\cell\row})", "\tB\t\n\t\t"},
        {R"({\rtf1\intbl A\cell\row B\par\intbl C\cell\row})", "A\nB\nC"},
        {R"({\rtf1 A\nestcell B\nestcell{\*\nesttableprops\nestrow}{\nonesttables\par}C})", "A\tB\nC"},
        // Page and section breaks end their paragraph; right after a paragraph mark they add none.
        {R"({\rtf1 One\page Two\sect Three\par\page Four\par\sect})", "One\nTwo\nThree\nFour"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextOf(c.rtf), c.text) << c.rtf.constData();
}

TEST(RtfReaderTest, ZeroBytesAndWhatFollowsTheDocumentAreNoText) {
    EXPECT_EQ(TextOf(QByteArrayLiteral("{\\rtf1 a\0b\\u0?c}\0\0\0\r\n")), "abc");
    EXPECT_EQ(TextOf("{\\rtf1 x}{\\rtf1 y}"), "x");
    EXPECT_EQ(TextOf(QByteArrayLiteral("plain\0text")), "plaintext");
}
