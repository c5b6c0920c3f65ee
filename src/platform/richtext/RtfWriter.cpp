// The RTF writer: the font and colour tables first, then the preamble, then the document frame by frame: every
// paragraph as \pard with its format and its runs in groups of their own, every table row by row.
#include "platform/richtext/RtfWriter.h"

#include "platform/richtext/CodePages.h"
#include "platform/richtext/RtfKeptParts.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace richtext {

namespace {

constexpr int kTabTwipsPerPixel = 15;  // 1440 twips per inch over 96 pixels
// A table whose columns have no width of their own spans six inches.
constexpr int kTableTwips = 8640;

QString FamilyOf(const QTextCharFormat& format) {
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

class Writer {
public:
    // The source's font and colour entries keep their numbers, which its kept groups use.
    explicit Writer(const QTextDocument& document)
        : document_(document), source_(SourceOf(document)), fonts_(source_.fonts), colours_(source_.colours) {
        // Entry 0 of the colour table is the automatic colour.
        if (colours_.isEmpty()) colours_.append(QColor());
        // Readers without Unicode read the fallback bytes in the document's code page.
        windowsLatin_ = source_.codePage == 0 || source_.codePage == kWindowsLatinCodePage;
    }

    QByteArray Run() {
        // The tables must precede the text, so the body is written first and put behind them.
        QByteArray body;
        Frame(*document_.rootFrame(), body);
        QByteArray rtf = "{\\rtf1\\ansi";
        if (source_.codePage > 0) rtf += "\\ansicpg" + QByteArray::number(source_.codePage);
        rtf += "\\deff" + QByteArray::number(fonts_.isEmpty() ? 0 : fonts_.first().number) + "{\\fonttbl";
        // A semicolon ends a font's entry: one in a name goes escaped.
        for (const RtfFont& font : fonts_) {
            rtf += "{\\f" + QByteArray::number(font.number);
            if (font.charset >= 0) rtf += "\\fcharset" + QByteArray::number(font.charset);
            if (font.codePage > 0) rtf += "\\cpg" + QByteArray::number(font.codePage);
            rtf += ' ' + Escaped(font.name, windowsLatin_).replace(';', "\\'3b") + ";}";
        }
        rtf += "}\n{\\colortbl ";
        for (const QColor& colour : colours_) {
            if (colour.isValid())
                rtf += "\\red" + QByteArray::number(colour.red()) + "\\green" + QByteArray::number(colour.green()) +
                       "\\blue" + QByteArray::number(colour.blue());
            rtf += ';';
        }
        rtf += "}\n";
        for (const QByteArray& group : source_.preamble) rtf += group + '\n';
        rtf += body + "}\n";
        return rtf;
    }

private:
    // Paragraphs apart by \par; a table's last row ends it, so the paragraph after a table has no mark before it.
    void Frame(const QTextFrame& frame, QByteArray& out) {
        bool marked = true;
        for (auto it = frame.begin(); !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame()) {
                // The paragraph before a table ends with its mark, or other readers put it into the first cell.
                if (!marked) out += "\\par\n";
                if (const auto* table = qobject_cast<const QTextTable*>(child)) Table(*table, out);
                else Frame(*child, out);
                marked = true;
                continue;
            }
            const QTextBlock block = it.currentBlock();
            auto next = it;
            ++next;
            // The empty paragraph a document keeps before a table that opens it is no paragraph of its own.
            if (block.position() == 0 && block.length() == 1 && !next.atEnd() && next.currentFrame()) continue;
            if (!marked) out += "\\par\n";
            Paragraph(block, false, out);
            marked = false;
        }
    }

    void Table(const QTextTable& table, QByteArray& out) {
        const QList<QTextLength> widths = table.format().columnWidthConstraints();
        for (int row = 0; row < table.rows(); ++row) {
            out += "\\trowd\\trgaph108";
            int edge = 0;
            for (int column = 0; column < table.columns(); ++column) {
                const QTextLength width = widths.value(column);
                edge += width.type() == QTextLength::FixedLength
                            ? int(std::lround(width.rawValue() * kTabTwipsPerPixel))
                            : kTableTwips / table.columns();
                out += "\\cellx" + QByteArray::number(edge);
            }
            out += '\n';
            for (int column = 0; column < table.columns(); ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                // A cell spanning others is written once; the ones it covers stay empty.
                bool first = true;
                if (cell.row() == row && cell.column() == column) {
                    for (auto it = cell.begin(); !it.atEnd(); ++it) {
                        if (it.currentFrame()) continue;
                        if (!first) out += "\\par\n";
                        Paragraph(it.currentBlock(), true, out);
                        first = false;
                    }
                }
                if (first) out += "\\pard\\intbl ";
                out += "\\cell\n";
            }
            out += "\\row\n";
        }
    }

    void Paragraph(const QTextBlock& block, bool inTable, QByteArray& out) {
        const QTextBlockFormat format = block.blockFormat();
        out += inTable ? "\\pard\\intbl" : "\\pard";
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
        // Runs of one field's result share its group.
        QByteArray field;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat format = fragment.charFormat();
            const QByteArray instruction = FieldInstruction(format);
            if (instruction != field) {
                if (!field.isEmpty()) out += "}}";
                if (!instruction.isEmpty()) out += "{\\field" + instruction + "{\\fldrslt ";
                field = instruction;
            }
            Fragment(format, fragment.text(), out);
        }
        if (!field.isEmpty()) out += "}}";
    }

    // The field's instruction as read; a link made here as a HYPERLINK field.
    static QByteArray FieldInstruction(const QTextCharFormat& format) {
        if (format.isImageFormat() || format.objectType() == kKeptGroupObject) return {};
        const QByteArray kept = format.property(kFieldInstructionProperty).toByteArray();
        if (!kept.isEmpty() || !format.isAnchor() || format.anchorHref().isEmpty()) return kept;
        QString link = format.anchorHref();
        link.replace(u'"', QStringLiteral("%22"));
        return "{\\*\\fldinst {HYPERLINK \"" + Escaped(link, true) + "\"}}";
    }

    // Kept groups go back as they were; text goes in runs.
    void Fragment(const QTextCharFormat& format, const QString& text, QByteArray& out) {
        const QByteArray kept = format.property(kKeptGroupProperty).toByteArray();
        if (kept.isEmpty() || !(format.isImageFormat() || format.objectType() == kKeptGroupObject)) {
            Run(format, text, out);
            return;
        }
        for (const QChar c : text)
            if (c == QChar::ObjectReplacementCharacter) out += kept;
    }

    void Run(const QTextCharFormat& format, QString text, QByteArray& out) {
        // Object characters without a kept group (pictures pasted from elsewhere) are no text.
        text.remove(QChar::ObjectReplacementCharacter);
        if (text.isEmpty()) return;
        out += "{\\plain";
        if (const QString family = FamilyOf(format); !family.isEmpty())
            out += "\\f" + QByteArray::number(FontNumber(family));
        if (format.fontPointSize() > 0) out += "\\fs" + QByteArray::number(std::lround(format.fontPointSize() * 2));
        if (format.fontWeight() >= QFont::Bold) out += "\\b";
        if (format.fontItalic()) out += "\\i";
        if (format.fontUnderline()) out += "\\ul";
        if (format.fontStrikeOut()) out += "\\strike";
        if (format.hasProperty(QTextFormat::ForegroundBrush)) {
            out += "\\cf" + QByteArray::number(ColourIndex(format.foreground().color()));
        }
        // Highlighted text as a rich edit writes it.
        if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
            out += "\\highlight" + QByteArray::number(ColourIndex(format.background().color()));
        out += ' ' + Escaped(text, windowsLatin_) + '}';
    }

    int FontNumber(const QString& family) {
        const auto found =
            std::find_if(fonts_.cbegin(), fonts_.cend(), [&](const RtfFont& font) { return font.name == family; });
        if (found != fonts_.cend()) return found->number;
        int number = 0;
        for (const RtfFont& font : fonts_) number = std::max(number, font.number + 1);
        fonts_.append(RtfFont{number, family});
        return number;
    }

    // The colour's table entry, past the automatic one.
    qsizetype ColourIndex(const QColor& colour) {
        for (qsizetype index = 1; index < colours_.size(); ++index)
            if (colours_[index].isValid() && colours_[index].rgb() == colour.rgb()) return index;
        colours_.append(colour);
        return colours_.size() - 1;
    }

    static QByteArray Escaped(const QString& text, bool windowsLatin) {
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
                const int fallback = windowsLatin ? WindowsLatinByte(code) : -1;
                out += "\\u" + QByteArray::number(int(qint16(code))) + "\\'" +
                       QByteArray::number(fallback >= 0 ? fallback : '?', 16).rightJustified(2, '0');
            }
        }
        return out;
    }

    const QTextDocument& document_;
    const RtfSource source_;
    QList<RtfFont> fonts_;
    QList<QColor> colours_;
    bool windowsLatin_ = true;
};

}  // namespace

QByteArray WriteRtf(const QTextDocument& document) { return Writer(document).Run(); }

}  // namespace richtext
