// Stands in for the WebView2 runtime's client library (EmbeddedBrowserWebView.dll) in the Wine
// tests, where no runtime exists: it writes how the shell asked for an environment into
// request.txt beside itself, then answers, from the caller's message loop as the real library
// does, that the environment could not be created.
#include <stdbool.h>
#include <windows.h>

typedef HRESULT(STDMETHODCALLTYPE* Invoke)(void* self, HRESULT result, void* environment);
typedef ULONG(STDMETHODCALLTYPE* Count)(void* self);

static HMODULE self_module;
static void* pending_handler;

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    self_module = module;
  }
  return TRUE;
}

static void CALLBACK answer(HWND window, UINT message, UINT_PTR timer, DWORD time) {
  (void)window, (void)message, (void)time;
  KillTimer(NULL, timer);
  void** table = *(void***)pending_handler;
  ((Invoke)table[3])(pending_handler, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), NULL);
  ((Count)table[2])(pending_handler);
}

__declspec(dllexport) HRESULT STDMETHODCALLTYPE CreateWebViewEnvironmentWithOptionsInternal(
    bool check_running_instance, int runtime_type, const wchar_t* user_data_folder, void* options,
    void* handler) {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(self_module, path, MAX_PATH);
  while (length > 0 && path[length - 1] != L'\\') {
    --length;
  }
  lstrcpyW(path + length, L"request.txt");
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  char line[4 * MAX_PATH];
  int used = wsprintfA(line, "check=%d type=%d options=%d folder=", check_running_instance ? 1 : 0,
                       runtime_type, options != NULL ? 1 : 0);
  used += WideCharToMultiByte(CP_UTF8, 0, user_data_folder ? user_data_folder : L"", -1,
                              line + used, (int)sizeof line - used, NULL, NULL) - 1;
  DWORD written = 0;
  WriteFile(file, line, (DWORD)used, &written, NULL);
  CloseHandle(file);

  pending_handler = handler;
  ((Count)(*(void***)handler)[1])(handler);  // AddRef: kept until the answer
  SetTimer(NULL, 0, 10, answer);
  return S_OK;
}
