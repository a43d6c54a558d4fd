#include "state/state_cell.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace brivan
