// A password change's remembered password swapped with the database file in one step that a crash leaves old or new.
#pragma once

#include <QString>

namespace data {

// A change writes the new password file beside the database (PendingPasswordFileName) before the changed file takes
// its name, and puts it in place after: the pending file replaces the remembered one, or, empty, the remembered one
// goes. False when the disk refused; the next SettlePasswordChange finishes it.
bool CompletePasswordChange(const QString& databaseFileName);

// What a change that a crash stopped left beside the database: finished when the change reached the file (the
// pending password opens it, or, for an empty pending file, the remembered one no longer does), else the pending file
// removed. Left alone while the file cannot be opened to tell (another program has it alone).
void SettlePasswordChange(const QString& databaseFileName);

}  // namespace data
