#include "state/key_focus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "main_window_paint.h"
#include "recording_canvas.h"
#include "state/accessible_tree.h"
#include "ui/shortcuts.h"

namespace brivan {
namespace {

using Place = KeyFocus::Place;

class KeyFocusTest : public ::testing::Test {
 protected:
  KeyFocusTest() {
    core.zalo_exe = "C:\\Zalo\\Zalo.exe";
    core.config.accounts = {{"a", "Shop Hoa"}, {"b", "Cá nhân"}};
    core.config.selected = "b";
    running("b");
    lay_out();
  }
  void running(const std::string& id) {
    Session s{MonotonicTime{}, JobHandle(nullptr, [](void*) {})};
    s.window = 1;
    s.status = SessionStatus::Running;
    core.sessions.insert_or_assign(id, std::move(s));
  }
  RecordingCanvas lay_out() {
    RecordingCanvas c;
    core.view = derive_view(core, MonotonicTime{});
    paint_main_window_surfaces(c, core);
    return c;
  }
  std::vector<KeyFocus> tabbed(int times, bool back = false) {
    std::vector<KeyFocus> seen;
    for (int i = 0; i < times; ++i) {
      move_key_focus(core, back);
      seen.push_back(core.key_focus);
    }
    return seen;
  }
  AppCore core;
};

// Tab goes from the sidebar along the top bar's buttons as they read, left to
// right, then along the pane's, and round again; Shift+Tab goes back.
TEST_F(KeyFocusTest, TabWalksTheSidebarTheTopBarAndThePane) {
  using ::testing::ElementsAre;
  EXPECT_THAT(tabbed(5), ElementsAre(KeyFocus{Place::TopBar, Command::Reattach},
                                     KeyFocus{Place::TopBar, Command::Restart}, KeyFocus{Place::TopBar, Command::Stop},
                                     KeyFocus{Place::TopBar, Command::Settings}, KeyFocus{}));
  EXPECT_THAT(tabbed(1, true), ElementsAre(KeyFocus{Place::TopBar, Command::Settings}));

  core.sessions.clear();  // stopped: "Mở Zalo" in the top bar and in the pane's notice
  core.key_focus = {};
  lay_out();
  EXPECT_THAT(tabbed(4), ElementsAre(KeyFocus{Place::TopBar, Command::Open}, KeyFocus{Place::TopBar, Command::Settings},
                                     KeyFocus{Place::Pane, Command::Open}, KeyFocus{}));
}

// Space and Enter press the button with the keyboard, for the account it was
// laid out for; the sidebar's keys take the keyboard back there. A button that
// went away leaves the keyboard in the sidebar.
TEST_F(KeyFocusTest, SpaceAndEnterPressTheFocusedButton) {
  core.key_focus = {Place::TopBar, Command::Stop};
  EXPECT_EQ(main_window_key_command(core, kKeySpace), (KeyCommand{Command::Stop, "b"}));
  EXPECT_EQ(main_window_key_command(core, kKeyReturn), (KeyCommand{Command::Stop, "b"}));
  EXPECT_EQ(main_window_key_command(core, kKeyUp), (KeyCommand{Command::SelectInSidebar, "a"}));
  EXPECT_EQ(core.key_focus, KeyFocus{});
  EXPECT_EQ(main_window_key_command(core, kKeyReturn), (KeyCommand{Command::Open, "b"}));
  EXPECT_FALSE(main_window_key_command(core, kKeySpace));  // nothing to press in the sidebar

  core.key_focus = {Place::TopBar, Command::Stop};
  core.sessions.clear();
  lay_out();
  EXPECT_EQ(current_focus(core), KeyFocus{});
  EXPECT_FALSE(focused_button(core));
}

// The button with the keyboard shows a ring while the keyboard is in use, and
// the selected row then shows none; a reader is told which has the focus.
TEST_F(KeyFocusTest, TheFocusedButtonIsRingedAndFocusedForReaders) {
  core.keyboard_cues = true;
  const auto rings = [](const RecordingCanvas& c) {
    std::vector<Rect> out;
    for (const Shape& s : c.shapes) {
      if (s.kind == "outline" && s.colour == theme::kAccent) out.push_back({s.x, s.y, s.x + s.w, s.y + s.h});
    }
    return out;
  };
  const std::vector<Rect> in_sidebar = rings(lay_out());
  ASSERT_EQ(in_sidebar.size(), 1u);
  EXPECT_EQ(in_sidebar[0], *region_of(core.hit_regions, HitTarget::row_of(1)));
  EXPECT_TRUE(accessible_tree(core, true).rows[1].focused);

  core.key_focus = {Place::TopBar, Command::Stop};
  const std::vector<Rect> on_button = rings(lay_out());
  ASSERT_EQ(on_button.size(), 1u);
  const Rect stop = *region_of(core.hit_regions, HitTarget::button_of(Command::Stop));
  EXPECT_EQ(on_button[0], (Rect{stop.left - 3, stop.top - 3, stop.right + 3, stop.bottom + 3}));
  const AccessibleTree tree = accessible_tree(core, true);
  EXPECT_FALSE(tree.rows[1].focused);
  for (const AccessibleNode& n : tree.others) EXPECT_EQ(n.focused, n.name == "Tắt") << n.name;
  for (const AccessibleNode& n : accessible_tree(core, false).others) EXPECT_FALSE(n.focused) << n.name;
}

}  // namespace
}  // namespace brivan
