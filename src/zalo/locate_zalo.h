#pragma once
// Finding the user's own Zalo.exe: the path they chose, the usual install folders,
// then the uninstall entries of anything whose display name begins with "zalo".
#include <optional>
#include <string>
#include <vector>

namespace brivan {

enum class UninstallRoot { CurrentUser, LocalMachine, LocalMachineWow6432 };

// What the search asks of the system. Brivan.exe passes the Windows environment,
// file system and registry; tests pass a fake. Texts are UTF-8.
class ZaloSearchHost {
 public:
  virtual ~ZaloSearchHost() = default;
  virtual std::optional<std::string> env(const char* name) const = 0;
  // True when the path exists and is not a directory.
  virtual bool is_file(const std::string& path) const = 0;
  // The subkey names of the root's uninstall key in enumeration order; none when
  // the key cannot be opened.
  virtual std::vector<std::string> uninstall_entries(UninstallRoot root) const = 0;
  // A text value (REG_SZ or REG_EXPAND_SZ) of one entry, or nothing.
  virtual std::optional<std::string> uninstall_value(UninstallRoot root, const std::string& entry,
                                                     const char* value_name) const = 0;
};

std::optional<std::string> locate_zalo(const std::optional<std::string>& configured, const ZaloSearchHost& host);

}  // namespace brivan
