/*
 * Builds environment blocks from inherited NAME=value entries and a profile folder, and checks
 * that the folder's variables replace inherited ones whatever their case. The block is split back
 * into UTF-8 entries, so content, order and terminator are checked together. Upper-casing is
 * tested on its own, including letters that become two.
 */
#include "zalo/environment_block.h"

#include <gtest/gtest.h>

#include "base/unicode.h"
#include "base/utf.h"

namespace brivan {
namespace {

std::vector<std::string> entries_of(const std::u16string& block) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < block.size() && block[start] != u'\0') {
    const std::size_t end = block.find(u'\0', start);
    out.push_back(utf16_to_utf8(std::u16string_view(block).substr(start, end - start)));
    start = end + 1;
  }
  // For "A=1" the block has 5 units: start moves from 0 to 4, the closing NUL, and 4 + 1 is the
  // size. Stray units after the terminator fail here too.
  EXPECT_EQ(start + 1, block.size()) << "the block ends with one more NUL";
  return out;
}

TEST(EnvironmentBlock, OverridesReplaceAnySpellingAndTheBlockIsSorted) {
  // Entries with nothing before their first equals sign, or with no equals sign, are expected to
  // vanish; "zeta=1=2" keeps the second sign in its value.
  const std::vector<std::u16string> inherited = {
      u"=C:=C:\\work",
      u"=ExitCode=00000000",
      u"Path=C:\\Windows",
      u"Temp=C:\\old\\temp",
      u"userprofile=C:\\Users\\lan",
      u"windir=C:\\Windows",
      u"zeta=1=2",
      u"NOEQUALS",
      u"path=C:\\later",
      u"đường=x",
  };
  const std::string p = R"(C:\Users\lan\AppData\Local\Brivan\profiles\acc1)";
  EXPECT_EQ(entries_of(build_environment_block(inherited, p)),
            (std::vector<std::string>{
                "APPDATA=" + p + R"(\AppData\Roaming)", "HOMEDRIVE=C:",
                R"(HOMEPATH=\Users\lan\AppData\Local\Brivan\profiles\acc1)", "LOCALAPPDATA=" + p + R"(\AppData\Local)",
                R"(path=C:\later)",  // a later entry of the same name wins, as written
                "QUINTAB_PROFILE=" + p, "TEMP=" + p + R"(\AppData\Local\Temp)", "TMP=" + p + R"(\AppData\Local\Temp)",
                "USERPROFILE=" + p, R"(windir=C:\Windows)", "zeta=1=2",
                "đường=x",  // sorted by the bytes of "ĐƯỜNG", after the ASCII names
            }));
}

TEST(EnvironmentBlock, ProfileOnAShareHasNoDrive) {
  const auto vars = profile_variables(R"(\\server\home\lan\Brivan\profiles\a)");
  // The variables are read by position, so their order matters here. With an empty drive, drive
  // plus path still spells the whole folder.
  EXPECT_EQ(vars[5], (std::pair<std::string, std::string>{"HOMEDRIVE", ""}));
  EXPECT_EQ(vars[6], (std::pair<std::string, std::string>{"HOMEPATH", R"(\\server\home\lan\Brivan\profiles\a)"}));
  // "C:" alone is not longer than two characters.
  EXPECT_EQ(profile_variables("C:")[5].second, "");
  EXPECT_EQ(profile_variables("C:")[6].second, "C:");
}

TEST(UnicodeCase, FullUpperCasing) {
  EXPECT_EQ(unicode_upper("Temp userprofile"), "TEMP USERPROFILE");
  EXPECT_EQ(unicode_upper("đường ệ ǆ"), "ĐƯỜNG Ệ Ǆ");
  // Both ß and ŉ become two characters, so the result can be longer than the input.
  EXPECT_EQ(unicode_upper("straße ŉ"), "STRASSE ʼN");
  EXPECT_EQ(unicode_upper("ß"), "SS");
  EXPECT_EQ(unicode_upper("ÿ"), "Ÿ");
  EXPECT_EQ(unicode_upper("1-_=😀"), "1-_=😀");
}

}  // namespace
}  // namespace brivan
