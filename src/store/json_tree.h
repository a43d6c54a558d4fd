#pragma once
// A JSON tree that keeps what a plain DOM forgets: duplicate keys and where in
// the text every key and value was read, so errors can name a line and column.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brivan {

struct JsonNode;

struct JsonMember {
  std::string key;
  std::size_t key_begin = 0;  // byte offset of the key's opening quote
  std::unique_ptr<JsonNode> value;
};

struct JsonNode {
  enum class Kind { Null, Boolean, Unsigned, Signed, Float, String, Array, Object };
  JsonNode(Kind k, std::size_t at) : kind(k), begin(at) {}
  Kind kind;
  std::size_t begin = 0;  // byte offset near the start of the value
  bool boolean = false;
  std::uint64_t number = 0;
  std::string text;
  std::vector<JsonNode> items;
  std::vector<JsonMember> members;
};

// A tree is destroyed recursively, so a text nested deeper than this is refused
// before its tree could exhaust the stack. Settings need three levels.
inline constexpr std::size_t kMaxJsonDepth = 128;

struct JsonRead {
  std::optional<JsonNode> root;
  // Without a root: what is wrong and the byte offset where it was found.
  std::string error;
  std::size_t error_at = 0;
};

// Whether a member is built into the tree, given the keys from the root to it
// (array items add no key). The value of a member left out is read and checked
// but costs no memory, so a large value under a key nobody reads stays cheap.
using JsonKeptMember = std::function<bool(const std::vector<std::string_view>& keys)>;

// Reads one JSON value (no comments, no trailing commas), with every member or
// only those `kept` says. May throw std::bad_alloc.
JsonRead read_json_tree(std::string_view text, const JsonKeptMember& kept = {});

}  // namespace brivan
