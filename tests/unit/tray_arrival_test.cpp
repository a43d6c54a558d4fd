#include "tray/tray_arrival.h"

#include <gtest/gtest.h>

namespace brivan {
namespace {

using namespace std::chrono_literals;

// Refused at start: tried again every 2 seconds for 2 minutes, logged once; an
// icon that came stops the tries, and a later loss is logged again.
TEST(TrayArrival, RetriesEveryTwoSecondsForTwoMinutesAndLogsOnce) {
  const TrayTime t0{};
  TrayArrival a;
  EXPECT_FALSE(tray_add_due(a, t0));  // nothing tried yet: the start tries
  EXPECT_TRUE(note_tray_add(a, false, t0));
  EXPECT_FALSE(tray_add_due(a, t0 + 1900ms));
  EXPECT_TRUE(tray_add_due(a, t0 + 2s));
  EXPECT_FALSE(note_tray_add(a, false, t0 + 2s));  // the same failure, not logged again
  EXPECT_FALSE(tray_add_due(a, t0 + 3s));
  EXPECT_TRUE(tray_add_due(a, t0 + 119s));
  EXPECT_FALSE(tray_add_due(a, t0 + 120s));  // given up

  TrayArrival b;
  note_tray_add(b, false, t0);
  EXPECT_FALSE(note_tray_add(b, true, t0 + 4s));
  EXPECT_TRUE(b.shown);
  EXPECT_FALSE(tray_add_due(b, t0 + 10s));
  // Explorer lost it later: the new failure is logged and tried for 2 minutes anew.
  EXPECT_EQ(note_tray_add(b, false, t0 + 600s),
            "Chưa thêm được biểu tượng vào khay hệ thống, thử lại mỗi 2 giây trong 2 phút");
  EXPECT_TRUE(tray_add_due(b, t0 + 602s));
  EXPECT_TRUE(tray_add_due(b, t0 + 700s));
}

}  // namespace
}  // namespace brivan
