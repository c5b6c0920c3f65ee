// Plain text: the characters and markup of the text model, the tokenizer, the wrapper that fills a rectangle with
// lines from a character position, and the measuring, tab and justification helpers every device draws with.
#pragma once

#include "platform/rtl/StringList.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppUtilsUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

class QPaintDevice;

namespace reportengine {

// What measuring needs of a canvas: widths in whole device pixels (as a printer driver gives them) and the font's
// line metrics, at the canvas's resolution. A printer canvas plugs in here; until then one over an image serves.
class TextCanvas : public PrinterResolution {
public:
    virtual void SetFont(const TppDrawFont& font) = 0;
    virtual int TextWidth(const QString& text) const = 0;
    // For a plain Latin-1 text, found without shaping it: a width TextWidth never exceeds (high), and about what
    // it gives less a wide margin (low). False when the canvas cannot tell; the caller measures then.
    virtual bool TextWidthRange(const QString&, int& low, int& high) const { return low = high = 0, false; }
    // The font's cell height (ascent plus descent), whole pixels.
    virtual int FontHeight() const = 0;
    virtual int AverageCharWidth() const = 0;
};

// A canvas over any paint device: the painter's device when drawing, so measuring and drawing agree.
class DeviceTextCanvas : public TextCanvas {
public:
    DeviceTextCanvas(QPaintDevice* device, int pixelsPerInchX, int pixelsPerInchY);
    int PixelsPerInch(int axis) const override { return axis == kVertical ? pixelsPerInchY_ : pixelsPerInchX_; }
    void SetFont(const TppDrawFont& font) override;
    void SetQFont(const QFont& font);
    int TextWidth(const QString& text) const override;
    bool TextWidthRange(const QString& text, int& low, int& high) const override;
    int FontHeight() const override;
    int AverageCharWidth() const override;

private:
    QPaintDevice* device_;
    int pixelsPerInchX_;
    int pixelsPerInchY_;
    // Made once per font: wrapping measures every candidate line.
    QFontMetrics metrics_;
    QFontMetricsF metricsF_;
    // The advances of the Latin-1 characters from the space on, each measured when first asked; below 0 unknown.
    mutable std::array<qreal, 224> advances_;
    // What shaping may add to the advances, per character: a pixel of rounding and an eighth of the line height
    // (about a seventh of the em) for kerning, beyond any font's pairs yet tight enough that a line of dates or
    // names well inside its width needs no shaping to tell so. Below 0 until first asked: a canvas made with the
    // default font and then given its own loads no font it never measures with.
    mutable qreal slack_ = -1;
};

// The image a canvas measures on, made before the canvas that reads it.
struct MeasuringImage {
    MeasuringImage(int pixelsPerInchX, int pixelsPerInchY);
    QImage Image;
};

// A screen-compatible canvas: an image whose dots per metre are the given resolution.
class ImageTextCanvas : private MeasuringImage, public DeviceTextCanvas {
public:
    ImageTextCanvas(int pixelsPerInchX, int pixelsPerInchY);
};

// The canvas texts are measured on: the printer's own kind of canvas for the engine's printers, else one at the
// given resolution, else at the screen's.
std::unique_ptr<TextCanvas> CreateMeasuringCanvas(const PrinterResolution* printer);

// Whether two fonts give the same glyphs and metrics: the colour does not change them.
inline bool MeasuresAlike(const TppDrawFont& a, const TppDrawFont& b) {
    return a.Size == b.Size && a.Style == b.Style && a.Name == b.Name;
}

// Measuring canvases kept for the fonts and resolutions in use: a run wraps a memo for every record, and making
// a font's metrics costs more than wrapping with them. A canvas is lent to one measurer at a time, so measurers on
// two threads never share a font.
class MeasuringCanvasPool {
public:
    class Lease {
    public:
        Lease(MeasuringCanvasPool* pool, TppDrawFont font, std::unique_ptr<ImageTextCanvas> canvas)
            : pool_(pool), font_(std::move(font)), canvas_(std::move(canvas)) {}
        Lease(Lease&&) = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (pool_ && canvas_) pool_->Give(std::move(font_), std::move(canvas_));
        }
        TextCanvas& operator*() const { return *canvas_; }
        TextCanvas* operator->() const { return canvas_.get(); }
        TextCanvas* get() const { return canvas_.get(); }

    private:
        MeasuringCanvasPool* pool_;
        TppDrawFont font_;
        std::unique_ptr<ImageTextCanvas> canvas_;
    };

    // A canvas at the resolution set to the font: a kept one when there is one.
    Lease Take(int pixelsPerInchX, int pixelsPerInchY, const TppDrawFont& font);

private:
    struct Kept {
        TppDrawFont Font;
        std::unique_ptr<ImageTextCanvas> Canvas;
    };
    void Give(TppDrawFont font, std::unique_ptr<ImageTextCanvas> canvas);

    // A few fonts at a time: a layout uses a handful.
    static constexpr size_t kKept = 16;
    std::mutex lock_;
    std::vector<Kept> idle_;
};

// A canvas set to the font for one measuring run at the printer's resolution (the screen's without a printer):
// kept by the engine's printers between runs, made afresh for any other.
MeasuringCanvasPool::Lease MeasuringCanvasFor(const PrinterResolution* printer, const TppDrawFont& font);

// Full justification of one line: the extra pixels to spread and the blanks to spread them over.
struct TextJustification {
    int Extra = 0;
    int Blanks = 0;
};

// A piece of a line drawn at a horizontal offset from the line's start.
struct TextPiece {
    int X = 0;
    QString Text;
};

}  // namespace reportengine

// The characters and markup the text model uses.
class TppTextMarkups {
public:
    static QString Tab() { return QStringLiteral("\t"); }
    static QString CarriageReturn() { return QStringLiteral("\r"); }
    static QString LineFeed() { return QStringLiteral("\n"); }
    static QString LineBreak() { return QStringLiteral("\r\n"); }
    static QString EndOfText() { return QString(QChar(0)); }
    // Inside a text a line break; at the end of a wrapped line, the last line of a paragraph.
    // Made once: painting asks for it for every line it draws.
    static QString LineBreakMarkup() {
        static const QString markup = QStringLiteral("$") + QChar(0xB6);
        return markup;
    }
    static QString Space() { return QStringLiteral(" "); }
};

// Splits a text into tokens: one blank, one tab, a line break (given back as CR LF), or a word.
class TppPlainTextParser {
public:
    void SetText(const QString& text);
    // A position past the length ends the text.
    void SetPosition(int position);
    int Position() const { return position_; }
    bool EndOfText() const { return endOfText_; }
    // Empty at the end of the text (its length or a character 0). A word longer than any line can hold comes in
    // pieces, each ending between two characters, so that wrapping it costs in proportion to its length.
    QString NextToken();
    static constexpr int kLongestWordPiece = 4096;

private:
    bool IsMarkupAt(int index) const;
    bool EndsWord(int index) const;

    QString text_;
    int position_ = 0;
    bool endOfText_ = false;
};

// Fills a rectangle with the lines of a text from a character position; one per wrapping run.
class TppTextWrapper {
public:
    TppTextAlignment TextAlignment = taLeftJustified;
    reportengine::Rect Rectangle;
    bool Tolerance = false;
    int CharacterPosition = 0;
    bool CharWrap = false;
    TppDrawFont Font;
    int Leading = 0;
    const reportengine::PrinterResolution* Printer = nullptr;
    QString Text;

    void SetTabStopPositions(const TStrings& positions) { tabStops_.Assign(positions); }
    void Execute();
    const QStringList& Lines() const { return lines_; }

private:
    int MeasureText(const QString& text) const;
    // Whether the current line with the token still fits the width; measures the whole line only near the edge.
    bool TokenFits();
    // A text of one line that fits whole, the most common, measured once; false leaves the work to WrapLines.
    bool WholeTextFits();
    bool RoomForAnotherLine() const;
    void WrapLines();
    void FetchToken();
    void BreakLine();
    void SplitToken();
    void AddLine(const QString& line);
    void AddParagraphEnd(const QString& line);

    TStringList tabStops_;
    QList<int> tabStopPixels_;
    QStringList lines_;
    // Lent for the run of Execute.
    reportengine::TextCanvas* canvas_ = nullptr;
    int lineHeight_ = 0;
    TppPlainTextParser parser_;
    bool lineStart_ = false;
    int leadingBlanks_ = 0;
    int availableWidth_ = 0;
    QString currentLine_;
    QString token_;
    QString remainder_;
    bool full_ = false;
    // At most how wide, in pixels, the current line is while it holds lineBoundLength_ characters and no tab;
    // -1 when not known. Joining two texts widens them by less than a line's height beyond their own widths.
    int lineBound_ = -1;
    qsizetype lineBoundLength_ = 0;
    int joinBound_ = 0;
};

// The entry points: wrapping, measuring with tabs, justification, tab stops, line capacity.
class TppPlainText {
public:
    // Replaces the lines with those of the text from the character position that fit the rectangle, and moves
    // the position to where the next run continues (at least the text's length once everything is placed).
    static void WordWrap(const QString& text, const reportengine::Rect& rectangle, TppTextAlignment alignment,
                         bool tolerance, const TppDrawFont& font, bool charWrap, int leading,
                         const TStrings* tabStopPositions, const reportengine::PrinterResolution* printer,
                         int& characterPosition, TStrings& lines);
    // The width in device pixels of the text with its tabs expanded at the stops.
    static int GetTabbedTextWidth(const reportengine::TextCanvas& canvas, const QString& text,
                                  const QList<int>& tabStops);
    // The pieces of a text between its tabs with where each starts.
    static QList<reportengine::TextPiece> TabbedPieces(const reportengine::TextCanvas& canvas, const QString& text,
                                                       const QList<int>& tabStops);
    // How to spread one line over the width; a line without inner blanks comes back spaced out.
    static reportengine::TextJustification JustifyLine(const reportengine::TextCanvas& canvas, int width,
                                                       const QList<int>& tabStops, QString& line);
    // The words of a justified line with where each starts, the extra pixels given one each to the first blanks
    // as a driver does; leading blanks keep their width and a blank line gives nothing.
    static QList<reportengine::TextPiece> JustifiedPieces(const reportengine::TextCanvas& canvas, int width,
                                                          const QString& line);
    // Stops in thousandths of a millimetre as whole pixels of the unit (printer or screen pixels only; else
    // none); entries that are no number are skipped and at most 100 are kept.
    static QList<int> ConvertTabStops(TppUnitType unit, const TStrings& positions,
                                      const reportengine::PrinterResolution* printer);
    // How many lines of the font fit the height, and the height of one line.
    static int CalcLinesThatFit(const TppDrawFont& font, int leading, int height,
                                const reportengine::PrinterResolution* printer, int& lineHeight);
    static QString RemoveText(const QString& text, const QString& part);
    // A blank between every two characters of the line; the blanks inserted and the first and last non-blank.
    static QString SpaceOutCharacters(const QString& line, int& blankCount, int& first, int& last);
};
