/*
 * Holds one state cell per thread; another thread gets its own.
 */
#include "main/app_state_win.h"

namespace brivan {

StateCell<AppState>& app_state_cell() {
  thread_local StateCell<AppState> cell;
  return cell;
}

}  // namespace brivan
