// JSON values for a web view whose page messages are JSON text (WebView2): the page's command
// { cmd, args } in, the answer out. Strict parsing (RFC 8259), UTF-8 text kept as it came.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavorin {

class Json;
using JsonArray = std::vector<Json>;
using JsonObject = std::map<std::string, Json, std::less<>>;

class Json {
 public:
  using Value = std::variant<std::nullptr_t, bool, double, std::string, JsonArray, JsonObject>;

  Json() : value_(nullptr) {}
  Json(std::nullptr_t) : value_(nullptr) {}
  Json(bool value) : value_(value) {}
  Json(double value) : value_(value) {}
  Json(int value) : value_(static_cast<double>(value)) {}
  Json(std::string value) : value_(std::move(value)) {}
  Json(std::string_view value) : value_(std::string(value)) {}
  Json(const char* value) : value_(std::string(value)) {}
  Json(JsonArray value) : value_(std::move(value)) {}
  Json(JsonObject value) : value_(std::move(value)) {}

  const Value& value() const { return value_; }
  const JsonObject* object() const { return std::get_if<JsonObject>(&value_); }
  const std::string* text() const { return std::get_if<std::string>(&value_); }
  const double* number() const { return std::get_if<double>(&value_); }

  // The field `name` of an object; nullptr when this is no object or has no such field.
  const Json* field(std::string_view name) const;

  friend bool operator==(const Json&, const Json&) = default;

 private:
  Value value_;
};

// The text field `name` of `object`, or nullopt.
std::optional<std::string> text_field(const Json& object, std::string_view name);
// The finite number field `name` of `object`, or nullopt.
std::optional<double> number_field(const Json& object, std::string_view name);

// nullopt for anything that is not one JSON value (trailing text, bad escapes, lone surrogates,
// nesting deeper than `max_depth`).
std::optional<Json> parse_json(std::string_view text, std::size_t max_depth = 64);

// Compact JSON text. Non-ASCII text stays UTF-8, except U+2028 and U+2029, escaped so that the
// text is also a valid script literal. Numbers that are not finite become null.
std::string to_json(const Json& value);

}  // namespace tavorin
