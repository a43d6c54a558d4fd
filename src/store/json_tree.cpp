#include "store/json_tree.h"

#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

namespace brivan {
namespace {

using json = nlohmann::json;

// Counts the bytes the JSON reader has consumed, so a SAX callback knows where
// in the text it stands.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* p, std::size_t* consumed) : p_(p), consumed_(consumed) {}
  reference operator*() const { return *p_; }
  CountingIterator& operator++() {
    ++p_;
    ++*consumed_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator old = *this;
    ++*this;
    return old;
  }
  bool operator==(const CountingIterator& other) const { return p_ == other.p_; }
  bool operator!=(const CountingIterator& other) const { return p_ != other.p_; }

 private:
  const char* p_;
  std::size_t* consumed_;
};

// The offset of the opening quote of the string token that ends just before `end`.
std::size_t string_token_begin(std::string_view text, std::size_t end) {
  if (end == 0) return 0;
  std::size_t i = end - 1;  // the closing quote
  while (i > 0) {
    --i;
    if (text[i] != '"') continue;
    std::size_t slashes = 0;
    while (i >= slashes + 1 && text[i - slashes - 1] == '\\') ++slashes;
    if (slashes % 2 == 0) return i;
  }
  return 0;
}

class TreeBuilder : public nlohmann::json_sax<json> {
 public:
  TreeBuilder(std::string_view text, const std::size_t& consumed, const JsonKeptMember& kept)
      : text_(text), consumed_(consumed), kept_(kept) {}

  bool null() override { return add(JsonNode{JsonNode::Kind::Null, consumed_}); }
  bool boolean(bool value) override {
    JsonNode n{JsonNode::Kind::Boolean, consumed_};
    n.boolean = value;
    return add(std::move(n));
  }
  bool number_integer(number_integer_t) override { return add(JsonNode{JsonNode::Kind::Signed, consumed_}); }
  bool number_unsigned(number_unsigned_t value) override {
    JsonNode n{JsonNode::Kind::Unsigned, consumed_};
    n.number = value;
    return add(std::move(n));
  }
  bool number_float(number_float_t, const string_t&) override {
    return add(JsonNode{JsonNode::Kind::Float, consumed_});
  }
  bool string(string_t& value) override {
    JsonNode n{JsonNode::Kind::String, string_token_begin(text_, consumed_)};
    n.text = std::move(value);
    return add(std::move(n));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return open(JsonNode::Kind::Object); }
  bool key(string_t& value) override {
    if (skipped_depth_ > 0) return true;
    if (kept_ && !kept_(keys_to(value))) {
      skip_next_ = true;
      return true;
    }
    open_.back().members.push_back(JsonMember{std::move(value), string_token_begin(text_, consumed_), nullptr});
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(JsonNode::Kind::Array); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    error_position_ = position == 0 ? 0 : position - 1;
    return false;
  }

  std::optional<JsonNode>& root() { return root_; }
  std::size_t error_position() const { return error_position_; }
  bool too_deep() const { return too_deep_; }

 private:
  // The keys of the open objects down to a new member's `key`.
  std::vector<std::string_view> keys_to(std::string_view key) const {
    std::vector<std::string_view> keys;
    for (const JsonNode& n : open_) {
      if (n.kind == JsonNode::Kind::Object && &n != &open_.back()) keys.push_back(n.members.back().key);
    }
    keys.push_back(key);
    return keys;
  }
  bool open(JsonNode::Kind kind) {
    // Skipped levels count too: the limit is the text's, whatever is kept of it.
    if (open_.size() + skipped_depth_ >= kMaxJsonDepth) {
      too_deep_ = true;
      error_position_ = consumed_ - 1;
      return false;
    }
    if (skip_next_ || skipped_depth_ > 0) {
      skip_next_ = false;
      ++skipped_depth_;
      return true;
    }
    open_.push_back(JsonNode{kind, consumed_ - 1});
    return true;
  }
  bool add(JsonNode n) {
    if (skip_next_ || skipped_depth_ > 0) {
      skip_next_ = false;
      return true;
    }
    if (open_.empty()) {
      root_ = std::move(n);
    } else if (open_.back().kind == JsonNode::Kind::Object) {
      open_.back().members.back().value = std::make_unique<JsonNode>(std::move(n));
    } else {
      open_.back().items.push_back(std::move(n));
    }
    return true;
  }
  bool close() {
    if (skipped_depth_ > 0) {
      --skipped_depth_;
      return true;
    }
    JsonNode done = std::move(open_.back());
    open_.pop_back();
    return add(std::move(done));
  }

  std::string_view text_;
  const std::size_t& consumed_;
  const JsonKeptMember& kept_;
  // The next value is a left-out member's; the levels of one being read.
  bool skip_next_ = false;
  std::size_t skipped_depth_ = 0;
  std::vector<JsonNode> open_;
  std::optional<JsonNode> root_;
  std::size_t error_position_ = 0;
  bool too_deep_ = false;
};

}  // namespace

JsonRead read_json_tree(std::string_view text, const JsonKeptMember& kept) {
  std::size_t consumed = 0;
  TreeBuilder builder(text, consumed, kept);
  const bool ok = json::sax_parse(CountingIterator(text.data(), &consumed),
                                  CountingIterator(text.data() + text.size(), &consumed), &builder);
  if (ok && builder.root()) return {std::move(builder.root()), {}, 0};
  const std::size_t at = builder.error_position();
  if (builder.too_deep()) return {std::nullopt, "JSON lồng quá " + std::to_string(kMaxJsonDepth) + " tầng", at};
  const char* what = text.find_first_not_of(" \t\r\n") == std::string_view::npos ? "tệp rỗng, không có giá trị JSON"
                     : at >= text.size()                                         ? "JSON kết thúc giữa chừng"
                                                                                 : "JSON sai cú pháp";
  return {std::nullopt, what, at};
}

}  // namespace brivan
