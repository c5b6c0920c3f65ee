// Finding and replacing in the rich edit through the find and replace dialogs, wrapping once around the text.
#include "controls/richedit/WwFindDialogs.h"
#include "controls/richedit/WwRichEdit.h"

#include "controls/edit/WwIntl.h"
#include "platform/rtl/Messages.h"

namespace {

// Only match case and whole word carry over into the search types; SearchStep reads Replace All
// from the dialog itself.
TSearchTypes SearchOptionsOf(const TFindDialog& dialog) {
    TSearchTypes options;
    if (dialog.Options.Contains(frMatchCase)) options.Include(stMatchCase);
    if (dialog.Options.Contains(frWholeWord)) options.Include(stWholeWord);
    return options;
}

}  // namespace

void TwwCustomRichEdit::ShowFindDialog() {
    const QString selected = SelText();
    // A selection becomes the search text only when it is non-empty and holds no carriage return,
    // so a single-line selection is searched for and anything else falls back to the last text
    // searched.
    findDialog_->FindText = !selected.isEmpty() && !selected.contains(QLatin1Char('\r')) ? selected : lastSearchText_;
    // Each opening starts a fresh pass: not wrapped yet, with the caret as the point where the
    // wrapped search stops.
    wrapped_ = false;
    searchStart_ = SelStart();
    // HideSelection is saved and cleared so that the match SearchStep selects stays visible while
    // the dialog has the focus.
    savedHideSelection_ = HideSelection;
    HideSelection = false;
    findDialog_->Execute();
}

void TwwCustomRichEdit::ShowReplaceDialog() {
    const QString selected = SelText();
    replaceDialog_->FindText =
        !selected.isEmpty() && !selected.contains(QLatin1Char('\r')) ? selected : lastSearchText_;
    wrapped_ = false;
    searchStart_ = SelStart();
    savedHideSelection_ = HideSelection;
    HideSelection = false;
    replaceDialog_->Execute();
}

void TwwCustomRichEdit::FindNotification(TFindDialog& dialog) {
    lastSearchText_ = dialog.FindText;
    // Copies the text back into the find dialog, so FindNextMatch searches for it whichever dialog
    // raised the notification.
    findDialog_->FindText = lastSearchText_;
    FindNextMatch();
}

void TwwCustomRichEdit::ReplaceNotification() {
    lastSearchText_ = replaceDialog_->FindText;
    ReplaceNextMatch();
}

void TwwCustomRichEdit::FindNextMatch() { SearchStep(*findDialog_, false, QString()); }

void TwwCustomRichEdit::ReplaceNextMatch() { SearchStep(*replaceDialog_, true, replaceDialog_->ReplaceText); }

// Example with text "ab ab", find text "ab" and the caret at 3: the search from 4 fails, so it
// wraps to 0 and selects 0. The next step finds 3, which is not past searchStart_ 3, so it selects
// it. The step after fails with wrapped_ already set and reports no more matches.
void TwwCustomRichEdit::SearchStep(TFindDialog& dialog, bool replace, const QString& replacement) {
    // Every repetition either moves on to a later match or ends at the starting point; the bound only guards
    // against a text that grows under replacement without end.
    for (qint64 steps = 0, bound = 2 * qint64(TextLength()) + 16; steps < bound; ++steps) {
        const TSearchTypes options = SearchOptionsOf(dialog);
        const QString text = dialog.FindText;
        if (replace) {
            const int caret = SelStart();
            // Replaces only when the selection starts at a match and is exactly its length, so a
            // press on any other selection only finds.
            if (FindText(text, caret, -1, options) == caret && SelLength() == text.size()) {
                // After the wrap, replacements lie before the starting point and shift it:
                // replacing "ab" with "xyz" moves searchStart_ from 3 to 4.
                if (wrapped_) searchStart_ += int(replacement.size() - text.size());
                BeginFieldEdit();
                SetSelText(replacement);
            }
        }
        const int caret = SelStart();
        int result = FindText(text, caret + 1, -1, options);
        // Once wrapped, a match past the starting point was already passed on the first lap.
        if (wrapped_ && searchStart_ < result) result = -1;
        // Wraps at most once per pass, and never when the caret is at 0, because then the first
        // search already covered the whole text.
        if (!wrapped_ && result < 0 && caret > 0) {
            result = FindText(text, 0, -1, options);
            wrapped_ = true;
            if (searchStart_ < result) result = -1;
        }
        if (result < 0) {
            MessageDlg(TwwIntl::Global().UserMessages.LocateNoMoreMatches, mtInformation, {mbOK});
            searchStart_ = SelStart();
            wrapped_ = false;
            return;
        }
        SetSelStart(result);
        SetSelLength(int(text.size()));
        // Without Replace All each call handles one match; with it the loop goes on until no match
        // remains or the bound runs out.
        if (!dialog.Options.Contains(frReplaceAll)) return;
    }
}

// Searches from the selection start, selects the first match and overwrites it; returns false with
// nothing changed when there is none.
bool TwwCustomRichEdit::ReplaceText(const QString& FindText_, const QString& ReplaceText_, TSearchTypes Options) {
    const int found = FindText(FindText_, SelStart(), -1, Options);
    if (found < 0) return false;
    SetSelStart(found);
    SetSelLength(int(FindText_.size()));
    SetSelText(ReplaceText_);
    return true;
}

int TwwCustomRichEdit::FindTextWithOptions(const QString& Text, int Start, TSearchTypes Options, int Length) {
    return FindText(Text, Start, Length, Options);
}
