// Finding a window's row or column of command buttons from its controls' places.
#include "platform/ui/CommandBand.h"

#include <algorithm>
#include <functional>

namespace ui {

namespace {

// The band along the far edge of one axis: `start` and `end` read a rectangle's extent along it, `extent` is the
// client area's. Returns the cut, or -1.
int FarBand(const std::vector<BandPiece>& pieces, int extent, const std::function<int(const QRect&)>& start,
            const std::function<int(const QRect&)>& end) {
    const BandPiece* last = nullptr;
    for (const BandPiece& piece : pieces)
        if (piece.command && (!last || start(piece.rect) > start(last->rect))) last = &piece;
    if (!last) return -1;
    const auto crosses = [&](int cut) {
        return std::any_of(pieces.begin(), pieces.end(),
                           [&](const BandPiece& p) { return start(p.rect) < cut && end(p.rect) > cut; });
    };
    int best = -1;
    for (const BandPiece& piece : pieces)
        for (const int cut : {start(piece.rect), end(piece.rect)})
            if (cut > best && cut <= start(last->rect) && 2 * cut > extent && !crosses(cut)) best = cut;
    return best;
}

}  // namespace

CommandBand FindCommandBand(const std::vector<BandPiece>& pieces, QSize size) {
    const int bottom = FarBand(
        pieces, size.height(), [](const QRect& r) { return r.top(); },
        [](const QRect& r) { return r.top() + r.height(); });
    if (bottom >= 0) return {BandEdge::Bottom, bottom};
    const int right = FarBand(
        pieces, size.width(), [](const QRect& r) { return r.left(); },
        [](const QRect& r) { return r.left() + r.width(); });
    if (right >= 0) return {BandEdge::Right, right};
    return {};
}

}  // namespace ui
