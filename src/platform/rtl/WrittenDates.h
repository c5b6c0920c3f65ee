// Reading back the dates and times the program writes by the user's format patterns.
#pragma once

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FormatSettings.h"

#include <QString>

namespace rtl {

// As TryStrToDate and TryStrToDateTime, and besides those what FormatDateTime writes with the short date format
// ("c": the date, a blank and the long time format): month and day names, separators other than the date
// separator and literals of the pattern, so that a date shown or stored by the settings reads back by them.
// Names are compared without regard to case; a year of one or two digits follows TwoDigitYearCenturyWindow.
bool TryReadWrittenDate(const QString& text, TDateTime& value, const TFormatSettings& settings = FormatSettings);
bool TryReadWrittenDateTime(const QString& text, TDateTime& value, const TFormatSettings& settings = FormatSettings);
// As TryStrToTime, and besides what the long or the short time format writes.
bool TryReadWrittenTime(const QString& text, TDateTime& value, const TFormatSettings& settings = FormatSettings);
// A date and time or a time alone, read as above; raises EConvertError "'%s' is not a valid date and time" as
// StrToDateTime does.
TDateTime ReadWrittenDateTime(const QString& text, const TFormatSettings& settings = FormatSettings);

}  // namespace rtl
