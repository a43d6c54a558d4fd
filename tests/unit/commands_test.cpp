/*
 * Checks which calls the dispatcher, run_command, makes for a command and an account id. The
 * fixture holds an AppCore with three accounts, and a fake desk takes the place of the window and
 * the Zalo processes, keeping the requests it gets as strings. A test takes a KeyCommand from a
 * laid-out button, a menu label, a sidebar key, a shortcut or the switcher, passes it to run() and
 * compares the strings in order. The core lives as long as one test, so a setting changed by one
 * run is still changed in the next, while the list of calls starts empty each time.
 */
#include "state/commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actions/account_menu.h"
#include "actions/settings_menu.h"
#include "actions/tray_menu.h"
#include "recording_canvas.h"
#include "state/account_view.h"
#include "state/command_table.h"
#include "state/window_layout.h"
#include "ui/quick_switcher.h"
#include "ui/shortcuts.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// Records what the dispatcher asks for.
class FakeDesk : public CommandDesk {
 public:
  // One string per request, in the order asked; the tests compare the whole list, so an extra call
  // or a changed order fails as well as a lacking one.
  std::vector<std::string> calls;
  // Only records: config.selected stays as it was, so a test that needs another selection sets it
  // through the fixture's select().
  void select(std::size_t index, bool focus_zalo) override {
    calls.push_back("select " + std::to_string(index) + (focus_zalo ? " focus" : ""));
  }
  void launch(const std::string& id) override { calls.push_back("launch " + id); }
  void stop(const std::string& id) override { calls.push_back("stop " + id); }
  void rest(const std::string& id) override { calls.push_back("rest " + id); }
  void reattach(const std::string& id) override { calls.push_back("reattach " + id); }
  void set_display_mode(bool embedded) override { calls.push_back(embedded ? "embed" : "attach"); }
  void show_main_window() override { calls.push_back("show"); }
  void place_pane() override { calls.push_back("layout"); }
  void repaint() override { calls.push_back("repaint"); }
  void config_changed() override { calls.push_back("config changed"); }
  void log(const std::string& line) override { calls.push_back("log " + line); }
  // Not recorded, as asking the time has no effect. The clock stands at 13:00 on 16 December 2026,
  // 420 minutes (seven hours) ahead of UTC, so times reckoned from it can be compared exactly.
  WallTime wall_now() override { return {utc_ms_of({2026, 12, 16, 13, 0}, 420), 420}; }
  // The command is written as its number, with the id after it only when there is one: "after N b"
  // for an account's command, "after N" for one of the program's.
  void post(Command command, const std::string& id) override {
    calls.push_back("after " + std::to_string(static_cast<int>(command)) + (id.empty() ? "" : " " + id));
  }
};

// "a" runs with its window, "b" is stopped, "c" runs but does not answer.
class Commands : public ::testing::Test {
 protected:
  // The job handle is null and its deleter does nothing, so a session exists here without any
  // process. The window is just a value other than zero, and "b" gets no session at all, which is
  // what makes it stopped.
  Commands() {
    core.zalo_exe = "C:\\Zalo\\Zalo.exe";
    core.config.accounts = {{"a", "An"}, {"b", "Bình"}, {"c", "Chi"}};
    for (const char* id : {"a", "c"}) {
      Session s{MonotonicTime(1h), JobHandle(nullptr, [](void*) {})};
      s.window = 7;
      s.status = SessionStatus::Running;
      core.sessions.emplace(id, std::move(s));
    }
    // The status stays Running; this flag alone sets "c" apart from "a", and its pane is the one
    // asked for Restart and Stop buttons below.
    core.sessions.at("c").not_responding = true;
  }
  // Each run has a desk of its own, so the result holds the calls of this command alone. Changes
  // the command makes in core itself remain.
  std::vector<std::string> run(const KeyCommand& k) {
    FakeDesk desk;
    run_command(core, desk, k.command, k.account_id);
    return desk.calls;
  }
  // Sets the selection directly, not through the dispatcher, so it adds no calls. The view is
  // derived again at once to match the new selection, at a time one hour after the sessions'
  // start.
  void select(const char* id) {
    core.config.selected = id;
    core.view = derive_view(core, MonotonicTime(2h));
  }
  // What the top bar and the pane offer for the selected account.
  // What the top bar and the pane offer, as laid out for the selected account:
  // a button carries the account it was laid out for.
  KeyCommand top_bar_button(Command wanted) { return laid_out_button(core.hit_regions, wanted); }
  KeyCommand pane_button(Command wanted) { return laid_out_button(core.pane_hit_regions, wanted); }
  // The regions come by reference because they are filled only by the two layout calls below: a
  // copy taken at the call would hold what the layout before had left. Both areas are laid out
  // whichever one is searched.
  KeyCommand laid_out_button(const std::vector<HitRegion>& regions, Command wanted) {
    RecordingCanvas canvas;
    Painter p{canvas, 96};
    lay_out_main_window(p, core, 1280, 800);
    lay_out_pane(p, core, 1032, 744);
    for (const HitRegion& r : regions) {
      if (r.target.is_button(wanted)) return {r.target.button, r.target.account};
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, and ASSERT cannot be
    // used where a value is returned, so a command that means nothing goes back to the caller.
    ADD_FAILURE() << "no such button";
    return {Command::None, ""};
  }
  // Finds an entry by its exact label, as the user would read it, so a reworded label fails here.
  // The id must be in the list, since the index is taken without a check.
  KeyCommand menu_entry(const std::string& id, const std::string& label) {
    const std::size_t index = *account_index(core.config.accounts, id);
    const auto items = account_menu_items(core.config.accounts[index], {.has_session = core.sessions.count(id) > 0});
    for (const MenuItem& item : items) {
      if (item.label == label) return {item.command, id};
    }
    ADD_FAILURE() << "no entry " << label;
    return {Command::None, ""};
  }
  KeyCommand key(unsigned vk) { return sidebar_key_command(core, vk).value_or(KeyCommand{Command::None, ""}); }
  // Takes the first row left after the query, as Enter would. "bình" finds "Bình", so the case of
  // letters does not matter.
  KeyCommand switcher_choice(const std::string& query) {
    SwitcherState s = open_switcher(core);
    set_switcher_query(s, core.config.accounts, query);
    return switcher_command(core, s, 0).value_or(KeyCommand{Command::None, ""});
  }
  AppCore core;
};

// Each way of asking to open, restart, stop, select, rename or delete an account
// leads to the same calls, whichever button, menu, key or switcher asked.
TEST_F(Commands, EverySourceOfACommandHasTheSameEffect) {
  // The question is a function so that it is asked only when its turn comes in the loop. In each
  // one the comma runs select() first and then returns the command, so the layout or menu is built
  // for that selection.
  struct Source {
    const char* name;
    std::function<KeyCommand()> ask;
  };
  struct Effect {
    std::vector<std::string> calls;
    std::vector<Source> sources;
  };
  // Order matters inside each list: opening selects the account before launching it, while a
  // restart stops, launches and only then selects. Delete and Rename leave only a posted command,
  // and walking with the arrow keys selects without giving Zalo the focus.
  const Effect effects[] = {
      {{"select 1 focus", "launch b"},
       {{"pane's Mở Zalo", [&] { return select("b"), pane_button(Command::Open); }},
        {"top bar's Mở Zalo", [&] { return select("b"), top_bar_button(Command::Open); }},
        {"menu's Mở Zalo", [&] { return select("a"), menu_entry("b", "Mở Zalo"); }},
        {"Enter in the sidebar", [&] { return select("b"), key(kKeyReturn); }},
        {"the quick switcher", [&] { return select("a"), switcher_choice("bình"); }}}},
      {{"stop a", "launch a", "select 0 focus"},
       {{"top bar's Khởi động lại", [&] { return select("a"), top_bar_button(Command::Restart); }},
        {"menu's Khởi động lại", [&] { return select("b"), menu_entry("a", "Khởi động lại"); }}}},
      {{"stop c", "launch c", "select 2 focus"},
       {{"hung pane's Khởi động lại", [&] { return select("c"), pane_button(Command::Restart); }}}},
      {{"stop c"},
       {{"hung pane's Tắt", [&] { return select("c"), pane_button(Command::Stop); }},
        {"top bar's Tắt", [&] { return select("c"), top_bar_button(Command::Stop); }},
        {"menu's Tắt", [&] { return select("a"), menu_entry("c", "Tắt"); }}}},
      {{"select 0 focus"},
       {{"Ctrl+1",
         [&] {
           // The shortcut counts from zero, so Ctrl+1 carries 0. The row after it shows Next going
           // round: from index 2, the last, it comes to 0.
           return select("b"), *shortcut_command(core, {Shortcut::Kind::SelectNth, 0});
         }},
        {"Ctrl+Tab from the last", [&] { return select("c"), *shortcut_command(core, {Shortcut::Kind::Next}); }},
        {"the switcher on a running account", [&] { return select("b"), switcher_choice("an"); }},
        {"Enter on a running account", [&] { return select("a"), key(kKeyReturn); }}}},
      {{"after " + std::to_string(static_cast<int>(Command::Delete)) + " b"},
       {{"menu's Xóa tài khoản…", [&] { return select("a"), menu_entry("b", "Xóa tài khoản…"); }},
        {"Delete in the sidebar", [&] { return select("b"), key(kKeyDelete); }}}},
      {{"after " + std::to_string(static_cast<int>(Command::Rename)) + " b"},
       {{"menu's Đổi tên và màu…", [&] { return select("a"), menu_entry("b", "Đổi tên và màu…"); }},
        {"F2 in the sidebar", [&] { return select("b"), key(kKeyF2); }}}},
      {{"select 2"},
       {{"Down from the second", [&] { return select("b"), key(kKeyDown); }},
        {"End", [&] { return select("a"), key(kKeyEnd); }}}},
  };
  // The sources can share one core because the desk only records: after "stop a" the session of
  // "a" is still there, and every source sets the selection it needs before asking.
  for (const Effect& effect : effects) {
    for (const Source& source : effect.sources) {
      SCOPED_TRACE(source.name);
      const KeyCommand asked = source.ask();
      EXPECT_EQ(run(asked), effect.calls);
    }
  }
}

// The program's commands, from the settings menu and the tray menu alike.
TEST_F(Commands, TheSettingsAndTrayMenusShareTheirCommands) {
  // A label that is not found gives None without a failure. Two missing labels would therefore
  // compare equal, and it is the runs after the comparison that prove a real command was found.
  const auto entry = [](const std::vector<MenuItem>& items, const std::string& label) {
    for (const MenuItem& item : items) {
      if (item.label == label) return item.command;
    }
    return Command::None;
  };
  const auto settings = settings_menu_items({});
  const auto tray = tray_menu_items(true);
  const Command from_settings = entry(settings, "Thông báo khi có tin nhắn mới");
  const Command from_tray = entry(tray, "Thông báo khi có tin nhắn mới");
  EXPECT_EQ(from_settings, from_tray);
  // Notifications are on by default, so the first run turns them off and the second, on the same
  // core, turns them on again.
  EXPECT_THAT(run({from_settings, ""}), ElementsAre("config changed"));
  EXPECT_FALSE(core.config.notify);
  EXPECT_THAT(run({from_tray, ""}), ElementsAre("config changed"));
  EXPECT_TRUE(core.config.notify);

  // Showing the window happens within the command, but quitting is posted for the message loop.
  EXPECT_THAT(run({entry(tray, "Mở Brivan"), ""}), ElementsAre("show"));
  EXPECT_THAT(run({entry(tray, "Thoát Brivan"), ""}),
              ElementsAre("after " + std::to_string(static_cast<int>(Command::Quit))));
  EXPECT_THAT(run({entry(settings, "Hiển thị: cửa sổ Zalo gắn kèm (dùng khi nhúng bị lỗi)"), ""}),
              ElementsAre("attach"));
  // A balloon's click shows the window on the balloon's account.
  core.last_balloon_account = "c";
  // The command carries no id; the account is read from last_balloon_account. The window is shown
  // first, then "c" at index 2 is selected, and nothing is launched because it has a session.
  EXPECT_THAT(run({Command::ShowBalloonAccount, ""}), ElementsAre("show", "select 2 focus"));
}

// A resting account opens as soon as it is chosen (a click, Ctrl+digit, the
// switcher, a balloon), but not while the keyboard only walks past it.
TEST_F(Commands, ChoosingARestingAccountOpensIt) {
  // A resting account has an entry in resting and none in sessions, so "c" is moved from one to
  // the other.
  core.sessions.erase("c");
  core.resting["c"] = {};
  EXPECT_THAT(run({Command::Select, "c"}), ElementsAre("select 2 focus", "launch c"));
  EXPECT_THAT(run(*shortcut_command(core, {Shortcut::Kind::SelectNth, 2})), ElementsAre("select 2 focus", "launch c"));
  EXPECT_THAT(run(switcher_choice("chi")), ElementsAre("select 2 focus", "launch c"));
  core.last_balloon_account = "c";
  EXPECT_THAT(run({Command::ShowBalloonAccount, ""}), ElementsAre("show", "select 2 focus", "launch c"));
  // The sidebar's own select command neither launches nor moves the focus, so passing over a
  // resting account with the arrows does not start its Zalo.
  EXPECT_THAT(run({Command::SelectInSidebar, "c"}), ElementsAre("select 2"));
}

// Commands that change an account's settings change it, mark the file and repaint;
// a command for an account that is gone does nothing.
TEST_F(Commands, AccountSettingsChangeMarkTheFileAndRepaint) {
  EXPECT_THAT(run({Command::ToggleMuted, "b"}), ElementsAre("config changed", "repaint"));
  EXPECT_TRUE(core.config.accounts[1].muted);
  // From here on the list is b, a, c, which is why the later checks find "a" at index 1.
  EXPECT_THAT(run({Command::MoveUp, "b"}), ElementsAre("config changed", "repaint"));
  EXPECT_EQ(core.config.accounts[0].id, "b");
  // A move that changes nothing makes no calls, so the file is not marked for saving.
  EXPECT_THAT(run({Command::MoveUp, "b"}), ::testing::IsEmpty());  // already first
  // One hour from the desk's 13:00 is 14:00 local time; the log shows that clock time, while the
  // setting holds the same moment as UTC milliseconds.
  EXPECT_THAT(run({Command::SnoozeHour, "a"}),
              ElementsAre("log Tạm tắt báo An: Tắt báo đến 14:00", "config changed", "repaint"));
  EXPECT_EQ(core.config.accounts[1].snooze_until, static_cast<std::uint64_t>(utc_ms_of({2026, 12, 16, 14, 0}, 420)));
  // Folding the sidebar asks for the pane to be placed again where the account settings ask for a
  // repaint.
  EXPECT_THAT(run({Command::ToggleSidebar, ""}), ElementsAre("config changed", "layout"));
  EXPECT_TRUE(core.config.sidebar_collapsed);
  EXPECT_THAT(run({Command::RestAfter30, "a"}), ElementsAre("config changed", "repaint"));
  EXPECT_EQ(core.config.accounts[1].rest_after_minutes, 30u);
  EXPECT_THAT(run({Command::RestAfter120, "a"}), ElementsAre("config changed", "repaint"));
  EXPECT_EQ(core.config.accounts[1].rest_after_minutes, 120u);
  // Never is stored as no value, not as zero minutes.
  EXPECT_THAT(run({Command::RestAfterNever, "a"}), ElementsAre("config changed", "repaint"));
  EXPECT_EQ(core.config.accounts[1].rest_after_minutes, std::nullopt);
  EXPECT_THAT(run({Command::ToggleNeverRest, "a"}), ElementsAre("config changed", "repaint"));
  EXPECT_TRUE(core.config.accounts[1].never_rest);
  // Resting now is an action and not a setting, so the file is not marked.
  EXPECT_THAT(run({Command::RestNow, "a"}), ElementsAre("rest a"));
  for (Command c : {Command::Open, Command::Stop, Command::Delete, Command::ToggleMuted}) {
    EXPECT_THAT(run({c, "gone"}), ::testing::IsEmpty()) << static_cast<int>(c);
  }
}

// The table has a row for every command, at the command's own number, and what
// it says runs after the state is free leaves the dispatcher for the message
// loop untouched (for an account that is still in the list), whichever it is.
TEST_F(Commands, EveryCommandHasItsRowAndPostedOnesLeaveForTheLoop) {
  // Counting from None to About works only while the commands are numbered without gaps between
  // these two. One numbered after About would not be visited.
  for (auto n = static_cast<std::uint32_t>(Command::None); n <= static_cast<std::uint32_t>(Command::About); ++n) {
    const auto command = static_cast<Command>(n);
    const CommandInfo& info = command_info(command);
    // Stops the test at once, since with a row out of place the checks below would judge this
    // command by another one's row.
    ASSERT_EQ(info.command, command) << n;
    if (info.runs != CommandRuns::Posted) continue;
    // Commands for an account get "b", which is in the list; the others get an empty id, which the
    // fake desk leaves out of its string.
    const std::string id = info.for_account ? "b" : "";
    EXPECT_THAT(run({command, id}), ElementsAre("after " + std::to_string(n) + (id.empty() ? "" : " b"))) << n;
    if (info.for_account) {
      // The account is looked up before posting, so a command for a missing one never reaches the
      // loop.
      EXPECT_THAT(run({command, "gone"}), ::testing::IsEmpty()) << n;
    }
  }
  EXPECT_EQ(command_info(Command::Delete).label, "Xóa tài khoản…");
  EXPECT_TRUE(is_account_command(Command::Delete));
  EXPECT_FALSE(is_account_command(Command::AddAccount));
}

}  // namespace
}  // namespace brivan
