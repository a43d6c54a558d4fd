/*
 * Ties a Windows handle to a scope: the template holds the raw value and decides when to close it,
 * while a traits type supplies the handle type, the value that means "none" and the closing call.
 * Closing goes through reset(), which the destructor, move assignment and put() share, so a handle
 * is closed once and the "none" value never. Ownership can only move between wrappers of the same
 * traits, as there is no way to release a handle unclosed.
 */
#pragma once
// One owner for every Windows handle: a move-only wrapper that closes it. Shaped
// after wil's unique_any: unique_handle treats null as invalid (job objects,
// processes, mutexes), unique_hfile treats INVALID_HANDLE_VALUE as invalid (files).
#include <windows.h>

#include <utility>

#include "base/bcrypt_win.h"

namespace brivan {

template <class Traits>
class unique_any {
 public:
  using pointer = typename Traits::pointer;

  unique_any() = default;
  explicit unique_any(pointer h) : h_(h) {}
  unique_any(const unique_any&) = delete;
  unique_any& operator=(const unique_any&) = delete;
  // The source is left invalid, so its destructor does not close the handle that has moved here.
  unique_any(unique_any&& other) noexcept : h_(std::exchange(other.h_, Traits::invalid())) {}
  unique_any& operator=(unique_any&& other) noexcept {
    if (this != &other) reset(std::exchange(other.h_, Traits::invalid()));
    return *this;
  }
  ~unique_any() { reset(); }

  // Takes ownership of h. It must not be the handle already held, which would be closed first and
  // then stored.
  void reset(pointer h = Traits::invalid()) {
    if (h_ != Traits::invalid()) Traits::close(h_);
    h_ = h;
  }
  // The handle is only lent: the caller must not close it, nor use it once this object has closed
  // it.
  pointer get() const { return h_; }
  // For out-parameters: the old handle is closed first.
  pointer* put() {
    // Without this, the callee's write through the pointer would overwrite the old handle and leak
    // it.
    reset();
    return &h_;
  }
  explicit operator bool() const { return h_ != Traits::invalid(); }

 private:
  pointer h_ = Traits::invalid();
};

// CreateFileW reports failure as INVALID_HANDLE_VALUE, which would count as valid here, so files
// need hfile_traits.
struct handle_traits {
  using pointer = HANDLE;
  static pointer invalid() { return nullptr; }
  static void close(pointer h) { ::CloseHandle(h); }
};
struct hfile_traits {
  using pointer = HANDLE;
  static pointer invalid() { return INVALID_HANDLE_VALUE; }
  static void close(pointer h) { ::CloseHandle(h); }
};
struct hkey_traits {
  using pointer = HKEY;
  static pointer invalid() { return nullptr; }
  static void close(pointer h) { ::RegCloseKey(h); }
};
// FreeLibrary gives back one reference, so the module may stay loaded for other holders.
struct hmodule_traits {
  using pointer = HMODULE;
  static pointer invalid() { return nullptr; }
  static void close(pointer h) { ::FreeLibrary(h); }
};
// For icons the program created itself; shared ones, as from LoadIcon, must not be destroyed.
struct hicon_traits {
  using pointer = HICON;
  static pointer invalid() { return nullptr; }
  static void close(pointer h) { ::DestroyIcon(h); }
};
// Search handles need FindClose; CloseHandle does not accept them.
struct hfind_traits {
  using pointer = HANDLE;
  static pointer invalid() { return INVALID_HANDLE_VALUE; }
  static void close(pointer h) { ::FindClose(h); }
};

// An object must be selected out of its device context before it is deleted here.
struct hgdiobj_traits {
  using pointer = HGDIOBJ;
  static pointer invalid() { return nullptr; }
  static void close(pointer h) { ::DeleteObject(h); }
};
struct hdc_traits {  // memory device contexts, from CreateCompatibleDC
  using pointer = HDC;
  static pointer invalid() { return nullptr; }
  static void close(pointer h) { ::DeleteDC(h); }
};

// Windows wants the hook removed on the thread that set it, so the owner must be destroyed or
// reset there.
struct hwineventhook_traits {
  using pointer = HWINEVENTHOOK;
  static pointer invalid() { return nullptr; }
  static void close(pointer h) { ::UnhookWinEvent(h); }
};

struct bcrypt_algorithm_traits {
  using pointer = BCRYPT_ALG_HANDLE;
  static pointer invalid() { return nullptr; }
  static void close(pointer h) { bcrypt().close_algorithm(h, 0); }  // made only when loaded
};
struct bcrypt_hash_traits {
  using pointer = BCRYPT_HASH_HANDLE;
  static pointer invalid() { return nullptr; }
  static void close(pointer h) { bcrypt().destroy_hash(h); }
};

using unique_handle = unique_any<handle_traits>;
using unique_hfile = unique_any<hfile_traits>;
using unique_hkey = unique_any<hkey_traits>;
using unique_hmodule = unique_any<hmodule_traits>;
using unique_hfind = unique_any<hfind_traits>;
using unique_hicon = unique_any<hicon_traits>;
using unique_hgdiobj = unique_any<hgdiobj_traits>;
using unique_hdc = unique_any<hdc_traits>;
using unique_hwineventhook = unique_any<hwineventhook_traits>;
using unique_bcrypt_algorithm = unique_any<bcrypt_algorithm_traits>;
using unique_bcrypt_hash = unique_any<bcrypt_hash_traits>;

}  // namespace brivan
