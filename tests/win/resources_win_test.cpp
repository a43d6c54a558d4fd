// Reads the icon group, the manifest and the version block back from Brivan.exe.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "base/wide_win.h"
#include "harness/harness_win.h"

namespace brivan {
namespace {

using ::testing::HasSubstr;

// Checks the resources built into Brivan.exe without running it. The fixture maps the file once
// per test, and the icon and manifest tests read raw bytes through resource(). The version test
// goes through the version API with the file's path instead, so it needs no fixture.
class Resources : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mapped as data and image resource, the program runs no code and loads none of its imports,
    // yet FindResourceW and LoadImageW still work on the handle.
    module_.reset(LoadLibraryExW(test::brivan_exe().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(module_);
  }
  // The view points into the mapped module and copies nothing, so it is valid only while module_
  // is held. A resource that isn't found gives an empty view.
  std::string_view resource(const wchar_t* type, int id) {
    HRSRC found = FindResourceW(module_.get(), MAKEINTRESOURCEW(id), type);
    if (!found) return {};
    const void* data = LockResource(LoadResource(module_.get(), found));
    return {static_cast<const char*>(data), SizeofResource(module_.get(), found)};
  }
  unique_hmodule module_;
};

#pragma pack(push, 2)
// Mirrors the 14-byte entry stored in the file. Without the packing, the DWORD's alignment would
// pad the struct to 16 bytes, and each entry after the first would be read from the wrong place.
struct GroupIconEntry {
  BYTE width, height, colors, reserved;
  WORD planes, bit_count;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

TEST_F(Resources, IconGroupOneHasNineSizesOf32Bits) {
  const std::string_view group = resource(RT_GROUP_ICON, 1);
  ASSERT_GE(group.size(), 6u);
  // The group starts with three WORDs, the last being the count at offset 4; entries follow at
  // offset 6. Nine of them make 6 + 9 * 14 = 132 bytes.
  const WORD count = *reinterpret_cast<const WORD*>(group.data() + 4);
  ASSERT_EQ(count, 9);
  ASSERT_EQ(group.size(), 6 + 9 * sizeof(GroupIconEntry));
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) {
    const auto* e = reinterpret_cast<const GroupIconEntry*>(group.data() + 6) + i;
    // A BYTE can't hold 256, so the format stores that width as 0.
    sizes.push_back(e->width == 0 ? 256 : e->width);
    EXPECT_EQ(e->width, e->height);
    EXPECT_EQ(e->bit_count, 32);
    const std::string_view image = resource(RT_ICON, e->id);
    ASSERT_EQ(image.size(), e->bytes);
    // Reads each image as a bitmap header, so an image stored as PNG would fail these checks.
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image.data());
    EXPECT_EQ(header->biBitCount, 32);
    EXPECT_EQ(header->biWidth, sizes.back());
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 128, 256}));
  // The icon loads as the window class and tray use it.
  EXPECT_NE(LoadImageW(module_.get(), MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, 0), nullptr);
}

TEST_F(Resources, ManifestAsksForCommonControlsSixPerMonitorDpiAndUtf8) {
  const std::string manifest(resource(RT_MANIFEST, 1));
  EXPECT_THAT(manifest, HasSubstr(R"(name="MirtelSoftware.Brivan" version="1.0.0.0" processorArchitecture="amd64")"));
  EXPECT_THAT(manifest, HasSubstr("<description>Brivan</description>"));
  EXPECT_THAT(manifest, HasSubstr(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"));
  EXPECT_THAT(manifest, HasSubstr(R"(level="asInvoker" uiAccess="false")"));
  EXPECT_THAT(manifest, HasSubstr(">true/pm</dpiAware>"));
  EXPECT_THAT(manifest, HasSubstr(">PerMonitorV2</dpiAwareness>"));
  EXPECT_THAT(manifest, HasSubstr(">UTF-8</activeCodePage>"));
  EXPECT_THAT(manifest, HasSubstr(R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)"));
}

TEST(VersionBlock, NamesTheProductAndVersion) {
  const std::wstring exe = test::brivan_exe().wstring();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // MAKELONG takes the low word first: (3, 0) is 0.3 and (0, 3) below is 3.0, together 0.3.3.0.
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(3, 0));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, 3));
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  struct Translation {
    WORD language, codepage;
  }* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                             &length));
  wchar_t prefix[64];
  // String tables are keyed by language and code page, four hex digits each: 0x0409 with 1200
  // gives 040904b0.
  swprintf(prefix, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language, translation->codepage);
  const auto text = [&](const wchar_t* name) {
    wchar_t* value = nullptr;
    UINT chars = 0;
    // A name absent from the table returns a visible marker, so the comparison fails with a
    // readable value and the null pointer is never read.
    if (!VerQueryValueW(block.data(), (std::wstring(prefix) + name).c_str(), reinterpret_cast<void**>(&value), &chars)) {
      return std::string("(missing)");
    }
    return from_wide(value, chars);
  };
  EXPECT_EQ(text(L"CompanyName"), "Mirtel Software");
  EXPECT_EQ(text(L"FileDescription"), "Brivan");
  EXPECT_EQ(text(L"ProductName"), "Brivan");
  EXPECT_EQ(text(L"InternalName"), "Brivan");
  EXPECT_EQ(text(L"OriginalFilename"), "Brivan.exe");
  EXPECT_EQ(text(L"FileVersion"), "0.3.3");
  EXPECT_EQ(text(L"ProductVersion"), "0.3.3");
}

}  // namespace
}  // namespace brivan
