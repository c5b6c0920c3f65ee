// The validation codes of a booking against the global row and its resource's limits.
#include "data/bookings/BookingDateRange.h"
#include "data/bookings/BookingValidation.h"
#include "data/bookings/Bookings.h"
#include "data/support/BookingsFixture.h"

#include <gtest/gtest.h>

using namespace bookings_test;

namespace {

// One case: the limit rows written to RanvelGlobal and to Room 1, the booking's resource, client
// and times, and the code expected.
struct Case {
    const char* name;
    QString globalLimit;    // "mode, days ahead, until date" of RanvelGlobal
    QString resourceLimit;  // "mode, days ahead, until date, MaxBookDaysRestrict, MaxBookDays" of Room 1
    int resourceId;
    const char* client;
    TDateTime start;
    TDateTime end;
    data::ValidationCode expected;
};

// Today is Jan 1 2026.
const QString kNoGlobalLimit = QStringLiteral("1, 365, #1/1/2027#");
// Mode 1 with MaxBookDaysRestrict False: none of the cases using it is refused for Room 1's
// limits.
const QString kNoResourceLimit = QStringLiteral("1, 0, #1/1/2020#, False, 0");

class BookingValidationTest : public BookingsTest {
protected:
    // Writes the case's limits into both tables, requeries them so the limit readers see the new
    // values, then validates against Date().
    data::ValidationCode Validate(const Case& c) {
        // The parts go into the SQL unquoted, so the dates keep their #...# literal form and True
        // and False stay words.
        const QStringList g = c.globalLimit.split(QStringLiteral(", "));
        const QStringList r = c.resourceLimit.split(QStringLiteral(", "));
        db->connection.Execute(QStringLiteral("UPDATE RanvelGlobal SET BookingRestrictMode = %1, "
                                              "BookingRestrictDaysAhead = %2, BookingRestrictUntilDate = %3")
                                   .arg(g[0], g[1], g[2]));
        db->connection.Execute(
            QStringLiteral("UPDATE Resources SET BookingRestrictMode = %1, BookingRestrictDaysAhead = %2, "
                           "BookingRestrictUntilDate = %3, MaxBookDaysRestrict = %4, MaxBookDays = %5 "
                           "WHERE ResourceId = 1")
                .arg(r[0], r[1], r[2], r[3], r[4]));
        db->global.Requery();
        db->resources.Requery();
        // Resource limits are looked up by id. The cases with id 99 show that an unknown resource
        // is reported only after the client, date order and date range checks pass.
        return data::ValidateBookingValues({QString::fromLatin1(c.client), c.start, c.end},
                                           data::FindResourceLimits(db->resources, c.resourceId),
                                           data::GlobalLimit(db->global), Date());
    }
};

TEST_F(BookingValidationTest, FirstFailingTestGivesTheCode) {
    const TDateTime jan = EncodeDate(2026, 1, 1);
    // Day counts are end date minus start date. Jan 5 to Jan 7 counts 2, refused by MaxBookDays 1
    // and accepted by 2. A same-day booking counts 0, which MaxBookDays 0 allows. Only the end
    // date is held to a limit: with 30 days ahead, an end on Jan 31 passes and an end on Feb 1
    // fails.
    const Case cases[] = {
        {"valid", kNoGlobalLimit, kNoResourceLimit, 1, "Smith", At(5, 9), At(5, 10), data::ValidationCode::Valid},
        {"client of blanks passes", kNoGlobalLimit, kNoResourceLimit, 1, "  ", At(5, 9), At(5, 10),
         data::ValidationCode::Valid},
        {"client empty", kNoGlobalLimit, kNoResourceLimit, 99, "", At(6, 9), At(5, 10),
         data::ValidationCode::ClientEmpty},
        {"end date before start", kNoGlobalLimit, kNoResourceLimit, 99, "S", At(6, 9), At(5, 10),
         data::ValidationCode::EndDateBeforeStart},
        {"starts before the origin", kNoGlobalLimit, kNoResourceLimit, 99, "S",
         EncodeDateTime(1899, 12, 29, 9, 0, 0, 0), EncodeDateTime(1899, 12, 29, 10, 0, 0, 0),
         data::ValidationCode::OutsideDateRange},
        {"ends after the last day", kNoGlobalLimit, kNoResourceLimit, 1, "S", EncodeDate(9999, 12, 31),
         EncodeDate(9999, 12, 31) + 1, data::ValidationCode::OutsideDateRange},
        {"first and last days", kNoGlobalLimit, kNoResourceLimit, 1, "S", 0, EncodeDateTime(9999, 12, 31, 23, 59, 0, 0),
         data::ValidationCode::Valid},
        {"end time equals start", kNoGlobalLimit, kNoResourceLimit, 1, "S", At(5, 9), At(5, 9),
         data::ValidationCode::EndTimeNotAfterStart},
        {"end time before start", kNoGlobalLimit, kNoResourceLimit, 1, "S", At(5, 9), At(5, 8),
         data::ValidationCode::EndTimeNotAfterStart},
        {"unknown resource", kNoGlobalLimit, kNoResourceLimit, 99, "S", At(5, 9), At(5, 10),
         data::ValidationCode::ResourceNotFound},
        {"too many days", kNoGlobalLimit, QStringLiteral("1, 0, #1/1/2020#, True, 1"), 1, "S", At(5, 9), At(7, 8),
         data::ValidationCode::TooManyDays},
        {"max days reached exactly", kNoGlobalLimit, QStringLiteral("1, 0, #1/1/2020#, True, 2"), 1, "S", At(5, 9),
         At(7, 8), data::ValidationCode::Valid},
        {"max days 0 allows one day", kNoGlobalLimit, QStringLiteral("1, 0, #1/1/2020#, True, 0"), 1, "S", At(5, 9),
         At(5, 18), data::ValidationCode::Valid},
        {"max days 0 refuses two", kNoGlobalLimit, QStringLiteral("1, 0, #1/1/2020#, True, 0"), 1, "S", At(5, 23),
         At(6, 1), data::ValidationCode::TooManyDays},
        {"max days not restricted", kNoGlobalLimit, QStringLiteral("1, 0, #1/1/2020#, False, 1"), 1, "S", At(5, 9),
         At(9, 8), data::ValidationCode::Valid},
        {"global days ahead, whatever the resource allows", QStringLiteral("2, 30, #1/1/2020#"),
         QStringLiteral("2, 100, #1/1/2020#, False, 0"), 1, "S", jan + 31, jan + 31.5,
         data::ValidationCode::BeyondGlobalDaysAhead},
        {"global days ahead, ending on the limit", QStringLiteral("2, 30, #1/1/2020#"), kNoResourceLimit, 1, "S",
         jan + 30.2, jan + 30.5, data::ValidationCode::Valid},
        {"global days ahead replaces the resource's limit", QStringLiteral("2, 30, #1/1/2020#"),
         QStringLiteral("3, 0, #12/31/2025#, False, 0"), 1, "S", At(5, 9), At(5, 10), data::ValidationCode::Valid},
        {"global until date", QStringLiteral("3, 0, #1/10/2026#"), kNoResourceLimit, 1, "S", At(10, 9), At(11, 1),
         data::ValidationCode::BeyondGlobalUntilDate},
        {"global until date, ending on it", QStringLiteral("3, 0, #1/10/2026 15:00#"), kNoResourceLimit, 1, "S",
         At(10, 9), At(10, 18), data::ValidationCode::Valid},
        {"resource days ahead", kNoGlobalLimit, QStringLiteral("2, 10, #1/1/2020#, False, 0"), 1, "S", At(12, 9),
         At(12, 10), data::ValidationCode::BeyondResourceDaysAhead},
        {"resource until date yesterday", kNoGlobalLimit, QStringLiteral("3, 0, #12/31/2025#, False, 0"), 1, "S",
         At(5, 9), At(5, 10), data::ValidationCode::BeyondResourceUntilDate},
        {"limits before length", kNoGlobalLimit, QStringLiteral("3, 0, #12/31/2025#, True, 0"), 1, "S", At(5, 9),
         At(8, 10), data::ValidationCode::BeyondResourceUntilDate},
        {"only the end date counts", QStringLiteral("3, 0, #1/10/2026#"), kNoResourceLimit, 1, "S", At(1, 9),
         At(10, 10), data::ValidationCode::Valid},
    };
    // A global days-ahead limit is used in place of the resource's date limit, so a resource
    // allowing 100 days does not lift it, and a resource until date of yesterday is not applied.
    for (const Case& c : cases) EXPECT_EQ(Validate(c), c.expected) << c.name;
}

TEST(BookingRefusalStatus, ADateLimitRefusesAsBeyondTheLimitAndEveryOtherCheckAsAnError) {
    using data::BookingStatus;
    using data::ValidationCode;
    // Each of the four date-limit codes maps to BeyondLimit. Every other refusing code maps to
    // Error.
    const std::pair<ValidationCode, BookingStatus> rows[] = {
        {ValidationCode::ClientEmpty, BookingStatus::Error},
        {ValidationCode::EndDateBeforeStart, BookingStatus::Error},
        {ValidationCode::EndTimeNotAfterStart, BookingStatus::Error},
        {ValidationCode::TooManyDays, BookingStatus::Error},
        {ValidationCode::ResourceNotFound, BookingStatus::Error},
        {ValidationCode::BeyondGlobalDaysAhead, BookingStatus::BeyondLimit},
        {ValidationCode::BeyondGlobalUntilDate, BookingStatus::BeyondLimit},
        {ValidationCode::BeyondResourceDaysAhead, BookingStatus::BeyondLimit},
        {ValidationCode::BeyondResourceUntilDate, BookingStatus::BeyondLimit},
    };
    // ValidationNumber is streamed so that a failing row names its code.
    for (const auto& [code, status] : rows)
        EXPECT_EQ(data::RefusalStatus(code), status) << data::ValidationNumber(code);
}

}  // namespace
