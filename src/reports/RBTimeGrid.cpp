// The time-grid layouts' shared recipes.
#include "reports/RBTimeGrid.h"

#include "data/layout/BookingCell.h"
#include "platform/rtl/DateTimeFormat.h"
#include "reports/ReportTexts.h"

#include <algorithm>
#include <cmath>

namespace {

// Minutes from midnight to noon, the boundary that SlotMinute values are compared with.
constexpr int kNoon = 12 * 60;

// Takes the fraction of the day from the TDateTime's fractional part and rounds it to the nearest
// minute. The modulo turns a time that rounds up to 1440 back into 0; for example, 0.5 gives 720.
int SlotMinute(TDateTime value) {
    const double day = value - std::floor(value);
    return static_cast<int>(std::lround(day * 24 * 60)) % (24 * 60);
}

// A cell that continues or ends a booking belongs to a booking that started in an earlier slot.
bool IsContinuation(const TBookingCell& cell) { return cell.State == data::kContinues || cell.State == data::kEnds; }

}  // namespace

QString GridSlotTimeText(const TDvDateTimeList& slotTimes, int slot, bool displayAs24Hour) {
    const TDateTime time = slotTimes.GetItem(slot);
    if (displayAs24Hour) return FormatDateTime(QStringLiteral("hh:mm"), time);
    QString text = FormatDateTime(QStringLiteral("h:mm am/pm"), time);
    // For slots at 11:30 and 12:00, the previous minute is 690, which is below 720, and the
    // current minute is 720, so 12:00 keeps its " pm".
    const bool firstAfterNoon =
        slot > 0 && SlotMinute(slotTimes.GetItem(slot - 1)) < kNoon && SlotMinute(time) >= kNoon;
    // Drops the last three characters, the " am" or " pm" that the 12-hour format appends, so
    // "1:30 pm" becomes "1:30".
    if (slot != 0 && !firstAfterNoon) text.chop(3);
    return text;
}

bool StartsWithFolded(QStringView name, QLatin1StringView lowerPrefix) {
    if (name.size() < lowerPrefix.size()) return false;
    for (qsizetype i = 0; i < lowerPrefix.size(); ++i) {
        const char16_t c = name[i].unicode();
        // Beyond ASCII, case folding has letters of its own (the Kelvin sign folds to k): Qt decides.
        if (c >= 0x80) return name.left(lowerPrefix.size()).compare(lowerPrefix, Qt::CaseInsensitive) == 0;
        // Only A to Z are lowered, by their fixed offset, so 'K' becomes 'k'. A capital letter in
        // lowerPrefix therefore never matches.
        const char16_t lower = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        if (lower != lowerPrefix[i].unicode()) return false;
    }
    return true;
}

quint32 GridCellColor(const TBookingCell* cell) {
    // A null cell and a cell that is not placed both come out white.
    return cell && cell->State != data::kNotPlaced ? 0xC0C0C0u : 0xFFFFFFu;
}

TGridCellText GridCellText(const TBookingCell* cell, TGridKind kind, bool printDescription, bool boldClient,
                           data::TextMeasurer& measure, int width) {
    // A free slot gives an empty text that is not bold.
    if (!cell) return {};
    const bool continuation = IsContinuation(*cell);
    // In the column views, a continuation shows only the booking's first description, and only
    // when descriptions are printed. It is never bold.
    if (kind == TGridKind::Columns && continuation)
        return {printDescription && cell->Descriptions.Count() > 0 ? cell->Descriptions[0] : QString(), false};
    QString text;
    // A head cell that is a continuation starts empty, and any other head cell starts with the
    // "..." mark. Otherwise the text starts with the first client, without a time text.
    if (cell->HeadCell) text = continuation ? QString() : QStringLiteral("...");
    else if (cell->Clients.Count() > 0) text = cell->Clients[0];
    const QString ellipsis = QStringLiteral("...");
    for (int k = 1; k < cell->Count(); ++k) {
        // A bare "..." is joined with a space and other texts with "; ", so "Smith" followed by a
        // second booking gives "Smith; Jones 10:00".
        if (text == ellipsis) text += QLatin1Char(' ');
        else if (!text.isEmpty()) text += QStringLiteral("; ");
        text += cell->Clients[k] + QLatin1Char(' ') + cell->TimeTexts[k];
    }
    // Line breaks inside client names become spaces, so the cell prints on one line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // One booking's text is left to the engine, which clips it at the column's edge.
    if (cell->Count() > 1)
        text = FitTextToWidth(text, width, [&measure](const QString& piece) { return measure.TextWidth(piece); });
    return {text, boldClient};
}

int TGridTextWidths::TextWidth(const QString& text) {
    // Widths are kept in widths_, and the lambda measures with the font metrics' horizontal
    // advance.
    return widths_.Get(text, [this](const QString& piece) { return metrics_.horizontalAdvance(piece); });
}

TGridFontSizes ShrinkGridFonts(TGridFontSizes sizes, int slotCount, double bandsInches, double printableHeight,
                               int pixelsPerInch, const std::function<int(int)>& titleHeight,
                               const std::function<int(int)>& bodyHeight) {
    const auto pageHeight = [&](const TGridFontSizes& s) {
        const int body = bodyHeight(s.Body);
        // The sum counts 1.5 title heights (the title and the gap above the heading row), the
        // heading row at body + 2, and each slot at body + 1. With title 20, body 14 and 48 slots
        // this is 30 + 16 + 720 = 766 pixels, or about 7.98 inches at 96 per inch, plus the bands.
        const double pixels = 1.5 * titleHeight(s.Title) + (body + 2) + double(slotCount) * (body + 1);
        return pixels / pixelsPerInch + bandsInches;
    };
    // Shrinking stops at a body of 3 points even if the page is still too tall.
    while (sizes.Body > 3 && pageHeight(sizes) > printableHeight) {
        --sizes.Body;
        // A title set smaller than the body stops at one point rather than reach a size no font has.
        sizes.Title = std::max(1, sizes.Title - 1);
    }
    return sizes;
}
