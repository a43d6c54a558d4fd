#include "watcher/automation_reader_win.h"

#include <chrono>

#include "program/log_win.h"
#include "zalo/window_id_win.h"

namespace brivan {
namespace {

constexpr HRESULT kElementNotAvailable = static_cast<HRESULT>(0x80040201);  // UIA_E_ELEMENTNOTAVAILABLE

}  // namespace

bool AutomationReader::window_exists(WindowId window) { return IsWindow(to_hwnd(window)); }

RowsRead AutomationReader::read(const WatchEntry& entry) {
  const auto start = std::chrono::steady_clock::now();
  std::erase_if(lists_, [](const auto& kv) { return !IsWindow(to_hwnd(kv.first)); });
  HWND window = to_hwnd(entry.window);
  RECT r{};
  if (!GetWindowRect(window, &r)) r = RECT{};
  const WindowGeometry geometry{r.left, r.top, r.right, r.bottom, GetDpiForWindow(window)};
  FoundList& list = lists_[entry.window];
  if (list.element && (list.width != r.right - r.left || list.height != r.bottom - r.top)) list = {};

  RowsRead out{true, {}, 0};
  if (list.element) {
    ElementsRead read = read_text_elements(automation_, list.element.get(), /*keep_objects=*/false);
    // A list that is gone is looked for again at once; a read that failed
    // otherwise (a Zalo that does not answer) fails, and the list is found anew after it.
    if (!read.elements && read.code != kElementNotAvailable) {
      list = {};
      log(entry.account_id + ": đọc giao diện lỗi " + read.error, /*once=*/true);
      return {};
    }
    if (read.elements) out.rows = accept_rows(*read.elements, geometry);
  }
  if (out.rows.empty()) {
    // No list yet, one that is gone, or one that shows nothing now (another
    // screen may have taken its place): read from the window.
    list = {};
    ElementsRead read = read_from_window(window, geometry, list);
    if (!read.elements) {
      log(entry.account_id + ": đọc giao diện lỗi " + read.error, /*once=*/true);
      return {};
    }
    out.rows = accept_rows(*read.elements, geometry);
    list.width = r.right - r.left;
    list.height = r.bottom - r.top;
  }
  out.milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  return out;
}

ElementsRead AutomationReader::read_from_window(HWND window, const WindowGeometry& geometry, FoundList& list) {
  com_ptr<IUIAutomationElement> root;
  if (const auto hr = window_element(automation_, window, root)) return {std::nullopt, com_error_text(*hr), *hr, {}};
  ElementsRead read = read_text_elements(automation_, root.get(), /*keep_objects=*/true);
  list.element = find_list_element(automation_, read, geometry);
  return read;
}

void AutomationReader::log(const std::string& line, bool once) {
  if (once && !logged_.insert(line).second) return;
  log_line(line);
}

}  // namespace brivan
