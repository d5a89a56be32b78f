#include "platform/gtk/storage_safe_shutdown.hpp"

#include <unistd.h>

#include <string_view>

#include "lib/log.hpp"
#include "platform/posix/process_stat.hpp"

namespace tavorin::gtk {
namespace {

// The web engine's network process writes local storage; its name as /proc shows it.
constexpr std::string_view kNetworkProcess = "WebKitNetworkPr";
constexpr gint64 kHelperExitWait = 10 * G_USEC_PER_SEC;
constexpr guint kStorageSyncWaitMs = 3000;
constexpr int kMaxDialogCancels = 100;

// Runs in a world of its own, so page scripts cannot replace what it calls. A storage request
// travels to the network process on the same channel as the page's earlier local storage
// writes, and is answered only after them.
constexpr const char* kStorageBarrier = R"(
  try { await navigator.storage.estimate(); } catch (e) {
    try { await caches.keys(); } catch (e2) { /* nothing else to wait for */ }
  }
  return true;
)";

std::vector<pid_t> child_processes_named(std::string_view command) {
  std::vector<pid_t> found;
  g_autoptr(GDir) proc = g_dir_open("/proc", 0, nullptr);
  if (proc == nullptr) {
    return found;
  }
  const pid_t self = getpid();
  while (const char* name = g_dir_read_name(proc)) {
    if (name[0] < '0' || name[0] > '9') {
      continue;
    }
    g_autofree char* path = g_build_filename("/proc", name, "stat", nullptr);
    g_autofree char* text = nullptr;
    if (!g_file_get_contents(path, &text, nullptr, nullptr)) {
      continue;
    }
    const auto stat = posix::parse_process_stat(text);
    if (stat && stat->parent == self && stat->command.starts_with(command)) {
      found.push_back(stat->pid);
    }
  }
  return found;
}

bool process_running(pid_t pid) {
  g_autofree char* path = g_strdup_printf("/proc/%d/stat", static_cast<int>(pid));
  g_autofree char* text = nullptr;
  if (!g_file_get_contents(path, &text, nullptr, nullptr)) {
    return false;
  }
  const auto stat = posix::parse_process_stat(text);
  return stat && stat->state != 'Z' && stat->state != 'X';
}

// A dialog such as the print dialog runs a nested loop that would outlive the quit request.
bool cancel_open_dialogs() {
  bool any = false;
  g_autoptr(GList) toplevels = gtk_window_list_toplevels();  // widgets not referenced
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    GtkWidget* window = GTK_WIDGET(item->data);
    if (GTK_IS_DIALOG(window) && gtk_widget_get_visible(window)) {
      gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
      any = true;
    }
  }
  return any;
}

}  // namespace

StorageSafeShutdown::StorageSafeShutdown(Hooks hooks)
    : hooks_(std::move(hooks)), cancellable_(adopt(g_cancellable_new())) {}

StorageSafeShutdown::~StorageSafeShutdown() {
  g_cancellable_cancel(cancellable_.get());
  for (guint source : {retry_source_, storage_sync_timeout_, poll_source_}) {
    if (source != 0) {
      g_source_remove(source);
    }
  }
}

void StorageSafeShutdown::request() {
  // Answer open dialogs first and come back once their loops have returned.
  if (cancel_attempts_ < kMaxDialogCancels && cancel_open_dialogs()) {
    ++cancel_attempts_;
    if (retry_source_ == 0) {
      retry_source_ = g_timeout_add(20, on_retry, this);
    }
    return;
  }
  if (storage_sync_pending()) {
    return;
  }
  // The durable copy of the last save may still be on its way to the disk.
  PageCommands* writes = hooks_.durable_writes();
  if (writes != nullptr && !writes->idle()) {
    if (!waiting_for_writes_) {
      waiting_for_writes_ = true;
      writes->when_idle([this] {
        waiting_for_writes_ = false;
        request();
      });
    }
    return;
  }
  hooks_.close_window();
  tear_down();
}

// A local storage write the page made just before the close may still be on its way from the
// web process to the network process; tearing down now could lose it. Wait (briefly) until the
// page's storage requests are known to have arrived.
bool StorageSafeShutdown::storage_sync_pending() {
  WebKitWebView* view = hooks_.page_view();
  if (storage_sync_ == StorageSync::kDone || view == nullptr) {
    return false;
  }
  if (storage_sync_ == StorageSync::kNotStarted) {
    storage_sync_ = StorageSync::kWaiting;
    webkit_web_view_call_async_javascript_function(view, kStorageBarrier, -1, nullptr,
                                                   "tavorin-shutdown", nullptr, cancellable_.get(),
                                                   on_storage_synced, this);
    storage_sync_timeout_ = g_timeout_add(kStorageSyncWaitMs, on_storage_sync_timeout, this);
  }
  return true;
}

void StorageSafeShutdown::storage_synced() {
  if (storage_sync_ != StorageSync::kWaiting) {
    return;
  }
  storage_sync_ = StorageSync::kDone;
  if (storage_sync_timeout_ != 0) {
    g_source_remove(storage_sync_timeout_);
    storage_sync_timeout_ = 0;
  }
  request();
}

void StorageSafeShutdown::tear_down() {
  if (tearing_down_) {
    return;
  }
  tearing_down_ = true;
  helpers_ = child_processes_named(kNetworkProcess);
  // Dropping every reference lets the context end its network process, which writes pending
  // local storage to disk on the way out.
  hooks_.release_engine();
  helper_deadline_ = g_get_monotonic_time() + kHelperExitWait;
  poll_source_ = g_timeout_add(5, on_poll_helpers, this);
}

gboolean StorageSafeShutdown::on_retry(gpointer self) {
  auto* shutdown = static_cast<StorageSafeShutdown*>(self);
  shutdown->retry_source_ = 0;
  shutdown->request();
  return G_SOURCE_REMOVE;
}

void StorageSafeShutdown::on_storage_synced(GObject* view, GAsyncResult* result, gpointer self) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    return;  // `self` is gone
  }
  static_cast<StorageSafeShutdown*>(self)->storage_synced();
}

gboolean StorageSafeShutdown::on_storage_sync_timeout(gpointer self) {
  auto* shutdown = static_cast<StorageSafeShutdown*>(self);
  shutdown->storage_sync_timeout_ = 0;
  log_line("the page did not answer before closing; closing anyway");
  shutdown->storage_synced();
  return G_SOURCE_REMOVE;
}

gboolean StorageSafeShutdown::on_poll_helpers(gpointer self) {
  auto* shutdown = static_cast<StorageSafeShutdown*>(self);
  std::erase_if(shutdown->helpers_, [](pid_t pid) { return !process_running(pid); });
  if (!shutdown->helpers_.empty()) {
    if (g_get_monotonic_time() < shutdown->helper_deadline_) {
      return G_SOURCE_CONTINUE;
    }
    log_line("the web engine's network process did not exit; stopping anyway");
  }
  shutdown->poll_source_ = 0;
  shutdown->hooks_.done();
  return G_SOURCE_REMOVE;
}

}  // namespace tavorin::gtk
