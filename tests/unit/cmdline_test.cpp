#include "base/cmdline.h"

#include <gtest/gtest.h>

namespace brivan {
namespace {

using Args = std::vector<std::u16string>;

TEST(CommandLine, SplitsByWindowsRules) {
  struct Case {
    std::u16string line;
    Args args;
  };
  const Case cases[] = {
      {u"Brivan.exe", {u"Brivan.exe"}},
      {uR"("C:\Program Files\Brivan\Brivan.exe" --tray)", {uR"(C:\Program Files\Brivan\Brivan.exe)", u"--tray"}},
      {uR"(C:\dir\b.exe  a   "b c"  d)", {uR"(C:\dir\b.exe)", u"a", u"b c", u"d"}},
      {uR"(p a\\\"b)", {u"p", uR"(a\"b)"}},       // 2n+1 backslashes: literal quote
      {uR"(p "a\\" b)", {u"p", uR"(a\)", u"b"}},  // 2n backslashes: the quote groups
      {uR"(p a\\b)", {u"p", uR"(a\\b)"}},         // backslashes not before a quote are literal
      {uR"(p "a""b")", {u"p", uR"(a"b)"}},        // doubled quote inside quotes
      {u"p \"\"", {u"p", u""}},                   // an empty quoted argument
      {u"p\t--tray\t", {u"p", u"--tray"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_command_line(c.line), c.args);
}

TEST(CommandLine, TraySwitchMatchesOnlyTheExactWholeArgument) {
  struct Case {
    std::u16string line;
    bool tray;
  };
  const Case cases[] = {
      {u"Brivan.exe --tray", true},       {u"Brivan.exe foo --tray bar", true},
      {u"Brivan.exe \"--tray\"", true},   {u"--tray", true},  // the program path counts too
      {u"Brivan.exe --Tray", false},      {u"Brivan.exe --TRAY", false},
      {u"Brivan.exe --tray=1", false},    {u"Brivan.exe -tray", false},
      {u"Brivan.exe \"--tray \"", false}, {u"Brivan.exe", false},
  };
  for (const Case& c : cases) EXPECT_EQ(has_switch(split_command_line(c.line), u"--tray"), c.tray);
  // An argument with a lone surrogate is no "--tray".
  EXPECT_FALSE(has_switch({u"Brivan.exe", std::u16string(u"--tray") + char16_t(0xD800)}, u"--tray"));
}

TEST(CommandLine, SwitchValuesFollowEachOccurrence) {
  const auto args =
      split_command_line(u"\"C:\\Brivan.exe\" --tray --after-crash 1234 --reopen a --reopen \"b c\" --reopen");
  EXPECT_EQ(switch_values(args, u"--reopen"), (std::vector<std::u16string>{u"a", u"b c"}));
  EXPECT_EQ(switch_values(args, u"--after-crash"), (std::vector<std::u16string>{u"1234"}));
  EXPECT_TRUE(switch_values(args, u"--dump").empty());
}

}  // namespace
}  // namespace brivan
