#pragma once
// The watcher's view of the windows through UI Automation: reads each window's
// Text elements into rows, each distinct error logged once for the life of the
// reader. The conversation list found by a read from the window is remembered,
// so later reads fetch its elements alone, until it is gone, a read fails, it
// shows no rows or the window's size changes.
#include <windows.h>
#include <uiautomationclient.h>

#include <map>
#include <set>
#include <string>

#include "base/com_ptr_win.h"
#include "watcher/detection.h"
#include "watcher/uia_reader_win.h"

namespace brivan {

class AutomationReader : public WindowReader {
 public:
  explicit AutomationReader(IUIAutomation* automation) : automation_(automation) {}

  bool window_exists(WindowId window) override;
  RowsRead read(const WatchEntry& entry) override;
  void log(const std::string& line) override { log(line, false); }

 private:
  struct FoundList {
    com_ptr<IUIAutomationElement> element;
    LONG width = 0, height = 0;  // the window's size when it was found
  };
  void log(const std::string& line, bool once);
  ElementsRead read_from_window(HWND window, const WindowGeometry& geometry, FoundList& list);

  IUIAutomation* automation_;
  std::set<std::string> logged_;
  std::map<WindowId, FoundList> lists_;
};

}  // namespace brivan
