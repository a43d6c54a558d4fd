#include "watcher/uia_reader_win.h"

#include <oleauto.h>
#include <uiautomationclient.h>

#include "base/com_ptr_win.h"
#include "base/wide_win.h"
#include "watcher/error_text.h"

namespace brivan {
namespace {

constexpr PROPERTYID kControlTypeProperty = 30003;   // UIA_ControlTypePropertyId
constexpr PROPERTYID kNameProperty = 30005;          // UIA_NamePropertyId
constexpr PROPERTYID kBoundingRectProperty = 30001;  // UIA_BoundingRectanglePropertyId
constexpr CONTROLTYPEID kTextControlType = 50020;    // UIA_TextControlTypeId
constexpr HRESULT kTimeout = static_cast<HRESULT>(0x80131505);  // UIA_E_TIMEOUT

// How a call that should give an object went wrong: its code when it failed, 0
// when it reported success without the object; nothing when it gave it.
template <class T>
std::optional<HRESULT> failure(HRESULT hr, const com_ptr<T>& object) {
  if (FAILED(hr)) return hr;
  if (!object) return HRESULT(0);
  return std::nullopt;
}

// A failure that is passed over leaves its error object with the thread, where
// it would describe a later failure that has none of its own.
void forget_com_error() { SetErrorInfo(0, nullptr); }

// Unreadable names stay empty and unreadable rectangles absent; the row filter skips them.
RawElement read_element(IUIAutomationElement* element, bool cached) {
  RawElement e;
  BSTR name = nullptr;
  const HRESULT name_hr = cached ? element->get_CachedName(&name) : element->get_CurrentName(&name);
  if (SUCCEEDED(name_hr) && name) e.name = from_wide(name, SysStringLen(name));
  SysFreeString(name);
  RECT r{};
  const HRESULT rect_hr = cached ? element->get_CachedBoundingRectangle(&r) : element->get_CurrentBoundingRectangle(&r);
  if (FAILED(name_hr) || FAILED(rect_hr)) forget_com_error();
  if (SUCCEEDED(rect_hr)) {
    e.has_rect = true;
    e.left = r.left;
    e.top = r.top;
    e.right = r.right;
    e.bottom = r.bottom;
  }
  return e;
}

}  // namespace

std::string com_error_text(HRESULT hr) {
  std::string message;
  com_ptr<IErrorInfo> info;
  if (GetErrorInfo(0, info.put()) == S_OK && info) {
    BSTR description = nullptr;
    if (SUCCEEDED(info->GetDescription(&description)) && description) {
      message = from_wide(description, SysStringLen(description));
    }
    SysFreeString(description);
  }
  if (message.empty() && hr != 0) {
    wchar_t* text = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n) message = from_wide(text, n);
    LocalFree(text);
  }
  return error_text(message, static_cast<std::uint32_t>(hr));
}

std::optional<HRESULT> window_element(IUIAutomation* automation, HWND window,
                                      com_ptr<IUIAutomationElement>& element) {
  forget_com_error();
  return failure(automation->ElementFromHandle(window, element.put()), element);
}

ElementsRead read_text_elements(IUIAutomation* automation, IUIAutomationElement* from, bool keep_objects) {
  const auto fail = [](HRESULT hr) { return ElementsRead{std::nullopt, com_error_text(hr), hr, {}}; };
  forget_com_error();

  VARIANT text_type;
  VariantInit(&text_type);
  text_type.vt = VT_I4;
  text_type.lVal = kTextControlType;
  com_ptr<IUIAutomationCondition> condition;
  const auto no_condition =
      failure(automation->CreatePropertyCondition(kControlTypeProperty, text_type, condition.put()), condition);
  VariantClear(&text_type);
  if (no_condition) return fail(*no_condition);
  com_ptr<IUIAutomationCacheRequest> cache;
  if (auto f = failure(automation->CreateCacheRequest(cache.put()), cache)) return fail(*f);
  HRESULT hr = S_OK;
  if (hr = cache->AddProperty(kNameProperty); FAILED(hr)) return fail(hr);
  if (hr = cache->AddProperty(kBoundingRectProperty); FAILED(hr)) return fail(hr);
  if (!keep_objects) {
    if (hr = cache->put_AutomationElementMode(AutomationElementMode_None); FAILED(hr)) return fail(hr);
  }

  // Names and rectangles come with the search itself; reading them one by one is
  // the fallback, but not after a time-out: a Zalo that did not answer is not
  // asked again in the same read.
  com_ptr<IUIAutomationElementArray> found;
  hr = from->FindAllBuildCache(TreeScope_Descendants, condition.get(), cache.get(), found.put());
  if (hr == kTimeout) return fail(hr);
  const bool cached = SUCCEEDED(hr) && found;
  if (!cached) {
    forget_com_error();
    if (auto f = failure(from->FindAll(TreeScope_Descendants, condition.get(), found.put()), found)) return fail(*f);
  }
  int length = 0;
  if (hr = found->get_Length(&length); FAILED(hr)) return fail(hr);
  ElementsRead read{std::vector<RawElement>{}, {}, S_OK, {}};
  for (int i = 0; i < length; ++i) {
    com_ptr<IUIAutomationElement> element;
    if (auto f = failure(found->GetElement(i, element.put()), element)) return fail(*f);
    read.elements->push_back(read_element(element.get(), cached));
    if (keep_objects) read.objects.push_back(std::move(element));
  }
  return read;
}

com_ptr<IUIAutomationElement> find_list_element(IUIAutomation* automation, const ElementsRead& read,
                                                const WindowGeometry& window) {
  if (!read.elements || read.objects.size() != read.elements->size()) return {};
  const std::vector<std::size_t> accepted = accepted_indices(*read.elements, window);
  if (accepted.empty()) return {};
  std::vector<RawElement> rows;
  for (std::size_t i : accepted) rows.push_back((*read.elements)[i]);

  com_ptr<IUIAutomationTreeWalker> walker;
  if (failure(automation->get_ControlViewWalker(walker.put()), walker)) {
    forget_com_error();
    return {};
  }
  // Up from the first row, as far as the first element as large as the window.
  std::vector<com_ptr<IUIAutomationElement>> chain;
  std::vector<RawElement> rects;
  IUIAutomationElement* at = read.objects[accepted.front()].get();
  for (int depth = 0; depth < 64; ++depth) {
    com_ptr<IUIAutomationElement> parent;
    RECT r{};
    if (failure(walker->GetParentElement(at, parent.put()), parent) ||
        FAILED(parent->get_CurrentBoundingRectangle(&r)) ||
        (r.left <= window.left && r.top <= window.top && r.right >= window.right && r.bottom >= window.bottom)) {
      break;
    }
    rects.push_back({{}, true, r.left, r.top, r.right, r.bottom});
    at = parent.get();
    chain.push_back(std::move(parent));
  }
  forget_com_error();
  const std::optional<std::size_t> list = enclosing_ancestor(rects, rows);
  return list ? std::move(chain[*list]) : com_ptr<IUIAutomationElement>{};
}

}  // namespace brivan
