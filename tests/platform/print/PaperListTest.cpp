// The paper list of the print windows: what it offers when a driver's lists disagree, and which paper it selects.
#include "platform/print/PaperList.h"
#include "platform/ui/Lists.h"

#include <gtest/gtest.h>

namespace {

QStringList Items(const TComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.Items().Count(); ++i) items << box.Items().Strings(i);
    return items;
}

}  // namespace

TEST(PaperList, OffersOnlyThePapersWithBothANameAndACodeAndSelectsTheGivenOne) {
    const struct {
        QStringList names;
        QList<int> codes;
        int selected;
        QStringList items;
        QString shown;
    } cases[] = {
        {{"Letter", "A4"}, {1, 9}, 9, {"Letter", "A4"}, "A4"},
        {{"Letter", "A4", "A5"}, {1, 9}, 9, {"Letter", "A4"}, "A4"},
        // A code beyond the names is not offered, so it is not selected either.
        {{"Letter", "A4"}, {1, 9, 11}, 11, {"Letter", "A4"}, ""},
        {{"Letter", "A4"}, {1, 9}, 5, {"Letter", "A4"}, ""},
        {{}, {}, 1, {}, ""},
    };
    for (const auto& c : cases) {
        TComboBox box(nullptr);
        box.SetStyle(csDropDownList);
        box.Items().Add(QStringLiteral("from before"));
        prn::DriverCapabilities capabilities;
        capabilities.paperNames = c.names;
        capabilities.paperCodes = c.codes;
        const QList<int> codes = prn::FillPaperList(box, capabilities, c.selected);
        EXPECT_EQ(Items(box), c.items) << c.selected;
        EXPECT_EQ(codes, c.codes.first(c.items.size())) << c.selected;
        EXPECT_EQ(box.Text(), c.shown) << c.selected;
    }
}
