#include "lib/languages.hpp"

#include <algorithm>
#include <string_view>

namespace tavorin {

std::vector<std::string> web_languages(std::span<const char* const> locale_names) {
  std::vector<std::string> tags;
  for (const char* raw : locale_names) {
    if (raw == nullptr) {
      continue;
    }
    const std::string_view name(raw);
    if (name.empty() || name == "C" || name == "POSIX" ||
        name.find_first_of(".@") != std::string_view::npos) {
      continue;
    }
    std::string tag;
    bool valid = true;
    for (char c : name) {
      const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      if (c == '_' || c == '-') {
        tag += '-';
      } else if (alnum) {
        tag += c;
      } else {
        valid = false;
        break;
      }
    }
    if (valid && std::find(tags.begin(), tags.end(), tag) == tags.end()) {
      tags.push_back(std::move(tag));
    }
  }
  if (tags.empty()) {
    // The C locale names no language; the engine would otherwise report the invalid tag "C".
    tags.emplace_back("en-US");
  }
  return tags;
}

}  // namespace tavorin
