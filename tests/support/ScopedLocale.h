// The format settings of a locale for one test, filled as the program fills them from the user's locale at
// start; the settings before come back afterwards.
#pragma once

#include "platform/rtl/FormatSettings.h"

#include <QLocale>
#include <QString>

namespace testing_env {

class ScopedLocale {
public:
    // A locale name such as "en_GB" or "de_DE".
    explicit ScopedLocale(const char* name) : ScopedLocale(QLocale(QString::fromLatin1(name))) {}
    explicit ScopedLocale(const QLocale& locale) : saved_(FormatSettings) {
        FormatSettings = rtl::FormatSettingsFromLocale(locale);
    }
    ~ScopedLocale() { FormatSettings = saved_; }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    TFormatSettings saved_;
};

}  // namespace testing_env
