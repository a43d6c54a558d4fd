/*
 * Keeps the books for retrying the tray icon: the caller passes in the time and each result, so no
 * clock is read here.
 */
#include "tray/tray_arrival.h"

namespace brivan {

bool tray_add_due(const TrayArrival& a, TrayTime now) {
  return !a.shown && a.failing_since && now - *a.failing_since < kTrayRetryFor && now - a.last_try >= kTrayRetryEvery;
}

std::optional<std::string> note_tray_add(TrayArrival& a, bool added, TrayTime now) {
  a.shown = added;
  a.last_try = now;
  if (added) {
    a.failing_since.reset();
    a.failure_logged = false;  // a later loss is logged again
    return std::nullopt;
  }
  // Set on the first failure only, so later failures don't push the 120-second limit further away.
  if (!a.failing_since) a.failing_since = now;
  if (a.failure_logged) return std::nullopt;
  a.failure_logged = true;
  return "Chưa thêm được biểu tượng vào khay hệ thống, thử lại mỗi 2 giây trong 2 phút";
}

}  // namespace brivan
