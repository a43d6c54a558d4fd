#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actions/account_menu.h"
#include "state/sidebar_drag.h"
#include "store/accounts.h"

namespace brivan {
namespace {

std::vector<std::string> ids(const std::vector<Account>& accounts) {
  std::vector<std::string> out;
  for (const Account& a : accounts) out.push_back(a.id);
  return out;
}

class RowDragTest : public ::testing::Test {
 protected:
  RowDragTest() {
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) core.config.accounts.push_back({id, id});
    core.dpi = 96;
    core.sidebar.list = {0, 90, 248, 90 + 4 * 56};  // four rows shown
  }
  AppCore core;
};

TEST_F(RowDragTest, APressBecomesADragOnlyPastFiveUnits) {
  struct Case {
    unsigned dpi;
    int dx, dy;
    bool drags;
  };
  const Case cases[] = {
      {96, 4, 4, false},    // 4 units either way: still a click
      {96, -4, -4, false},  // upwards and to the left alike
      {96, 0, 5, true},    {96, 5, 0, true},
      {96, 0, -5, true},   {192, 9, 0, false},  // at 192 DPI the threshold is ten pixels
      {192, 10, 0, true},  {192, 0, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " DPI, moved " << c.dx << ", " << c.dy);
    core.dpi = c.dpi;
    begin_row_drag(core, 1, 100, 146);
    EXPECT_EQ(move_row_drag(core, 100 + c.dx, 146 + c.dy), c.drags);  // a drag repaints
    EXPECT_EQ(core.drag->dragging, c.drags);
    EXPECT_EQ(finish_row_drag(core).dragged, c.drags);
    EXPECT_FALSE(core.drag);
  }

  core.dpi = 96;
  begin_row_drag(core, 1, 100, 146);
  ASSERT_TRUE(move_row_drag(core, 100, 151));
  EXPECT_FALSE(move_row_drag(core, 140, 151));  // the same height: nothing to repaint
  EXPECT_TRUE(move_row_drag(core, 140, 152));
}

// Both forms lay the rows out at the same pitch from the list's top; the form
// differs only in the list's width, which the drag does not read.
TEST_F(RowDragTest, TheInsertionIndexForEveryRowBoundaryInBothFormsAndScrolled) {
  // The two forms differ only in width, which the index does not read (it reads
  // the list's top and the row pitch, the same in both): the loop states that the
  // collapsed form needs nothing of its own.
  for (const Rect list : {Rect{0, 90, 248, 314}, Rect{0, 90, 72, 314}}) {
    core.sidebar.list = list;
    for (unsigned scroll : {0u, 2u}) {
      core.scroll = scroll;
      for (std::size_t row = 0; row < 4; ++row) {
        const int top = 90 + static_cast<int>(row) * 56;
        EXPECT_EQ(drag_insertion_index(core, top + 27), scroll + row) << "upper half of shown row " << row;
        EXPECT_EQ(drag_insertion_index(core, top + 28), scroll + row + 1) << "lower half of shown row " << row;
      }
    }
  }
  core.scroll = 0;
  EXPECT_EQ(drag_insertion_index(core, -500), 0u);
  EXPECT_EQ(drag_insertion_index(core, 5000), 6u);
}

TEST_F(RowDragTest, ReleasingGivesTheNewIndexAndEscapeOrTheSamePlaceChangesNothing) {
  struct Case {
    std::size_t from;
    int y;
    std::optional<std::size_t> to;
  };
  const Case cases[] = {
      {2, 90 + 5, 0},            // row 3 to the top
      {0, 90 + 3 * 56 + 30, 3},  // the first below the fourth
      {1, 90 + 56 + 10, std::nullopt},
      {1, 90 + 2 * 56 + 10, std::nullopt},  // just below itself: the same place
      {5, 90 + 10, 0},
  };
  for (const Case& c : cases) {
    begin_row_drag(core, c.from, 100, 90 + static_cast<int>(c.from) * 56 + 20);
    move_row_drag(core, 100, c.y);
    const DragEnd end = finish_row_drag(core);
    EXPECT_TRUE(end.dragged);
    EXPECT_EQ(end.to, c.to) << c.from << " to y " << c.y;
  }
  begin_row_drag(core, 2, 100, 200);
  move_row_drag(core, 100, 90);
  cancel_row_drag(core);
  EXPECT_FALSE(finish_row_drag(core).dragged);
}

TEST_F(RowDragTest, TheListScrollsNearItsEdgesWhileDragging) {
  core.scroll = 1;
  begin_row_drag(core, 2, 100, 200);
  EXPECT_EQ(drag_scroll_step(core), 0);  // not moving yet
  const std::pair<int, int> cases[] = {{90, -1}, {90 + 27, -1}, {90 + 28, 0}, {314 - 28, 0}, {314 - 27, 1}, {400, 1}};
  for (const auto& [y, step] : cases) {
    move_row_drag(core, 100, y);
    EXPECT_EQ(drag_scroll_step(core), step) << y;
  }
  core.scroll = 0;
  move_row_drag(core, 100, 90);
  EXPECT_EQ(drag_scroll_step(core), 0);  // already at the top
}

TEST(Reorder, MovingKeepsTheOthersInOrderAndTheMenuGreysTheEnds) {
  std::vector<Account> accounts;
  for (const char* id : {"a", "b", "c", "d"}) accounts.push_back({id, id});
  move_account(accounts, 2, 0);
  EXPECT_THAT(ids(accounts), ::testing::ElementsAre("c", "a", "b", "d"));
  move_account(accounts, 0, 3);
  EXPECT_THAT(ids(accounts), ::testing::ElementsAre("a", "b", "d", "c"));
  move_account(accounts, 3, 4);  // beyond the end: nothing
  move_account(accounts, 1, 1);
  EXPECT_THAT(ids(accounts), ::testing::ElementsAre("a", "b", "d", "c"));

  const auto enabled = [](const AccountMenuState& s, Command command) {
    for (const MenuItem& item : account_menu_items({"a", "A"}, s)) {
      if (item.command == command) return item.enabled;
    }
    ADD_FAILURE() << static_cast<int>(command);
    return false;
  };
  EXPECT_FALSE(enabled({.is_first = true}, Command::MoveUp));
  EXPECT_TRUE(enabled({.is_first = true}, Command::MoveDown));
  EXPECT_TRUE(enabled({.is_last = true}, Command::MoveUp));
  EXPECT_FALSE(enabled({.is_last = true}, Command::MoveDown));
}

}  // namespace
}  // namespace brivan
