// The answers the booking window's questions give the commands that ask them, valued as the modal results.
#pragma once

#include "platform/rtl/Messages.h"

namespace booking {

// SaveBeforeProceeding: nothing needed saving, the booking was saved, or the user cancelled or the save failed.
enum class ProceedAnswer : int { Unchanged = mrOk, Saved = mrYes, Cancelled = mrCancel };

// The group question's three buttons.
enum class GroupAnswer : int { Yes = mrYes, No = mrNo, Cancel = mrCancel };

// The group question's modal result: a window closed without Yes or No is Cancel.
inline GroupAnswer GroupAnswerOf(int modalResult) {
    if (modalResult == mrYes) return GroupAnswer::Yes;
    return modalResult == mrNo ? GroupAnswer::No : GroupAnswer::Cancel;
}

}  // namespace booking
