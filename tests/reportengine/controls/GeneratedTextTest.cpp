// Text components printed by the page generator take their place on their band in every pass.
#include "reportengine/core/ppCtrls.h"
#include "reportengine/support/EngineTestFixture.h"

namespace {

TEST_F(EngineFixture, ALabelTakesItsPlaceOnEveryDetailBand) {
    BuildList(3);
    auto* label = new TppLabel(form_.get());
    label->SetBand(detail_);
    label->SetCaption(QStringLiteral("Item"));
    label->SetmmLeft(60000);
    label->SetmmTop(1000);
    label->SetmmHeight(4000);
    Print();
    ASSERT_EQ(DrawnPages().size(), 1);
    const QString page = DrawnPages()[0];
    EXPECT_EQ(Count(page, QStringLiteral("text=\"Item\"")), 3);
    EXPECT_TRUE(page.contains(QStringLiteral("L=66350 T=30050"))) << page.toStdString();
}

}  // namespace
