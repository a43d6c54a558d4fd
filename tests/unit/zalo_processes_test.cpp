#include "zalo/zalo_processes.h"

#include <gtest/gtest.h>

namespace brivan {
namespace {

TEST(ZaloProcesses, OnlyProgramsInZalosFolderAreZalos) {
  const std::string folder = "C:\\Users\\An\\AppData\\Local\\Programs\\Zalo";
  struct Case {
    const char* image;
    bool zalo;
  };
  const Case cases[] = {
      {"C:\\Users\\An\\AppData\\Local\\Programs\\Zalo\\Zalo.exe", true},
      {"C:\\Users\\An\\AppData\\Local\\Programs\\Zalo\\Zalo-24.1\\ZaloCall.exe", true},  // a helper below
      {"c:\\users\\an\\appdata\\local\\programs\\ZALO\\zalo.exe", true},                 // letter case
      {"C:/Users/An/AppData/Local/Programs/Zalo/Zalo.exe", true},                        // forward slashes
      {"C:\\Users\\An\\AppData\\Local\\Programs\\ZaloX\\other.exe", false},              // a folder of a longer name
      {"C:\\Program Files\\Microsoft Office\\WINWORD.EXE", false},
      {"C:\\Users\\An\\AppData\\Local\\Programs\\Zalo", false},  // the folder itself
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_zalo_program(c.image, folder), c.zalo) << c.image;
  // A folder given with a separator at its end, or in Vietnamese letters of either case.
  EXPECT_TRUE(is_zalo_program("D:\\Zalo\\Zalo.exe", "D:\\Zalo\\"));
  EXPECT_TRUE(is_zalo_program("D:\\ỨNG DỤNG\\Zalo\\Zalo.exe", "d:\\ứng dụng\\zalo"));
  EXPECT_FALSE(is_zalo_program("C:\\Zalo\\Zalo.exe", ""));
}

TEST(ZaloProcesses, TheLineNamesWhatWasLeft) {
  EXPECT_EQ(left_programs_line("shop", {"WINWORD.EXE", "msedge.exe"}),
            "shop: để lại 2 chương trình do Zalo mở (WINWORD.EXE, msedge.exe)");
}

}  // namespace
}  // namespace brivan
