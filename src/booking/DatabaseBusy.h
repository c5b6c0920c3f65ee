// The message for a write that waited in vain for another user's write to end.
#pragma once

#include <QString>
#include <exception>

namespace booking {

// When cause is the engine's "file locked" failure (another user's write outlasted the wait), tells the user that
// the database is busy and answers true; otherwise answers false and shows nothing.
bool TellIfDatabaseBusy(const QString& cause);
bool TellIfDatabaseBusy(const std::exception& failure);

}  // namespace booking
