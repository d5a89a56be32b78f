// Downloads the web engine makes by itself (a link with a download name that the page did not
// hand to the shell's save_download): each goes into the user's Downloads folder under a free
// name. Left alone, the engine would replace a file of the same name.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

#include "lib/downloads.hpp"

namespace tavorin::gtk {

class EngineDownloads {
 public:
  // `names` is shared with the page's save_download and must outlive this object, which must
  // outlive the context it watches.
  explicit EngineDownloads(DownloadNames& names) : names_(names) {}

  void watch(WebKitWebContext* context);

 private:
  static void on_started(WebKitWebContext* context, WebKitDownload* download, gpointer self);
  static gboolean on_decide_destination(WebKitDownload* download, const char* suggested,
                                        gpointer self);
  static void on_finished(WebKitDownload* download, gpointer self);

  DownloadNames& names_;
};

// The user's Downloads folder (XDG), or ~/Downloads when none is set.
std::filesystem::path downloads_folder();

}  // namespace tavorin::gtk
