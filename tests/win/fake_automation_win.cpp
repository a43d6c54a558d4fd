// The fake is written against the C form of the UI Automation interfaces: each
// object is a table of function pointers in which only the methods the glue uses
// are filled in; any other slot counts an unexpected call and fails. (On x64
// there is one calling convention, so plain lambdas fill the slots.)
#define CINTERFACE
#include "fake_automation_win.h"

#include <oleauto.h>
#include <uiautomationclient.h>

#include <functional>
#include <memory>
#include <utility>

namespace brivan::test {

// Scripted UI Automation objects laid out by hand as COM objects, all counting into one shared
// state. The automation object hands out elements, conditions, cache requests and tree walkers; an
// element's search gathers matching nodes into an array, and the array makes a new element for
// each one fetched. Elements point straight into the owner's tree, so a change to a node shows at
// the next call, but the tree's vectors must not be resized while such pointers are in use.
// Objects start with one reference and delete themselves at zero, which must happen before the
// owner goes away.
struct FakeAutomationState {
  FakeAutomation* owner = nullptr;
  int alive = 0;
  IUIAutomation* automation = nullptr;
};

namespace {

constexpr HRESULT kElementNotAvailable = static_cast<HRESULT>(0x80040201);  // UIA_E_ELEMENTNOTAVAILABLE
constexpr HRESULT kInvalidOperation = static_cast<HRESULT>(0x80131509);     // UIA_E_INVALIDOPERATION
constexpr PROPERTYID kControlTypeProperty = 30003;
constexpr CONTROLTYPEID kTextControlType = 50020;

// Every fake object begins with its interface's table, then what the fake keeps.
struct Object {
  // Must stay the first member: COM callers read the table pointer at the object's address, and
  // object_of and interface_of rely on the two addresses being equal.
  const void* vtbl;
  LONG refs;
  FakeAutomationState* state;
  // Deletes the object as its real type. A virtual destructor would put a hidden pointer ahead of
  // the table and break the layout.
  void (*destroy)(Object*);
};

// Elements and arrays hold the tree their nodes are in: the owner's root, or
// one drawn from a window for one ask.
using Tree = std::shared_ptr<const FakeNode>;
struct Element : Object {
  Tree tree;
  const FakeNode* node;
  // Copied from the array that produced the element; readable refuses the cached getters when it
  // is false.
  bool cached;  // came out of a search that built a cache
};
struct Array : Object {
  Tree tree;
  std::vector<const FakeNode*> nodes;
  bool cached;
};
struct Condition : Object {
  bool text_elements;  // "control type is Text", the only condition the fake serves
};
struct Plain : Object {};  // a cache request or a tree walker

template <class I>
Object* object_of(I* self) {
  return reinterpret_cast<Object*>(self);
}
// Nothing checks the type here, so the caller must know which struct stands behind the interface.
template <class T, class I>
T* as(I* self) {
  return static_cast<T*>(object_of(self));
}
template <class I, class T>
I* interface_of(T* object) {
  return reinterpret_cast<I*>(static_cast<Object*>(object));
}

template <class T>
T* make(FakeAutomationState* state, const void* vtbl) {
  // The braces zero the fields, so flags start false and pointers null until the caller fills
  // them.
  T* t = new T{};
  t->vtbl = vtbl;
  // This first reference belongs to whoever receives the object, so out parameters are filled
  // without a further AddRef.
  t->refs = 1;
  t->state = state;
  t->destroy = [](Object* o) { delete static_cast<T*>(o); };
  ++state->alive;
  return t;
}

// Takes only the object, whatever the slot's real arguments are: on x64 the caller cleans up the
// stack, so the extra ones are simply ignored.
HRESULT STDMETHODCALLTYPE unexpected(Object* self) {
  ++self->state->owner->unexpected_calls;
  return E_NOTIMPL;
}
template <class I>
HRESULT STDMETHODCALLTYPE query_interface(I*, REFIID, void** out) {
  *out = nullptr;
  return E_NOINTERFACE;
}
template <class I>
ULONG STDMETHODCALLTYPE add_ref(I* self) {
  return static_cast<ULONG>(++object_of(self)->refs);
}
template <class I>
ULONG STDMETHODCALLTYPE release(I* self) {
  Object* o = object_of(self);
  const LONG left = --o->refs;
  if (left == 0) {
    // The count goes down before destroy, because the state is reached through the object being
    // deleted.
    --o->state->alive;
    o->destroy(o);
  }
  return static_cast<ULONG>(left);
}

// A table whose every slot fails as unexpected, but for IUnknown's three.
template <class Vtbl, class I>
Vtbl base_table() {
  Vtbl v;
  void** slots = reinterpret_cast<void**>(&v);
  // Treats the table as a plain array of pointers and fills all of it, so no slot is left
  // uninitialised; the three IUnknown methods then replace their own slots.
  for (std::size_t i = 0; i < sizeof v / sizeof(void*); ++i) slots[i] = reinterpret_cast<void*>(&unexpected);
  v.QueryInterface = &query_interface<I>;
  v.AddRef = &add_ref<I>;
  v.Release = &release<I>;
  return v;
}

// Sets the calling thread's COM error object, as a failing method with a description would. An
// empty text returns early and leaves whatever error object the thread already had.
void leave_error(const std::wstring& description) {
  if (description.empty()) return;
  ICreateErrorInfo* create = nullptr;
  if (FAILED(CreateErrorInfo(&create)) || !create) return;
  create->lpVtbl->SetDescription(create, const_cast<LPOLESTR>(description.c_str()));
  IErrorInfo* info = nullptr;
  create->lpVtbl->QueryInterface(create, IID_IErrorInfo, reinterpret_cast<void**>(&info));
  SetErrorInfo(0, info);
  // SetErrorInfo keeps its own reference, so both local ones are dropped here.
  if (info) info->lpVtbl->Release(info);
  create->lpVtbl->Release(create);
}

std::wstring wide(const std::string& text) {
  // One wide character for each byte is always enough: a three-byte letter becomes one unit and a
  // four-byte character two. The call's result then trims the string, to nothing for empty text.
  std::wstring out(text.size(), L'\0');
  out.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                 static_cast<int>(out.size())));
  return out;
}

// Finds the parent by the child's address, not its contents, so equal nodes are told apart. The
// tree's root is nobody's child and gives null.
const FakeNode* parent_of(const FakeNode& from, const FakeNode* child) {
  for (const FakeNode& c : from.children) {
    if (&c == child) return &from;
    if (const FakeNode* p = parent_of(c, child)) return p;
  }
  return nullptr;
}

// Depth first, parents before children, without the starting node. A node that is not text is left
// out but its children are still visited, and gone nodes are listed like the others, to fail only
// when read.
void collect_text(const FakeNode& node, std::vector<const FakeNode*>& out) {
  for (const FakeNode& c : node.children) {
    if (c.text) out.push_back(&c);
    collect_text(c, out);
  }
}

// Elements.
const IUIAutomationElementVtbl& element_table();

IUIAutomationElement* new_element(FakeAutomationState* state, Tree tree, const FakeNode* node, bool cached) {
  Element* e = make<Element>(state, &element_table());
  e->tree = std::move(tree);
  e->node = node;
  e->cached = cached;
  return interface_of<IUIAutomationElement>(e);
}

const IUIAutomationElementArrayVtbl& array_table();

HRESULT search(IUIAutomationElement* self, IUIAutomationCondition* condition, bool cached,
               IUIAutomationElementArray** found) {
  *found = nullptr;
  Element* e = as<Element>(self);
  FakeAutomation& owner = *e->state->owner;
  ++owner.searches;
  if (owner.search_delay_ms) Sleep(owner.search_delay_ms);
  HRESULT result = cached ? owner.build_cache_result : owner.find_all_result;
  if (e->node->gone) result = kElementNotAvailable;
  if (FAILED(result)) {
    leave_error(cached ? owner.build_cache_error : owner.find_all_error);
    return result;
  }
  if (owner.searches_give_nothing) return S_OK;
  Array* a = make<Array>(e->state, &array_table());
  a->tree = e->tree;
  a->cached = cached;
  if (condition && as<Condition>(condition)->text_elements) collect_text(*e->node, a->nodes);
  *found = interface_of<IUIAutomationElementArray>(a);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE find_all(IUIAutomationElement* self, TreeScope, IUIAutomationCondition* condition,
                                   IUIAutomationElementArray** found) {
  return search(self, condition, false, found);
}
HRESULT STDMETHODCALLTYPE find_all_build_cache(IUIAutomationElement* self, TreeScope, IUIAutomationCondition* condition,
                                               IUIAutomationCacheRequest*, IUIAutomationElementArray** found) {
  return search(self, condition, true, found);
}

// A property of the element as it is now (`cached` false) or as its search cached it.
HRESULT readable(IUIAutomationElement* self, bool cached) {
  const Element* e = as<Element>(self);
  if (e->node->gone) return kElementNotAvailable;
  // A cached read needs an element from a cache-building search; for example, the window's element
  // from ElementFromHandle gets kInvalidOperation. Current reads work on both kinds.
  return cached && !e->cached ? kInvalidOperation : S_OK;
}
HRESULT name(IUIAutomationElement* self, BSTR* out, bool cached) {
  *out = nullptr;
  if (const HRESULT hr = readable(self, cached); FAILED(hr)) return hr;
  *out = SysAllocString(wide(as<Element>(self)->node->name).c_str());
  return S_OK;
}
HRESULT rect(IUIAutomationElement* self, RECT* out, bool cached) {
  if (const HRESULT hr = readable(self, cached); FAILED(hr)) return hr;
  *out = as<Element>(self)->node->rect;
  return S_OK;
}

const IUIAutomationElementVtbl& element_table() {
  static const IUIAutomationElementVtbl table = [] {
    auto v = base_table<IUIAutomationElementVtbl, IUIAutomationElement>();
    v.FindAll = &find_all;
    v.FindAllBuildCache = &find_all_build_cache;
    v.get_CurrentName = [](IUIAutomationElement* self, BSTR* out) { return name(self, out, false); };
    v.get_CachedName = [](IUIAutomationElement* self, BSTR* out) { return name(self, out, true); };
    v.get_CurrentBoundingRectangle = [](IUIAutomationElement* self, RECT* out) { return rect(self, out, false); };
    v.get_CachedBoundingRectangle = [](IUIAutomationElement* self, RECT* out) { return rect(self, out, true); };
    return v;
  }();
  return table;
}

// Arrays of found elements.
const IUIAutomationElementArrayVtbl& array_table() {
  static const IUIAutomationElementArrayVtbl table = [] {
    auto v = base_table<IUIAutomationElementArrayVtbl, IUIAutomationElementArray>();
    v.get_Length = [](IUIAutomationElementArray* self, int* length) {
      *length = static_cast<int>(as<Array>(self)->nodes.size());
      return S_OK;
    };
    v.GetElement = [](IUIAutomationElementArray* self, int index, IUIAutomationElement** element) {
      *element = nullptr;
      Array* a = as<Array>(self);
      if (index < 0 || index >= static_cast<int>(a->nodes.size())) return E_INVALIDARG;
      ++a->state->owner->elements_fetched;
      *element = new_element(a->state, a->tree, a->nodes[static_cast<std::size_t>(index)], a->cached);
      return S_OK;
    };
    return v;
  }();
  return table;
}

const IUIAutomationConditionVtbl& condition_table() {
  static const auto table = base_table<IUIAutomationConditionVtbl, IUIAutomationCondition>();
  return table;
}

const IUIAutomationCacheRequestVtbl& cache_table() {
  static const IUIAutomationCacheRequestVtbl table = [] {
    auto v = base_table<IUIAutomationCacheRequestVtbl, IUIAutomationCacheRequest>();
    v.AddProperty = [](IUIAutomationCacheRequest*, PROPERTYID) { return S_OK; };
    v.put_AutomationElementMode = [](IUIAutomationCacheRequest*, AutomationElementMode) { return S_OK; };
    return v;
  }();
  return table;
}

// The parent of an element as it is now; none above the window's element.
const IUIAutomationTreeWalkerVtbl& walker_table() {
  static const IUIAutomationTreeWalkerVtbl table = [] {
    auto v = base_table<IUIAutomationTreeWalkerVtbl, IUIAutomationTreeWalker>();
    v.GetParentElement = [](IUIAutomationTreeWalker* self, IUIAutomationElement* child, IUIAutomationElement** parent) {
      *parent = nullptr;
      const Element* e = as<Element>(child);
      if (e->node->gone) return kElementNotAvailable;
      FakeAutomationState* state = object_of(self)->state;
      const FakeNode* p = parent_of(*e->tree, e->node);
      if (!p) return S_OK;
      *parent = new_element(state, e->tree, p, false);
      return S_OK;
    };
    return v;
  }();
  return table;
}

const IUIAutomationVtbl& automation_table() {
  static const IUIAutomationVtbl table = [] {
    auto v = base_table<IUIAutomationVtbl, IUIAutomation>();
    v.ElementFromHandle = [](IUIAutomation* self, UIA_HWND window, IUIAutomationElement** element) {
      FakeAutomationState* state = object_of(self)->state;
      FakeAutomation& owner = *state->owner;
      // The owner's root is the owner's to change: held, never freed.
      Tree tree = owner.window_tree ? std::make_shared<const FakeNode>(owner.window_tree(static_cast<HWND>(window)))
                                    : Tree(Tree(), &owner.root);
      *element = new_element(state, tree, tree.get(), false);
      return S_OK;
    };
    v.CreatePropertyCondition = [](IUIAutomation* self, PROPERTYID id, VARIANT value,
                                   IUIAutomationCondition** condition) {
      Condition* c = make<Condition>(object_of(self)->state, &condition_table());
      c->text_elements = id == kControlTypeProperty && value.vt == VT_I4 && value.lVal == kTextControlType;
      *condition = interface_of<IUIAutomationCondition>(c);
      return S_OK;
    };
    v.CreateCacheRequest = [](IUIAutomation* self, IUIAutomationCacheRequest** request) {
      *request = interface_of<IUIAutomationCacheRequest>(make<Plain>(object_of(self)->state, &cache_table()));
      return S_OK;
    };
    const auto walker = [](IUIAutomation* self, IUIAutomationTreeWalker** walker) {
      *walker = interface_of<IUIAutomationTreeWalker>(make<Plain>(object_of(self)->state, &walker_table()));
      return S_OK;
    };
    v.get_RawViewWalker = walker;
    v.get_ControlViewWalker = walker;
    return v;
  }();
  return table;
}

}  // namespace

FakeAutomation::FakeAutomation() : state_(std::make_unique<FakeAutomationState>()) {
  state_->owner = this;
  // Needs the state to exist already, since make counts the object there: a new fake reports one
  // object alive and one reference.
  state_->automation = interface_of<IUIAutomation>(make<Plain>(state_.get(), &automation_table()));
}

// Drops the fake's own reference while the state still exists, as members are destroyed after this
// body.
FakeAutomation::~FakeAutomation() { state_->automation->lpVtbl->Release(state_->automation); }

IUIAutomation* FakeAutomation::get() { return state_->automation; }

int FakeAutomation::objects_alive() const { return state_->alive; }

// Includes the fake's own reference, so 1 means that nobody else holds the automation.
unsigned long FakeAutomation::automation_references() const {
  return static_cast<unsigned long>(object_of(state_->automation)->refs);
}

}  // namespace brivan::test
