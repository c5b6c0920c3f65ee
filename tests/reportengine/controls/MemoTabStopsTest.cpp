// Memo tab stops of an older definition take the locale's decimal separator after loading.
#include "platform/rtl/FormatSettings.h"
#include "reportengine/core/ppClassUtilities.h"
#include "reportengine/core/ppMemo.h"
#include "reportengine/support/EngineTestFixture.h"

namespace {

using MemoTabStopsFixture = EngineFixture;

TEST_F(MemoTabStopsFixture, MemoTabStopsTakeTheLocalesDecimalSeparator) {
    detail_ = AddBand<TppDetailBand>(5000);
    auto* memo = new TppMemo(form_.get());
    memo->SetBand(detail_);
    memo->mmTabStopPositions().Add(QStringLiteral("12.5"));
    // "1.2.3" is not a number, yet the expected "1,2.3" on the check below shows that only its
    // first dot takes the new separator.
    memo->mmTabStopPositions().Add(QStringLiteral("1.2.3"));
    const QChar saved = FormatSettings.DecimalSeparator;
    FormatSettings.DecimalSeparator = QLatin1Char(',');
    reportengine::ConvertMemoTabStops(report_);
    // The separator is process-wide, so it is put back straight after the conversion and before
    // the check, leaving later tests the separator they started with.
    FormatSettings.DecimalSeparator = saved;
    EXPECT_EQ(memo->mmTabStopPositions().ToStringList(), (QStringList{"12,5", "1,2.3"}));
}

}  // namespace
