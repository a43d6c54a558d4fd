#include "storage/folder_walk.h"

#include <algorithm>
#include <cctype>

#include "zalo/meter.h"

namespace brivan {
namespace {

// Where a folder sits as far as Chromium's caches go. Chromium keeps its
// profile under the account's AppData; the account's Documents, Downloads and
// the rest are the user's (User), where no name makes a folder a cache.
enum class Place { Account, User, Plain, ServiceWorker, Cache };

// Compared unit by unit as the name is stored, ignoring the case of ASCII
// letters, as Windows compares these names. The names looked for are ASCII;
// converting the name would throw for one Windows allows (a lone UTF-16
// surrogate, as in a file received in a chat).
bool same_name(const std::filesystem::path& name, std::string_view wanted) {
  const auto& s = name.native();
  return std::equal(s.begin(), s.end(), wanted.begin(), wanted.end(), [](auto a, char b) {
    return static_cast<unsigned long>(a) < 128 &&
           std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

bool named_any(const std::filesystem::path& name, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return same_name(name, n); });
}

// What Chromium keeps beside its caches in a profile folder: its Preferences
// file and at least one of its storage folders. One such name alone (a
// project's "Network" folder) makes no folder a profile.
bool is_profile_folder(const std::vector<FolderEntry>& entries) {
  const auto has = [&](bool folder, std::initializer_list<std::string_view> names) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const FolderEntry& e) { return e.folder == folder && named_any(e.name, names); });
  };
  return has(false, {"Preferences"}) && has(true, {"Local Storage", "IndexedDB", "Session Storage", "Network"});
}

Place child_place(Place parent, bool parent_is_profile, const FolderEntry& child) {
  if (parent == Place::Account) return same_name(child.name, "AppData") ? Place::Plain : Place::User;
  if (parent == Place::User || parent == Place::Cache) return parent;
  if (parent == Place::ServiceWorker) return same_name(child.name, "CacheStorage") ? Place::Cache : Place::Plain;
  if (!parent_is_profile) return Place::Plain;
  if (named_any(child.name, {"Cache", "Code Cache", "GPUCache", "DawnCache", "ShaderCache"})) return Place::Cache;
  return same_name(child.name, "Service Worker") ? Place::ServiceWorker : Place::Plain;
}

struct Pending {
  std::filesystem::path folder;
  Place place;
};

// Reads the tree one folder at a time, depth first, handing each folder's
// entries to `visit`; a folder for which `descend` says no (given its place) is
// not read. False when `keep_going` stopped it.
template <typename Visit, typename Descend>
bool walk(FolderReader& reader, const std::filesystem::path& root, const std::function<bool()>& keep_going, Visit visit,
          Descend descend) {
  std::vector<Pending> pending{{root, Place::Account}};
  while (!pending.empty()) {
    if (!keep_going()) return false;
    const Pending at = std::move(pending.back());
    pending.pop_back();
    const auto entries = reader.entries(at.folder);
    if (!entries) continue;
    visit(at, *entries);
    const bool profile = at.place == Place::Plain && is_profile_folder(*entries);
    for (const FolderEntry& e : *entries) {
      if (!e.folder) continue;
      const Pending child{at.folder / e.name, child_place(at.place, profile, e)};
      if (descend(child.place)) pending.push_back(child);
    }
  }
  return true;
}

}  // namespace

DiskUse measure_folder(FolderReader& reader, const std::filesystem::path& root,
                       const std::function<bool()>& keep_going) {
  DiskUse use;
  use.complete = walk(
      reader, root, keep_going,
      [&](const Pending& at, const std::vector<FolderEntry>& entries) {
        for (const FolderEntry& e : entries) {
          if (e.folder) continue;
          use.bytes += e.bytes;
          use.length += e.length;
          if (at.place == Place::Cache) use.cache_bytes += e.bytes;
        }
      },
      [](Place) { return true; });
  return use;
}

std::vector<std::filesystem::path> cache_folders(FolderReader& reader, const std::filesystem::path& root) {
  std::vector<std::filesystem::path> found;
  // A cache folder is taken whole: what is inside it is not read.
  walk(
      reader, root, [] { return true; },
      [&](const Pending& at, const std::vector<FolderEntry>& entries) {
        const bool profile = at.place == Place::Plain && is_profile_folder(entries);
        for (const FolderEntry& e : entries) {
          // Recorded here, from the parent, because the walk never visits a cache folder itself.
          if (e.folder && child_place(at.place, profile, e) == Place::Cache) found.push_back(at.folder / e.name);
        }
      },
      [](Place child) { return child != Place::Cache; });
  // The stack takes the last child first; sorting makes the result independent of that and of the
  // reader's order.
  std::sort(found.begin(), found.end());
  return found;
}

// Without the parentheses, + would bind to the second branch alone and a complete walk would give
// an empty text.
std::string disk_use_text(const DiskUse& use) { return (use.complete ? "" : "≥ ") + memory_text(use.bytes); }

}  // namespace brivan
