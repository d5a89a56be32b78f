// How a request path under the page origin is mapped to an entry of the asset table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/asset_table.hpp"

namespace tavorin {

// Decodes %XX escapes; a malformed escape is kept as written.
std::string percent_decode(std::string_view text);

// Content type by file extension of a resolved path ("index.html" -> "text/html").
std::string_view content_type_for(std::string_view path);

struct ResolvedAsset {
  std::string path;  // the path that hit, without leading "/" ("index.html")
  const AssetEntry* entry;
  std::string_view content_type;
};

// Drops one trailing "/", percent-decodes, maps "" to "index.html", drops a leading "/", then
// tries the path, path + ".html", path + "/index.html" and finally "index.html".
// nullopt when not even "index.html" is in the table.
std::optional<ResolvedAsset> resolve_request(const AssetTable& table,
                                             std::string_view request_path);

}  // namespace tavorin
