// The baseline of the start-up and memory benchmark: the least a GTK 3 + WebKitGTK program needs
// to show a page served from memory through a custom URI scheme. An empty page, no shell logic.
//
//   bare-webview <script-file> <result-file> [<page-file>]
//
// With <page-file>, that file's bytes are served instead of the empty page.
//
// After the first load the body of an async function read from <script-file> runs in the page,
// the same way tavorin-testable runs its test script, and its outcome is written to
// <result-file> as JSON: {"value": ...} or {"error": "..."}. SIGTERM ends the program.
#include <gio/gio.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

namespace {

constexpr char kPage[] =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>bare</title></head>"
    "<body></body></html>";

struct Run {
  std::string script_path;
  std::string result_path;
  GBytes* page = nullptr;
  bool started = false;
};

void serve(WebKitURISchemeRequest* request, gpointer data) {
  GBytes* page = static_cast<Run*>(data)->page;
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(page);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(g_bytes_get_size(page)),
                                   "text/html");
}

void write_result(const Run& run, const char* json) {
  g_autoptr(GError) error = nullptr;
  if (!g_file_set_contents(run.result_path.c_str(), json, -1, &error)) {
    g_printerr("bare-webview: cannot write %s: %s\n", run.result_path.c_str(), error->message);
  }
}

void script_done(GObject* view, GAsyncResult* result, gpointer data) {
  const Run& run = *static_cast<Run*>(data);
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value == nullptr || !jsc_value_is_string(value)) {
    write_result(run, R"({"error":"the script did not complete"})");
    return;
  }
  g_autofree char* json = jsc_value_to_string(value);
  write_result(run, json);
}

void load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto& run = *static_cast<Run*>(data);
  if (event != WEBKIT_LOAD_FINISHED || run.started) {
    return;
  }
  run.started = true;
  g_autofree char* body = nullptr;
  if (!g_file_get_contents(run.script_path.c_str(), &body, nullptr, nullptr)) {
    write_result(run, R"({"error":"cannot read the script"})");
    return;
  }
  const std::string wrapped =
      "try { const value = await (async () => {\n" + std::string(body) +
      "\n})(); return JSON.stringify({ value }); }"
      " catch (e) { return JSON.stringify({ error: String((e && e.stack) || e) }); }";
  webkit_web_view_call_async_javascript_function(view, wrapped.c_str(), -1, nullptr, nullptr,
                                                 nullptr, nullptr, script_done, data);
}

gboolean stop(gpointer /*data*/) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: bare-webview <script-file> <result-file> [<page-file>]\n");
    return 2;
  }
  Run run{argv[1], argv[2]};
  g_autoptr(GBytes) page = g_bytes_new_static(kPage, sizeof kPage - 1);
  if (argc == 4) {
    g_autofree char* text = nullptr;
    gsize size = 0;
    g_autoptr(GError) error = nullptr;
    if (!g_file_get_contents(argv[3], &text, &size, &error)) {
      std::fprintf(stderr, "bare-webview: %s\n", error->message);
      return 2;
    }
    g_bytes_unref(page);
    page = g_bytes_new_take(g_steal_pointer(&text), size);
  }
  run.page = page;
  gtk_init(nullptr, nullptr);

  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "bare", serve, &run, nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 820);
  GtkWidget* view = webkit_web_view_new_with_context(context);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(load_changed), &run);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_unix_signal_add(SIGTERM, stop, nullptr);

  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://localhost/index.html");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
