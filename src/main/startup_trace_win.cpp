#include "main/startup_trace_win.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "base/file_win.h"

namespace brivan {
namespace {

struct Trace {
  bool wanted = environment_variable(L"BRIVAN_STARTUP_TRACE").has_value();
  std::vector<std::pair<const char*, LONGLONG>> marks;
};

Trace& trace() {
  static Trace t;  // only the UI thread marks
  return t;
}

}  // namespace

void startup_mark(const char* what) {
  Trace& t = trace();
  if (!t.wanted) return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  t.marks.emplace_back(what, now.QuadPart);
}

void write_startup_trace() {
  Trace& t = trace();
  if (!t.wanted) return;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::string text = "frequency " + std::to_string(frequency.QuadPart) + "\n";
  for (const auto& [what, ticks] : t.marks) text += std::to_string(ticks) + " " + what + "\n";
  if (const auto file = environment_variable(L"BRIVAN_STARTUP_TRACE")) write_file(*file, text, false);
  t.wanted = false;
}

}  // namespace brivan
