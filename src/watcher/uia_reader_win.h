#pragma once
// Reading one Zalo window's Text elements through UI Automation.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "watcher/rows.h"

struct IUIAutomation;

namespace brivan {

// The description a COM call left (or the system's message for the code), with the code.
std::string com_error_text(HRESULT hr);

struct ElementsRead {
  std::optional<std::vector<RawElement>> elements;  // nothing when the read failed
  std::string error;                                 // then: what went wrong
};

// Name and rectangle of every Text descendant, fetched in one cached call, or
// one by one when the cache cannot be built.
ElementsRead read_text_elements(IUIAutomation* automation, HWND window);

}  // namespace brivan
