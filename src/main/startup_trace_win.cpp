/*
 * Collects step times in memory and writes them out in one go, so that file access does not
 * disturb the steps being measured.
 */
#include "main/startup_trace_win.h"

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/file_win.h"

namespace brivan {
namespace {

struct Trace {
  std::optional<std::wstring> file = environment_variable(L"BRIVAN_STARTUP_TRACE");  // none: nothing is kept
  std::vector<std::pair<const char*, LONGLONG>> marks;
};

Trace& trace() {
  static Trace t;  // only the UI thread marks
  return t;
}

}  // namespace

void startup_mark(const char* what) {
  Trace& t = trace();
  if (!t.file) return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  t.marks.emplace_back(what, now.QuadPart);
}

void write_startup_trace() {
  Trace& t = trace();
  if (!t.file) return;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  // The frequency is in ticks per second: at 10000000, marks 50000 ticks apart are 5 ms apart.
  std::string text = "frequency " + std::to_string(frequency.QuadPart) + "\n";
  for (const auto& [what, ticks] : t.marks) text += std::to_string(ticks) + " " + what + "\n";
  write_file(*t.file, text, false);
  // Without a file name, later marks are dropped and a second call writes nothing.
  t.file.reset();
}

}  // namespace brivan
