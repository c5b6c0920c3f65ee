// The list layouts' lines packed and unpacked: every field comes back, texts null, empty, long or not ASCII alike.
#include "reports/BookingLines.h"
#include "reports/RBClientUse.h"
#include "reports/RBDailyList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <class Record>
QByteArray Pack(const std::vector<Record>& records) {
    QByteArray bytes;
    layout_rows::PackedWriter writer(bytes);
    for (const Record& record : records) layout_rows::RecordPacking<Record>::Fields(writer, record);
    return bytes;
}

template <class Record>
std::vector<Record> Unpack(const QByteArray& bytes) {
    std::vector<Record> records;
    for (layout_rows::PackedReader reader(bytes); !reader.AtEnd();)
        layout_rows::RecordPacking<Record>::Fields(reader, records.emplace_back());
    return records;
}

// Each record has every field set apart from its default, so a field left out comes back unlike; packed again, the
// records give the same bytes, so a null text stays null rather than empty.
template <class Record>
void ExpectRoundTrip(const std::vector<Record>& records) {
    const QByteArray bytes = Pack(records);
    const std::vector<Record> back = Unpack<Record>(bytes);
    EXPECT_TRUE(back == records);
    EXPECT_EQ(Pack(back), bytes);
}

// Texts of each kind, the long one past a one-byte length.
const QString kTexts[] = {QString(), QStringLiteral(""), QStringLiteral("Zoë's \"room\"\r\nline 2"),
                          QString(300, QChar(0x4e2d))};

TEST(PackedRecordsTest, EveryLayoutsLinesComeBackWhole) {
    std::vector<TDateData> daily;
    std::vector<TBookingLine> bookings;
    std::vector<client_use::TDateData> clientUse;
    for (int i = 0; i < 4; ++i) {
        const QString& a = kTexts[i];
        const QString& b = kTexts[(i + 1) % 4];
        const QString& c = kTexts[(i + 2) % 4];
        const QString& d = kTexts[(i + 3) % 4];
        daily.push_back({46000.0 + i, i % 2 == 1, 0.25 + i / 100.0, 0.75 - i / 100.0, 1000 + i, a, b, c, d});
        bookings.push_back({46000.25 + i, 46001.5 + i, a, b, c});
        clientUse.push_back({46000.25 + i, 46000.5 + i, 360 + i, 7000 + i, a, b, c, d});
    }
    ExpectRoundTrip(daily);
    ExpectRoundTrip(bookings);
    ExpectRoundTrip(clientUse);
    // A text left null where it was empty packs apart.
    EXPECT_NE(Pack(std::vector<TBookingLine>{{1, 2, QString(), {}, {}}}),
              Pack(std::vector<TBookingLine>{{1, 2, QStringLiteral(""), {}, {}}}));
}

}  // namespace
