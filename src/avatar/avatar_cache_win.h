#pragma once
// Account pictures: decoded once into a cache the sidebar paints from, and
// imported from the user's file as a 96 × 96 PNG in the account's folder.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace Gdiplus {
class Bitmap;
}

namespace brivan {

struct BitmapDeleter {
  void operator()(Gdiplus::Bitmap* bitmap) const;
};
using unique_bitmap = std::unique_ptr<Gdiplus::Bitmap, BitmapDeleter>;

struct AvatarPicture {
  unique_bitmap image;
  std::uint32_t width = 0, height = 0;
};

class AvatarCache {
 public:
  void insert(const std::string& id, AvatarPicture picture) { pictures_[id] = std::move(picture); }
  void remove(const std::string& id) { pictures_.erase(id); }
  const AvatarPicture* find(const std::string& id) const {
    const auto it = pictures_.find(id);
    return it == pictures_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, AvatarPicture> pictures_;
};

// Any image file GDI+ decodes with a non-zero size; nothing otherwise. GDI+
// keeps the file open for as long as the picture lives.
std::optional<AvatarPicture> load_picture(const std::filesystem::path& file);
// The account's "avatar.png", when it exists and decodes, copied into memory so
// that the file stays free to be replaced, deleted or removed with its folder.
std::optional<AvatarPicture> load_avatar(const std::string& id);

inline constexpr std::uint64_t kMaxAvatarSourceBytes = 20ull * 1024 * 1024;

// Crops the file's centred square and scales it to 96 × 96 into a file of its
// own in the data folder, away from the account's folder, which may be deleted
// or moved while this runs (on a thread of its own). The file's path, or the
// error text.
std::variant<std::filesystem::path, std::string> prepare_avatar(const std::string& id,
                                                                const std::filesystem::path& source);
// Makes a prepared picture the account's "avatar.png" (on the UI thread, which
// knows the account is there and where its folder is). The error text, or
// nothing on success; the prepared file is gone either way, and on an error the
// previous picture is untouched.
std::optional<std::string> store_avatar(const std::string& id, const std::filesystem::path& prepared);

}  // namespace brivan
