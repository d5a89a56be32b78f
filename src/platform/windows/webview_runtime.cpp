#include "platform/windows/webview_runtime.hpp"

#include <array>
#include <utility>

namespace tavorin::windows {
namespace {

// The stable ("Evergreen") runtime's product code; its updater keeps the install folder under
// ClientState\<code>, value "EBWebView", for all users (HKLM) or for one (HKCU).
constexpr const wchar_t* kClientState =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr const wchar_t* kFolderValue = L"EBWebView";
constexpr const wchar_t* kClientLibrary = L"EBWebView\\x64\\EmbeddedBrowserWebView.dll";
constexpr const char* kCreateEntry = "CreateWebViewEnvironmentWithOptionsInternal";
constexpr int kInstalledRuntime = 0;

std::optional<std::filesystem::path> registered_folder(HKEY root, REGSAM view) {
  wchar_t buffer[MAX_PATH * 2];
  DWORD size = sizeof buffer;
  if (RegGetValueW(root, kClientState, kFolderValue, RRF_RT_REG_SZ | view, nullptr, buffer,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::filesystem::path folder(buffer);
  if (folder.empty()) {
    return std::nullopt;
  }
  return folder;
}

}  // namespace

std::optional<WebViewRuntime> WebViewRuntime::find(std::string& problem) {
  const std::array<std::pair<HKEY, REGSAM>, 3> places{{{HKEY_LOCAL_MACHINE, RRF_SUBKEY_WOW6432KEY},
                                                       {HKEY_LOCAL_MACHINE, RRF_SUBKEY_WOW6464KEY},
                                                       {HKEY_CURRENT_USER, 0}}};
  for (const auto& [root, view] : places) {
    const std::optional<std::filesystem::path> folder = registered_folder(root, view);
    if (!folder) {
      continue;
    }
    const std::filesystem::path library = *folder / kClientLibrary;
    HMODULE module = LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) {
      continue;
    }
    auto create = reinterpret_cast<CreateInternal>(
        reinterpret_cast<void*>(GetProcAddress(module, kCreateEntry)));
    if (create == nullptr) {
      FreeLibrary(module);
      continue;
    }
    return WebViewRuntime(module, create, *folder);
  }
  problem = "the Microsoft Edge WebView2 runtime is not installed";
  return std::nullopt;
}

WebViewRuntime::~WebViewRuntime() {
  if (module_ != nullptr) {
    FreeLibrary(module_);
  }
}

WebViewRuntime::WebViewRuntime(WebViewRuntime&& other) noexcept
    : module_(std::exchange(other.module_, nullptr)),
      create_(other.create_),
      folder_(std::move(other.folder_)) {}

HRESULT WebViewRuntime::create_environment(
    const std::filesystem::path& user_data,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) const {
  return create_(true, kInstalledRuntime, user_data.c_str(), nullptr, done);
}

}  // namespace tavorin::windows
