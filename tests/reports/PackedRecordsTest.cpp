// The list layouts' lines packed and unpacked: every field comes back, texts null, empty, long or not ASCII alike.
#include "reports/BookingLines.h"
#include "reports/RBClientUse.h"
#include "reports/RBDailyList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <class Record>
std::vector<Record> RoundTrip(const std::vector<Record>& records) {
    QByteArray bytes;
    layout_rows::PackedWriter writer(bytes);
    for (const Record& record : records) layout_rows::RecordPacking<Record>::Pack(writer, record);
    std::vector<Record> back;
    for (layout_rows::PackedReader reader(bytes); !reader.AtEnd();)
        layout_rows::RecordPacking<Record>::Unpack(reader, back.emplace_back());
    return back;
}

// Texts of each kind, the long one past a one-byte length.
const QString kTexts[] = {QString(), QStringLiteral(""), QStringLiteral("Zoë's \"room\"\r\nline 2"),
                          QString(300, QChar(0x4e2d))};

void ExpectSameText(const QString& back, const QString& text) {
    EXPECT_EQ(back, text);
    EXPECT_EQ(back.isNull(), text.isNull());
}

TEST(PackedRecordsTest, ADailyListLineComesBackWhole) {
    std::vector<TDateData> lines;
    for (int i = 0; i < 4; ++i) {
        TDateData& line = lines.emplace_back();
        line.StartDate = 46000 + i;
        line.Empty = i % 2 == 1;
        line.StartTime = 0.25 + i / 100.0;
        line.EndTime = 0.75 - i / 100.0;
        line.BookingId = 1000 + i;
        line.ResourceName = kTexts[i];
        line.Client = kTexts[(i + 1) % 4];
        line.Reminder = kTexts[(i + 2) % 4];
        line.Description = kTexts[(i + 3) % 4];
    }
    const std::vector<TDateData> back = RoundTrip(lines);
    ASSERT_EQ(back.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].StartDate, lines[i].StartDate);
        EXPECT_EQ(back[i].Empty, lines[i].Empty);
        EXPECT_EQ(back[i].StartTime, lines[i].StartTime);
        EXPECT_EQ(back[i].EndTime, lines[i].EndTime);
        EXPECT_EQ(back[i].BookingId, lines[i].BookingId);
        ExpectSameText(back[i].ResourceName, lines[i].ResourceName);
        ExpectSameText(back[i].Client, lines[i].Client);
        ExpectSameText(back[i].Reminder, lines[i].Reminder);
        ExpectSameText(back[i].Description, lines[i].Description);
    }
}

TEST(PackedRecordsTest, ABookingLineComesBackWhole) {
    std::vector<TBookingLine> lines;
    for (int i = 0; i < 4; ++i)
        lines.push_back({46000.25 + i, 46001.5 + i, kTexts[i], kTexts[(i + 1) % 4], kTexts[(i + 2) % 4]});
    const std::vector<TBookingLine> back = RoundTrip(lines);
    ASSERT_EQ(back.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].BookingStart, lines[i].BookingStart);
        EXPECT_EQ(back[i].BookingEnd, lines[i].BookingEnd);
        ExpectSameText(back[i].ResourceName, lines[i].ResourceName);
        ExpectSameText(back[i].Client, lines[i].Client);
        ExpectSameText(back[i].Description, lines[i].Description);
    }
}

TEST(PackedRecordsTest, AClientUseLineComesBackWhole) {
    std::vector<client_use::TDateData> lines;
    for (int i = 0; i < 4; ++i) {
        client_use::TDateData& line = lines.emplace_back();
        line.StartDateTime = 46000.25 + i;
        line.EndDateTime = 46000.5 + i;
        line.Mins = 360 + i;
        line.BookingId = 7000 + i;
        line.ResourceName = kTexts[i];
        line.Client = kTexts[(i + 1) % 4];
        line.Reminder = kTexts[(i + 2) % 4];
        line.Description = kTexts[(i + 3) % 4];
    }
    const std::vector<client_use::TDateData> back = RoundTrip(lines);
    ASSERT_EQ(back.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].StartDateTime, lines[i].StartDateTime);
        EXPECT_EQ(back[i].EndDateTime, lines[i].EndDateTime);
        EXPECT_EQ(back[i].Mins, lines[i].Mins);
        EXPECT_EQ(back[i].BookingId, lines[i].BookingId);
        ExpectSameText(back[i].ResourceName, lines[i].ResourceName);
        ExpectSameText(back[i].Client, lines[i].Client);
        ExpectSameText(back[i].Reminder, lines[i].Reminder);
        ExpectSameText(back[i].Description, lines[i].Description);
    }
}

}  // namespace
