#include "state/config_edits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brivan {
namespace {

using ::testing::ElementsAre;

// A hand edit replaces the running list: added, renamed, reordered and removed
// accounts all follow it; only removed accounts with a running Zalo are handed
// back, to be stopped; the display mode is left for the caller to switch.
TEST(ConfigEdits, TheEditReplacesTheRunningListAndNamesTheSessionsToStop) {
  AppCore core;
  core.config.accounts = {{"a", "A"}, {"b", "B"}, {"c", "C"}};
  core.config.selected = "b";
  core.config.embed = true;
  core.scroll = 2;
  for (const char* id : {"a", "b"})
    core.sessions.emplace(id, Session{MonotonicTime{}, JobHandle(nullptr, [](void*) {})});
  core.saving.dirty = true;

  Config edited;
  edited.accounts = {{"c", "C"}, {"a", "An"}, {"d", "Dũng"}};
  edited.selected = "b";
  edited.embed = false;
  edited.notify = false;
  EXPECT_THAT(take_edited_config(core, edited), ElementsAre("b"));
  EXPECT_EQ(core.config.accounts, edited.accounts);
  EXPECT_EQ(core.config.selected, "c");  // b is gone: the first account
  EXPECT_FALSE(core.config.notify);
  EXPECT_TRUE(core.config.embed);
  EXPECT_FALSE(core.saving.dirty);
  EXPECT_EQ(core.scroll, 0u);
}

}  // namespace
}  // namespace brivan
