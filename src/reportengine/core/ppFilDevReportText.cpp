// The report text file device: a page's texts, wrapped ones a line each, sorted by place and set into grid lines
// whose cell is the "0" of "Courier New" on the screen.
#include "reportengine/core/ppFilDevReportText.h"

#include "platform/rtl/WholeCharacters.h"
#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppPlainText.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"
#include "reportengine/core/ppUtilsUnits.h"

#include <algorithm>

using reportengine::EngineClass;
using reportengine::RoundLength;
using reportengine::ScreenPixelsPerInch;

namespace {

constexpr qint32 kTextReportTextFile = 12;

const TppDeviceClass& ReportTextFileDeviceClass() {
    static const TppDeviceClass deviceClass{TppReportTextFileDevice::StaticClass(), QStringLiteral("ReportTextFile")};
    return deviceClass;
}

struct ReportTextFileDeviceRegistration {
    ReportTextFileDeviceRegistration() { RegisterDeviceClass(&ReportTextFileDeviceClass()); }
    ~ReportTextFileDeviceRegistration() { UnregisterDeviceClass(&ReportTextFileDeviceClass()); }
};
const ReportTextFileDeviceRegistration reportTextFileDeviceRegistration;

TppDrawFont GridFont(int size) {
    TppDrawFont font;
    font.Name = QStringLiteral("Courier New");
    font.Size = size;
    return font;
}

// The "0" of the font on a screen canvas, in screen pixels.
QSize ZeroCell(const TppDrawFont& font) {
    // The canvas uses screen resolution on both axes, so the cell comes out in screen pixels.
    reportengine::ImageTextCanvas canvas(ScreenPixelsPerInch(), ScreenPixelsPerInch());
    canvas.SetFont(font);
    return {canvas.TextWidth(QStringLiteral("0")), canvas.FontHeight()};
}

// Screen pixels are converted along the given axis to rounded thousandths of a millimetre.
qint32 ScreenToMMThousandths(int pixels, int axis) {
    return RoundLength(ScreenPixelsToUnits(pixels, utMMThousandths, axis));
}

}  // namespace

// A text as the grid places it: a wrapped text gives one for each of its lines.
struct TppReportTextFileDevice::GridText {
    QString text;
    TppDrawFont font;
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0;
    TAlignment alignment = taLeftJustify;
    bool autoSize = false;
};

const EngineClass& TppReportTextFileDevice::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppReportTextFileDevice"), &TppFileDevice::StaticClass());
        reportengine::ClassBuilder<TppReportTextFileDevice>(info).Creatable();
        return info;
    }();
    return cls;
}

QString TppReportTextFileDevice::Description(int) const { return EngineText(kTextReportTextFile); }

void TppReportTextFileDevice::ReceivePage(TppPage& page) {
    TppFileDevice::ReceivePage(page);
    if (!RequestedPage() || !Busy()) return;
    ShowPageStatus(&page);
    if (!MessagePage()) WritePage(page);
}

// With AutoFontSize, the first text's "0" width is compared with the widths at 8 and 10 points. A
// width no larger than the 8-point one gives 8, a width larger than the 10-point one gives 12, and
// anything else gives 10. For example, 7 px against 6 px and 8 px gives 10. The chosen size is
// used only by the automatic grid.
void TppReportTextFileDevice::ComputeGrid(const TppPage& page, const GridText& first) {
    int fontSize = GridFontSize;
    if (AutoFontSize) {
        const int width = ZeroCell(first.font).width();
        if (ZeroCell(GridFont(8)).width() >= width) fontSize = 8;
        else fontSize = ZeroCell(GridFont(10)).width() < width ? 12 : 10;
    }
    const TppPageDef pageDef = page.PageDef();
    if (AutoGrid) {
        const QSize cell = ZeroCell(GridFont(fontSize));
        // Each cell is kept at least 1, so the divisions below and in WritePage never divide by
        // zero. For example, a width of 200000 over a cell of 2000 gives 100 columns.
        cellWidth_ = std::max(ScreenToMMThousandths(cell.width(), reportengine::kHorizontal), 1);
        cellHeight_ = std::max(ScreenToMMThousandths(cell.height(), reportengine::kVertical), 1);
        GridColumns = pageDef.mmWidth / cellWidth_;
        GridRows = pageDef.mmHeight / cellHeight_;
    } else {
        // A grid of no columns or rows would divide by nothing: the page is one cell then.
        cellWidth_ = std::max(pageDef.mmWidth / std::max(GridColumns, 1), 1);
        cellHeight_ = std::max(pageDef.mmHeight / std::max(GridRows, 1), 1);
    }
}

// Trailing spaces are cut. The last grid line of the report's last page gets no CR LF, so the file
// does not end with a line end.
void TppReportTextFileDevice::WriteLine(const QString& line, int lineNo, bool lastPage) {
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == u' ') --end;
    WriteText(line.left(end));
    if (!(lastPage && lineNo == GridRows)) WriteLineEnd();
}

void TppReportTextFileDevice::WritePage(const TppPage& page) {
    std::vector<GridText> texts;
    for (int i = 0; i < page.GetDrawCommandCount(); ++i) {
        const auto* drawText = dynamic_cast<const TppDrawText*>(page.GetDrawCommand(i));
        if (!drawText) continue;
        GridText text{drawText->Text,  drawText->Font,        drawText->Left,    drawText->Top,
                      drawText->Width, drawText->Alignment(), drawText->AutoSize};
        const TStrings& wrapped = drawText->WrappedText();
        if (wrapped.Count() == 0) {
            texts.push_back(text);
            continue;
        }
        // Each wrapped line goes one "0" height of its own font lower. Clearing autoSize makes
        // every line use the command's width.
        const qint32 lineHeight = ScreenToMMThousandths(ZeroCell(drawText->Font).height(), reportengine::kVertical);
        text.autoSize = false;
        for (int line = 0; line < wrapped.Count(); ++line) {
            text.text = wrapped.Get(line);
            texts.push_back(text);
            text.top += lineHeight;
        }
    }
    if (texts.empty()) return;
    // The stable sort keeps draw order among texts at the same place, so a later command
    // overwrites an earlier one in the same cells.
    std::stable_sort(texts.begin(), texts.end(), [](const GridText& a, const GridText& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    // The grid is computed from the topmost, then leftmost, text's font.
    ComputeGrid(page, texts.front());

    const QString blankLine = GridColumns > 0 ? QString(GridColumns, u' ') : QString();
    QString line = blankLine;
    int lineNo = 1;
    // Rows are 1-based: a top from 0 up to cellHeight_ - 1 is row 1. Texts below row GridRows are
    // never written.
    for (size_t i = 0; i < texts.size() && lineNo <= GridRows;) {
        const GridText& text = texts[i];
        const int row = text.top / cellHeight_ + 1;
        // Above the grid (a negative top) there is no line to stand on; waiting for its row would drop the
        // rest of the page.
        if (row < lineNo) {
            ++i;
            continue;
        }
        if (row > lineNo) {
            WriteLine(line, lineNo++, page.LastPage);
            line = blankLine;
            continue;
        }
        const qsizetype column = std::max(text.left / cellWidth_, 0);
        // A width of 5000 over cells of 2000 gives 3 cells. An auto-sized text that is longer
        // keeps its full length.
        int fieldWidth = text.width / cellWidth_ + 1;
        if (text.autoSize && text.text.size() >= fieldWidth) fieldWidth = int(text.text.size());
        const QString field = PadToLength(text.text, fieldWidth, text.alignment);
        // A text starting at or past the line's end is appended right there, without padding out
        // to its column.
        if (column >= line.size()) {
            line += field;
        } else {
            // The field overwrites fieldWidth characters from its column and lengthens the line if
            // it runs past the end.
            line.replace(column, fieldWidth, field);
            // An overlapping field may have taken half of an earlier text's character.
            rtl::BlankSplitSurrogates(line, column, field.size());
        }
        ++i;
    }
    // The remaining rows are written as blank lines, so every page with text gives exactly
    // GridRows lines. A page without text writes nothing.
    while (lineNo <= GridRows) {
        WriteLine(line, lineNo++, page.LastPage);
        line = blankLine;
    }
}
