// Who the user is: the login name, and user ids fitted to the columns they are written into.
#pragma once

#include <QString>

namespace data {

// The login name of the user running the program; "n/a" when there is none.
QString LoginUserName();

// The Owner columns of Bookings and Tasks and the user names of the manager lists hold this many characters.
constexpr int kUserColumnSize = 32;

// The user id a login name is written and compared as everywhere: the name itself when it fits the column (of size
// characters: the Owner columns', or History's narrower one); a longer one its start, "~" and eight hex digits of a
// digest of the whole name, so that two long names with the same first characters stay two users (and each keeps
// the same id on every computer). A column of nine characters or fewer, too narrow for the mark, takes the start.
QString FittedUserId(const QString& name, int size = kUserColumnSize);

// The text cut to a column of size characters, so that a long login name is stored rather than refused.
// A size of 0 or less keeps it whole.
QString FitToColumn(const QString& text, int size);

}  // namespace data
