// The RTF writer: tables first, then every paragraph as \pard with its format and its runs in groups of their own.
#include "platform/richtext/RtfWriter.h"

#include "platform/richtext/CodePages.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <cmath>

namespace richtext {

namespace {

constexpr int kTabTwipsPerPixel = 15;  // 1440 twips per inch over 96 pixels

QString FamilyOf(const QTextCharFormat& format) {
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

class Writer {
public:
    explicit Writer(const QTextDocument& document) : document_(document) {}

    QByteArray Run() {
        // The tables must precede the text, so the body is written first and put behind them.
        QByteArray body;
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            if (block != document_.begin()) body += "\\par\n";
            Paragraph(block, body);
        }
        QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
        // A semicolon ends a font's entry: one in a name goes escaped.
        for (qsizetype i = 0; i < fonts_.size(); ++i)
            rtf += "{\\f" + QByteArray::number(i) + ' ' + Escaped(fonts_[i]).replace(';', "\\'3b") + ";}";
        rtf += "}\n{\\colortbl ;";
        for (const QColor& colour : colours_)
            rtf += "\\red" + QByteArray::number(colour.red()) + "\\green" + QByteArray::number(colour.green()) +
                   "\\blue" + QByteArray::number(colour.blue()) + ';';
        rtf += "}\n" + body + "}\n";
        return rtf;
    }

private:
    void Paragraph(const QTextBlock& block, QByteArray& out) {
        const QTextBlockFormat format = block.blockFormat();
        out += "\\pard";
        const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter) out += "\\qc";
        else if (alignment & Qt::AlignRight) out += "\\qr";
        else if (alignment & Qt::AlignJustify) out += "\\qj";
        const auto twips = [](double pixels) { return QByteArray::number(std::lround(pixels * kTabTwipsPerPixel)); };
        if (format.leftMargin() != 0) out += "\\li" + twips(format.leftMargin());
        if (format.rightMargin() != 0) out += "\\ri" + twips(format.rightMargin());
        if (format.textIndent() != 0) out += "\\fi" + twips(format.textIndent());
        if (format.topMargin() != 0) out += "\\sb" + twips(format.topMargin());
        if (format.bottomMargin() != 0) out += "\\sa" + twips(format.bottomMargin());
        switch (format.lineHeightType()) {
            case QTextBlockFormat::ProportionalHeight:
                out += "\\sl" + QByteArray::number(std::lround(format.lineHeight() * 240 / 100)) + "\\slmult1";
                break;
            case QTextBlockFormat::MinimumHeight: out += "\\sl" + twips(format.lineHeight()) + "\\slmult0"; break;
            case QTextBlockFormat::FixedHeight: out += "\\sl-" + twips(format.lineHeight()) + "\\slmult0"; break;
            default: break;
        }
        for (const QTextOption::Tab& tab : format.tabPositions()) out += "\\tx" + twips(tab.position);
        out += ' ';
        // A bullet as readers that show it and readers that only keep it both understand.
        if (block.textList()) out += "{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}";
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid()) Run(fragment.charFormat(), fragment.text(), out);
        }
    }

    void Run(const QTextCharFormat& format, const QString& text, QByteArray& out) {
        out += "{\\plain";
        if (const QString family = FamilyOf(format); !family.isEmpty()) {
            qsizetype index = fonts_.indexOf(family);
            if (index < 0) {
                index = fonts_.size();
                fonts_.append(family);
            }
            out += "\\f" + QByteArray::number(index);
        }
        if (format.fontPointSize() > 0) out += "\\fs" + QByteArray::number(std::lround(format.fontPointSize() * 2));
        if (format.fontWeight() >= QFont::Bold) out += "\\b";
        if (format.fontItalic()) out += "\\i";
        if (format.fontUnderline()) out += "\\ul";
        if (format.fontStrikeOut()) out += "\\strike";
        if (format.hasProperty(QTextFormat::ForegroundBrush)) {
            // Entry 0 is the automatic colour.
            out += "\\cf" + QByteArray::number(ColourIndex(format.foreground().color()) + 1);
        }
        // Highlighted text as a rich edit writes it.
        if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
            out += "\\highlight" + QByteArray::number(ColourIndex(format.background().color()) + 1);
        out += ' ' + Escaped(text) + '}';
    }

    qsizetype ColourIndex(const QColor& colour) {
        qsizetype index = colours_.indexOf(colour);
        if (index < 0) {
            index = colours_.size();
            colours_.append(colour);
        }
        return index;
    }

    static QByteArray Escaped(const QString& text) {
        QByteArray out;
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            if (code == u'\\' || code == u'{' || code == u'}') out += '\\' + QByteArray(1, char(code));
            else if (code == u'\t') out += "\\tab ";
            else if (c == QChar::LineSeparator) out += "\\line ";
            else if (code >= 0x20 && code < 0x80) out += char(code);
            // Signed 16 bits, as readers of \u expect, with the Windows Latin byte or else '?' for readers that
            // cannot show it. The fallback goes escaped: some readers skip the whole word after \u, not one byte.
            else if (code >= 0x80) {
                const int fallback = WindowsLatinByte(code);
                out += "\\u" + QByteArray::number(int(qint16(code))) + "\\'" +
                       QByteArray::number(fallback >= 0 ? fallback : '?', 16).rightJustified(2, '0');
            }
        }
        return out;
    }

    const QTextDocument& document_;
    QStringList fonts_;
    QList<QColor> colours_;
};

}  // namespace

QByteArray WriteRtf(const QTextDocument& document) { return Writer(document).Run(); }

}  // namespace richtext
