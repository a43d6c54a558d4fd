#include "state/placement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brivan {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Placements : public ::testing::Test {
 protected:
  Placements() {
    core.config.accounts = {{"a", "A"}, {"b", "B"}, {"c", "C"}};
    core.config.selected = "a";
    for (const auto& [id, window] : {std::pair{"a", 1}, {"b", 2}, {"c", 0}}) {
      Session s{MonotonicTime{}, JobHandle(nullptr, [](void*) {})};
      s.window = static_cast<WindowId>(window);
      core.sessions.emplace(id, std::move(s));
    }
  }
  AppCore core;
};

TEST_F(Placements, TheSelectedWindowIsShownAndTheOthersParked) {
  EXPECT_THAT(plan_placements(core),
              ElementsAre(WindowPlacement{1, Placement::Show, false}, WindowPlacement{2, Placement::Park, false}));
}

// Each step of a resize moves only what the user looks at; the end moves the rest.
TEST_F(Placements, DuringALiveResizeOnlyTheSelectedOneFollows) {
  core.live_resize = true;
  EXPECT_THAT(plan_placements(core), ElementsAre(WindowPlacement{1, Placement::Show, false}));
  core.config.selected = "c";  // a session without a window
  EXPECT_THAT(plan_placements(core), IsEmpty());
}

TEST_F(Placements, AWindowThatDoesNotRespondIsNeverWaitedFor) {
  core.sessions.at("a").not_responding = true;
  core.sessions.at("b").not_responding = true;
  // Embedded: a child window cannot be moved without waiting for its thread.
  EXPECT_THAT(plan_placements(core), IsEmpty());
  // Attached: placed and hidden without waiting.
  core.config.embed = false;
  EXPECT_THAT(plan_placements(core),
              ElementsAre(WindowPlacement{1, Placement::Show, true}, WindowPlacement{2, Placement::Park, true}));
}

// A window whose last probe is still unanswered (busy, not yet counted as not
// responding) is not waited for either; its answer says the skipped placement is due.
TEST_F(Placements, AWindowThatHasNotAnsweredYetIsPlacedWhenItAnswers) {
  core.sessions.at("a").probe_sent = MonotonicTime{};
  EXPECT_THAT(plan_placements(core), ElementsAre(WindowPlacement{2, Placement::Park, false}));
  EXPECT_TRUE(core.sessions.at("a").placement_skipped);
  EXPECT_FALSE(note_probe_answered(core, 2));  // nothing was asked of it
  EXPECT_TRUE(note_probe_answered(core, 1));
  EXPECT_FALSE(core.sessions.at("a").probe_sent);
  EXPECT_THAT(plan_placements(core),
              ElementsAre(WindowPlacement{1, Placement::Show, false}, WindowPlacement{2, Placement::Park, false}));
  EXPECT_FALSE(core.sessions.at("a").placement_skipped);
  // Attached: placed without waiting, and nothing is left to do when it answers.
  core.config.embed = false;
  core.sessions.at("a").probe_sent = MonotonicTime{};
  EXPECT_THAT(plan_placements(core),
              ElementsAre(WindowPlacement{1, Placement::Show, true}, WindowPlacement{2, Placement::Park, false}));
  EXPECT_FALSE(note_probe_answered(core, 1));
}

// A mode switch passed a window by: it is placed neither in the mode it is still
// hosted in nor in the new one until the tick has hosted it again, even once it answers.
TEST_F(Placements, AWindowAwaitingItsNewHostIsNotPlaced) {
  for (bool embed : {true, false}) {
    core.config.embed = embed;
    Session& a = core.sessions.at("a");
    a.rehost_pending = true;
    a.probe_sent = MonotonicTime{};
    EXPECT_THAT(plan_placements(core), ElementsAre(WindowPlacement{2, Placement::Park, false})) << embed;
    a.probe_sent.reset();
    EXPECT_THAT(plan_placements(core), ElementsAre(WindowPlacement{2, Placement::Park, false})) << embed;
    EXPECT_TRUE(a.placement_skipped);
  }
}

// A placement that would wait is made on the window's next answer: asked once,
// however often it is due meanwhile, and due again when the answer comes.
TEST_F(Placements, APlacementThatWouldWaitIsMadeOnTheNextAnswer) {
  const MonotonicTime t{std::chrono::hours(1)};
  EXPECT_TRUE(place_on_answer(core, 1, t));
  EXPECT_FALSE(place_on_answer(core, 1, t + std::chrono::milliseconds(50)));
  EXPECT_EQ(core.sessions.at("a").probe_sent, t);  // the hang clock starts with the first probe
  EXPECT_FALSE(place_on_answer(core, 7, t));       // no such window
  EXPECT_TRUE(place_on_answer(core, 2, t));
  EXPECT_TRUE(note_probe_answered(core, 1));
  // The answer places its own window alone; the other stays due until it answers.
  EXPECT_THAT(plan_placements(core, 1), ElementsAre(WindowPlacement{1, Placement::Show, false}));
  EXPECT_FALSE(core.sessions.at("a").placement_skipped);
  EXPECT_TRUE(core.sessions.at("b").placement_skipped);
}

TEST(Responding, EachChangeIsLoggedOnce) {
  Session s{MonotonicTime{}, JobHandle(nullptr, [](void*) {})};
  EXPECT_EQ(note_responding("acc1", s, true), std::nullopt);
  EXPECT_EQ(note_responding("acc1", s, false), "acc1: Zalo không phản hồi");
  EXPECT_TRUE(s.not_responding);
  EXPECT_EQ(note_responding("acc1", s, false), std::nullopt);
  EXPECT_EQ(note_responding("acc1", s, true), "acc1: Zalo phản hồi lại");
  EXPECT_FALSE(s.not_responding);
}

}  // namespace
}  // namespace brivan
