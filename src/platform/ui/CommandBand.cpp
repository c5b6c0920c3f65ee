// Finding a window's row or column of command buttons from its controls' places.
#include "platform/ui/CommandBand.h"

#include <algorithm>

namespace ui {

namespace {

// The piece of the commands whose `start` is the greatest, or null.
template <class Start>
const BandPiece* Last(const std::vector<BandPiece>& pieces, Start start) {
    // Only command pieces count. On a tie the first one found stays, since only a strictly greater
    // start replaces it. The result is null when no piece is a command.
    const BandPiece* last = nullptr;
    for (const BandPiece& piece : pieces)
        if (piece.command && (!last || start(piece.rect) > start(last->rect))) last = &piece;
    return last;
}

int BottomRowCut(const std::vector<BandPiece>& pieces, QSize size) {
    const BandPiece* lowest = Last(pieces, [](const QRect& r) { return r.top(); });
    if (!lowest) return -1;
    // A cut crosses a piece only when it passes strictly inside it; a piece whose edge lies on the
    // cut does not.
    const auto crossed = [&](int cut) {
        return std::any_of(pieces.begin(), pieces.end(), [cut](const BandPiece& p) {
            return p.rect.top() < cut && p.rect.top() + p.rect.height() > cut;
        });
    };
    // Candidates are every piece's top and bottom edge. The greatest one wins if it lies at or
    // above the lowest command piece's top, in the lower half and crossing nothing. With height
    // 400, a list from 0 to 340 and buttons from 360 to 384, cut 384 lies below the buttons' top,
    // while 360 crosses nothing and wins. The result is -1 when no cut passes.
    int best = -1;
    for (const BandPiece& piece : pieces)
        for (const int cut : {piece.rect.top(), piece.rect.top() + piece.rect.height()})
            if (cut > best && cut <= lowest->rect.top() && 2 * cut > size.height() && !crossed(cut)) best = cut;
    return best;
}

// The column's depth when cut there: as deep as the lowest piece in it.
int ColumnDepth(const std::vector<BandPiece>& pieces, int cut) {
    int depth = 0;
    for (const BandPiece& p : pieces)
        if (p.rect.left() >= cut) depth = std::max(depth, p.rect.top() + p.rect.height());
    return depth;
}

CommandBand RightColumn(const std::vector<BandPiece>& pieces, QSize size) {
    const BandPiece* rightmost = Last(pieces, [](const QRect& r) { return r.left(); });
    if (!rightmost) return {};
    // Only pieces starting above the column's depth block a cut, so a control wholly below the
    // column may span under it.
    const auto crossed = [&](int cut, int depth) {
        return std::any_of(pieces.begin(), pieces.end(), [cut, depth](const BandPiece& p) {
            return p.rect.left() < cut && p.rect.left() + p.rect.width() > cut && p.rect.top() < depth;
        });
    };
    CommandBand best;
    for (const BandPiece& piece : pieces)
        for (const int cut : {piece.rect.left(), piece.rect.left() + piece.rect.width()}) {
            // best.cut starts at 0, so each accepted cut lies right of the one kept before. It
            // must also lie at or left of the rightmost command piece and past half the width.
            if (cut <= best.cut || cut > rightmost->rect.left() || 2 * cut <= size.width()) continue;
            const int depth = ColumnDepth(pieces, cut);
            if (!crossed(cut, depth)) best = {BandEdge::Right, cut, depth};
        }
    return best;
}

}  // namespace

CommandBand FindCommandBand(const std::vector<BandPiece>& pieces, QSize size) {
    // The bottom row is tried first, and the right column only when no row cut is found.
    if (const int cut = BottomRowCut(pieces, size); cut >= 0) return {BandEdge::Bottom, cut, 0};
    return RightColumn(pieces, size);
}

}  // namespace ui
