// The libraries Brivan.exe imports are loaded before its first line runs, on
// every start; those it needs only now and then must not be among them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "base/file_win.h"
#include "harness/harness_win.h"

namespace brivan {
namespace {

using ::testing::Contains;
using ::testing::Not;

// The names of the libraries in a PE file's import table, in lower case; read
// from the file, as the loader would map it.
std::set<std::string> imported_libraries(const std::string& file) {
  const auto at = [&](std::size_t offset) { return file.data() + offset; };
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(at(0));
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(at(dos->e_lfanew));
  const auto* sections = IMAGE_FIRST_SECTION(nt);
  const auto offset_of = [&](DWORD rva) -> std::size_t {
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
      const IMAGE_SECTION_HEADER& s = sections[i];
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData) {
        return rva - s.VirtualAddress + s.PointerToRawData;
      }
    }
    return 0;
  };
  std::set<std::string> names;
  const DWORD table = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(at(offset_of(table))); d->Name; ++d) {
    std::string name = at(offset_of(d->Name));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    names.insert(name);
  }
  return names;
}

TEST(ProgramImports, TheCommonControlsTheFileDialogAndHashingAreLoadedOnlyWhenUsed) {
  const auto file = read_file(test::brivan_exe());
  ASSERT_TRUE(file);
  const std::set<std::string> names = imported_libraries(*file);
  // What the first paint needs is imported, as it should be.
  EXPECT_THAT(names, Contains("user32.dll"));
  EXPECT_THAT(names, Contains("gdiplus.dll"));
  EXPECT_THAT(names, Not(Contains("comctl32.dll")));
  EXPECT_THAT(names, Not(Contains("comdlg32.dll")));
  EXPECT_THAT(names, Not(Contains("bcrypt.dll")));
}

}  // namespace
}  // namespace brivan
