// The user's regional formats of a locale for one test; the pinned US English ones come back afterwards.
#pragma once

#include "platform/rtl/FormatSettings.h"

#include <QLocale>

namespace testing_env {

class ScopedLocaleFormats {
public:
    explicit ScopedLocaleFormats(const QLocale& locale) : saved_(FormatSettings) {
        FormatSettings = rtl::FormatSettingsFromLocale(locale);
    }
    ~ScopedLocaleFormats() { FormatSettings = saved_; }
    ScopedLocaleFormats(const ScopedLocaleFormats&) = delete;
    ScopedLocaleFormats& operator=(const ScopedLocaleFormats&) = delete;

private:
    TFormatSettings saved_;
};

}  // namespace testing_env
