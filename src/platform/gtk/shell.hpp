// The shell on GTK 3 and WebKitGTK: the only code that talks to the toolkit and the web engine.
#pragma once

#include <gtk/gtk.h>
#include <sys/types.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lib/command_table.hpp"
#include "lib/config.hpp"
#include "lib/startup.hpp"
#include "platform/gtk/extension.hpp"
#include "platform/gtk/gobject_ref.hpp"
#include "platform/gtk/instance_lock.hpp"
#include "platform/gtk/page_commands.hpp"
#include "platform/gtk/reply.hpp"
#include "platform/gtk/storage_safe_shutdown.hpp"

namespace tavorin::gtk {

class Shell final : public Platform {
 public:
  Shell();
  ~Shell() override;
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  Outcome create_application(const Identity& identity) override;
  void register_plugin(const Plugin& plugin) override;
  Outcome build(const Config& config) override;
  int run() override;

  const Config& config() const { return *config_; }
  GtkApplication* application() const { return app_.get(); }
  WebKitWebContext* web_context() const { return context_.get(); }

  // A web view with the page's context, scripts, settings and policies (floating reference
  // sunk: the caller owns the returned reference).
  GRef<WebKitWebView> create_web_view(bool controlled_by_automation);
  // A top-level window with the window record's title, sizes and background.
  GtkWindow* create_window();
  void load_page(WebKitWebView* view);

  // Closes the window and stops once the web engine has written its storage. Idempotent.
  void request_stop();

  // Opens `url` with the system's default handler when it is inside the opener's scope;
  // refusals and failures are logged, never reported to the page.
  bool open_outside(const std::string& url);

 private:
  static void on_activate(GApplication* app, gpointer self);
  static void on_main_window_destroyed(GtkWidget* window, gpointer self);
  static gboolean on_main_window_delete(GtkWidget* window, GdkEvent* event, gpointer self);
  static gboolean on_stop_signal(gpointer self);
  static gboolean on_raise_signal(gpointer self);
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static gboolean on_script_message(WebKitUserContentManager* manager, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer self);
  static void on_download_started(WebKitWebContext* context, WebKitDownload* download,
                                  gpointer self);
  static gboolean on_decide_destination(WebKitDownload* download, const char* suggested,
                                        gpointer self);
  static void on_download_done(WebKitDownload* download, gpointer self);

  void serve(WebKitURISchemeRequest* request);
  void begin_shutdown();
  void release_engine();
  Outcome claim_data_folder(const std::string& data_dir);
  void finish_shutdown();

  std::unique_ptr<Extension> extension_;
  std::unique_ptr<InstanceLock> instance_lock_;
  std::unique_ptr<PageCommands> page_commands_;
  bool forwarded_ = false;  // another instance owns the data folder and was brought forward
  std::vector<Plugin> plugins_;
  CommandTable<JSCValue*, Reply> commands_;
  std::optional<Config> config_;
  std::string page_uri_;

  GRef<GtkApplication> app_;
  GRef<WebKitWebsiteDataManager> data_manager_;
  GRef<WebKitWebContext> context_;
  GRef<WebKitUserContentManager> content_manager_;
  GRef<WebKitSettings> settings_;
  GRef<GtkWindow> main_window_;
  GRef<WebKitWebView> main_view_;
  GRef<GtkCssProvider> css_;

  std::set<std::string> reserved_downloads_;
  std::vector<guint> signal_sources_;
  std::unique_ptr<StorageSafeShutdown> shutdown_;
};

}  // namespace tavorin::gtk
