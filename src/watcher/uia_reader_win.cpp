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

// A call that reports success without an object counts as a failure with code 0.
template <class T>
HRESULT check_object(HRESULT hr, const com_ptr<T>& object) {
  return FAILED(hr) ? hr : object ? S_OK : HRESULT(0);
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

ElementsRead read_text_elements(IUIAutomation* automation, HWND window) {
  const auto fail = [](HRESULT hr) { return ElementsRead{std::nullopt, com_error_text(hr)}; };
  forget_com_error();
  com_ptr<IUIAutomationElement> root;
  if (HRESULT hr = check_object(automation->ElementFromHandle(window, root.put()), root); hr != S_OK) return fail(hr);

  VARIANT text_type;
  VariantInit(&text_type);
  text_type.vt = VT_I4;
  text_type.lVal = kTextControlType;
  com_ptr<IUIAutomationCondition> condition;
  HRESULT hr =
      check_object(automation->CreatePropertyCondition(kControlTypeProperty, text_type, condition.put()), condition);
  VariantClear(&text_type);
  if (hr != S_OK) return fail(hr);
  com_ptr<IUIAutomationCacheRequest> cache;
  if (hr = check_object(automation->CreateCacheRequest(cache.put()), cache); hr != S_OK) return fail(hr);
  if (hr = cache->AddProperty(kNameProperty); FAILED(hr)) return fail(hr);
  if (hr = cache->AddProperty(kBoundingRectProperty); FAILED(hr)) return fail(hr);

  // Names and rectangles come with the search itself; reading them one by one is the fallback.
  com_ptr<IUIAutomationElementArray> found;
  bool cached =
      SUCCEEDED(root->FindAllBuildCache(TreeScope_Descendants, condition.get(), cache.get(), found.put())) && found;
  if (!cached) {
    forget_com_error();
    if (hr = check_object(root->FindAll(TreeScope_Descendants, condition.get(), found.put()), found); hr != S_OK) {
      return fail(hr);
    }
  }
  int length = 0;
  if (hr = found->get_Length(&length); FAILED(hr)) return fail(hr);
  std::vector<RawElement> elements;
  for (int i = 0; i < length; ++i) {
    com_ptr<IUIAutomationElement> element;
    if (hr = check_object(found->GetElement(i, element.put()), element); hr != S_OK) return fail(hr);
    elements.push_back(read_element(element.get(), cached));
  }
  return {std::move(elements), {}};
}

}  // namespace brivan
