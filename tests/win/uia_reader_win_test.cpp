// The UI Automation reader against the stand-in's conversation rows. It runs where
// UI Automation exists (Windows) and reports itself skipped elsewhere (Wine 8).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <objbase.h>
#include <uiautomationclient.h>

#include "base/com_ptr_win.h"
#include "base/file_win.h"
#include "harness/harness_win.h"
#include "watcher/uia_reader_win.h"

namespace brivan {
namespace {

using ::testing::ElementsAre;

TEST(UiaReader, ReadsTheStandInsConversationRows) {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const CLSID cuiautomation = {0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
  const IID iuiautomation = {0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
  com_ptr<IUIAutomation> automation;
  const HRESULT hr =
      CoCreateInstance(cuiautomation, nullptr, CLSCTX_INPROC_SERVER, iuiautomation, automation.put_void());
  if (FAILED(hr)) GTEST_SKIP() << "no UI Automation here: " << com_error_text(hr);

  test::TempDir profile;
  write_file(profile.path() / L"standin.txt", "window Zalo\nrow Chị Lan|Còn hàng không em?\nrow Anh Tú|5 phút\n",
             false);
  test::Process standin(test::standin_exe(), L"", {{L"USERPROFILE", profile.path().wstring()}});
  HWND window = nullptr;
  // A window alone is not enough: the wait also asks for the script's last text, so that the rows
  // are not read before it is there.
  ASSERT_TRUE(test::wait_until([&] {
    window = test::find_process_window(standin.pid(), L"Chrome_WidgetWin_1");
    return window && FindWindowExW(window, nullptr, L"STATIC", L"5 phút");
  }));
  com_ptr<IUIAutomationElement> root;
  // A false result means success here, with the element left in root.
  ASSERT_FALSE(window_element(automation.get(), window, root));
  const ElementsRead read = read_text_elements(automation.get(), root.get(), /*keep_objects=*/false);
  ASSERT_TRUE(read.elements) << read.error;
  RECT r;
  GetWindowRect(window, &r);
  std::vector<std::string> texts;
  // The raw elements are filtered against the window's rectangle and DPI; of the script's four
  // texts, three are expected to pass.
  for (const auto& row : accept_rows(*read.elements, {r.left, r.top, r.right, r.bottom, GetDpiForWindow(window)})) {
    texts.push_back(row.text);
  }
  // "5 phút" is only a time stamp: no row of its own.
  EXPECT_THAT(texts, ElementsAre("Chị Lan", "Còn hàng không em?", "Anh Tú"));
}

}  // namespace
}  // namespace brivan
