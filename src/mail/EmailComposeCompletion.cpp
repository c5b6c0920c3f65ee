// The compose window's address completion: the keys typed in a recipient's address, the search they start and the
// suggestion shown inline or in the list under the row.
#include "data/module/DataModule.h"
#include "mail/EmailComposeForm.h"
#include "platform/ui/InplaceEdit.h"
#include "platform/ui/Lists.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/Timer.h"
#include "util/DvGridEditor.h"

#include <algorithm>

namespace {

constexpr int kCompletionDelay = 1000;
constexpr int kCompletionListDelay = 1;
// How many matches the list shows before it scrolls.
constexpr int kCompletionListRows = 6;
const QString kSuggestionMark = QStringLiteral(" >> ");

bool ListShowing(const TListBox* list) { return list && list->Visible(); }

}  // namespace

// Every key first stops a search already waiting, so the address book is searched only once typing
// pauses. Enter, Backspace and Escape get their own branches. Any other key rearms the timer,
// unless it walks over a suggestion. Setting key to a null character swallows the key so the grid
// does nothing more with it.
void TEmailComposeForm::EMailGridKeyPress(QChar& key) {
    Timer->SetEnabled(false);
    TInplaceEdit* editor = FindInplaceEditor(*EMailGrid);
    // Enter commits the row through EnterPressed, and the key is cleared so the grid does not act
    // on it a second time.
    if (key == QChar('\r')) {
        EnterPressed();
        key = QChar();
        return;
    }
    // Backspace is not swallowed, so the editor still deletes the character. Typing is set to
    // false so that the next TimerTimer refreshes only the list and does not write a suggestion
    // back into the text being shortened.
    if (key == QChar('\b')) {
        Suggestion.clear();
        Typing = false;
        // Deleting the only character typed leaves nothing to search for.
        if (editor && editor->SelStart() != 1 && editor->SelLength() != editor->Text().size()) {
            // The search runs once the deletion has reached the editor, so the prefix it reads no
            // longer has the deleted character.
            Timer->SetInterval(kCompletionListDelay);
            Timer->SetEnabled(true);
        } else if (CompletionListBox) {
            CompletionListBox->Hide();
        }
        return;
    }
    // Escape is character 27.
    if (key.unicode() == 27) {
        // Only a completion on show gives way to the typed text: a prefix left from another row or an earlier
        // address must not replace what the row holds.
        const bool completing = ListShowing(CompletionListBox) || !Suggestion.isEmpty();
        if (CompletionListBox) CompletionListBox->Hide();
        if (!completing) return;
        Suggestion.clear();
        // TypedPrefix is what stood left of the caret when the last search ran, so the row gets
        // back the text typed before the suggestion was added.
        EMailGrid->SetCells(1, EMailGrid->Row(), TypedPrefix);
        if (editor) editor->SetSelStart(int(editor->Text().size()));
        key = QChar();
        return;
    }
    Typing = true;
    // While the list is open it follows each key almost at once. Otherwise the search waits for a
    // pause in typing.
    Timer->SetInterval(ListShowing(CompletionListBox) ? kCompletionListDelay : kCompletionDelay);
    if (editor) {
        // Typing over a suggested completion walks over it without a new search.
        const int caret = editor->SelStart();
        const QString text = editor->Text();
        // When at least two characters follow the caret and the next one matches the key (ignoring
        // case), the selection is reset from the end back to caret + 1. The caret moves one step
        // and the rest stays selected. For example, with 10 characters and the caret at 2, the
        // selection runs from 10 back to 3.
        if (text.size() - caret >= 2 && text.at(caret).toLower() == key.toLower()) {
            editor->setSelection(int(text.size()), caret + 1 - int(text.size()));
            key = QChar();
            return;
        }
    }
    Timer->SetEnabled(true);
}

// Delete only stops a pending search. Up and Down also stop it. When the list is showing they move
// its selection and are swallowed so the grid does not change rows. When no list is showing they
// reach the grid unchanged.
void TEmailComposeForm::EMailGridKeyDown(Word& key) {
    if (key == VK_DELETE) Timer->SetEnabled(false);
    if (key != VK_UP && key != VK_DOWN) return;
    Timer->SetEnabled(false);
    if (!ListShowing(CompletionListBox)) return;
    const int count = CompletionListBox->Count();
    if (count > 0) {
        const int current = CompletionListBox->ItemIndex();
        // Moving wraps around. With 3 items, Up from 0 gives (0+2)%3 = 2 and Down from 2 gives 0.
        // With nothing selected, either key picks 0.
        const int next = current < 0 ? 0 : (current + (key == VK_DOWN ? 1 : count - 1)) % count;
        CompletionListBox->SetItemIndex(next);
    }
    key = 0;
}

// An item picked in the list replaces the cell first. After that, an inline suggestion is accepted
// when the cell still holds it, either after the mark and quotes or as the whole text ignoring
// case. The caret then drops to the next row if there is one.
void TEmailComposeForm::EnterPressed() {
    Timer->SetEnabled(false);
    const int row = EMailGrid->Row();
    if (ListShowing(CompletionListBox) && CompletionListBox->ItemIndex() >= 0) {
        EMailGrid->SetCells(1, row, CompletionListBox->Items().Strings(CompletionListBox->ItemIndex()));
        CompletionListBox->Hide();
    }
    // This also hides a list that was open with no item picked.
    if (CompletionListBox) CompletionListBox->Hide();
    const QString text = EMailGrid->Cells(1, row);
    if (!Suggestion.isEmpty() && (text.contains(kSuggestionMark + u'"' + Suggestion + u'"') ||
                                  text.compare(Suggestion, Qt::CaseInsensitive) == 0))
        EMailGrid->SetCells(1, row, Suggestion);
    // The suggestion belonged to this row.
    Suggestion.clear();
    // On the last row the caret stays where it is.
    if (row + 1 < EMailGrid->RowCount()) EMailGrid->FocusCell(1, row + 1, true);
}

// Runs once per arming. It searches for the text left of the caret and reads the matches from
// book.Cards. While typing, it writes the first card into the cell as a suggestion. It then fills
// the list with every match, unless a single match was already completed inline.
void TEmailComposeForm::TimerTimer() {
    Timer->SetEnabled(false);
    TInplaceEdit* editor = FindInplaceEditor(*EMailGrid);
    if (!editor || !editor->isVisible()) return;
    const int caret = editor->SelStart();
    TypedPrefix = editor->Text().left(caret);
    TAddressBook& book = *data_.AddressBook;
    const qint32 found = book.Find(TypedPrefix, SearchFlags);
    if (found < 1) {
        if (CompletionListBox) CompletionListBox->Hide();
        return;
    }
    if (Typing) {
        const TAddressBookCard& first = *book.Cards.Items(0);
        // For example, prefix "an" with one card named "Ann" gives Suggestion "Ann <…>". The cell
        // becomes "an" followed by "n <…>".
        Suggestion = first.DisplayName + (first.DisplayName.isEmpty() ? QString() : QStringLiteral(" ")) + u'<' +
                     first.EmailAddress + u'>';
        const QString text = found == 1 ? QString(TypedPrefix + Suggestion.mid(TypedPrefix.size()))
                                        : QString(TypedPrefix + kSuggestionMark + u'"' + Suggestion + u'"');
        EMailGrid->SetCells(1, EMailGrid->Row(), text);
        // Selects from the end of the text back to the caret, so the next key either replaces the
        // suggestion or walks over it.
        editor->setSelection(int(text.size()), caret - int(text.size()));
    }
    if (!CompletionListBox) return;
    CompletionListBox->Clear();
    // After Backspace (Typing false) the list is shown even for a single match.
    if (found <= 1 && Typing) {
        CompletionListBox->Hide();
        return;
    }
    for (int i = 0; i < book.Cards.Count(); ++i) {
        const TAddressBookCard& card = *book.Cards.Items(i);
        CompletionListBox->Items().Add(card.DisplayName + QStringLiteral(" <") + card.EmailAddress + u'>');
    }
    PlaceCompletionList();
    CompletionListBox->Show();
    CompletionListBox->raise();
}

void TEmailComposeForm::PlaceCompletionList() {
    QWidget* area = CompletionListBox->parentWidget();
    const QPoint grid = EMailGrid->mapTo(area, QPoint(0, 0));
    const int line = EMailGrid->GridLineWidth();
    const int border = EMailGrid->frameWidth();
    const int rows = EMailGrid->Row() - EMailGrid->TopRow() + 1;
    const int top = grid.y() + border + rows * (EMailGrid->DefaultRowHeight() + line);
    const int left = grid.x() + EMailGrid->ColWidths(0) + 2 * line;
    const int height = kCompletionListRows * CompletionListBox->sizeHintForRow(0) + 2 * CompletionListBox->frameWidth();
    CompletionListBox->SetBounds(left, top, std::max(0, EMailGrid->Width() - EMailGrid->ColWidths(0)),
                                 std::max(height, 0));
}
