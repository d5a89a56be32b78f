// The arguments of a page command on WebKitGTK: named fields of the plain object the page sent.
#pragma once

#include <jsc/jsc.h>

#include <cmath>
#include <optional>
#include <string>

namespace tavorin::gtk {

// The text field `name` of `args`; nullopt when `args` is no object or the field no string.
inline std::optional<std::string> text_arg(JSCValue* args, const char* name) {
  if (args == nullptr || !jsc_value_is_object(args)) {
    return std::nullopt;
  }
  g_autoptr(JSCValue) value = jsc_value_object_get_property(args, name);
  if (value == nullptr || !jsc_value_is_string(value)) {
    return std::nullopt;
  }
  g_autoptr(GBytes) bytes = jsc_value_to_string_as_bytes(value);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  return std::string(data != nullptr ? data : "", size);
}

// The finite number field `name` of `args`, or nullopt.
inline std::optional<double> number_arg(JSCValue* args, const char* name) {
  if (args == nullptr || !jsc_value_is_object(args)) {
    return std::nullopt;
  }
  g_autoptr(JSCValue) value = jsc_value_object_get_property(args, name);
  if (value == nullptr || !jsc_value_is_number(value)) {
    return std::nullopt;
  }
  const double number = jsc_value_to_double(value);
  return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

}  // namespace tavorin::gtk
