// The user's preferred languages for the web view, from the process locale names.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace tavorin {

// Turns GLib's locale names ("de_CH.UTF-8", "de_CH", "de", "C") into language tags ("de-CH",
// "de"), in order, without duplicates. Encodings, modifiers and the C/POSIX locale are dropped;
// when nothing is left the list is {"en-US"}.
std::vector<std::string> web_languages(std::span<const char* const> locale_names);

}  // namespace tavorin
