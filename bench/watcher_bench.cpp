// The watcher's portable work per pass: detection over 10 accounts of 200 rows,
// and the row filter over 2,000 raw elements. Median of 51 runs each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "watcher/detection.h"
#include "watcher/rows.h"

namespace {

using namespace brivan;
using Clock = std::chrono::steady_clock;

// Hands back results stored beforehand, so the detection timing has no window reading in it. read
// returns a copy, so copying an account's rows does count towards the time. An id missing from
// reads would get a default entry; main fills in each id before the first pass.
class PreparedReader : public WindowReader {
 public:
  std::map<std::string, RowsRead> reads;
  bool window_exists(WindowId) override { return true; }
  RowsRead read(const WatchEntry& e) override { return reads[e.account_id]; }
  void log(const std::string&) override {}
};

// Sorts the 51 times and takes index 25, which has 25 on either side, so a few slow runs hardly
// move the result. run gets the run's number, 0 to 50.
template <class F>
double median_us(F&& run) {
  std::vector<double> times;
  for (int i = 0; i < 51; ++i) {
    const auto start = Clock::now();
    run(i);
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  std::vector<RawElement> elements;
  for (int i = 0; i < 2000; ++i) {
    const int top = 60 + 20 * i;
    elements.push_back({"Khách hàng số " + std::to_string(i) + " · 5 phút trước", true, 70, top, 300, top + 18});
  }
  // Tall enough for the whole column: the last element ends at 60 + 20 * 1999 + 18 = 40058, and
  // the window at 40160.
  const WindowGeometry window{0, 0, 1200, 60 + 20 * 2000 + 100, 96};
  const double filter = median_us([&](int) { (void)accept_rows(elements, window); });

  PreparedReader reader;
  std::vector<WatchEntry> list;
  for (int a = 0; a < 10; ++a) {
    const std::string id = "acc" + std::to_string(a);
    list.push_back({id, static_cast<WindowId>(a + 1), false});
    std::vector<RawElement> raw(elements.begin(), elements.begin() + 200);
    reader.reads[id] = {true, accept_rows(raw, window), 5};
  }
  Detector detector;
  detector.pass(list, reader);  // the first read only stores the lists
  const double detection = median_us([&](int i) {
    // One changed preview per account and pass, as with steady traffic.
    for (auto& [id, read] : reader.reads) {
      // The number differs from the previous pass, so each pass finds a new text. norm is set by
      // hand because accept_rows does not run again here.
      read.rows[1].text = read.rows[1].norm = "tin " + std::to_string(i);
    }
    (void)detector.pass(list, reader);
  });
  std::printf("watcher work per pass, median of 51:\n");
  std::printf("  row filter, 2,000 elements:          %9.1f us\n", filter);
  std::printf("  detection, 10 accounts x 200 rows:   %9.1f us\n", detection);
  return 0;
}
