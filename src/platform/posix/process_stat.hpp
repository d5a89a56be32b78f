// Reading Linux /proc/<pid>/stat lines, used to follow the web engine's helper processes at
// shutdown.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavorin::posix {

struct ProcessStat {
  int pid;
  std::string command;  // the name between parentheses, as the kernel truncates it
  char state;           // 'R', 'S', 'Z', ...
  int parent;
};

// nullopt for a line that is not in the kernel's "pid (comm) state ppid ..." form. The command
// may itself contain spaces and parentheses; it ends at the last ')'.
std::optional<ProcessStat> parse_process_stat(std::string_view line);

}  // namespace tavorin::posix
