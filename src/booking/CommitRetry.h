// Committing and ending the data module's staged change sets, with the retry question asked while no lock is held.
#pragma once

#include "data/bookings/BookingEngine.h"

#include <functional>

class ETransWriteError;
class TData;

namespace booking {

// The retry question of a write that failed in a commit, asked once its write transaction has ended (so others'
// saves go on meanwhile). OK waits the retry delay under the hourglass and answers true; No answers false.
bool AskCommitRetry(const ETransWriteError& error, unsigned delay);

// Commits both change sets and runs also through the booking engine (CommitStaged); a write that fails is asked
// about once everything is rolled back: OK commits again, No takes the staged rows out and answers Refused with
// the text to show (nothing is stored). Any other failure raises with the sets as they were (their rows still
// staged).
data::StagedCommit CommitStagedSets(TData& data, const std::function<void()>& also = {});

}  // namespace booking
