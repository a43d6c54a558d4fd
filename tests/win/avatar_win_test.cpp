// The picture import on real files, decoded and encoded by GDI+.
#include <windows.h>

#include <gdiplus.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "avatar/avatar_cache_win.h"
#include "base/file_win.h"
#include "harness/harness_win.h"
#include "program/data_dir_win.h"

namespace brivan {
namespace {

namespace fs = std::filesystem;

constexpr CLSID kPng = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID kBmp = {0x557CF400, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID kJpeg = {0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const Gdiplus::Color kRed(255, 220, 0, 0), kBlue(255, 0, 0, 220), kGreen(255, 0, 200, 0);

// The import as the program makes it: prepared on its thread, stored on the UI thread.
std::optional<std::string> import_avatar(const std::string& id, const fs::path& source) {
  auto prepared = prepare_avatar(id, source);
  if (auto* error = std::get_if<std::string>(&prepared)) return *error;
  return store_avatar(id, std::get<fs::path>(prepared));
}

// The prepared files left in the data folder.
std::size_t prepared_left() {
  std::size_t n = 0;
  for (const auto& e : fs::directory_iterator(data_dir())) n += e.path().extension() == L".tmp";
  return n;
}

class AvatarImport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
  }
  static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(token_); }

  // A red image with a rectangle of another colour: where the centred square should be.
  fs::path image(const wchar_t* name, int w, int h, Gdiplus::Rect blue, const CLSID& encoder,
                 const Gdiplus::Color& colour = kBlue) {
    const fs::path file = folder.path() / name;
    Gdiplus::Bitmap bitmap(w, h, PixelFormat24bppRGB);
    {
      Gdiplus::Graphics g(&bitmap);
      Gdiplus::SolidBrush red(kRed), inner(colour);
      g.FillRectangle(&red, 0, 0, w, h);
      g.FillRectangle(&inner, blue);
    }
    EXPECT_EQ(bitmap.Save(file.c_str(), &encoder, nullptr), Gdiplus::Ok);
    return file;
  }
  static void pad_to(const fs::path& file, std::uintmax_t size) {
    std::string bytes = *read_file(file);
    bytes.resize(size, '\0');
    ASSERT_TRUE(write_file(file, bytes, false));
  }
  // The stored picture is 96 × 96 and of the inner colour to its edges. A wrong
  // crop would bring in red columns or rows many pixels deep; the outermost pixel
  // column is left out, since Wine's GDI+ leaves it transparent with the half-pixel
  // offset. Each import uses its own colour, so a picture left in place shows.
  void expect_square(const Gdiplus::Color& colour = kBlue) {
    Gdiplus::Bitmap stored(avatar_path(id).c_str());
    ASSERT_EQ(stored.GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(stored.GetWidth(), 96u);
    EXPECT_EQ(stored.GetHeight(), 96u);
    GUID format;
    stored.GetRawFormat(&format);
    EXPECT_EQ(format, Gdiplus::ImageFormatPNG);
    for (auto [x, y] : {std::pair{1, 1}, {94, 1}, {1, 94}, {94, 94}, {48, 48}, {1, 48}, {48, 94}}) {
      Gdiplus::Color c;
      stored.GetPixel(x, y, &c);
      EXPECT_NEAR(c.GetR(), colour.GetR(), 40) << x << "," << y << " argb " << std::hex << c.GetValue();
      EXPECT_NEAR(c.GetG(), colour.GetG(), 40) << x << "," << y << " argb " << std::hex << c.GetValue();
      EXPECT_NEAR(c.GetB(), colour.GetB(), 40) << x << "," << y << " argb " << std::hex << c.GetValue();
    }
  }

  static inline ULONG_PTR token_ = 0;
  test::TempDir folder;
  const std::string id = std::string("avatar_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(AvatarImport, WidePhotoAndTallImageGiveTheirCentredSquareAt96) {
  EXPECT_EQ(import_avatar(id, image(L"photo.png", 4000, 3000, {500, 0, 3000, 3000}, kPng)), std::nullopt);
  expect_square();
  EXPECT_EQ(prepared_left(), 0u);

  EXPECT_EQ(import_avatar(id, image(L"tall.bmp", 100, 400, {0, 150, 100, 100}, kBmp, kGreen)), std::nullopt);
  expect_square(kGreen);
  const auto loaded = load_avatar(id);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->width, 96u);
}

// Photos stored turned, with the EXIF orientation that says how to show them:
// 3 (half a turn), 6 (a quarter clockwise, a phone's portrait) and 8 (a quarter
// anticlockwise). Stored 300 × 200 with red above blue between green ends, the
// turned picture's centred square shows no green, and its halves lie where the
// turn puts them; a square fixture would hide a width and height left unswapped.
TEST_F(AvatarImport, PhotosTaggedWithEachTurnAreImportedUpright) {
  const fs::path file = folder.path() / L"stored.jpg";
  {
    Gdiplus::Bitmap bitmap(300, 200, PixelFormat24bppRGB);
    Gdiplus::Graphics g(&bitmap);
    Gdiplus::SolidBrush red(kRed), blue(kBlue), green(kGreen);
    g.FillRectangle(&green, 0, 0, 300, 200);
    g.FillRectangle(&red, 50, 0, 200, 100);
    g.FillRectangle(&blue, 50, 100, 200, 100);
    ASSERT_EQ(bitmap.Save(file.c_str(), &kJpeg, nullptr), Gdiplus::Ok);
  }
  const std::string plain = *read_file(file);
  ASSERT_EQ(plain.substr(0, 2), "\xFF\xD8");

  enum Colour { Red, Blue };
  struct Case {
    char orientation;
    Colour top_left, top_right, bottom_left, bottom_right;
  };
  const Case cases[] = {
      {3, Blue, Blue, Red, Red},  // upside down: blue above red
      {6, Blue, Red, Blue, Red},  // the top turned to the right
      {8, Red, Blue, Red, Blue},  // the top turned to the left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orientation " << int(c.orientation));
    // APP1 with one IFD entry: tag 0x0112, SHORT, count 1, the orientation.
    std::string exif(
        "\xFF\xE1\x00\x22"
        "Exif\0\0"
        "MM\x00\x2A\x00\x00\x00\x08"
        "\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
        "\x00\x00\x00\x00",
        36);
    exif[29] = c.orientation;
    std::string bytes = plain;
    bytes.insert(2, exif);
    const fs::path tagged = folder.path() / L"tagged.jpg";
    ASSERT_TRUE(write_file(tagged, bytes, false));

    ASSERT_EQ(import_avatar(id, tagged), std::nullopt);
    Gdiplus::Bitmap stored(avatar_path(id).c_str());
    ASSERT_EQ(stored.GetLastStatus(), Gdiplus::Ok);
    const struct {
      int x, y;
      Colour expected;
    } points[] = {{20, 20, c.top_left},     {75, 20, c.top_right}, {20, 75, c.bottom_left},
                  {75, 75, c.bottom_right}, {4, 4, c.top_left},    {91, 91, c.bottom_right}};
    for (const auto& p : points) {
      Gdiplus::Color got;
      stored.GetPixel(p.x, p.y, &got);
      const Gdiplus::Color want = p.expected == Red ? kRed : kBlue;
      EXPECT_NEAR(got.GetR(), want.GetR(), 80) << p.x << "," << p.y << " argb " << std::hex << got.GetValue();
      EXPECT_NEAR(got.GetB(), want.GetB(), 80) << p.x << "," << p.y << " argb " << std::hex << got.GetValue();
      EXPECT_LT(got.GetG(), 100) << "green from outside the centred square at " << p.x << "," << p.y;
    }
  }
}

TEST_F(AvatarImport, TwentyMebibytesAreAcceptedAndOneByteMoreIsRefused) {
  const fs::path file = image(L"big.bmp", 100, 400, {0, 150, 100, 100}, kBmp);
  pad_to(file, kMaxAvatarSourceBytes);
  EXPECT_EQ(import_avatar(id, file), std::nullopt);
  expect_square();

  const fs::path bigger = image(L"bigger.bmp", 40, 40, {0, 0, 40, 40}, kBmp, kGreen);
  pad_to(bigger, kMaxAvatarSourceBytes + 1);
  EXPECT_EQ(import_avatar(id, bigger), "Ảnh quá lớn (tối đa 20 MB).");
  expect_square();  // the earlier picture stays
}

// A picture whose header declares 30000 × 30000 pixels is refused from the header
// alone (this one would not even decode), and the earlier picture stays.
TEST_F(AvatarImport, APictureTooLargeIsRefusedFromItsHeader) {
  ASSERT_EQ(import_avatar(id, image(L"ok.png", 300, 300, {0, 0, 300, 300}, kPng)), std::nullopt);
  const std::string before = *read_file(avatar_path(id));
  const auto big_endian = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  const fs::path huge = folder.path() / L"huge.png";
  write_file(huge,
             std::string("\x89PNG\r\n\x1A\n", 8) + big_endian(13) + "IHDR" + big_endian(30000) + big_endian(30000) +
                 std::string(1000, '\0'),
             false);
  EXPECT_EQ(import_avatar(id, huge), "Ảnh quá lớn (30000×30000 điểm ảnh). Hãy chọn ảnh nhỏ hơn.");
  EXPECT_EQ(read_file(avatar_path(id)), before);
}

TEST_F(AvatarImport, UnreadableFilesLeaveThePreviousPicture) {
  ASSERT_EQ(import_avatar(id, image(L"ok.png", 300, 300, {0, 0, 300, 300}, kPng)), std::nullopt);
  const std::string before = *read_file(avatar_path(id));

  const fs::path text = folder.path() / L"note.png";
  write_file(text, "Đây không phải là ảnh.", false);
  EXPECT_EQ(import_avatar(id, text), "Không đọc được ảnh này.");
  EXPECT_EQ(read_file(avatar_path(id)), before);

  const auto missing = import_avatar(id, folder.path() / L"gone.png");
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->empty());  // the system's own words
  EXPECT_EQ(read_file(avatar_path(id)), before);
}

// The picture is read and scaled while the account may be deleted or its
// folder moved: until it is stored, nothing is written in the account's folder.
TEST_F(AvatarImport, APreparedPictureLeavesTheAccountsFolderAloneUntilStored) {
  ASSERT_FALSE(fs::exists(account_dir(id)));
  auto prepared = prepare_avatar(id, image(L"photo.png", 400, 300, {50, 0, 300, 300}, kPng));
  ASSERT_TRUE(std::holds_alternative<fs::path>(prepared));
  const fs::path file = std::get<fs::path>(prepared);
  EXPECT_FALSE(fs::exists(account_dir(id)));
  EXPECT_EQ(file.parent_path(), data_dir());
  EXPECT_EQ(store_avatar(id, file), std::nullopt);
  expect_square();
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(AvatarImport, StoredPictureThatDoesNotDecodeIsIgnoredAndStaysReplaceable) {
  EXPECT_EQ(load_avatar(id), std::nullopt);  // none yet
  fs::create_directories(account_dir(id));
  write_file(avatar_path(id), "broken", false);
  EXPECT_EQ(load_avatar(id), std::nullopt);

  ASSERT_EQ(import_avatar(id, image(L"ok.png", 50, 50, {0, 0, 50, 50}, kPng)), std::nullopt);
  // A loaded picture does not hold its file: it can be replaced and deleted.
  const auto cached = load_avatar(id);
  ASSERT_TRUE(cached);
  EXPECT_EQ(import_avatar(id, image(L"again.png", 60, 60, {0, 0, 60, 60}, kPng, kGreen)), std::nullopt);
  expect_square(kGreen);
  // Choosing the account's own picture again replaces it with itself.
  EXPECT_EQ(import_avatar(id, avatar_path(id)), std::nullopt);
  expect_square(kGreen);
  EXPECT_TRUE(DeleteFileW(avatar_path(id).c_str()));
}

}  // namespace
}  // namespace brivan
