// The recipes the time-grid layouts share (day view, group day view, week view): the slot time column, the
// colour and text of a slot cell, and shrinking the fonts until one day of slots fits a page.
#pragma once

#include "data/layout/TextMeasurer.h"
#include "reportengine/core/TextWidths.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QtGlobal>
#include <functional>

class TBookingCell;
class TDvDateTimeList;

// The slot's start time, "hh:mm" or "h:mm am/pm"; in 12-hour mode only slot 0 and the first slot at or after
// noon keep " am" or " pm", so the column names the half of the day once.
QString GridSlotTimeText(const TDvDateTimeList& slotTimes, int slot, bool displayAs24Hour);

// Silver for a slot that a booking occupies, white for a free one (also for a cell not placed).
quint32 GridCellColor(const TBookingCell* cell);

// Whether the name begins with the prefix (ASCII, lower case), letters compared without regard to case as Qt
// compares them. Field names are asked for on every record: plain ASCII names are compared here directly.
bool StartsWithFolded(QStringView name, QLatin1StringView lowerPrefix);
// The same for the whole name.
inline bool EqualsFolded(QStringView name, QLatin1StringView lower) {
    return name.size() == lower.size() && StartsWithFolded(name, lower);
}

// The day view puts one resource's day in a column of its own; the group day and week views put several
// columns side by side, where a booking's later slots carry its wrapped description.
enum class TGridKind { DayView, Columns };

struct TGridCellText {
    QString Text;
    // The columns' style of this text: bold client names, plain descriptions.
    bool Bold = false;
};

// The client column's text of a slot cell (nil for a free slot). Further bookings in the cell are appended
// with their time texts, and such a combined text is shortened with "..." to width screen pixels as measured in
// the body font.
TGridCellText GridCellText(const TBookingCell* cell, TGridKind kind, bool printDescription, bool boldClient,
                           data::TextMeasurer& measure, int width);

// Widths in one font as a canvas in that font measures them, for one print run: the font resolved once, and each
// text's width kept, since the same words and names come back slot after slot.
class TGridTextWidths : public data::TextMeasurer {
public:
    explicit TGridTextWidths(const QFont& font) : metrics_(font) {}
    int TextWidth(const QString& text) override;

private:
    QFontMetrics metrics_;
    reportengine::TextWidths widths_{4096};
};

struct TGridFontSizes {
    int Title = 0;
    int Body = 0;
};

// Reduces the title and body sizes together, a point at a time, while the body is above 3 points and a page
// holding the title, the heading row and slotCount rows would be taller than printableHeight (inches).
// bandsInches: the header and footer bands that print; the heights are text heights in screen pixels at a size.
TGridFontSizes ShrinkGridFonts(TGridFontSizes sizes, int slotCount, double bandsInches, double printableHeight,
                               int pixelsPerInch, const std::function<int(int)>& titleHeight,
                               const std::function<int(int)>& bodyHeight);
