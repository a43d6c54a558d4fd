#pragma once
// When each watched account's list is read: every 2.5 s in the normal course, at
// once when the UI thread has a reason (a title count that rose, a taskbar
// flash), and after a failed or timed-out read only once a growing pause is over,
// so one account that does not answer never holds up the others' rhythm.
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "watcher/detection.h"
#include "zalo/meter.h"

namespace brivan {

inline constexpr std::chrono::milliseconds kReadPeriod{2500};

// The pause after the n-th failed read in a row (n from 1): 5, 10, 20, 40 s, then
// 60 s for as long as the reads fail.
std::chrono::seconds read_pause_after(int failures);

// Stands between the detector and the real reader: a pass reads each account
// whose turn has come, at most once; the others are passed over as reads that
// changed nothing.
class ReadTurns : public WindowReader {
 public:
  explicit ReadTurns(WindowReader& reader) : reader_(reader) {}

  // One pass of the detector at `now` over the watch list, reading the accounts
  // whose turn has come and the `woken` ones (unless they are pausing after
  // failures); those whose last read failed come last, so a read that times out
  // delays nobody else's turn. Accounts gone from the list are forgotten.
  std::vector<NewMessageEvent> pass(Detector& detector, const std::vector<WatchEntry>& list, MonotonicTime now,
                                    const std::set<std::string>& woken);
  // When the next account's turn comes (a period from now when nobody waits).
  MonotonicTime next_turn(MonotonicTime now) const;

  bool window_exists(WindowId window) override { return reader_.window_exists(window); }
  RowsRead read(const WatchEntry& entry) override;
  void log(const std::string& line) override { reader_.log(line); }

 private:
  struct Turn {
    MonotonicTime due{};  // the default: at once
    int failures = 0;
  };
  WindowReader& reader_;
  std::map<std::string, Turn> turns_;
  MonotonicTime now_{};
  std::set<std::string> woken_;
};

}  // namespace brivan
