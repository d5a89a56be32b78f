#include "platform/gtk/window_keeper.hpp"

#include <utility>
#include <vector>

#include "lib/log.hpp"

namespace tavorin::gtk {
namespace {

// A drag or a resize sends many events: the place is written once they stop for this long.
constexpr guint kSettleMs = 400;

std::vector<Area> monitors_of(GtkWindow* window) {
  std::vector<Area> areas;
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkRectangle geometry{};
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &geometry);
    areas.push_back({geometry.x, geometry.y, geometry.width, geometry.height});
  }
  return areas;
}

}  // namespace

WindowKeeper::WindowKeeper(std::filesystem::path folder, Size initial, Size minimum)
    : folder_(std::move(folder)), initial_(initial), minimum_(minimum) {}

WindowKeeper::~WindowKeeper() {
  if (settle_ != 0) {
    g_source_remove(settle_);
  }
  if (window_ != nullptr) {
    g_signal_handlers_disconnect_by_data(window_, this);
  }
}

void WindowKeeper::apply(GtkWindow* window) {
  const std::vector<Area> monitors = monitors_of(window);
  const WindowPlace place =
      place_at_start(load_window_place(folder_), monitors, initial_, minimum_);
  gtk_window_set_default_size(window, place.size.width, place.size.height);
  if (place.position) {
    gtk_window_move(window, place.position->x, place.position->y);
  }
  if (place.maximized) {
    gtk_window_maximize(window);
  }
  place_ = place;
  written_ = load_window_place(folder_);
}

void WindowKeeper::watch(GtkWindow* window) {
  window_ = window;
  g_signal_connect(window, "configure-event", G_CALLBACK(on_changed), this);
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_changed), this);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), this);
}

// Read when the changes have settled, not from each event: the maximized state may be told
// after the size that comes with it, which must not be taken for the normal size.
void WindowKeeper::read_window() {
  if (window_ == nullptr || !gtk_widget_get_realized(GTK_WIDGET(window_))) {
    return;
  }
  WindowPlace place = place_.value_or(WindowPlace{initial_, std::nullopt, false});
  const GdkWindowState state = gdk_window_get_state(gtk_widget_get_window(GTK_WIDGET(window_)));
  place.maximized = (state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  const bool normal = (state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN |
                                GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_TILED)) == 0;
  if (normal) {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    gtk_window_get_size(window_, &width, &height);
    gtk_window_get_position(window_, &x, &y);
    place.size = Size{width, height};
    place.position = Point{x, y};
  }
  place_ = place;
}

void WindowKeeper::save_now() {
  if (settle_ != 0) {
    g_source_remove(settle_);
    settle_ = 0;
  }
  read_window();
  if (!place_ || place_ == written_) {
    return;
  }
  if (save_window_place(folder_, *place_)) {
    written_ = place_;
  } else {
    log_line("the window's size and place could not be kept");
  }
}

gboolean WindowKeeper::on_changed(GtkWidget* /*window*/, GdkEvent* /*event*/, gpointer self) {
  auto* keeper = static_cast<WindowKeeper*>(self);
  if (keeper->settle_ != 0) {
    g_source_remove(keeper->settle_);
  }
  keeper->settle_ = g_timeout_add(kSettleMs, on_settled, keeper);
  return FALSE;  // the window handles the event as usual
}

gboolean WindowKeeper::on_settled(gpointer self) {
  auto* keeper = static_cast<WindowKeeper*>(self);
  keeper->settle_ = 0;
  keeper->save_now();
  return G_SOURCE_REMOVE;
}

void WindowKeeper::on_destroy(GtkWidget* /*window*/, gpointer self) {
  auto* keeper = static_cast<WindowKeeper*>(self);
  keeper->window_ = nullptr;
  if (keeper->settle_ != 0) {
    g_source_remove(keeper->settle_);
    keeper->settle_ = 0;
  }
}

}  // namespace tavorin::gtk
