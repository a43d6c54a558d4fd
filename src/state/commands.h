#pragma once
// The one place that decides what a command means, whichever button, menu entry,
// key, tray event or hot key asked for it. What it needs of Windows goes through
// a narrow desk: Brivan.exe passes the Win32 adapter, the tests a fake.
#include <cstdint>
#include <string>

#include "base/wall_time.h"
#include "program/command.h"
#include "state/app_core.h"

namespace brivan {

// The choices of "Tự nghỉ khi không dùng": its entries and their minutes.
struct RestChoice {
  Command command;
  std::uint32_t minutes;
};
inline constexpr RestChoice kRestChoices[] = {
    {Command::RestAfter15, 15}, {Command::RestAfter30, 30}, {Command::RestAfter60, 60}, {Command::RestAfter120, 120}};

class CommandDesk {
 public:
  virtual ~CommandDesk() = default;
  // Makes the account the selected one; the keyboard focus moves on to its Zalo
  // window unless the sidebar keeps it.
  virtual void select(std::size_t index, bool focus_zalo) = 0;
  // Starts the account's Zalo, forgetting its last failure; nothing when it runs.
  virtual void launch(const std::string& account_id) = 0;
  virtual void stop(const std::string& account_id) = 0;
  // Ends the account's Zalo the gentle way and lets it rest; nothing when it may not.
  virtual void rest(const std::string& account_id) = 0;
  virtual void reattach(const std::string& account_id) = 0;
  virtual void set_display_mode(bool embedded) = 0;
  virtual void show_main_window() = 0;
  // The sidebar changed its width.
  virtual void place_pane() = 0;
  virtual void repaint() = 0;
  virtual void config_changed() = 0;
  virtual void log(const std::string& line) = 0;
  virtual WallTime wall_now() = 0;
  // A command that opens a window of its own (a menu, a dialog, a question, a
  // file picker) or hands work to the shell: posted to run from the message
  // loop without the state held, since such a window runs its own loop.
  virtual void post(Command command, const std::string& account_id) = 0;
};

// Carries out the command; `account_id` names the account it is for, when it is
// for one. A command for an account that is no longer in the list does nothing.
void run_command(AppCore& core, CommandDesk& desk, Command command, const std::string& account_id);

}  // namespace brivan
