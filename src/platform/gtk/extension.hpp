// Hooks for the test build (tavorin-testable). The shipped executable links a module that
// implements none of them.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

namespace tavorin::gtk {

class Shell;

class Extension {
 public:
  virtual ~Extension() = default;
  // False when the run is driven from outside and must not open the normal window.
  virtual bool opens_main_window() const { return true; }
  // The web context exists; no window yet.
  virtual void context_created(Shell& /*shell*/) {}
  // The main window shows its web view, which has started loading the page.
  virtual void main_view_created(Shell& /*shell*/, GtkWindow* /*window*/, WebKitWebView* /*view*/) {
  }
  // Shutdown has begun: destroy windows and drop every web engine reference held.
  virtual void shutting_down(Shell& /*shell*/) {}
};

std::unique_ptr<Extension> make_extension();

}  // namespace tavorin::gtk
