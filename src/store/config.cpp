#include "store/config.h"

#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

namespace brivan {
namespace {

using json = nlohmann::json;

// ---------------------------------------------------------------------------
// A JSON tree that keeps what a plain DOM forgets: duplicate keys and where in
// the text every key and value was read, so errors can name a line and column.

struct Node;

struct Member {
  std::string key;
  std::size_t key_begin = 0;  // byte offset of the key's opening quote
  std::unique_ptr<Node> value;
};

struct Node {
  enum class Kind { Null, Boolean, Unsigned, Signed, Float, String, Array, Object };
  Node(Kind k, std::size_t at) : kind(k), begin(at) {}
  Kind kind;
  std::size_t begin = 0;  // byte offset near the start of the value
  bool boolean = false;
  std::uint64_t number = 0;
  std::string text;
  std::vector<Node> items;
  std::vector<Member> members;
};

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
  TreeBuilder(std::string_view text, const std::size_t& consumed) : text_(text), consumed_(consumed) {}

  bool null() override { return add(Node{Node::Kind::Null, consumed_}); }
  bool boolean(bool value) override {
    Node n{Node::Kind::Boolean, consumed_};
    n.boolean = value;
    return add(std::move(n));
  }
  bool number_integer(number_integer_t) override { return add(Node{Node::Kind::Signed, consumed_}); }
  bool number_unsigned(number_unsigned_t value) override {
    Node n{Node::Kind::Unsigned, consumed_};
    n.number = value;
    return add(std::move(n));
  }
  bool number_float(number_float_t, const string_t&) override { return add(Node{Node::Kind::Float, consumed_}); }
  bool string(string_t& value) override {
    Node n{Node::Kind::String, string_token_begin(text_, consumed_)};
    n.text = std::move(value);
    return add(std::move(n));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override {
    open_.push_back(Node{Node::Kind::Object, consumed_ - 1});
    return true;
  }
  bool key(string_t& value) override {
    open_.back().members.push_back(Member{std::move(value), string_token_begin(text_, consumed_), nullptr});
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    open_.push_back(Node{Node::Kind::Array, consumed_ - 1});
    return true;
  }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    error_position_ = position == 0 ? 0 : position - 1;
    return false;
  }

  std::optional<Node>& root() { return root_; }
  std::size_t error_position() const { return error_position_; }

 private:
  bool add(Node n) {
    if (open_.empty()) {
      root_ = std::move(n);
    } else if (open_.back().kind == Node::Kind::Object) {
      open_.back().members.back().value = std::make_unique<Node>(std::move(n));
    } else {
      open_.back().items.push_back(std::move(n));
    }
    return true;
  }
  bool close() {
    Node done = std::move(open_.back());
    open_.pop_back();
    return add(std::move(done));
  }

  std::string_view text_;
  const std::size_t& consumed_;
  std::vector<Node> open_;
  std::optional<Node> root_;
  std::size_t error_position_ = 0;
};

// ---------------------------------------------------------------------------
// From the tree to Config, with the strict rules of the file.

// What is wrong, and where once known. A leaf reader knows only the what; the
// record around it adds the key's place.
struct Problem {
  explicit Problem(std::string w, std::optional<std::size_t> a = std::nullopt) : what(std::move(w)), at(a) {}
  std::string what;
  std::optional<std::size_t> at;
};
using Check = std::optional<Problem>;

Check read(const Node& n, bool& out) {
  if (n.kind != Node::Kind::Boolean) return Problem{"phải là true hoặc false"};
  out = n.boolean;
  return std::nullopt;
}
Check read(const Node& n, std::string& out) {
  if (n.kind != Node::Kind::String) return Problem{"phải là một chuỗi"};
  out = n.text;
  return std::nullopt;
}
Check read(const Node& n, std::optional<std::string>& out) {
  if (n.kind == Node::Kind::Null) {
    out.reset();
    return std::nullopt;
  }
  if (n.kind != Node::Kind::String) return Problem{"phải là một chuỗi hoặc null"};
  out = n.text;
  return std::nullopt;
}
Check read(const Node& n, std::uint64_t& out) {
  // Negative numbers, fractions, exponents and values beyond 64 bits all arrive
  // as other kinds.
  if (n.kind != Node::Kind::Unsigned) return Problem{"phải là số nguyên không âm"};
  out = n.number;
  return std::nullopt;
}

// Walks the fields of a record given as an object (any order, unknown keys
// skipped, duplicates refused) or as an array (declared order, trailing fields
// left out). `set` is called with the field's index and value.
template <std::size_t N, class Set>
Check read_fields(const Node& node, const char* const (&keys)[N], std::size_t required, const char* record, Set set) {
  const auto placed = [](Problem p, std::size_t at, const std::string& key) {
    if (!p.at) p = Problem{"\"" + key + "\" " + p.what, at};
    return p;
  };
  bool seen[N] = {};
  if (node.kind == Node::Kind::Object) {
    for (const Member& m : node.members) {
      std::size_t index = N;
      for (std::size_t i = 0; i < N; ++i) {
        if (m.key == keys[i]) index = i;
      }
      if (index == N) continue;
      if (seen[index]) return Problem{"khóa \"" + m.key + "\" xuất hiện hai lần", m.key_begin};
      seen[index] = true;
      if (Check p = set(index, *m.value)) return placed(*p, m.key_begin, m.key);
    }
  } else if (node.kind == Node::Kind::Array) {
    if (node.items.size() > N) {
      return Problem{std::string(record) + " dạng mảng có hơn " + std::to_string(N) + " phần tử", node.begin};
    }
    for (std::size_t i = 0; i < node.items.size(); ++i) {
      seen[i] = true;
      if (Check p = set(i, node.items[i])) return placed(*p, node.items[i].begin, keys[i]);
    }
  } else {
    return Problem{std::string(record) + " phải là một đối tượng JSON", node.begin};
  }
  for (std::size_t i = 0; i < required; ++i) {
    if (!seen[i]) return Problem{std::string(record) + " thiếu \"" + keys[i] + "\"", node.begin};
  }
  return std::nullopt;
}

Check read(const Node& n, Account& a) {
  static const char* const keys[] = {"id", "name", "color", "autostart", "muted"};
  return read_fields(n, keys, 2, "tài khoản", [&](std::size_t i, const Node& v) -> Check {
    switch (i) {
      case 0: return read(v, a.id);
      case 1: return read(v, a.name);
      case 2: return read(v, a.color);
      case 3: return read(v, a.autostart);
      default: return read(v, a.muted);
    }
  });
}

Check read(const Node& n, std::vector<Account>& out) {
  if (n.kind != Node::Kind::Array) return Problem{"phải là một mảng"};
  out.clear();
  for (const Node& item : n.items) {
    if (item.kind != Node::Kind::Object && item.kind != Node::Kind::Array) {
      return Problem{"tài khoản phải là một đối tượng JSON", item.begin};
    }
    Account a;
    if (Check p = read(item, a)) return p;
    out.push_back(std::move(a));
  }
  return std::nullopt;
}

Check read(const Node& n, Config& c) {
  static const char* const keys[] = {"accounts",     "zalo_path",     "embed",           "selected",         "notify",
                                     "hide_content", "close_to_tray", "tray_hint_shown", "sidebar_collapsed"};
  return read_fields(n, keys, 0, "cấu hình", [&](std::size_t i, const Node& v) -> Check {
    switch (i) {
      case 0: return read(v, c.accounts);
      case 1: return read(v, c.zalo_path);
      case 2: return read(v, c.embed);
      case 3: return read(v, c.selected);
      case 4: return read(v, c.notify);
      case 5: return read(v, c.hide_content);
      case 6: return read(v, c.close_to_tray);
      case 7: return read(v, c.tray_hint_shown);
      default: return read(v, c.sidebar_collapsed);
    }
  });
}

// "dòng L, cột C: what", the column counted in characters from 1.
std::string located(std::string_view text, std::size_t offset, const std::string& what) {
  offset = std::min(offset, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "dòng " + std::to_string(line) + ", cột " + std::to_string(column) + ": " + what;
}

}  // namespace

ConfigParse parse_config(std::string_view text) {
  // The JSON reader would skip a byte-order mark; the file format does not allow one.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    return {std::nullopt, located(text, 0, "tệp bắt đầu bằng dấu BOM, không phải JSON thuần")};
  }
  std::size_t consumed = 0;
  TreeBuilder builder(text, consumed);
  const bool ok = json::sax_parse(CountingIterator(text.data(), &consumed),
                                  CountingIterator(text.data() + text.size(), &consumed), &builder);
  if (!ok || !builder.root()) {
    const std::size_t at = builder.error_position();
    const char* what = text.find_first_not_of(" \t\r\n") == std::string_view::npos ? "tệp rỗng, không có giá trị JSON"
                       : at >= text.size()                                         ? "JSON kết thúc giữa chừng"
                                                                                   : "JSON sai cú pháp";
    return {std::nullopt, located(text, at, what)};
  }
  Config config;
  if (Check p = read(*builder.root(), config)) return {std::nullopt, located(text, p->at.value_or(0), p->what)};
  return {std::move(config), {}};
}

std::string serialize_config(const Config& config) {
  using ordered = nlohmann::ordered_json;
  ordered accounts = ordered::array();
  for (const Account& a : config.accounts) {
    ordered j;
    j["id"] = a.id;
    j["name"] = a.name;
    j["color"] = a.color;
    j["autostart"] = a.autostart;
    j["muted"] = a.muted;
    accounts.push_back(std::move(j));
  }
  const auto optional_text = [](const std::optional<std::string>& s) { return s ? ordered(*s) : ordered(nullptr); };
  ordered j;
  j["accounts"] = std::move(accounts);
  j["zalo_path"] = optional_text(config.zalo_path);
  j["embed"] = config.embed;
  j["selected"] = optional_text(config.selected);
  j["notify"] = config.notify;
  j["hide_content"] = config.hide_content;
  j["close_to_tray"] = config.close_to_tray;
  j["tray_hint_shown"] = config.tray_hint_shown;
  j["sidebar_collapsed"] = config.sidebar_collapsed;
  // Texts inside the program are UTF-8 already; a stray bad byte must not lose the save.
  return j.dump(2, ' ', false, ordered::error_handler_t::replace);
}

}  // namespace brivan
