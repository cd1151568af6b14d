#include "presentation/BattleTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace qm {
namespace {

TEST(BattleTimeTest, HoursMinutesAndWholeSecondsWithoutPadding) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {75.4f, "0:1:15"},      {3725.0f, "1:2:5"},   {42.0f, "0:0:42"},    {0.0f, "0:0:0"},
        {59.99f, "0:0:59"},     {60.0f, "0:1:0"},     {3599.9f, "0:59:59"}, {3600.0f, "1:0:0"},
        {86399.0f, "23:59:59"}, {90061.0f, "25:1:1"},  // hours are not folded into days
        {0.7f, "0:0:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(BattleTimeText(c.seconds), c.text);
    }
}

// A clock that never ran or ran wild must still print a time, not
// whatever an undefined float-to-integer conversion would give.
TEST(BattleTimeTest, TimesNoClockCanShowReadAsTheNearestOneItCan) {
    EXPECT_EQ(BattleTimeText(-3.0f), "0:0:0");
    EXPECT_EQ(BattleTimeText(std::numeric_limits<float>::quiet_NaN()), "0:0:0");
    const std::string endless = BattleTimeText(std::numeric_limits<float>::infinity());
    EXPECT_EQ(endless, BattleTimeText(std::numeric_limits<float>::max()));
    EXPECT_EQ(endless.substr(0, 4), "2555") << endless;  // 9.2e18 s in hours
}

}  // namespace
}  // namespace qm
