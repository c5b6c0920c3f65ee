// The commit of staged change sets: one write transaction, and a question about a failed write only after it ended.
#include "booking/CommitRetry.h"

#include "data/bookings/BookingEngine.h"
#include "data/bookings/Trans.h"
#include "data/module/DataModule.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"

namespace booking {

bool AskCommitRetry(const ETransWriteError& error, unsigned delay) {
    if (MessageDlg(error.RetryQuestion(), mtInformation, {mbOK, mbNo}) != mrOk) return false;
    rtl::HourGlass hourGlass;
    rtl::CurrentScreenService().RepaintMainForm();
    Sleep(delay);
    return true;
}

data::StagedCommit CommitStagedSets(TData& data, const std::function<void()>& also) {
    for (;;) {
        try {
            // The commit may wait for another user's write to end; the question below is asked without it.
            const rtl::HourGlass hourGlass;
            return data.Engine().CommitStaged(also);
        } catch (const ETransWriteError& e) {
            if (AskCommitRetry(e, data.BookingsTrans.RetryDelay)) continue;
            // Declined: none of the sets' changes is stored, so that a group is never left split.
            data.Engine().RollbackStaged();
            return {data::SaveResult::Refused, QStringLiteral("Your changes have not been saved.")};
        }
    }
}

}  // namespace booking
