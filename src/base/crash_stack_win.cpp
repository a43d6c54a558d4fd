#include "base/crash_stack_win.h"

#include <windows.h>

namespace brivan {

void keep_stack_for_crashes() {
  ULONG kept = 64 * 1024;  // what the handler needs to start the process that writes the dump
  SetThreadStackGuarantee(&kept);
}

}  // namespace brivan
