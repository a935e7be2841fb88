#include "config/config_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace saver {
namespace {

TEST(ConfigLayout, EveryComponentIsListedOnceAfterItsParentAndInsideIt) {
    std::set<std::string> names;
    for (int i = 0; i < kConfigControlCount; ++i) {
        const auto id = static_cast<ConfigControl>(i);
        const ControlLayout& l = LayoutOf(id);
        EXPECT_EQ(l.Id, id) << i;
        EXPECT_TRUE(names.insert(l.Name).second) << l.Name;
        if (id == ConfigControl::ConfigForm) continue;
        const ControlLayout& parent = LayoutOf(l.Parent);
        EXPECT_LT(static_cast<int>(l.Parent), i) << l.Name;
        EXPECT_GE(l.Left, 0) << l.Name;
        EXPECT_GE(l.Top, 0) << l.Name;
        if (!l.Has(layout_flags::AutoSize)) {
            EXPECT_LE(l.Left + l.Width, parent.Width) << l.Name;
            EXPECT_LE(l.Top + l.Height, parent.Height) << l.Name;
        }
    }
    EXPECT_EQ(LayoutOf(ConfigControl::ConfigForm).Width, 373);
    EXPECT_EQ(LayoutOf(ConfigControl::ConfigForm).Height, 425);
}

TEST(ConfigLayout, ListsAndBuddiesAreWhereTheGeneralPageLooksForThem) {
    EXPECT_EQ(ItemsOf(LayoutOf(ConfigControl::GenCmbWait)), (std::vector<std::string>{"seconds", "minutes"}));
    EXPECT_EQ(ItemsOf(LayoutOf(ConfigControl::GenCmbSensitivity)).size(), 4u);
    EXPECT_TRUE(ItemsOf(LayoutOf(ConfigControl::Speed)).empty());
    EXPECT_EQ(LayoutOf(ConfigControl::GenUpdWait).Buddy, ConfigControl::GenEdtWait);
    EXPECT_TRUE(LayoutOf(ConfigControl::LogoNrBar).Has(layout_flags::Vertical));
    EXPECT_TRUE(LayoutOf(ConfigControl::BtnOk).Has(layout_flags::DefaultBtn));
    EXPECT_TRUE(LayoutOf(ConfigControl::BtnCancel).Has(layout_flags::CancelBtn));
}

}  // namespace
}  // namespace saver
