/*
 * Picks one path to Zalo.exe, asking the system only through the ZaloSearchHost it is given. A
 * configured path that exists ends the search at once. Otherwise the guesses are all gathered
 * first and checked against the disk only afterwards, so the order in which they were added
 * decides which existing one wins.
 */
#include "zalo/locate_zalo.h"

#include "base/utf.h"
#include "base/win_path.h"

namespace brivan {
namespace {

// Only quotes at the two ends go: for "C:\Z" in quotes, first is 1 and last is 4, so substr(1, 4)
// leaves C:\Z. Empty text, or nothing but quotes, gives an empty string.
std::string strip_quotes(std::string s) {
  const auto first = s.find_first_not_of('"');
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of('"');
  return s.substr(first, last - first + 1);
}

bool ends_with(const std::string& s, const std::string& suffix) {
  // The size test must come first: with a shorter s the subtraction would wrap round to a huge
  // position and compare would throw.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void add_uninstall_candidates(const ZaloSearchHost& host, UninstallRoot root, std::vector<std::string>& out) {
  for (const std::string& entry : host.uninstall_entries(root)) {
    const std::string name = ascii_lower(host.uninstall_value(root, entry, "DisplayName").value_or(""));
    // Searching backwards from position 0 can match only at the start, so "zalo pc" passes and "my
    // zalo" does not.
    if (name.rfind("zalo", 0) != 0) continue;
    if (auto location = host.uninstall_value(root, entry, "InstallLocation")) {
      out.push_back(join_path(strip_quotes(*location), "Zalo.exe"));
    }
    if (auto icon = host.uninstall_value(root, entry, "DisplayIcon")) {
      // "C:\...\Zalo.exe,0": the part before the icon index.
      const std::string path = strip_quotes(icon->substr(0, icon->find(',')));
      if (ends_with(ascii_lower(path), ".exe")) out.push_back(path);
    }
  }
}

}  // namespace

std::optional<std::string> locate_zalo(const std::optional<std::string>& configured, const ZaloSearchHost& host) {
  // Whatever existing file the user chose is taken as it is, name unchecked.
  if (configured && !configured->empty() && host.is_file(*configured)) return configured;

  std::vector<std::string> candidates;
  if (auto local = host.env("LOCALAPPDATA")) {
    candidates.push_back(join_path(*local, "Programs\\Zalo\\Zalo.exe"));
    candidates.push_back(join_path(*local, "Zalo\\Zalo.exe"));
  }
  for (const char* var : {"ProgramFiles", "ProgramFiles(x86)"}) {
    if (auto dir = host.env(var)) candidates.push_back(join_path(*dir, "Zalo\\Zalo.exe"));
  }
  for (UninstallRoot root :
       {UninstallRoot::CurrentUser, UninstallRoot::LocalMachine, UninstallRoot::LocalMachineWow6432}) {
    add_uninstall_candidates(host, root, candidates);
  }

  for (const std::string& path : candidates) {
    // An uninstaller beside Zalo.exe exists too; only a file named for Zalo counts.
    if (ascii_lower(file_name(path)).find("zalo") != std::string::npos && host.is_file(path)) return path;
  }
  return std::nullopt;
}

}  // namespace brivan
