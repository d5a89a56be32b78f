#include "lib/downloads.hpp"

namespace tavorin {
namespace {

// Names are UTF-8 text; a plain std::string would be read in the system's code page on Windows.
std::filesystem::path utf8_path(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace

std::filesystem::path downloads_folder_of(const char* xdg_download,
                                          const std::filesystem::path& home) {
  if (xdg_download != nullptr && *xdg_download != '\0') {
    return xdg_download;
  }
  return home / "Downloads";
}

std::string safe_download_name(std::string_view suggested) {
  const std::size_t cut = suggested.find_last_of("/\\");
  if (cut != std::string_view::npos) {
    suggested.remove_prefix(cut + 1);
  }
  std::string name;
  for (unsigned char c : suggested) {
    if (c >= 0x20 && c != 0x7f) {
      name += static_cast<char>(c);
    }
  }
  if (name.empty() || name == "." || name == "..") {
    return "download";
  }
  return name;
}

std::string free_download_name(std::string_view name,
                               const std::function<bool(const std::string&)>& taken) {
  std::string candidate(name);
  if (!taken(candidate)) {
    return candidate;
  }
  const std::size_t dot = name.rfind('.');
  const bool has_ext = dot != std::string_view::npos && dot > 0;
  const std::string_view stem = has_ext ? name.substr(0, dot) : name;
  const std::string_view ext = has_ext ? name.substr(dot) : std::string_view{};
  for (unsigned n = 1;; ++n) {
    candidate.assign(stem);
    candidate += " (" + std::to_string(n) + ")";
    candidate += ext;
    if (!taken(candidate)) {
      return candidate;
    }
  }
}

std::filesystem::path DownloadNames::claim(const std::filesystem::path& folder,
                                           std::string_view suggested, const Exists& exists) {
  const std::string name =
      free_download_name(safe_download_name(suggested), [&](const std::string& candidate) {
        const std::filesystem::path path = folder / utf8_path(candidate);
        return claimed_.contains(path) || exists(path);
      });
  std::filesystem::path path = folder / utf8_path(name);
  claimed_.insert(path);
  return path;
}

void DownloadNames::release(const std::filesystem::path& path) {
  claimed_.erase(path);
}

bool DownloadNames::claimed(const std::filesystem::path& path) const {
  return claimed_.contains(path);
}

bool DownloadNames::file_exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace tavorin
