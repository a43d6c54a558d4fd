#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "base/unicode.h"
#include "watcher/detection.h"
#include "watcher/read_turns.h"
#include "watcher/rows.h"

namespace brivan {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

RawElement element(const char* name, int left, int top, int right, int bottom) {
  return {name, true, left, top, right, bottom};
}

TEST(RowText, Normalisation) {
  const std::pair<const char*, const char*> cases[] = {
      {"  Nguyễn Văn A  ", "nguyễn văn a"},
      {"12:30", ""},
      {"Hôm qua", ""},
      {"5 phút", ""},
      {"Ok", "ok"},
      {"Bạn: 5 phút trước", "bạn"},
      {"Just now", ""},
      {"Thứ Giờ Vàng", "thứ vàng"},  // "giờ" inside the text goes too
      {"20/11 +84 Shop", "shop"},
      {"ĐẶNG\u00A0\u3000Lan", "đặng lan"},
  };
  for (const auto& [text, norm] : cases) EXPECT_EQ(normalize_row_text(text), norm) << text;
  EXPECT_EQ(unicode_lower("İ"), "i\u0307");
}

// Another process's rectangles may sit anywhere in 32 bits; their sums must not wrap.
TEST(RowFilter, WindowsAtTheEdgesOf32BitsKeepTheirRows) {
  constexpr int kMax = 2147483647, kMin = -2147483647 - 1;
  const WindowGeometry far_right{kMax - 1000, 0, kMax, 900, 96};
  EXPECT_THAT(accept_rows({element("Lan Anh", kMax - 900, 100, kMax - 700, 120)}, far_right),
              ElementsAre(ConversationRow{"Lan Anh", "lan anh", 100, 100}));
  const WindowGeometry far_down{0, kMax - 1000, 600, kMax, 96};
  EXPECT_THAT(accept_rows({element("Lan Anh", 100, kMax - 900, 200, kMax - 880)}, far_down),
              ElementsAre(ConversationRow{"Lan Anh", "lan anh", 100, 100}));
  // A window wider than 32 bits and an element far from it: refused, not wrapped into place.
  const WindowGeometry huge{kMin, kMin, kMax, kMax, 96};
  EXPECT_THAT(accept_rows({element("Lan Anh", kMax - 200, kMax - 100, kMax, kMax - 50)}, huge), IsEmpty());
}

TEST(RowFilter, LimitsAt96And144Dpi) {
  // A window at (100, 50): 600 wide accepts centres 56..330 from its left edge.
  const WindowGeometry narrow{100, 50, 700, 850, 96};
  struct Case {
    const char* what;
    RawElement e;
    bool kept;
  };
  const Case cases[] = {
      {"centre at the margin", element("Lan Anh", 100 + 46, 50 + 100, 100 + 66, 50 + 120), true},
      {"centre before the margin", element("Lan Anh", 100 + 44, 50 + 100, 100 + 66, 50 + 120), false},
      {"centre at the limit", element("Lan Anh", 100 + 320, 50 + 100, 100 + 340, 50 + 120), true},
      {"centre past the limit", element("Lan Anh", 100 + 322, 50 + 100, 100 + 340, 50 + 120), false},
      {"top exactly the margin down", element("Lan Anh", 150, 50 + 56, 200, 50 + 70), true},
      {"top above the margin", element("Lan Anh", 150, 50 + 55, 200, 50 + 70), false},
      {"bottom below the window", element("Lan Anh", 150, 800, 200, 851), false},
      {"zero width", element("Lan Anh", 150, 200, 150, 220), false},
      {"zero height", element("Lan Anh", 150, 200, 200, 200), false},
      {"one character", element(" A ", 150, 200, 200, 220), false},
      {"time stamp only", element("12:30", 150, 200, 200, 220), false},
      {"no rectangle", RawElement{"Lan Anh", false}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(accept_rows({c.e}, narrow).size(), c.kept ? 1u : 0u) << c.what;

  const WindowGeometry wide{0, 0, 1200, 900, 0};                                      // DPI unknown counts as 96
  EXPECT_EQ(accept_rows({element("Lan Anh", 470, 100, 490, 120)}, wide).size(), 1u);  // centre 480
  EXPECT_EQ(accept_rows({element("Lan Anh", 472, 100, 490, 120)}, wide).size(), 0u);
  const WindowGeometry high{0, 0, 2400, 1600, 144};
  EXPECT_EQ(accept_rows({element("Lan Anh", 80, 84, 90, 100)}, high).size(), 1u);    // margin 84
  EXPECT_EQ(accept_rows({element("Lan Anh", 710, 84, 730, 100)}, high).size(), 1u);  // limit 720
  EXPECT_EQ(accept_rows({element("Lan Anh", 712, 84, 730, 100)}, high).size(), 0u);
}

TEST(RowFilter, SortsByTopThenLeftKeepingOrderAmongEquals) {
  const WindowGeometry w{0, 0, 1000, 800, 96};
  const auto rows = accept_rows({element("Ba ba", 200, 100, 220, 120), element("Một", 60, 100, 220, 120),
                                 element("Hai", 100, 60, 120, 80), element("Bốn", 60, 100, 220, 120)},
                                w);
  std::vector<std::string> texts;
  for (const auto& r : rows) texts.push_back(r.text);
  EXPECT_THAT(texts, ElementsAre("Hai", "Một", "Bốn", "Ba ba"));
  EXPECT_EQ(rows[1].top, 100);
  EXPECT_EQ(rows[1].left, 60);
}

// The elements that give rows are told by position, in the reader's order, the
// same as the rows the filter keeps.
TEST(RowFilter, AcceptedIndicesAreThoseOfTheKeptRows) {
  const WindowGeometry w{0, 0, 1000, 800, 96};
  const std::vector<RawElement> elements = {element("Zalo", 10, 8, 100, 24), element("Chị Lan", 80, 100, 280, 116),
                                            element("12:30", 80, 120, 120, 136), element("Còn hàng", 80, 140, 280, 156),
                                            element("Nội dung chat", 600, 300, 800, 316)};
  EXPECT_THAT(accepted_indices(elements, w), ElementsAre(1u, 3u));
  EXPECT_EQ(accept_rows(elements, w).size(), 2u);
}

// The list is the nearest ancestor holding every row: a row's own group holds
// one, an ancestor without a rectangle is passed over.
TEST(RowFilter, TheListIsTheNearestAncestorThatHoldsEveryRow) {
  const std::vector<RawElement> rows = {element("Chị Lan", 80, 100, 280, 116), element("Anh Tú", 80, 160, 280, 176)};
  const RawElement group = element("", 60, 90, 460, 140);
  const RawElement list = element("", 60, 60, 460, 600);
  const RawElement pane = element("", 0, 40, 480, 600);
  const RawElement unknown{"", false};
  struct Case {
    const char* what;
    std::vector<RawElement> ancestors;
    bool far_row;  // a third row further down
    std::optional<std::size_t> list;
  };
  const Case cases[] = {
      {"group, list, pane", {group, list, pane}, false, 1},
      {"an ancestor without a rectangle first", {unknown, list}, false, 1},
      {"the row's group alone", {group}, false, std::nullopt},
      {"no ancestor", {}, false, std::nullopt},
      {"a row outside every ancestor", {group, element("", 60, 60, 460, 170)}, true, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<RawElement> held = rows;
    if (c.far_row) held.push_back(element("Xa", 80, 300, 280, 316));
    EXPECT_EQ(enclosing_ancestor(c.ancestors, held), c.list) << c.what;
  }
}

// A reader that serves prepared lists per account.
class FakeReader : public WindowReader {
 public:
  std::map<std::string, RowsRead> reads;
  std::set<WindowId> gone;
  std::vector<std::string> logs;
  std::vector<std::string> asked;  // the accounts read, in order
  bool window_exists(WindowId w) override { return !gone.count(w); }
  RowsRead read(const WatchEntry& e) override {
    asked.push_back(e.account_id);
    return reads[e.account_id];
  }
  void log(const std::string& line) override { logs.push_back(line); }
};

ConversationRow row(const std::string& text, int top) { return {text, normalize_row_text(text), top, 60}; }

RowsRead rows(std::vector<ConversationRow> r) { return {true, std::move(r), 12}; }

class Detection : public ::testing::Test {
 protected:
  std::vector<NewMessageEvent> pass(bool in_view = false) { return detector.pass({{"a", 1, in_view}}, reader); }
  void list(std::vector<ConversationRow> r) { reader.reads["a"] = rows(std::move(r)); }
  const std::vector<ConversationRow> base = {row("Chị Lan", 100), row("Còn hàng không?", 120), row("Anh Tú", 160),
                                             row("Ok em", 180)};
  Detector detector;
  FakeReader reader;
};

TEST_F(Detection, FirstReadIsSilentAndLogged) {
  list(base);
  EXPECT_THAT(pass(), IsEmpty());
  EXPECT_THAT(reader.logs, ElementsAre("a: đọc được 4 dòng trong danh sách hội thoại (12 ms)"));
}

// A list that changed after its first read gives the event of its new row,
// named by the row above it: a new preview under a name, a new conversation on top.
TEST_F(Detection, ANewRowGivesItsEventNamedByTheRowAboveIt) {
  struct Case {
    const char* name;
    std::function<void(std::vector<ConversationRow>&)> change;
    NewMessageEvent event;
  };
  const Case cases[] = {
      {"a new preview under an unchanged name",
       [](auto& rows) { rows[1] = row("Ship giúp chị nhé · 2 phút", 120); },
       {"a", "Chị Lan", "Ship giúp chị nhé · 2 phút"}},
      {"a new conversation at the top",
       [](auto& rows) {
         for (auto& r : rows) r.top += 60;
         rows.insert(rows.begin(), {row("Cô Ba", 100), row("Chào shop", 120)});
       },
       {"a", "Cô Ba", "Chào shop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    detector = Detector{};
    list(base);
    pass();
    auto next = base;
    c.change(next);
    list(next);
    EXPECT_THAT(pass(), ElementsAre(c.event));
  }
}

TEST_F(Detection, OwnMessagesAreNotReportedButLowerCaseBanCounts) {
  list(base);
  pass();
  for (const char* own : {"Bạn: ok", "Bạn : ok nhé", "You: ok"}) {
    auto next = base;
    next[3] = row(own, 180);
    list(next);
    EXPECT_THAT(pass(), IsEmpty()) << own;
  }
  auto next = base;
  next[3] = row("bạn: có không", 180);
  list(next);
  EXPECT_THAT(pass(), ElementsAre(NewMessageEvent{"a", "Anh Tú", "bạn: có không"}));
}

TEST_F(Detection, FourChangedRowsGiveOneEventFiveAreAReload) {
  list(base);
  pass();
  list({row("Một một", 100), row("Hai hai", 120), row("Ba ba", 160), row("Bốn bốn", 180)});
  EXPECT_THAT(pass(), ElementsAre(NewMessageEvent{"a", "Một một", "Hai hai"}));
  list({row("Năm x", 100), row("Sáu x", 120), row("Bảy x", 160), row("Tám x", 180), row("Chín x", 220)});
  EXPECT_THAT(pass(), IsEmpty());
  EXPECT_EQ(reader.logs.back(), "a: 5 dòng thay đổi cùng lúc, coi như tải lại danh sách");
}

TEST_F(Detection, TimeStampsOnlyAndLoneRows) {
  list({row("Chị Lan · 5 phút", 100), row("Xa lắm", 300)});
  pass();
  list({row("Chị Lan · 6 phút", 100), row("Xa lắm", 300)});
  EXPECT_THAT(pass(), IsEmpty());
  list({row("Chị Lan · 6 phút", 100), row("Mới tinh", 300)});  // nothing within 5-39 px: no title
  EXPECT_THAT(pass(), ElementsAre(NewMessageEvent{"a", "", "Mới tinh"}));
}

TEST_F(Detection, InViewFollowsTheListWithoutReporting) {
  list(base);
  pass();
  auto next = base;
  next[1] = row("Tin khi đang xem", 120);
  list(next);
  EXPECT_THAT(pass(true), IsEmpty());
  EXPECT_THAT(pass(false), IsEmpty());  // only what changes after looking away counts
}

TEST_F(Detection, LoginScreenLoggedOnceThenComparedWithTheOldList) {
  list(base);
  pass();
  list({});
  pass();
  pass();
  EXPECT_EQ(std::count(reader.logs.begin(), reader.logs.end(),
                       "a: chưa đọc được dòng chữ nào trong danh sách hội thoại (có thể đang ở màn hình đăng nhập)"),
            1);
  auto next = base;
  next[3] = row("Tin sau đăng nhập", 180);
  list(next);
  EXPECT_THAT(pass(), ElementsAre(NewMessageEvent{"a", "Anh Tú", "Tin sau đăng nhập"}));
  EXPECT_EQ(reader.logs.back(), "a: đọc được 4 dòng trong danh sách hội thoại (12 ms)");
}

// An account whose window shows no list is missing one until a read finds
// rows, or until it leaves the watch list.
TEST_F(Detection, AWindowWithoutAListIsMissingOneUntilRowsShowOrItLeaves) {
  list({});
  pass();
  EXPECT_THAT(detector.lists_missing(), ElementsAre("a"));
  list(base);
  pass();
  EXPECT_THAT(detector.lists_missing(), IsEmpty());
  list({});
  pass();
  detector.pass({}, reader);
  EXPECT_THAT(detector.lists_missing(), IsEmpty());
}

TEST_F(Detection, LeavingAndReturningStartsAfresh) {
  list(base);
  pass();
  detector.pass({}, reader);
  auto next = base;
  next[1] = row("Khác hẳn", 120);
  list(next);
  EXPECT_THAT(pass(), IsEmpty());
}

TEST_F(Detection, TwoAccountsInOnePassInWatchListOrderAndFailedReadsChangeNothing) {
  reader.reads["b"] = rows(base);
  list(base);
  detector.pass({{"b", 2, false}, {"a", 1, false}}, reader);
  auto next = base;
  next[1] = row("Tin mới", 120);
  list(next);
  reader.reads["b"] = rows(next);
  EXPECT_THAT(detector.pass({{"b", 2, false}, {"a", 1, false}}, reader),
              ElementsAre(NewMessageEvent{"b", "Chị Lan", "Tin mới"}, NewMessageEvent{"a", "Chị Lan", "Tin mới"}));
  reader.reads["a"] = RowsRead{};  // failed
  EXPECT_THAT(pass(), IsEmpty());
  // Compared with the list from before the failure: a row new since then is a new
  // message, where a forgotten account would take the list as a first read.
  auto after = next;
  after[3] = row("Sau lỗi", 180);
  list(after);
  EXPECT_THAT(pass(), ElementsAre(NewMessageEvent{"a", "Anh Tú", "Sau lỗi"}));
  reader.gone = {1};
  EXPECT_THAT(pass(), IsEmpty());
}

TEST(WatcherSharedRecord, EventsAreTakenWholeInOrder) {
  WatcherShared shared;
  shared.publish_watch_list({{"a", 1, false}});
  shared.publish_watch_list({{"b", 2, true}, {"a", 1, false}});
  EXPECT_THAT(shared.copy_watch_list(), ElementsAre(WatchEntry{"b", 2, true}, WatchEntry{"a", 1, false}));
  shared.append_events({{"a", "t", "x"}});
  shared.append_events({{"b", "", "y"}, {"a", "u", "z"}});
  EXPECT_THAT(shared.take_events(), ElementsAre(NewMessageEvent{"a", "t", "x"}, NewMessageEvent{"b", "", "y"},
                                                NewMessageEvent{"a", "u", "z"}));
  EXPECT_THAT(shared.take_events(), IsEmpty());
}

// The UI thread's wake-up and stop reach a watcher waiting far from its deadline
// (a wait that ignored them would outlast the test's time limit).
TEST(WatcherSharedRecord, AWaitingWatcherIsWokenWithItsAccountsAndStopped) {
  WatcherShared shared;
  const auto far = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  std::thread ui([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    shared.wake("b");
    shared.wake("a");
  });
  WatchWork work = shared.wait_for_work(far);
  ui.join();
  work.woken.merge(shared.wait_for_work(std::chrono::steady_clock::now()).woken);  // a second wake may come after
  EXPECT_FALSE(work.stop);
  EXPECT_EQ(work.woken, (std::set<std::string>{"a", "b"}));
  EXPECT_TRUE(shared.wait_for_work(std::chrono::steady_clock::now()).woken.empty());  // taken

  std::thread quit([&] { shared.request_stop(); });
  EXPECT_TRUE(shared.wait_for_work(far).stop);
  quit.join();
  EXPECT_FALSE(shared.wait_finished(std::chrono::milliseconds(0)));
  shared.mark_finished();
  EXPECT_TRUE(shared.wait_finished(std::chrono::milliseconds(0)));
}

// A reader with the turns in front of it and a detector; a pass at a moment
// after t0 gives the accounts it read, in order.
struct Turns {
  std::vector<std::string> pass_at(const std::vector<WatchEntry>& list, std::chrono::milliseconds at,
                                   const std::set<std::string>& woken = {}) {
    reader.asked.clear();
    turns.pass(detector, list, t0 + at, woken);
    return reader.asked;
  }
  const std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  FakeReader reader;
  ReadTurns turns{reader};
  Detector detector;
};

using std::chrono::milliseconds;

// Passes every 2.5 s: an account whose reads fail pauses 5, 10, 20, 40 s and then
// a minute between reads, logged when the pause starts and when a read works
// again; the other account is read in every pass all along.
TEST(ReadTurnsTest, FailedReadsPauseTheirAccountOnlyAndGrowToAMinute) {
  struct Case {
    int failures;                   // the first reads of "a" that fail
    std::vector<double> a_read_at;  // seconds; after a read that works, every pass through 150 s
  };
  const Case cases[] = {
      {0, {0}},
      {1, {0, 5}},
      {3, {0, 5, 15, 35}},
      {5, {0, 5, 15, 35, 75, 135}},
      {7, {0, 5, 15, 35, 75, 135}},  // a minute apart once the pause has grown to it; the next at 195 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failures);
    Turns t;
    const std::vector<WatchEntry> list = {{"a", 1, false}, {"b", 2, false}};
    t.reader.reads["b"] = rows({row("Chị Lan", 100)});
    std::vector<double> a_read_at;
    int b_reads = 0, passes = 0;
    for (int tenth = 0; tenth <= 1500; tenth += 25, ++passes) {
      const int a_reads = static_cast<int>(a_read_at.size());
      t.reader.reads["a"] = a_reads < c.failures ? RowsRead{} : rows({row("Anh Tú", 100)});
      for (const std::string& id : t.pass_at(list, milliseconds(tenth * 100))) {
        id == "a" ? a_read_at.push_back(tenth / 10.0) : void(++b_reads);
      }
    }
    EXPECT_EQ(b_reads, passes);
    std::vector<double> reads = c.a_read_at;
    const bool recovers = static_cast<int>(reads.size()) > c.failures;
    for (double at = reads.back() + 2.5; recovers && at <= 150; at += 2.5) reads.push_back(at);
    EXPECT_EQ(a_read_at, reads);
    std::vector<std::string> pauses;
    for (const std::string& line : t.reader.logs) {
      if (line.find("giao diện") != std::string::npos) pauses.push_back(line);
    }
    std::vector<std::string> expected;
    if (c.failures > 0)
      expected.push_back("a: tạm dừng đọc giao diện, thử lại sau 5, 10, 20, 40 giây rồi mỗi phút một lần");
    if (c.failures > 0 && recovers) {
      expected.push_back("a: đọc được giao diện trở lại sau " + std::to_string(c.failures) + " lần lỗi");
    }
    EXPECT_EQ(pauses, expected);
  }
}

// An account woken by the UI thread is read in the pass that follows, before its
// turn; one that is pausing after a failure is not; the next turn is when the
// soonest account is due.
TEST(ReadTurnsTest, WokenAccountsAreReadAtOnceUnlessPausing) {
  Turns t;
  const std::vector<WatchEntry> list = {{"a", 1, false}, {"b", 2, false}, {"c", 3, false}};
  t.reader.reads["a"] = t.reader.reads["b"] = rows({row("Chị Lan", 100)});
  t.reader.reads["c"] = RowsRead{};  // fails: pauses 5 s
  EXPECT_THAT(t.pass_at(list, milliseconds(0)), ElementsAre("a", "b", "c"));
  EXPECT_EQ(t.turns.next_turn(t.t0), t.t0 + milliseconds(2500));

  EXPECT_THAT(t.pass_at(list, milliseconds(800), {"b", "c"}), ElementsAre("b"));
  // a is due at 2.5 s, b at 3.3 s, c at 5 s.
  EXPECT_EQ(t.turns.next_turn(t.t0 + milliseconds(800)), t.t0 + milliseconds(2500));
  EXPECT_THAT(t.pass_at(list, milliseconds(2500)), ElementsAre("a"));
  EXPECT_EQ(t.turns.next_turn(t.t0 + milliseconds(2500)), t.t0 + milliseconds(3300));

  // An account that leaves the list is forgotten: back, it is read at once.
  t.reader.reads["c"] = rows({row("Anh Tú", 100)});
  t.pass_at({{"a", 1, false}}, milliseconds(2600));
  EXPECT_THAT(t.pass_at(list, milliseconds(2700)), ElementsAre("b", "c"));
}

// Passes do not begin to the microsecond: an account due a moment after a pass
// began is read in it, one due later is not.
TEST(ReadTurnsTest, AnAccountDueAMomentAfterThePassBeganIsReadInIt) {
  Turns t;
  t.reader.reads["a"] = rows({row("Chị Lan", 100)});
  const std::pair<int, bool> passes[] = {{0, true}, {2200, false}, {2300, true}, {4500, false}, {4600, true}};
  for (const auto& [at, read] : passes) {
    EXPECT_EQ(t.pass_at({{"a", 1, false}}, milliseconds(at)).size(), read ? 1u : 0u) << at;
  }
}

// An account whose last read failed is read after the others, so its time-out
// delays nobody; once it reads again it takes its place in the list.
TEST(ReadTurnsTest, AnAccountWhoseReadFailedIsReadLast) {
  Turns t;
  const std::vector<WatchEntry> list = {{"a", 1, false}, {"b", 2, false}, {"c", 3, false}};
  t.reader.reads["b"] = t.reader.reads["c"] = rows({row("Chị Lan", 100)});
  EXPECT_THAT(t.pass_at(list, milliseconds(0)), ElementsAre("a", "b", "c"));
  EXPECT_THAT(t.pass_at(list, milliseconds(5000)), ElementsAre("b", "c", "a"));  // a's pause is over
  t.reader.reads["a"] = rows({row("Anh Tú", 100)});
  t.pass_at(list, milliseconds(15000));
  EXPECT_THAT(t.pass_at(list, milliseconds(17500)), ElementsAre("a", "b", "c"));
}

}  // namespace
}  // namespace brivan
