// The taskbar's number against a fake taskbar: shown, cleared, put back when the
// shell asks, and a taskbar that was missing or refused asked for again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/wide_win.h"
#include "harness/harness_win.h"
#include "program/data_dir_win.h"
#include "tray/taskbar_badge_win.h"

namespace brivan {
namespace {

// What the fake taskbar was told: each overlay's description, "-" for none.
std::vector<std::string> g_overlays;
HRESULT g_overlay_answer = S_OK;
int g_made = 0, g_missing_times = 0;

class FakeTaskbar final : public ITaskbarList3 {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (!left) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE HrInit() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE AddTab(HWND) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DeleteTab(HWND) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ActivateTab(HWND) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetProgressValue(HWND, ULONGLONG, ULONGLONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetProgressState(HWND, TBPFLAG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RegisterTab(HWND, HWND) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE UnregisterTab(HWND) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetTabOrder(HWND, HWND) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetTabActive(HWND, HWND, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ThumbBarAddButtons(HWND, UINT, LPTHUMBBUTTON) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ThumbBarUpdateButtons(HWND, UINT, LPTHUMBBUTTON) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ThumbBarSetImageList(HWND, HIMAGELIST) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetOverlayIcon(HWND, HICON icon, LPCWSTR description) override {
    g_overlays.push_back(icon ? from_wide(description) : "-");
    return g_overlay_answer;
  }
  HRESULT STDMETHODCALLTYPE SetThumbnailTooltip(HWND, LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetThumbnailClip(HWND, RECT*) override { return E_NOTIMPL; }

 private:
  ULONG refs_ = 1;
};

// Missing the first g_missing_times it is asked for, then there.
com_ptr<ITaskbarList3> fake_taskbar() {
  com_ptr<ITaskbarList3> list;
  if (g_made++ >= g_missing_times) list.reset(new FakeTaskbar);
  return list;
}

class TaskbarNumber : public ::testing::Test {
 protected:
  void SetUp() override {
    g_overlays.clear();
    g_overlay_answer = S_OK;
    g_made = g_missing_times = 0;
  }
  std::size_t logged(const std::string& text) { return test::count(test::read_text(data_dir() / L"log.txt"), text); }
  HWND window = GetDesktopWindow();  // the fake does not look at it
};

TEST_F(TaskbarNumber, ShownClearedAndPutBackWhenTheShellAsks) {
  TaskbarBadge badge(fake_taskbar);
  badge.show(window, "3");
  badge.show(window, "");
  badge.show(window, "99+");
  badge.reapply(window);  // "TaskbarButtonCreated", "TaskbarCreated"
  EXPECT_EQ(g_overlays, (std::vector<std::string>{"3 tin chờ", "-", "99+ tin chờ", "99+ tin chờ"}));
  EXPECT_EQ(g_made, 1);  // one taskbar object for the run
}

TEST_F(TaskbarNumber, AMissingTaskbarIsAskedForAgainWhenTheShellComesBackAndLoggedOnce) {
  const std::string missing = "Thanh tác vụ không nhận số tin chờ (không có ITaskbarList3)";
  const std::size_t before = logged(missing);
  g_missing_times = 2;
  TaskbarBadge badge(fake_taskbar);
  badge.show(window, "3");
  badge.show(window, "4");  // not asked again until the shell says it is back
  EXPECT_EQ(g_made, 1);
  badge.reapply(window);  // still missing
  badge.reapply(window);  // there now: the number waiting is shown
  EXPECT_EQ(g_overlays, (std::vector<std::string>{"4 tin chờ"}));
  EXPECT_EQ(logged(missing), before + 1);
}

TEST_F(TaskbarNumber, ARefusalIsLoggedOnceAndTheNumberTriedAgain) {
  const std::string refused = "Thanh tác vụ không nhận số tin chờ (SetOverlayIcon lỗi)";
  const std::size_t before = logged(refused);
  g_overlay_answer = E_FAIL;  // the button does not exist yet
  TaskbarBadge badge(fake_taskbar);
  badge.show(window, "3");
  badge.show(window, "5");
  g_overlay_answer = S_OK;
  badge.reapply(window);
  EXPECT_EQ(g_overlays, (std::vector<std::string>{"3 tin chờ", "5 tin chờ", "5 tin chờ"}));
  EXPECT_EQ(logged(refused), before + 1);
}

}  // namespace
}  // namespace brivan
