#include "store/config.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

#include "store/json_tree.h"

namespace brivan {
namespace {

// From the tree to Config, with the strict rules of the file.

// What is wrong, and where once known. A leaf reader knows only the what; the
// record around it adds the key's place.
struct Problem {
  explicit Problem(std::string w, std::optional<std::size_t> a = std::nullopt) : what(std::move(w)), at(a) {}
  std::string what;
  std::optional<std::size_t> at;
};
using Check = std::optional<Problem>;

Check read(const JsonNode& n, bool& out) {
  if (n.kind != JsonNode::Kind::Boolean) return Problem{"phải là true hoặc false"};
  out = n.boolean;
  return std::nullopt;
}
Check read(const JsonNode& n, std::string& out) {
  if (n.kind != JsonNode::Kind::String) return Problem{"phải là một chuỗi"};
  out = n.text;
  return std::nullopt;
}
Check read(const JsonNode& n, std::optional<std::string>& out) {
  if (n.kind == JsonNode::Kind::Null) {
    out.reset();
    return std::nullopt;
  }
  if (n.kind != JsonNode::Kind::String) return Problem{"phải là một chuỗi hoặc null"};
  out = n.text;
  return std::nullopt;
}
Check read(const JsonNode& n, std::uint64_t& out) {
  // Negative numbers, fractions, exponents and values beyond 64 bits all arrive
  // as other kinds.
  if (n.kind != JsonNode::Kind::Unsigned) return Problem{"phải là số nguyên không âm"};
  out = n.number;
  return std::nullopt;
}

// Walks the fields of a record given as an object (any order, unknown keys
// skipped, duplicates refused) or as an array (declared order, trailing fields
// left out). `set` is called with the field's index and value.
template <std::size_t N, class Set>
Check read_fields(const JsonNode& node, const char* const (&keys)[N], std::size_t required, const char* record,
                  Set set) {
  const auto placed = [](Problem p, std::size_t at, const std::string& key) {
    if (!p.at) p = Problem{"\"" + key + "\" " + p.what, at};
    return p;
  };
  bool seen[N] = {};
  if (node.kind == JsonNode::Kind::Object) {
    for (const JsonMember& m : node.members) {
      std::size_t index = N;
      for (std::size_t i = 0; i < N; ++i) {
        if (m.key == keys[i]) index = i;
      }
      if (index == N) continue;
      if (seen[index]) return Problem{"khóa \"" + m.key + "\" xuất hiện hai lần", m.key_begin};
      seen[index] = true;
      if (Check p = set(index, *m.value)) return placed(*p, m.key_begin, m.key);
    }
  } else if (node.kind == JsonNode::Kind::Array) {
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

// The keys added after the first release forgive a bad value: it takes the
// default instead of making the whole file broken, which would cost the user
// every account for a typo in a setting of the night.

#define BRIVAN_SETTING_KEY(type, name, initial) #name,
constexpr const char* kConfigKeys[] = {"accounts", BRIVAN_PLAIN_SETTINGS(BRIVAN_SETTING_KEY) "quiet_hours",
                                       "profiles_dir"};
#undef BRIVAN_SETTING_KEY
// Where the plain settings' keys end: the forgiving ones follow.
constexpr std::size_t kQuietHoursKey = std::size(kConfigKeys) - 2;
constexpr const char* kAccountKeys[] = {
    "id",        "name", "color", "autostart", "muted", "snooze_until", "rest_after_minutes", "check_every_minutes",
    "never_rest"};
constexpr const char* kQuietHoursKeys[] = {"enabled", "from", "to"};

// Only the members the settings are read from are built into the tree: another
// program's or a later version's data under a key of its own costs nothing.
bool read_member(const std::vector<std::string_view>& keys) {
  const auto among = [](const auto& list, std::string_view key) {
    return std::find(std::begin(list), std::end(list), key) != std::end(list);
  };
  if (keys.size() == 1) return among(kConfigKeys, keys[0]);
  if (keys.size() == 2 && keys[0] == "accounts") return among(kAccountKeys, keys[1]);
  if (keys.size() == 2 && keys[0] == "quiet_hours") return among(kQuietHoursKeys, keys[1]);
  return false;
}

void read_snooze(const JsonNode& n, std::optional<std::uint64_t>& out) {
  // Anything but a moment means not snoozed.
  if (n.kind == JsonNode::Kind::Unsigned) {
    out = n.number;
  } else {
    out.reset();
  }
}

// A number of minutes from one to a week; anything else is as if absent.
void read_minutes(const JsonNode& n, std::optional<std::uint32_t>& out) {
  if (n.kind == JsonNode::Kind::Unsigned && n.number >= 1 && n.number <= kMaxRestMinutes) {
    out = static_cast<std::uint32_t>(n.number);
  } else {
    out.reset();
  }
}

void read_profiles_dir(const JsonNode& n, std::optional<std::string>& out, std::vector<std::string>& notes) {
  if (n.kind == JsonNode::Kind::String && !n.text.empty()) {
    out = n.text;
  } else if (n.kind != JsonNode::Kind::Null) {
    notes.push_back("\"profiles_dir\" phải là đường dẫn một thư mục, dùng thư mục mặc định");
  }
}

void read_quiet_hours(const JsonNode& n, QuietHours& q, std::vector<std::string>& notes) {
  q = QuietHours{};
  if (n.kind != JsonNode::Kind::Object) {
    notes.push_back("\"quiet_hours\" phải là một đối tượng JSON, dùng giờ yên lặng mặc định");
    return;
  }
  for (const JsonMember& m : n.members) {
    const JsonNode& v = *m.value;
    if (m.key == "enabled") {
      if (v.kind == JsonNode::Kind::Boolean) {
        q.enabled = v.boolean;
      } else {
        notes.push_back("\"quiet_hours\": \"enabled\" phải là true hoặc false, dùng false");
      }
    } else if (m.key == "from" || m.key == "to") {
      const bool from = m.key == "from";
      const std::string fallback = from ? QuietHours{}.from : QuietHours{}.to;
      // A text is kept as written even when it is no time, so the user's file
      // survives the next save; the rules read the default in its place.
      const bool text = v.kind == JsonNode::Kind::String;
      (from ? q.from : q.to) = text ? v.text : fallback;
      if (!text || !minutes_of_day(v.text)) {
        notes.push_back("\"quiet_hours\": \"" + m.key + "\" không phải giờ dạng HH:MM, dùng " + fallback);
      }
    }
  }
}

Check read(const JsonNode& n, Account& a) {
  return read_fields(n, kAccountKeys, 2, "tài khoản", [&](std::size_t i, const JsonNode& v) -> Check {
    switch (i) {
      case 0: return read(v, a.id);
      case 1: return read(v, a.name);
      case 2: return read(v, a.color);
      case 3: return read(v, a.autostart);
      case 4: return read(v, a.muted);
      case 5: read_snooze(v, a.snooze_until); return std::nullopt;
      case 6: read_minutes(v, a.rest_after_minutes); return std::nullopt;
      case 7: read_minutes(v, a.check_every_minutes); return std::nullopt;
      default: a.never_rest = v.kind == JsonNode::Kind::Boolean && v.boolean; return std::nullopt;
    }
  });
}

Check read(const JsonNode& n, std::vector<Account>& out) {
  if (n.kind != JsonNode::Kind::Array) return Problem{"phải là một mảng"};
  out.clear();
  for (const JsonNode& item : n.items) {
    if (item.kind != JsonNode::Kind::Object && item.kind != JsonNode::Kind::Array) {
      return Problem{"tài khoản phải là một đối tượng JSON", item.begin};
    }
    Account a;
    if (Check p = read(item, a)) return p;
    out.push_back(std::move(a));
  }
  return std::nullopt;
}

Check read(const JsonNode& n, Config& c, std::vector<std::string>& notes) {
  using Reader = Check (*)(const JsonNode&, Config&);
#define BRIVAN_SETTING_READER(type, name, initial) [](const JsonNode& v, Config& c) { return read(v, c.name); },
  static constexpr Reader kPlainReaders[] = {BRIVAN_PLAIN_SETTINGS(BRIVAN_SETTING_READER)};
#undef BRIVAN_SETTING_READER
  static_assert(std::size(kPlainReaders) == kQuietHoursKey - 1);
  return read_fields(n, kConfigKeys, 0, "cấu hình", [&](std::size_t i, const JsonNode& v) -> Check {
    if (i == 0) return read(v, c.accounts);
    if (i < kQuietHoursKey) return kPlainReaders[i - 1](v, c);
    if (i == kQuietHoursKey) {
      read_quiet_hours(v, c.quiet_hours.emplace(), notes);
    } else {
      read_profiles_dir(v, c.profiles_dir, notes);
    }
    return std::nullopt;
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

ConfigParse parse_json_config(std::string_view text) {
  // The JSON reader would skip a byte-order mark; the file format does not allow one.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    return {std::nullopt, located(text, 0, "tệp bắt đầu bằng dấu BOM, không phải JSON thuần")};
  }
  const JsonRead tree = read_json_tree(text, read_member);
  if (!tree.root) return {std::nullopt, located(text, tree.error_at, tree.error)};
  Config config;
  std::vector<std::string> notes;
  if (Check p = read(*tree.root, config, notes)) return {std::nullopt, located(text, p->at.value_or(0), p->what)};
  return {std::move(config), {}, std::move(notes)};
}

}  // namespace

std::optional<int> minutes_of_day(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon < 1 || colon > 2 || text.size() != colon + 3) return std::nullopt;
  int value[2] = {0, 0};
  const std::string_view parts[2] = {text.substr(0, colon), text.substr(colon + 1)};
  for (int i = 0; i < 2; ++i) {
    for (const char c : parts[i]) {
      if (c < '0' || c > '9') return std::nullopt;
      value[i] = value[i] * 10 + (c - '0');
    }
  }
  if (value[0] > 23 || value[1] > 59) return std::nullopt;
  return value[0] * 60 + value[1];
}

ConfigParse parse_config(std::string_view text) {
  // Settings fill a few kilobytes; a file this large is not ours.
  if (text.size() > kMaxConfigBytes) return {std::nullopt, "tệp lớn hơn 8 MB"};
  try {
    return parse_json_config(text);
  } catch (const std::bad_alloc&) {
    return {std::nullopt, "không đủ bộ nhớ để đọc tệp"};
  }
}

}  // namespace brivan
