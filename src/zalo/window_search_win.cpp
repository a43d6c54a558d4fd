#include "zalo/window_search_win.h"

#include <tlhelp32.h>

#include <algorithm>

#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "zalo/window_id_win.h"

namespace brivan {

namespace {

// Wine lists a process that a process of the job started as 0 (until its parent
// ends): the listed processes' children, and theirs, take those places.
void add_children(std::vector<std::uint32_t>& ids) {
  unique_hfile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> all;  // process, parent
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    all.emplace_back(entry.th32ProcessID, entry.th32ParentProcessID);
  }
  for (bool found = true; found;) {
    found = false;
    for (const auto& [process, parent] : all) {
      const auto listed = [&](std::uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
      if (!listed(process) && listed(parent)) {
        ids.push_back(process);
        found = true;
      }
    }
  }
}

}  // namespace

std::vector<std::uint32_t> job_process_ids(HANDLE job) {
  constexpr std::size_t kMaxIds = 2048;
  // The list header (two counts) and room for 2048 ids: 16392 bytes.
  struct {
    JOBOBJECT_BASIC_PROCESS_ID_LIST list;
    ULONG_PTR more[kMaxIds - 1];
  } buffer{};
  if (!job || !QueryInformationJobObject(job, JobObjectBasicProcessIdList, &buffer, sizeof buffer, nullptr)) {
    return {};
  }
  const std::size_t n = std::min<std::size_t>(buffer.list.NumberOfProcessIdsInList, kMaxIds);
  std::vector<std::uint32_t> ids(n);
  for (std::size_t i = 0; i < n; ++i) ids[i] = static_cast<std::uint32_t>(buffer.list.ProcessIdList[i]);
  if (std::erase(ids, 0u) > 0) add_children(ids);
  return ids;
}

namespace {

struct Enumeration {
  const std::vector<std::uint32_t>* pids;
  std::vector<TopLevelWindow> windows;
};

BOOL CALLBACK collect(HWND window, LPARAM param) {
  auto* e = reinterpret_cast<Enumeration*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  // Cheap tests first: only the session's own unowned windows are read further.
  if (std::find(e->pids->begin(), e->pids->end(), pid) == e->pids->end()) return TRUE;
  if (GetWindow(window, GW_OWNER)) return TRUE;
  TopLevelWindow t;
  t.window = to_window_id(window);
  t.pid = pid;
  RECT r{};
  GetWindowRect(window, &r);
  // A window that starts minimised (as Brivan starts Zalo) is judged by the size
  // it has when restored. Wine reports the icon's rectangle for another
  // program's minimised window: that size is unknown.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (IsIconic(window)) {
    t.size_known = GetWindowPlacement(window, &placement) && !EqualRect(&placement.rcNormalPosition, &r);
    if (t.size_known) r = placement.rcNormalPosition;
  }
  t.width = r.right - r.left;
  t.height = r.bottom - r.top;
  wchar_t cls[128] = {}, title[256] = {};
  GetClassNameW(window, cls, 128);
  GetWindowTextW(window, title, 256);
  t.window_class = from_wide(cls, 128);
  t.title = from_wide(title, 256);
  t.tool_window = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
  t.visible = IsWindowVisible(window) != FALSE;
  e->windows.push_back(std::move(t));
  return TRUE;
}

}  // namespace

std::optional<WindowCandidate> find_session_window(const std::vector<std::uint32_t>& pids, bool allow_hidden_titled,
                                                   std::optional<WindowId> exclude) {
  if (pids.empty()) return std::nullopt;
  Enumeration e{&pids, {}};
  EnumWindows(collect, reinterpret_cast<LPARAM>(&e));
  return pick_session_window(e.windows, pids, allow_hidden_titled, exclude);
}

}  // namespace brivan
