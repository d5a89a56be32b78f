#include "lib/json.hpp"

// GCC 12 reports moved-from std::variant members of a recursive value as maybe uninitialized
// (a false positive of its inliner); it goes when the compiler is newer.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tavorin {
namespace {

class Parser {
 public:
  Parser(std::string_view text, std::size_t max_depth) : text_(text), max_depth_(max_depth) {}

  std::optional<Json> document() {
    std::optional<Json> value = parse_value(0);
    skip_space();
    if (!value || at_ != text_.size()) {
      return std::nullopt;
    }
    return value;
  }

 private:
  void skip_space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  bool take(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) {
      return false;
    }
    at_ += word.size();
    return true;
  }

  std::optional<Json> parse_value(std::size_t depth) {
    skip_space();
    if (at_ >= text_.size() || depth > max_depth_) {
      return std::nullopt;
    }
    switch (text_[at_]) {
      case '{':
        return parse_object(depth);
      case '[':
        return parse_array(depth);
      case '"': {
        std::optional<std::string> s = parse_string();
        return s ? std::optional<Json>(Json(std::move(*s))) : std::nullopt;
      }
      case 't':
        return take("true") ? std::optional<Json>(Json(true)) : std::nullopt;
      case 'f':
        return take("false") ? std::optional<Json>(Json(false)) : std::nullopt;
      case 'n':
        return take("null") ? std::optional<Json>(Json(nullptr)) : std::nullopt;
      default:
        return parse_number();
    }
  }

  std::optional<Json> parse_object(std::size_t depth) {
    ++at_;
    JsonObject object;
    skip_space();
    if (take("}")) {
      return Json(std::move(object));
    }
    for (;;) {
      skip_space();
      if (at_ >= text_.size() || text_[at_] != '"') {
        return std::nullopt;
      }
      std::optional<std::string> key = parse_string();
      skip_space();
      if (!key || !take(":")) {
        return std::nullopt;
      }
      std::optional<Json> value = parse_value(depth + 1);
      if (!value) {
        return std::nullopt;
      }
      object.insert_or_assign(std::move(*key), std::move(*value));
      skip_space();
      if (take("}")) {
        return Json(std::move(object));
      }
      if (!take(",")) {
        return std::nullopt;
      }
    }
  }

  std::optional<Json> parse_array(std::size_t depth) {
    ++at_;
    JsonArray array;
    skip_space();
    if (take("]")) {
      return Json(std::move(array));
    }
    for (;;) {
      std::optional<Json> value = parse_value(depth + 1);
      if (!value) {
        return std::nullopt;
      }
      array.push_back(std::move(*value));
      skip_space();
      if (take("]")) {
        return Json(std::move(array));
      }
      if (!take(",")) {
        return std::nullopt;
      }
    }
  }

  std::optional<Json> parse_number() {
    const std::size_t start = at_;
    auto digits = [&] {
      const std::size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
        ++at_;
      }
      return at_ - from;
    };
    take("-");
    if (take("0")) {
      // no leading zeros
    } else if (digits() == 0) {
      return std::nullopt;
    }
    if (take(".") && digits() == 0) {
      return std::nullopt;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (!take("+")) {
        take("-");
      }
      if (digits() == 0) {
        return std::nullopt;
      }
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + at_, value);
    if (ec != std::errc{} || end != text_.data() + at_ || !std::isfinite(value)) {
      return std::nullopt;
    }
    return Json(value);
  }

  std::optional<unsigned> hex4() {
    if (at_ + 4 > text_.size()) {
      return std::nullopt;
    }
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    return value;
  }

  static void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  std::optional<std::string> parse_string() {
    ++at_;
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') {
        return out;
      }
      if (static_cast<unsigned char>(c) < 0x20) {
        return std::nullopt;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) {
        return std::nullopt;
      }
      switch (text_[at_++]) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          std::optional<unsigned> unit = hex4();
          if (!unit) {
            return std::nullopt;
          }
          std::uint32_t cp = *unit;
          if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return std::nullopt;
          }
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (!take("\\u")) {
              return std::nullopt;
            }
            std::optional<unsigned> low = hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) {
              return std::nullopt;
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
          }
          append_utf8(out, cp);
          break;
        }
        default:
          return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t max_depth_;
  std::size_t at_ = 0;
};

void write_string(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else if (c == 0xE2 && i + 2 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

void write_value(std::string& out, const Json& json) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          out += "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, double>) {
          if (!std::isfinite(v)) {
            out += "null";
          } else {
            char buffer[32];
            const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
            out.append(buffer, ec == std::errc{} ? end : buffer);
          }
        } else if constexpr (std::is_same_v<T, std::string>) {
          write_string(out, v);
        } else if constexpr (std::is_same_v<T, JsonArray>) {
          out += '[';
          for (std::size_t i = 0; i < v.size(); ++i) {
            if (i > 0) {
              out += ',';
            }
            write_value(out, v[i]);
          }
          out += ']';
        } else {
          out += '{';
          bool first = true;
          for (const auto& [key, item] : v) {
            if (!first) {
              out += ',';
            }
            first = false;
            write_string(out, key);
            out += ':';
            write_value(out, item);
          }
          out += '}';
        }
      },
      json.value());
}

}  // namespace

const Json* Json::field(std::string_view name) const {
  const JsonObject* fields = object();
  if (fields == nullptr) {
    return nullptr;
  }
  const auto it = fields->find(name);
  return it == fields->end() ? nullptr : &it->second;
}

std::optional<std::string> text_field(const Json& object, std::string_view name) {
  const Json* value = object.field(name);
  if (value == nullptr || value->text() == nullptr) {
    return std::nullopt;
  }
  return *value->text();
}

std::optional<double> number_field(const Json& object, std::string_view name) {
  const Json* value = object.field(name);
  if (value == nullptr || value->number() == nullptr || !std::isfinite(*value->number())) {
    return std::nullopt;
  }
  return *value->number();
}

std::optional<Json> parse_json(std::string_view text, std::size_t max_depth) {
  return Parser(text, max_depth).document();
}

std::string to_json(const Json& value) {
  std::string out;
  write_value(out, value);
  return out;
}

}  // namespace tavorin
