/*
 * Reads a window's accessibility tree over COM, as an outside reader would. client_object gets the
 * root from the window, accessible_children lists what lies below an object, and the three readers
 * ask an object about one child number. A child listed by number is read through its parent; one
 * with an object of its own is read through that object with number 0. Failures come back as null,
 * an empty list or a fixed value.
 */
#include "harness/accessible_reader_win.h"

#include "base/wide_win.h"

namespace brivan::test {

VARIANT child_id(long id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

com_ptr<IAccessible> client_object(HWND window) {
  com_ptr<IAccessible> object;
  DWORD_PTR handed = 0;
  if (SendMessageTimeoutW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT), SMTO_ABORTIFHUNG, 5000,
                          &handed) &&
      handed) {
    // ObjectFromLresult uses up the reference behind the answer, so it is called once per answer.
    ObjectFromLresult(static_cast<LRESULT>(handed), __uuidof(IAccessible), 0, object.put_void());
  }
  return object;
}

std::vector<AccessibleChild> accessible_children(IAccessible* parent) {
  long count = 0;
  com_ptr<IEnumVARIANT> list;
  if (FAILED(parent->get_accChildCount(&count)) || count <= 0 ||
      FAILED(parent->QueryInterface(__uuidof(IEnumVARIANT), list.put_void())) || FAILED(list->Reset())) {
    return {};
  }
  std::vector<VARIANT> got(static_cast<std::size_t>(count));
  ULONG fetched = 0;
  if (FAILED(list->Next(static_cast<ULONG>(count), got.data(), &fetched))) return {};
  std::vector<AccessibleChild> children;
  for (ULONG i = 0; i < fetched; ++i) {
    AccessibleChild child;
    if (got[i].vt == VT_I4) child.id = got[i].lVal;
    if (got[i].vt == VT_DISPATCH && got[i].pdispVal) {
      got[i].pdispVal->QueryInterface(__uuidof(IAccessible), child.object.put_void());
    }
    // Drops the enumerator's reference; the child keeps its own from QueryInterface.
    VariantClear(&got[i]);
    children.push_back(std::move(child));
  }
  return children;
}

std::string accessible_name(IAccessible* object, long id) {
  BSTR name = nullptr;
  // S_FALSE means there is no name, so SUCCEEDED would be too lax here.
  if (object->get_accName(child_id(id), &name) != S_OK) return "(none)";
  std::string text = from_wide(name);
  SysFreeString(name);
  return text;
}

long accessible_role(IAccessible* object, long id) {
  VARIANT role;
  return object->get_accRole(child_id(id), &role) == S_OK && role.vt == VT_I4 ? role.lVal : -1;
}

long accessible_state(IAccessible* object, long id) {
  VARIANT state;
  return object->get_accState(child_id(id), &state) == S_OK && state.vt == VT_I4 ? state.lVal : -1;
}

}  // namespace brivan::test
