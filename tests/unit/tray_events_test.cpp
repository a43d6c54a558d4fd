#include "tray/tray_events.h"

#include <gtest/gtest.h>

namespace brivan {
namespace {

// One row per callback: what it does with a shell that took version 4 and with
// one that refused it. Each click acts exactly once in either protocol.
TEST(TrayEvents, EachClickActsOnceWhicheverProtocolTheShellSpeaks) {
  struct Row {
    TrayInput input;
    TrayAction version4, legacy;
  };
  const Row rows[] = {
      {TrayInput::left_up, TrayAction::none, TrayAction::show},
      {TrayInput::right_up, TrayAction::none, TrayAction::menu},
      {TrayInput::context_menu, TrayAction::menu, TrayAction::none},
      {TrayInput::select, TrayAction::show, TrayAction::none},
      {TrayInput::key_select, TrayAction::show, TrayAction::none},
      {TrayInput::balloon_click, TrayAction::show_balloon_account, TrayAction::show_balloon_account},
      {TrayInput::other, TrayAction::none, TrayAction::none},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.input));
    EXPECT_EQ(tray_action(r.input, true), r.version4);
    EXPECT_EQ(tray_action(r.input, false), r.legacy);
  }
}

}  // namespace
}  // namespace brivan
