#pragma once
// Reading one Zalo window's Text elements through UI Automation.
#include <windows.h>
#include <uiautomationclient.h>

#include <optional>
#include <string>
#include <vector>

#include "base/com_ptr_win.h"
#include "watcher/rows.h"

namespace brivan {

// The description a COM call left (or the system's message for the code), with the code.
std::string com_error_text(HRESULT hr);

struct ElementsRead {
  std::optional<std::vector<RawElement>> elements;  // nothing when the read failed
  std::string error;                                 // then: what went wrong
  HRESULT code = S_OK;                               // and its code
  // The elements themselves, one for each of `elements`, when they were asked for.
  std::vector<com_ptr<IUIAutomationElement>> objects;
};

// The window's own element; when there is none, the failure's code (0 for a
// success without it), for `com_error_text` to say.
std::optional<HRESULT> window_element(IUIAutomation* automation, HWND window,
                                      com_ptr<IUIAutomationElement>& element);

// Name and rectangle of every Text descendant of `from`, fetched in one cached
// call, or one by one when the cache cannot be built. Without `keep_objects` the
// cache holds the properties alone (no reference into Zalo's tree per element).
ElementsRead read_text_elements(IUIAutomation* automation, IUIAutomationElement* from, bool keep_objects);

// The conversation list of a read from the window's element: the nearest
// ancestor of a row that holds every row and is smaller than the window; none
// when there is no such element.
com_ptr<IUIAutomationElement> find_list_element(IUIAutomation* automation, const ElementsRead& read,
                                                const WindowGeometry& window);

}  // namespace brivan
