// The accounts' folders on a real file system: measured in clusters, their
// caches cleared past a file in use, and the storage thread's reports and life.
#include <windows.h>

#include <tlhelp32.h>

#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/file_win.h"
#include "base/unique_handle_win.h"
#include "harness/harness_win.h"
#include "program/app_messages_win.h"
#include "program/data_dir_win.h"
#include "storage/storage_worker_win.h"

namespace brivan {
namespace {

namespace fs = std::filesystem;

// The parent folders are made first, so a test can name a nested file directly. The ASSERT ends
// only this helper: after a failed write the calling test still runs on.
void put(const fs::path& file, std::size_t bytes) {
  create_folder_tree(file.parent_path());
  ASSERT_TRUE(write_file(file, std::string(bytes, 'x'), false)) << file.string();
}

TEST(Storage, AFolderIsMeasuredInWholeClusters) {
  test::TempDir dir;
  put(dir.path() / L"one", 1);
  put(dir.path() / L"sub" / L"two", 5000);
  WindowsFolderReader reader(dir.path());
  const DiskUse use = measure_folder(reader, dir.path(), [] { return true; });
  DWORD sectors = 0, bytes_per_sector = 0, free_clusters = 0, clusters = 0;
  ASSERT_TRUE(
      GetDiskFreeSpaceW(dir.path().root_path().c_str(), &sectors, &bytes_per_sector, &free_clusters, &clusters));
  // With 8 sectors of 512 bytes a cluster is 4096 bytes. The 1-byte file then takes one cluster
  // and the 5000-byte file rounds up to 8192, 12288 in all; the folder "sub" itself adds nothing.
  const std::uint64_t cluster = std::uint64_t(sectors) * bytes_per_sector;
  EXPECT_EQ(use.bytes, cluster + (5000 + cluster - 1) / cluster * cluster);
  EXPECT_TRUE(use.complete);
  // A folder that does not exist measures as zero bytes.
  EXPECT_EQ(measure_folder(reader, dir.path() / L"missing", [] { return true; }).bytes, 0u);
}

// Names Windows allows and UTF-8 cannot hold (a lone UTF-16 surrogate, as in a
// file received in a chat; Wine writes them to disk as U+FFFD, so they come
// through the reader): measuring and looking for caches compare them as they
// are, and neither throws.
TEST(Storage, NamesWithALoneSurrogateAreMeasuredAndComparedAsTheyAre) {
  const std::wstring high(1, wchar_t(0xD83D)), low(1, wchar_t(0xDC00));
  const fs::path account = L"p", profile = account / L"AppData";
  std::map<fs::path, std::vector<FolderEntry>> tree{
      {account, {{L"a" + high + L".jpg", false, 10}, {L"AppData", true, 0}}},
      {profile, {{low + L"b", true, 0}, {L"Preferences", false, 1}, {L"Network", true, 0}, {L"Cache", true, 0}}},
      {profile / (low + L"b"), {{low + high, false, 5}}},
      {profile / L"Cache", {{L"data_1", false, 7}}},
  };
  class Reader : public FolderReader {
   public:
    explicit Reader(std::map<fs::path, std::vector<FolderEntry>>& tree) : tree_(tree) {}
    std::optional<std::vector<FolderEntry>> entries(const fs::path& folder) override { return tree_[folder]; }

   private:
    std::map<fs::path, std::vector<FolderEntry>>& tree_;
  } reader(tree);
  DiskUse use;
  ASSERT_NO_THROW(use = measure_folder(reader, account, [] { return true; }));
  EXPECT_EQ(use, (DiskUse{23, 7, true}));
  std::vector<fs::path> caches;
  ASSERT_NO_THROW(caches = cache_folders(reader, account));
  EXPECT_THAT(caches, ::testing::ElementsAre(profile / L"Cache"));
}

// The caches go, except a file another program holds open; the login, local
// storage, IndexedDB and Zalo's own files, a folder of its named "Cache"
// included, stay byte for byte.
TEST(Storage, ClearingFreesTheCachesAndLeavesEverythingElse) {
  test::TempDir dir;
  const std::vector<test::ProfileFile> files = test::lay_out_zalo_profile(dir.path());
  const fs::path chromium = dir.path() / L"AppData" / L"Roaming" / L"ZaloPC";
  const fs::path held = chromium / L"GPUCache" / L"data_0";
  // Share mode 0 makes every other open of the file fail, one for deletion included, for as long
  // as this handle lives. It is declared after dir and so closes before dir is destroyed.
  unique_hfile open(CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(open);

  WindowsFolderReader reader(dir.path());
  const DiskUse before = measure_folder(reader, dir.path(), [] { return true; });
  // Both measurements must precede the clearing. The whole GPUCache folder is subtracted from the
  // expected sum, so the held file has to be the only thing in it that takes up space.
  const DiskUse held_use = measure_folder(reader, held.parent_path(), [] { return true; });
  const CacheClearing done = clear_caches(dir.path());
  EXPECT_EQ(done.skipped_files, 1u);
  EXPECT_EQ(done.freed_bytes, before.cache_bytes - held_use.bytes);
  EXPECT_FALSE(fs::exists(chromium / L"Cache"));
  EXPECT_FALSE(fs::exists(chromium / L"Code Cache"));
  EXPECT_FALSE(fs::exists(chromium / L"Service Worker" / L"CacheStorage"));
  EXPECT_TRUE(fs::exists(held));
  for (const test::ProfileFile& f : files) {
    if (!f.cache) {
      EXPECT_EQ(read_file(f.path), f.bytes) << f.path.string();
    }
  }
}

// A window of the test's own takes the place of the main window.
class StorageWorker : public ::testing::Test {
 protected:
  // Runs before each test. The class stays registered after the first one, so a later
  // RegisterClassW fails harmlessly and the window is made from the earlier registration. The
  // window has to exist before the worker is given it.
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"StorageWorkerTest";
    RegisterClassW(&wc);
    window_ = CreateWindowW(L"StorageWorkerTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    start_storage_worker(window_);
  }
  // The worker is stopped while the window it reports to still exists.
  void TearDown() override {
    stop_storage_worker();
    DestroyWindow(window_);
  }
  // The results that come with the next WM_APP_STORAGE.
  std::vector<StorageResult> next_results() {
    // The message is only the signal; the results themselves are fetched separately. The filter
    // leaves other messages in the queue, and the peek must run on the thread that made the
    // window. After 20 seconds without a message the list is empty, which fails the callers' size
    // checks instead of hanging them.
    MSG msg;
    const bool posted =
        test::wait_until([&] { return PeekMessageW(&msg, window_, WM_APP_STORAGE, WM_APP_STORAGE, PM_REMOVE); },
                         std::chrono::seconds(20));
    return posted ? take_storage_results() : std::vector<StorageResult>{};
  }
  HWND window_ = nullptr;
};

TEST_F(StorageWorker, MeasuresTheAccountsFoldersAndClearsTheirCachesOffTheCallersThread) {
  test::lay_out_zalo_profile(account_dir("w1"));
  put(account_dir("w2") / L"big", 300000);
  measure_account_folders({"w1", "w2"});
  auto results = next_results();
  ASSERT_EQ(results.size(), 1u);
  const auto* report = std::get_if<StorageReport>(&results[0]);
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->folders.size(), 2u);
  EXPECT_EQ(report->folders[0].id, "w1");
  // Lower bounds, because use is counted in whole clusters: 300000 bytes take 74 clusters of 4096,
  // which is 303104.
  EXPECT_GE(report->folders[0].use.bytes, 175100u);
  EXPECT_GE(report->folders[0].use.cache_bytes, 140000u);
  EXPECT_GE(report->folders[1].use.bytes, 300000u);
  ASSERT_TRUE(report->space);
  EXPECT_GT(report->space->free_bytes, 0u);
  EXPECT_THAT(report->space->drive, ::testing::EndsWith(":"));
  // Copied out now, because report points into results, which the next assignment replaces.
  const std::uint64_t cache_bytes = report->folders[0].use.cache_bytes;

  clear_account_caches("w1");
  results = next_results();
  ASSERT_EQ(results.size(), 1u);
  const auto* cleared = std::get_if<CachesCleared>(&results[0]);
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(cleared->id, "w1");
  // With no file held open, all that was measured as cache is freed.
  EXPECT_EQ(cleared->done.freed_bytes, cache_bytes);
  EXPECT_EQ(cleared->done.skipped_files, 0u);
  remove_folder_tree(account_dir("w1"));
  remove_folder_tree(account_dir("w2"));
}

// This process's threads, as the system lists them.
std::size_t own_threads() {
  // A thread snapshot covers the whole system whatever process id is passed, hence the owner check
  // in the loop. Thread32First fails unless dwSize is set beforehand.
  unique_hfile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  std::size_t n = 0;
  for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
    n += entry.th32OwnerProcessID == GetCurrentProcessId();
  }
  return n;
}

// Measurements come every half hour: in between, no thread waits for them.
TEST_F(StorageWorker, HasAThreadOnlyWhileItHasWork) {
  // Counted after SetUp has started the worker, so the baseline is a worker without work.
  const std::size_t idle = own_threads();
  put(account_dir("w3") / L"file", 1000);
  // The second round shows that work is still taken up after the thread has gone. The count is
  // polled because the thread may still be ending when its results arrive.
  for (int round = 0; round < 2; ++round) {
    measure_account_folders({"w3"});
    ASSERT_EQ(next_results().size(), 1u);
    EXPECT_TRUE(test::wait_until([&] { return own_threads() == idle; })) << own_threads() << " threads, " << idle;
  }
  remove_folder_tree(account_dir("w3"));
}

}  // namespace
}  // namespace brivan
