#include "state/accessible_tree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "draw/draw_kit.h"
#include "recording_canvas.h"
#include "state/main_layout.h"
#include "state/window_layout.h"

namespace brivan {
namespace {

using ::testing::ElementsAre;

class AccessibleTreeTest : public ::testing::Test {
 protected:
  AccessibleTreeTest() {
    core.zalo_exe = "C:\\Zalo\\Zalo.exe";
    core.config.accounts = {{"a", "Shop Hoa"}, {"b", "Cá nhân"}, {"c", "Kho hàng"}};
    core.config.selected = "b";
  }
  void running(const std::string& id, std::uint32_t unread = 0) {
    Session s{MonotonicTime{}, JobHandle(nullptr, [](void*) {})};
    s.window = 1;
    s.status = SessionStatus::Running;
    s.unread_count = unread;
    core.sessions.insert_or_assign(id, std::move(s));
  }
  AccessibleTree tree(int width = 1280, int height = 800, bool keyboard = false) {
    RecordingCanvas c;
    Painter p{c, core.dpi};
    core.view = derive_view(core, MonotonicTime{});
    lay_out_main_window(p, core, width, height);
    const WindowRect pane = pane_rect(width, height, core.dpi, core.config.sidebar_collapsed);
    lay_out_pane(p, core, pane.width, pane.height);
    return accessible_tree(core, keyboard);
  }
  static std::vector<std::string> names(const std::vector<AccessibleNode>& nodes, AccessibleRole role) {
    std::vector<std::string> out;
    for (const AccessibleNode& n : nodes) {
      if (n.role == role) out.push_back(n.name);
    }
    return out;
  }
  const AccessibleNode* named(const AccessibleTree& t, const std::string& name) const {
    for (const AccessibleNode& n : t.others) {
      if (n.name == name) return &n;
    }
    return nullptr;
  }
  AppCore core;
};

// The list names every account whole, says its status and unread number, and
// holds the selection where the sidebar shows it; a row does what a click does.
TEST_F(AccessibleTreeTest, TheAccountsAreAListOfTheirRows) {
  running("a", 3);
  core.unread_accounts = {"c"};
  core.config.accounts[2].name = "Kho hàng miền Nam và các chi nhánh xa";  // cut short on screen
  const AccessibleTree t = tree();
  EXPECT_EQ(t.list.role, AccessibleRole::List);
  EXPECT_EQ(t.list.name, "Tài khoản");
  EXPECT_EQ(t.list.rect, core.sidebar.list);
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_THAT(names(t.rows, AccessibleRole::ListItem),
              ElementsAre("Shop Hoa", "Cá nhân", "Kho hàng miền Nam và các chi nhánh xa"));
  EXPECT_EQ(t.rows[0].value, core.view.accounts[0].label + " · 3 tin mới");
  EXPECT_EQ(t.rows[1].value, core.view.accounts[1].label);
  EXPECT_EQ(t.rows[2].value, core.view.accounts[2].label + " · có tin mới");
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(t.rows[k].rect, *region_of(core.hit_regions, HitTarget::row_of(k))) << k;
    EXPECT_FALSE(t.rows[k].offscreen) << k;
    EXPECT_EQ(t.rows[k].selected, k == 1) << k;
    EXPECT_FALSE(t.rows[k].focused) << k;
    EXPECT_EQ(t.rows[k].action, HitTarget::button_of(Command::Select));
    EXPECT_EQ(t.rows[k].action.account, core.config.accounts[k].id);
  }
  EXPECT_TRUE(tree(1280, 800, true).rows[1].focused);  // the keyboard is in the sidebar

  core.config.sidebar_collapsed = true;  // avatars only: the names stay whole
  EXPECT_THAT(names(tree().rows, AccessibleRole::ListItem),
              ElementsAre("Shop Hoa", "Cá nhân", "Kho hàng miền Nam và các chi nhánh xa"));
}

// Rows scrolled out of the list are there too, off screen, above or below it.
TEST_F(AccessibleTreeTest, ScrolledRowsAreOffscreenWhereTheyWouldBe) {
  for (int i = 0; i < 12; ++i) core.config.accounts.push_back({"x" + std::to_string(i), "Thêm " + std::to_string(i)});
  core.scroll = 2;
  const AccessibleTree t = tree(1280, 600);
  ASSERT_EQ(t.rows.size(), 15u);
  ASSERT_FALSE(core.sidebar.rows.empty());
  for (std::size_t k = 0; k < t.rows.size(); ++k) {
    const auto shown = region_of(core.hit_regions, HitTarget::row_of(k));
    EXPECT_EQ(t.rows[k].offscreen, !shown) << k;
    if (shown) {
      EXPECT_EQ(t.rows[k].rect, *shown) << k;
    } else if (k < 2) {
      EXPECT_LT(t.rows[k].rect.bottom, core.sidebar.list.top) << k;
    } else {
      EXPECT_GE(t.rows[k].rect.top, core.sidebar.list.bottom - 56) << k;
    }
    if (k > 0) {
      EXPECT_EQ(t.rows[k].rect.top - t.rows[k - 1].rect.top, 56) << k;
    }
  }
}

// An account keeps its number through a move and a rename; a deleted one's
// number reaches nothing and is never given to another account.
TEST_F(AccessibleTreeTest, AnAccountsNumberIsItsOwn) {
  const AccessibleTree before = tree();
  const long a = before.rows[0].id, b = before.rows[1].id, c = before.rows[2].id;
  EXPECT_EQ(std::set<long>({a, b, c, before.list.id}).size(), 4u);
  std::swap(core.config.accounts[0], core.config.accounts[2]);
  core.config.accounts[1].name = "Gia đình";
  core.config.accounts.erase(core.config.accounts.begin());  // "c"
  core.config.accounts.push_back({"d", "Mới"});
  const AccessibleTree after = tree();
  ASSERT_EQ(after.rows.size(), 3u);
  EXPECT_EQ(after.rows[0].id, b);
  EXPECT_EQ(after.find(b)->name, "Gia đình");
  EXPECT_EQ(after.rows[1].id, a);
  EXPECT_EQ(after.find(c), nullptr);
  EXPECT_THAT(after.rows[2].id, ::testing::AllOf(::testing::Ne(a), ::testing::Ne(b), ::testing::Ne(c)));
  for (const AccessibleNode& n : after.others) EXPECT_NE(n.id, after.rows[2].id) << n.name;
}

// Every painted button is named by its text, or by its tooltip when it shows a
// glyph; an account's button acts on the account it was drawn for; the texts of
// the top bar and of the pane's notice are read where they are painted.
TEST_F(AccessibleTreeTest, ButtonsAndTextsOfTheSidebarTopBarAndPane) {
  running("b");
  AccessibleTree t = tree();
  EXPECT_THAT(
      names(t.others, AccessibleRole::Button),
      ElementsAre("Thu gọn thanh tài khoản", "Mời Brivan ly cà phê", "Thêm tài khoản",
                  ::testing::StartsWith("Phát triển bởi "), "Gắn lại cửa sổ", "Khởi động lại", "Tắt", "Cài đặt"));
  const AccessibleNode* stop = named(t, "Tắt");
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->action, HitTarget::button_of(Command::Stop));
  EXPECT_EQ(stop->action.account, "b");
  EXPECT_EQ(stop->rect, *region_of(core.hit_regions, HitTarget::button_of(Command::Stop)));
  EXPECT_EQ(named(t, "Cài đặt")->action.account, "");
  EXPECT_THAT(names(t.others, AccessibleRole::Text), ::testing::IsSupersetOf({"Cá nhân", "Dữ liệu riêng"}));
  EXPECT_NE(named(t, core.sidebar.footer), nullptr);

  core.config.selected = "a";  // stopped: the pane tells so, below the top bar, right of the sidebar
  core.config.sidebar_collapsed = true;
  t = tree();
  EXPECT_EQ(names(t.others, AccessibleRole::Button).front(), "Mở rộng thanh tài khoản");
  const AccessibleNode* title = named(t, "Shop Hoa đang tắt");
  const AccessibleNode* open = nullptr;
  for (const AccessibleNode& n : t.others) {
    if (n.name == "Mở Zalo" && n.rect.top > 56) open = &n;
  }
  ASSERT_NE(title, nullptr);
  ASSERT_NE(open, nullptr);
  const WindowRect pane = pane_rect(1280, 800, 96, true);
  EXPECT_EQ(title->rect.left, pane.x + core.pane.title.left);
  EXPECT_EQ(title->rect.top, pane.y + core.pane.title.top);
  EXPECT_EQ(open->rect.top, pane.y + core.pane.buttons.at(0).rect.top);
  EXPECT_EQ(open->action.account, "a");
}

// A reader is told when the selection moves, and when a row's name, status or
// unread number changes; a repaint that changes nothing it reads tells nothing.
TEST_F(AccessibleTreeTest, ChangesAReaderIsToldOf) {
  using Kind = AccessibleChange::Kind;
  const AppView before = derive_view(core, MonotonicTime{});
  const long a = core.accessible_ids.of("a"), b = core.accessible_ids.of("b"), c = core.accessible_ids.of("c");
  EXPECT_TRUE(accessible_changes(before, before, core.accessible_ids).empty());

  core.config.selected = "c";
  running("a", 2);
  core.config.accounts[1].name = "Gia đình";
  const AppView after = derive_view(core, MonotonicTime{});
  EXPECT_THAT(accessible_changes(before, after, core.accessible_ids),
              ElementsAre(AccessibleChange{Kind::Selection, c}, AccessibleChange{Kind::Value, a},
                          AccessibleChange{Kind::Name, b}));

  running("a", 3);  // only the unread number
  EXPECT_THAT(accessible_changes(after, derive_view(core, MonotonicTime{}), core.accessible_ids),
              ElementsAre(AccessibleChange{Kind::Value, a}));
  running("a", 2);
  core.config.selected = "";  // nothing selected: nothing to announce
  EXPECT_TRUE(accessible_changes(after, derive_view(core, MonotonicTime{}), core.accessible_ids).empty());
}

}  // namespace
}  // namespace brivan
