// The canonical page dump.
#include "reportengine/support/PageDump.h"

#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppDrwCmdOutline.h"
#include "reportengine/core/ppDrwCmdRichText.h"

#include "platform/richtext/RtfReader.h"

#include <QTextDocument>
#include <algorithm>

#include <QStringList>

namespace reportengine::testing {

namespace {

template <class E>
QString DumpEnumName(E value) {
    // Indexes the enum's name list by its integer value. A value outside the list prints as its
    // number.
    return SplitEnumNameList(EnumNameList<E>::kNames)
        .value(static_cast<int>(value), QString::number(static_cast<int>(value)));
}

// Pads to six hex digits and upper-cases them. For example, 255 becomes "0000ff" and then
// "$0000FF".
QString DumpColour(quint32 colour) { return QStringLiteral("$%1").arg(colour, 6, 16, QLatin1Char('0')).toUpper(); }

QString DumpQuoted(const QString& text) {
    QString quoted = text;
    // Backslashes are doubled first, so that the backslashes added by the later escapes are not
    // doubled again. For example, a"b becomes "a\"b".
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString DumpBand(const EngineObject* band) {
    // The order of preference is the user name, then the component name, then the class name. A
    // null band prints "-".
    if (!band) return QStringLiteral("-");
    if (const auto* communicator = dynamic_cast<const TppCommunicator*>(band))
        if (!communicator->GetUserName().isEmpty()) return communicator->GetUserName();
    if (const auto* component = dynamic_cast<const EngineComponent*>(band))
        if (!component->Name().isEmpty()) return component->Name();
    return band->ClassName();
}

QString DumpKind(const TppDrawCommand& command) {
    const QString name = command.ClassName();
    // For example, TppDrawText prints as "Text". A name that is exactly "TppDraw" is kept whole.
    return name.startsWith(QLatin1String("TppDraw")) && name.size() > 7 ? name.mid(7) : name;
}

QString DumpFont(const TppDrawFont& font) {
    QString style;
    // The letters are always in the order B, I, U, S, and no style prints "-". A bold 10-point
    // black Arial gives font="Arial"/10/B/$000000.
    if (font.Style & reportengine::fontstyle::fsBold) style += QLatin1Char('B');
    if (font.Style & reportengine::fontstyle::fsItalic) style += QLatin1Char('I');
    if (font.Style & reportengine::fontstyle::fsUnderline) style += QLatin1Char('U');
    if (font.Style & reportengine::fontstyle::fsStrikeOut) style += QLatin1Char('S');
    return QStringLiteral("font=%1/%2/%3/%4")
        .arg(DumpQuoted(font.Name))
        .arg(font.Size)
        .arg(style.isEmpty() ? QStringLiteral("-") : style, DumpColour(font.Color));
}

QString DumpPen(const TppDrawPen& pen) {
    // The names are indexed by the enum's integer value, so their order must follow the pen style
    // enum.
    static const char* const kStyles[] = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear", "InsideFrame"};
    return QStringLiteral("pen=%1/%2/%3")
        .arg(DumpColour(pen.Color), QLatin1String(kStyles[static_cast<int>(pen.Style)]))
        .arg(pen.Width);
}

QString DumpBrush(const TppDrawBrush& brush) {
    // The names are indexed by the enum's integer value, so their order must follow the brush
    // style enum.
    static const char* const kStyles[] = {"Solid",     "Clear",     "Horizontal", "Vertical",
                                          "FDiagonal", "BDiagonal", "Cross",      "DiagCross"};
    return QStringLiteral("brush=%1/%2")
        .arg(DumpColour(brush.Color), QLatin1String(kStyles[static_cast<int>(brush.Style)]));
}

QString DumpShapeType(TShapeType shape) {
    static const char* const kShapes[] = {"stRectangle",   "stSquare",  "stRoundRect",
                                          "stRoundSquare", "stEllipse", "stCircle"};
    // The names are indexed by the shape's integer value, in the order of TShapeType.
    return QLatin1String(kShapes[shape]);
}

void DumpText(const TppDrawText& text, QStringList& fields) {
    // Wrapped lines, when there are any, are dumped instead of the raw Text, because those lines
    // are what a device draws.
    if (text.WrappedText().Count() > 0) {
        QStringList lines;
        for (const QString& line : text.WrappedText().ToStringList()) lines << DumpQuoted(line);
        fields << QStringLiteral("lines=[%1]").arg(lines.join(QLatin1Char(',')));
    } else {
        fields << QStringLiteral("text=") + DumpQuoted(text.Text);
    }
    fields << DumpFont(text.Font) << QStringLiteral("align=") + DumpEnumName(text.TextAlignment())
           << QStringLiteral("color=") + DumpColour(text.Color);
    if (text.Transparent) fields << QStringLiteral("transparent");
}

// Each node as its caption and page, its children in braces.
// The characters of the range a rich text command shows, paragraph ends as line feeds.
void DumpRichText(const TppDrawRichText& rich, QStringList& fields) {
    QTextDocument document;
    richtext::ReadRtf(rich.RichTextStream, document);
    QString text = document.toPlainText();
    // A negative start is clamped to 0, and a negative end means the last character. The end is
    // inclusive. For "Hello", range 1..3 gives "ell", 1..-1 gives "ello", and an empty text gives
    // "".
    const int start = std::max(rich.StartCharPos, 0);
    const int end = rich.EndCharPos < 0 ? int(text.size()) - 1 : std::min(rich.EndCharPos, int(text.size()) - 1);
    // The range field shows the command's raw positions, not the clamped ones.
    fields << QStringLiteral("range=%1..%2").arg(rich.StartCharPos).arg(rich.EndCharPos)
           << QStringLiteral("text=") + DumpQuoted(text.mid(start, std::max(0, end - start + 1)))
           << QStringLiteral("color=") + DumpColour(rich.Color)
           << QStringLiteral("transparent=%1").arg(int(rich.Transparent));
}

QString DumpOutlineNodes(const TppOutlineNode& node) {
    // The node passed in is not printed itself, only its descendants, and they are printed
    // recursively.
    QStringList children;
    for (int i = 0; i < node.ChildNodeCount(); ++i) {
        const TppOutlineNode& child = *node.ChildNodes(i);
        QString entry = QStringLiteral("\"%1\"@%2").arg(child.Caption()).arg(child.PageReference());
        if (child.ChildNodeCount() > 0) entry += QLatin1Char('{') + DumpOutlineNodes(child) + QLatin1Char('}');
        children << entry;
    }
    return children.join(QLatin1Char(' '));
}

}  // namespace

QString DumpDrawCommand(const TppDrawCommand& command) {
    // The kind, the band and the bounds are common to every command. The kind-specific fields
    // follow.
    QStringList fields{DumpKind(command), QStringLiteral("band=") + DumpBand(command.SourceBand),
                       QStringLiteral("L=%1 T=%2 W=%3 H=%4")
                           .arg(command.Left)
                           .arg(command.Top)
                           .arg(command.Width)
                           .arg(command.Height)};
    // The first matching cast wins, so the order of these tests decides how a subclass is dumped.
    // An unmatched kind gets only the common fields.
    if (const auto* text = dynamic_cast<const TppDrawText*>(&command)) {
        DumpText(*text, fields);
    } else if (const auto* shape = dynamic_cast<const TppDrawShape*>(&command)) {
        fields << QStringLiteral("shape=") + DumpShapeType(shape->ShapeType) << DumpPen(shape->Pen)
               << DumpBrush(shape->Brush);
        // The rounding is printed only when a corner is rounded, so square shapes keep short
        // lines.
        if (shape->XCornerRound || shape->YCornerRound)
            fields << QStringLiteral("round=%1/%2").arg(shape->XCornerRound).arg(shape->YCornerRound);
    } else if (const auto* line = dynamic_cast<const TppDrawLine*>(&command)) {
        fields << QStringLiteral("position=") + DumpEnumName(line->LinePosition)
               << QStringLiteral("style=") + DumpEnumName(line->LineStyle) << DumpPen(line->Pen)
               << QStringLiteral("weight=%1").arg(line->Weight);
    } else if (const auto* image = dynamic_cast<const TppDrawImage*>(&command)) {
        fields << QStringLiteral("picture=%1x%2").arg(image->Picture().width()).arg(image->Picture().height());
    } else if (const auto* rich = dynamic_cast<const TppDrawRichText*>(&command)) {
        DumpRichText(*rich, fields);
    } else if (const auto* outline = dynamic_cast<const TppOutlineDrawCommand*>(&command)) {
        fields << QStringLiteral("complete=%1").arg(int(outline->Completed));
        if (outline->RootNode()) fields << DumpOutlineNodes(*outline->RootNode());
    }
    // Each command is one space-separated line ending in a line feed.
    return fields.join(QLatin1Char(' ')) + QLatin1Char('\n');
}

QString DumpPage(const TppPage& page) {
    QString dump = QStringLiteral("page %1 no %2/%3 final %4 first %5 last %6\n")
                       .arg(page.AbsolutePageNo)
                       .arg(page.PageNo)
                       .arg(page.PageCount)
                       .arg(int(page.Final))
                       .arg(int(page.FirstPage))
                       .arg(int(page.LastPage));
    // Commands are dumped in the page's own order, so a change in the order of generation changes
    // the dump.
    for (int index = 0; index < page.GetDrawCommandCount(); ++index)
        dump += DumpDrawCommand(*page.GetDrawCommand(index));
    return dump;
}

}  // namespace reportengine::testing
