#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "common/timetext.h"
#include "support/timezone.h"

namespace snap {
namespace {

TEST(LocalTimeTextTest, ShowsMinutesInTheLocalZone) {
    const struct {
        const char* zone;
        int64_t when;
        const char* text;
    } cases[] = {
        {"UTC", 0, "1970-01-01 00:00"},
        {"UTC", 1767323040, "2026-01-02 03:04"},
        {"UTC", 1767323099, "2026-01-02 03:04"},  // seconds are dropped, not rounded
        {"XST-2", 1767323040, "2026-01-02 05:04"},
        {"XST+5", 1767323040, "2026-01-01 22:04"},  // the local date differs from UTC's
        {"UTC", -60, "1969-12-31 23:59"},
        {"UTC", int64_t{0x7fffffff}, "2038-01-19 03:14"},  // past 32-bit seconds still shows
        {"UTC", int64_t{0x7fffffff} + 1, "2038-01-19 03:14"},
    };
    for (const auto& c : cases) {
        const test::CTimeZone zone(c.zone);
        EXPECT_EQ(LocalTimeText(c.when), c.text) << c.zone << " " << c.when;
    }
}

TEST(LocalTimeTextTest, IsEmptyForATimeNoCalendarHolds) {
    const test::CTimeZone zone("UTC");
    EXPECT_EQ(LocalTimeText(std::numeric_limits<int64_t>::max()), "");
    EXPECT_EQ(LocalTimeText(std::numeric_limits<int64_t>::min()), "");
    EXPECT_EQ(LocalIsoTimeText(std::numeric_limits<int64_t>::max()), "");
}

TEST(LocalIsoTimeTextTest, GivesSecondsAndTheZonesOffsetWithAColon) {
    const struct {
        const char* zone;
        int64_t when;
        const char* text;
    } cases[] = {
        {"UTC", 1767323045, "2026-01-02T03:04:05+00:00"},
        {"XST-2", 1767323045, "2026-01-02T05:04:05+02:00"},
        {"XST+5:30", 1767323045, "2026-01-01T21:34:05-05:30"},  // a half-hour zone west of UTC
        {"UTC", -1, "1969-12-31T23:59:59+00:00"},
    };
    for (const auto& c : cases) {
        const test::CTimeZone zone(c.zone);
        EXPECT_EQ(LocalIsoTimeText(c.when), c.text) << c.zone << " " << c.when;
    }
}

}  // namespace
}  // namespace snap
