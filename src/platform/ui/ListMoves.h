// The moves of a two-list chooser: what is available in one list, what is chosen in the other, and the four
// buttons ">", ">>", "<" and "<<" between them.
#pragma once

class TButton;
class TListBox;

namespace ui {

class ListMoves {
public:
    // Wires the buttons and a double click on either list; the buttons are enabled while their list has items.
    ListMoves(TListBox& source, TListBox& destination, TButton& include, TButton& includeAll, TButton& exclude,
              TButton& excludeAll);

    // The selected items, from the last to the first, go to the end of the other list; the item now at the
    // first moved one's place is selected.
    void Include();
    void Exclude();
    // Every item in list order.
    void IncludeAll();
    void ExcludeAll();
    void SetButtons();

private:
    static void MoveSelected(TListBox& list, TListBox& items);
    static void MoveAll(TListBox& from, TListBox& to);
    // Focuses the list and selects the item at the index, kept inside the list.
    void SetItem(TListBox& list, int index);
    // The first selected item's index; -1 when none.
    static int GetFirstSelection(const TListBox& list);

    TListBox& source_;
    TListBox& destination_;
    TButton& include_;
    TButton& includeAll_;
    TButton& exclude_;
    TButton& excludeAll_;
};

}  // namespace ui
