#include "platform/gtk/shell.hpp"

#include <gio/gio.h>
#include <glib-unix.h>
#include <glib/gstdio.h>
#include <libsoup/soup.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <span>
#include <string_view>
#include <variant>

#include "lib/downloads.hpp"
#include "lib/languages.hpp"
#include "lib/page_server.hpp"
#include "lib/url_policy.hpp"

namespace tavorin::gtk {
namespace {

constexpr std::string_view kBridgeChannel = "tavorin";

void log_line(std::string_view text) {
  std::cerr << "tavorin: " << text << std::endl;
}

struct GFreeDeleter {
  void operator()(gpointer p) const noexcept { g_free(p); }
};

const WindowRecord& main_record(const Config& config) {
  for (const WindowRecord& window : config.windows) {
    if (window.label == "main") {
      return window;
    }
  }
  return config.windows.front();
}

std::string downloads_folder() {
  if (const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) {
    return special;
  }
  g_autofree char* fallback = g_build_filename(g_get_home_dir(), "Downloads", nullptr);
  return fallback;
}

void launch_finished(GObject* /*source*/, GAsyncResult* result, gpointer data) {
  std::unique_ptr<char, GFreeDeleter> scheme(static_cast<char*>(data));
  g_autoptr(GError) error = nullptr;
  if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
    log_line(std::string("no handler could open the ") + scheme.get() + " link: " + error->message);
  }
}

}  // namespace

Shell::Shell() : extension_(make_extension()) {
  shutdown_ = std::make_unique<StorageSafeShutdown>(StorageSafeShutdown::Hooks{
      .page_view = [this] { return main_view_.get(); },
      .durable_writes = [this] { return page_commands_.get(); },
      .close_window =
          [this] {
            if (main_window_) {
              // The window's destroy handler starts the teardown.
              gtk_widget_destroy(GTK_WIDGET(main_window_.get()));
            }
          },
      .release_engine = [this] { release_engine(); },
      .done = [this] { finish_shutdown(); },
  });
}

Shell::~Shell() {
  for (guint source : signal_sources_) {
    g_source_remove(source);
  }
}

Outcome Shell::create_application(const Identity& identity) {
  const std::string id(identity.identifier);
  if (!g_application_id_is_valid(id.c_str())) {
    return Failure{"invalid application identifier " + id};
  }
  g_set_application_name(std::string(identity.product_name).c_str());
  // One instance: a second start hands over to the first one (see claim_data_folder).
  app_ = adopt(gtk_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS));
  g_signal_connect(app_.get(), "activate", G_CALLBACK(on_activate), this);
  return std::nullopt;
}

void Shell::register_plugin(const Plugin& plugin) {
  plugins_.push_back(plugin);
  if (plugin.name == "opener") {
    commands_.add(kOpenUrlCommand, [this](JSCValue* args, const Reply& reply) {
      g_autoptr(JSCValue) url = args != nullptr && jsc_value_is_object(args)
                                    ? jsc_value_object_get_property(args, "url")
                                    : nullptr;
      if (url == nullptr || !jsc_value_is_string(url)) {
        reply.fail("open_url needs a url");
        return;
      }
      g_autofree char* text = jsc_value_to_string(url);
      if (!open_outside(text)) {
        reply.fail("url not allowed");
        return;
      }
      JsObject done = reply.object();
      reply.send(done);
    });
  }
}

Outcome Shell::build(const Config& config) {
  config_ = config;
  page_uri_ = std::string(config.page_origin) + std::string(main_record(config).page);

  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    const char* wayland = g_getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
      return Failure{"no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)"};
    }
    return Failure{std::string("cannot open display ") + (display ? display : wayland)};
  }
  // Fixed per-user folders named by the identifier: the stored data must survive upgrades.
  const std::string id(config.identity.identifier);
  g_autofree char* data_dir = g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr);
  g_autofree char* cache_dir = g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr);
  if (const auto failure = claim_data_folder(data_dir)) {
    return failure;
  }
  if (forwarded_ || g_application_get_is_remote(G_APPLICATION(app_.get()))) {
    return std::nullopt;  // run() hands over to the instance that owns the data folder
  }
  g_autofree char* record_dir = g_build_filename(data_dir, "record", nullptr);
  page_commands_ = std::make_unique<PageCommands>(record_dir);
  commands_.set_fallback([this](std::string_view name, JSCValue* args, const Reply& reply) {
    return page_commands_->handle(name, args, reply);
  });
  data_manager_ = adopt(webkit_website_data_manager_new(
      "base-data-directory", data_dir, "base-cache-directory", cache_dir, nullptr));
  context_ = adopt(webkit_web_context_new_with_website_data_manager(data_manager_.get()));
  if (!context_) {
    return Failure{"cannot create the web view context"};
  }

  const std::string scheme(config.scheme);
  webkit_web_context_register_uri_scheme(context_.get(), scheme.c_str(), on_scheme_request, this,
                                         nullptr);
  // The scheme stays plain (not registered as secure or CORS-enabled): with the host
  // "localhost" the origin is already a secure context, so clipboard and the other
  // secure-context APIs work, and local storage and same-origin fetches need nothing more.

  const char* const* locale_names = g_get_language_names();
  std::size_t count = 0;
  while (locale_names[count] != nullptr) {
    ++count;
  }
  const std::vector<std::string> languages =
      web_languages(std::span<const char* const>(locale_names, count));
  std::vector<const char*> language_list;
  for (const std::string& tag : languages) {
    language_list.push_back(tag.c_str());
  }
  language_list.push_back(nullptr);
  webkit_web_context_set_preferred_languages(context_.get(), language_list.data());
  g_signal_connect(context_.get(), "download-started", G_CALLBACK(on_download_started), this);

  content_manager_ = adopt(webkit_user_content_manager_new());
  for (const PageScript& script : config.scripts) {
    const std::string source(script.source);
    g_autoptr(WebKitUserScript) user_script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_manager_.get(), user_script);
  }
  const std::string channel(kBridgeChannel);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(
          content_manager_.get(), channel.c_str(), nullptr)) {
    return Failure{"cannot register the command bridge"};
  }
  const std::string detailed = "script-message-with-reply-received::" + channel;
  g_signal_connect(content_manager_.get(), detailed.c_str(), G_CALLBACK(on_script_message), this);

  settings_ = adopt(webkit_settings_new());
  g_object_set(settings_.get(), "enable-developer-extras", FALSE, "javascript-can-access-clipboard",
               TRUE, "javascript-can-open-windows-automatically", FALSE,
               "enable-back-forward-navigation-gestures", FALSE, "default-charset", "utf-8",
               nullptr);

  const WindowRecord& record = main_record(config);
  css_ = adopt(gtk_css_provider_new());
  g_autofree char* css =
      g_strdup_printf("window { background-color: #%02x%02x%02x; }", record.background.red,
                      record.background.green, record.background.blue);
  gtk_css_provider_load_from_data(css_.get(), css, -1, nullptr);

  extension_->context_created(*this);

  if (extension_->opens_main_window()) {
    main_view_ = create_web_view(false);
    main_window_ = retain(create_window());
    gtk_container_add(GTK_CONTAINER(main_window_.get()), GTK_WIDGET(main_view_.get()));
    g_signal_connect(main_window_.get(), "delete-event", G_CALLBACK(on_main_window_delete), this);
    g_signal_connect(main_window_.get(), "destroy", G_CALLBACK(on_main_window_destroyed), this);
    load_page(main_view_.get());
    gtk_widget_show_all(GTK_WIDGET(main_window_.get()));
    gtk_widget_grab_focus(GTK_WIDGET(main_view_.get()));
    extension_->main_view_created(*this, main_window_.get(), main_view_.get());
  }

  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    signal_sources_.push_back(g_unix_signal_add(signal_number, on_stop_signal, this));
  }
  signal_sources_.push_back(g_unix_signal_add(SIGUSR1, on_raise_signal, this));
  return std::nullopt;
}

// One window per data folder. The lock file decides who owns the folder; the session bus, when
// there is one, carries the hand-over (the first instance gets "activate" and raises its
// window); without a bus the owner is asked to raise its window by a signal.
Outcome Shell::claim_data_folder(const std::string& data_dir) {
  g_mkdir_with_parents(data_dir.c_str(), 0700);
  g_autofree char* lock_path = g_build_filename(data_dir.c_str(), "instance.lock", nullptr);
  instance_lock_ = std::make_unique<InstanceLock>(lock_path);
  g_autoptr(GError) error = nullptr;
  if (!g_application_register(G_APPLICATION(app_.get()), nullptr, &error)) {
    return Failure{std::string("cannot register the application: ") + error->message};
  }
  const bool remote = g_application_get_is_remote(G_APPLICATION(app_.get()));
  switch (instance_lock_->state()) {
    case InstanceLock::State::kHeldElsewhere:
      if (remote) {
        log_line("already running: the open window is brought to the front");
        return std::nullopt;
      }
      forwarded_ = true;
      if (instance_lock_->holder() > 0) {
        kill(instance_lock_->holder(), SIGUSR1);
      }
      log_line("already running (no session bus): the open window is brought to the front");
      return std::nullopt;
    case InstanceLock::State::kOwned:
      if (remote) {
        // The instance on this bus keeps another data folder (another HOME or XDG_DATA_HOME):
        // this one owns its own folder and runs on its own.
        app_ = adopt(gtk_application_new(
            g_application_get_application_id(G_APPLICATION(app_.get())), G_APPLICATION_NON_UNIQUE));
        g_signal_connect(app_.get(), "activate", G_CALLBACK(on_activate), this);
        if (!g_application_register(G_APPLICATION(app_.get()), nullptr, &error)) {
          return Failure{std::string("cannot register the application: ") + error->message};
        }
      }
      return std::nullopt;
    case InstanceLock::State::kUnavailable:
      // The data folder cannot be used; the page reports that to the user. Uniqueness then
      // rests on the session bus alone.
      log_line("no instance lock: " + instance_lock_->problem());
      return std::nullopt;
  }
  return std::nullopt;
}

int Shell::run() {
  if (forwarded_) {
    return 0;
  }
  return g_application_run(G_APPLICATION(app_.get()), 0, nullptr);
}

GRef<WebKitWebView> Shell::create_web_view(bool controlled_by_automation) {
  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager",
                   content_manager_.get(), "settings", settings_.get(),
                   "is-controlled-by-automation", controlled_by_automation, nullptr));
  GRef<WebKitWebView> owned = adopt(WEBKIT_WEB_VIEW(g_object_ref_sink(view)));
  const Rgb& bg = main_record(*config_).background;
  const GdkRGBA colour{bg.red / 255.0, bg.green / 255.0, bg.blue / 255.0, 1.0};
  webkit_web_view_set_background_color(view, &colour);
  if (!main_record(*config_).drops_to_page) {
    gtk_drag_dest_unset(GTK_WIDGET(view));
  }
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), this);
  return owned;
}

GtkWindow* Shell::create_window() {
  const WindowRecord& record = main_record(*config_);
  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(app_.get()));
  gtk_window_set_title(window, std::string(record.title).c_str());
  gtk_window_set_role(window, std::string(record.label).c_str());
  gtk_window_set_default_size(window, record.inner_size.width, record.inner_size.height);
  GdkGeometry hints{};
  hints.min_width = record.min_inner_size.width;
  hints.min_height = record.min_inner_size.height;
  int mask = GDK_HINT_MIN_SIZE;
  if (record.max_inner_size) {
    hints.max_width = record.max_inner_size->width;
    hints.max_height = record.max_inner_size->height;
    mask |= GDK_HINT_MAX_SIZE;
  }
  gtk_window_set_geometry_hints(window, nullptr, &hints, static_cast<GdkWindowHints>(mask));
  gtk_window_set_resizable(window, record.resizable);
  gtk_window_set_decorated(window, record.decorations);
  gtk_window_set_position(window, record.centered ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)),
                                 GTK_STYLE_PROVIDER(css_.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  return window;
}

void Shell::load_page(WebKitWebView* view) {
  webkit_web_view_load_uri(view, page_uri_.c_str());
}

bool Shell::open_outside(const std::string& url) {
  const std::string scheme = scheme_of(url);
  const PermissionSet* set = config_ ? permission_for(*config_, kOpenUrlCommand) : nullptr;
  if (set == nullptr || !url_in_scope(url, set->url_scope)) {
    // The scheme only: a URL can carry personal data (a prepared mail, for one).
    log_line("open_url refused a " + (scheme.empty() ? std::string("malformed") : scheme) +
             " URL outside its scope");
    return false;
  }
  GdkDisplay* display = gdk_display_get_default();
  g_autoptr(GdkAppLaunchContext) launch =
      display != nullptr ? gdk_display_get_app_launch_context(display) : nullptr;
  g_app_info_launch_default_for_uri_async(url.c_str(), G_APP_LAUNCH_CONTEXT(launch), nullptr,
                                          launch_finished, g_strdup(scheme.c_str()));
  return true;
}

void Shell::request_stop() {
  shutdown_->request();
}

void Shell::begin_shutdown() {
  shutdown_->tear_down();
}

void Shell::release_engine() {
  g_application_hold(G_APPLICATION(app_.get()));  // until finish_shutdown
  extension_->shutting_down(*this);
  if (main_window_) {
    GRef<GtkWindow> window = std::move(main_window_);
    gtk_widget_destroy(GTK_WIDGET(window.get()));
  }
  main_view_.reset();
  context_.reset();
  data_manager_.reset();
  content_manager_.reset();
  settings_.reset();
}

void Shell::finish_shutdown() {
  g_application_release(G_APPLICATION(app_.get()));
  g_application_quit(G_APPLICATION(app_.get()));
}

void Shell::on_activate(GApplication* /*app*/, gpointer self) {
  auto* shell = static_cast<Shell*>(self);
  if (shell->main_window_) {
    gtk_window_present(shell->main_window_.get());
  }
}

gboolean Shell::on_main_window_delete(GtkWidget* /*window*/, GdkEvent* /*event*/, gpointer self) {
  static_cast<Shell*>(self)->request_stop();
  return TRUE;  // request_stop destroys the window once nothing is in the way
}

void Shell::on_main_window_destroyed(GtkWidget* /*window*/, gpointer self) {
  static_cast<Shell*>(self)->begin_shutdown();
}

gboolean Shell::on_stop_signal(gpointer self) {
  static_cast<Shell*>(self)->request_stop();
  return G_SOURCE_CONTINUE;
}

gboolean Shell::on_raise_signal(gpointer self) {
  auto* shell = static_cast<Shell*>(self);
  if (shell->main_window_) {
    gtk_window_present(shell->main_window_.get());
  }
  return G_SOURCE_CONTINUE;
}

void Shell::on_scheme_request(WebKitURISchemeRequest* request, gpointer self) {
  static_cast<Shell*>(self)->serve(request);
}

void Shell::serve(WebKitURISchemeRequest* request) {
  auto answer = serve_page_request(*config_, webkit_uri_scheme_request_get_uri(request));
  if (const Refusal* refusal = std::get_if<Refusal>(&answer)) {
    if (!refusal->detail.empty()) {
      log_line(refusal->detail);
    }
    g_autoptr(GError) error =
        g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, refusal->reason.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    return;
  }
  PageResource& page = std::get<PageResource>(answer);
  const std::string content_type(page.content_type);
  // The bytes move into the GBytes, which frees them when the engine is done with them.
  auto owned = std::make_unique<std::vector<std::uint8_t>>(std::move(page.bytes));
  const std::size_t size = owned->size();
  const void* data = owned->data();
  g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(
      data, size,
      [](gpointer held) {
        const std::unique_ptr<std::vector<std::uint8_t>> drop(
            static_cast<std::vector<std::uint8_t>*>(held));
      },
      owned.release());
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
  g_autoptr(WebKitURISchemeResponse) response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  // Also as a header, so fetch() on the page sees it. No other headers: no policy is imposed.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type.c_str());
  soup_message_headers_set_content_length(headers, static_cast<goffset>(size));
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
}

gboolean Shell::on_decide_policy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self) {
  auto* shell = static_cast<Shell*>(self);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    log_line("refused a request to open a new window");
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    return FALSE;  // responses: the engine's own choice (show or download)
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* raw = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string uri = raw != nullptr ? raw : "";
  switch (classify_navigation(uri, shell->config_->page_origin)) {
    case Navigation::kAllow:
      webkit_policy_decision_use(decision);
      break;
    case Navigation::kOpenOutside:
      webkit_policy_decision_ignore(decision);
      shell->open_outside(uri);
      break;
    case Navigation::kRefuse:
      webkit_policy_decision_ignore(decision);
      log_line("refused a navigation to a " + scheme_of(uri) + " URL outside the page");
      break;
  }
  return TRUE;
}

gboolean Shell::on_script_message(WebKitUserContentManager* /*manager*/, JSCValue* message,
                                  WebKitScriptMessageReply* reply, gpointer self) {
  auto* shell = static_cast<Shell*>(self);
  g_autoptr(JSCValue) cmd =
      jsc_value_is_object(message) ? jsc_value_object_get_property(message, "cmd") : nullptr;
  if (cmd == nullptr || !jsc_value_is_string(cmd)) {
    webkit_script_message_reply_return_error_message(reply, "malformed command");
    return TRUE;
  }
  g_autofree char* name = jsc_value_to_string(cmd);
  g_autoptr(JSCValue) args = jsc_value_object_get_property(message, "args");
  const Reply answer(reply, jsc_value_get_context(message));
  if (shell->commands_.dispatch(*shell->config_, name, args, answer) != Dispatch::kHandled) {
    log_line(std::string("refused command ") + name);
  }
  return TRUE;
}

void Shell::on_download_started(WebKitWebContext* /*context*/, WebKitDownload* download,
                                gpointer self) {
  // The engine would silently overwrite a file of the same name.
  webkit_download_set_allow_overwrite(download, FALSE);
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), self);
  g_signal_connect(download, "finished", G_CALLBACK(on_download_done), self);
}

gboolean Shell::on_decide_destination(WebKitDownload* download, const char* suggested,
                                      gpointer self) {
  auto* shell = static_cast<Shell*>(self);
  const std::string folder = downloads_folder();
  if (g_mkdir_with_parents(folder.c_str(), 0755) != 0) {
    log_line("cannot create the downloads folder");
    webkit_download_cancel(download);
    return TRUE;
  }
  auto path_of = [&folder](const std::string& name) {
    g_autofree char* path = g_build_filename(folder.c_str(), name.c_str(), nullptr);
    return std::string(path);
  };
  const std::string name = free_download_name(
      safe_download_name(suggested != nullptr ? suggested : ""), [&](const std::string& candidate) {
        const std::string path = path_of(candidate);
        return shell->reserved_downloads_.contains(path) ||
               g_file_test(path.c_str(), G_FILE_TEST_EXISTS);
      });
  const std::string path = path_of(name);
  shell->reserved_downloads_.insert(path);
  g_object_set_data_full(G_OBJECT(download), "tavorin-destination", g_strdup(path.c_str()), g_free);
  webkit_download_set_destination(download, path.c_str());
  return TRUE;
}

void Shell::on_download_done(WebKitDownload* download, gpointer self) {
  auto* shell = static_cast<Shell*>(self);
  if (const auto* path =
          static_cast<const char*>(g_object_get_data(G_OBJECT(download), "tavorin-destination"))) {
    shell->reserved_downloads_.erase(path);
  }
}

}  // namespace tavorin::gtk
