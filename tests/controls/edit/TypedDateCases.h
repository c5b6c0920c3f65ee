// Whole dates typed over one part of a date of 20 February 2026, per locale and display format, with the date
// each stands for; shared by the tests of every date entry.
#pragma once

#include "platform/rtl/DateUtils.h"

#include <gtest/gtest.h>
#include <QString>
#include <iterator>
#include <string>
#include <vector>

namespace controls_test {

// The date typed over (its time of day, half past ten, is the part a date entry does not show).
inline TDateTime TypedOverStart() { return EncodeDateTime(2026, 2, 20, 10, 30, 0, 0); }

struct OverPartsCase {
    const char* locale;
    // "short": the locale's short date format.
    const char* format;
    const char* typed;
    TDateTime date;        // 0: refused
    TDateTime onYearPart;  // what the text means when it fits the year part (0: as date)
};

inline std::vector<OverPartsCase> OverPartsCases() {
    const OverPartsCase inTheirLocale[] = {
        {"en_US", "short", "1/12/2027", EncodeDate(2027, 1, 12), 0},
        {"en_US", "short", "1/12/27", EncodeDate(2027, 1, 12), 0},
        {"en_GB", "short", "12/01/2027", EncodeDate(2027, 1, 12), 0},
        {"en_GB", "short", "12/1/27", EncodeDate(2027, 1, 12), 0},
        {"de_DE", "short", "12.01.2027", EncodeDate(2027, 1, 12), 0},
        {"de_DE", "short", "12.1.27", EncodeDate(2027, 1, 12), 0},
        {"en_US", "mmm d yyyy", "1/12/2027", EncodeDate(2027, 1, 12), 0},
        {"en_GB", "mmm d yyyy", "12/01/2027", EncodeDate(2027, 1, 12), 0},
        {"de_DE", "mmm d yyyy", "12.1.27", EncodeDate(2027, 1, 12), 0},
    };
    // Texts that read alike in every locale.
    const struct {
        const char* typed;
        TDateTime date;
        TDateTime onYearPart;
    } inEveryLocale[] = {
        {"12 Jan 2027", EncodeDate(2027, 1, 12), 0},
        {"2027-01-12", EncodeDate(2027, 1, 12), 0},
        {"2024 Mar 15", EncodeDate(2024, 3, 15), 0},
        {"2024 Mar 5", EncodeDate(2024, 3, 5), 0},
        // A lone day is that day of the month shown; in the year part it is a two-digit year.
        {"25", EncodeDate(2026, 2, 25), EncodeDate(2025, 2, 20)},
        {"12 Foo", 0, 0},
    };
    std::vector<OverPartsCase> cases(std::begin(inTheirLocale), std::end(inTheirLocale));
    for (const char* locale : {"en_US", "en_GB", "de_DE"})
        for (const char* format : {"short", "mmm d yyyy"})
            for (const auto& text : inEveryLocale)
                cases.push_back({locale, format, text.typed, text.date, text.onYearPart});
    return cases;
}

// A test name of letters, digits and underscores.
inline std::string OverPartsCaseName(const ::testing::TestParamInfo<OverPartsCase>& info) {
    QString name = QStringLiteral("%1_%2_%3").arg(info.param.locale, info.param.format, info.param.typed);
    for (QChar& ch : name)
        if (!ch.isLetterOrNumber()) ch = u'_';
    return name.toStdString();
}

}  // namespace controls_test
