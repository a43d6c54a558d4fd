#pragma once
// A hand-written UI Automation over a scripted tree, for driving the watcher's
// COM glue where Windows' own is missing (Wine) and for failures Windows never
// shows on demand: scripted errors with or without an error object, time-outs,
// elements that go away. Every object it hands out is counted, so a reference
// the glue keeps or drops too many shows.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct IUIAutomation;

namespace brivan::test {

// One element of the tree (screen coordinates).
struct FakeNode {
  std::string name;
  RECT rect{};
  bool text = true;  // a Text element; the others hold the tree together
  std::vector<FakeNode> children;
  bool gone = false;  // the element no longer exists: every call on it fails
};

struct FakeAutomationState;

class FakeAutomation {
 public:
  FakeAutomation();
  ~FakeAutomation();
  FakeAutomation(const FakeAutomation&) = delete;
  FakeAutomation& operator=(const FakeAutomation&) = delete;

  // The automation object; the fake holds one reference to it until it is destroyed.
  IUIAutomation* get();

  // The window's element, whatever window is asked for; or, when `window_tree`
  // is set, the tree it draws from the window asked for, at each ask.
  FakeNode root;
  std::function<FakeNode(HWND)> window_tree;
  // What the searches return instead of their results (S_OK: the results). A
  // failure leaves an error object with its description when that is not empty.
  HRESULT build_cache_result = S_OK;
  HRESULT find_all_result = S_OK;
  std::wstring build_cache_error, find_all_error;
  // Searches that report success and give no result.
  bool searches_give_nothing = false;
  // How long each search takes before it answers, as a busy Zalo's would.
  DWORD search_delay_ms = 0;

  // What the glue asked for.
  int searches = 0;          // FindAll and FindAllBuildCache calls
  int elements_fetched = 0;  // elements handed out of result arrays
  int unexpected_calls = 0;  // methods the fake does not script
  // Fake objects alive now (the automation counts as one), and the automation's references.
  int objects_alive() const;
  unsigned long automation_references() const;

 private:
  std::unique_ptr<FakeAutomationState> state_;
};

}  // namespace brivan::test
