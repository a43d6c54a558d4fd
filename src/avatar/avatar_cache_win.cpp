#include "avatar/avatar_cache_win.h"

#include <gdiplus.h>

#include <algorithm>
#include <atomic>

#include "avatar/exif_orientation.h"
#include "avatar/picture_size.h"
#include "base/file_win.h"
#include "base/system_error_win.h"
#include "base/wide_win.h"
#include "program/data_dir_win.h"

namespace brivan {
namespace {

constexpr int kAvatarSide = 96;
// GDI+'s PNG encoder.
constexpr CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

std::optional<std::string> scale_into(const AvatarPicture& source, const std::filesystem::path& target) {
  Gdiplus::Bitmap square(kAvatarSide, kAvatarSide, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&square);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    const auto w = static_cast<Gdiplus::REAL>(source.width), h = static_cast<Gdiplus::REAL>(source.height);
    const Gdiplus::REAL s = std::min(w, h);
    g.DrawImage(source.image.get(), Gdiplus::RectF(0, 0, kAvatarSide, kAvatarSide), (w - s) / 2, (h - s) / 2, s, s,
                Gdiplus::UnitPixel);
  }
  const Gdiplus::Status status = square.Save(target.c_str(), &kPngEncoder, nullptr);
  if (status == Gdiplus::Ok) return std::nullopt;
  DeleteFileW(target.c_str());
  return "Không lưu được ảnh (mã lỗi GDI+ " + std::to_string(static_cast<int>(status)) + ").";
}

// The first segments of a picture file: its size and its EXIF orientation are
// there; the picture data that follows is not needed for them.
constexpr std::uint64_t kHeaderBytes = 256 * 1024;

// Turns a photo upright as its EXIF orientation asks, before the square is cut.
void apply_orientation(AvatarPicture& picture, std::string_view header) {
  static constexpr Gdiplus::RotateFlipType kTurn[] = {
      Gdiplus::RotateNoneFlipNone, Gdiplus::RotateNoneFlipNone, Gdiplus::RotateNoneFlipX,
      Gdiplus::Rotate180FlipNone,  Gdiplus::Rotate180FlipX,     Gdiplus::Rotate90FlipX,
      Gdiplus::Rotate90FlipNone,   Gdiplus::Rotate270FlipX,     Gdiplus::Rotate270FlipNone,
  };
  const int orientation = jpeg_orientation(header);
  if (orientation == 1 || picture.image->RotateFlip(kTurn[orientation]) != Gdiplus::Ok) return;
  picture.width = picture.image->GetWidth();
  picture.height = picture.image->GetHeight();
}

}  // namespace

void BitmapDeleter::operator()(Gdiplus::Bitmap* bitmap) const { delete bitmap; }

std::optional<AvatarPicture> load_picture(const std::filesystem::path& file) {
  unique_bitmap image(Gdiplus::Bitmap::FromFile(file.c_str()));
  if (!image || image->GetLastStatus() != Gdiplus::Ok) return std::nullopt;
  const UINT w = image->GetWidth(), h = image->GetHeight();
  if (w == 0 || h == 0) return std::nullopt;
  return AvatarPicture{std::move(image), w, h};
}

std::optional<AvatarPicture> load_avatar(const std::string& id) {
  const auto file = avatar_path(id);
  if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  const auto decoded = load_picture(file);
  if (!decoded) return std::nullopt;
  const auto w = static_cast<INT>(decoded->width), h = static_cast<INT>(decoded->height);
  unique_bitmap copy(new Gdiplus::Bitmap(w, h, PixelFormat32bppARGB));
  if (copy->GetLastStatus() != Gdiplus::Ok) return std::nullopt;
  Gdiplus::Graphics(copy.get()).DrawImage(decoded->image.get(), 0, 0, w, h);
  return AvatarPicture{std::move(copy), decoded->width, decoded->height};
}

std::variant<std::filesystem::path, std::string> prepare_avatar(const std::string& id,
                                                                const std::filesystem::path& source) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!GetFileAttributesExW(source.c_str(), GetFileExInfoStandard, &info)) return system_error_text(GetLastError());
  const std::uint64_t bytes = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  if (bytes > kMaxAvatarSourceBytes) return std::string("Ảnh quá lớn (tối đa 20 MB).");
  // A picture too large is refused from its header, before anything is decoded.
  const std::string header = read_file(source, kHeaderBytes).value_or("");
  if (const auto size = picture_size(header); size && too_large_to_import(*size)) return too_large_text(*size);

  // GDI+ holds the chosen file open while its image lives; the user may have
  // chosen the account's own avatar.png, which storing it replaces.
  auto picture = load_picture(source);
  if (!picture) return std::string("Không đọc được ảnh này.");
  // A format whose header was not read above tells its size once opened.
  if (const PictureSize size{picture->width, picture->height}; too_large_to_import(size)) return too_large_text(size);
  apply_orientation(*picture, header);
  // A name of its own for each: two imports for one account may overlap.
  static std::atomic<unsigned> made{0};
  const auto prepared = data_dir() / to_wide("avatar-" + id + "-" + std::to_string(++made) + ".tmp");
  if (auto error = scale_into(*picture, prepared)) {
    DeleteFileW(prepared.c_str());
    return *error;
  }
  return prepared;
}

std::optional<std::string> store_avatar(const std::string& id, const std::filesystem::path& prepared) {
  std::optional<std::string> error;
  if (const DWORD e = create_folder_tree(account_dir(id))) {
    error = system_error_text(e);
  } else if (!MoveFileExW(prepared.c_str(), avatar_path(id).c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
    error = system_error_text(GetLastError());
  }
  DeleteFileW(prepared.c_str());  // gone already when moved
  return error;
}

}  // namespace brivan
