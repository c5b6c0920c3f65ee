// The booking cell painters. F, the grid font's size in points, serves as a pixel measure throughout.
#include "grids/BookingCellPaint.h"

#include "platform/ui/CustomGrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

using grids::DayFraction;
using grids::kYellow;
using grids::SetBold;

namespace {

constexpr TColor kRed = 0x000000FF;
constexpr TColor kGrey = 0x808080;

// Keeps the canvas font of the caller: the painters write with the grid's font and restore it at the end.
class FontScope {
public:
    // Saves a copy of the caller's font before the grid's font is put in. The destructor puts the
    // copy back, so any painter that holds one of these on its stack restores the caller's font on
    // every return path.
    FontScope(TCanvas& canvas, const TFont& font) : canvas_(canvas) {
        saved_.Assign(canvas.Font());
        canvas.Font().Assign(font);
    }
    ~FontScope() { canvas_.Font().Assign(saved_); }

private:
    TCanvas& canvas_;
    TFont saved_;
};

// Draws a polyline through the points in order: a move to the first point, then a line to each
// following one. The list must hold at least one point, because the first is read without a check.
void Line(TCanvas& canvas, std::initializer_list<TPoint> points) {
    auto it = points.begin();
    canvas.MoveTo(it->X, it->Y);
    for (++it; it != points.end(); ++it) canvas.LineTo(it->X, it->Y);
}

// The timeline marks of a time-slot cell.
class Timeline {
public:
    // The marks stand on a vertical line f/2 pixels in from the cell's left, with ticks k = f/4
    // long. For f = 12 the line is 6 pixels in, a start tick is 3 pixels long and an end tick 4.
    Timeline(TCanvas& canvas, const TRect& cell, int f, bool selected, TColor bookingColor)
        : canvas_(canvas),
          cell_(cell),
          x_(cell.Left + f / 2),
          k_(f / 4),
          f_(f),
          selected_(selected),
          bookingColor_(bookingColor) {}

    int H() const { return cell_.Height(); }
    int T() const { return cell_.Top; }
    int B() const { return cell_.Bottom; }
    // The vertical middle of the cell: for a cell from 100 to 124 it is 112.
    int M() const { return cell_.Top + H() / 2; }

    void Through() { Line(canvas_, {{x_, T()}, {x_, B()}}); }
    // Start draws a tick into the line at y and then the line down to the bottom. End draws the
    // line from the top down to y and then a tick out. Bracket joins both ends of one booking
    // inside the cell.
    void Start(int y) { Line(canvas_, {{x_ + k_, y}, {x_, y}, {x_, B()}}); }
    void End(int y, int tick) { Line(canvas_, {{x_, T()}, {x_, y}, {x_ + tick, y}}); }
    void End(int y) { End(y, k_ + 1); }
    void Bracket(int y1, int y2) { Line(canvas_, {{x_ + k_, y1}, {x_, y1}, {x_, y2}, {x_ + k_ + 1, y2}}); }
    // Fills a bar k + 1 pixels wide beside the line. It uses the booking colour when the cell is
    // selected, whose ground is then the highlight, and the highlight otherwise. The brush colour
    // is put back afterwards, so the caller's fill survives.
    void Marker(int y1, int y2) {
        const TColor fill = canvas_.Brush().Color;
        canvas_.Brush().Color = selected_ ? bookingColor_ : clHighlight;
        canvas_.FillRect({x_, y1, x_ + k_ + 1, y2});
        canvas_.Brush().Color = fill;
    }
    // The marker for several bookings, then "<more>".
    void MarkerAndMore() {
        // For a cell 24 pixels high at top 0 the bar runs from 8 to 16, a third of the height
        // around the middle. The text is written with a clear brush so the cell's ground shows
        // behind it, and the brush is made solid again afterwards.
        Marker(M() - H() / 6, B() - H() / 2 + H() / 6);
        canvas_.Brush().Style = bsClear;
        canvas_.TextRect(cell_, cell_.Left + f_, T(), QStringLiteral("<more>"));
        canvas_.Brush().Style = bsSolid;
    }
    // A 3-pixel red bar at the middle. The brush is left red here, which is why DrawBookingCell
    // sets its fill colour again after Draw.
    void Red() {
        canvas_.Brush().Color = kRed;
        canvas_.FillRect({x_, M(), x_ + k_ + 1, M() + 3});
    }

    // For h = 24 at top 0, a booking that starts and ends here is bracketed from 8 to 15 (B - 9).
    // A cell that ends one booking while another goes on ends the first at 8 and starts the second
    // at 16. kNotPlaced draws nothing.
    void Draw(data::CellState state) {
        const int h = H();
        switch (state) {
            case data::kStartsAndEnds: Bracket(T() + h / 3, B() - (h / 3 + 1)); break;
            case data::kContinues:
            case data::kResumes: Through(); break;
            case data::kSeveralStartAndEnd: MarkerAndMore(); break;
            case data::kStartsAndGoesOn: Start(M()); break;
            case data::kEnds: End(M()); break;
            case data::kEndsWithOneStartingAndEnding:
                End(T() + h / 4);
                Bracket(M(), M() + h / 4);
                break;
            case data::kStartsAndEndsWithOneGoingOn:
                Bracket(M() - h / 4, M());
                Start(B() - h / 4 - 1);
                break;
            case data::kEndsWithOneStartingAndEndingAndOneGoingOn:
                End(T() + h / 4);
                Marker(T() + h / 3, B() - h / 3);
                Start(B() - h / 4);
                break;
            case data::kEndsWithOneGoingOn:
                End(T() + h / 3);
                Start(B() - h / 3);
                break;
            case data::kEndsWithSeveralStartingAndEnding:
                End(T() + h / 4);
                MarkerAndMore();
                break;
            case data::kSeveralStartAndEndWithOneGoingOn:
                Start(B() - h / 4);
                MarkerAndMore();
                break;
            case data::kEndsWithSeveralAndOneGoingOn:
                // In this state only, the end tick is k long instead of k + 1.
                End(T() + h / 4, k_);
                Start(B() - h / 4);
                MarkerAndMore();
                break;
            case data::kOtherMeeting: Red(); break;
            case data::kNotPlaced: break;
        }
    }

private:
    TCanvas& canvas_;
    TRect cell_;
    int x_;
    int k_;
    int f_;
    bool selected_;
    TColor bookingColor_;
};

// The states in which DrawBookingCell writes a client and its time rather than a description.
bool BeginsHere(data::CellState state) {
    switch (state) {
        case data::kStartsAndEnds:
        case data::kResumes:
        case data::kStartsAndGoesOn:
        case data::kEndsWithOneStartingAndEnding:
        case data::kEndsWithOneStartingAndEndingAndOneGoingOn:
        case data::kEndsWithOneGoingOn: return true;
        default: return false;
    }
}

// The client and its time text of a cell where a booking begins.
void DrawClientAndTime(TCanvas& canvas, const TBookingCell& cell, const TRect& rect, const TRect& area, int f,
                       bool boldClient, TColor fill) {
    // The last booking of the cell is the one whose client and time are shown.
    const int last = cell.Count() - 1;
    const QString client = cell.Clients[last];
    SetBold(canvas, boldClient);
    const int clientWidth = canvas.TextWidth(client);
    // The client starts one font size in from the left. A right-to-left client too wide for the
    // area is moved left so that its start stays visible.
    canvas.TextRect(area, grids::TextStartX(client, clientWidth, rect.Left + f, area.Right), rect.Top + 1, client);
    // A missing time entry counts as no time, so only the client is written.
    const QString time = last < cell.TimeTexts.Count() ? cell.TimeTexts[last] : QString();
    if (time.isEmpty()) return;
    // The time is written in Arial, one point smaller than the grid font but never below 1, and
    // not bold.
    canvas.Font().SetName(QStringLiteral("Arial"));
    canvas.Font().SetSize(std::max(1, f - 1));
    SetBold(canvas, false);
    const int l = rect.Left;
    const int r = rect.Right;
    // The time follows the client directly. With l = 0, f = 10, a client 50 wide and r = 100, it
    // goes at x = 60 and is written there only when it is under 40 wide.
    const int e = l + f + clientWidth;
    const int w = canvas.TextWidth(time);
    if (e + w < r) {
        canvas.TextRect(area, e, rect.Top + 1, time);
        return;
    }
    // Right-aligned over the end of the client, on a patch of the cell's colour.
    const QString shown = l + (r - l) / 2 < r - w ? time : QStringLiteral("***");
    const int shownWidth = canvas.TextWidth(shown);
    const TRect patch{r - shownWidth, rect.Top, r, rect.Bottom};
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = fill;
    canvas.FillRect(patch);
    canvas.Brush().Style = bsClear;
    // Clipped to the whole cell rather than the text area, so the text reaches the cell's right
    // edge.
    canvas.TextRect(rect, r - shownWidth, rect.Top + 1, shown);
}

}  // namespace

// For left = 10, right = 60 and a right-to-left text 80 wide, the start is -20, so the text's
// right end meets 60. A left-to-right text, or one that fits, starts at 10.
int grids::TextStartX(const QString& text, int width, int left, int right) {
    return text.isRightToLeft() && left + width > right ? right - width : left;
}

// Sets the style to bold alone or to no style at all, so any other style the font had is dropped.
void grids::SetBold(TCanvas& canvas, bool bold) { canvas.Font().SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{}); }

TColor grids::TextOn(TColor text, TColor ground) {
    // System colours are negative values. An explicit text colour, or a system text on a system
    // ground, is returned unchanged; only a system text on an explicit ground is replaced.
    const bool systemText = text < 0;
    const bool systemGround = ground < 0;
    if (!systemText || systemGround) return text;
    // The relative luminance at which black and white stand out equally from a ground.
    const QColor rgb = ui::ToQColor(ground);
    // This is the sRGB channel linearisation with the relative luminance weights of WCAG. A pure
    // blue ground gives 0.0722 and takes white; a pure yellow one gives 0.9278 and takes black.
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double luminance = 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
    return luminance > 0.179 ? clBlack : clWhite;
}

void DrawBookingCell(TCanvas& Canvas, const TFont& GridFont, const grids::CellPaintOptions& Options, int Col, int Row,
                     const TBookingCell* Cell, bool Selected, const TRect& CellRect) {
    if (Col == 0 || Row == 0) return;
    const FontScope font(Canvas, GridFont);
    const int f = GridFont.Size();
    // A null cell and a cell not placed are treated alike: a plain ground, highlighted when
    // selected, and nothing else.
    const bool empty = !Cell || Cell->State == data::kNotPlaced;
    TColor text = Options.TextColor;
    TColor fill = clWindow;
    if (empty) {
        if (Selected) text = clWindow, fill = clHighlight;
    } else if (Selected) {
        fill = clHighlight;
        if (!Cell->AllStaged) text = clWindow;
    } else {
        // When unselected, all-staged yellow takes precedence over the reminder colour, which in
        // turn takes precedence over the booking colour.
        fill = Cell->AllStaged ? kYellow : Cell->AnyReminder ? Options.ReminderColor : Options.BookingColor;
    }
    // The text colour is matched only after the ground is chosen, so a default text colour on a
    // booking colour turns black or white.
    text = grids::TextOn(text, fill);
    Canvas.Font().SetColor(text);
    Canvas.Pen().Color = text;
    Canvas.Brush().Color = fill;
    Canvas.Brush().Style = bsSolid;
    Canvas.FillRect(CellRect);
    if (empty) return;

    // The timeline draws with the pen set above. Red can leave the brush red, so the fill colour
    // is set again afterwards.
    Timeline(Canvas, CellRect, f, Selected, Options.BookingColor).Draw(Cell->State);
    Canvas.Brush().Color = fill;

    // An overlapping cell, and one with no clients, shows only its marks.
    if (Cell->Overlap || Cell->Clients.Count() == 0) return;
    // Texts stay between one font size from the left and a third of a font size from the right.
    const TRect area{CellRect.Left + f, CellRect.Top, CellRect.Right - f / 3, CellRect.Bottom};
    Canvas.Brush().Style = bsClear;
    if (BeginsHere(Cell->State)) {
        DrawClientAndTime(Canvas, *Cell, CellRect, area, f, Options.BoldClient, fill);
    } else {
        // Cells where no booking begins show a description, and only when descriptions are on and
        // the last booking has one.
        const int last = Cell->Clients.Count() - 1;
        if (Options.ShowDescription && last < Cell->Descriptions.Count() && !Cell->Descriptions[last].isEmpty())
            Canvas.TextRect(area, CellRect.Left + f, CellRect.Top + 1, Cell->Descriptions[0]);
    }
    Canvas.Brush().Style = bsSolid;
}

namespace {

// The states whose first booking began before this cell, so its strip starts at the cell's left
// edge rather than at its start time.
bool StartsAtCellLeft(data::CellState state) {
    switch (state) {
        case data::kContinues:
        case data::kResumes:
        case data::kEnds:
        case data::kEndsWithOneStartingAndEnding:
        case data::kEndsWithOneStartingAndEndingAndOneGoingOn:
        case data::kEndsWithOneGoingOn:
        case data::kEndsWithSeveralStartingAndEnding:
        case data::kEndsWithSeveralAndOneGoingOn: return true;
        default: return false;
    }
}

// The pixels of a date strip that each booking takes, with the colour of the last booking on each.
std::vector<TColor> Occupancy(const TBookingCell& cell, int w, int h, const grids::CellPaintOptions& options) {
    // One entry per pixel of width, clNone where no booking runs. Later bookings overwrite earlier
    // ones where they meet.
    std::vector<TColor> pixels(static_cast<size_t>(w), clNone);
    for (int i = 0; i < cell.Count(); ++i) {
        const TDateTime start = cell.StartTimes.GetItem(i);
        const TDateTime end = cell.EndTimes.GetItem(i);
        int x0 = StartsAtCellLeft(cell.State) ? 0 : static_cast<int>(std::trunc(DayFraction(start) * w));
        // A booking that runs past midnight fills to the right edge.
        int x1 = std::floor(end) > std::floor(start) ? w : static_cast<int>(std::trunc(DayFraction(end) * w));
        // A short booking still shows: it grows towards the middle of the cell.
        if (x1 - x0 < h) {
            // With w = 100 and h = 6, a booking from 9:00 to 9:30 maps to 37..39. It is narrower
            // than 6 and lies left of 50, so its end grows to 45. A booking in the right half
            // grows its start leftwards instead.
            if (x0 > w / 2) x0 = std::max(0, x0 - h);
            else x1 = std::min(x1 + h, w);
        }
        // The loop below includes x1, so x1 is held at the last pixel.
        if (x1 >= w) x1 = w - 1;
        const TColor colour = cell.HasReminder.GetItem(i) ? options.ReminderColor : options.BookingColor;
        for (int x = std::max(0, x0); x <= x1; ++x) pixels[static_cast<size_t>(x)] = colour;
    }
    return pixels;
}

// Whether the clicked cell and this one show the same single booking.
bool SameBooking(const TBookingCell* clicked, const TBookingCell& cell) {
    // The cells compare only when each holds exactly one booking, and then by that booking's id. A
    // null clicked cell matches nothing.
    return clicked && clicked->Count() == 1 && cell.Count() == 1 &&
           clicked->BookingIds.GetItem(0) == cell.BookingIds.GetItem(0);
}

// The pixels the n columns before col take with their lines.
int WidthBefore(const TCustomGrid* grid, int col, int n) {
    // Without a grid, or for n <= 0, nothing is stepped back. The walk also stops at column 0.
    if (!grid) return 0;
    int width = 0;
    for (int c = col - 1; c >= col - n && c >= 0; --c) width += grid->Horz().Step(c);
    return width;
}

// A stretch of a date strip on one ground and the colour its text takes there.
struct Ink {
    TRect Stretch;
    TColor Text;
};

// The strip's grounds from left to right: each booking's colour where it runs, the cell's background elsewhere;
// the last stretch reaches to the right edge of the text area. The user's text colour is matched to each ground,
// the colours of a selection are kept.
std::vector<Ink> Inks(const std::vector<TColor>& pixels, const TRect& cell, int textRight, TColor background,
                      TColor text, bool userText) {
    // For a selection the caller passes userText false, and the text colour then stays as given on
    // every ground.
    const auto on = [&](TColor ground) { return userText ? grids::TextOn(text, ground) : text; };
    std::vector<Ink> inks;
    const int w = static_cast<int>(pixels.size());
    // Splits the pixels into runs of one colour. For pixels red, red, none, none, blue, the
    // stretches are 0..2, 2..4 and 4..5, with the middle one on the background.
    for (int x = 0; x < w;) {
        int end = x + 1;
        while (end < w && pixels[static_cast<size_t>(end)] == pixels[static_cast<size_t>(x)]) ++end;
        const TColor ground = pixels[static_cast<size_t>(x)] == clNone ? background : pixels[static_cast<size_t>(x)];
        // The last stretch is widened to the text area's right edge, which can lie past the cell,
        // so text running on beyond the cell still gets a colour.
        inks.push_back(
            {{cell.Left + x, cell.Top, end == w ? std::max(textRight, cell.Right) : cell.Left + end, cell.Bottom},
             on(ground)});
        x = end;
    }
    // A zero-width cell still gets one stretch on the background.
    if (inks.empty()) inks.push_back({{cell.Left, cell.Top, textRight, cell.Bottom}, on(background)});
    return inks;
}

// Writes a text clipped to the area in the colour of each ground it crosses.
void WriteOnInks(TCanvas& canvas, const std::vector<Ink>& inks, const TRect& area, int x, int y, const QString& text) {
    // The same text is written once per stretch at the same origin, each time clipped to that
    // stretch. The pieces join into one line whose colour changes with the ground beneath it.
    for (const Ink& ink : inks) {
        const TRect clip{std::max(area.Left, ink.Stretch.Left), std::max(area.Top, ink.Stretch.Top),
                         std::min(area.Right, ink.Stretch.Right), std::min(area.Bottom, ink.Stretch.Bottom)};
        // Stretches outside the area are skipped.
        if (clip.Width() <= 0 || clip.Height() <= 0) continue;
        canvas.Font().SetColor(ink.Text);
        canvas.TextRect(clip, x, y, text);
    }
}

// The client (and description) of a date strip: from the cell where the booking begins, a left-to-right text runs
// on over the cells after it; a right-to-left one that is too wide is cut at its end and shows only there.
void DrawIntervalTexts(TCanvas& Canvas, const grids::CellPaintOptions& Options, int Col, const TBookingCell& Cell,
                       const TRect& CellRect, int f, const std::vector<TColor>& pixels, TColor background, TColor text,
                       bool userText) {
    const int l = CellRect.Left;
    const int t = CellRect.Top;
    const int r = CellRect.Right;
    TRect area = CellRect;
    int p = l;
    QString name;
    QString description;
    // Continuation cells take their text from the head cell and shift its start left by the widths
    // of the columns in between, so the text lines up with where it started.
    const bool continuation = Cell.State == data::kContinues || Cell.State == data::kEnds;
    if (continuation && Cell.HeadCell) {
        const TBookingCell& head = *Cell.HeadCell;
        const data::CellState hs = head.State;
        const bool headEndsOne =
            hs == data::kStartsAndEndsWithOneGoingOn || hs == data::kEndsWithOneStartingAndEndingAndOneGoingOn ||
            hs == data::kSeveralStartAndEndWithOneGoingOn || hs == data::kEndsWithSeveralAndOneGoingOn;
        // When the head cell ends one booking while another goes on, the going-on booking is its
        // last client, and n is the continuation index less one.
        const int n = headEndsOne ? Cell.ContinuationIndex - 1 : Cell.ContinuationIndex;
        const int lastClient = head.Clients.Count() - 1;
        if (lastClient >= 0) {
            name = headEndsOne ? head.Clients[lastClient] : head.Clients[0];
            if (lastClient < head.Descriptions.Count()) description = head.Descriptions[lastClient];
        }
        // p moves left past the n columns before this one, so the part of the text drawn here is
        // the part that falls in this cell.
        p -= WidthBefore(Options.Grid, Col, n);
    } else if ((Cell.State == data::kEndsWithOneStartingAndEnding || Cell.State == data::kEndsWithOneGoingOn) &&
               Cell.Clients.Count() == 2) {
        // A cell that ends one booking and starts a second shows the second booking's client,
        // indented one font size past the ending mark.
        name = Cell.Clients[1];
        description = Cell.Descriptions.Count() > 1 ? Cell.Descriptions[1] : QString();
        area.Left += f;
    } else if (Cell.Clients.Count() > 0) {
        // Otherwise the first client is shown, indented the same way.
        name = Cell.Clients[0];
        description = Cell.Descriptions.Count() > 0 ? Cell.Descriptions[0] : QString();
        area.Left += f;
    }
    // The last cell of a booking stops a third of a font size short of its right edge; any other
    // cell lets the text run one pixel past it.
    area.Right = Cell.IsLastCell ? r - f / 3 : r + 1;
    const bool rightToLeft = name.isRightToLeft();
    // A right-to-left name that runs on would show its end in the cells after the first: it stays in its first.
    if (name.isEmpty() || (rightToLeft && continuation && Cell.HeadCell)) return;
    // The name is measured bold and the tail plain, as each is written, because the width depends
    // on the weight.
    SetBold(Canvas, Options.BoldClient);
    Canvas.Brush().Style = bsClear;
    const int nameWidth = Canvas.TextWidth(name);
    const bool described = Options.ShowDescription && !description.trimmed().isEmpty();
    const QString tail = described ? QStringLiteral(" - ") + description : QString();
    SetBold(Canvas, false);
    const int tailWidth = described ? Canvas.TextWidth(tail) : 0;
    // Name and description read on as one line: to the name's right, or to its left in a right-to-left name.
    const int lineWidth = nameWidth + (described ? f + tailWidth : 0);
    const int x = grids::TextStartX(name, lineWidth, p + f, area.Right);
    // A right-to-left name sits at the right end of the line, with the tail at the line's left
    // start.
    const int nameX = rightToLeft ? x + lineWidth - nameWidth : x;
    const std::vector<Ink> inks = Inks(pixels, CellRect, area.Right, background, text, userText);
    // The tail goes first in plain weight; the font is then made bold again for the name.
    if (described) WriteOnInks(Canvas, inks, area, rightToLeft ? x : x + nameWidth + f, t + 1, tail);
    SetBold(Canvas, Options.BoldClient);
    WriteOnInks(Canvas, inks, area, nameX, t + 1, name);
    Canvas.Brush().Style = bsSolid;
}

}  // namespace

void DrawDayIntervalCell(TCanvas& Canvas, const TFont& GridFont, const grids::CellPaintOptions& Options, int Col,
                         int Row, const TBookingCell* Cell, bool Selected, const TRect& CellRect) {
    if (Col == 0 || Row == 0) return;
    const FontScope font(Canvas, GridFont);
    const int f = GridFont.Size();
    const int l = CellRect.Left;
    const int t = CellRect.Top;
    const int r = CellRect.Right;
    const int b = CellRect.Bottom;
    // m is the middle, q a quarter of the height, v a fifth of the width, and h half the font
    // size, which is the least width of a booking's strip.
    const int m = t + CellRect.Height() / 2;
    const int q = CellRect.Height() / 4;
    const int v = (r - l) / 5;
    const int h = f / 2;
    const int w = std::max(0, r - l);
    Canvas.Brush().Style = bsSolid;
    // An empty cell is painted only when selected; otherwise nothing is drawn.
    if (!Cell || Cell->State == data::kNotPlaced) {
        if (Selected) {
            Canvas.Brush().Color = clHighlight;
            Canvas.Font().SetColor(clHighlightText);
            Canvas.FillRect(CellRect);
        }
        return;
    }
    const std::vector<TColor> pixels = Occupancy(*Cell, w, h, Options);

    TColor background = clWindow;
    TColor text = Options.TextColor;
    // A cell shows as selected when it is selected or holds the same single booking as the pressed
    // cell, so every cell of a clicked booking turns grey. Cells whose bookings are all staged
    // never turn grey.
    const bool greyed = (Selected || SameBooking(Options.ClickedCell, *Cell)) && !Cell->AllStaged;
    if (greyed) background = kGrey, text = clHighlightText;
    Canvas.Font().SetColor(text);
    Canvas.Pen().Color = text;
    Canvas.Brush().Color = background;
    Canvas.FillRect(CellRect);
    // Each run of one booking colour is filled once, stopping one pixel short of the right edge.
    for (int x = 0; x < w;) {
        int end = x + 1;
        while (end < w && pixels[static_cast<size_t>(end)] == pixels[static_cast<size_t>(x)]) ++end;
        if (pixels[static_cast<size_t>(x)] != clNone) {
            Canvas.Brush().Color = pixels[static_cast<size_t>(x)];
            Canvas.FillRect({l + x, t, std::min(l + end, r - 1), b});
        }
        x = end;
    }

    const auto vbar = [&](int x) { Line(Canvas, {{x, t + q}, {x, b - q}}); };
    const auto dash = [&](int x0, int x1) { Line(Canvas, {{x0, m}, {x1, m}}); };
    // Dashes run along the middle and bars stand a quarter of the height from top and bottom. With
    // a width of 100, v = 20, so kStartsAndEndsWithOneGoingOn gets bars at 40 and 60 with a dash
    // between them, and a bar at 80 with a dash to the edge.
    switch (Cell->State) {
        case data::kResumes: dash(l, l + h); break;
        case data::kEndsWithOneStartingAndEnding:
        case data::kEndsWithOneGoingOn:
        case data::kEndsWithSeveralStartingAndEnding:
            dash(l, l + h);
            vbar(l + h);
            break;
        case data::kStartsAndEndsWithOneGoingOn:
            vbar(l + 2 * v);
            dash(l + 2 * v, l + 3 * v);
            vbar(l + 3 * v);
            vbar(r - v);
            dash(r - v, r);
            break;
        case data::kEndsWithOneStartingAndEndingAndOneGoingOn:
            dash(l, l + v);
            vbar(l + v);
            vbar(l + 2 * v);
            dash(l + 2 * v, l + 3 * v);
            vbar(l + 3 * v);
            vbar(r - v);
            dash(r - v, r);
            break;
        case data::kSeveralStartAndEndWithOneGoingOn:
            vbar(r - v);
            dash(r - v, r);
            break;
        case data::kEndsWithSeveralAndOneGoingOn:
            dash(l, l + v);
            vbar(l + v);
            vbar(r - v);
            dash(r - v, r);
            break;
        case data::kOtherMeeting:
            // A meeting elsewhere covers the whole cell in red, over the booking runs, and the
            // cell shows no text.
            Canvas.Brush().Color = kRed;
            Canvas.FillRect(CellRect);
            break;
        default: break;
    }
    // The texts come last: the time marks never hide a name.
    if (!Cell->Overlap && Cell->State != data::kOtherMeeting)
        DrawIntervalTexts(Canvas, Options, Col, *Cell, CellRect, f, pixels, background, text, !greyed);
    Canvas.Brush().Style = bsSolid;
}

void DrawEllipsisButtonRect(TCanvas& Canvas, int X, int Y, const TRect& Rect) {
    // Keeps the caller's brush and pen colours to put back at the end; the brush style is left
    // solid.
    const TColor brush = Canvas.Brush().Color;
    const TColor pen = Canvas.Pen().Color;
    TRect r{X, Y, X + Rect.Width(), Y + Rect.Height()};
    Canvas.Brush().Color = clBtnFace;
    Canvas.Brush().Style = bsSolid;
    // Rectangle fills with the face colour and outlines with the current pen.
    Canvas.Rectangle(r);
    // The flat raised edge: a shadow frame outside, the face inside; the rectangle shrinks by both.
    Canvas.Brush().Color = clBtnShadow;
    Canvas.FrameRect(r);
    r = {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
    // The dots in the button text of the palette, which reads on its button face.
    Canvas.Pen().Color = clBtnText;
    Canvas.Brush().Color = clBtnText;
    // For a 16 by 20 button at (100, 10), the inner rectangle spans 102..114 by 12..28 with its
    // centre at (108, 20), and the three one-pixel dots fall at x = 105, 108 and 111.
    const int cx = r.Left + (r.Right - r.Left) / 2;
    const int cy = r.Top + (r.Bottom - r.Top) / 2;
    for (int dx : {-3, 0, 3}) Canvas.FillRect({cx + dx, cy, cx + dx + 1, cy + 1});
    Canvas.Brush().Color = brush;
    Canvas.Pen().Color = pen;
}

void DrawEllipsisButton(TCanvas& Canvas, const TRect& Rect) {
    DrawEllipsisButtonRect(Canvas, Rect.Left, Rect.Top, Rect);
}

// Offsets the button by DX and DY from the rectangle's corner, keeping its size.
void DrawEllipsisButtonAt(TCanvas& Canvas, const TRect& Rect, int DX, int DY) {
    DrawEllipsisButtonRect(Canvas, Rect.Left + DX, Rect.Top + DY, Rect);
}
