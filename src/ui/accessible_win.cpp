/*
 * Answers screen readers' questions about a painted window through COM. WM_GETOBJECT leads to an
 * Accessible for the client area, which in turn makes a second kind of Accessible for the list;
 * rows and other things get no object and are answered for by number. Nearly every answer fetches
 * a new tree from the shared source, finds the node there and copies out what is needed before the
 * tree goes. Objects share no state except the source, and a tree that can't be read gives E_FAIL.
 */
#include "ui/accessible_win.h"

#include <optional>
#include <vector>

#include "base/system_library_win.h"
#include "base/wide_win.h"

namespace brivan {
namespace {

// The window's own part (the client area, or the accounts' list) is CHILDID_SELF;
// everything else is a simple element named by its number.
class Accessible final : public IAccessible, public IEnumVARIANT {
 public:
  // Decides what CHILDID_SELF means and which nodes count as children: the rows for List, the list
  // and the other things for Client.
  enum class Part { Client, List };
  Accessible(HWND window, Part part, std::shared_ptr<AccessibleSource> source)
      : window_(window), part_(part), source_(std::move(source)) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Both bases bring their own IUnknown, so a plain cast would be ambiguous. IUnknown is
    // answered with the IAccessible pointer whichever interface is asked, because COM compares
    // that pointer to tell whether two references are the same object.
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
    } else if (riid == __uuidof(IEnumVARIANT)) {
      *out = static_cast<IEnumVARIANT*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local because refs_ is gone once the object has deleted itself.
    const ULONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: readers use the interface's methods, not late binding.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // Zero tells callers that there is no type information, in keeping with the refusals below.
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    // The list's parent is a new client object rather than a stored one, so parent and child never
    // hold references to each other. Its first reference belongs to the caller.
    if (part_ == Part::List) {
      *parent = new Accessible(window_, Part::Client, source_);
      return S_OK;
    }
    // The window's frame, as Windows describes it.
    static const auto from_window =
        system_function<decltype(AccessibleObjectFromWindow)>(L"oleacc.dll", "AccessibleObjectFromWindow");
    // When the library or the function can't be had, or the call fails, the answer is S_FALSE with
    // a null parent, which means no parent and not an error.
    if (from_window && SUCCEEDED(from_window(window_, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                             reinterpret_cast<void**>(parent)))) {
      return S_OK;
    }
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (!count) return E_POINTER;
    const auto t = tree();
    if (!t) return E_FAIL;
    *count = static_cast<long>(children(*t).size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    const auto t = tree();
    if (!t) return E_FAIL;
    // The number is looked up in the tree of this moment, so one that a reader remembers from a
    // removed row is refused.
    if (child.vt != VT_I4 || !t->find(child.lVal)) return E_INVALIDARG;
    // Only the client object hands out the list. The list object asked for the same number falls
    // through to S_FALSE, or it would return itself as its own child.
    if (child.lVal == kAccessibleListId && part_ == Part::Client) {
      *out = new Accessible(window_, Part::List, source_);
      return S_OK;
    }
    return S_FALSE;  // a simple element: its parent answers for it
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    return text_of(child, out, [](const AccessibleNode& n) { return n.name; });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
    return text_of(child, out, [](const AccessibleNode& n) { return n.value; });
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* out) override { return none(out); }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* out) override { return none(out); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (topic) *topic = 0;
    return none(file);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* out) override { return none(out); }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
    // The verb a reader speaks for the default action. Other roles give an empty string, which
    // text_of turns into S_FALSE.
    return text_of(child, out, [](const AccessibleNode& n) {
      return n.role == AccessibleRole::ListItem ? std::string("Chọn")
             : n.role == AccessibleRole::Button ? std::string("Bấm")
                                                : std::string();
    });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    // A null node is the client area itself; the list object gets its own list node and so answers
    // ROLE_SYSTEM_LIST.
    return with_node(child, out, [&](const AccessibleNode* n) {
      out->vt = VT_I4;
      out->lVal = !n                                    ? ROLE_SYSTEM_CLIENT
                  : n->role == AccessibleRole::List     ? ROLE_SYSTEM_LIST
                  : n->role == AccessibleRole::ListItem ? ROLE_SYSTEM_LISTITEM
                  : n->role == AccessibleRole::Button   ? ROLE_SYSTEM_PUSHBUTTON
                  : n->role == AccessibleRole::Text     ? ROLE_SYSTEM_STATICTEXT
                                                        : ROLE_SYSTEM_TEXT;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
    return with_node(child, out, [&](const AccessibleNode* n) {
      out->vt = VT_I4;
      // The client area has no node, so its focus comes from Windows. GetFocus sees only the
      // calling thread's windows, so this must run on the window's thread.
      out->lVal = n ? state_of(*n) : STATE_SYSTEM_FOCUSABLE | (GetFocus() == window_ ? STATE_SYSTEM_FOCUSED : 0);
    });
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    const auto t = tree();
    if (!t) return E_FAIL;
    // A row, or (the window's own object asked) a button Tab reached.
    for (const auto* nodes : {&t->rows, &t->others}) {
      // The list answers only for its rows; focus on a button is for the client object to report.
      if (part_ == Part::List && nodes == &t->others) continue;
      for (const AccessibleNode& n : *nodes) {
        if (n.focused) out->vt = VT_I4, out->lVal = n.id;
      }
    }
    return out->vt == VT_EMPTY ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    const auto t = tree();
    if (!t) return E_FAIL;
    for (const AccessibleNode& row : t->rows) {
      // Selection belongs to the list, so the client object leaves the variant empty and answers
      // S_FALSE.
      if (row.selected && part_ == Part::List) out->vt = VT_I4, out->lVal = row.id;
    }
    return out->vt == VT_EMPTY ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    const auto t = tree();
    if (!t) return E_FAIL;
    const AccessibleNode* n = child.vt == VT_I4 ? t->find(child.lVal) : nullptr;
    if (!n || n->role != AccessibleRole::ListItem) return E_INVALIDARG;
    // Taking the selection and taking the focus both come down to one call to select, even when
    // both flags are set.
    if (flags & (SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS)) source_->select(*n);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override {
    if (!x || !y || !w || !h) return E_POINTER;
    const auto t = tree();
    if (!t) return E_FAIL;
    // Rectangles are in client coordinates until the mapping at the end.
    RECT r{};
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
      const Rect& self = part_ == Part::List ? t->list.rect : Rect{};
      r = {self.left, self.top, self.right, self.bottom};
      // The client area has no rectangle in the tree, so the empty one is replaced with the
      // window's real size.
      if (part_ == Part::Client) GetClientRect(window_, &r);
    } else if (const AccessibleNode* n = child.vt == VT_I4 ? t->find(child.lVal) : nullptr) {
      r = {n->rect.left, n->rect.top, n->rect.right, n->rect.bottom};
    } else {
      return E_INVALIDARG;
    }
    // Maps both corners to the screen in one call, and the size is taken afterwards. With the
    // client area's origin at (300, 200), a node from (10, 20) to (110, 60) gives x 310, y 220,
    // width 100 and height 40.
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    *x = r.left, *y = r.top, *w = r.right - r.left, *h = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* out) override {
    if (out) VariantInit(out);
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long sx, long sy, VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    const auto t = tree();
    if (!t) return E_FAIL;
    // Readers ask in screen coordinates, while the tree's rectangles are relative to the client
    // area.
    POINT at{sx, sy};
    ScreenToClient(window_, &at);
    RECT client{};
    GetClientRect(window_, &client);
    // The variant is still empty here, which together with S_FALSE says that nothing of this
    // window is at the point.
    if (!PtInRect(&client, at)) return S_FALSE;
    out->vt = VT_I4;
    // The answer unless a child below is hit: the point is inside the object but on none of its
    // things.
    out->lVal = CHILDID_SELF;
    // Nodes that are scrolled away are skipped, since their rectangles may still cover a point
    // where something else is seen.
    const auto in = [&](const AccessibleNode& n) { return !n.offscreen && n.rect.contains(at.x, at.y); };
    if (part_ == Part::List) {
      for (const AccessibleNode& row : t->rows) {
        if (in(row)) out->lVal = row.id;
      }
    } else if (in(t->list)) {
      // The client object doesn't name the row itself. It hands over the list object, and the
      // reader asks that one about the same point.
      out->vt = VT_DISPATCH;
      out->pdispVal = new Accessible(window_, Part::List, source_);
    } else {
      for (const AccessibleNode& n : t->others) {
        if (in(n)) out->lVal = n.id;
      }
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    const auto t = tree();
    if (!t) return E_FAIL;
    const AccessibleNode* n = child.vt == VT_I4 ? t->find(child.lVal) : nullptr;
    // The object itself is a valid child without an action, so it gets a different error from a
    // number that names nothing.
    if (!n) return child.vt == VT_I4 && child.lVal == CHILDID_SELF ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    if (!n->action) return DISP_E_MEMBERNOTFOUND;
    source_->act(*n);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  // IEnumVARIANT: the children, which are not numbered 1 to n.
  HRESULT STDMETHODCALLTYPE Next(ULONG wanted, VARIANT* out, ULONG* fetched) override {
    // Only the position is kept between calls, and the children are listed anew each time. If rows
    // come or go in between, the same position may name a different child.
    if (!out) return E_POINTER;
    const auto t = tree();
    if (!t) return E_FAIL;
    const std::vector<long> ids = children(*t);
    ULONG n = 0;
    // With 4 children and next_ at 3, asking for 3 fills one variant, reports 1 and returns
    // S_FALSE. Variants past that count are left as they were.
    for (; n < wanted && next_ < ids.size(); ++n, ++next_) out[n] = child_variant(ids[next_]);
    if (fetched) *fetched = n;
    return n == wanted ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    next_ += count;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
    if (!out) return E_POINTER;
    auto* copy = new Accessible(window_, part_, source_);
    // The copy goes on from the same place, and from then on the two positions move apart.
    copy->next_ = next_;
    *out = copy;
    return S_OK;
  }

 private:
  // Private so that the object can live only on the heap and end only through Release.
  ~Accessible() = default;

  // Empty while the window can't be read; each caller must check before using it.
  std::optional<AccessibleTree> tree() const { return source_->tree(); }

  // Fixes the order and number of children for both the count and the enumeration, so the two
  // agree on the same tree. The client's list comes first, then the other things.
  std::vector<long> children(const AccessibleTree& t) const {
    std::vector<long> ids;
    if (part_ == Part::List) {
      for (const AccessibleNode& row : t.rows) ids.push_back(row.id);
      return ids;
    }
    ids.push_back(t.list.id);
    for (const AccessibleNode& n : t.others) ids.push_back(n.id);
    return ids;
  }

  // The list goes out as an object with a reference that the receiver must release, usually
  // through VariantClear. Everything else is just its number.
  VARIANT child_variant(long id) {
    VARIANT v;
    VariantInit(&v);
    if (id == kAccessibleListId && part_ == Part::Client) {
      v.vt = VT_DISPATCH;
      v.pdispVal = new Accessible(window_, Part::List, source_);
    } else {
      v.vt = VT_I4;
      v.lVal = id;
    }
    return v;
  }

  // The bits add up: a selected row with the keyboard on it is selectable, focusable, selected and
  // focused at once.
  static long state_of(const AccessibleNode& n) {
    long s = 0;
    if (n.role == AccessibleRole::ListItem) s |= STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    if (n.role == AccessibleRole::Text) s |= STATE_SYSTEM_READONLY;
    if (n.role == AccessibleRole::EditableText) s |= STATE_SYSTEM_FOCUSABLE;
    if (n.selected) s |= STATE_SYSTEM_SELECTED;
    if (n.focused) s |= STATE_SYSTEM_FOCUSED;
    // Both bits, as the node exists but can't be seen at the moment.
    if (n.offscreen) s |= STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE;
    return s;
  }

  // Runs `answer` with the node the child names (null: this object itself).
  template <class Answer>
  HRESULT with_node(VARIANT child, VARIANT* out, Answer answer) const {
    // The node points into the local tree, so the answer must take what it needs before this
    // returns and keep no pointer.
    if (!out) return E_POINTER;
    VariantInit(out);
    const auto t = tree();
    if (!t) return E_FAIL;
    if (child.vt != VT_I4) return E_INVALIDARG;
    // On the list object CHILDID_SELF is the list's node; on the client object it is null, which
    // each answer has to handle.
    const AccessibleNode* n =
        child.lVal == CHILDID_SELF ? (part_ == Part::List ? &t->list : nullptr) : t->find(child.lVal);
    if (child.lVal != CHILDID_SELF && !n) return E_INVALIDARG;
    answer(n);
    return S_OK;
  }

  // Shared by the name, the value and the default action. A text is chosen from the node and
  // converted into a BSTR that the caller frees. For the client object itself the window's title
  // is used whatever was asked, since there is no node to ask.
  template <class Text>
  HRESULT text_of(VARIANT child, BSTR* out, Text text) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Only there because with_node needs a variant to clear; nothing is read from it.
    VARIANT ignored;
    std::string said;
    const HRESULT found = with_node(child, &ignored, [&](const AccessibleNode* n) {
      if (n) said = text(*n);
      if (!n) said = window_text();
    });
    if (FAILED(found)) return found;
    // No text is S_FALSE with a null string, so readers can tell it from a failure.
    if (said.empty()) return S_FALSE;
    *out = SysAllocString(to_wide(said).c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  std::string window_text() const {
    wchar_t title[256] = {};
    // Holds 255 units and the terminator; a longer title is cut.
    GetWindowTextW(window_, title, 256);
    return from_wide(title);
  }

  static HRESULT none(BSTR* out) {
    if (out) *out = nullptr;
    return S_FALSE;
  }

  // Starts at 1 for whoever creates the object, so the places that hand out a new one don't call
  // AddRef.
  LONG refs_ = 1;
  HWND window_;
  Part part_;
  std::shared_ptr<AccessibleSource> source_;
  // Place of the next child to enumerate, counted from 0 and not a child's number.
  ULONG next_ = 0;
};

}  // namespace

com_ptr<IAccessible> make_accessible(HWND window, std::shared_ptr<AccessibleSource> source) {
  // The pointer is written straight in, so the com_ptr takes over the object's first reference and
  // releases it.
  com_ptr<IAccessible> object;
  *object.put() = new Accessible(window, Accessible::Part::Client, std::move(source));
  return object;
}

LRESULT answer_get_object(HWND window, WPARAM wparam, LPARAM lparam, std::shared_ptr<AccessibleSource> source) {
  // OBJID_CLIENT is negative and may arrive in a 64-bit LPARAM with or without its sign extended,
  // so only the low 32 bits are compared.
  if (static_cast<LONG>(lparam) == static_cast<LONG>(OBJID_CLIENT)) {
    static const auto lresult = system_function<decltype(LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
    // LresultFromObject holds its own reference for the reader, so the temporary com_ptr may let
    // go at the end of the line.
    if (lresult) return lresult(__uuidof(IAccessible), wparam, make_accessible(window, std::move(source)).get());
  }
  return DefWindowProcW(window, WM_GETOBJECT, wparam, lparam);
}

void announce_selection(HWND window, long id) {
  // The number must be one the tree uses, because a reader hearing the event asks the client
  // object for that child.
  NotifyWinEvent(EVENT_OBJECT_SELECTION, window, OBJID_CLIENT, id);
  if (GetFocus() == window) NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, id);
}

}  // namespace brivan
