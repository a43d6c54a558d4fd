#include "base/junction_buffer.h"

#include <gtest/gtest.h>

namespace brivan {
namespace {

// A junction to C:\A, laid out by hand from the documented REPARSE_DATA_BUFFER:
// the tag, the data's length, a reserved word, then the followed name's offset
// and length and the shown name's, then both names, each ended by a NUL.
TEST(JunctionBuffer, IsTheMountPointLayoutWindowsTakes) {
  const std::vector<std::uint8_t> expected = {
      0x03, 0x00, 0x00, 0xA0,                                                          // IO_REPARSE_TAG_MOUNT_POINT
      0x24, 0x00, 0x00, 0x00,                                                          // 36 bytes of data, reserved
      0x00, 0x00, 0x10, 0x00,                                                          // "\??\C:\A" at 0, 16 bytes
      0x12, 0x00, 0x08, 0x00,                                                          // "C:\A" at 18, 8 bytes
      0x5C, 0x00, 0x3F, 0x00, 0x3F, 0x00, 0x5C, 0x00, 0x43, 0x00, 0x3A, 0x00, 0x5C, 0x00, 0x41, 0x00, 0x00, 0x00,
      0x43, 0x00, 0x3A, 0x00, 0x5C, 0x00, 0x41, 0x00, 0x00, 0x00,
  };
  EXPECT_EQ(junction_buffer(u"C:\\A"), expected);
}

// Letters beyond ASCII are UTF-16 units as they are; a target past the 16 KB a
// reparse point holds gives nothing.
TEST(JunctionBuffer, TakesAnyNameThatFitsAndRefusesOneThatDoesNot) {
  const std::vector<std::uint8_t> buffer = junction_buffer(u"D:\\Tải về");
  ASSERT_EQ(buffer.size(), 8u + 8u + (4 + 9) * 2 + 2 + 9 * 2 + 2);
  // The shown name ends "ề" (U+1EC1, low byte first), then its NUL.
  EXPECT_EQ(buffer[buffer.size() - 4], 0xC1);
  EXPECT_EQ(buffer[buffer.size() - 3], 0x1E);
  EXPECT_TRUE(junction_buffer(u"C:\\" + std::u16string(8200, u'x')).empty());
}

}  // namespace
}  // namespace brivan
