// The main window opens with the size, place and maximized state it had when it was last
// closed, kept in the data folder (the choices are lib/window_place's).
#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <optional>

#include "lib/window_place.hpp"

namespace tavorin::gtk {

class WindowKeeper {
 public:
  WindowKeeper(std::filesystem::path folder, Size initial, Size minimum);
  ~WindowKeeper();
  WindowKeeper(const WindowKeeper&) = delete;
  WindowKeeper& operator=(const WindowKeeper&) = delete;

  // Before the window is first shown: its size, place and state from the last run, where the
  // monitors there are now allow it.
  void apply(GtkWindow* window);
  // From then on, each change is written shortly after it settles.
  void watch(GtkWindow* window);
  // The window is closing: the last change is written now.
  void save_now();

 private:
  static gboolean on_changed(GtkWidget* window, GdkEvent* event, gpointer self);
  static void on_destroy(GtkWidget* window, gpointer self);
  static gboolean on_settled(gpointer self);
  void read_window();

  std::filesystem::path folder_;
  Size initial_;
  Size minimum_;
  GtkWindow* window_ = nullptr;  // not owned; cleared when it is destroyed
  std::optional<WindowPlace> place_;
  std::optional<WindowPlace> written_;
  guint settle_ = 0;
};

}  // namespace tavorin::gtk
