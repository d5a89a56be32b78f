// An owning reference to a GObject, for members; locals use g_autoptr.
#pragma once

#include <glib-object.h>

#include <memory>

namespace tavorin::gtk {

struct GObjectUnref {
  void operator()(gpointer object) const noexcept {
    if (object != nullptr) {
      g_object_unref(object);
    }
  }
};

template <typename T>
using GRef = std::unique_ptr<T, GObjectUnref>;

// Takes over a reference the caller already owns (a "transfer full" result).
template <typename T>
GRef<T> adopt(T* object) noexcept {
  return GRef<T>(object);
}

// Adds a reference of our own.
template <typename T>
GRef<T> retain(T* object) noexcept {
  return GRef<T>(object != nullptr ? static_cast<T*>(g_object_ref(object)) : nullptr);
}

}  // namespace tavorin::gtk
