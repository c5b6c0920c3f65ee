// The RTF writer: what it writes reads back to the same text, character positions and formatting, and documents
// edited after reading keep their formats.
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <gtest/gtest.h>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Every character's text, font, size, weight, slant, underline and colour, and every paragraph's alignment
// and tabs, as one line each.
QStringList Described(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QStringList tabs;
        // Tab stops are listed in the order the block format keeps them, so the same stops in
        // another order compare as different.
        for (const QTextOption::Tab& tab : block.blockFormat().tabPositions()) tabs << QString::number(tab.position);
        // Masking with Qt::AlignHorizontal_Mask drops any vertical flag, so only the horizontal
        // alignment is compared.
        lines << QStringLiteral("para align=%1 tabs=%2")
                     .arg(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask))
                     .arg(tabs.join(QLatin1Char(',')));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // A weight counts as bold only from QFont::Bold up, and a format with no foreground
            // brush prints "auto", which keeps a default colour apart from an explicit black.
            lines << QStringLiteral("run \"%1\" %2 %3 b%4 i%5 u%6 %7")
                         .arg(it.fragment().text(), format.fontFamilies().toStringList().join(QLatin1Char('/')))
                         .arg(format.fontPointSize())
                         .arg(int(format.fontWeight() >= QFont::Bold))
                         .arg(int(format.fontItalic()))
                         .arg(int(format.fontUnderline()))
                         .arg(format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color().name()
                                                                               : QStringLiteral("auto"));
        }
    }
    return lines;
}

}  // namespace

TEST(RtfWriterTest, WhatItWritesReadsBackTheSame) {
    const QByteArray cases[] = {
        R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}}{\colortbl ;\red200\green0\blue0;})"
        R"(\f0\fs20 Plain {\b bold} {\i\ul slanted} {\f1\fs32\cf1 red large}\par)"
        R"(\pard\qc\tx720\tx1440 centred\tab tabbed\line broken\par\pard\qr right})",
        R"({\rtf1 Braces \{ \} and \\ backslash, \'e9t\'e9 \u8364? \u20320?})",
        R"({\rtf1 })",
        R"({\rtf1 One\par\par Three})",
        R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset204 \'c0\'f0\'e8\'e0\'eb;}})"
        R"(\f0 Caf\'e9 {\f1 \'cf\'f0\'e8\'e2\'e5\'f2}\par\intbl A\cell B\cell\row After})",
    };
    for (const QByteArray& rtf : cases) {
        SCOPED_TRACE(rtf.constData());
        QTextDocument original;
        // The first document comes from the reader, so the check is writer against reader:
        // whatever the reader makes of the source must survive one write and one read.
        richtext::ReadRtf(rtf, original);
        const QByteArray written = richtext::WriteRtf(original);
        QTextDocument read;
        richtext::ReadRtf(written, read);
        // toRawText keeps the paragraph and line separators apart, where toPlainText would turn
        // both into newlines, so a \line written back as \par fails here.
        EXPECT_EQ(read.toRawText(), original.toRawText()) << written.constData();
        EXPECT_EQ(read.characterCount(), original.characterCount());
        EXPECT_EQ(Described(read), Described(original)) << written.constData();
        // Plain 7-bit text, as RTF readers expect.
        EXPECT_TRUE(std::all_of(written.begin(), written.end(), [](char c) { return uchar(c) < 0x80; }));
    }
}

// Positions 5 to 11 select "<Name>", since "Dear " is five characters and "<Name>" six. The
// newline in the inserted text splits the paragraph, so the writer must carry formats the editing
// cursor set across a paragraph break the source never had.
TEST(RtfWriterTest, TextInsertedAfterReadingKeepsTheFormatAroundIt) {
    QTextDocument document;
    richtext::ReadRtf(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 Dear {\b <Name>}, welcome})", document);
    QTextCursor cursor(&document);
    cursor.setPosition(5);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("Ann\nLee"));
    QTextDocument read;
    richtext::ReadRtf(richtext::WriteRtf(document), read);
    EXPECT_EQ(read.toPlainText(), QStringLiteral("Dear Ann\nLee, welcome"));
    EXPECT_EQ(Described(read), Described(document));
}

// RTF lengths are twips, read here at 15 to a pixel: \li1440 gives 96, \ri720 48, \fi-360 -24,
// \sb120 8 and \sa240 16. \sl360 with \slmult1 is 360/240 of a line, the proportional height 150,
// while the negative \sl-300 with \slmult0 gives a fixed height.
TEST(RtfWriterTest, IndentsSpacingStrikeOutAndHighlightReadBack) {
    const QByteArray rtf =
        "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}\\pard\\li1440\\ri720\\fi-360\\sb120\\sa240"
        "\\sl360\\slmult1 {\\strike gone}{\\highlight1 marked}\\par\\pard\\sl-300\\slmult0 next}";
    QTextDocument first;
    richtext::ReadRtf(rtf, first);
    QTextDocument second;
    richtext::ReadRtf(richtext::WriteRtf(first), second);
    for (const QTextDocument* document : {&first, &second}) {
        const QTextBlockFormat block = document->begin().blockFormat();
        EXPECT_EQ(block.leftMargin(), 96);
        EXPECT_EQ(block.rightMargin(), 48);
        EXPECT_EQ(block.textIndent(), -24);
        EXPECT_EQ(block.topMargin(), 8);
        EXPECT_EQ(block.bottomMargin(), 16);
        EXPECT_EQ(block.lineHeightType(), QTextBlockFormat::ProportionalHeight);
        EXPECT_EQ(block.lineHeight(), 150);
        EXPECT_EQ(document->lastBlock().blockFormat().lineHeightType(), QTextBlockFormat::FixedHeight);
        QTextCursor cursor(const_cast<QTextDocument*>(document));
        // QTextCursor::charFormat reports the character before the position: 2 falls inside "gone"
        // (0 to 3) and 7 inside "marked" (4 to 9).
        cursor.setPosition(2);
        EXPECT_TRUE(cursor.charFormat().fontStrikeOut());
        cursor.setPosition(7);
        // \highlight1 picks the first colour after the table's empty entry, 255,255,0 here.
        EXPECT_EQ(cursor.charFormat().background().color(), QColor(Qt::yellow));
    }
}

// Positions 4 to 7 select "two". The bold 2 and its \par replace it, leaving the cursor at 6: five
// characters of "one 2" plus the paragraph separator. The words after the RTF's closing brace are
// not inserted.
TEST(RtfWriterTest, InsertingReplacesTheSelectionAndReadsNothingAfterTheDocument) {
    QTextDocument document;
    document.setPlainText(QStringLiteral("one two three"));
    QTextCursor cursor(&document);
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    EXPECT_TRUE(richtext::InsertRtf("{\\rtf1 {\\b 2}\\par} trailing words", cursor));
    EXPECT_EQ(document.toPlainText(), "one 2\n three");
    EXPECT_EQ(cursor.position(), 6);
    // Text that is not RTF returns false and leaves the document as it was.
    EXPECT_FALSE(richtext::InsertRtf("no rtf", cursor));
    EXPECT_EQ(document.toPlainText(), "one 2\n three");
}

// The \pntext groups hold the bullet as typed text; the plain text check shows the reader drops it
// and keeps the paragraph's place in a list instead.
TEST(RtfWriterTest, BulletedParagraphsReadBackBulleted) {
    QTextDocument first;
    richtext::ReadRtf(
        "{\\rtf1\\pard plain\\par\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}one\\par"
        "{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}two\\par\\pard last}",
        first);
    QTextDocument second;
    richtext::ReadRtf(richtext::WriteRtf(first), second);
    for (const QTextDocument* document : {&first, &second}) {
        EXPECT_EQ(document->toPlainText(), "plain\none\ntwo\nlast") << "the bullet's own text is no character";
        std::vector<bool> bulleted;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            bulleted.push_back(block.textList() != nullptr);
        EXPECT_EQ(bulleted, (std::vector<bool>{false, true, true, false}));
        // Both bulleted paragraphs must share one QTextList rather than get a list each.
        EXPECT_EQ(document->findBlockByNumber(1).textList(), document->findBlockByNumber(2).textList());
    }
}

TEST(RtfWriterTest, BackgroundColoursOfRunsReadBack) {
    QTextDocument document;
    richtext::ReadRtf(R"({\rtf1{\colortbl;\red10\green36\blue106;\red0\green0\blue255;}plain {\cb1 marked} )"
                      R"({\highlight2 lit}})",
                      document);
    QTextDocument again;
    richtext::ReadRtf(richtext::WriteRtf(document), again);
    // The cursor goes one past the position because charFormat reports the character before it, so
    // backgroundAt(6) reads the 'm' of "marked" and backgroundAt(13) the 'l' of "lit".
    const auto backgroundAt = [&again](int position) {
        QTextCursor cursor(&again);
        cursor.setPosition(position + 1);
        const QTextCharFormat format = cursor.charFormat();
        return format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : QColor();
    };
    EXPECT_EQ(again.toPlainText(), QStringLiteral("plain marked lit"));
    // A run with no background brush yields an invalid QColor, so unmarked text differs from text
    // marked in any colour.
    EXPECT_FALSE(backgroundAt(0).isValid());
    EXPECT_EQ(backgroundAt(6), QColor(10, 36, 106));
    EXPECT_EQ(backgroundAt(13), QColor(0, 0, 255));
}

TEST(RtfWriterTest, AnyUnicodeTextAndFontNameReadsBack) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat format;
    // The family name holds a semicolon, braces and a backslash, which have meaning in an RTF font
    // table, plus non-Latin letters, so the writer must escape every one of them.
    format.setFontFamilies({QString::fromUtf8("Шрифт; {Ελληνικά}\\")});
    format.setFontPointSize(12);
    // The text mixes scripts, two characters beyond the Basic Multilingual Plane that QString
    // holds as surrogate pairs, a combining accent, a no-break space and the replacement
    // character.
    cursor.insertText(
        QString::fromUtf8("Привет Zażółć Καλημέρα 日本語 שלום \U0001F600 \U00020BB7 e\u0301 \u00A0\uFFFD"), format);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("second"));
    const QByteArray written = richtext::WriteRtf(document);
    EXPECT_TRUE(std::all_of(written.begin(), written.end(), [](char c) { return uchar(c) < 0x80; }));
    QTextDocument read;
    richtext::ReadRtf(written, read);
    EXPECT_EQ(read.toRawText(), document.toRawText()) << written.constData();
    // Comparing as std::string lets GoogleTest print both descriptions as text when they differ.
    EXPECT_EQ(Described(read).join(u'\n').toStdString(), Described(document).join(u'\n').toStdString());
}
