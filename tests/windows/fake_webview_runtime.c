// Stands in for the WebView2 runtime's client library (EmbeddedBrowserWebView.dll) in the Wine
// tests, where no runtime exists. It writes how the shell asked for an environment into
// request.txt beside itself. Then, from the caller's message loop as the real library answers:
//   TAVORIN_FAKE_RUNTIME unset  the environment could not be created;
//   TAVORIN_FAKE_RUNTIME=serve  an environment, a controller and a web view that do nothing but
//     write what the shell does with them into fake-runtime.log beside itself; once the shell
//     navigates, it asks the shell for two resources, tries two navigations, sends page messages
//     and opens three page dialogs (a confirmation, an alert, a prompt), as a page would, logs the
//     answers, and closes the window.
// Objects are plain C structs whose tables are filled with a do-nothing method (x64 has one calling
// convention, so one function serves every slot) except for the methods the shell relies on.
#include <stdbool.h>
#include <stddef.h>
#include <windows.h>

#include "WebView2.h"

enum { kSlots = 256 };

typedef struct Fake {
  void** table;
  LONG references;
  const IID* iid;
} Fake;

static HMODULE self_module;
static bool serving;
static void* pending_handler;
static HWND host_window;
static Fake environment, controller, view, settings, request, resource_args, message_args,
    navigation_args, dialog_args, deferral;
static ICoreWebView2WebResourceRequestedEventHandler* resource_handler;
static ICoreWebView2WebMessageReceivedEventHandler* message_handler;
static ICoreWebView2NavigationStartingEventHandler* navigation_handler;
static ICoreWebView2ScriptDialogOpeningEventHandler* dialog_handler;
static int dialog_step;
static const wchar_t* request_uri = L"";
static const wchar_t* message_source = L"";
static const wchar_t* message_json = L"";
static int scripts_placed;

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    self_module = module;
  }
  return TRUE;
}

static void beside_me(wchar_t* path, const wchar_t* name) {
  DWORD length = GetModuleFileNameW(self_module, path, MAX_PATH);
  while (length > 0 && path[length - 1] != L'\\') {
    --length;
  }
  lstrcpyW(path + length, name);
}

// One line of UTF-8 appended to fake-runtime.log: `text` then `detail`.
static void note(const char* text, const wchar_t* detail) {
  wchar_t path[MAX_PATH];
  beside_me(path, L"fake-runtime.log");
  HANDLE file = CreateFileW(path, FILE_APPEND_DATA, 0, NULL, OPEN_ALWAYS, 0, NULL);
  char line[8192];
  int used = lstrlenA(text);
  lstrcpynA(line, text, sizeof line);
  if (detail != NULL) {
    used += WideCharToMultiByte(CP_UTF8, 0, detail, -1, line + used, (int)sizeof line - used - 2,
                                NULL, NULL) - 1;
  }
  line[used++] = '\n';
  DWORD written = 0;
  WriteFile(file, line, (DWORD)used, &written, NULL);
  CloseHandle(file);
}

static LPWSTR co_copy(const wchar_t* text) {
  const size_t size = (size_t)(lstrlenW(text) + 1) * sizeof(wchar_t);
  LPWSTR copy = CoTaskMemAlloc(size);
  CopyMemory(copy, text, size);
  return copy;
}

static HRESULT STDMETHODCALLTYPE nothing(void* self) {
  (void)self;
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE query(Fake* self, REFIID iid, void** out) {
  if (IsEqualIID(iid, &IID_IUnknown) || (self->iid != NULL && IsEqualIID(iid, self->iid))) {
    *out = self;
    ++self->references;
    return S_OK;
  }
  *out = NULL;
  return E_NOINTERFACE;
}
static ULONG STDMETHODCALLTYPE add_ref(Fake* self) { return (ULONG)++self->references; }
static ULONG STDMETHODCALLTYPE release(Fake* self) { return (ULONG)--self->references; }

static void make(Fake* fake, const IID* iid) {
  fake->table = HeapAlloc(GetProcessHeap(), 0, kSlots * sizeof(void*));
  for (int i = 0; i < kSlots; ++i) {
    fake->table[i] = (void*)nothing;
  }
  fake->table[0] = (void*)query;
  fake->table[1] = (void*)add_ref;
  fake->table[2] = (void*)release;
  fake->references = 1;
  fake->iid = iid;
}
#define SLOT(fake, Vtbl, method, function) \
  ((fake).table[offsetof(Vtbl, method) / sizeof(void*)] = (void*)(function))

// --- The environment ------------------------------------------------------------------------------
static void CALLBACK give_controller(HWND window, UINT message, UINT_PTR timer, DWORD time) {
  (void)window, (void)message, (void)time;
  KillTimer(NULL, timer);
  ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* done = pending_handler;
  done->lpVtbl->Invoke(done, S_OK, (ICoreWebView2Controller*)&controller);
  done->lpVtbl->Release(done);
}

static HRESULT STDMETHODCALLTYPE create_controller(
    Fake* self, HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* done) {
  (void)self;
  host_window = parent;
  wchar_t title[256] = L"";
  GetWindowTextW(parent, title, 256);
  note(IsWindowVisible(parent) ? "controller for a visible window: " : "controller for a hidden window: ",
       title);
  done->lpVtbl->AddRef(done);
  pending_handler = done;
  SetTimer(NULL, 0, 10, give_controller);
  return S_OK;
}

static HRESULT STDMETHODCALLTYPE create_response(Fake* self, IStream* content, int status,
                                                 LPCWSTR reason, LPCWSTR headers, void** out) {
  (void)self;
  STATSTG stat = {0};
  if (content != NULL) {
    content->lpVtbl->Stat(content, &stat, STATFLAG_NONAME);
  }
  wchar_t line[512];
  wsprintfW(line, L"%d %s | %s | %lu bytes", status, reason, headers,
            (unsigned long)stat.cbSize.QuadPart);
  note("response ", line);
  static Fake response;
  make(&response, &IID_ICoreWebView2WebResourceResponse);
  *out = &response;
  return S_OK;
}

// --- The controller and the web view ------------------------------------------------------------
static HRESULT STDMETHODCALLTYPE get_view(Fake* self, void** out) {
  (void)self;
  ++view.references;
  *out = &view;
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE put_bounds(Fake* self, RECT bounds) {
  (void)self;
  wchar_t line[64];
  wsprintfW(line, L"%ldx%ld", bounds.right - bounds.left, bounds.bottom - bounds.top);
  note("bounds ", line);
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE close_controller(Fake* self) {
  (void)self;
  note("closed", NULL);
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE get_settings(Fake* self, void** out) {
  (void)self;
  ++settings.references;
  *out = &settings;
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE add_script(Fake* self, LPCWSTR script, void* done) {
  (void)self, (void)script, (void)done;
  ++scripts_placed;
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE add_filter(Fake* self, LPCWSTR uri, int context) {
  (void)self, (void)context;
  note("filter ", uri);
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE add_resource_handler(
    Fake* self, ICoreWebView2WebResourceRequestedEventHandler* handler, EventRegistrationToken* t) {
  (void)self, (void)t;
  handler->lpVtbl->AddRef(handler);
  resource_handler = handler;
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE add_message_handler(
    Fake* self, ICoreWebView2WebMessageReceivedEventHandler* handler, EventRegistrationToken* t) {
  (void)self, (void)t;
  handler->lpVtbl->AddRef(handler);
  message_handler = handler;
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE add_navigation_handler(
    Fake* self, ICoreWebView2NavigationStartingEventHandler* handler, EventRegistrationToken* t) {
  (void)self, (void)t;
  handler->lpVtbl->AddRef(handler);
  navigation_handler = handler;
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE put_cancel(Fake* self, BOOL cancel) {
  (void)self;
  note(cancel ? "cancelled" : "not cancelled", NULL);
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE add_dialog_handler(
    Fake* self, ICoreWebView2ScriptDialogOpeningEventHandler* handler, EventRegistrationToken* t) {
  (void)self, (void)t;
  handler->lpVtbl->AddRef(handler);
  dialog_handler = handler;
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE post_json(Fake* self, LPCWSTR json) {
  (void)self;
  note("answer ", json);
  return S_OK;
}

// --- What a page does ------------------------------------------------------------------------------
static HRESULT STDMETHODCALLTYPE get_request(Fake* self, void** out) {
  (void)self;
  ++request.references;
  *out = &request;
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE get_uri(Fake* self, LPWSTR* out) {
  (void)self;
  *out = co_copy(request_uri);
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE get_source(Fake* self, LPWSTR* out) {
  (void)self;
  *out = co_copy(message_source);
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE get_json(Fake* self, LPWSTR* out) {
  (void)self;
  *out = co_copy(message_json);
  return S_OK;
}

static void ask(const wchar_t* uri) {
  request_uri = uri;
  note("request ", uri);
  resource_handler->lpVtbl->Invoke(resource_handler, (ICoreWebView2*)&view,
                                   (ICoreWebView2WebResourceRequestedEventArgs*)&resource_args);
}
static void go(const wchar_t* uri) {
  request_uri = uri;
  note("navigation ", uri);
  navigation_handler->lpVtbl->Invoke(navigation_handler, (ICoreWebView2*)&view,
                                     (ICoreWebView2NavigationStartingEventArgs*)&navigation_args);
}
static void say(const wchar_t* source, const wchar_t* json) {
  message_source = source;
  message_json = json;
  note("message ", json);
  message_handler->lpVtbl->Invoke(message_handler, (ICoreWebView2*)&view,
                                  (ICoreWebView2WebMessageReceivedEventArgs*)&message_args);
}

// The page's dialogs, one after the other: each opens once the previous one is answered.
static const struct {
  COREWEBVIEW2_SCRIPT_DIALOG_KIND kind;
  const wchar_t* message;
  const wchar_t* default_text;
} kDialogs[] = {
    {COREWEBVIEW2_SCRIPT_DIALOG_KIND_CONFIRM, L"Diesen Vertrag l\u00f6schen?", L""},
    {COREWEBVIEW2_SCRIPT_DIALOG_KIND_ALERT, L"Gespeichert.", L""},
    {COREWEBVIEW2_SCRIPT_DIALOG_KIND_PROMPT, L"Erster Tag?", L"2026-01-05"},
};

static HRESULT STDMETHODCALLTYPE get_kind(Fake* self, COREWEBVIEW2_SCRIPT_DIALOG_KIND* out) {
  (void)self;
  *out = kDialogs[dialog_step].kind;
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE get_message(Fake* self, LPWSTR* out) {
  (void)self;
  *out = co_copy(kDialogs[dialog_step].message);
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE get_default_text(Fake* self, LPWSTR* out) {
  (void)self;
  *out = co_copy(kDialogs[dialog_step].default_text);
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE put_result_text(Fake* self, LPCWSTR text) {
  (void)self;
  note("result text ", text);
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE accept_dialog(Fake* self) {
  (void)self;
  note("accepted", NULL);
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE get_deferral(Fake* self, void** out) {
  (void)self;
  ++deferral.references;
  *out = &deferral;
  return S_OK;
}

static void CALLBACK open_dialog(HWND window, UINT message, UINT_PTR timer, DWORD time) {
  (void)window, (void)message, (void)time;
  KillTimer(NULL, timer);
  if (dialog_step >= (int)(sizeof kDialogs / sizeof kDialogs[0])) {
    PostMessageW(host_window, WM_CLOSE, 0, 0);
    return;
  }
  note("dialog ", kDialogs[dialog_step].message);
  dialog_handler->lpVtbl->Invoke(dialog_handler, (ICoreWebView2*)&view,
                                 (ICoreWebView2ScriptDialogOpeningEventArgs*)&dialog_args);
}
static HRESULT STDMETHODCALLTYPE complete(Fake* self) {
  (void)self;
  note("completed", NULL);
  ++dialog_step;
  SetTimer(NULL, 0, 10, open_dialog);
  return S_OK;
}

static void CALLBACK act_as_page(HWND window, UINT message, UINT_PTR timer, DWORD time) {
  (void)window, (void)message, (void)time;
  KillTimer(NULL, timer);
  wchar_t count[16];
  wsprintfW(count, L"%d", scripts_placed);
  note("scripts ", count);
  ask(L"https://tavorin.example/index.html");
  ask(L"https://elsewhere.example/index.html");
  const wchar_t* page = L"https://tavorin.example/index.html";
  say(page, L"{\"id\":1,\"cmd\":\"app|record_load\",\"args\":{}}");
  say(page, L"{\"id\":2,\"cmd\":\"app|not_a_command\",\"args\":{}}");
  say(L"https://elsewhere.example/", L"{\"id\":3,\"cmd\":\"app|record_load\",\"args\":{}}");
  say(page, L"{\"id\":4,\"cmd\":\"app|set_language\",\"args\":{\"lang\":\"de\"}}");
  go(L"https://tavorin.example/index.html#/salaire");
  go(L"https://elsewhere.example/");
  say(page,
      L"{\"id\":5,\"cmd\":\"app|record_save\",\"args\":{\"text\":\"{\\\"saved\\\":5}\","
      L"\"savedAt\":1767225600000,\"revision\":5,\"contracts\":1,\"days\":2,"
      L"\"localDay\":\"2026-01-01\"}}");
  say(page,
      L"{\"id\":6,\"cmd\":\"app|save_download\",\"args\":{\"name\":\"Rapport M\u00e4rz.pdf\","
      L"\"base64\":\"JVBERg==\"}}");
  say(page,
      L"{\"id\":7,\"cmd\":\"app|dialog_labels\",\"args\":{\"ok\":\"L\u00f6schen\","
      L"\"message\":\"Diesen Vertrag l\u00f6schen?\"}}");
  SetTimer(NULL, 0, 10, open_dialog);
}

static HRESULT STDMETHODCALLTYPE navigate(Fake* self, LPCWSTR uri) {
  (void)self;
  note("navigate ", uri);
  SetTimer(NULL, 0, 10, act_as_page);
  return S_OK;
}

static void build_objects(void) {
  make(&environment, &IID_ICoreWebView2Environment);
  SLOT(environment, ICoreWebView2EnvironmentVtbl, CreateCoreWebView2Controller, create_controller);
  SLOT(environment, ICoreWebView2EnvironmentVtbl, CreateWebResourceResponse, create_response);
  make(&controller, &IID_ICoreWebView2Controller);
  SLOT(controller, ICoreWebView2ControllerVtbl, get_CoreWebView2, get_view);
  SLOT(controller, ICoreWebView2ControllerVtbl, put_Bounds, put_bounds);
  SLOT(controller, ICoreWebView2ControllerVtbl, Close, close_controller);
  make(&view, &IID_ICoreWebView2);
  SLOT(view, ICoreWebView2Vtbl, get_Settings, get_settings);
  SLOT(view, ICoreWebView2Vtbl, AddScriptToExecuteOnDocumentCreated, add_script);
  SLOT(view, ICoreWebView2Vtbl, AddWebResourceRequestedFilter, add_filter);
  SLOT(view, ICoreWebView2Vtbl, add_WebResourceRequested, add_resource_handler);
  SLOT(view, ICoreWebView2Vtbl, add_WebMessageReceived, add_message_handler);
  SLOT(view, ICoreWebView2Vtbl, PostWebMessageAsJson, post_json);
  SLOT(view, ICoreWebView2Vtbl, Navigate, navigate);
  SLOT(view, ICoreWebView2Vtbl, add_NavigationStarting, add_navigation_handler);
  SLOT(view, ICoreWebView2Vtbl, add_ScriptDialogOpening, add_dialog_handler);
  make(&dialog_args, &IID_ICoreWebView2ScriptDialogOpeningEventArgs);
  SLOT(dialog_args, ICoreWebView2ScriptDialogOpeningEventArgsVtbl, get_Kind, get_kind);
  SLOT(dialog_args, ICoreWebView2ScriptDialogOpeningEventArgsVtbl, get_Message, get_message);
  SLOT(dialog_args, ICoreWebView2ScriptDialogOpeningEventArgsVtbl, get_DefaultText,
       get_default_text);
  SLOT(dialog_args, ICoreWebView2ScriptDialogOpeningEventArgsVtbl, put_ResultText,
       put_result_text);
  SLOT(dialog_args, ICoreWebView2ScriptDialogOpeningEventArgsVtbl, Accept, accept_dialog);
  SLOT(dialog_args, ICoreWebView2ScriptDialogOpeningEventArgsVtbl, GetDeferral, get_deferral);
  make(&deferral, &IID_ICoreWebView2Deferral);
  SLOT(deferral, ICoreWebView2DeferralVtbl, Complete, complete);
  make(&navigation_args, &IID_ICoreWebView2NavigationStartingEventArgs);
  SLOT(navigation_args, ICoreWebView2NavigationStartingEventArgsVtbl, get_Uri, get_uri);
  SLOT(navigation_args, ICoreWebView2NavigationStartingEventArgsVtbl, put_Cancel, put_cancel);
  make(&settings, &IID_ICoreWebView2Settings);
  make(&request, &IID_ICoreWebView2WebResourceRequest);
  SLOT(request, ICoreWebView2WebResourceRequestVtbl, get_Uri, get_uri);
  make(&resource_args, &IID_ICoreWebView2WebResourceRequestedEventArgs);
  SLOT(resource_args, ICoreWebView2WebResourceRequestedEventArgsVtbl, get_Request, get_request);
  make(&message_args, &IID_ICoreWebView2WebMessageReceivedEventArgs);
  SLOT(message_args, ICoreWebView2WebMessageReceivedEventArgsVtbl, get_Source, get_source);
  SLOT(message_args, ICoreWebView2WebMessageReceivedEventArgsVtbl, get_WebMessageAsJson, get_json);
}

// --- The entry point the shell calls ---------------------------------------------------------------
static void CALLBACK answer(HWND window, UINT message, UINT_PTR timer, DWORD time) {
  (void)window, (void)message, (void)time;
  KillTimer(NULL, timer);
  ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done = pending_handler;
  if (serving) {
    done->lpVtbl->Invoke(done, S_OK, (ICoreWebView2Environment*)&environment);
  } else {
    done->lpVtbl->Invoke(done, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), NULL);
  }
  done->lpVtbl->Release(done);
}

__declspec(dllexport) HRESULT STDMETHODCALLTYPE CreateWebViewEnvironmentWithOptionsInternal(
    bool check_running_instance, int runtime_type, const wchar_t* user_data_folder, void* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) {
  wchar_t path[MAX_PATH];
  beside_me(path, L"request.txt");
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  char line[4 * MAX_PATH];
  int used = wsprintfA(line, "check=%d type=%d options=%d folder=", check_running_instance ? 1 : 0,
                       runtime_type, options != NULL ? 1 : 0);
  used += WideCharToMultiByte(CP_UTF8, 0, user_data_folder ? user_data_folder : L"", -1,
                              line + used, (int)sizeof line - used, NULL, NULL) - 1;
  DWORD written = 0;
  WriteFile(file, line, (DWORD)used, &written, NULL);
  CloseHandle(file);

  wchar_t mode[16] = L"";
  serving = GetEnvironmentVariableW(L"TAVORIN_FAKE_RUNTIME", mode, 16) > 0 &&
            lstrcmpW(mode, L"serve") == 0;
  if (serving) {
    build_objects();
  }
  done->lpVtbl->AddRef(done);  // kept until the answer
  pending_handler = done;
  SetTimer(NULL, 0, 10, answer);
  return S_OK;
}
