// Plain-text wrapping, measuring, tabs and justification.
#include "reportengine/core/ppPlainText.h"

#include "reportengine/core/ppPrintrCanvas.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reportengine/core/ppUtilsFont.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <limits>

using reportengine::kHorizontal;
using reportengine::kVertical;

namespace {

// ConvertTabStops stops converting after this many stops; any further entries are ignored.
constexpr int kPlainTextMaxTabStops = 100;
// Pixels per inch divided by this gives the dots per metre that QImage stores: 300 pixels per inch
// gives about 11811.
constexpr double kMetresPerInch = 0.0254;
// With Tolerance on, the usable width grows by this share of a blank: a blank 500 thousandths wide
// allows 150 more.
constexpr double kToleranceOfBlank = 0.3;
// How much of a long word is shaped first to tell that it does not fit, and where splitting it looks first.
constexpr qsizetype kMeasuredPrefix = 256;

// A line's height with its leading, which a damaged definition may hold at any value: at least one unit, so that
// lines never take negative room, and far enough below the integers' end that the sums of a page cannot overflow.
int BoundedLineHeight(qint64 height) {
    // For example, a height of -10 becomes 1, and a huge height stops at 536870911.
    return int(std::clamp<qint64>(height, 1, std::numeric_limits<qint32>::max() / 4));
}

// Where a tab moves the pen to, counted from the text's start: the next stop beyond it; without stops every
// eight average characters; one stop repeats; past the last of several stops, one blank further.
int NextTabStop(int position, const QList<int>& stops, const reportengine::TextCanvas& canvas) {
    // For example, with an average width of 7 the step is 56, and a pen at 60 moves to 112; a zero
    // step leaves the pen where it is.
    if (stops.isEmpty()) {
        const int step = 8 * canvas.AverageCharWidth();
        return step > 0 ? (position / step + 1) * step : position;
    }
    // A single stop of 100 moves a pen at 250 to 300, and a pen exactly on 200 to 300, because the
    // stop must lie strictly beyond it.
    if (stops.size() == 1 && stops.first() > 0) return (position / stops.first() + 1) * stops.first();
    // The first listed stop greater than the position wins, so the stops are expected in ascending
    // order.
    for (int stop : stops)
        if (stop > position) return stop;
    return position + canvas.TextWidth(TppTextMarkups::Space());
}

// Trailing blanks and control characters go.
QString TrimRightControls(const QString& line) {
    // Every code unit up to 32 counts, so blanks, tabs, CR, LF and NUL all go; other characters
    // stop the trim.
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].unicode() <= 32) --end;
    return line.left(end);
}

}  // namespace

namespace reportengine {

DeviceTextCanvas::DeviceTextCanvas(QPaintDevice* device, int pixelsPerInchX, int pixelsPerInchY)
    : device_(device),
      pixelsPerInchX_(pixelsPerInchX),
      pixelsPerInchY_(pixelsPerInchY),
      metrics_(QFont(), device),
      metricsF_(QFont(), device) {
    // A negative entry marks a character whose advance has not yet been measured with the current
    // font.
    advances_.fill(-1);
}

void DeviceTextCanvas::SetFont(const TppDrawFont& font) { SetQFont(ToQFont(font)); }

// A new font clears the cached advances and the slack, so TextWidthRange never mixes in widths
// from the previous font.
void DeviceTextCanvas::SetQFont(const QFont& font) {
    metrics_ = QFontMetrics(font, device_);
    metricsF_ = QFontMetricsF(font, device_);
    advances_.fill(-1);
    slack_ = -1;
}

int DeviceTextCanvas::TextWidth(const QString& text) const { return metrics_.horizontalAdvance(text); }

// The range is built from cached per-character advances without shaping the whole text, widened by
// a slack per character. For example, advances summing to 100 with a font height of 16 give a
// slack of 3; ten characters give a high of 130 and a low of 70.
bool DeviceTextCanvas::TextWidthRange(const QString& text, int& low, int& high) const {
    low = high = 0;
    qreal sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Controls, the soft hyphen and what lies beyond Latin-1 may shape to other glyphs than their own.
        if (u < 0x20 || (u > 0x7E && u < 0xA0) || u == 0xAD || u > 0xFF) return false;
        // Indices run from 0 for a blank up to 0xDF for U+00FF; the check above keeps every other
        // code unit out.
        qreal& advance = advances_[u - 0x20];
        if (advance < 0) advance = metricsF_.horizontalAdvance(c);
        sum += advance;
    }
    // The slack is computed once per font and kept until the next SetFont.
    if (slack_ < 0) slack_ = 1 + metricsF_.height() / 8;
    const qreal slack = slack_ * qreal(text.size());
    high = int(std::ceil(sum + slack));
    // The low bound never drops below zero, even for a short text with a large slack.
    low = int(std::floor(std::max<qreal>(0, sum - slack)));
    return true;
}

int DeviceTextCanvas::FontHeight() const { return qRound(metricsF_.height()); }

int DeviceTextCanvas::AverageCharWidth() const { return metrics_.averageCharWidth(); }

// A one-pixel image is enough: it is used only as a paint device that carries the resolution for
// font metrics.
MeasuringImage::MeasuringImage(int pixelsPerInchX, int pixelsPerInchY) : Image(1, 1, QImage::Format_RGB32) {
    Image.setDotsPerMeterX(qRound(pixelsPerInchX / kMetresPerInch));
    Image.setDotsPerMeterY(qRound(pixelsPerInchY / kMetresPerInch));
}

// DeviceTextCanvas measures on Image by address, so the MeasuringImage part must already be built
// when this runs.
ImageTextCanvas::ImageTextCanvas(int pixelsPerInchX, int pixelsPerInchY)
    : MeasuringImage(pixelsPerInchX, pixelsPerInchY), DeviceTextCanvas(&Image, pixelsPerInchX, pixelsPerInchY) {}

// An engine printer makes its own canvas; any other printer gets an image at its resolution; no
// printer gets the screen resolution on both axes.
std::unique_ptr<TextCanvas> CreateMeasuringCanvas(const PrinterResolution* printer) {
    if (const auto* enginePrinter = dynamic_cast<const TppCustomPrinter*>(printer))
        return enginePrinter->CreateCanvas();
    if (printer)
        return std::make_unique<ImageTextCanvas>(printer->PixelsPerInch(kHorizontal),
                                                 printer->PixelsPerInch(kVertical));
    const int screen = ScreenPixelsPerInch();
    return std::make_unique<ImageTextCanvas>(screen, screen);
}

// An idle canvas matching both resolutions and a font that MeasuresAlike is taken out of the pool,
// so only one holder uses it at a time; otherwise a new one is made.
MeasuringCanvasPool::Lease MeasuringCanvasPool::Take(int pixelsPerInchX, int pixelsPerInchY, const TppDrawFont& font) {
    {
        const std::lock_guard guard(lock_);
        // The search is linear, and the first match wins; Give keeps the most recently returned
        // canvases at the front.
        for (auto kept = idle_.begin(); kept != idle_.end(); ++kept)
            if (kept->Canvas->PixelsPerInch(kHorizontal) == pixelsPerInchX &&
                kept->Canvas->PixelsPerInch(kVertical) == pixelsPerInchY && MeasuresAlike(kept->Font, font)) {
                std::unique_ptr<ImageTextCanvas> canvas = std::move(kept->Canvas);
                idle_.erase(kept);
                return {this, font, std::move(canvas)};
            }
    }
    // The new canvas is built after the lock is released, so font setup does not hold up other
    // callers.
    auto canvas = std::make_unique<ImageTextCanvas>(pixelsPerInchX, pixelsPerInchY);
    canvas->SetFont(font);
    return {this, font, std::move(canvas)};
}

void MeasuringCanvasPool::Give(TppDrawFont font, std::unique_ptr<ImageTextCanvas> canvas) {
    const std::lock_guard guard(lock_);
    // The latest first, the least used go.
    idle_.insert(idle_.begin(), {std::move(font), std::move(canvas)});
    // Past kKept entries, the canvas at the back, the one returned longest ago, is dropped.
    if (idle_.size() > kKept) idle_.pop_back();
}

// Only an engine printer has a pool; for other printers, or none, a fresh canvas is made and
// leased with a null pool.
MeasuringCanvasPool::Lease MeasuringCanvasFor(const PrinterResolution* printer, const TppDrawFont& font) {
    if (const auto* enginePrinter = dynamic_cast<const TppCustomPrinter*>(printer))
        return enginePrinter->MeasuringCanvases().Take(printer->PixelsPerInch(kHorizontal),
                                                       printer->PixelsPerInch(kVertical), font);
    const int x = printer ? printer->PixelsPerInch(kHorizontal) : ScreenPixelsPerInch();
    const int y = printer ? printer->PixelsPerInch(kVertical) : ScreenPixelsPerInch();
    auto canvas = std::make_unique<ImageTextCanvas>(x, y);
    canvas->SetFont(font);
    return {nullptr, font, std::move(canvas)};
}

}  // namespace reportengine

// ---- the parser

void TppPlainTextParser::SetText(const QString& text) {
    text_ = text;
    position_ = 0;
    endOfText_ = false;
}

void TppPlainTextParser::SetPosition(int position) {
    position_ = position;
    // End is flagged only beyond the text; a position equal to its length lets NextToken set the
    // flag itself.
    endOfText_ = position > text_.size();
}

bool TppPlainTextParser::IsMarkupAt(int index) const {
    // Markup is a two-character pair starting with '$'; a '$' in the last place is plain text.
    return text_[index] == QLatin1Char('$') && index + 1 < text_.size() && text_[index + 1].unicode() == 0xB6;
}

bool TppPlainTextParser::EndsWord(int index) const {
    const char16_t c = text_[index].unicode();
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0 || IsMarkupAt(index);
}

// Tokens are one blank or tab, a line break (for CR, CRLF, LF or markup), or a word of up to
// kLongestWordPiece code units; an empty token means the text is done.
QString TppPlainTextParser::NextToken() {
    // A negative position, which SetPosition accepts, is clamped to the start.
    if (position_ < 0) position_ = 0;
    if (position_ >= text_.size() || text_[position_].unicode() == 0) {
        // Nothing after a character 0 is ever placed: the text counts as done there, so that a caller that goes on
        // while the position lies inside the text does not go on for ever.
        position_ = int(text_.size());
        endOfText_ = true;
        return QString();
    }
    const char16_t c = text_[position_].unicode();
    if (c == u' ' || c == u'\t') return QString(text_[position_++]);
    if (c == u'\r') {
        ++position_;
        // A CR followed by LF counts as a single break.
        if (position_ < text_.size() && text_[position_] == QLatin1Char('\n')) ++position_;
        return TppTextMarkups::LineBreak();
    }
    if (c == u'\n') {
        ++position_;
        return TppTextMarkups::LineBreak();
    }
    if (IsMarkupAt(position_)) {
        position_ += 2;
        return TppTextMarkups::LineBreak();
    }
    const int start = position_;
    while (position_ < text_.size() && !EndsWord(position_)) {
        // A longer word is returned in pieces, and the next call carries on with the rest.
        if (position_ - start == kLongestWordPiece) {
            // The piece ends before a character, never inside one or before its accents.
            int end = position_;
            while (end > start + 1 && (text_[end].isLowSurrogate() || text_[end].isMark())) --end;
            position_ = end;
            break;
        }
        ++position_;
    }
    return text_.mid(start, position_ - start);
}

// ---- the wrapper

int TppTextWrapper::MeasureText(const QString& text) const {
    // Text with tabs is laid out against the tab stops in pixels; either way, the pixel width is
    // converted to thousandths of a millimetre to compare with availableWidth_.
    const int pixels = text.contains(QLatin1Char('\t'))
                           ? TppPlainText::GetTabbedTextWidth(*canvas_, text, tabStopPixels_)
                           : canvas_->TextWidth(text);
    return ConvertToMMThousandths(utPrinterPixels, kHorizontal, canvas_, float(pixels));
}

bool TppTextWrapper::TokenFits() {
    const QChar tab(QLatin1Char('\t'));
    // The stored bound can be reused only while it still describes the current line, which the
    // equal lengths show, and while no tab is involved.
    const bool bounded = lineBound_ >= 0 && lineBoundLength_ == currentLine_.size() && !token_.contains(tab);
    // Each new line restarts the bound at zero, so its first token can also use the cheap
    // estimate.
    if (currentLine_.isEmpty() && !token_.contains(tab)) {
        lineBound_ = 0;
        lineBoundLength_ = 0;
    }
    if (bounded || currentLine_.isEmpty()) {
        // Most tokens fit far from the edge: the line's bound with the token's own width tells so.
        int low = 0, tokenBound = 0;
        if (!canvas_->TextWidthRange(token_, low, tokenBound)) tokenBound = canvas_->TextWidth(token_);
        // The join adds the font height in pixels as a margin for shaping changes where the token
        // meets the line: a bound of 400, a join of 20 and a token bound of 50 give 470.
        const int bound = (currentLine_.isEmpty() ? 0 : lineBound_ + joinBound_) + tokenBound;
        // Only an upper bound that fits is accepted without shaping; the bound, not the exact
        // width, becomes the line's new bound, so later estimates stay at or above the true width.
        if (!token_.contains(tab) &&
            ConvertToMMThousandths(utPrinterPixels, kHorizontal, canvas_, float(bound)) <= availableWidth_) {
            lineBound_ = bound;
            lineBoundLength_ = currentLine_.size() + token_.size();
            return true;
        }
    }
    // A long word's start already wider than the line tells without shaping all of it.
    if (token_.size() > kMeasuredPrefix && !token_.contains(tab) &&
        MeasureText(token_.left(kMeasuredPrefix)) > availableWidth_)
        return false;
    const QString joined = currentLine_ + token_;
    if (joined.contains(tab)) {
        // Tabs make the stored bound meaningless, so it is dropped and the joined text is measured
        // exactly.
        lineBound_ = -1;
        return MeasureText(joined) <= availableWidth_;
    }
    const int pixels = canvas_->TextWidth(joined);
    if (ConvertToMMThousandths(utPrinterPixels, kHorizontal, canvas_, float(pixels)) > availableWidth_) return false;
    // A shaped width that fits becomes the new bound for the following tokens.
    lineBound_ = pixels;
    lineBoundLength_ = joined.size();
    return true;
}

void TppTextWrapper::Execute() {
    lines_.clear();
    // The lease lives until Execute returns, and canvas_ is cleared at the end, so no member keeps
    // pointing at the leased canvas.
    const reportengine::MeasuringCanvasPool::Lease canvas = reportengine::MeasuringCanvasFor(Printer, Font);
    canvas_ = canvas.get();
    joinBound_ = canvas_->FontHeight();
    lineBound_ = -1;
    lineHeight_ = BoundedLineHeight(
        qint64(ConvertToMMThousandths(utPrinterPixels, kVertical, canvas_, float(canvas_->FontHeight()))) + Leading);
    if (tabStops_.Count() > 0) tabStopPixels_ = TppPlainText::ConvertTabStops(utPrinterPixels, tabStops_, canvas_);
    const int tolerance = Tolerance ? int(std::nearbyint(kToleranceOfBlank * MeasureText(TppTextMarkups::Space()))) : 0;
    // A rectangle exactly one line high takes that line, by the same rule as every further line: a text component
    // sized to its own text would otherwise print nothing.
    if (qint64(Rectangle.Top) + lineHeight_ <= Rectangle.Bottom) {
        parser_.SetText(Text);
        parser_.SetPosition(CharacterPosition);
        // A wrap that resumes inside the text starts in line-start state, so blanks carried over
        // from the previous break can be dropped.
        lineStart_ = CharacterPosition != 0;
        leadingBlanks_ = 0;
        availableWidth_ = Rectangle.Right - Rectangle.Left + tolerance;
        if (!WholeTextFits()) WrapLines();
    }
    canvas_ = nullptr;
}

bool TppTextWrapper::WholeTextFits() {
    // Only a fresh, non-empty text can take the shortcut; a resumed wrap always goes word by word.
    if (CharacterPosition != 0 || Text.isEmpty()) return false;
    // Plain Latin-1 only: no breaks, tabs or markup to stop at, and every glyph widens the line, so that a whole
    // text that fits tells that each of its words fits after the ones before.
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        // The markup's second character is also refused, along with every character that
        // TextWidthRange cannot estimate.
        if (u < 0x20 || (u > 0x7E && u < 0xA0) || u == 0xAD || u == 0xB6 || u > 0xFF) return false;
    }
    int low = 0, high = 0;
    const bool estimated = canvas_->TextWidthRange(Text, low, high);
    const auto thousandths = [this](int pixels) {
        return ConvertToMMThousandths(utPrinterPixels, kHorizontal, canvas_, float(pixels));
    };
    // Far inside the width no measuring is needed, and far beyond it the words are measured one by one anyway.
    if (estimated && thousandths(low) > availableWidth_) return false;
    // An upper bound within the width accepts the text without shaping; otherwise the whole text
    // is measured once exactly.
    if (!(estimated && thousandths(high) <= availableWidth_) && MeasureText(Text) > availableWidth_) return false;
    AddParagraphEnd(Text);
    CharacterPosition = int(Text.size());
    return true;
}

bool TppTextWrapper::RoomForAnotherLine() const {
    // For example, with two lines held, a line height of 4000, Top 0 and Bottom 10000, a third
    // needs 12000 and does not fit.
    return qint64(lines_.size() + 1) * lineHeight_ + Rectangle.Top <= Rectangle.Bottom;
}

void TppTextWrapper::WrapLines() {
    currentLine_.clear();
    remainder_.clear();
    full_ = false;
    token_ = parser_.NextToken();
    // The loop ends when the parser runs dry or the rectangle is full; FetchToken supplies each
    // next token, including the rest of a split word.
    while (!token_.isEmpty() && !full_) {
        bool lineDone = false;
        if (token_ == TppTextMarkups::LineBreak()) {
            AddParagraphEnd(currentLine_);
            CharacterPosition = parser_.Position();
            currentLine_.clear();
            token_.clear();
            lineStart_ = false;
            lineDone = true;
        } else {
            if (lineStart_) {
                if (token_ == TppTextMarkups::Space()) {
                    // One or two blanks at the start of a continued line are dropped when a word
                    // follows; a third ends line-start state, and then all of them are kept.
                    if (++leadingBlanks_ == 3) lineStart_ = false;
                } else {
                    lineStart_ = false;
                    // Removing the blanks changes the line, so its stored width bound is
                    // discarded.
                    currentLine_.remove(0, std::min<qsizetype>(leadingBlanks_, currentLine_.size()));
                    lineBound_ = -1;
                }
            }
            if (!TokenFits()) {
                BreakLine();
                lineDone = true;
            } else {
                currentLine_ += token_;
                token_.clear();
            }
        }
        // When the rectangle fills, CharacterPosition is moved back before the token still
        // pending, so that the next call resumes with it.
        if (lineDone && !RoomForAnotherLine()) {
            full_ = true;
            if (token_ == TppTextMarkups::Space()) CharacterPosition = parser_.Position() - 1;
            else if (!token_.isEmpty()) CharacterPosition = parser_.Position() - int(token_.size()) - 1;
        }
        if (!full_) FetchToken();
    }
    // With no line produced, the position still advances past whatever tokens were read.
    if (lines_.isEmpty()) CharacterPosition = parser_.Position();
}

// Order matters: the rest of a split word comes first, then a token kept for the next line, then a
// new token; at the end of the text the open line is closed as a paragraph.
void TppTextWrapper::FetchToken() {
    if (!remainder_.isEmpty()) {
        token_ = remainder_;
        remainder_.clear();
        return;
    }
    if (!token_.isEmpty()) return;
    token_ = parser_.NextToken();
    if (!token_.isEmpty()) return;
    if (!currentLine_.isEmpty()) AddParagraphEnd(currentLine_);
    currentLine_.clear();
    CharacterPosition = parser_.Position();
}

void TppTextWrapper::BreakLine() {
    // A word is split when splitting by character is asked for, when the line is empty, or when
    // the word alone is wider than the line; otherwise it stays pending and moves whole to the
    // next line.
    if (CharWrap || currentLine_.isEmpty() || MeasureText(token_) > availableWidth_) SplitToken();
    else CharacterPosition = parser_.Position();
    AddLine(currentLine_);
    currentLine_.clear();
}

void TppTextWrapper::SplitToken() {
    // A character is what the reader sees as one: a pair of surrogates or a letter with its accents stays whole.
    // The characters are found in a growing start of the token: a line holds few of a long word's.
    qsizetype fits = 0;
    qsizetype firstEnd = 0;
    // The window starts at 256 units and doubles, 256, 512, 1024 and so on, until a character
    // overflows or the window covers the whole token.
    for (qsizetype window = std::min<qsizetype>(token_.size(), kMeasuredPrefix);; window *= 2) {
        window = std::min(window, token_.size());
        const bool whole = window == token_.size();
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, token_.constData(), window);
        fits = 0;
        firstEnd = characters.toNextBoundary();
        bool overflowed = false;
        // The window's own end is a character's end only when the window is the whole token.
        for (qsizetype next = firstEnd; next > 0 && (whole || next < window); next = characters.toNextBoundary()) {
            if (MeasureText(currentLine_ + token_.left(next)) > availableWidth_) {
                overflowed = true;
                break;
            }
            fits = next;
        }
        if (overflowed || whole) break;
    }
    if (fits == 0) {
        // An empty line always takes the first character, even when it is too wide, so that
        // wrapping never stalls.
        if (currentLine_.isEmpty()) fits = std::max<qsizetype>(firstEnd, 1);  // a line always takes one
    }
    if (fits == 0) {
        // When nothing fits after text already on the line, the whole word moves to the next line
        // as the remainder.
        remainder_ = token_;
    } else {
        currentLine_ += token_.left(fits);
        remainder_ = token_.mid(fits);
    }
    token_.clear();
    // The position is moved back by the remainder's length, so a later call resumes at the first
    // unplaced character.
    CharacterPosition = parser_.Position() - int(remainder_.size()) - (parser_.EndOfText() ? 1 : 0);
}

void TppTextWrapper::AddLine(const QString& line) {
    // Only a line ending in a blank is trimmed, and then all of its trailing blanks and controls
    // go; a line ending in a tab keeps it.
    const bool trim = !line.isEmpty() && line.back() == QLatin1Char(' ');
    lines_.append(trim ? TrimRightControls(line) : line);
    lineStart_ = true;
    leadingBlanks_ = 0;
}

void TppTextWrapper::AddParagraphEnd(const QString& line) {
    AddLine(line);
    // Only full justification marks a paragraph's last line, with the line-break markup.
    if (TextAlignment == taFullJustified) lines_.last() += TppTextMarkups::LineBreakMarkup();
}

// ---- the entry points

void TppPlainText::WordWrap(const QString& text, const reportengine::Rect& rectangle, TppTextAlignment alignment,
                            bool tolerance, const TppDrawFont& font, bool charWrap, int leading,
                            const TStrings* tabStopPositions, const reportengine::PrinterResolution* printer,
                            int& characterPosition, TStrings& lines) {
    TppTextWrapper wrapper;
    wrapper.TextAlignment = alignment;
    wrapper.Rectangle = rectangle;
    wrapper.Tolerance = tolerance;
    // The character position is both input and output: it says where this rectangle starts, and on
    // return where the next one should start.
    wrapper.CharacterPosition = characterPosition;
    wrapper.CharWrap = charWrap;
    wrapper.Font = font;
    wrapper.Leading = leading;
    wrapper.Printer = printer;
    wrapper.Text = text;
    if (tabStopPositions && tabStopPositions->Count() > 0) wrapper.SetTabStopPositions(*tabStopPositions);
    wrapper.Execute();
    characterPosition = wrapper.CharacterPosition;
    lines.SetStrings(wrapper.Lines());
}

QList<reportengine::TextPiece> TppPlainText::TabbedPieces(const reportengine::TextCanvas& canvas, const QString& text,
                                                          const QList<int>& tabStops) {
    QList<reportengine::TextPiece> pieces;
    // For example, "a\tb" with the single stop 100 puts "a" at 0, "b" at 100, and the end piece at
    // 100 plus the width of "b".
    const QStringList parts = text.split(QLatin1Char('\t'));
    int position = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        pieces.append({position, parts[i]});
        position += canvas.TextWidth(parts[i]);
        if (i + 1 < parts.size()) position = NextTabStop(position, tabStops, canvas);
    }
    // The end of the text, as an empty piece, gives the width.
    pieces.append({position, QString()});
    return pieces;
}

int TppPlainText::GetTabbedTextWidth(const reportengine::TextCanvas& canvas, const QString& text,
                                     const QList<int>& tabStops) {
    return TabbedPieces(canvas, text, tabStops).last().X;
}

// For example, "abc" becomes "a b c", with a blank count of 2, a first of 0 and a last of 4.
QString TppPlainText::SpaceOutCharacters(const QString& line, int& blankCount, int& first, int& last) {
    QString spaced;
    blankCount = 0;
    // Blanks go between the characters the reader sees, never inside a surrogate pair or before an accent.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
    for (qsizetype start = 0, end = characters.toNextBoundary(); end > 0;
         start = end, end = characters.toNextBoundary()) {
        if (start > 0) {
            spaced += QLatin1Char(' ');
            ++blankCount;
        }
        spaced += QStringView(line).mid(start, end - start);
    }
    first = 0;
    while (first < spaced.size() && spaced[first] == QLatin1Char(' ')) ++first;
    last = int(spaced.size()) - 1;
    while (last >= 0 && spaced[last] == QLatin1Char(' ')) --last;
    return spaced;
}

reportengine::TextJustification TppPlainText::JustifyLine(const reportengine::TextCanvas& canvas, int width,
                                                          const QList<int>& tabStops, QString& line) {
    int first = 0;
    while (first < line.size() && line[first] == QLatin1Char(' ')) ++first;
    // A line of only blanks gets no justification.
    if (first == line.size()) return {};
    int last = int(line.size()) - 1;
    while (line[last] == QLatin1Char(' ')) --last;
    int blanks = int(line.mid(first, last - first + 1).count(QLatin1Char(' ')));
    if (blanks == 0) {
        // A line with no inner blanks is spaced out between its characters, so the extra width can
        // be shared among those gaps; the line itself is replaced.
        line = SpaceOutCharacters(line.mid(first, last - first + 1), blanks, first, last);
    }
    const int measured = GetTabbedTextWidth(canvas, line.mid(first, last - first + 1), tabStops);
    // For example, a width of 1000, a measured width of 880 and 4 blanks give an extra of 120 to
    // share.
    return {blanks > 0 ? width - measured : 0, blanks};
}

QList<reportengine::TextPiece> TppPlainText::JustifiedPieces(const reportengine::TextCanvas& canvas, int width,
                                                             const QString& line) {
    QString body = line;
    const qsizetype first = std::find_if(line.cbegin(), line.cend(), [](QChar c) { return c != ' '; }) - line.cbegin();
    if (first == line.size()) return {};
    // The width of the leading blanks becomes the first word's offset and is taken off the width
    // that is justified.
    const int lead = canvas.TextWidth(line.left(first));
    const reportengine::TextJustification justification = JustifyLine(canvas, width - lead, {}, body);
    body = body.trimmed();
    const QStringList words = body.split(QLatin1Char(' '));
    const int blanks = justification.Blanks;
    const int extra = justification.Extra;
    const int blank = canvas.TextWidth(TppTextMarkups::Space());
    QList<reportengine::TextPiece> pieces;
    int position = lead;
    for (int i = 0; i < int(words.size()); ++i) {
        // Words left empty by doubled blanks get no piece, but their gap still moves the pen.
        if (!words[i].isEmpty()) pieces.append({position, words[i]});
        position += canvas.TextWidth(words[i]);
        // Each gap takes an equal share of the extra, and the first gaps take one unit more: an
        // extra of 10 over 3 gaps gives 4, 3 and 3.
        if (i < blanks) position += blank + extra / blanks + (i < extra % blanks ? 1 : 0);
    }
    return pieces;
}

QList<int> TppPlainText::ConvertTabStops(TppUnitType unit, const TStrings& positions,
                                         const reportengine::PrinterResolution* printer) {
    QList<int> stops;
    // Only pixel units are converted; any other unit gives no stops.
    if (unit != utPrinterPixels && unit != utScreenPixels) return stops;
    for (int i = 0; i < positions.Count() && stops.size() < kPlainTextMaxTabStops; ++i) {
        bool number = false;
        // Entries that are not whole numbers are skipped; the others are taken as thousandths of a
        // millimetre.
        const int value = positions.Get(i).trimmed().toInt(&number);
        if (number) stops.append(int(ConvertFromMMThousandths(value, unit, kHorizontal, printer)));
    }
    return stops;
}

int TppPlainText::CalcLinesThatFit(const TppDrawFont& font, int leading, int height,
                                   const reportengine::PrinterResolution* printer, int& lineHeight) {
    const reportengine::MeasuringCanvasPool::Lease canvas = reportengine::MeasuringCanvasFor(printer, font);
    qint64 linePixels = canvas->FontHeight();
    // Leading, given in thousandths, is converted to pixels before it is added, so the division
    // below works in pixels throughout.
    if (leading != 0) linePixels += qint64(ConvertFromMMThousandths(leading, utPrinterPixels, kVertical, canvas.get()));
    linePixels = BoundedLineHeight(linePixels);
    const int heightPixels = int(ConvertFromMMThousandths(height, utPrinterPixels, kVertical, canvas.get()));
    lineHeight = BoundedLineHeight(ConvertToMMThousandths(utPrinterPixels, kVertical, canvas.get(), float(linePixels)));
    // The count rounds down: 1000 pixels with 60-pixel lines gives 16.
    return int(std::max<qint64>(0, heightPixels / linePixels));
}

QString TppPlainText::RemoveText(const QString& text, const QString& part) {
    // An empty part returns the text unchanged; searching for it would match at every position,
    // and the loop would never end.
    if (part.isEmpty()) return text;
    QString result = text;
    // The search restarts from the beginning after each removal, so occurrences formed by a
    // removal also go: removing "ab" from "aabb" leaves "ab" and then nothing.
    for (qsizetype at = result.indexOf(part); at >= 0; at = result.indexOf(part)) result.remove(at, part.size());
    return result;
}
