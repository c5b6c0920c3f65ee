// The pieces the mail windows build their menus and tool bars from.
#pragma once

#include <QString>
#include <QStyle>
#include <functional>

class QObject;
class TForm;
class TMenuItem;
class TToolBar;
class TToolButton;

namespace mail {

// A menu item under parent, owned by owner; a click runs click when one is given.
TMenuItem* AddMenuItem(QObject* owner, TMenuItem* parent, const char* caption, std::function<void()> click = {});
// The window's tool bar across its width: captions under 32-pixel pictures.
TToolBar* MakeToolBar(TForm& form, int width);
TToolButton* AddToolButton(TToolBar& bar, const char* name, const char* caption, QStyle::StandardPixmap picture,
                           std::function<void()> click);
// The status line after a search of an address book: "Total Cards: n" for an empty search text, else
// "n matches found".
QString SearchStatusText(const QString& searchText, int found);
// A larger font needs a taller bar for the captions under the pictures.
void FitToolBar(TToolBar& bar);

}  // namespace mail
