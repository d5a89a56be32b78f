#include "lib/page_server.hpp"

#include <charconv>
#include <span>

#include "lib/request_path.hpp"

namespace tavorin {
namespace {

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool escapes_well_formed(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      if (i + 2 >= text.size() || !is_hex(text[i + 1]) || !is_hex(text[i + 2])) {
        return false;
      }
      i += 2;
    }
  }
  return true;
}

// RFC 3986, 5.2.4.
std::string remove_dot_segments(std::string_view in) {
  std::string out;
  while (!in.empty()) {
    if (in.starts_with("../")) {
      in.remove_prefix(3);
    } else if (in.starts_with("./")) {
      in.remove_prefix(2);
    } else if (in.starts_with("/./")) {
      in.remove_prefix(2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.starts_with("/../") || in == "/..") {
      in = in.size() == 3 ? std::string_view("/") : in.substr(3);
      const std::size_t slash = out.rfind('/');
      out.erase(slash == std::string::npos ? 0 : slash);
    } else if (in == "." || in == "..") {
      in = {};
    } else {
      const std::size_t next = in.find('/', 1);
      const std::size_t length = next == std::string_view::npos ? in.size() : next;
      out += in.substr(0, length);
      in.remove_prefix(length);
    }
  }
  return out;
}

// False for a port that is not a number up to 65535; an empty port is no port.
bool parse_port(std::string_view text, std::optional<int>& port) {
  if (text.empty()) {
    port.reset();
    return true;
  }
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < 0 || value > 65535) {
    return false;
  }
  port = value;
  return true;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    c = ascii_lower(c);
  }
  return out;
}

}  // namespace

std::optional<PageUri> parse_page_uri(std::string_view uri) {
  const std::size_t colon = uri.find(':');
  if (colon == 0 || colon == std::string_view::npos || uri.substr(colon + 1, 2) != "//") {
    return std::nullopt;
  }
  PageUri parsed;
  parsed.scheme = lower(uri.substr(0, colon));
  std::string_view rest = uri.substr(colon + 3);
  rest = rest.substr(0, rest.find_first_of("?#"));
  const std::size_t path_start = rest.find('/');
  std::string_view authority = rest.substr(0, path_start);
  const std::string_view path =
      path_start == std::string_view::npos ? std::string_view{} : rest.substr(path_start);

  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority;
  std::string_view port;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) {
      return std::nullopt;
    }
    host = authority.substr(1, close - 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') {
        return std::nullopt;
      }
      port = after.substr(1);
    }
  } else if (const std::size_t sep = authority.rfind(':'); sep != std::string_view::npos) {
    host = authority.substr(0, sep);
    port = authority.substr(sep + 1);
  }
  parsed.host = std::string(host);
  if (!parse_port(port, parsed.port) || !escapes_well_formed(path)) {
    return std::nullopt;
  }
  parsed.path = remove_dot_segments(path);
  return parsed;
}

std::variant<PageResource, Refusal> serve_page_request(const Config& config, std::string_view uri) {
  const std::optional<PageUri> request = parse_page_uri(uri);
  const std::optional<PageUri> origin = parse_page_uri(config.page_origin);
  if (!request || !origin || request->scheme != origin->scheme || request->host != origin->host ||
      request->port != origin->port) {
    return Refusal{"not the page origin", {}};
  }
  auto resolved = resolve_request(*config.assets, request->path);
  if (!resolved) {
    return Refusal{"no such page asset", {}};
  }
  PageResource resource{std::move(resolved->path), {}, resolved->content_type};
  resource.bytes.resize(resolved->entry->size);
  try {
    decode_into(*resolved->entry, std::span<std::uint8_t>(resource.bytes));
  } catch (const DecodeError& e) {
    return Refusal{"damaged page asset", "cannot serve " + resource.path + ": " + e.what()};
  }
  return resource;
}

}  // namespace tavorin
