#include "state/state_cell.h"

#include <gtest/gtest.h>

#include <vector>

namespace brivan {
namespace {

TEST(StateCell, EmptyCellLendsNothing) {
  StateCell<int> cell;
  EXPECT_FALSE(cell.try_borrow());
}

TEST(StateCell, ReentrantBorrowIsRefusedUntilTheOuterOneEnds) {
  StateCell<int> cell;
  cell.put(std::make_unique<int>(7));
  {
    auto outer = cell.try_borrow();
    ASSERT_TRUE(outer);
    EXPECT_EQ(*outer, 7);
    EXPECT_FALSE(cell.try_borrow());
    *outer = 8;
  }
  auto again = cell.try_borrow();
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, 8);
}

// Work that finds the cell taken runs when the borrow ends, in the order it was
// asked for; work it asks for in turn runs in the same release, after it.
TEST(StateCell, WorkThatFindsTheCellBusyRunsWhenTheBorrowEnds) {
  StateCell<std::vector<int>> cell;
  cell.put(std::make_unique<std::vector<int>>());
  cell.run_or_later([](std::vector<int>& v) { v.push_back(1); });  // free: at once
  {
    auto outer = cell.try_borrow();
    ASSERT_TRUE(outer);
    EXPECT_EQ(*outer, (std::vector<int>{1}));
    cell.run_or_later([&cell](std::vector<int>& v) {
      v.push_back(2);
      EXPECT_FALSE(cell.try_borrow());  // still taken while it runs
      cell.run_or_later([](std::vector<int>& w) { w.push_back(4); });
    });
    cell.run_or_later([](std::vector<int>& v) { v.push_back(3); });
    EXPECT_EQ(outer->size(), 1u);  // nothing ran inside the borrow
  }
  auto after = cell.try_borrow();
  ASSERT_TRUE(after);
  EXPECT_EQ(*after, (std::vector<int>{1, 2, 3, 4}));
}

TEST(StateCell, WorkWithoutAStateIsDropped) {
  StateCell<int> cell;
  bool ran = false;
  cell.run_or_later([&ran](int&) { ran = true; });
  cell.put(std::make_unique<int>(0));
  { auto borrowed = cell.try_borrow(); }
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace brivan
