// The watcher's UI Automation glue driven by a hand-written automation over a
// scripted tree: what it reads, how it reports each failure, that it gives back
// every object it was handed, and how a time-out pauses one account.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "base/com_ptr_win.h"
#include "fake_automation_win.h"
#include "harness/harness_win.h"
#include "program/data_dir_win.h"
#include "watcher/automation_reader_win.h"
#include "watcher/read_turns.h"
#include "watcher/uia_reader_win.h"
#include "zalo/window_id_win.h"

namespace brivan {
namespace {

using test::FakeAutomation;
using test::FakeNode;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr HRESULT kTimeout = static_cast<HRESULT>(0x80131505);  // UIA_E_TIMEOUT

FakeNode text(const char* name, LONG left, LONG top) {
  FakeNode node;
  node.name = name;
  node.rect = {left, top, left + 200, top + 16};
  return node;
}
FakeNode group(RECT rect, std::vector<FakeNode> children) {
  FakeNode node;
  node.rect = rect;
  node.text = false;
  node.children = std::move(children);
  return node;
}

// A Zalo window of 800 × 600 at the screen's corner: the title, the conversation
// list with two conversations, and a line of the open chat.
FakeNode zalo_tree() {
  return group({0, 0, 800, 600},
               {text("Zalo", 10, 8),
                group({60, 60, 460, 600},
                      {group({60, 90, 460, 140}, {text("Chị Lan", 80, 100), text("Còn hàng không?", 80, 120)}),
                       group({60, 150, 460, 200}, {text("Anh Tú", 80, 160), text("Ok em", 80, 180)})}),
                text("Nội dung chat", 600, 300)});
}

// A read from the window's element, as the reader makes it when it has no list.
ElementsRead read_window(FakeAutomation& fake) {
  com_ptr<IUIAutomationElement> root;
  if (const auto hr = window_element(fake.get(), GetDesktopWindow(), root)) {
    return {std::nullopt, com_error_text(*hr), *hr, {}};
  }
  return read_text_elements(fake.get(), root.get(), /*keep_objects=*/false);
}

std::vector<std::string> names(const std::vector<RawElement>& elements) {
  std::vector<std::string> out;
  for (const RawElement& e : elements) out.push_back(e.name);
  return out;
}

struct Case {
  const char* what;
  std::function<void(FakeAutomation&)> script;
  bool read;             // whether the elements come back
  int searches;          // calls of FindAllBuildCache and FindAll per read
  std::string error;     // a part of the error text when nothing is read
  std::string not_said;  // what the error text must not say
};

TEST(AutomationGlue, EachOutcomeOfAReadAndEveryObjectGivenBack) {
  const Case cases[] = {
      {"a tree with rows: one search that caches", [](FakeAutomation&) {}, true, 1, "", ""},
      {"no cache: the elements are read one by one",
       [](FakeAutomation& f) {
         f.build_cache_result = E_FAIL;
         f.build_cache_error = L"Không dựng được bộ nhớ đệm";
       },
       true, 2, "", ""},
      {"both searches fail: the error object's description",
       [](FakeAutomation& f) {
         f.build_cache_result = f.find_all_result = E_FAIL;
         f.find_all_error = L"Không đọc được cây";
       },
       false, 2, "Không đọc được cây (0x80004005)", ""},
      {"an error object left by the passed-over failure is not reported",
       [](FakeAutomation& f) {
         f.build_cache_result = f.find_all_result = E_FAIL;
         f.build_cache_error = L"Lỗi cũ";
       },
       false, 2, "(0x80004005)", "Lỗi cũ"},
      {"a time-out: not asked again", [](FakeAutomation& f) { f.build_cache_result = kTimeout; }, false, 1,
       "0x80131505", ""},
      {"the window's element is gone", [](FakeAutomation& f) { f.root.gone = true; }, false, 2, "0x80040201", ""},
      {"searches that succeed without a result", [](FakeAutomation& f) { f.searches_give_nothing = true; }, false, 2,
       "0x00000000", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeAutomation fake;
    fake.root = zalo_tree();
    c.script(fake);
    const ElementsRead read = read_window(fake);
    EXPECT_EQ(fake.searches, c.searches);
    EXPECT_EQ(read.elements.has_value(), c.read) << read.error;
    if (c.read && read.elements) {
      EXPECT_THAT(names(*read.elements),
                  ElementsAre("Zalo", "Chị Lan", "Còn hàng không?", "Anh Tú", "Ok em", "Nội dung chat"));
      const RawElement& second = read.elements->at(1);
      EXPECT_TRUE(second.has_rect);
      EXPECT_EQ(std::vector<int>({second.left, second.top, second.right, second.bottom}),
                std::vector<int>({80, 100, 280, 116}));
    } else {
      EXPECT_THAT(read.error, HasSubstr(c.error));
      if (!c.not_said.empty()) {
        EXPECT_THAT(read.error, ::testing::Not(HasSubstr(c.not_said)));
      }
    }
    // Two and a half seconds a pass for weeks: a reference kept or dropped per
    // read would show after a thousand.
    for (int i = 0; i < 1000; ++i) read_window(fake);
    EXPECT_EQ(fake.objects_alive(), 1);
    EXPECT_EQ(fake.automation_references(), 1u);
    EXPECT_EQ(fake.unexpected_calls, 0);
  }
}

// A window of the tree's size for the rows' geometry.
class ZaloSizedWindow {
 public:
  ZaloSizedWindow()
      : window_(CreateWindowExW(0, L"STATIC", L"Zalo", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr)) {}
  ~ZaloSizedWindow() { DestroyWindow(window_); }
  WatchEntry entry(const char* id) const { return {id, to_window_id(window_), false}; }
  void resize(int width, int height) { SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOZORDER); }

 private:
  HWND window_;
};

// The first read finds the conversation list; the next hundred fetch its four
// texts alone. It is looked for again, from the window, when it is gone (without
// failing the read), when the window's size changed and after a failed read.
TEST(AutomationGlue, TheListIsFoundOnceAndReadAloneUntilItIsGoneOrTheWindowResized) {
  FakeAutomation fake;
  fake.root = zalo_tree();
  ZaloSizedWindow window;
  const WatchEntry entry = window.entry("ds");
  const std::vector<std::string> rows = {"Chị Lan", "Còn hàng không?", "Anh Tú", "Ok em"};
  {
    AutomationReader reader(fake.get());
    // The texts one read fetched (6 from the window, 4 from the list) and its rows.
    const auto fetched = [&] {
      const int before = fake.elements_fetched;
      const RowsRead read = reader.read(entry);
      std::vector<std::string> texts;
      for (const ConversationRow& r : read.rows) texts.push_back(r.text);
      EXPECT_TRUE(read.ok);
      EXPECT_EQ(texts, rows);
      return fake.elements_fetched - before;
    };
    EXPECT_EQ(fetched(), 6);
    const int alive = fake.objects_alive();
    for (int i = 0; i < 100; ++i) ASSERT_EQ(fetched(), 4) << i;
    EXPECT_EQ(fake.objects_alive(), alive);

    FakeNode& list = fake.root.children[1];
    list.gone = true;
    EXPECT_EQ(fetched(), 6);
    list.gone = false;
    EXPECT_EQ(fetched(), 6);  // the list could not be told while it was gone
    EXPECT_EQ(fetched(), 4);

    window.resize(900, 600);
    EXPECT_EQ(fetched(), 6);
    EXPECT_EQ(fetched(), 4);

    fake.build_cache_result = fake.find_all_result = kTimeout;
    EXPECT_FALSE(reader.read(entry).ok);
    fake.build_cache_result = fake.find_all_result = S_OK;
    EXPECT_EQ(fetched(), 6);
    EXPECT_EQ(fetched(), 4);
  }
  EXPECT_EQ(fake.objects_alive(), 1);
  EXPECT_EQ(fake.unexpected_calls, 0);
  const std::string log = test::read_text(data_dir() / L"log.txt");
  EXPECT_EQ(test::count(log, "ds: đọc giao diện lỗi"), 1u) << log;  // the time-out, not the list that was gone
}

// A Zalo that times out is read again only after its pause, logged once each way,
// and its rows count again once it answers; every object is given back.
TEST(AutomationGlue, ATimeOutPausesTheAccountAndItsRowsCountAgainAfter) {
  FakeAutomation fake;
  fake.root = zalo_tree();
  ZaloSizedWindow window;
  {
    AutomationReader reader(fake.get());
    ReadTurns turns(reader);
    Detector detector;
    const std::vector<WatchEntry> list = {window.entry("cham")};
    const auto t0 = std::chrono::steady_clock::now();
    const auto pass = [&](std::chrono::milliseconds at) {
      return turns.pass(detector, list, t0 + at, {});
    };
    using std::chrono::milliseconds;
    EXPECT_TRUE(pass(milliseconds(0)).empty());  // the first read is taken as it is
    fake.build_cache_result = fake.find_all_result = kTimeout;
    pass(milliseconds(2500));
    const int searches = fake.searches;
    pass(milliseconds(5000));  // pausing: not read
    EXPECT_EQ(fake.searches, searches);
    fake.build_cache_result = fake.find_all_result = S_OK;
    fake.root.children[1].children[1].children[1].name = "Mai giao nhé";
    EXPECT_THAT(pass(milliseconds(7500)), ElementsAre(NewMessageEvent{"cham", "Anh Tú", "Mai giao nhé"}));
  }
  EXPECT_EQ(fake.objects_alive(), 1);
  const std::string log = test::read_text(data_dir() / L"log.txt");
  EXPECT_EQ(test::count(log, "cham: đọc giao diện lỗi"), 1u) << log;
  EXPECT_THAT(log, HasSubstr("0x80131505"));
  EXPECT_EQ(test::count(log, "cham: tạm dừng đọc giao diện"), 1u) << log;
  EXPECT_EQ(test::count(log, "cham: đọc được giao diện trở lại sau 1 lần lỗi"), 1u) << log;
}

}  // namespace
}  // namespace brivan
