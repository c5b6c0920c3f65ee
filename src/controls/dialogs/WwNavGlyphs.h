// The navigator's built-in glyphs: one 18 x 18 picture per button style, enabled and disabled, drawn by the
// program and kept in one shared image list.
#pragma once

#include <QImage>
#include <QString>

class TImageList;

// The bitmap named "WW_DBN_" + style name in upper case + "_ENABLED" or "_DISABLED"; null for any other name.
QImage NavigatorBitmap(const QString& resourceName);

// The shared list: style s has its enabled picture at 2s and its disabled one at 2s + 1 (nbsFirst to
// nbsSearchDialog). Built on first use and kept until the program ends.
TImageList& NavigatorGlyphs();
