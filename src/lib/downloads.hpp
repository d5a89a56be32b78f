// Naming of files the page downloads: never overwrite what is already in the folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tavorin {

// The last path component of a suggested name, with control characters removed; "download"
// when nothing usable is left ("", ".", "..").
std::string safe_download_name(std::string_view suggested);

// `name` itself when `taken(name)` is false, else "stem (1).ext", "stem (2).ext", ... — the first
// one that is not taken. The extension is the part after the last dot that is not the first
// character ("notes.json" -> "notes (1).json", ".profile" -> ".profile (1)").
std::string free_download_name(std::string_view name,
                               const std::function<bool(const std::string&)>& taken);

}  // namespace tavorin
