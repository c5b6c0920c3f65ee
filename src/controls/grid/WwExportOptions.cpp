// The grid export: text, HTML and SYLK documents built from the grid's columns and display texts.
#include "controls/grid/WwExportOptions.h"

#include "controls/edit/WwCheckBox.h"
#include "controls/edit/WwDBComboBox.h"
#include "controls/grid/WwDBGrid.h"
#include "controls/grid/WwMultiSelect.h"
#include "controls/grid/WwProgramName.h"
#include "controls/grid/WwSelectedList.h"
#include "controls/grid/WwURLLink.h"
#include "platform/db/Field.h"
#include "platform/rtl/DurableFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/WholeCharacters.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Ends every text line, HTML line and SYLK record. SylkText also turns this pair inside cell text
// into a space.
const QString kCrLf = QStringLiteral("\r\n");

// One entry per mapped grid column, built by BuildColumns in data-column order, so an entry's
// position in columns_ equals its dataCol. Rejected columns stay in the list with exported false;
// every writer skips them, but group spans, column counts and LastDataColumn still see them.
struct ExportColumn {
    int dataCol = 0;
    TField* field = nullptr;
    // False when the OnExportField handler cleared its accept flag for this column.
    bool exported = false;
    // May hold "~" line breaks, which HTML turns into <BR>, SYLK spreads over title rows, and text
    // writes as spaces.
    QString title;
    // Adjacent columns with the same group name share a title above their own.
    QString group;
    // Width in characters. Fixed-width text pads to it, and SYLK uses it as the column width.
    int displayWidth = 0;
    // The grid's on-screen width in pixels. It scales into the HTML WIDTH attribute and feeds
    // totalWidth_.
    int pixelWidth = 0;
    QString controlKind;
    QString controlParams;
    // Index into sylkFormats_, where 0 is "General". It stays 0 outside SYLK and for columns
    // without a field.
    int sylkFormat = 0;
};

// The low byte is written first, then the middle byte, then the high byte, each as two upper-case
// hex digits. For example, an RGB value of 0x00FF8000 gives "0080FF".
QString ColorToHtmlHex(TColor color) {
    const quint32 rgb = quint32(ColorToRGB(color));
    return QStringLiteral("%1%2%3")
        .arg(rgb & 0xFF, 2, 16, QChar(u'0'))
        .arg((rgb >> 8) & 0xFF, 2, 16, QChar(u'0'))
        .arg((rgb >> 16) & 0xFF, 2, 16, QChar(u'0'))
        .toUpper();
}

// Yields a STYLE attribute carrying the font's name, point size and colour. Bold, italic and the
// other styles are left to HtmlStyleTags.
QString HtmlFontStyleAttribute(const TFont& font) {
    return QStringLiteral("STYLE=\"font-family: ") + font.Name() + u';' + QStringLiteral("font-size: ") +
           QString::number(font.Size()) + QStringLiteral(" pt;") + QStringLiteral("color:#") +
           ColorToHtmlHex(font.Color()) + u';' + u'"';
}

// Italic wraps innermost and strike-out outermost. For example, a bold italic "x" becomes
// "<B><I>x</I></B>".
QString HtmlStyleTags(QString text, const TFont& font) {
    const TFontStyles style = font.Style();
    if (style.Contains(fsItalic)) text = QStringLiteral("<I>") + text + QStringLiteral("</I>");
    if (style.Contains(fsBold)) text = QStringLiteral("<B>") + text + QStringLiteral("</B>");
    if (style.Contains(fsUnderline)) text = QStringLiteral("<U>") + text + QStringLiteral("</U>");
    if (style.Contains(fsStrikeOut)) text = QStringLiteral("<STRIKE>") + text + QStringLiteral("</STRIKE>");
    return text;
}

// Data shown in the page must not be read as markup: a "<" in a cell would otherwise start a tag.
QString HtmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// Compares only what HtmlFontStyleAttribute writes (name, size and colour). Styles are not
// compared because HtmlStyleTags adds them to every cell anyway.
bool SameLook(const TFont& a, const TFont& b) {
    return a.Name() == b.Name() && a.Size() == b.Size() && a.Color() == b.Color();
}

// Left justification and any other value give "left".
QString AlignmentWord(TAlignment alignment) {
    switch (alignment) {
        case taRightJustify: return QStringLiteral("right");
        case taCenter: return QStringLiteral("center");
        default: return QStringLiteral("left");
    }
}

// The letter follows "FG0" in SYLK format records. Anything other than right or centre is "L".
QString AlignmentLetter(TAlignment alignment) {
    switch (alignment) {
        case taRightJustify: return QStringLiteral("R");
        case taCenter: return QStringLiteral("C");
        default: return QStringLiteral("L");
    }
}

// Columns without a field export left-aligned.
TAlignment FieldAlignment(const TField* field) { return field ? field->Alignment() : taLeftJustify; }

// The font is written as "P;F<name>;M<size times 20>". Style letters follow in the fixed order B,
// I, U, S behind one ";S". For example, Arial 10 bold italic gives "P;FArial;M200;SBI".
QString SylkFontDescription(const TFont& font) {
    QString text = QStringLiteral("P;F") + font.Name() + QStringLiteral(";M") + QString::number(font.Size() * 20);
    const TFontStyles style = font.Style();
    bool any = false;
    // The first style letter brings the ";S" prefix, and later letters are appended bare.
    auto add = [&](bool on, QChar letter) {
        if (!on) return;
        text += any ? QString(letter) : QStringLiteral(";S") + letter;
        any = true;
    };
    add(style.Contains(fsBold), u'B');
    add(style.Contains(fsItalic), u'I');
    add(style.Contains(fsUnderline), u'U');
    add(style.Contains(fsStrikeOut), u'S');
    return text;
}

// Makes display text fit a quoted SYLK cell value. Only the CR LF pair becomes a space; a lone
// line feed stays as it is.
QString SylkText(QString text) {
    text.replace(u';', QStringLiteral(";;"));
    text.replace(kCrLf, QStringLiteral(" "));
    // The cut keeps whole characters, and never half of a doubled ";", which would end the record's field.
    text = rtl::LeftWholeCharacters(text, 255);
    // Each original ";" became ";;", so an intact text ends in an even run. An odd run means the
    // cut split a pair. For example, 254 characters followed by ";;" is cut to one ";", and the
    // chop leaves 254.
    qsizetype semicolons = 0;
    while (semicolons < text.size() && text[text.size() - 1 - semicolons] == u';') ++semicolons;
    if (semicolons % 2 != 0) text.chop(1);
    return text;
}

}  // namespace

namespace controls {

// One export's working state over the grid.
class GridExport {
public:
    // The object keeps references to the options, the grid and its data link, so it must not
    // outlive them. Run appends to columns_ and text_, so one object serves one Run.
    GridExport(TwwExportOptions& options, TwwCustomDBGrid& grid) : o_(options), grid_(grid), link_(grid.DataLink()) {}

    QString Run();

private:
    // Tests one flag of the options' save set.
    bool Has(TwwExportSaveOption option) const { return o_.Options.Contains(option); }
    // With esoShowRecordNo, a leading "#" column shifts every data column one place to the right.
    int RecordNoColumns() const { return Has(esoShowRecordNo) ? 1 : 0; }
    // Room for the two quotes that QuoteText adds when esoDblQuoteFields is set.
    int QuoteAllowance() const { return Has(esoDblQuoteFields) ? 2 : 0; }
    // An empty delimiter selects fixed-width text, with values padded to column widths and
    // separated by spaces.
    bool Fixed() const { return o_.Delimiter.isEmpty(); }
    // Compares against the last built column, exported or not.
    bool LastDataColumn(const ExportColumn& column) const { return column.dataCol == int(columns_.size()) - 1; }
    // The grid's display text for this column in the dataset's current record. WalkRecords
    // positions that record before each Record call.
    QString CellText(const ExportColumn& column) { return grid_.GetCellText(column.dataCol); }

    void BuildColumns();
    // How a title or a cell looks.
    struct TitleLook {
        TFont font;
        TAlignment alignment = taLeftJustify;
        TBrush brush;
    };
    // The title font, alignment and colour, as the grid's title event leaves them with esoDynamicColors.
    TitleLook TitleLookOf(const ExportColumn& column);
    // A data cell's font and colour, as the grid's cell-colour event leaves them with esoDynamicColors.
    TitleLook CellLookOf(const ExportColumn& column);
    // One past the last column of the group that starts at index.
    std::size_t GroupEnd(std::size_t index) const;
    // Escaping comes first so that the <BR> put in for each "~" stays markup.
    static QString HtmlTitle(const QString& title) { return HtmlEscaped(title).replace(u'~', QStringLiteral("<BR>")); }
    // The line-th "~"-part of a title with every ";" doubled.
    static QString SylkTitlePart(const QString& title, int line) {
        // A title with fewer parts gives an empty string for the missing lines, and SylkHeader
        // writes no cell text for those.
        return title.section(u'~', line - 1, line - 1).replace(u';', QStringLiteral(";;"));
    }
    // A link cell's "text#address" value as a link; a bare e-mail address shown as itself gets "MailTo:".
    QString HtmlLink(const QString& value) const;
    // The edit control a "CustomEdit" column names; null for other columns and a control not found.
    TControl* CustomControl(const ExportColumn& column) const;
    // A check box or a combo box in HTML for the column's custom control; empty for other columns.
    QString ControlHtml(const ExportColumn& column, const QString& text);
    // An integer cell: a custom control's column gives the number, or with esoAddControls what the user reads.
    QString SylkIntegerValue(const ExportColumn& column);
    // A column title on one line.
    static QString TitleText(const ExportColumn& column) { return QString(column.title).replace(u'~', u' '); }
    // Builds one text line for the header or a record. valueOf supplies each exported column's
    // already quoted value.
    QString TextLine(const QString& recordNo, const std::function<QString(const ExportColumn&)>& valueOf, bool header);
    QString TextHeader();
    QString TextRecord();
    QString HtmlHeader();
    QString HtmlRecord();
    QString SylkHeader();
    QString SylkRecord();
    int SylkFontIndex(const TFont& font);
    // Produces the current record in the export type's format and counts it in recordsWritten_.
    QString Record();
    // Visits the records to export, counter from 1.
    void WalkRecords();

    // The options are read throughout, including ExportType, Options, Delimiter, the event
    // handlers and Selection.
    TwwExportOptions& o_;
    TwwCustomDBGrid& grid_;
    TwwGridDataLink& link_;
    std::vector<ExportColumn> columns_;
    // Distinct SYLK number formats. SylkHeader writes them as P;P records in list order, so a
    // column's sylkFormat is also its format's position among those records.
    QStringList sylkFormats_;
    // Distinct SYLK font descriptions, gathered while the header and the records are written. Run
    // inserts them as P;F records before the B record once all are known.
    QStringList sylkFonts_;
    // The sum of pixelWidth + 5 over exported columns. HtmlRecord scales widths to
    // OutputWidthinTwips with it.
    int totalWidth_ = 0;
    // The current record's number, counted from 1. It drives record numbers, stripes, SYLK rows
    // and combo box names.
    int counter_ = 0;
    // Counts Record calls; Run turns this count into the SYLK B record's row count.
    int recordsWritten_ = 0;
    QString text_;
};

// Gathers each mapped column's title, widths, control info and SYLK format before any output,
// because every writer reads columns_. The title comes from the field, through DisplayLabel and
// DisplayWidth, when the grid uses TFields or the column's Selected line is missing or empty.
// Otherwise the title, group and width come from parts of that line.
void GridExport::BuildColumns() {
    const bool useTFields = grid_.UseTFields();
    sylkFormats_ = QStringList{QStringLiteral("General")};
    for (int i = 0; i < link_.MappedCount(); ++i) {
        ExportColumn column;
        column.dataCol = i;
        column.field = grid_.GetColumnField(i);
        bool accept = true;
        // The handler may reject the column by clearing accept. It is still added below with
        // exported false.
        if (o_.OnExportField) o_.OnExportField(&grid_, column.field, accept);
        column.exported = accept;
        const QString line = !useTFields && i < grid_.Selected().Count() ? grid_.Selected().Strings(i) : QString();
        if (useTFields || line.isEmpty()) {
            column.title = column.field ? column.field->DisplayLabel() : QString();
            column.displayWidth = column.field ? column.field->DisplayWidth() : 0;
        } else {
            column.title = controls::SelectedLinePart(line, controls::SelectedPart::Title);
            column.group = controls::SelectedLinePart(line, controls::SelectedPart::Group);
            column.displayWidth = controls::SelectedLinePart(line, controls::SelectedPart::Width).toInt();
        }
        // The grid's columns are offset by IndicatorOffset, so data column i is read from grid
        // column i plus that offset.
        column.pixelWidth = grid_.ColWidths(i + grid_.IndicatorOffset());
        if (column.field) grid_.GetControlInfo(column.field->FieldName(), column.controlKind, column.controlParams);
        // For example, two accepted columns of 100 and 60 pixels add 105 + 65 = 170.
        if (accept) totalWidth_ += column.pixelWidth + 5;
        if (o_.ExportType == wwgetSYLK && column.field) {
            QString format;
            switch (column.field->DataType()) {
                // The ";" between the currency format's positive and negative parts is written
                // doubled, the way SylkText doubles a ";" in cell text.
                case ftCurrency: format = QStringLiteral("\"$\"#,##0.00_);;[Red]\\(\"$\"#,##0.00\\)"); break;
                case ftDate: format = QStringLiteral("m/d/yyyy"); break;
                case ftTime: format = QStringLiteral("h:mm\\ AM/PM"); break;
                case ftDateTime: format = QStringLiteral("m/d/yyyy\\ h:mm\\ AM/PM"); break;
                default: format = QStringLiteral("General");
            }
            // The handler may replace the format chosen from the data type.
            if (o_.OnExportSYLKFormat) o_.OnExportSYLKFormat(&grid_, column.field, format);
            // Equal formats share one entry. For example, two currency columns and a date column
            // give General, currency and m/d/yyyy, with sylkFormat values 1, 1 and 2.
            if (!sylkFormats_.contains(format)) sylkFormats_ << format;
            column.sylkFormat = int(sylkFormats_.indexOf(format));
        }
        columns_.push_back(column);
    }
}

// Starts from the grid's title font, title alignment and TitleColor. Only with esoDynamicColors
// and a field does DoCalcTitleAttributes get to change all three.
GridExport::TitleLook GridExport::TitleLookOf(const ExportColumn& column) {
    TitleLook look;
    look.font.Assign(grid_.TitleFont());
    look.alignment = grid_.TitleAlignment();
    look.brush.Color = grid_.TitleColor;
    if (Has(esoDynamicColors) && column.field)
        grid_.DoCalcTitleAttributes(column.field->FieldName(), look.font, look.alignment, look.brush);
    return look;
}

// Reads counter_, so it must run while the current record's number is set.
GridExport::TitleLook GridExport::CellLookOf(const ExportColumn& column) {
    TitleLook look;
    look.font.Assign(grid_.Font());
    look.brush.Color = grid_.Color();
    // Every second record takes the grid's stripe colour, as the grid paints it; clNone means no stripes.
    const TColor stripe = grid_.PaintOptions.AlternatingRowColor();
    // Records 2, 4, 6 and so on take the stripe colour; record 1 keeps the grid colour.
    if (Has(esoShowAlternating) && counter_ % 2 == 0 && stripe != clNone) look.brush.Color = stripe;
    if (Has(esoDynamicColors) && column.field)
        grid_.DoCalcCellColors(column.field, TGridDrawState(), false, look.font, look.brush);
    return look;
}

// Equal neighbouring group names extend the run. For example, groups "", "A", "A", "B" give
// GroupEnd(1) = 3. It is only called for a non-empty group.
std::size_t GridExport::GroupEnd(std::size_t index) const {
    std::size_t end = index + 1;
    while (end < columns_.size() && columns_[end].group == columns_[index].group) ++end;
    return end;
}

// SplitURLLink separates the shown text from the address. Both parts are escaped, so a quote in
// the address cannot end the href attribute.
QString GridExport::HtmlLink(const QString& value) const {
    QString text;
    QString link;
    grid_.SplitURLLink(value, text, link);
    if (link == text) link = controls::WithMailScheme(link);
    return QStringLiteral("<A href=\"") + HtmlEscaped(link) + QStringLiteral("\">") + HtmlEscaped(text) +
           QStringLiteral("</A>");
}

TControl* GridExport::CustomControl(const ExportColumn& column) const {
    // The control kind is compared without regard to case. The first ";"-part of the column's
    // control parameters names the control.
    if (column.controlKind.compare(QLatin1String("CustomEdit"), Qt::CaseInsensitive) != 0) return nullptr;
    return grid_.FindEditControl(column.controlParams.section(u';', 0, 0));
}

// Only a check box or a combo box gives markup. Any other control type, or no control at all,
// gives an empty string, which HtmlRecord takes as "use the plain text".
QString GridExport::ControlHtml(const ExportColumn& column, const QString& text) {
    TControl* control = CustomControl(column);
    // The box is checked when the cell text equals the box's ValueChecked, ignoring case.
    if (auto* box = dynamic_cast<TwwCheckBox*>(control))
        return text.compare(box->ValueChecked(), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("<input align=\"middle\" type=\"checkbox\" checked >")
                   : QStringLiteral("<INPUT ALIGN=\"middle\" TYPE=\"checkbox\" >");
    auto* combo = dynamic_cast<TwwDBCustomComboBox*>(control);
    if (!combo) return {};
    // The name carries counter_, so the lists of different records get different names.
    QString html = QStringLiteral("<Select Name=\"wwCombo%1\">").arg(counter_) + kCrLf;
    const TStrings& items = combo->Items();
    for (int i = 0; i < items.Count(); ++i) {
        const QString item = items[i];
        // With MapList, an item holding a tab is split into the shown text before the first tab
        // and the value after it. Other items use their whole text for both.
        const bool mapped = combo->MapList() && item.contains(u'\t');
        const QString display = mapped ? item.section(u'\t', 0, 0) : item;
        const QString value = mapped ? item.section(u'\t', 1) : item;
        html += QStringLiteral("<Option Value=\"") + HtmlEscaped(value) + u'"' +
                (text.compare(display, Qt::CaseInsensitive) == 0 ? QStringLiteral(" selected") : QString()) + u'>' +
                HtmlEscaped(display) + kCrLf;
    }
    return html + QStringLiteral("</Select>") + kCrLf;
}

// ---- text

QString GridExport::TextLine(const QString& recordNo, const std::function<QString(const ExportColumn&)>& valueOf,
                             bool header) {
    // Builds one line. Fixed width pads every exported value to its column's width; otherwise the
    // values are joined with the delimiter. Every line ends in CR LF.
    QString line;
    // In fixed width, the number is right-aligned in 8 characters and followed by a space. For
    // example, "7" becomes "       7 ".
    if (Has(esoShowRecordNo)) line += Fixed() ? QStringLiteral("%1 ").arg(recordNo, 8) : recordNo + o_.Delimiter;
    for (const ExportColumn& column : columns_) {
        if (!column.exported) continue;
        const QString value = valueOf(column);
        if (Fixed()) {
            // Records keep room for the title too; a longer value is written whole.
            int width = column.displayWidth + QuoteAllowance();
            if (!header) width = std::max(width, int(TitleText(column).size()) + QuoteAllowance());
            const bool right = FieldAlignment(column.field) != taLeftJustify;
            // A negative width pads on the right, which left-aligns the value. Right and centre
            // alignment both pad on the left.
            line += QStringLiteral("%1").arg(value, right ? width : -width);
            if (!LastDataColumn(column)) line += u' ';
        } else {
            line += value;
            if (!LastDataColumn(column)) line += o_.Delimiter;
        }
    }
    return line + kCrLf;
}

// Builds the title line; each exported column's title has its "~" turned into spaces and goes
// through QuoteText.
QString GridExport::TextHeader() {
    // The fixed-width heading's "#" goes unquoted.
    const QString recordNo = Fixed() ? QStringLiteral("#") : o_.QuoteText(QStringLiteral("#"));
    return TextLine(
        recordNo, [&](const ExportColumn& column) { return o_.QuoteText(TitleText(column)); }, true);
}

// Numbers the line with counter_. Both the number and each display text go through QuoteText.
QString GridExport::TextRecord() {
    return TextLine(
        o_.QuoteText(QString::number(counter_)),
        [&](const ExportColumn& column) { return o_.QuoteText(CellText(column)); }, false);
}

// ---- HTML

QString GridExport::HtmlHeader() {
    // Builds the document up to and including <TBODY>: the table start, an optional title row, one
    // or two heading rows, and an optional footer.
    TFont& titleFont = grid_.TitleFont();
    const QString titleColor = ColorToHtmlHex(grid_.TitleColor);
    QString html =
        QStringLiteral("<HTML>\r\n<HEAD>\r\n") + QStringLiteral("<TITLE>") + HtmlEscaped(o_.EffectiveFileName()) +
        QStringLiteral("</TITLE>") + kCrLf + QStringLiteral("</HEAD>") + kCrLf + QStringLiteral("<BODY>") + kCrLf +
        QStringLiteral("<TABLE ALIGN=Center BORDER=\"") + QString::number(o_.HTMLBorderWidth) +
        QStringLiteral("\" CELLPADDING=\"1\" CELLSPACING=\"0\"") +
        (grid_.layoutDirection() == Qt::RightToLeft ? QStringLiteral(" dir=\"RTL\"") : QStringLiteral(" dir=\"LTR\""));
    // With esoTransparentGrid the table carries no BGCOLOR, so the grid colour is not painted.
    html += Has(esoTransparentGrid) ? QStringLiteral(">")
                                    : QStringLiteral(" BGCOLOR=#") + ColorToHtmlHex(grid_.Color()) + u'>';
    html += kCrLf + QStringLiteral("<THEAD>") + kCrLf;
    // The title row needs both esoShowHeader and esoShowTitle. Its colspan counts the built
    // columns plus the record-number column.
    if (Has(esoShowHeader) && Has(esoShowTitle))
        html += QStringLiteral("<TR ") + HtmlFontStyleAttribute(titleFont) + QStringLiteral(" BGCOLOR=#") + titleColor +
                u'>' + kCrLf + QStringLiteral("<TH colspan=\"") + QString::number(columns_.size() + RecordNoColumns()) +
                QStringLiteral("\" scope=\"colgroup\">") + HtmlEscaped(o_.TitleName) + QStringLiteral("</TH>") + kCrLf +
                QStringLiteral("</TR>") + kCrLf;
    if (Has(esoShowHeader)) {
        html += QStringLiteral("<TR ") + HtmlFontStyleAttribute(titleFont) + QStringLiteral(" ALIGN=") +
                AlignmentWord(grid_.TitleAlignment()) + u'>' + kCrLf;
        // The "#" cell spans both heading rows.
        if (Has(esoShowRecordNo))
            html += QStringLiteral("<TD ALIGN=\"CENTER\" ") + HtmlFontStyleAttribute(titleFont) +
                    QStringLiteral(" SCOPE=\"col\" bgcolor=#") + titleColor + QStringLiteral(" RowSpan=\"2\">") +
                    HtmlStyleTags(QStringLiteral("#"), titleFont) + QStringLiteral("</TD>") + kCrLf;
        bool grouped = false;
        // The index is advanced by hand because a group jumps straight to GroupEnd.
        for (std::size_t i = 0; i < columns_.size();) {
            const ExportColumn& column = columns_[i];
            // The look for the heading row's cells, each written with its own font, alignment and
            // colour.
            const TitleLook look = TitleLookOf(column);
            const QString fontPart =
                SameLook(look.font, titleFont) ? QString() : u' ' + HtmlFontStyleAttribute(look.font);
            if (!column.group.isEmpty()) {
                const std::size_t end = GroupEnd(i);
                const int exported = int(std::count_if(columns_.begin() + i, columns_.begin() + end,
                                                       [](const ExportColumn& c) { return c.exported; }));
                // A group whose columns are all rejected writes no cell. Otherwise the group's
                // name spans its exported members. For example, a group of three with one rejected
                // column gets ColSpan 2, coloured from the group's first column.
                if (exported > 0) {
                    grouped = true;
                    html += QStringLiteral("<TD") + fontPart + QStringLiteral(" SCOPE=\"col\" bgcolor=#") +
                            ColorToHtmlHex(look.brush.Color) + QStringLiteral(" ALIGN=CENTER ColSpan=\"") +
                            QString::number(exported) + QStringLiteral("\">") +
                            HtmlStyleTags(HtmlTitle(column.group), look.font) + QStringLiteral("</TD>") + kCrLf;
                }
                i = end;
                continue;
            }
            // Ungrouped titles span two rows, so they sit beside both the group name and the
            // grouped titles below it.
            if (column.exported)
                html += QStringLiteral("<TD") + fontPart + QStringLiteral(" ALIGN=\"") + AlignmentWord(look.alignment) +
                        QStringLiteral("\" SCOPE=\"col\" bgcolor=#") + ColorToHtmlHex(look.brush.Color) +
                        QStringLiteral(" RowSpan=\"2\">") + HtmlStyleTags(HtmlTitle(column.title), look.font) +
                        QStringLiteral("</TD>") + kCrLf;
            ++i;
        }
        html += QStringLiteral("</TR>") + kCrLf;
        // The second heading row holds only the grouped columns' own titles, under their group
        // cell.
        if (grouped) {
            html += QStringLiteral("<TR ") + HtmlFontStyleAttribute(titleFont) + QStringLiteral(" ALIGN=") +
                    AlignmentWord(grid_.TitleAlignment()) + u'>' + kCrLf;
            for (const ExportColumn& column : columns_) {
                if (!column.exported || column.group.isEmpty()) continue;
                const TitleLook look = TitleLookOf(column);
                const QString fontPart =
                    SameLook(look.font, titleFont) ? QString() : u' ' + HtmlFontStyleAttribute(look.font);
                html += QStringLiteral("<TD") + fontPart + QStringLiteral(" ALIGN=\"") + AlignmentWord(look.alignment) +
                        QStringLiteral("\" SCOPE=\"col\" bgcolor=#") + ColorToHtmlHex(look.brush.Color) +
                        QStringLiteral(" >") + HtmlStyleTags(HtmlTitle(column.title), look.font) +
                        QStringLiteral("</TD>") + kCrLf;
            }
            html += QStringLiteral("</TR>") + kCrLf;
        } else {
            // The cells above still claim RowSpan 2, so the second row is written even when it is
            // empty.
            html += QStringLiteral("<TR></TR>") + kCrLf;
        }
    }
    html += QStringLiteral("</THEAD>") + kCrLf;
    // The footer needs both the export flag and the grid's own dgShowFooter option.
    if (Has(esoShowFooter) && grid_.Options().Contains(dgShowFooter)) {
        html += QStringLiteral("<TFOOT ") + HtmlFontStyleAttribute(titleFont) + QStringLiteral(" BGCOLOR=#") +
                ColorToHtmlHex(grid_.FooterColor) + u'>' + kCrLf;
        if (Has(esoShowRecordNo)) html += QStringLiteral("<TD>&nbsp;</TD>") + kCrLf;
        for (const ExportColumn& column : columns_) {
            if (!column.exported) continue;
            // A column beyond the grid's Columns list has no footer value and gets a blank cell.
            const QString value =
                column.dataCol < int(grid_.Columns().size()) ? grid_.Columns()[column.dataCol]->FooterValue : QString();
            if (value.isEmpty()) html += QStringLiteral("<TD>&nbsp;</TD>") + kCrLf;
            else
                html += QStringLiteral("<TD ALIGN=") + AlignmentWord(FieldAlignment(column.field)) + u' ' +
                        HtmlFontStyleAttribute(grid_.Font()) + QStringLiteral(" BGCOLOR=#") +
                        ColorToHtmlHex(grid_.FooterCellColor) + u'>' + HtmlEscaped(value) + QStringLiteral("</TD>") +
                        kCrLf;
        }
        html += QStringLiteral("</TFOOT>") + kCrLf;
    }
    return html + QStringLiteral("<TBODY>") + kCrLf;
}

// Writes one table row for the current record. Cell attributes appear only where they differ from
// the row's grid font and the table's grid colour.
QString GridExport::HtmlRecord() {
    const TFont& gridFont = grid_.Font();
    QString html = QStringLiteral("<TR VALIGN=\"TOP\" ") + HtmlFontStyleAttribute(gridFont) + u'>' + kCrLf;
    if (Has(esoShowRecordNo))
        html += QStringLiteral("<TD WIDTH=\"0*\" NOWRAP ALIGN=\"right\" scope=\"row\" ") +
                HtmlFontStyleAttribute(grid_.TitleFont()) + QStringLiteral(" BGCOLOR=#") +
                ColorToHtmlHex(grid_.TitleColor) + u'>' + QString::number(counter_) + QStringLiteral("</TD>") + kCrLf;
    double factor = 1;
    // Scales pixel widths so the row fills OutputWidthinTwips, with 1440 twips to an inch. For
    // example, 960 pixels at 96 pixels per inch is 14400 twips; an output width of 7200 gives a
    // factor of 0.5, so a 100-pixel column gets WIDTH 50.
    if (o_.OutputWidthinTwips != 0 && totalWidth_ > 0)
        factor = o_.OutputWidthinTwips / (double(totalWidth_) / Screen->PixelsPerInch() * 1440);
    for (const ExportColumn& column : columns_) {
        if (!column.exported) continue;
        // Trailing spaces are removed before the check box and combo box comparisons and before
        // display.
        QString text = CellText(column);
        while (text.endsWith(u' ')) text.chop(1);
        const bool checkBox = column.controlKind.compare(QLatin1String("CheckBox"), Qt::CaseInsensitive) == 0;
        if (Has(esoAddControls) && checkBox) {
            // A CheckBox column is checked when the text equals the first ";"-part of its control
            // parameters. Unlike ControlHtml, this comparison respects case.
            text = text == column.controlParams.section(u';', 0, 0)
                       ? QStringLiteral("<input align=\"middle\" type=\"checkbox\" checked >")
                       : QStringLiteral("<INPUT ALIGN=\"middle\" TYPE=\"checkbox\" >");
        } else if (const QString control = Has(esoAddControls) ? ControlHtml(column, text) : QString();
                   !control.isEmpty()) {
            text = control;
        } else if (Has(esoEmbedURL) && column.field &&
                   column.controlKind.compare(QLatin1String("URL-Link"), Qt::CaseInsensitive) == 0) {
            text = HtmlLink(column.field->AsString());
        } else {
            // Escaping comes first, then CR LF pairs become one <BR> each, and only then lone line
            // feeds. An empty result becomes a non-breaking space.
            text = HtmlEscaped(text);
            text.replace(kCrLf, QStringLiteral("<BR>"));
            text.replace(u'\n', QStringLiteral("<BR>"));
            if (text.isEmpty()) text = QStringLiteral("&nbsp;");
        }
        const TitleLook look = CellLookOf(column);
        const TFont& font = look.font;
        const TBrush& brush = look.brush;
        html += QStringLiteral("<TD NOWRAP");
        // Check box cells carry no ALIGN attribute.
        if (!checkBox) html += QStringLiteral(" ALIGN=\"") + AlignmentWord(FieldAlignment(column.field)) + u'"';
        if (!SameLook(font, gridFont)) html += u' ' + HtmlFontStyleAttribute(font);
        if (brush.Color != grid_.Color()) html += QStringLiteral(" BGCOLOR=#") + ColorToHtmlHex(brush.Color);
        // With esoBestColFit the width is left to the browser; otherwise the scaled pixel width is
        // written.
        if (Has(esoBestColFit)) html += QStringLiteral(" WIDTH=\"0*\" SCOPE=\"row\">");
        else
            html += QStringLiteral(" WIDTH=\"") + QString::number(int(column.pixelWidth * factor)) +
                    QStringLiteral("\" SCOPE=\"row\">");
        html += HtmlStyleTags(text, font) + QStringLiteral("</TD>") + kCrLf;
    }
    return html + QStringLiteral("</TR>") + kCrLf;
}

// ---- SYLK

int GridExport::SylkFontIndex(const TFont& font) {
    // Adds the description the first time it appears. The returned index is the font's position
    // among the P;F records that Run inserts.
    const QString description = SylkFontDescription(font);
    if (!sylkFonts_.contains(description)) sylkFonts_ << description;
    return int(sylkFonts_.indexOf(description));
}

// Writes the SYLK start, formats, column widths and title rows. The B record holds a "B;Y;"
// placeholder that Run fills in. Registering the title font and then the grid font makes them
// indices 0 and 1, or both 0 when they share a description, which the record-number cells rely on.
QString GridExport::SylkHeader() {
    SylkFontIndex(grid_.TitleFont());
    SylkFontIndex(grid_.Font());
    QString sylk = QStringLiteral("ID;PW2W 3000;N;E") + kCrLf;
    for (const QString& format : sylkFormats_) sylk += QStringLiteral("P;P") + format + kCrLf;
    // X gives the count of built columns plus the record-number column.
    sylk += QStringLiteral("B;Y;X") + QString::number(columns_.size() + RecordNoColumns()) + kCrLf;
    sylk += QStringLiteral("F;G;M255") + kCrLf;
    // The record-number column is given a width of 10.
    if (Has(esoShowRecordNo)) sylk += QStringLiteral("F;W1 1 10") + kCrLf;
    // x is the 1-based SYLK column of the next exported column. It runs only over exported
    // columns.
    int x = 1 + RecordNoColumns();
    for (const ExportColumn& column : columns_) {
        if (!column.exported) continue;
        // With esoBestColFit the field's DisplayWidth is used even when the Selected line gave
        // another width.
        const int width = Has(esoBestColFit) && column.field ? column.field->DisplayWidth() : column.displayWidth;
        sylk += QStringLiteral("F;W%1 %1 %2").arg(x).arg(width) + kCrLf;
        ++x;
    }
    if (Has(esoShowHeader)) {
        // Each title line t becomes SYLK row t. The "#" text is only on row 1.
        const int lines = grid_.TitleLines();
        // Grouped columns give the first half of the title lines to the group's name, the rest to their titles.
        const int groupLines = lines / 2;
        for (int t = 1; t <= lines; ++t) {
            if (Has(esoShowRecordNo))
                sylk +=
                    t == 1 ? QString(QStringLiteral("F;SLRTM0;FG0C;Y1;X1") + kCrLf + QStringLiteral("C;K\"#\"") + kCrLf)
                           : QString(QStringLiteral("F;SLRBM0;FG0C;Y%1;X1").arg(t) + kCrLf);
            x = 1 + RecordNoColumns();
            for (std::size_t i = 0; i < columns_.size(); ++i) {
                const ExportColumn& column = columns_[i];
                if (!column.exported) continue;
                const bool grouped = !column.group.isEmpty() && groupLines > 0;
                if (grouped && t <= groupLines) {
                    // The group's cell stands at its first exported column.
                    std::size_t start = i;
                    while (start > 0 && columns_[start - 1].group == column.group) --start;
                    const bool first = std::none_of(columns_.begin() + start, columns_.begin() + i,
                                                    [](const ExportColumn& c) { return c.exported; });
                    const QString part = SylkTitlePart(column.group, t);
                    // On row 1 the group's first exported column takes its first name part with a
                    // left border; the group's other exported columns get an empty cell.
                    if (t == 1) {
                        if (first)
                            sylk += QStringLiteral("F;SLTM0;FG0C;Y1;X%1").arg(x) + kCrLf + QStringLiteral("C;K\"") +
                                    part + u'"' + kCrLf;
                        else
                            sylk += QStringLiteral("F;STM0;FG0C;X%1").arg(column.dataCol + RecordNoColumns() + 1) +
                                    kCrLf + QStringLiteral("C;K\"\"") + kCrLf;
                    } else if (first || t == groupLines) {
                        sylk += QStringLiteral("F;S") + (first ? QStringLiteral("L") : QString()) +
                                (t == groupLines ? QStringLiteral("B") : QString()) +
                                QStringLiteral("M0;FG0C;Y%1;X%2").arg(t).arg(x) + kCrLf;
                        if (first && !part.isEmpty()) sylk += QStringLiteral("C;K\"") + part + u'"' + kCrLf;
                    }
                    ++x;
                    continue;
                }
                // An ungrouped column's title starts on line 1, a grouped one's after the group's lines.
                const int line = grouped ? t - groupLines : t;
                const int lastLine = grouped ? lines - groupLines : lines;
                const TitleLook look = TitleLookOf(column);
                sylk += QStringLiteral("F;SLR") + (line == 1 ? QStringLiteral("T") : QString()) +
                        (line == lastLine ? QStringLiteral("B") : QString()) + u'M' +
                        QString::number(SylkFontIndex(look.font)) + QStringLiteral(";FG0") +
                        AlignmentLetter(look.alignment) + QStringLiteral(";Y%1;X%2").arg(t).arg(x) + kCrLf;
                const QString part = SylkTitlePart(column.title, line);
                if (!part.isEmpty()) sylk += QStringLiteral("C;K\"") + part + u'"' + kCrLf;
                ++x;
            }
        }
    }
    // The header ends with an empty line before the records.
    return sylk + kCrLf;
}

QString GridExport::SylkRecord() {
    // Records follow the title rows. For example, with 2 title lines, record 1 goes on row 3.
    const int y = counter_ + (Has(esoShowHeader) ? grid_.TitleLines() : 0);
    QString sylk;
    const TFont& gridFont = grid_.Font();
    if (Has(esoShowRecordNo)) {
        const TFont& titleFont = grid_.TitleFont();
        // The compared properties are exactly those in a SYLK font description. When they match,
        // both fonts share index 0; otherwise index 1 is the grid font. Either way the number is
        // written in the grid font.
        const bool same = titleFont.Name() == gridFont.Name() && titleFont.Size() == gridFont.Size() &&
                          titleFont.Style() == gridFont.Style();
        sylk += QStringLiteral("F;SLRTBM%1;FG0L;Y%2;X1").arg(same ? 0 : 1).arg(y) + kCrLf +
                QStringLiteral("C;K%1").arg(counter_) + kCrLf;
    }
    int x = 1 + RecordNoColumns();
    for (const ExportColumn& column : columns_) {
        if (!column.exported) continue;
        // Each cell's font, which may be changed by the cell-colour event, is registered here. New
        // fonts join sylkFonts_ on their first use.
        const int fontIndex = SylkFontIndex(CellLookOf(column).font);
        const TFieldType type = column.field ? column.field->DataType() : ftUnknown;
        // Number, currency, date and time cells take the column's picture format; other cells take
        // none.
        const bool formatted =
            type == ftFloat || type == ftCurrency || type == ftDate || type == ftTime || type == ftDateTime;
        sylk += (formatted ? QStringLiteral("F;P%1;SLTRBM").arg(column.sylkFormat) : QStringLiteral("F;SLTRBM")) +
                QString::number(fontIndex) + QStringLiteral(";FG0") + AlignmentLetter(FieldAlignment(column.field)) +
                QStringLiteral(";Y%1;X%2").arg(y).arg(x) + kCrLf;
        QString value;
        TField* field = column.field;
        // Writes SYLK numbers with "." whatever the locale's decimal separator. For example, "3,5"
        // becomes "3.5".
        auto pointDecimal = [](QString text) {
            if (FormatSettings.DecimalSeparator != u'.') text.replace(FormatSettings.DecimalSeparator, u'.');
            return text;
        };
        // A missing field or a null value gives an empty quoted string.
        if (!field || field->IsNull()) {
            value = QStringLiteral("\"\"");
        } else {
            switch (type) {
                case ftSmallint:
                case ftInteger:
                case ftWord: value = SylkIntegerValue(column); break;
                case ftBoolean:
                    value = field->AsBoolean() ? QStringLiteral("\"TRUE\"") : QStringLiteral("\"FALSE\"");
                    break;
                case ftFloat:
                case ftCurrency:
                case ftDateTime: value = pointDecimal(FloatToStr(field->AsFloat())); break;
                // Only the fraction of the day is kept. For example, 45000.75 gives 0.75.
                case ftTime: {
                    const double time = field->AsDateTime();
                    value = pointDecimal(FloatToStr(time - std::trunc(time)));
                    break;
                }
                // Only the whole day count is kept. For example, 45000.75 gives 45000.
                case ftDate: value = QString::number(qint64(std::trunc(double(field->AsDateTime())))); break;
                // Other types write the grid's display text, quoted and made safe by SylkText.
                default: value = u'"' + SylkText(CellText(column)) + u'"';
            }
        }
        sylk += QStringLiteral("C;K") + value + kCrLf;
        ++x;
    }
    return sylk;
}

// Only called for a column with a field. A column that is not a CustomEdit writes its display text
// unquoted, as a number.
QString GridExport::SylkIntegerValue(const ExportColumn& column) {
    if (column.controlKind.compare(QLatin1String("CustomEdit"), Qt::CaseInsensitive) != 0)
        return SylkText(CellText(column));
    TControl* control = CustomControl(column);
    if (Has(esoAddControls)) {
        // A mapped combo shows words rather than the stored number, so its display text is written
        // quoted.
        if (auto* combo = dynamic_cast<TwwDBCustomComboBox*>(control); combo && combo->MapList())
            return u'"' + SylkText(CellText(column)) + u'"';
        if (auto* box = dynamic_cast<TwwCheckBox*>(control))
            return u'"' + (column.field->AsInteger() == 1 ? box->DisplayValueChecked : box->DisplayValueUnchecked) +
                   u'"';
    }
    return QString::number(column.field->AsInteger());
}

// ---- the run

QString GridExport::Record() {
    // Counted even for a type that writes nothing, so the SYLK row count in Run matches the calls
    // made.
    ++recordsWritten_;
    switch (o_.ExportType) {
        case wwgetTxt: return TextRecord();
        case wwgetHTML: return HtmlRecord();
        case wwgetSYLK: return SylkRecord();
        default: return {};
    }
}

// Moves the dataset's cursor, which ExportText puts back afterwards. With esoSaveSelectedOnly, the
// selection's bookmarks are visited in the order SortSelectedList leaves them; otherwise every
// record from First to Eof is visited.
void GridExport::WalkRecords() {
    TDataSet* dataSet = link_.DataSet();
    if (Has(esoSaveSelectedOnly)) {
        controls::GridMultiSelection* selection = o_.Selection;
        if (selection) selection->SortSelectedList();
        // HTML reports an empty selection with a single spanning row. Other types write no records
        // at all.
        if ((!selection || selection->SelectedList().empty()) && o_.ExportType == wwgetHTML) {
            text_ += QStringLiteral("<TR BGCOLOR=#") + ColorToHtmlHex(grid_.TitleColor) +
                     QStringLiteral("><TH colspan=") + QString::number(columns_.size() + RecordNoColumns()) +
                     QStringLiteral(" scope=colgroup>No Records Selected</TH></TR>") + kCrLf;
            return;
        }
        if (!selection) return;
        for (const TBookmark& mark : selection->SelectedList()) {
            ++counter_;
            dataSet->GotoBookmark(mark);
            text_ += Record();
        }
        return;
    }
    dataSet->First();
    while (!dataSet->Eof()) {
        ++counter_;
        text_ += Record();
        dataSet->Next();
    }
}

QString GridExport::Run() {
    // Nothing is exported without an active link and a dataset. XML also returns empty, after the
    // columns are built.
    if (!link_.Active() || !link_.DataSet()) return {};
    BuildColumns();
    switch (o_.ExportType) {
        case wwgetTxt:
            // Text writes its heading line only with esoShowHeader. HTML and SYLK always write
            // their header.
            if (Has(esoShowHeader)) text_ += TextHeader();
            break;
        case wwgetHTML: text_ += HtmlHeader(); break;
        case wwgetSYLK: text_ += SylkHeader(); break;
        case wwgetXML: return {};
    }
    WalkRecords();
    if (o_.ExportType == wwgetHTML) text_ += QStringLiteral("</TBODY>\r\n</BODY>\r\n</TABLE>\r\n</HTML>\r\n");
    if (o_.ExportType == wwgetSYLK) {
        text_ += u'E';
        // With a header, one row is added to the number of records written. For example, 10
        // records with a header give "B;Y11;".
        const int records = recordsWritten_ + (Has(esoShowHeader) ? 1 : 0);
        // The first "B;Y;" is the header's B record, written before any cell. A ";" in cell text
        // is doubled, so cell text cannot match it.
        const qsizetype at = text_.indexOf(QStringLiteral("B;Y;"));
        QString fonts;
        for (const QString& font : sylkFonts_) fonts += font + kCrLf;
        // The fonts are known only once every record has been written, so their P;F records are
        // inserted here, ahead of the B record.
        text_.replace(at, 4, fonts + QStringLiteral("B;Y%1;").arg(records));
    }
    return text_;
}

}  // namespace controls

// ---- TwwExportOptions

TwwExportOptions::TwwExportOptions(TwwCustomDBGrid* grid) : grid_(grid) {}

// With no FileName set, the program's base name plus ".txt" is used whatever the export type; the
// HTML page title uses this name too.
QString TwwExportOptions::EffectiveFileName() const {
    if (!FileName.isEmpty()) return FileName;
    return controls::ProgramBaseName() + QStringLiteral(".txt");
}

// Without esoDblQuoteFields the value passes unchanged. Non-empty values are wrapped in quotes. An
// empty value gets "\"\"" only in fixed-width text, where it keeps the column filled; otherwise it
// stays empty.
QString TwwExportOptions::QuoteText(const QString& value) const {
    if (!Options.Contains(esoDblQuoteFields)) return value;
    if (!value.isEmpty()) return u'"' + value + u'"';
    return Delimiter.isEmpty() && ExportType == wwgetTxt ? QStringLiteral("\"\"") : QString();
}

// Runs the export and then puts the dataset and grid back where they were.
QString TwwExportOptions::ExportText() {
    TDataSet* dataSet = grid_->DataLink().DataSet();
    // With no active dataset the export runs without saving or restoring a position.
    if (!dataSet || !dataSet->Active()) return controls::GridExport(*this, *grid_).Run();
    const int row = grid_->DataRowOf(grid_->Row());
    // Controls are disabled so the grid does not follow each record the walk visits.
    dataSet->DisableControls();
    const TBookmark place = dataSet->GetBookmark();
    QString text;
    try {
        text = controls::GridExport(*this, *grid_).Run();
    } catch (...) {
        if (!place.isEmpty()) dataSet->GotoBookmark(place);
        dataSet->EnableControls();
        // Puts the remembered record back on the grid row it was shown on before the export.
        controls::KeepRecordOnRow(*grid_, row);
        throw;
    }
    if (!place.isEmpty()) dataSet->GotoBookmark(place);
    dataSet->EnableControls();
    controls::KeepRecordOnRow(*grid_, row);
    return text;
}

void TwwExportOptions::Save() {
    const bool clipboard = Options.Contains(esoClipboard);
    const QString target = EffectiveFileName();
    // The export is written under a name of its own beside the target and takes the target's name only when
    // whole and on the disk: a failure or a crash part-way leaves the old file, two exports to one name do not
    // write into each other, and a file the user may not write is refused as it was, keeping its mode.
    QSaveFile file(target);
    // The file is opened before the records are walked, so a target that cannot be created fails
    // early.
    if (!clipboard && !file.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(target, file.errorString()));
    QString text;
    try {
        text = ExportText();
    } catch (...) {
        // Drops the unfinished file, so the target keeps its old contents.
        if (!clipboard) file.cancelWriting();
        throw;
    }
    if (clipboard) {
        auto data = std::make_unique<QMimeData>();
        if (ExportType == wwgetHTML) {
            // HTML on the clipboard is framed with fragment markers and led by a header of byte
            // offsets.
            const QString framed =
                QStringLiteral("<!--StartFragment-->\r\n") + text + QStringLiteral("<!--EndFragment-->");
            QString header = QStringLiteral("Version:0.9\r\n");
            for (const char* name :
                 {"StartHTML", "EndHTML", "StartFragment", "EndFragment", "StartSelection", "EndSelection"})
                header += QLatin1String(name) + QStringLiteral(":0000000000\r\n");
            // The header is measured with ten-zero placeholders. Each is later replaced by exactly
            // ten digits, so its length, and every offset counted from it, stays the same.
            const QByteArray headerBytes = header.toUtf8();
            const QByteArray framedBytes = framed.toUtf8();
            const QByteArray whole = headerBytes + framedBytes;
            auto put = [&](const char* name, qsizetype value) {
                header.replace(QLatin1String(name) + QStringLiteral(":0000000000"),
                               QLatin1String(name) + u':' + QStringLiteral("%1").arg(value, 10, 10, QChar(u'0')));
            };
            // Offsets count UTF-8 bytes, since the data is stored as UTF-8. The selection is given
            // the same bounds as the fragment.
            put("StartHTML", headerBytes.size());
            put("EndHTML", whole.size());
            put("StartFragment", whole.indexOf("<!--StartFragment-->"));
            put("EndFragment", whole.indexOf("<!--EndFragment-->"));
            put("StartSelection", whole.indexOf("<!--StartFragment-->"));
            put("EndSelection", whole.indexOf("<!--EndFragment-->"));
            data->setText(header + framed);
            // Stored under the HTML clipboard format's name, with the plain text holding the same
            // header and fragment.
            data->setData(QStringLiteral("HTML Format"), (header + framed).toUtf8());
        } else {
            data->setText(text);
            // SYLK also goes on the clipboard under its own MIME type, beside the plain text.
            if (ExportType == wwgetSYLK) data->setData(QStringLiteral("application/x-sylk"), text.toUtf8());
        }
        QApplication::clipboard()->clear();
        // The clipboard takes ownership of the MIME data, so the unique pointer releases it.
        QApplication::clipboard()->setMimeData(data.release());
        return;
    }
    const QByteArray bytes = text.toUtf8();
    // A short write or a failed commit throws, and the target keeps its old contents.
    if (file.write(bytes) != bytes.size() || !rtl::CommitWhole(file))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(target, file.errorString()));
}
