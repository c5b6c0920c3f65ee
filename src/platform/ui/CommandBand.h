// The band along a window's bottom or right edge that holds its command buttons apart from its other controls.
#pragma once

#include <QRect>
#include <QSize>
#include <vector>

namespace ui {

enum class BandEdge { None, Bottom, Right };

// A control of a client area by its place, and whether it is (or holds) command buttons.
struct BandPiece {
    QRect rect;
    bool command = false;
};

// The band starts at `cut`: the top of a bottom row or the left of a right column, in the client's coordinates.
// A bottom row spans the client's width; a right column reaches down to `depth` only, and controls below it may
// reach under it (a list as wide as the window below a column of buttons).
struct CommandBand {
    BandEdge edge = BandEdge::None;
    int cut = 0;
    int depth = 0;
};

// The smallest band along the bottom edge of a client area of `size` that holds the lowest command piece and no
// part of any piece above it; else the same along the right edge for the rightmost command piece, as deep as the
// pieces it holds. None when a band would take half the client area's height or width or more: the buttons are
// then no row or column of their own.
CommandBand FindCommandBand(const std::vector<BandPiece>& pieces, QSize size);

}  // namespace ui
