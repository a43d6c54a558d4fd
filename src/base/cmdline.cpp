/*
 * Splits a raw command line into arguments and looks up switches in the result. split_command_line
 * makes one pass with a single index, taking the program path first under simpler quoting and then
 * the other arguments. has_switch and switch_values work on such a vector.
 */
#include "base/cmdline.h"

#include <algorithm>

namespace brivan {
namespace {

bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::vector<std::u16string> split_command_line(std::u16string_view line) {
  std::vector<std::u16string> args;
  std::size_t i = 0;

  // The program path: quotes only toggle grouping, backslashes are plain.
  std::u16string program;
  bool quoted = false;
  for (; i < line.size(); ++i) {
    const char16_t c = line[i];
    if (c == u'"') {
      quoted = !quoted;
    } else if (!quoted && is_blank(c)) {
      break;
    } else {
      program.push_back(c);
    }
  }
  // Pushed even when empty, so args[0] is always the program path.
  args.push_back(std::move(program));

  while (true) {
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i >= line.size()) break;
    std::u16string arg;
    quoted = false;
    while (i < line.size() && (quoted || !is_blank(line[i]))) {
      if (line[i] == u'\\') {
        std::size_t slashes = 0;
        while (i < line.size() && line[i] == u'\\') {
          ++slashes;
          ++i;
        }
        if (i < line.size() && line[i] == u'"') {
          // Three backslashes before a quote give 3 / 2 = 1 backslash and a literal quote. After
          // an even count the quote stays unread, and the next pass handles it as a bare one.
          arg.append(slashes / 2, u'\\');
          if (slashes % 2 == 1) {
            arg.push_back(u'"');
            ++i;
          }
        } else {
          arg.append(slashes, u'\\');
        }
      } else if (line[i] == u'"') {
        ++i;
        // Inside quotes a doubled quote stands for one literal quote.
        if (quoted && i < line.size() && line[i] == u'"') {
          arg.push_back(u'"');
          ++i;
        } else {
          quoted = !quoted;
        }
      } else {
        arg.push_back(line[i]);
        ++i;
      }
    }
    // A bare pair of quotes still arrives here and gives an empty argument.
    args.push_back(std::move(arg));
  }
  return args;
}

bool has_switch(const std::vector<std::u16string>& args, std::u16string_view name) {
  return std::any_of(args.begin(), args.end(), [&](const std::u16string& a) { return a == name; });
}

std::vector<std::u16string> switch_values(const std::vector<std::u16string>& args, std::u16string_view name) {
  std::vector<std::u16string> values;
  // The value is not skipped afterwards, so "--reopen --reopen b" gives "--reopen" and "b".
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == name) values.push_back(args[i + 1]);
  }
  return values;
}

}  // namespace brivan
