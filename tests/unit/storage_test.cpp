#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "storage/folder_walk.h"
#include "storage/free_space.h"

namespace brivan {
namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

constexpr std::uint64_t MiB = 1ull << 20, GiB = 1ull << 30;

// A tree of folders given as "folder/file" → size; every folder on the way exists.
class ScriptedTree : public FolderReader {
 public:
  explicit ScriptedTree(std::initializer_list<std::pair<const char*, std::uint64_t>> files) {
    for (const auto& [path, bytes] : files) {
      fs::path p = fs::path("root") / path;
      folders_[p.parent_path()].push_back({p.filename(), false, bytes, bytes});
      for (fs::path f = p.parent_path(); f != "root"; f = f.parent_path()) {
        auto& up = folders_[f.parent_path()];
        if (std::none_of(up.begin(), up.end(), [&](const FolderEntry& e) { return e.name == f.filename(); })) {
          up.push_back({f.filename(), true, 0});
        }
      }
    }
  }
  // The file as Windows keeps it compressed: `on_disk` taken, its length kept.
  void compress(const fs::path& file, std::uint64_t on_disk) {
    for (FolderEntry& e : folders_[file.parent_path()]) {
      if (e.name == file.filename()) e.bytes = on_disk;
    }
  }
  std::optional<std::vector<FolderEntry>> entries(const fs::path& folder) override {
    ++reads;
    if (unreadable == folder) return std::nullopt;
    const auto it = folders_.find(folder);
    return it == folders_.end() ? std::vector<FolderEntry>{} : it->second;
  }
  int reads = 0;
  fs::path unreadable;

 private:
  std::map<fs::path, std::vector<FolderEntry>> folders_;
};

// A Zalo profile as Electron lays it out under the account's folder, with
// Zalo's own data beside it.
ScriptedTree zalo_profile() {
  return ScriptedTree{
      {"AppData/Roaming/ZaloPC/Preferences", 1 * MiB},
      {"AppData/Roaming/ZaloPC/Local Storage/leveldb/000003.log", 2 * MiB},
      {"AppData/Roaming/ZaloPC/IndexedDB/file__0.indexeddb.leveldb/000005.ldb", 4 * MiB},
      {"AppData/Roaming/ZaloPC/Network/Cookies", 1 * MiB},
      {"AppData/Roaming/ZaloPC/Cache/Cache_Data/data_1", 100 * MiB},
      {"AppData/Roaming/ZaloPC/Cache/Cache_Data/f_000001", 50 * MiB},
      {"AppData/Roaming/ZaloPC/Code Cache/js/index", 20 * MiB},
      {"AppData/Roaming/ZaloPC/gpucache/data_0", 3 * MiB},  // names are compared as Windows does
      {"AppData/Roaming/ZaloPC/DawnCache/data_0", 3 * MiB},
      {"AppData/Roaming/ZaloPC/ShaderCache/data_0", 3 * MiB},
      {"AppData/Roaming/ZaloPC/Service Worker/CacheStorage/abc/index", 10 * MiB},
      {"AppData/Roaming/ZaloPC/Service Worker/Database/000001.log", 1 * MiB},
      {"AppData/Roaming/ZaloPC/Session Storage/000001.log", 1 * MiB},
      // Zalo's own: its messages and the pictures it downloaded, one folder
      // named like a cache among them.
      {"AppData/Local/ZaloPC/12345/msg.db", 300 * MiB},
      {"AppData/Local/ZaloPC/12345/Cache/photo.jpg", 40 * MiB},
      {"Documents/Zalo Received Files/report.docx", 5 * MiB},
  };
}

TEST(DiskUse, TheWholeFolderIsAddedUpAndItsCachesApart) {
  ScriptedTree tree = zalo_profile();
  const DiskUse use = measure_folder(tree, "root", [] { return true; });
  EXPECT_EQ(use.bytes, 544 * MiB);
  EXPECT_EQ(use.cache_bytes, 189 * MiB);
  EXPECT_TRUE(use.complete);
  EXPECT_EQ(disk_use_text(use), "544 MB");

  // A file compressed where it is takes less there than a copy of it needs.
  EXPECT_EQ(use.length, 544 * MiB);
  tree.compress("root/AppData/Roaming/ZaloPC/Cache/Cache_Data/data_1", 10 * MiB);
  const DiskUse compressed = measure_folder(tree, "root", [] { return true; });
  EXPECT_EQ(compressed.bytes, 454 * MiB);
  EXPECT_EQ(compressed.length, 544 * MiB);

  // A folder that cannot be read counts nothing; the rest still counts.
  tree.unreadable = "root/AppData/Local/ZaloPC/12345";
  EXPECT_EQ(measure_folder(tree, "root", [] { return true; }).bytes, 114 * MiB);  // data_1 compressed as above
}

// A walk told to stop keeps what it found, says it is only a part, and reads
// nothing more.
TEST(DiskUse, AWalkThatIsStoppedKeepsItsPartAsALowerBound) {
  ScriptedTree tree{{"a/big", 12 * GiB + GiB / 2}, {"b/c/d", GiB}, {"e", 1}};
  int folders = 0;
  // Allows two folders and refuses the third, which is why exactly two reads are expected below.
  const DiskUse use = measure_folder(tree, "root", [&] { return ++folders <= 2; });
  EXPECT_FALSE(use.complete);
  EXPECT_EQ(tree.reads, 2);
  // The root is read first and holds the one-byte file e, so at least that is counted. The full
  // tree is 13.5 GiB and one byte, so a partial sum must stay below it, whichever folder is read
  // second.
  EXPECT_GE(use.bytes, 1u);
  EXPECT_LT(use.bytes, 13 * GiB + GiB / 2 + 1);
  EXPECT_EQ(disk_use_text({12 * GiB + GiB / 2, 0, false}), "≥ 12,5 GB");
  EXPECT_EQ(disk_use_text({GiB + GiB / 5, 0, true}), "1,2 GB");
}

TEST(CacheFolders, OnlyChromiumsCachesInItsProfileFolderAreTaken) {
  ScriptedTree tree = zalo_profile();
  EXPECT_THAT(
      cache_folders(tree, "root"),
      ElementsAre(fs::path("root/AppData/Roaming/ZaloPC/Cache"), fs::path("root/AppData/Roaming/ZaloPC/Code Cache"),
                  fs::path("root/AppData/Roaming/ZaloPC/DawnCache"),
                  fs::path("root/AppData/Roaming/ZaloPC/Service Worker/CacheStorage"),
                  fs::path("root/AppData/Roaming/ZaloPC/ShaderCache"),
                  fs::path("root/AppData/Roaming/ZaloPC/gpucache")));

  // Without Chromium's profile beside them the same names are somebody else's:
  // a lone marker of it, a Preferences folder, or a profile anywhere outside
  // AppData (the user's own folders) is not one.
  ScriptedTree lookalikes{
      {"Pictures/Cache/a.jpg", 1},
      {"Pictures/GPUCache/b", 1},
      {"Service Worker/CacheStorage/c", 1},
      {"Documents/DuAn/Network/so-do.vsdx", 1},
      {"Documents/DuAn/Cache/bao-gia.xlsx", 1},
      {"Downloads/ban-sao/Preferences", 1},
      {"Downloads/ban-sao/Local Storage/x", 1},
      {"Downloads/ban-sao/Cache/anh.jpg", 1},
      {"AppData/Local/Khac/Network/a", 1},
      {"AppData/Local/Khac/Cache/b", 1},
      {"AppData/Local/Khac2/Preferences/c", 1},
      {"AppData/Local/Khac2/IndexedDB/d", 1},
      {"AppData/Local/Khac2/Cache/e", 1},
  };
  EXPECT_THAT(cache_folders(lookalikes, "root"), ::testing::IsEmpty());
  EXPECT_EQ(measure_folder(lookalikes, "root", [] { return true; }).cache_bytes, 0u);
}

TEST(FreeSpace, EachFallBelowALimitIsToldOnce) {
  struct Case {
    const char* what;
    SpaceLevel before;
    std::uint64_t free;
    const char* log;  // "" for none
    bool balloon;
  };
  // News depends on the change of level, not on the level alone. Crossing 2 GB in either direction
  // gives a log line, and falling below 500 MB gives a balloon. A drop from 40 GiB to 420 MiB
  // would cross both limits and give both, while a climb from very low to low is silent.
  const Case cases[] = {
      {"plenty", SpaceLevel::Enough, 40 * GiB, "", false},
      {"falls below 2 GB", SpaceLevel::Enough, GiB + GiB / 5, "Ổ C: còn 1,2 GB trống (dưới 2 GB)", false},
      {"stays low", SpaceLevel::Low, GiB, "", false},
      {"falls below 500 MB", SpaceLevel::Low, 420 * MiB, "", true},
      {"falls past both at once", SpaceLevel::Enough, 420 * MiB, "Ổ C: còn 420 MB trống (dưới 2 GB)", true},
      {"stays very low", SpaceLevel::VeryLow, 300 * MiB, "", false},
      {"climbs back to low", SpaceLevel::VeryLow, GiB, "", false},
      {"has enough again", SpaceLevel::Low, 3 * GiB, "Ổ C: đã đủ chỗ trống (3,0 GB)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SpaceNews news = space_news(c.before, {"C:", c.free});
    // An absent log reads as "", which matches the table's mark for none.
    EXPECT_EQ(news.log.value_or(""), c.log);
    EXPECT_EQ(news.balloon.has_value(), c.balloon);
  }
  EXPECT_EQ(space_warning({"D:", 1536 * MiB}), "Ổ D: còn 1,5 GB trống");
  // The limits are exclusive: exactly the low limit is still enough, and one byte under the very
  // low limit is already very low.
  EXPECT_EQ(space_level(kLowSpaceBytes), SpaceLevel::Enough);
  EXPECT_EQ(space_level(kVeryLowSpaceBytes - 1), SpaceLevel::VeryLow);
}

}  // namespace
}  // namespace brivan
