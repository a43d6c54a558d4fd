#include "actions/add_account_win.h"

#include <windows.h>

#include <cstdint>

#include "dialog/account_dialog_win.h"
#include "program/log_win.h"
#include "session/session_commands_win.h"
#include "state/app_state_win.h"
#include "state/config_saving_win.h"
#include "store/accounts.h"

namespace brivan {
namespace {

std::int64_t unix_milliseconds_now() {
  FILETIME ft;
  GetSystemTimePreciseAsFileTime(&ft);
  const auto ticks = static_cast<std::int64_t>((std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime);
  constexpr std::int64_t kTicksTo1970 = 116444736000000000;  // 100 ns units from 1601
  // A millisecond is 10,000 ticks, so 25,000 ticks past 1970 give 2.
  return (ticks - kTicksTo1970) / 10000;
}

}  // namespace

void add_account() {
  HWND main = nullptr;
  std::size_t count = 0;
  if (auto state = borrow_state()) {
    main = state->main_window;
    count = state->config.accounts.size();
  } else {
    return;
  }
  const NewAccountProposal proposal = propose_new_account(count);
  const auto chosen = account_dialog(main, "Thêm tài khoản Zalo", proposal.name, proposal.colour, "Thêm");
  if (!chosen) return;
  run_with_state([chosen = *chosen](AppState& state) {
    const std::string id = new_account_id(unix_milliseconds_now(), state.config.accounts);
    log_line("Thêm tài khoản " + chosen.name + " (" + id + ")");
    select_account(state, append_account(state, id, chosen.name, chosen.colour));
    // Written before Zalo starts filling the new folder, so no login lives in a
    // folder that config.json does not know.
    save_config_now(state);
    launch_session(state, id);
  });
}

}  // namespace brivan
