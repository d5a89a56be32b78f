#include "platform/posix/process_stat.hpp"

#include <charconv>

namespace tavorin::posix {
namespace {

std::optional<int> to_int(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<ProcessStat> parse_process_stat(std::string_view line) {
  const std::size_t open = line.find(" (");
  const std::size_t close = line.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open + 2) {
    return std::nullopt;
  }
  const std::optional<int> pid = to_int(line.substr(0, open));
  // After ") " come the state and the parent id: ") S 1234 ..."
  std::string_view rest = line.substr(close + 1);
  if (!pid || rest.size() < 4 || rest[0] != ' ' || rest[2] != ' ') {
    return std::nullopt;
  }
  const char state = rest[1];
  rest.remove_prefix(3);
  const std::optional<int> parent = to_int(rest.substr(0, rest.find(' ')));
  if (!parent) {
    return std::nullopt;
  }
  return ProcessStat{*pid, std::string(line.substr(open + 2, close - open - 2)), state, *parent};
}

}  // namespace tavorin::posix
