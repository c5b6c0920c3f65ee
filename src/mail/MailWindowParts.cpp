// The mail windows' menu items and tool bars.
#include "mail/MailWindowParts.h"

#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StandardIcons.h"
#include "platform/ui/ToolBar.h"

#include <algorithm>

namespace mail {

// An empty click leaves OnClick unset, so the item does nothing when clicked; a given click is
// wrapped so that the sender the handler receives is dropped.
TMenuItem* AddMenuItem(QObject* owner, TMenuItem* parent, const char* caption, std::function<void()> click) {
    auto* item = new TMenuItem(owner);
    item->SetCaption(QString::fromLatin1(caption));
    parent->Add(item);
    if (click) item->OnClick = [click = std::move(click)](QObject*) { click(); };
    return item;
}

TToolBar* MakeToolBar(TForm& form, int width) {
    auto* bar = new TToolBar(&form);
    bar->SetName(QStringLiteral("ToolBar"));
    // A height of 54 leaves room for a 32-pixel picture with its caption under it; FitToolBar
    // raises it when the font needs more.
    bar->SetBounds(0, 0, width, 54);
    bar->SetShowCaptions(true);
    bar->setIconSize(QSize(32, 32));
    return bar;
}

TToolButton* AddToolButton(TToolBar& bar, const char* name, const char* caption, QStyle::StandardPixmap picture,
                           std::function<void()> click) {
    auto* tool = new TToolButton(&bar);
    tool->SetName(QString::fromLatin1(name));
    tool->SetCaption(QString::fromLatin1(caption));
    tool->SetImage(ui::StandardIcon(picture));
    // click must not be empty: unlike AddMenuItem it is wrapped without a check, and calling an
    // empty std::function throws std::bad_function_call.
    tool->OnClick = [click = std::move(click)](QObject*) { click(); };
    return tool;
}

// For example, an empty search with 12 found gives "Total Cards: 12", and the text "smith" with 3
// found gives "3 matches found".
QString SearchStatusText(const QString& searchText, int found) {
    return searchText.isEmpty() ? QStringLiteral("Total Cards: ") + QString::number(found)
                                : QString::number(found) + QStringLiteral(" matches found");
}

// The bar only ever grows: std::max keeps the current height whenever the size hint asks for less.
void FitToolBar(TToolBar& bar) { bar.SetHeight(std::max(bar.Height(), bar.sizeHint().height())); }

}  // namespace mail
