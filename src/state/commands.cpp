/*
 * Carries out commands by changing the state and asking the desk for whatever reaches beyond it,
 * such as launching, stopping, posting or repainting. run_command is the entry: it reads the
 * command's row, finds the account, posts what must be posted and passes the rest to one of two
 * switches. The helpers take an index that run_command has already checked, so they do not check
 * it again. Those that edit settings directly report it through config_changed.
 */
#include "state/commands.h"

#include <algorithm>

#include "state/command_table.h"
#include "state/quiet.h"
#include "store/accounts.h"

namespace brivan {
namespace {

// The flag must be a reference into core.config, so that the change is in place when
// config_changed is called. Unlike flip_account, this asks for no repaint.
void flip(CommandDesk& desk, bool& flag) {
  flag = !flag;
  desk.config_changed();
}

// The pointer to member lets one function serve muted, autostart and never_rest.
void flip_account(AppCore& core, CommandDesk& desk, bool Account::*flag, std::size_t index) {
  Account& a = core.config.accounts[index];
  a.*flag = !(a.*flag);
  desk.config_changed();
  desk.repaint();
}

void move_one(AppCore& core, CommandDesk& desk, std::size_t index, int step) {
  // Signed, so that moving row 0 up gives -1 and is refused; unsigned arithmetic would wrap round
  // instead. In a list of 3, moving row 2 down gives 3 and is refused as well.
  const long long to = static_cast<long long>(index) + step;
  if (to < 0 || to >= static_cast<long long>(core.config.accounts.size())) return;
  move_account(core.config.accounts, index, static_cast<std::size_t>(to));
  desk.config_changed();
  scroll_row_into_view(core, static_cast<std::size_t>(to));
  desk.repaint();
}

// Snoozes the account from now, or ends its snooze with no length given.
void snooze(AppCore& core, CommandDesk& desk, std::size_t index, std::optional<SnoozeLength> length) {
  // Brings the state's clock up to now, so that the end of the snooze, its label and the repaint
  // below all reckon from the same moment rather than from the last tick.
  core.wall = desk.wall_now();
  Account& a = core.config.accounts[index];
  if (length) {
    // The stored time is unsigned: a negative end becomes 0 instead of wrapping to a far future
    // one.
    a.snooze_until = static_cast<std::uint64_t>(std::max<std::int64_t>(snooze_end(*length, core.wall), 0));
    desk.log("Tạm tắt báo " + a.name + ": " + snooze_label(*a.snooze_until, core.wall));
  } else {
    a.snooze_until.reset();
    desk.log("Bật báo lại " + a.name);
  }
  desk.config_changed();
  desk.repaint();
}

// Turns quiet hours on or off. The first time they are turned on, the key joins
// config.json with the default hours, which the user may edit there.
void toggle_quiet_hours(AppCore& core, CommandDesk& desk) {
  // Both branches give a reference to the stored hours, so the flip changes the config and not a
  // copy.
  QuietHours& quiet = core.config.quiet_hours ? *core.config.quiet_hours : core.config.quiet_hours.emplace();
  quiet.enabled = !quiet.enabled;
  desk.config_changed();
}

void toggle_sidebar(AppCore& core, CommandDesk& desk) {
  core.config.sidebar_collapsed = !core.config.sidebar_collapsed;
  desk.config_changed();
  // What the mouse was over was found with the old sidebar width, so it is forgotten before the
  // layout changes.
  core.hover = {};
  desk.place_pane();
}

// Chooses the account; a resting one opens at once.
void choose(AppCore& core, CommandDesk& desk, std::size_t index) {
  desk.select(index, true);
  const std::string& id = core.config.accounts[index].id;
  if (core.resting.count(id)) desk.launch(id);
}

void set_rest_after(AppCore& core, CommandDesk& desk, std::size_t index, std::optional<std::uint32_t> minutes) {
  core.config.accounts[index].rest_after_minutes = minutes;
  desk.config_changed();
  desk.repaint();
}

// Commands for one account, found in the list by its id.
void run_account_command(AppCore& core, CommandDesk& desk, Command command, const std::string& id, std::size_t index) {
  const bool started = core.sessions.count(id) > 0;
  switch (command) {
    case Command::Select: choose(core, desk, index); break;
    // Goes past choose, so walking the sidebar over a resting account does not launch it.
    case Command::SelectInSidebar: desk.select(index, false); break;
    case Command::Open:
      // An account that already has a session is only selected; no second launch is asked for.
      desk.select(index, true);
      if (!started) desk.launch(id);
      break;
    case Command::Restart:
      // Without a session there is nothing to stop, and Restart then amounts to a launch.
      if (started) desk.stop(id);
      desk.launch(id);
      desk.select(index, true);
      break;
    case Command::Stop: desk.stop(id); break;
    case Command::Reattach: desk.reattach(id); break;
    case Command::MoveUp: move_one(core, desk, index, -1); break;
    case Command::MoveDown: move_one(core, desk, index, 1); break;
    case Command::ToggleMuted: flip_account(core, desk, &Account::muted, index); break;
    case Command::ToggleAutostart: flip_account(core, desk, &Account::autostart, index); break;
    case Command::SnoozeHour: snooze(core, desk, index, SnoozeLength::OneHour); break;
    case Command::SnoozeFourHours: snooze(core, desk, index, SnoozeLength::FourHours); break;
    case Command::SnoozeUntilMorning: snooze(core, desk, index, SnoozeLength::UntilMorning); break;
    case Command::SnoozeEnd: snooze(core, desk, index, std::nullopt); break;
    case Command::RestNow: desk.rest(id); break;
    case Command::RestAfterNever: set_rest_after(core, desk, index, std::nullopt); break;
    case Command::ToggleNeverRest: flip_account(core, desk, &Account::never_rest, index); break;
    default:
      // The timed choices take their minutes from kRestChoices. A command that is not in that list
      // changes nothing.
      for (const RestChoice& choice : kRestChoices) {
        if (choice.command == command) set_rest_after(core, desk, index, choice.minutes);
      }
      break;
  }
}

}  // namespace

void run_command(AppCore& core, CommandDesk& desk, Command command, const std::string& account_id) {
  const CommandInfo& info = command_info(command);
  const auto index = info.for_account ? account_index(core.config.accounts, account_id) : std::nullopt;
  // Comes before the posting below, so a command for an account no longer in the list is dropped
  // whether it would run now or later. The index is empty for program commands too, hence the test
  // of for_account.
  if (info.for_account && !index) return;
  if (info.runs == CommandRuns::Posted) {
    desk.post(command, account_id);
    return;
  }
  if (index) {
    run_account_command(core, desk, command, account_id, *index);
    return;
  }
  switch (command) {
    case Command::ShowWindow: desk.show_main_window(); break;
    case Command::ShowBalloonAccount:
      desk.show_main_window();
      // The balloon's account may have left the list since; the window is then shown and the
      // selection stays as it was.
      if (const auto balloon = core.last_balloon_account
                                   ? account_index(core.config.accounts, *core.last_balloon_account)
                                   : std::nullopt) {
        choose(core, desk, *balloon);
      }
      break;
    case Command::ToggleSidebar: toggle_sidebar(core, desk); break;
    case Command::ToggleNotify: flip(desk, core.config.notify); break;
    case Command::ToggleHideContent: flip(desk, core.config.hide_content); break;
    case Command::ToggleCloseToTray: flip(desk, core.config.close_to_tray); break;
    case Command::ToggleQuietHours: toggle_quiet_hours(core, desk); break;
    case Command::DisplayEmbedded: desk.set_display_mode(true); break;
    case Command::DisplayAttached: desk.set_display_mode(false); break;
    default: break;
  }
}

}  // namespace brivan
