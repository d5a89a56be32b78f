#include "platform/windows/shell.hpp"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <iostream>
#include <thread>
#include <utility>
#include <variant>

#include "lib/json_commands.hpp"
#include "lib/log.hpp"
#include "lib/page_server.hpp"
#include "lib/startup_notice.hpp"
#include "lib/url_policy.hpp"
#include "platform/windows/dialogs.hpp"
#include "platform/windows/text.hpp"

namespace tavorin::windows {
namespace {

constexpr const wchar_t* kWindowClass = L"ch.tavorin.desktop.main";
constexpr UINT kJobDone = WM_APP + 1;     // a write of the record ended on the worker
constexpr UINT kShowDialog = WM_APP + 2;  // a page dialog waits (lparam: its pending state)
constexpr UINT_PTR kCloseTimer = 1;
constexpr UINT kCloseWaitMs = 5000;  // for the browser process to write its storage and end

// The page origin on WebView2: the documented virtual-host form, an https origin whose requests
// are all answered here (WebResourceRequested) and never reach the network. Chosen over a
// registered custom scheme because storage, secure-context features and fetch() behave there as
// on any web site, with no environment options to implement, on every runtime version. The
// ".example" name is reserved: no real host can ever answer it. It must never change: the page's
// local storage is keyed by it.
constexpr std::string_view kPageOrigin = "https://tavorin.example/";

std::filesystem::path known_folder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path))) {
    folder = path;
  }
  CoTaskMemFree(path);
  return folder;
}

// The error stream goes somewhere (a file, a pipe, a console): the failure message is seen there.
bool error_stream_redirected() {
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  return err != nullptr && err != INVALID_HANDLE_VALUE && GetFileType(err) != FILE_TYPE_UNKNOWN;
}

std::string hresult_text(HRESULT result) {
  char buffer[16];
  wsprintfA(buffer, "0x%08lX", static_cast<unsigned long>(result));
  return buffer;
}

Size scaled(Size size, UINT dpi) {
  return {MulDiv(size.width, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI),
          MulDiv(size.height, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI)};
}

// The outer size of a window whose client area is `client` at `dpi`.
Size outer_size(Size client, DWORD style, UINT dpi) {
  RECT rect{0, 0, client.width, client.height};
  AdjustWindowRectExForDpi(&rect, style, FALSE, 0, dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;

// The monitors' work areas in logical pixels at `dpi`, the unit the kept place is written in.
std::vector<Area> monitor_areas(UINT dpi) {
  std::vector<Area> areas;
  const auto add = [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
    auto& found = *reinterpret_cast<std::pair<std::vector<Area>*, UINT>*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
      const RECT& r = info.rcWork;
      const int d = static_cast<int>(found.second);
      found.first->push_back({MulDiv(r.left, USER_DEFAULT_SCREEN_DPI, d),
                              MulDiv(r.top, USER_DEFAULT_SCREEN_DPI, d),
                              MulDiv(r.right - r.left, USER_DEFAULT_SCREEN_DPI, d),
                              MulDiv(r.bottom - r.top, USER_DEFAULT_SCREEN_DPI, d)});
    }
    return TRUE;
  };
  std::pair<std::vector<Area>*, UINT> data{&areas, dpi};
  EnumDisplayMonitors(nullptr, nullptr, add, reinterpret_cast<LPARAM>(&data));
  return areas;
}

struct PendingDialog {
  Com<ICoreWebView2ScriptDialogOpeningEventArgs> args;
  Com<ICoreWebView2Deferral> deferral;
};

}  // namespace

void MessageChannel::value(const Json& value) {
  const std::string message = to_json(JsonObject{{"id", id_}, {"value", value}});
  view_->PostWebMessageAsJson(wide(message).c_str());
}

void MessageChannel::error(const std::string& message) {
  const std::string text = to_json(JsonObject{{"id", id_}, {"error", message}});
  view_->PostWebMessageAsJson(wide(text).c_str());
}

Shell::Shell() = default;

Shell::~Shell() {
  view_.reset();
  controller_.reset();
  environment_.reset();
  if (background_ != nullptr) {
    DeleteObject(background_);
  }
  if (instance_mutex_ != nullptr) {
    CloseHandle(instance_mutex_);
  }
  if (com_ready_) {
    CoUninitialize();
  }
}

Outcome Shell::create_application(const Identity& /*identity*/) {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(result)) {
    return Failure{"cannot initialise COM: " + hresult_text(result)};
  }
  com_ready_ = true;
  // The manifest already asks for it; this covers a copy started without its manifest.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  return std::nullopt;
}

void Shell::register_plugin(const Plugin& plugin) {
  plugins_.push_back(plugin);
}

bool Shell::run_on_thread(std::size_t stack, const std::function<void()>& job) {
  const auto body = [](LPVOID data) -> DWORD {
    (*static_cast<const std::function<void()>*>(data))();
    return 0;
  };
  HANDLE thread = CreateThread(nullptr, stack, body, const_cast<std::function<void()>*>(&job),
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) {
    return false;
  }
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return true;
}

// Any failure of this step, once: on the error stream (by the start-up sequence) and, for a user
// who started the program without one, in a message box.
Outcome Shell::build(const Config& config) {
  Outcome failure = build_steps(config);
  if (failure && !notice_shown_ && !error_stream_redirected()) {
    show_startup_notice(StartupProblem::kOther, failure->description);
  }
  return failure;
}

void Shell::show_startup_notice(StartupProblem problem, const std::string& error) {
  notice_shown_ = true;
  wchar_t tag[LOCALE_NAME_MAX_LENGTH] = L"";
  GetUserDefaultLocaleName(tag, LOCALE_NAME_MAX_LENGTH);
  const StartupNotice notice = startup_notice(notice_language(utf8(tag)), problem, error);
  show_notice(notice.title, notice.text);
}

Outcome Shell::build_steps(const Config& config) {
  config_ = config;
  config_->page_origin = kPageOrigin;

  // Fixed per-user folder named by the identifier, never beside the executable nor in a temporary
  // folder: the stored data must survive updates and cleaners.
  const std::filesystem::path local = known_folder(FOLDERID_LocalAppData);
  if (local.empty()) {
    return Failure{"cannot find the local application data folder"};
  }
  data_folder_ = local / wide(config.identity.identifier);
  std::error_code ec;
  std::filesystem::create_directories(data_folder_, ec);

  // One instance per data folder: a second start brings the first window forward and ends.
  const std::wstring mutex_name = L"Local\\" + wide(config.identity.identifier) + L".instance";
  instance_mutex_ = CreateMutexW(nullptr, FALSE, mutex_name.c_str());
  if (instance_mutex_ != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    forwarded_ = true;
    if (HWND other = FindWindowW(kWindowClass, nullptr)) {
      if (IsIconic(other)) {
        ShowWindow(other, SW_RESTORE);
      }
      // A page dialog open over the window is what takes the keyboard.
      SetForegroundWindow(GetLastActivePopup(other));
    }
    log_line("already running: the open window is brought to the front");
    return std::nullopt;
  }

  std::string problem;
  std::optional<WebViewRuntime> found = WebViewRuntime::find(problem);
  if (found) {
    runtime_.emplace(std::move(*found));
  } else {
    if (!error_stream_redirected()) {
      show_startup_notice(StartupProblem::kNoWebView, problem);
    }
    return Failure{problem};
  }

  store_ = std::make_unique<RecordStore>(data_folder_ / L"record");
  add_commands();
  if (auto failure = create_window()) {
    return failure;
  }
  const std::filesystem::path user_data = data_folder_ / L"WebView2";
  const HRESULT result = runtime_->create_environment(
      user_data,
      Handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT,
              ICoreWebView2Environment*>::
          make(IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
               [this](HRESULT r, ICoreWebView2Environment* e) { return on_environment(r, e); })
              .get());
  if (FAILED(result)) {
    return Failure{"cannot create the WebView2 environment: " + hresult_text(result)};
  }
  return std::nullopt;
}

Outcome Shell::create_window() {
  const WindowRecord& record = main_window_of(*config_);
  background_ =
      CreateSolidBrush(RGB(record.background.red, record.background.green, record.background.blue));
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background_;
  wc.lpszClassName = kWindowClass;
  if (RegisterClassExW(&wc) == 0) {
    return Failure{"cannot register the window class"};
  }
  const UINT dpi = GetDpiForSystem();
  // As it was closed, where the monitors allow it; else placed by the system. Created hidden,
  // shown once the web view exists.
  kept_place_ = load_window_place(data_folder_);
  const WindowPlace place =
      place_at_start(kept_place_, monitor_areas(dpi), record.inner_size, record.min_inner_size);
  open_maximized_ = place.maximized;
  const Size outer = outer_size(scaled(place.size, dpi), kWindowStyle, dpi);
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  if (place.position) {
    const Size at = scaled(Size{place.position->x, place.position->y}, dpi);
    x = at.width;
    y = at.height;
  }
  window_ = CreateWindowExW(0, kWindowClass, wide(record.title).c_str(), kWindowStyle, x, y,
                            outer.width, outer.height, nullptr, nullptr, wc.hInstance, this);
  if (window_ == nullptr) {
    return Failure{"cannot create the window"};
  }
  return std::nullopt;
}

int Shell::run() {
  if (forwarded_) {
    return 0;
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (late_failure_) {
    return report_launch_failure(std::cerr, *late_failure_);
  }
  return status_;
}

// A failure of the environment or the view, once the loop runs: nothing stays on screen and the
// process ends as a start-up failure.
void Shell::fail(const Failure& failure) {
  late_failure_ = failure;
  if (!error_stream_redirected()) {
    show_startup_notice(StartupProblem::kOther, failure.description);
  }
  if (window_ != nullptr) {
    DestroyWindow(window_);
  } else {
    PostQuitMessage(kStartupFailureStatus);
  }
}

HRESULT Shell::on_environment(HRESULT result, ICoreWebView2Environment* environment) {
  if (FAILED(result) || environment == nullptr) {
    fail(Failure{"cannot create the WebView2 environment: " + hresult_text(result)});
    return S_OK;
  }
  environment_ = Com<ICoreWebView2Environment>::retain(environment);
  const HRESULT started = environment_->CreateCoreWebView2Controller(
      window_,
      Handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT,
              ICoreWebView2Controller*>::
          make(IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
               [this](HRESULT r, ICoreWebView2Controller* c) { return on_controller(r, c); })
              .get());
  if (FAILED(started)) {
    fail(Failure{"cannot create the web view: " + hresult_text(started)});
  }
  return S_OK;
}

HRESULT Shell::on_controller(HRESULT result, ICoreWebView2Controller* controller) {
  if (FAILED(result) || controller == nullptr) {
    fail(Failure{"cannot create the web view: " + hresult_text(result)});
    return S_OK;
  }
  controller_ = Com<ICoreWebView2Controller>::retain(controller);
  controller_->get_CoreWebView2(view_.put());
  if (auto failure = wire_view()) {
    fail(*failure);
    return S_OK;
  }
  fit_view();
  ShowWindow(window_, open_maximized_ ? SW_SHOWMAXIMIZED : SW_SHOWDEFAULT);
  UpdateWindow(window_);
  controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
  const std::string page =
      std::string(config_->page_origin) + std::string(main_window_of(*config_).page);
  view_->Navigate(wide(page).c_str());
  return S_OK;
}

Outcome Shell::wire_view() {
  const WindowRecord& record = main_window_of(*config_);
  if (auto controller2 =
          controller_.query<ICoreWebView2Controller2>(IID_ICoreWebView2Controller2)) {
    controller2->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{
        255, record.background.red, record.background.green, record.background.blue});
  }
  Com<ICoreWebView2Settings> settings;
  view_->get_Settings(settings.put());
  if (settings) {
    settings->put_AreDevToolsEnabled(FALSE);
    settings->put_AreDefaultScriptDialogsEnabled(FALSE);  // ours, in the page's language
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_IsZoomControlEnabled(FALSE);
    if (auto settings3 = settings.query<ICoreWebView2Settings3>(IID_ICoreWebView2Settings3)) {
      settings3->put_AreBrowserAcceleratorKeysEnabled(FALSE);
    }
  }
  for (const PageScript& script : config_->scripts) {
    view_->AddScriptToExecuteOnDocumentCreated(wide(script.source).c_str(), nullptr);
  }
  EventRegistrationToken token{};
  const std::wstring filter = wide(config_->page_origin) + L"*";
  view_->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  view_->add_WebResourceRequested(
      Handler<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*,
              ICoreWebView2WebResourceRequestedEventArgs*>::
          make(IID_ICoreWebView2WebResourceRequestedEventHandler,
               [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
                 on_resource(args);
                 return S_OK;
               })
              .get(),
      &token);
  view_->add_NavigationStarting(
      Handler<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
              ICoreWebView2NavigationStartingEventArgs*>::
          make(IID_ICoreWebView2NavigationStartingEventHandler,
               [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
                 CoString uri;
                 args->get_Uri(uri.put());
                 const std::string target = utf8(uri.get());
                 switch (classify_navigation(target, config_->page_origin)) {
                   case Navigation::kAllow:
                     break;
                   case Navigation::kOpenOutside:
                     args->put_Cancel(TRUE);
                     open_outside(target);
                     break;
                   case Navigation::kRefuse:
                     args->put_Cancel(TRUE);
                     log_line("refused a navigation to a " + scheme_of(target) +
                              " URL outside the page");
                     break;
                 }
                 return S_OK;
               })
              .get(),
      &token);
  view_->add_NewWindowRequested(
      Handler<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
              ICoreWebView2NewWindowRequestedEventArgs*>::
          make(IID_ICoreWebView2NewWindowRequestedEventHandler,
               [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
                 args->put_Handled(TRUE);
                 log_line("refused a request to open a new window");
                 return S_OK;
               })
              .get(),
      &token);
  view_->add_WebMessageReceived(
      Handler<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
              ICoreWebView2WebMessageReceivedEventArgs*>::
          make(IID_ICoreWebView2WebMessageReceivedEventHandler,
               [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
                 on_web_message(args);
                 return S_OK;
               })
              .get(),
      &token);
  view_->add_ScriptDialogOpening(
      Handler<ICoreWebView2ScriptDialogOpeningEventHandler, ICoreWebView2*,
              ICoreWebView2ScriptDialogOpeningEventArgs*>::
          make(IID_ICoreWebView2ScriptDialogOpeningEventHandler,
               [this](ICoreWebView2*, ICoreWebView2ScriptDialogOpeningEventArgs* args) {
                 on_dialog(args);
                 return S_OK;
               })
              .get(),
      &token);
  if (auto view4 = view_.query<ICoreWebView2_4>(IID_ICoreWebView2_4)) {
    view4->add_DownloadStarting(
        Handler<ICoreWebView2DownloadStartingEventHandler, ICoreWebView2*,
                ICoreWebView2DownloadStartingEventArgs*>::
            make(IID_ICoreWebView2DownloadStartingEventHandler,
                 [this](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
                   on_download(args);
                   return S_OK;
                 })
                .get(),
        &token);
  }
  return std::nullopt;
}

void Shell::fit_view() {
  if (controller_) {
    RECT bounds{};
    GetClientRect(window_, &bounds);
    controller_->put_Bounds(bounds);
  }
}

// Every request of the page origin, answered from the asset table; a refusal is a 404.
void Shell::on_resource(ICoreWebView2WebResourceRequestedEventArgs* args) {
  Com<ICoreWebView2WebResourceRequest> request;
  args->get_Request(request.put());
  CoString uri;
  request->get_Uri(uri.put());
  auto result = serve_page_request(*config_, utf8(uri.get()));
  Com<ICoreWebView2WebResourceResponse> response;
  if (const Refusal* refusal = std::get_if<Refusal>(&result)) {
    if (!refusal->detail.empty()) {
      log_line(refusal->detail);
    }
    environment_->CreateWebResourceResponse(nullptr, 404, wide(refusal->reason).c_str(), L"",
                                            response.put());
  } else {
    const PageResource& page = std::get<PageResource>(result);
    Com<IStream> stream(SHCreateMemStream(page.bytes.data(), static_cast<UINT>(page.bytes.size())));
    const std::wstring headers = L"Content-Type: " + wide(page.content_type);
    environment_->CreateWebResourceResponse(stream.get(), 200, L"OK", headers.c_str(),
                                            response.put());
  }
  args->put_Response(response.get());
}

// { id, cmd, args } from the page's bridge; only the page origin may send commands.
void Shell::on_web_message(ICoreWebView2WebMessageReceivedEventArgs* args) {
  CoString source;
  args->get_Source(source.put());
  if (!utf8(source.get()).starts_with(config_->page_origin)) {
    log_line("ignored a message from outside the page");
    return;
  }
  CoString json;
  args->get_WebMessageAsJson(json.put());
  const std::optional<Json> message = parse_json(utf8(json.get()));
  const std::optional<double> id = message ? number_field(*message, "id") : std::nullopt;
  if (!id) {
    log_line("ignored a malformed message");
    return;
  }
  const Reply reply(view_, *id);
  const std::optional<std::string> name = text_field(*message, "cmd");
  if (!name) {
    reply.fail("malformed command");
    return;
  }
  const Json* command_args = message->field("args");
  static const Json kNone = JsonObject{};
  if (commands_.dispatch(*config_, *name, command_args != nullptr ? *command_args : kNone, reply) !=
      Dispatch::kHandled) {
    log_line("refused command " + *name);
  }
}

void Shell::add_commands() {
  using Args = const Json&;
  commands_.add(commands::kSetLanguage, [this](Args args, const Reply& reply) {
    const auto lang = text_field(args, "lang");
    if (!lang) {
      reply.fail("set_language needs a lang");
      return;
    }
    JsonObject out;
    if (dialog_texts_.set_language(*lang)) {
      out.emplace("ok", true);
    } else {
      out = JsonObject{{"ok", false},
                       {"code", "unknown-language"},
                       {"detail", "the dialogs stay in " + std::string(dialog_texts_.language())}};
    }
    out.insert_or_assign("lang", dialog_texts_.language());
    reply.send(Json(std::move(out)));
  });
  commands_.add(commands::kDialogLabels, [this](Args args, const Reply& reply) {
    auto ok = text_field(args, "ok");
    auto message = text_field(args, "message");
    if (!ok || !message || !dialog_texts_.name_action(std::move(*ok), std::move(*message))) {
      reply.fail("dialog_labels needs a non-blank ok and the message of the confirmation");
      return;
    }
    reply.send(json_commands::success());
  });
  // The engine's print preview reads the sheet's own @page rule; the request is kept for parity.
  commands_.add(commands::kPrintSetup, [this](Args args, const Reply& reply) {
    const auto paper = text_field(args, "paper");
    const auto orientation = text_field(args, "orientation");
    const auto setup = paper && orientation ? print_setup_of(*paper, *orientation) : std::nullopt;
    if (!setup) {
      reply.fail("print_setup needs a known paper (a4) and orientation (portrait, landscape)");
      return;
    }
    next_print_.prepare(*setup);
    reply.send(json_commands::success());
  });
  for (const Plugin& plugin : plugins_) {
    if (plugin.name == "opener") {
      commands_.add(kOpenUrlCommand, [this](Args args, const Reply& reply) {
        const auto url = text_field(args, "url");
        if (!url) {
          reply.fail("open_url needs a url");
          return;
        }
        if (!open_outside(*url)) {
          reply.fail("url not allowed");
          return;
        }
        reply.send(Json(JsonObject{}));
      });
    }
  }
  commands_.add(commands::kRecordLoad,
                [this](Args, const Reply& reply) { reply.send(json_commands::load(*store_)); });
  commands_.add(commands::kRecordSnapshots, [this](Args, const Reply& reply) {
    reply.send(json_commands::snapshots(*store_));
  });
  commands_.add(commands::kRecordSnapshotRead, [this](Args args, const Reply& reply) {
    reply.send(json_commands::snapshot_read(*store_, args));
  });
  commands_.add(commands::kRecordKeep, [this](Args args, const Reply& reply) {
    const auto text = text_field(args, "text");
    const auto meta = json_commands::save_meta_of(args);
    if (!text || !meta) {
      reply.fail("record_keep needs text, savedAt, revision, contracts, days and localDay");
      return;
    }
    reply.send(json_commands::outcome(store_->keep(*text, *meta)));
  });
  commands_.add(commands::kRecordSave, [this](Args args, const Reply& reply) {
    auto text = text_field(args, "text");
    const auto meta = json_commands::save_meta_of(args);
    if (!text || !meta) {
      reply.fail("record_save needs text, savedAt, revision, contracts, days and localDay");
      return;
    }
    submit(Job{Job::Kind::kWrite, std::move(*text), *meta}, reply);
  });
  commands_.add(commands::kRecordRemove, [this](Args, const Reply& reply) {
    // Queued with the writes: a write under way must not bring the copy back afterwards.
    submit(Job{Job::Kind::kRemove, {}, {}}, reply);
  });
  commands_.add(commands::kSaveDownload, [this](Args args, const Reply& reply) {
    const auto request = json_commands::download_request_of(args);
    if (!request) {
      reply.fail("save_download needs a name and a text or base64 content");
      return;
    }
    reply.send(json_commands::save_download(*request, known_folder(FOLDERID_Downloads),
                                            download_names_, saved_downloads_));
  });
  commands_.add(commands::kShowDownload, [this](Args args, const Reply& reply) {
    const auto path = text_field(args, "path");
    const std::filesystem::path file =
        path ? std::filesystem::path(std::u8string(path->begin(), path->end()))
             : std::filesystem::path();
    if (!path || !saved_downloads_.contains(file)) {
      reply.fail("not a file saved by this application");
      return;
    }
    PIDLIST_ABSOLUTE item = nullptr;
    HRESULT result = SHParseDisplayName(file.c_str(), nullptr, &item, 0, nullptr);
    if (SUCCEEDED(result)) {
      result = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
      CoTaskMemFree(item);
    }
    if (FAILED(result)) {
      reply.send(Json(JsonObject{{"ok", false},
                                 {"code", "no-handler"},
                                 {"detail", "cannot show the folder: " + hresult_text(result)}}));
      return;
    }
    reply.send(json_commands::success());
  });
}

bool Shell::open_outside(const std::string& url) const {
  const PermissionSet* set = permission_for(*config_, kOpenUrlCommand);
  if (set == nullptr || !url_in_scope(url, set->url_scope)) {
    const std::string scheme = scheme_of(url);
    log_line("open_url refused a " + (scheme.empty() ? std::string("malformed") : scheme) +
             " URL outside its scope");
    return false;
  }
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(window_, L"open", wide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) {
    log_line("no handler could open the " + scheme_of(url) + " link");
  }
  return true;
}

void Shell::submit(Job job, const Reply& reply) {
  if (auto now = queue_.submit(std::move(job), reply)) {
    start_job(std::move(*now));
  }
}

// On a worker thread: only the store is touched, one job at a time (the queue sees to it).
void Shell::start_job(Job job) {
  std::thread([this, job = std::move(job)] {
    std::optional<StoreError> error;
    if (job.kind == Job::Kind::kWrite) {
      const RecordStore::WriteOutcome outcome = store_->write(job.text, job.meta);
      if (outcome.snapshot_error) {
        log_line("a snapshot of the record could not be written: " +
                 outcome.snapshot_error->detail);
      }
      error = outcome.error;
    } else {
      error = store_->remove_current();
    }
    {
      const std::lock_guard lock(done_mutex_);
      done_error_ = std::move(error);
    }
    PostMessageW(window_, kJobDone, 0, 0);
  }).detach();
}

void Shell::job_done() {
  std::optional<StoreError> error;
  {
    const std::lock_guard lock(done_mutex_);
    error = std::exchange(done_error_, std::nullopt);
  }
  if (error) {
    log_line("the record could not be written: " + error->detail);
  }
  auto [waiters, next] = queue_.finished();
  for (const Reply& reply : waiters) {
    reply.send(json_commands::outcome(error));
  }
  if (next) {
    start_job(std::move(*next));
  } else if (closing_) {
    begin_close();
  }
}

void Shell::on_dialog(ICoreWebView2ScriptDialogOpeningEventArgs* args) {
  auto pending = std::make_unique<PendingDialog>();
  pending->args = Com<ICoreWebView2ScriptDialogOpeningEventArgs>::retain(args);
  args->GetDeferral(pending->deferral.put());
  // Shown from the window's own loop, not inside the engine's event.
  PostMessageW(window_, kShowDialog, 0, reinterpret_cast<LPARAM>(pending.release()));
}

void Shell::on_download(ICoreWebView2DownloadStartingEventArgs* args) {
  Com<ICoreWebView2DownloadOperation> operation;
  args->get_DownloadOperation(operation.put());
  CoString suggested;
  args->get_ResultFilePath(suggested.put());
  const std::filesystem::path folder = known_folder(FOLDERID_Downloads);
  const std::filesystem::path path = download_names_.claim(
      folder, utf8(std::filesystem::path(suggested.get()).filename().wstring()));
  args->put_ResultFilePath(path.c_str());
  args->put_Handled(TRUE);  // no download bubble: the file goes where the page says
  if (operation) {
    EventRegistrationToken token{};
    operation->add_StateChanged(
        Handler<ICoreWebView2StateChangedEventHandler, ICoreWebView2DownloadOperation*,
                IUnknown*>::make(IID_ICoreWebView2StateChangedEventHandler,
                                 [this, path](ICoreWebView2DownloadOperation* op, IUnknown*) {
                                   COREWEBVIEW2_DOWNLOAD_STATE state{};
                                   op->get_State(&state);
                                   if (state != COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS) {
                                     download_names_.release(path);
                                   }
                                   return S_OK;
                                 })
            .get(),
        &token);
  }
}

// The window closes once the durable copy's writes are done; then the web view is closed and the
// browser process, which writes the page's storage, is given time to end.
void Shell::keep_place() {
  if (window_ == nullptr || !IsWindowVisible(window_)) {
    return;
  }
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(window_, &placement)) {
    return;
  }
  // The normal rectangle is in work-area coordinates: moved to the screen's.
  RECT normal = placement.rcNormalPosition;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(MonitorFromRect(&normal, MONITOR_DEFAULTTONEAREST), &info)) {
    OffsetRect(&normal, info.rcWork.left - info.rcMonitor.left,
               info.rcWork.top - info.rcMonitor.top);
  }
  const UINT dpi = GetDpiForWindow(window_);
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, 0, dpi);
  const int d = static_cast<int>(dpi);
  const auto logical = [d](int value) { return MulDiv(value, USER_DEFAULT_SCREEN_DPI, d); };
  const bool maximized = IsIconic(window_) ? (placement.flags & WPF_RESTORETOMAXIMIZED) != 0
                                           : IsZoomed(window_) != FALSE;
  const WindowPlace place{{logical((normal.right - normal.left) - (frame.right - frame.left)),
                           logical((normal.bottom - normal.top) - (frame.bottom - frame.top))},
                          Point{logical(normal.left), logical(normal.top)},
                          maximized};
  if (place == kept_place_) {
    return;
  }
  if (save_window_place(data_folder_, place)) {
    kept_place_ = place;
  } else {
    log_line("the window's size and place could not be kept");
  }
}

void Shell::begin_close() {
  keep_place();  // before the window is hidden
  closing_ = true;
  if (queue_.busy()) {
    return;  // job_done() comes back here
  }
  if (!controller_) {
    DestroyWindow(window_);
    return;
  }
  auto environment5 = environment_.query<ICoreWebView2Environment5>(IID_ICoreWebView2Environment5);
  if (environment5) {
    EventRegistrationToken token{};
    environment5->add_BrowserProcessExited(
        Handler<ICoreWebView2BrowserProcessExitedEventHandler, ICoreWebView2Environment*,
                ICoreWebView2BrowserProcessExitedEventArgs*>::
            make(IID_ICoreWebView2BrowserProcessExitedEventHandler,
                 [this](ICoreWebView2Environment*, ICoreWebView2BrowserProcessExitedEventArgs*) {
                   finish_close();
                   return S_OK;
                 })
                .get(),
        &token);
  }
  ShowWindow(window_, SW_HIDE);
  controller_->Close();
  view_.reset();
  controller_.reset();
  if (environment5) {
    SetTimer(window_, kCloseTimer, kCloseWaitMs, nullptr);
  } else {
    finish_close();
  }
}

void Shell::finish_close() {
  if (window_ != nullptr) {
    KillTimer(window_, kCloseTimer);
    DestroyWindow(window_);
  }
}

LRESULT CALLBACK Shell::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    auto* owner = static_cast<Shell*>(create->lpCreateParams);
    // The handle is known from here on, before CreateWindowExW returns it.
    owner->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  }
  auto* shell = reinterpret_cast<Shell*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (shell == nullptr) {
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return shell->handle(message, wparam, lparam);
}

LRESULT Shell::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      fit_view();
      // Maximized or restored; a drag's many sizes are kept once it is over (WM_EXITSIZEMOVE).
      if ((wparam == SIZE_MAXIMIZED || wparam == SIZE_RESTORED) &&
          (!kept_place_ || kept_place_->maximized != (wparam == SIZE_MAXIMIZED))) {
        keep_place();
      }
      return 0;
    case WM_EXITSIZEMOVE:
      keep_place();  // once a drag or a resize is over
      break;
    case WM_GETMINMAXINFO: {
      const UINT dpi = GetDpiForWindow(window_);
      const Size least =
          outer_size(scaled(main_window_of(*config_).min_inner_size, dpi), kWindowStyle, dpi);
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      info->ptMinTrackSize = {least.width, least.height};
      return 0;
    }
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_MOVE:
    case WM_MOVING:
      if (controller_) {
        controller_->NotifyParentWindowPositionChanged();
      }
      break;
    case WM_CLOSE:
      begin_close();
      return 0;
    case WM_TIMER:
      if (wparam == kCloseTimer) {
        log_line("the web view did not end in time");
        finish_close();
        return 0;
      }
      break;
    case kJobDone:
      job_done();
      return 0;
    case kShowDialog: {
      const std::unique_ptr<PendingDialog> pending(reinterpret_cast<PendingDialog*>(lparam));
      COREWEBVIEW2_SCRIPT_DIALOG_KIND kind{};
      pending->args->get_Kind(&kind);
      CoString text;
      CoString default_text;
      pending->args->get_Message(text.put());
      pending->args->get_DefaultText(default_text.put());
      DialogKind dialog = DialogKind::kAlert;
      switch (kind) {
        case COREWEBVIEW2_SCRIPT_DIALOG_KIND_ALERT:
          dialog = DialogKind::kAlert;
          break;
        case COREWEBVIEW2_SCRIPT_DIALOG_KIND_CONFIRM:
          dialog = DialogKind::kConfirm;
          break;
        case COREWEBVIEW2_SCRIPT_DIALOG_KIND_PROMPT:
          dialog = DialogKind::kPrompt;
          break;
        case COREWEBVIEW2_SCRIPT_DIALOG_KIND_BEFOREUNLOAD:
          dialog = DialogKind::kBeforeUnload;
          break;
      }
      const DialogPlan plan = dialog_texts_.plan(dialog, utf8(text.get()));
      const DialogAnswer answer = show_dialog(window_, plan, utf8(default_text.get()));
      if (answer.accepted) {
        if (plan.entry) {
          pending->args->put_ResultText(wide(answer.text).c_str());
        }
        pending->args->Accept();
      }
      pending->deferral->Complete();
      return 0;
    }
    case WM_DESTROY:
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace tavorin::windows
