// Writing config.json: its text from the settings, two spaces of indentation,
// the keys in their declared order, the keys added later only while they are set.
#include <nlohmann/json.hpp>

#include "store/config.h"

namespace brivan {
namespace {

nlohmann::ordered_json setting_value(bool value) { return value; }
nlohmann::ordered_json setting_value(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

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
    if (a.snooze_until) j["snooze_until"] = *a.snooze_until;
    if (a.rest_after_minutes) j["rest_after_minutes"] = *a.rest_after_minutes;
    if (a.check_every_minutes) j["check_every_minutes"] = *a.check_every_minutes;
    if (a.never_rest) j["never_rest"] = true;
    accounts.push_back(std::move(j));
  }
  ordered j;
  j["accounts"] = std::move(accounts);
#define BRIVAN_WRITE_SETTING(type, name, initial) j[#name] = setting_value(config.name);
  BRIVAN_PLAIN_SETTINGS(BRIVAN_WRITE_SETTING)
#undef BRIVAN_WRITE_SETTING
  if (const auto& q = config.quiet_hours) {
    ordered quiet;
    quiet["enabled"] = q->enabled;
    quiet["from"] = q->from;
    quiet["to"] = q->to;
    j["quiet_hours"] = std::move(quiet);
  }
  if (config.profiles_dir) j["profiles_dir"] = *config.profiles_dir;
  // Texts inside the program are UTF-8 already; a stray bad byte must not lose the save.
  return j.dump(2, ' ', false, ordered::error_handler_t::replace);
}

}  // namespace brivan
