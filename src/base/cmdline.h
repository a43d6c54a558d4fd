#pragma once
// The command line as Windows programs see it: one UTF-16 string that the
// program splits itself.
#include <string>
#include <string_view>
#include <vector>

namespace brivan {

// Splits by the rules of CommandLineToArgvW: the program path ends at the first
// white space outside quotes and takes no escapes; in later arguments quotes group,
// 2n backslashes before a quote give n backslashes and a quote that groups, 2n+1
// give n backslashes and a literal quote, and other backslashes are literal.
std::vector<std::u16string> split_command_line(std::u16string_view line);

// A switch such as "--tray" anywhere, the program path included, exactly and whole.
bool has_switch(const std::vector<std::u16string>& args, std::u16string_view name);

// The arguments that follow each occurrence of the switch, in order ("--reopen a
// --reopen b" gives a and b); a switch at the end gives nothing.
std::vector<std::u16string> switch_values(const std::vector<std::u16string>& args, std::u16string_view name);

}  // namespace brivan
