// What reading a large config.json costs in memory, counted by replacing the
// program's allocator: every allocation of this test program passes through it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "store/config.h"

namespace {

std::atomic<std::size_t> g_current{0}, g_peak{0};

// Each block carries its size in front, so freeing it can count it off.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* counted_new(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  const std::size_t now = g_current += size;
  std::size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return block + kHeader;
}

void counted_delete(void* p) noexcept {
  if (!p) return;
  auto* block = static_cast<unsigned char*>(p) - kHeader;
  g_current -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

// Every form that pairs with the plain deletes is replaced, or a sanitizer's own
// form would hand ours a block without the size in front. The aligned forms
// stay the library's, new and delete alike.
void* operator new(std::size_t size) { return counted_new(size); }
void* operator new[](std::size_t size) { return counted_new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return counted_new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { counted_delete(p); }
void operator delete[](void* p) noexcept { counted_delete(p); }
void operator delete(void* p, std::size_t) noexcept { counted_delete(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { counted_delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { counted_delete(p); }

namespace brivan {
namespace {

// Peak bytes allocated while reading the text, above what was held before.
std::size_t peak_while_reading(const std::string& text, bool& read) {
  const std::size_t before = g_current.load();
  g_peak = before;
  read = parse_config(text).config.has_value();
  return g_peak.load() - before;
}

// Another program's (or a later version's) data under a key of its own, nearly
// 8 MB of it, is read and checked but not kept.
TEST(ConfigMemory, EightMegabytesUnderAnUnknownKeyCostLessThan64Megabytes) {
  std::string numbers = "{\"accounts\": [{\"id\": \"a\", \"name\": \"A\"}], \"later\": [1";
  while (numbers.size() < kMaxConfigBytes - 16) numbers += ",1";
  numbers += "]}";
  std::string objects = "{\"later\": [{}";
  while (objects.size() < kMaxConfigBytes - 16) objects += ",{\"k\":[]}";
  objects += "]}";
  for (const std::string* text : {&numbers, &objects}) {
    bool read = false;
    const std::size_t peak = peak_while_reading(*text, read);
    EXPECT_TRUE(read);
    EXPECT_LT(peak, 64u << 20) << peak / (1 << 20) << " MB";
  }
}

}  // namespace
}  // namespace brivan
