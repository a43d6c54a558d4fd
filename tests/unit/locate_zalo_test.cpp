/*
 * Runs locate_zalo against an in-memory host, so that the search order can be tested without a
 * disk, environment or registry. A configured path is tried first, then folders built from
 * environment variables, then the uninstall entries root by root. A candidate counts only if the
 * host says the file exists; otherwise the search goes on, and it ends in nullopt. Each test fills
 * the host's variables, files and roots before the call and leaves out the sources it does not
 * want to take part.
 */
#include "zalo/locate_zalo.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace brivan {
namespace {

struct Entry {
  std::string key;
  std::map<std::string, std::string> values;
};

// Paths are compared as exact strings, letter case and separators included, so a test also fixes
// how a path is spelled and joined.
class FakeHost : public ZaloSearchHost {
 public:
  std::map<std::string, std::string> vars;
  std::set<std::string> files;
  std::map<UninstallRoot, std::vector<Entry>> roots;

  std::optional<std::string> env(const char* name) const override {
    auto it = vars.find(name);
    // A variable missing from the map is unset, which differs from one set to an empty string.
    return it == vars.end() ? std::nullopt : std::optional(it->second);
  }
  bool is_file(const std::string& path) const override { return files.count(path) > 0; }
  std::vector<std::string> uninstall_entries(UninstallRoot root) const override {
    std::vector<std::string> keys;
    if (auto it = roots.find(root); it != roots.end()) {
      for (const Entry& e : it->second) keys.push_back(e.key);
    }
    return keys;
  }
  std::optional<std::string> uninstall_value(UninstallRoot root, const std::string& key,
                                             const char* name) const override {
    // A root that was never filled throws here, while uninstall_entries returns an empty list for
    // it. Values are therefore to be asked for only under keys that were listed first.
    for (const Entry& e : roots.at(root)) {
      if (e.key != key) continue;
      auto it = e.values.find(name);
      if (it != e.values.end()) return it->second;
    }
    return std::nullopt;
  }
};

const std::string kLocal = R"(C:\Users\lan\AppData\Local)";

// Both files exist, so the first check shows the configured path winning over a well-known folder,
// even though it is not named Zalo.exe.
TEST(LocateZalo, ConfiguredExistingFileWinsWhateverItsName) {
  FakeHost host;
  host.files = {R"(D:\tools\notepad.exe)", kLocal + R"(\Programs\Zalo\Zalo.exe)"};
  host.vars["LOCALAPPDATA"] = kLocal;
  EXPECT_EQ(locate_zalo(std::string(R"(D:\tools\notepad.exe)"), host), R"(D:\tools\notepad.exe)");
  // Missing, empty or absent: the search goes on.
  for (auto configured :
       {std::optional<std::string>(R"(D:\gone.exe)"), std::optional<std::string>(""), std::optional<std::string>()}) {
    EXPECT_EQ(locate_zalo(configured, host), kLocal + R"(\Programs\Zalo\Zalo.exe)");
  }
}

// The two-file rows set Program Files against one other folder: both folders under LOCALAPPDATA
// beat it, and it beats the x86 one.
TEST(LocateZalo, WellKnownFoldersInOrder) {
  struct Case {
    std::vector<std::string> files;
    std::optional<std::string> found;
  };
  const std::string pf = R"(C:\Program Files)", pf86 = R"(C:\Program Files (x86))";
  const Case cases[] = {
      {{kLocal + R"(\Programs\Zalo\Zalo.exe)", pf + R"(\Zalo\Zalo.exe)"}, kLocal + R"(\Programs\Zalo\Zalo.exe)"},
      {{kLocal + R"(\Zalo\Zalo.exe)", pf + R"(\Zalo\Zalo.exe)"}, kLocal + R"(\Zalo\Zalo.exe)"},
      {{pf86 + R"(\Zalo\Zalo.exe)", pf + R"(\Zalo\Zalo.exe)"}, pf + R"(\Zalo\Zalo.exe)"},
      {{pf86 + R"(\Zalo\Zalo.exe)"}, pf86 + R"(\Zalo\Zalo.exe)"},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    FakeHost host;
    host.vars = {{"LOCALAPPDATA", kLocal}, {"ProgramFiles", pf}, {"ProgramFiles(x86)", pf86}};
    host.files = {c.files.begin(), c.files.end()};
    EXPECT_EQ(locate_zalo(std::nullopt, host), c.found);
  }
}

TEST(LocateZalo, UnsetVariablesSkipTheirCandidates) {
  FakeHost host;
  // The first two paths are what joining would give if an unset variable were taken as empty. They
  // exist here, so such a candidate would be found and fail the test.
  host.files = {R"(\Programs\Zalo\Zalo.exe)", R"(Zalo\Zalo.exe)", R"(C:\PF\Zalo\Zalo.exe)"};
  host.vars["ProgramFiles"] = R"(C:\PF\)";  // a trailing separator is not doubled
  EXPECT_EQ(locate_zalo(std::nullopt, host), R"(C:\PF\Zalo\Zalo.exe)");
}

TEST(LocateZalo, UninstallEntries) {
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    // Rejected icons are listed as existing too, so zalo.ico and Uninstall.exe are turned down for
    // what they are and not for being absent.
    std::vector<std::string> files;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {"install location, quoted",
       {{"Zalo", {{"DisplayName", "Zalo"}, {"InstallLocation", R"("D:\Apps\Zalo")"}}}},
       {R"(D:\Apps\Zalo\Zalo.exe)"},
       R"(D:\Apps\Zalo\Zalo.exe)"},
      {"icon with index",
       {{"{GUID}", {{"DisplayName", "ZALO PC"}, {"DisplayIcon", R"(D:\Z\Zalo.exe,0)"}}}},
       {R"(D:\Z\Zalo.exe)"},
       R"(D:\Z\Zalo.exe)"},
      {"quoted icon, letter case kept",
       {{"z", {{"DisplayName", "zalo"}, {"DisplayIcon", R"("D:\Z\ZaloApp.EXE")"}}}},
       {R"(D:\Z\ZaloApp.EXE)"},
       R"(D:\Z\ZaloApp.EXE)"},
      {"icon that is no program",
       {{"z", {{"DisplayName", "Zalo"}, {"DisplayIcon", R"(D:\Z\zalo.ico)"}}}},
       {R"(D:\Z\zalo.ico)"},
       std::nullopt},
      {"name must begin with zalo",
       {{"z", {{"DisplayName", "Tiện ích Zalo"}, {"InstallLocation", R"(D:\Z)"}}}},
       {R"(D:\Z\Zalo.exe)"},
       std::nullopt},
      {"no display name", {{"z", {{"InstallLocation", R"(D:\Z)"}}}}, {R"(D:\Z\Zalo.exe)"}, std::nullopt},
      {"uninstaller skipped, next candidate taken",
       {{"a", {{"DisplayName", "Zalo"}, {"DisplayIcon", R"(D:\Z\Uninstall.exe)"}}},
        {"b", {{"DisplayName", "Zalo"}, {"DisplayIcon", R"(E:\Zalo\Zalo.exe)"}}}},
       {R"(D:\Z\Uninstall.exe)", R"(E:\Zalo\Zalo.exe)"},
       R"(E:\Zalo\Zalo.exe)"},
      {"install location before icon",
       {{"z", {{"DisplayName", "Zalo"}, {"InstallLocation", R"(D:\A)"}, {"DisplayIcon", R"(D:\B\Zalo.exe)"}}}},
       {R"(D:\A\Zalo.exe)", R"(D:\B\Zalo.exe)"},
       R"(D:\A\Zalo.exe)"},
  };
  for (const Case& c : cases) {
    FakeHost host;
    host.roots[UninstallRoot::LocalMachine] = c.entries;
    host.files = {c.files.begin(), c.files.end()};
    EXPECT_EQ(locate_zalo(std::nullopt, host), c.found) << c.what;
  }
}

// All three roots hold a matching entry. Erasing just the winner's file leaves its entry in place,
// which shows that an entry pointing to a missing file does not stop the search from reaching the
// next root.
TEST(LocateZalo, RootsAreSearchedCurrentUserFirst) {
  FakeHost host;
  host.roots[UninstallRoot::LocalMachineWow6432] = {{"z", {{"DisplayName", "Zalo"}, {"InstallLocation", "C:\\W"}}}};
  host.roots[UninstallRoot::LocalMachine] = {{"z", {{"DisplayName", "Zalo"}, {"InstallLocation", "C:\\M"}}}};
  host.roots[UninstallRoot::CurrentUser] = {{"z", {{"DisplayName", "Zalo"}, {"InstallLocation", "C:\\U"}}}};
  host.files = {R"(C:\W\Zalo.exe)", R"(C:\M\Zalo.exe)", R"(C:\U\Zalo.exe)"};
  EXPECT_EQ(locate_zalo(std::nullopt, host), R"(C:\U\Zalo.exe)");
  host.files.erase(R"(C:\U\Zalo.exe)");
  EXPECT_EQ(locate_zalo(std::nullopt, host), R"(C:\M\Zalo.exe)");
  host.files.erase(R"(C:\M\Zalo.exe)");
  EXPECT_EQ(locate_zalo(std::nullopt, host), R"(C:\W\Zalo.exe)");
}

}  // namespace
}  // namespace brivan
