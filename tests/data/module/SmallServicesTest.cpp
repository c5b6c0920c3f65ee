// The small services of opening: minimum program version, user ids in sized columns, the report printer.
#include "data/bookings/UserIdentity.h"
#include "data/module/ProgramVersionCheck.h"
#include "data/module/ReportPrinter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SystemFacts.h"

#include <gtest/gtest.h>

// The report engine's printer, as far as these tests need one.
class TppPrinter {
public:
    // Each construction adds one to the static count, so the report printer test can tell how
    // often the factory built a printer; the count lives for the whole test run.
    TppPrinter() { ++made; }
    static inline int made = 0;
};

TEST(ProgramVersionCheck, FourNumbersNoNewerThanTheProgram) {
    const TDvVersionInfo program{7, 0, 0, 700};
    const std::vector<std::pair<QString, bool>> cases = {
        {"6.0.0.250", true}, {"7.0.0.700", true}, {"7.0.0.701", false}, {"9.0.0.0", false},
        {"", false},         {"6.0", false},      {"6.0.x.1", false},   {"6.0.0.250.1", false},
        {" 6.0.0.1", false}, {"-1.0.0.0", false}, {"6..0.1", false},    {"99999999999.0.0.0", false},
    };
    for (const auto& [text, allowed] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(data::ProgramVersionAllowed(text, program), allowed);
    }
    // Compared with the running program's own version, so this holds only while that version is at
    // least 6.0.0.250.
    EXPECT_TRUE(data::ProgramVersionAllowed("6.0.0.250", ProgramVersion()));
    EXPECT_EQ(data::MinProgramVersionMessage("9.0.0.0"),
              "The database administrator has restricted opening of this database to Tavorin version 9.0.0.0 or "
              "higher. To open the database on this computer install an updated version of Tavorin or contact the "
              "database administrator to have the restriction removed.");
}

TEST(UserIdentity, LoginNameAndColumnFitting) {
    // An empty system user name is reported as "n/a".
    EXPECT_EQ(data::LoginUserName(), rtl::UserName().isEmpty() ? QStringLiteral("n/a") : rtl::UserName());
    const QString longName = QStringLiteral("firstname.middlename.lastname");
    // A limit of 20 keeps the first 20 characters: "firstname" (9), the dot (1) and "middlename"
    // (10).
    EXPECT_EQ(data::FitToColumn(longName, 20), QStringLiteral("firstname.middlename"));
    EXPECT_EQ(data::FitToColumn(QStringLiteral("ann"), 20), QStringLiteral("ann"));
    // A limit of zero leaves the text whole.
    EXPECT_EQ(data::FitToColumn(longName, 0), longName);
    // A character outside the basic plane is kept whole or left out, never cut in half.
    const QString emoji = QStringLiteral("ab\U0001F600");
    // The emoji takes two UTF-16 units, so "ab" plus the emoji is 4 units; a limit of 3 would
    // split the pair, so the emoji is dropped.
    EXPECT_EQ(data::FitToColumn(emoji, 3), QStringLiteral("ab"));
    EXPECT_EQ(data::FitToColumn(emoji, 4), emoji);
}

TEST(ReportPrinter, MadeOnFirstUseAndKept) {
    data::ReportPrinterHolder holder;
    {
        // With an empty factory installed, Get throws and builds nothing, which is why Made is
        // still false below.
        const rtl::ScopedService<data::ReportPrinterFactory> none(data::ReportPrinterFactorySlot(), nullptr);
        EXPECT_THROW(holder.Get(), EInvalidOperation);
    }
    const rtl::ScopedService<data::ReportPrinterFactory> factory(
        data::ReportPrinterFactorySlot(),
        std::make_shared<data::ReportPrinterFactory>([] { return std::make_shared<TppPrinter>(); }));
    EXPECT_FALSE(holder.Made());
    // Two calls give the same pointer and the count shows one construction, so the printer is
    // built once and then kept.
    TppPrinter* first = holder.Get();
    EXPECT_EQ(holder.Get(), first);
    EXPECT_EQ(TppPrinter::made, 1);
}
