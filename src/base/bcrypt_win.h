#pragma once
// The hashing functions of bcrypt.dll, loaded when a move first hashes a file:
// imported, the library and the cryptography it brings (GnuTLS under Wine) would
// load at every start for a move most starts never make.
#include <windows.h>

#include <bcrypt.h>

#include <type_traits>

#include "base/system_library_win.h"

namespace brivan {

struct BcryptFunctions {
  decltype(BCryptOpenAlgorithmProvider)* open_algorithm;
  decltype(BCryptCloseAlgorithmProvider)* close_algorithm;
  decltype(BCryptCreateHash)* create_hash;
  decltype(BCryptHashData)* hash_data;
  decltype(BCryptFinishHash)* finish_hash;
  decltype(BCryptDestroyHash)* destroy_hash;

  bool complete() const {
    return open_algorithm && close_algorithm && create_hash && hash_data && finish_hash && destroy_hash;
  }
};

// Every member set, or every member null when the library lacks one.
inline const BcryptFunctions& bcrypt() {
  static const BcryptFunctions functions = [] {
    const auto get = [](auto& member, const char* name) {
      member = system_function<std::remove_pointer_t<std::remove_reference_t<decltype(member)>>>(L"bcrypt.dll", name);
    };
    BcryptFunctions f{};
    get(f.open_algorithm, "BCryptOpenAlgorithmProvider");
    get(f.close_algorithm, "BCryptCloseAlgorithmProvider");
    get(f.create_hash, "BCryptCreateHash");
    get(f.hash_data, "BCryptHashData");
    get(f.finish_hash, "BCryptFinishHash");
    get(f.destroy_hash, "BCryptDestroyHash");
    return f.complete() ? f : BcryptFunctions{};
  }();
  return functions;
}

}  // namespace brivan
