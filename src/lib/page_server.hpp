// Answers a request under the page's URI scheme from the asset table: the origin check, the
// path resolution and the decoded bytes. The platform only hands the answer to its web view.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lib/config.hpp"

namespace tavorin {

struct PageUri {
  std::string scheme;       // lower-case
  std::string host;         // as written, without brackets or user information
  std::optional<int> port;  // nullopt: none written
  std::string path;         // still percent-encoded, dot segments removed
};

// Parses an absolute "scheme://authority/path?query#fragment" URI; nullopt for anything else
// (no authority, a port that is not a number up to 65535, a malformed %-escape in the path).
std::optional<PageUri> parse_page_uri(std::string_view uri);

struct PageResource {
  std::string path;  // the asset that answered ("index.html")
  std::vector<std::uint8_t> bytes;
  std::string_view content_type;
};

struct Refusal {
  std::string reason;  // for the web view: "not the page origin", "no such page asset", ...
  std::string detail;  // for the log; empty when there is nothing more to say
};

// Scheme, host and port of `uri` must be those of the page origin; the path is resolved as
// resolve_request does and the asset decoded.
std::variant<PageResource, Refusal> serve_page_request(const Config& config, std::string_view uri);

}  // namespace tavorin
