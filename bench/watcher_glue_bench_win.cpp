// The watcher's reads through the test's hand-written UI Automation: how many
// elements one read fetches from a window of 2,000 texts (200 of them in the
// conversation list) before and after the list is found, with the median time of
// each; and ten accounts read in their turns for 12 s while one of them times out
// after 2 s at every read, with the longest gap between two reads of the others.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "fake_automation_win.h"
#include "watcher/automation_reader_win.h"
#include "watcher/read_turns.h"
#include "zalo/window_id_win.h"

namespace {

using namespace brivan;
using test::FakeAutomation;
using test::FakeNode;
using Clock = std::chrono::steady_clock;

FakeNode node(std::string name, RECT rect, bool text, std::vector<FakeNode> children = {}) {
  FakeNode n;
  n.name = std::move(name);
  n.rect = rect;
  n.text = text;
  n.children = std::move(children);
  return n;
}

// 100 conversations of two texts in the list, 1,800 message texts in the chat.
FakeNode big_zalo_tree() {
  std::vector<FakeNode> conversations, messages;
  for (LONG i = 0; i < 100; ++i) {
    const LONG top = 60 + i * 7;
    conversations.push_back(node("", {60, top, 460, top + 7}, false,
                                 {node("Khách " + std::to_string(i), {80, top, 280, top + 3}, true),
                                  node("Tin số " + std::to_string(i), {80, top + 4, 280, top + 7}, true)}));
  }
  for (LONG i = 0; i < 1800; ++i) messages.push_back(node("Tin nhắn " + std::to_string(i), {600, 60, 900, 76}, true));
  return node("", {0, 0, 1000, 800}, false,
              {node("", {60, 60, 460, 800}, false, std::move(conversations)),
               node("", {480, 40, 1000, 800}, false, std::move(messages))});
}

HWND zalo_sized_window() {
  return CreateWindowExW(0, L"STATIC", L"Zalo", WS_POPUP, 0, 0, 1000, 800, nullptr, nullptr, nullptr, nullptr);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Each account's reads go to its own automation; the times of each are noted.
class TenAccounts : public WindowReader {
 public:
  std::map<std::string, std::unique_ptr<AutomationReader>> readers;
  std::map<std::string, std::vector<Clock::time_point>> read_at;
  bool window_exists(WindowId) override { return true; }
  RowsRead read(const WatchEntry& e) override {
    read_at[e.account_id].push_back(Clock::now());
    return readers.at(e.account_id)->read(e);
  }
  void log(const std::string&) override {}
};

}  // namespace

int main() {
  FakeAutomation fake;
  fake.root = big_zalo_tree();
  HWND window = zalo_sized_window();
  const WatchEntry entry{"a", to_window_id(window), false};
  std::vector<double> from_window_us, from_list_us;
  int from_window = 0, from_list = 0;
  for (int run = 0; run < 21; ++run) {
    AutomationReader reader(fake.get());
    for (int read = 0; read < 2; ++read) {
      const int before = fake.elements_fetched;
      const auto start = Clock::now();
      reader.read(entry);
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      (read == 0 ? from_window_us : from_list_us).push_back(us);
      (read == 0 ? from_window : from_list) = fake.elements_fetched - before;
    }
  }
  std::printf(
      "one read of a window of 2000 texts: %d elements fetched from the window, %d from the found list "
      "(ratio %.2f)\n",
      from_window, from_list, static_cast<double>(from_list) / from_window);
  std::printf("its time, median of 21: from the window %.0f us, from the list %.0f us (ratio %.2f)\n",
              median(from_window_us), median(from_list_us), median(from_list_us) / median(from_window_us));

  // Ten accounts, the fifth timing out after 2 s, read in their turns for 12 s.
  FakeAutomation answering, timing_out;
  answering.root = timing_out.root = big_zalo_tree();
  timing_out.build_cache_result = timing_out.find_all_result = static_cast<HRESULT>(0x80131505);
  timing_out.search_delay_ms = 2000;  // UI Automation's shortened time-out
  TenAccounts ten;
  std::vector<WatchEntry> list;
  for (int i = 0; i < 10; ++i) {  // the one that times out in the middle of the list
    const std::string id = "acc" + std::to_string(i);
    list.push_back({id, to_window_id(window), false});
    ten.readers[id] = std::make_unique<AutomationReader>(i == 4 ? timing_out.get() : answering.get());
  }
  ReadTurns turns(ten);
  Detector detector;
  const auto start = Clock::now();
  auto next = start;
  while (Clock::now() - start < std::chrono::seconds(12)) {
    std::this_thread::sleep_until(next);
    turns.pass(detector, list, Clock::now(), {});
    next = turns.next_turn(Clock::now());
  }
  double longest_gap = 0;
  std::size_t fewest_reads = SIZE_MAX;
  for (const auto& [id, times] : ten.read_at) {
    if (id == "acc4") continue;
    fewest_reads = std::min(fewest_reads, times.size());
    for (std::size_t i = 1; i < times.size(); ++i) {
      longest_gap = std::max(longest_gap, std::chrono::duration<double>(times[i] - times[i - 1]).count());
    }
  }
  std::printf(
      "ten accounts for 12 s, one timing out after 2 s: it was read %zu times, the nine others %zu times "
      "each at least, at most %.2f s apart\n",
      ten.read_at["acc4"].size(), fewest_reads, longest_gap);
  DestroyWindow(window);
  return 0;
}
