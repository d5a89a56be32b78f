#include "lib/request_path.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace tavorin {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

const AssetEntry* find_path(const AssetTable& table, std::string_view path) {
  std::string key;
  key.reserve(path.size() + 1);
  key += '/';
  key += path;
  return table.find(key);
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex_value(text[i + 1]);
      const int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string_view content_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes{{
      {".html", "text/html"},
      {".htm", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain"},
  }};
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string_view ext = name.substr(dot);
    for (const auto& [suffix, type] : kTypes) {
      if (ext.size() == suffix.size() &&
          std::equal(ext.begin(), ext.end(), suffix.begin(),
                     [](char a, char b) { return ascii_lower(a) == b; })) {
        return type;
      }
    }
  }
  return "application/octet-stream";
}

std::optional<ResolvedAsset> resolve_request(const AssetTable& table,
                                             std::string_view request_path) {
  if (!request_path.empty() && request_path.back() == '/') {
    request_path.remove_suffix(1);
  }
  std::string path = percent_decode(request_path);
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }

  const std::array<std::string, 4> candidates{path, path + ".html", path + "/index.html",
                                              std::string("index.html")};
  for (const std::string& candidate : candidates) {
    if (const AssetEntry* entry = find_path(table, candidate)) {
      return ResolvedAsset{candidate, entry, content_type_for(candidate)};
    }
  }
  return std::nullopt;
}

}  // namespace tavorin
