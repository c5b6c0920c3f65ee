// The RTF reader: one pass over the tokens with an explicit stack of group states, so that neither nesting nor
// length of the input can exhaust the program's stack.
#include "platform/richtext/RtfReader.h"

#include "platform/richtext/CodePages.h"
#include "platform/richtext/RtfKeptParts.h"
#include "platform/richtext/RtfPictures.h"
#include "platform/richtext/RtfTokens.h"

#include <QColor>
#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextListFormat>
#include <QTextOption>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <vector>

namespace richtext {

namespace {

constexpr int kDefaultHalfPoints = 24;
// Rich edit's largest font is 1638 points.
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxUnicodeSkip = 255;
constexpr int kMaxTabStops = 64;
constexpr int kTwipsPerPixel = 15;  // 1440 twips per inch over 96 pixels
// Indents and spacing beyond 22 inches are no page's.
constexpr int kMaxTwips = 31680;
// Word's tables have at most 63 columns; cells past this share the last column.
constexpr int kMaxTableColumns = 64;

// Characters the document reads as paragraph or frame boundaries: text may not bring them in, or positions would
// no longer count as the paragraphs do.
bool IsStructureCharacter(QChar c) {
    return c == QChar::ParagraphSeparator || c == u'\n' || c == u'\r' || c == QChar(0xFDD0) || c == QChar(0xFDD1) ||
           c == QChar::ObjectReplacementCharacter;
}

// Where a group's text goes: the document, a table, nowhere, or nowhere for now because the whole group is kept
// (Kept) or is the instruction of a field (FieldInstruction).
enum class Destination { Text, FontTable, ColourTable, Skip, Kept, FieldInstruction };

struct CharProps {
    int font = -1;
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int colour = 0;
    // The background colour's table entry (\cb, or \highlight as writers of highlighted text use).
    int background = 0;
    // The instruction group of the field whose result this is, and the link it makes.
    QByteArray fieldInstruction;
    QString link;
    bool operator==(const CharProps&) const = default;
};

struct TableColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool set = false;
};

struct ParaProps {
    Qt::Alignment alignment = Qt::AlignLeft;
    QList<int> tabTwips;
    // Indents and spacing in twips; \sl's line spacing with \slmult's rule.
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    // A bulleted paragraph (\pnlvlblt in its \pn group).
    bool bullet = false;
    // A paragraph of a table's cell (\intbl, or \itap above 0).
    bool inTable = false;
};

struct GroupState {
    CharProps chars;
    ParaProps para;
    int unicodeSkip = 1;
    Destination destination = Destination::Text;
    // Where the group's opening brace stands in the stream.
    qsizetype start = 0;
    // The group whose bytes are kept or read as a field instruction (its inner groups share its destination).
    bool captured = false;
    // Right after \*: the next control word names the destination, which may be one this reader reads.
    bool starred = false;
    // The word that made the group kept.
    QByteArray keptWord;
};

// Destinations the document does not show, kept to be written back as they were.
bool IsKeptDestination(const QByteArray& word) {
    static const QByteArray kept[] = {
        "info",      "stylesheet",        "pict",      "object",  "header",    "headerl", "headerr", "headerf",
        "footer",    "footerl",           "footerr",   "footerf", "listtable", "revtbl",  "filetbl", "footnote",
        "themedata", "listoverridetable", "nonshppict"};
    return std::find(std::begin(kept), std::end(kept), word) != std::end(kept);
}

// Destinations a writer makes from what the document shows (bullets' texts, nested tables' properties): the writer
// makes them again, so they are not kept.
bool IsGeneratedDestination(const QByteArray& word) {
    return word == "pntext" || word == "pn" || word == "listtext" || word == "nesttableprops";
}

// The link of a HYPERLINK field: its first argument, quoted or not; a link inside the document (\l) as "#name".
QString LinkOfInstruction(const QString& instruction) {
    const QStringList words = instruction.simplified().split(u' ');
    if (words.value(0).compare(QStringLiteral("HYPERLINK"), Qt::CaseInsensitive) != 0) return {};
    QString link;
    bool local = false;
    for (qsizetype i = 1; i < words.size() && link.isEmpty(); ++i) {
        if (words[i] == QStringLiteral("\\l")) local = true;
        else if (!words[i].startsWith(u'\\')) link = words[i];
    }
    const qsizetype open = instruction.indexOf(u'"');
    const qsizetype close = open >= 0 ? instruction.indexOf(u'"', open + 1) : -1;
    if (close > open) link = instruction.mid(open + 1, close - open - 1);
    return local && !link.isEmpty() ? u'#' + link : link;
}

// Characters that single control words stand for.
QChar SpecialCharacter(const QByteArray& word) {
    static const QHash<QByteArray, char16_t> characters = {
        {"tab", u'\t'},        {"line", QChar::LineSeparator},
        {"emdash", 0x2014},    {"endash", 0x2013},
        {"bullet", 0x2022},    {"lquote", 0x2018},
        {"rquote", 0x2019},    {"ldblquote", 0x201C},
        {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002},
    };
    const auto found = characters.constFind(word);
    return found == characters.constEnd() ? QChar() : QChar(*found);
}

class Reader {
public:
    // Whatever follows the document's closing brace is not read: stored fields and files may carry padding there.
    // A whole document keeps the groups met before its text in its preamble; an insertion has none.
    Reader(const QByteArray& rtf, const QTextCursor& cursor, bool wholeDocument)
        : rtf_(rtf), tokens_(rtf), cursor_(cursor), wholeDocument_(wholeDocument) {}

    void Run() {
        stack_.push_back(GroupState());
        for (RtfToken token = tokens_.Next(); token.kind != RtfToken::End && !ended_; token = tokens_.Next()) {
            // Bytes of a code page gather until something else comes: a character of a double-byte code page
            // spans two of them.
            if (!CarriesBytes(token)) FlushBytes();
            switch (token.kind) {
                case RtfToken::GroupStart: OpenGroup(); break;
                case RtfToken::GroupEnd: CloseGroup(); break;
                case RtfToken::ControlWord: ControlWord(token); break;
                case RtfToken::ControlSymbol: ControlSymbol(token); break;
                case RtfToken::Text: PlainText(token.text); break;
                case RtfToken::End: break;
            }
        }
        FlushBytes();
        FlushRun();
        if (table_) LeaveTable();
        // The last paragraph's mark is the document's own end; inserted before other text it stays a mark.
        if (paragraphPending_ && !cursor_.atEnd())
            cursor_.insertBlock(BlockFormat(State().para), CharFormat(State().chars));
        else if (!paragraphPending_) SetParagraph(lastTextPara_);
    }

    const QTextCursor& Cursor() const { return cursor_; }

    // The source's tables and the groups before its text, for the writer.
    RtfSource Source() const {
        RtfSource source;
        QList<int> numbers = fonts_.keys();
        std::sort(numbers.begin(), numbers.end());
        for (const int number : numbers) {
            const TableFont& font = fonts_[number];
            source.fonts.append(RtfFont{number, font.name, font.charset, font.namedCodePage});
        }
        source.colours = colours_;
        source.codePage = documentCodePage_;
        source.preamble = preamble_;
        return source;
    }

private:
    GroupState& State() { return stack_.back(); }

    static bool CarriesBytes(const RtfToken& token) {
        if (token.kind == RtfToken::Text) return true;
        if (token.kind != RtfToken::ControlSymbol) return false;
        const char symbol = token.word.at(0);
        return symbol == '\'' || symbol == '\\' || symbol == '{' || symbol == '}';
    }

    // The code page of the text here: the font's, else the document's. In the font table, the entry's own.
    int CodePage() {
        if (State().destination == Destination::FontTable) {
            const int entry = entryCodePage_ ? entryCodePage_ : CodePageOfCharset(entryCharset_);
            return entry ? entry : DocumentCodePage();
        }
        const int number = State().chars.font >= 0 ? State().chars.font : defaultFont_;
        auto font = fonts_.constFind(number);
        if (font == fonts_.constEnd()) font = fonts_.constFind(defaultFont_);
        return font != fonts_.constEnd() && font->codePage ? font->codePage : DocumentCodePage();
    }

    int DocumentCodePage() const { return documentCodePage_ > 0 ? documentCodePage_ : kWindowsLatinCodePage; }

    void AppendByte(char byte) {
        const Destination destination = State().destination;
        if (destination == Destination::Text || destination == Destination::FontTable) bytes_.append(byte);
        else if (destination == Destination::FieldInstruction) instruction_ += QLatin1Char(byte);
    }

    void FlushBytes() {
        if (bytes_.isEmpty()) return;
        const QString text = decoder_.Decode(CodePage(), bytes_);
        bytes_.clear();
        DestinationText(text);
    }

    void OpenGroup() {
        unicodeToSkip_ = 0;
        if (static_cast<int>(stack_.size()) >= kMaxRtfGroupDepth) {
            ++overflowDepth_;
            return;
        }
        stack_.push_back(stack_.back());
        State().start = tokens_.Position() - 1;
        State().captured = false;
        State().starred = false;
    }

    void CloseGroup() {
        unicodeToSkip_ = 0;
        if (overflowDepth_ > 0) {
            --overflowDepth_;
            return;
        }
        const bool captured = State().captured;
        const qsizetype start = State().start;
        const Destination destination = State().destination;
        const bool picture = State().keptWord == "pict" || State().keptWord == "shppict";
        if (stack_.size() > 1) stack_.pop_back();
        // The document's own closing brace ends it.
        ended_ = stack_.size() == 1;
        if (!captured) return;
        const QByteArray group = rtf_.mid(start, tokens_.Position() - start);
        if (destination == Destination::Kept) {
            Keep(group, picture);
        } else if (destination == Destination::FieldInstruction) {
            // The field's result, read next within the field's group, carries its instruction.
            State().chars.fieldInstruction = group;
            State().chars.link = LinkOfInstruction(instruction_);
        }
    }

    // Starts keeping the group (or reading its instruction) from its opening brace; the document's own group and
    // groups nested past the bound are skipped instead.
    void Capture(GroupState& state, Destination destination, const QByteArray& word) {
        if (stack_.size() < 2 || overflowDepth_ > 0) {
            state.destination = Destination::Skip;
            return;
        }
        state.destination = destination;
        state.captured = true;
        state.keptWord = word;
        if (destination == Destination::FieldInstruction) instruction_.clear();
    }

    // A group the document does not show: a picture as its image, anything else as an object character that shows
    // nothing; met before the text, in a whole document's preamble (an insertion leaves it out).
    void Keep(const QByteArray& group, bool picture) {
        if (!picture && !bodyStarted_ && !InTable()) {
            if (wholeDocument_) preamble_.append(group);
            return;
        }
        QTextCharFormat format;
        if (picture) {
            const RtfPicture shown = PictureOf(group);
            if (!shown.image.isNull()) {
                QTextImageFormat image;
                const QString name = QStringLiteral("rtf-picture:%1").arg(++pictures_);
                cursor_.document()->addResource(QTextDocument::ImageResource, QUrl(name), shown.image);
                image.setName(name);
                image.setWidth(shown.size.width());
                image.setHeight(shown.size.height());
                format = image;
            }
        }
        if (!format.isImageFormat()) format.setObjectType(kKeptGroupObject);
        format.setProperty(kKeptGroupProperty, group);
        BeginContent();
        FlushRun();
        cursor_.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }

    // A control word or symbol in place of a character that \u stands for.
    bool SkippedForUnicode() {
        if (unicodeToSkip_ == 0) return false;
        --unicodeToSkip_;
        return true;
    }

    void ControlWord(const RtfToken& token) {
        if (token.word == "bin") {
            tokens_.TakeBytes(token.hasParameter ? token.parameter : 0);
            return;
        }
        if (SkippedForUnicode()) return;
        GroupState& state = State();
        const QByteArray& word = token.word;
        // The paragraph numbering group is an ignorable destination; its bullet belongs to the enclosing paragraph.
        if (word == "pnlvlblt" && stack_.size() >= 2 && overflowDepth_ == 0)
            stack_[stack_.size() - 2].para.bullet = true;
        const int value = token.parameter;
        const bool on = !token.hasParameter || value != 0;
        if (state.starred) {
            // The word after \* names the destination: kept unless this reader reads it or a writer makes it.
            state.starred = false;
            if (IsGeneratedDestination(word)) {
                state.destination = Destination::Skip;
                state.captured = false;
            } else if (word == "fldinst") Capture(state, Destination::FieldInstruction, word);
            else Capture(state, Destination::Kept, word);
            return;
        }
        if (state.destination == Destination::Skip || state.destination == Destination::Kept ||
            state.destination == Destination::FieldInstruction)
            return;
        const bool inText = state.destination == Destination::Text;
        if (IsKeptDestination(word)) {
            if (inText) Capture(state, Destination::Kept, word);
            else state.destination = Destination::Skip;
        } else if (word == "fldinst") {
            if (inText) Capture(state, Destination::FieldInstruction, word);
            else state.destination = Destination::Skip;
        } else if (IsGeneratedDestination(word)) {
            state.destination = Destination::Skip;
        } else if (word == "fonttbl") {
            state.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            state.destination = Destination::ColourTable;
        } else if (word == "ansicpg") {
            documentCodePage_ = value;
        } else if (word == "mac" || word == "pc" || word == "pca") {
            documentCodePage_ = word == "mac" ? 10000 : word == "pc" ? 437 : 850;
        } else if (word == "uc") {
            state.unicodeSkip = std::clamp(value, 0, kMaxUnicodeSkip);
        } else if (word == "u" && token.hasParameter) {
            // Values past 16 bits are no character; negative ones count from 65536. A zero is no text at all.
            const bool valid = value >= -32768 && value <= 65535;
            const QChar c = valid ? QChar(static_cast<char16_t>(value < 0 ? value + 65536 : value))
                                  : QChar(QChar::ReplacementCharacter);
            if (!c.isNull()) DestinationText(QString(c));
            unicodeToSkip_ = state.unicodeSkip;
        } else if (state.destination == Destination::FontTable) {
            FontTableWord(word, value);
        } else if (state.destination == Destination::ColourTable) {
            const int component = std::clamp(value, 0, 255);
            if (word == "red") colour_.red = component;
            else if (word == "green") colour_.green = component;
            else if (word == "blue") colour_.blue = component;
            colour_.set = colour_.set || word == "red" || word == "green" || word == "blue";
        } else if (word == "deff") {
            defaultFont_ = value;
        } else if (word == "f") {
            state.chars.font = value;
        } else if (word == "fs") {
            state.chars.halfPoints = token.hasParameter ? std::clamp(value, 1, kMaxHalfPoints) : kDefaultHalfPoints;
        } else if (word == "b") {
            state.chars.bold = on;
        } else if (word == "i") {
            state.chars.italic = on;
        } else if (word == "ul") {
            state.chars.underline = on;
        } else if (word == "ulnone") {
            state.chars.underline = false;
        } else if (word == "strike") {
            state.chars.strikeOut = on;
        } else if (word == "cf") {
            state.chars.colour = value;
        } else if (word == "cb" || word == "highlight") {
            state.chars.background = value;
        } else if (word == "plain") {
            // The field's result stays the field's.
            CharProps plain;
            plain.fieldInstruction = state.chars.fieldInstruction;
            plain.link = state.chars.link;
            state.chars = plain;
        } else if (word == "pard") {
            state.para = ParaProps();
        } else if (word == "intbl") {
            state.para.inTable = on;
            markedSinceRow_ = true;
        } else if (word == "itap") {
            state.para.inTable = value > 0;
            markedSinceRow_ = true;
        } else if (word == "trowd") {
            rowEdges_.clear();
        } else if (word == "cellx") {
            if (rowEdges_.size() < kMaxTableColumns) rowEdges_.append(std::clamp(value, 0, kMaxTwips));
        } else if (word == "ql") {
            state.para.alignment = Qt::AlignLeft;
        } else if (word == "qc") {
            state.para.alignment = Qt::AlignHCenter;
        } else if (word == "qr") {
            state.para.alignment = Qt::AlignRight;
        } else if (word == "qj") {
            state.para.alignment = Qt::AlignJustify;
        } else if (word == "li") {
            state.para.leftIndent = ClampTwips(value);
        } else if (word == "ri") {
            state.para.rightIndent = ClampTwips(value);
        } else if (word == "fi") {
            state.para.firstIndent = ClampTwips(value);
        } else if (word == "sb") {
            state.para.spaceBefore = std::clamp(value, 0, kMaxTwips);
        } else if (word == "sa") {
            state.para.spaceAfter = std::clamp(value, 0, kMaxTwips);
        } else if (word == "sl") {
            state.para.lineSpacing = ClampTwips(value);
        } else if (word == "slmult") {
            state.para.lineMultiple = on;
        } else if (word == "tx") {
            if (state.para.tabTwips.size() < kMaxTabStops) state.para.tabTwips.append(std::max(value, 0));
        } else if (word == "par") {
            // A paragraph mark after nested cells ends their row, as nested tables end theirs for readers without
            // them.
            if (cellsPending_ > 0) EndRow();
            else EndParagraph();
        } else if (word == "cell") {
            EndCell();
        } else if (word == "row") {
            EndTableRow();
        } else if (word == "nestcell") {
            // A table inside a cell shows its cells separated by tabs; the tab waits for the next cell's text, so
            // that a row ends without one.
            ++cellsPending_;
        } else if (word == "nestrow") {
            EndRow();
        } else if (word == "page" || word == "sect") {
            // A break ends the paragraph it stands in; right after a paragraph mark it adds none.
            if (!paragraphPending_) EndParagraph();
        } else if (const QChar special = SpecialCharacter(word); !special.isNull()) {
            AppendText(QString(special));
        }
    }

    void ControlSymbol(const RtfToken& token) {
        const char symbol = token.word.at(0);
        if (symbol == '*') {
            // The group holds a destination that readers may ignore: in the text, it is kept unless its word says
            // otherwise; elsewhere it is skipped.
            if (SkippedForUnicode()) return;
            GroupState& state = State();
            if (state.destination == Destination::Text) {
                Capture(state, Destination::Kept, "*");
                state.starred = state.captured;
            } else if (state.destination != Destination::Kept && state.destination != Destination::FieldInstruction) {
                state.destination = Destination::Skip;
            }
            return;
        }
        if (SkippedForUnicode()) return;
        switch (symbol) {
            case '\'':
                if (token.parameter >= 0) AppendByte(static_cast<char>(token.parameter));
                break;
            case '\\':
            case '{':
            case '}': AppendByte(symbol); break;
            case '~': DestinationText(QString(QChar(0x00A0))); break;
            case '_': DestinationText(QString(QChar(0x2011))); break;
            default: break;
        }
    }

    void PlainText(const QByteArray& bytes) {
        qsizetype from = 0;
        while (from < bytes.size() && unicodeToSkip_ > 0) {
            ++from;
            --unicodeToSkip_;
        }
        switch (State().destination) {
            case Destination::Text: bytes_.append(bytes.constData() + from, bytes.size() - from); break;
            case Destination::FontTable:
                // A plain semicolon ends the entry; an escaped one belongs to the name.
                for (qsizetype i = from; i < bytes.size(); ++i) {
                    if (bytes[i] != ';') {
                        bytes_.append(bytes[i]);
                        continue;
                    }
                    FlushBytes();
                    EndFontEntry();
                }
                break;
            case Destination::ColourTable: ColourTableText(QString::fromLatin1(bytes.mid(from))); break;
            case Destination::FieldInstruction: instruction_ += QString::fromLatin1(bytes.mid(from)); break;
            case Destination::Skip:
            case Destination::Kept: break;
        }
    }

    void DestinationText(const QString& text) {
        switch (State().destination) {
            case Destination::Text: AppendText(text); break;
            case Destination::FontTable: fontName_.append(text); break;
            case Destination::ColourTable: ColourTableText(text); break;
            case Destination::FieldInstruction:
            case Destination::Skip:
            case Destination::Kept: break;
        }
    }

    void FontTableWord(const QByteArray& word, int value) {
        if (word == "f") {
            fontNumber_ = value;
            fontName_.clear();
            entryCharset_ = -1;
            entryCodePage_ = 0;
        } else if (word == "fcharset") {
            entryCharset_ = value;
        } else if (word == "cpg") {
            // A code page named on the font holds over its character set.
            entryCodePage_ = value;
        }
    }

    void EndFontEntry() {
        const int codePage = entryCodePage_ ? entryCodePage_ : CodePageOfCharset(entryCharset_);
        fonts_.insert(fontNumber_, TableFont{fontName_.trimmed(), codePage, entryCharset_, entryCodePage_});
        fontName_.clear();
    }

    // Each entry ends with a semicolon; an entry without components is the automatic colour.
    void ColourTableText(const QString& text) {
        for (const QChar c : text) {
            if (c != u';') continue;
            colours_.append(colour_.set ? QColor(colour_.red, colour_.green, colour_.blue) : QColor());
            colour_ = TableColour();
        }
    }

    void AppendText(QString text) {
        if (State().destination != Destination::Text || text.isEmpty()) return;
        if (cellsPending_ > 0) {
            text.prepend(QString(cellsPending_, u'\t'));
            cellsPending_ = 0;
        }
        const CharProps& props = State().chars;
        if (!(props == runProps_)) FlushRun();
        runProps_ = props;
        BeginContent();
        for (const QChar c : text) run_.append(IsStructureCharacter(c) ? QChar(QChar::ReplacementCharacter) : c);
    }

    // Text or an object comes: into its table's cell or out of the table, into a new paragraph after a mark.
    void BeginContent() {
        bodyStarted_ = true;
        PlaceInTable(InTable());
        // The closing brace of the document may come before the end of its last paragraph.
        lastTextPara_ = State().para;
        if (paragraphPending_) {
            FlushRun();
            cursor_.insertBlock(BlockFormat(State().para), CharFormat(State().chars));
            ApplyBullet(State().para);
            paragraphPending_ = false;
        }
    }

    // After a row, only a paragraph marked anew as a table's starts another row.
    bool InTable() { return State().para.inTable && (!rowEnded_ || markedSinceRow_); }

    // A table starts with the first content of a table's paragraph, its cells and rows grow as their content comes,
    // and it ends with the first content outside it.
    void PlaceInTable(bool inTable) {
        if (!inTable) {
            if (table_) LeaveTable();
            return;
        }
        FlushRun();
        if (!table_) {
            bodyStarted_ = true;
            QTextTableFormat format;
            format.setCellPadding(2);
            format.setBorderCollapse(true);
            table_ = cursor_.insertTable(1, 1, format);
            row_ = 0;
            column_ = 0;
            cellsEnded_ = 0;
            rowEnded_ = false;
            paragraphPending_ = false;
            return;
        }
        if (!rowEnded_ && cellsEnded_ == 0) return;
        if (rowEnded_) {
            table_->appendRows(1);
            ++row_;
            column_ = 0;
            rowEnded_ = false;
        }
        column_ = std::min(column_ + cellsEnded_, kMaxTableColumns - 1);
        cellsEnded_ = 0;
        if (column_ >= table_->columns()) table_->appendColumns(column_ - table_->columns() + 1);
        cursor_ = table_->cellAt(row_, column_).firstCursorPosition();
        paragraphPending_ = false;
    }

    void EndCell() {
        PlaceInTable(true);
        // A paragraph mark before the cell's end leaves an empty paragraph in the cell.
        if (paragraphPending_) {
            FlushRun();
            cursor_.insertBlock(BlockFormat(State().para), CharFormat(State().chars));
            paragraphPending_ = false;
        }
        ++cellsEnded_;
        ++cellsInRow_;
    }

    // A row keeps as many columns as it ended cells; the first row's cell edges give the columns' widths.
    void EndTableRow() {
        if (!table_ || rowEnded_) PlaceInTable(true);
        const int columns = std::min(cellsInRow_, kMaxTableColumns);
        if (columns > table_->columns()) table_->appendColumns(columns - table_->columns());
        if (row_ == 0 && rowEdges_.size() == table_->columns()) {
            QList<QTextLength> widths;
            int left = 0;
            for (const int edge : rowEdges_) {
                widths.append(QTextLength(QTextLength::FixedLength, double(std::max(edge - left, 0)) / kTwipsPerPixel));
                left = edge;
            }
            QTextTableFormat format = table_->format();
            format.setColumnWidthConstraints(widths);
            table_->setFormat(format);
        }
        rowEnded_ = true;
        markedSinceRow_ = false;
        cellsEnded_ = 0;
        cellsInRow_ = 0;
    }

    // Content after the table goes into the paragraph the document keeps after it.
    void LeaveTable() {
        FlushRun();
        cursor_ = table_->lastCursorPosition();
        cursor_.movePosition(QTextCursor::NextBlock);
        table_ = nullptr;
        paragraphPending_ = false;
        lastTextPara_ = ParaProps();
    }

    // The row's last cell gets no tab: the row ends its paragraph. Empty cells before it keep their tabs.
    void EndRow() {
        const int tabs = std::max(cellsPending_ - 1, 0);
        cellsPending_ = 0;
        if (tabs > 0) AppendText(QString(tabs, u'\t'));
        EndParagraph();
    }

    void EndParagraph() {
        bodyStarted_ = true;
        PlaceInTable(InTable());
        FlushRun();
        if (paragraphPending_) cursor_.insertBlock(BlockFormat(State().para), CharFormat(State().chars));
        SetParagraph(State().para);
        cursor_.setBlockCharFormat(CharFormat(State().chars));
        paragraphPending_ = true;
    }

    void SetParagraph(const ParaProps& props) {
        cursor_.setBlockFormat(BlockFormat(props));
        ApplyBullet(props);
    }

    // Bulleted paragraphs in a row share one list.
    void ApplyBullet(const ParaProps& props) {
        const QTextBlock block = cursor_.block();
        if (!props.bullet) {
            if (QTextList* list = block.textList()) list->remove(block);
            return;
        }
        if (block.textList()) return;
        const QTextBlock previous = block.previous();
        if (previous.isValid() && previous.textList()) {
            previous.textList()->add(block);
            return;
        }
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        list.setIndent(0);
        cursor_.createList(list);
    }

    void FlushRun() {
        if (run_.isEmpty()) return;
        cursor_.insertText(run_, CharFormat(runProps_));
        run_.clear();
    }

    QTextCharFormat CharFormat(const CharProps& props) const {
        QTextCharFormat format;
        const auto font = fonts_.constFind(props.font >= 0 ? props.font : defaultFont_);
        const auto fallback = fonts_.constFind(defaultFont_);
        if (font != fonts_.constEnd() && !font->name.isEmpty()) format.setFontFamilies({font->name});
        else if (fallback != fonts_.constEnd() && !fallback->name.isEmpty()) format.setFontFamilies({fallback->name});
        format.setFontPointSize(props.halfPoints / 2.0);
        format.setFontWeight(props.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(props.italic);
        format.setFontUnderline(props.underline);
        format.setFontStrikeOut(props.strikeOut);
        if (props.colour > 0 && props.colour < colours_.size() && colours_[props.colour].isValid())
            format.setForeground(colours_[props.colour]);
        if (props.background > 0 && props.background < colours_.size() && colours_[props.background].isValid())
            format.setBackground(colours_[props.background]);
        if (!props.fieldInstruction.isEmpty()) format.setProperty(kFieldInstructionProperty, props.fieldInstruction);
        if (!props.link.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(props.link);
        }
        return format;
    }

    static QTextBlockFormat BlockFormat(const ParaProps& props) {
        QTextBlockFormat format;
        format.setAlignment(props.alignment);
        QList<QTextOption::Tab> tabs;
        for (const int twips : props.tabTwips)
            tabs.append(QTextOption::Tab(double(twips) / kTwipsPerPixel, QTextOption::LeftTab));
        format.setTabPositions(tabs);
        if (props.leftIndent) format.setLeftMargin(double(props.leftIndent) / kTwipsPerPixel);
        if (props.rightIndent) format.setRightMargin(double(props.rightIndent) / kTwipsPerPixel);
        if (props.firstIndent) format.setTextIndent(double(props.firstIndent) / kTwipsPerPixel);
        if (props.spaceBefore) format.setTopMargin(double(props.spaceBefore) / kTwipsPerPixel);
        if (props.spaceAfter) format.setBottomMargin(double(props.spaceAfter) / kTwipsPerPixel);
        // \sl: 240ths of a line with \slmult; else twips, at least when positive, exactly when negative.
        if (props.lineSpacing > 0 && props.lineMultiple)
            format.setLineHeight(std::min(props.lineSpacing, kMaxTwips) * 100.0 / 240,
                                 QTextBlockFormat::ProportionalHeight);
        else if (props.lineSpacing > 0)
            format.setLineHeight(double(props.lineSpacing) / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
        else if (props.lineSpacing < 0)
            format.setLineHeight(double(-props.lineSpacing) / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
        return format;
    }

    static int ClampTwips(int value) { return std::clamp(value, -kMaxTwips, kMaxTwips); }

    // A font table entry: the code page its text reads in (0: the document's), and what the entry named.
    struct TableFont {
        QString name;
        int codePage = 0;
        int charset = -1;
        int namedCodePage = 0;
    };

    const QByteArray rtf_;
    RtfTokenizer tokens_;
    QTextCursor cursor_;
    const bool wholeDocument_;
    // Something of the text has come: groups kept after it keep their place in the text.
    bool bodyStarted_ = false;
    QList<QByteArray> preamble_;
    int pictures_ = 0;
    // The text of the field instruction being read.
    QString instruction_;
    // The table being read: the cell content goes into, cells ended since, whether its row ended, the cells the
    // row ended, and the current row's cell edges in twips.
    QTextTable* table_ = nullptr;
    int row_ = 0;
    int column_ = 0;
    int cellsEnded_ = 0;
    bool rowEnded_ = false;
    bool markedSinceRow_ = false;
    int cellsInRow_ = 0;
    QList<int> rowEdges_;
    bool ended_ = false;
    std::vector<GroupState> stack_;
    int overflowDepth_ = 0;
    int unicodeToSkip_ = 0;
    bool paragraphPending_ = false;
    QString run_;
    CharProps runProps_;
    ParaProps lastTextPara_;
    // Bytes of the code page not yet turned into text, and the converters that turn them.
    QByteArray bytes_;
    CodePageDecoder decoder_;
    int documentCodePage_ = 0;
    // Cells ended whose separating tab is still to come.
    int cellsPending_ = 0;
    QHash<int, TableFont> fonts_;
    int defaultFont_ = 0;
    // The font table entry being read.
    int fontNumber_ = 0;
    QString fontName_;
    int entryCharset_ = -1;
    int entryCodePage_ = 0;
    QList<QColor> colours_;
    TableColour colour_;
};

}  // namespace

void ReadRtf(const QByteArray& rtf, QTextDocument& document) {
    document.clear();
    SetSource(document, RtfSource());
    if (!rtf.startsWith("{\\rtf")) {
        document.setPlainText(CodePageDecoder().Decode(kWindowsLatinCodePage, rtf));
        return;
    }
    Reader reader(rtf, QTextCursor(&document), true);
    reader.Run();
    SetSource(document, reader.Source());
}

bool InsertRtf(const QByteArray& rtf, QTextCursor& cursor) {
    if (!rtf.startsWith("{\\rtf")) return false;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    Reader reader(rtf, cursor, false);
    reader.Run();
    cursor = reader.Cursor();
    cursor.endEditBlock();
    return true;
}

}  // namespace richtext
