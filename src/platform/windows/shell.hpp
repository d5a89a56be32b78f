// The shell on Win32 and WebView2: the Platform of the start-up sequence. One window of the
// window record (per-monitor DPI, never below its minimum, the page's background until the page
// paints), one WebView2 on the fixed per-user data folder, the page answered in-process from the
// asset table under the fixed origin, the page scripts, the command bridge over web messages, the
// link policy, the page's dialogs, the engine's downloads, one instance per data folder.
#pragma once

#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "WebView2.h"
#include "lib/command_reply.hpp"
#include "lib/command_table.hpp"
#include "lib/config.hpp"
#include "lib/dialog_words.hpp"
#include "lib/downloads.hpp"
#include "lib/json.hpp"
#include "lib/print_setup.hpp"
#include "lib/record_store.hpp"
#include "lib/startup.hpp"
#include "lib/startup_notice.hpp"
#include "lib/window_place.hpp"
#include "lib/write_queue.hpp"
#include "platform/windows/com.hpp"
#include "platform/windows/webview_runtime.hpp"

namespace tavorin::windows {

// Hands one command's answer to the page: { id, value } or { id, error } as a web message.
class MessageChannel {
 public:
  MessageChannel(Com<ICoreWebView2> view, double id) : view_(std::move(view)), id_(id) {}
  void value(const Json& value);
  void error(const std::string& message);

 private:
  Com<ICoreWebView2> view_;
  double id_;
};
using Reply = CommandReply<MessageChannel>;

class Shell final : public Platform {
 public:
  Shell();
  ~Shell() override;
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  Outcome create_application(const Identity& identity) override;
  void register_plugin(const Plugin& plugin) override;
  bool run_on_thread(std::size_t stack, const std::function<void()>& job) override;
  Outcome build(const Config& config) override;
  int run() override;

 private:
  struct Job {
    enum class Kind { kWrite, kRemove } kind = Kind::kWrite;
    std::string text;
    SaveMeta meta;
  };

  static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

  Outcome build_steps(const Config& config);
  void show_startup_notice(StartupProblem problem, const std::string& error);
  Outcome create_window();
  void fail(const Failure& failure);
  HRESULT on_environment(HRESULT result, ICoreWebView2Environment* environment);
  HRESULT on_controller(HRESULT result, ICoreWebView2Controller* controller);
  Outcome wire_view();
  void fit_view();
  void on_web_message(ICoreWebView2WebMessageReceivedEventArgs* args);
  void on_resource(ICoreWebView2WebResourceRequestedEventArgs* args);
  void on_dialog(ICoreWebView2ScriptDialogOpeningEventArgs* args);
  void on_download(ICoreWebView2DownloadStartingEventArgs* args);
  void add_commands();
  bool open_outside(const std::string& url) const;
  void submit(Job job, const Reply& reply);
  void start_job(Job job);
  void job_done();
  void begin_close();
  void finish_close();
  // Writes the window's size, place and maximized state when they changed (lib/window_place).
  void keep_place();

  std::vector<Plugin> plugins_;
  std::optional<Config> config_;
  std::filesystem::path data_folder_;
  HANDLE instance_mutex_ = nullptr;
  bool forwarded_ = false;
  bool com_ready_ = false;
  std::optional<WebViewRuntime> runtime_;
  HWND window_ = nullptr;
  bool open_maximized_ = false;            // as it was closed
  std::optional<WindowPlace> kept_place_;  // as last written
  HBRUSH background_ = nullptr;
  bool notice_shown_ = false;
  std::optional<Failure> late_failure_;  // a failure of the environment or view, after build()
  int status_ = 0;

  Com<ICoreWebView2Environment> environment_;
  Com<ICoreWebView2Controller> controller_;
  Com<ICoreWebView2> view_;

  CommandTable<const Json&, Reply> commands_;
  DialogTexts dialog_texts_{"Tavorin"};
  NextPrint next_print_;
  DownloadNames download_names_;
  std::set<std::filesystem::path> saved_downloads_;
  std::unique_ptr<RecordStore> store_;
  WriteQueue<Job, Reply> queue_;
  std::mutex done_mutex_;
  std::optional<StoreError> done_error_;  // the finished job's outcome, handed to the UI thread
  bool closing_ = false;
};

}  // namespace tavorin::windows
