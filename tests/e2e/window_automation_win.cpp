// The UI Automation of the end-to-end tests, where Wine has none: a COM server
// the tests register for UI Automation's class while they need it. It shows a
// window's child windows as elements and its static controls as Text elements,
// as Windows' own proxies show Win32 controls, so that Brivan.exe's watcher
// reads the stand-in's rows as it reads Zalo's list on Windows.
#include <unknwn.h>
#include <windows.h>

#include <string>

#include "fake_automation_win.h"

namespace {

using brivan::test::FakeAutomation;
using brivan::test::FakeNode;

constexpr IID kIUIAutomation = {0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};

std::string text_of(HWND window) {
  std::wstring wide(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  wide.resize(static_cast<std::size_t>(GetWindowTextW(window, wide.data(), static_cast<int>(wide.size()))));
  std::string out(wide.size() * 3, '\0');
  out.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                                          out.data(), static_cast<int>(out.size()), nullptr, nullptr)));
  return out;
}

// The window and its shown child windows, as elements.
FakeNode tree_of(HWND window) {
  FakeNode node;
  GetWindowRect(window, &node.rect);
  wchar_t class_name[32] = {};
  GetClassNameW(window, class_name, 32);
  node.text = lstrcmpiW(class_name, L"Static") == 0;
  if (node.text) node.name = text_of(window);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child)) node.children.push_back(tree_of(child));
  }
  return node;
}

IUnknown* automation() {
  static FakeAutomation* const fake = [] {
    auto* f = new FakeAutomation;
    f->window_tree = [](HWND window) {
      FakeNode root = tree_of(window);
      root.text = false;  // the window itself is no Text element, whatever its class
      return root;
    };
    return f;
  }();
  return reinterpret_cast<IUnknown*>(fake->get());
}

class Factory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    *out = riid == IID_IUnknown || riid == IID_IClassFactory ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (riid != kIUIAutomation && riid != IID_IUnknown) return E_NOINTERFACE;
    IUnknown* a = automation();
    a->AddRef();
    *out = a;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID, REFIID riid, void** out) {
  static Factory factory;
  return factory.QueryInterface(riid, out);
}

// The fake lives as long as the process: it is never unloaded.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() { return S_FALSE; }
