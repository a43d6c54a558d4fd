#pragma once
// Functions of system libraries that Brivan needs only now and then. A library
// imported by the program is loaded, with everything it loads, before Brivan's
// first line runs: the common controls and the old file dialog (which brings the
// printing libraries) cost every start tens of milliseconds that way, for a
// tooltip made after the first paint and a dialog most starts never open. They
// are loaded when first used instead, from System32 only (the manifest's
// side-by-side common controls still take precedence), and stay loaded.
#include <windows.h>

namespace brivan {

// The function, or null when the library or the function is missing.
template <class Function>
Function* system_function(const wchar_t* library, const char* name) {
  HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) return nullptr;
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace brivan
