#pragma once
// Zalo windows and job processes for the supervision tick, and the fixture that
// ticks it as the message loop would and keeps what it wanted done.
#include "session/supervision.h"

#include "state/placement.h"
#include "zalo/title_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace brivan::test {

using namespace std::chrono_literals;

struct FakeWindow {
  std::uint32_t pid;
  bool visible = true;
  bool minimised = false;
  bool off_pane = false;
  std::string title = "Zalo";
  std::string window_class = "Chrome_WidgetWin_1";
  // False: hung, as Windows counts it; it answers no probe either.
  bool responding = true;
  // Busy until then: it answers no probe, though Windows does not count it hung.
  MonotonicTime busy_until{};
};

// What the tick tells the user, kept.
class FakeNotifications : public NotificationDesk {
 public:
  std::vector<std::string> logs;
  std::vector<std::string> balloons;  // "title: text"
  std::vector<std::uint32_t> taskbar_counts;
  int repaints = 0;
  bool app_in_view() override { return false; }
  void show_balloon(const std::string& title, const std::string& text) override {
    balloons.push_back(title + ": " + text);
  }
  void flash_main_window() override {}
  void set_tray_tooltip(const std::string&) override {}
  void repaint() override { ++repaints; }
  void log(const std::string& line) override { logs.push_back(line); }
  WallTime wall_now() override { return {}; }
  void set_taskbar_count(std::uint32_t total) override { taskbar_counts.push_back(total); }
};

// Windows and job processes that record what the tick did to them.
class FakeZaloWindows : public ZaloWindows {
 public:
  explicit FakeZaloWindows(NotificationDesk& notifications) : ZaloWindows(notifications) {}
  std::map<std::uint32_t, std::vector<std::uint32_t>> jobs;  // session pid → processes in its job
  std::map<WindowId, FakeWindow> windows;
  bool main_visible = true, main_minimised = false, button_down = false, embed = true, low_memory = false,
       network = true;
  std::vector<std::string> calls;

  std::vector<std::uint32_t> job_process_ids(Session& s) override {
    ++job_reads;
    return jobs[s.pid];
  }
  int job_reads = 0;
  void end_zalo_processes(Session& s) override { calls.push_back("end zalo " + std::to_string(s.pid)); }
  std::map<std::uint32_t, std::vector<std::string>> others;  // session pid → programs a chat opened
  std::vector<std::string> keep_other_programs(Session& s) override {
    if (!others[s.pid].empty()) calls.push_back("keep others " + std::to_string(s.pid));
    return others[s.pid];
  }
  // Zalo.exe on disk; nothing while it cannot be read.
  std::optional<ZaloStamp> stamp = ZaloStamp{{1, 100}, "24.1.0.0"};
  int stamp_reads = 0;
  std::optional<ZaloStamp> zalo_stamp() override {
    ++stamp_reads;
    return stamp;
  }
  // Each process's pace as last set: true in the background.
  std::map<std::uint32_t, bool> paced;
  bool pacing_refused = false;
  bool pace_processes(const std::vector<std::uint32_t>& pids, bool background) override {
    for (const std::uint32_t pid : pids) paced[pid] = background;
    return !pacing_refused;
  }
  std::optional<JobSample> sample_job(const Session& s, const std::vector<std::uint32_t>& pids) override {
    EXPECT_EQ(pids, jobs[s.pid]);
    calls.push_back("sample " + std::to_string(s.pid));
    if (const auto it = samples.find(s.pid); it != samples.end()) return it->second;
    return std::nullopt;
  }
  unsigned processor_count() override { return 2; }
  std::map<std::uint32_t, JobSample> samples;  // session pid → its job's reading
  std::optional<WindowCandidate> find_session_window(const std::vector<std::uint32_t>& pids, bool allow_hidden,
                                                     std::optional<WindowId> exclude) override {
    calls.push_back("find");
    std::vector<TopLevelWindow> all;
    for (const auto& [id, w] : windows) {
      TopLevelWindow t;
      t.window = id;
      t.pid = w.pid;
      t.visible = w.visible;
      t.width = 800;
      t.height = 600;
      t.window_class = w.window_class;
      t.title = w.title;
      all.push_back(t);
    }
    return pick_session_window(all, pids, allow_hidden, exclude);
  }
  std::optional<WindowLook> look_at_window(WindowId w) override {
    ++looks[w];
    const auto it = windows.find(w);
    if (it == windows.end()) return std::nullopt;
    return WindowLook{it->second.visible, it->second.minimised};
  }
  std::map<WindowId, int> looks;  // each window's style reads
  bool window_hung(WindowId w) override {
    ++hung_asks[w];
    return !windows.at(w).responding;
  }
  std::map<WindowId, int> hung_asks;
  void probe_window(WindowId w) override { asked.push_back(w); }
  std::vector<WindowId> asked;  // probes not answered yet
  void unhide_window(WindowId w) override {
    windows.at(w).visible = true;
    calls.push_back("unhide " + std::to_string(w));
  }
  // What the message loop does between ticks: each window that is neither hung
  // nor busy at that moment answers its probes; the others keep them waiting.
  void answer(AppCore& core, MonotonicTime now) {
    std::erase_if(asked, [&](WindowId w) {
      const auto it = windows.find(w);
      if (it == windows.end()) return true;
      if (!it->second.responding || now < it->second.busy_until) return false;
      if (note_probe_answered(core, w)) calls.push_back("answered, place " + std::to_string(w));
      return true;
    });
  }
  bool window_off_pane(WindowId w) override { return windows.at(w).off_pane; }
  bool main_window_visible() override { return main_visible; }
  bool main_window_minimised() override { return main_minimised; }
  bool memory_low() override { return low_memory; }
  bool network_up() override { return network; }
  bool left_button_down() override { return button_down; }
  std::uint32_t title_unread_count(WindowId w) override { return brivan::title_unread_count(windows.at(w).title); }
  void adopt_window(Session& s, const WindowCandidate& c, bool selected) override {
    mark_adopted(s, c.window, 0, 0);
    s.host_mode = embed ? HostMode::Embedded : HostMode::Attached;
    calls.push_back("adopt " + std::to_string(c.window) + (selected ? " selected" : ""));
  }
  void release_window(Session& s) override {
    s.host_mode = HostMode::Unhosted;
    calls.push_back("release " + std::to_string(s.window));
  }
  void rehost_window(Session& s) override {
    s.host_mode = embed ? HostMode::Embedded : HostMode::Attached;
    calls.push_back("rehost " + std::to_string(s.window));
  }
  void restore_window(WindowId w) override {
    windows.at(w).minimised = false;
    calls.push_back("restore " + std::to_string(w));
  }
  void show_hosted_window(WindowId w) override {
    windows.at(w).visible = true;
    calls.push_back("show " + std::to_string(w));
  }
  // Parked, an embedded window stays shown out of view; an attached one is hidden.
  void park_hosted_window(WindowId w) override {
    windows.at(w).visible = embed;
    calls.push_back("park " + std::to_string(w));
  }
  // The calls of interest, without the searches and samples.
  std::vector<std::string> actions() const {
    std::vector<std::string> out;
    for (const auto& c : calls) {
      if (c != "find" && !c.starts_with("sample ")) out.push_back(c);
    }
    return out;
  }
};

inline long test_count(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

class Tick : public ::testing::Test {
 protected:
  Tick() {
    core.config.accounts = {{"a", "A"}, {"b", "B"}, {"c", "C"}};
    core.config.selected = "a";
    core.last_autostart = t0 - 10s;
  }
  Session& add_session(const std::string& id, std::uint32_t pid, MonotonicTime started) {
    Session s{started, JobHandle(nullptr, [](void*) {})};
    s.pid = pid;
    zalo.jobs[pid] = {pid};
    return core.sessions.emplace(id, std::move(s)).first->second;
  }
  // The message loop delivers the answers of windows that are not busy right
  // after the tick's probes, and those of busy ones once they are free.
  void tick(MonotonicTime at) {
    zalo.embed = core.config.embed;
    zalo.answer(core, at);
    keep(session_tick(core, zalo, at));
    zalo.answer(core, at);
  }
  // Windows are probed before they are adopted: two ticks.
  void tick_to_adopt(MonotonicTime at) {
    tick(at);
    tick(at + 400ms);
  }
  // What the tick wanted done, kept across ticks as the program would carry it out.
  void keep(const TickOutcome& out) {
    for (const auto& id : out.launch) wanted.push_back("launch " + id);
    for (const auto& id : out.remove_folder) wanted.push_back("remove folder " + id);
    for (const auto& id : out.clear_cache) wanted.push_back("clear cache " + id);
    for (const auto& order : out.rest) wanted.push_back("rest " + order.id);
    if (out.select) wanted.push_back("select " + *out.select);
    if (!out.measure.empty()) {
      std::string line = "measure";
      for (const auto& id : out.measure) line += " " + id;
      measured.push_back(line);
    }
    woken.insert(woken.end(), out.wake_watcher.begin(), out.wake_watcher.end());
    if (out.watch_list) published = *out.watch_list;
    repaints += out.repaint;
    refocused += out.refocus;
  }

  MonotonicTime t0 = MonotonicTime(1000h);
  AppCore core;
  FakeNotifications notifications;
  FakeZaloWindows zalo{notifications};
  std::vector<std::string> wanted, measured, woken;
  std::vector<WatchEntry> published;
  int repaints = 0;
  int refocused = 0;
};

}  // namespace brivan::test
