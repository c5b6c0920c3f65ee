// Moving items between the two lists of a chooser and keeping its buttons in step.
#include "platform/ui/ListMoves.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Lists.h"

namespace ui {

ListMoves::ListMoves(TListBox& source, TListBox& destination, TButton& include, TButton& includeAll, TButton& exclude,
                     TButton& excludeAll)
    : source_(source),
      destination_(destination),
      include_(include),
      includeAll_(includeAll),
      exclude_(exclude),
      excludeAll_(excludeAll) {
    include_.OnClick = [this](QObject*) { Include(); };
    source_.OnDblClick = [this](QObject*) { Include(); };
    exclude_.OnClick = [this](QObject*) { Exclude(); };
    destination_.OnDblClick = [this](QObject*) { Exclude(); };
    includeAll_.OnClick = [this](QObject*) { IncludeAll(); };
    excludeAll_.OnClick = [this](QObject*) { ExcludeAll(); };
}

void ListMoves::Include() {
    // The index is read before the move. With items 2 and 4 of six selected it is 2, and after the
    // move the former item 3 sits there and is selected. With nothing selected it is -1, and
    // SetItem picks the first item.
    const int index = GetFirstSelection(source_);
    MoveSelected(source_, destination_);
    SetItem(source_, index);
}

void ListMoves::Exclude() {
    const int index = GetFirstSelection(destination_);
    MoveSelected(destination_, source_);
    SetItem(destination_, index);
}

void ListMoves::IncludeAll() {
    MoveAll(source_, destination_);
    SetItem(source_, 0);
}

void ListMoves::ExcludeAll() {
    MoveAll(destination_, source_);
    SetItem(destination_, 0);
}

void ListMoves::MoveAll(TListBox& from, TListBox& to) {
    // Objects travel with their strings, and the source is cleared only after every item has been
    // copied.
    for (int i = 0; i < from.Count(); ++i) to.Items().AddObject(from.Items()[i], from.Items().Objects(i));
    from.Clear();
}

void ListMoves::MoveSelected(TListBox& list, TListBox& items) {
    // Walking backwards keeps the indexes still to be visited valid after each Delete.
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (!list.Selected(i)) continue;
        items.Items().AddObject(list.Items()[i], list.Items().Objects(i));
        list.Items().Delete(i);
    }
}

void ListMoves::SetItem(TListBox& list, int index) {
    list.SetFocus();
    const int count = list.Count();
    if (count > 0) {
        // Example: moving the last of five items leaves four, so index 4 becomes 3.
        if (index < 0) index = 0;
        if (index > count - 1) index = count - 1;
        list.SetSelected(index, true);
    }
    SetButtons();
}

// The constructor does not call this, so the buttons match the lists only after a move or an
// explicit call.
void ListMoves::SetButtons() {
    const bool sourceHasItems = source_.Count() > 0;
    const bool destinationHasItems = destination_.Count() > 0;
    include_.SetEnabled(sourceHasItems);
    includeAll_.SetEnabled(sourceHasItems);
    exclude_.SetEnabled(destinationHasItems);
    excludeAll_.SetEnabled(destinationHasItems);
}

int ListMoves::GetFirstSelection(const TListBox& list) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.Selected(i)) return i;
    return -1;
}

}  // namespace ui
