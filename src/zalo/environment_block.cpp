#include "zalo/environment_block.h"

#include <map>

#include "base/unicode.h"
#include "base/utf.h"
#include "base/win_path.h"

namespace brivan {

std::vector<std::pair<std::string, std::string>> profile_variables(const std::string& profile) {
  const std::string temp = join_path(profile, "AppData\\Local\\Temp");
  // "C:\Users\..." splits into HOMEDRIVE "C:" and HOMEPATH "\Users\..."; a share
  // ("\\server\...") has no drive.
  const std::u32string chars = utf8_to_utf32(profile);
  const bool drive = chars.size() > 2 && chars[1] == U':';
  const std::string home_drive = drive ? utf32_to_utf8(chars.substr(0, 2)) : "";
  const std::string home_path = drive ? utf32_to_utf8(chars.substr(2)) : profile;
  return {
      {"USERPROFILE", profile},
      {"APPDATA", join_path(profile, "AppData\\Roaming")},
      {"LOCALAPPDATA", join_path(profile, "AppData\\Local")},
      {"TEMP", temp},
      {"TMP", temp},
      {"HOMEDRIVE", home_drive},
      {"HOMEPATH", home_path},
      {kProfileVariable, profile},
  };
}

std::u16string build_environment_block(const std::vector<std::u16string>& inherited, const std::string& profile) {
  // Upper-cased name → {name as written, value}; std::map orders by the bytes of the key.
  std::map<std::string, std::pair<std::string, std::string>> entries;
  for (const std::u16string& entry : inherited) {
    // Per-drive entries such as "=C:=C:\dir" start with "="; the name ends at the
    // first "=" after the first character.
    const auto equals = entry.find(u'=', 1);
    if (equals == std::u16string::npos || entry[0] == u'=') continue;
    std::string name = utf16_to_utf8(std::u16string_view(entry).substr(0, equals));
    std::string value = utf16_to_utf8(std::u16string_view(entry).substr(equals + 1));
    std::string key = unicode_upper(name);
    entries[std::move(key)] = {std::move(name), std::move(value)};
  }
  for (auto& [name, value] : profile_variables(profile)) entries[name] = {name, value};

  std::u16string block;
  for (const auto& [key, entry] : entries) {
    block += utf8_to_utf16(entry.first + "=" + entry.second);
    block.push_back(u'\0');
  }
  block.push_back(u'\0');
  return block;
}

}  // namespace brivan
