// The shell's own commands for the page: the durable copy of the record (written off the main
// thread, coalesced), its snapshots, and files saved into the user's Downloads folder.
#pragma once

#include <gio/gio.h>
#include <jsc/jsc.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lib/downloads.hpp"
#include "lib/record_store.hpp"
#include "lib/write_queue.hpp"
#include "platform/gtk/reply.hpp"

namespace tavorin::gtk {

class PageCommands {
 public:
  // `download_names` is shared with the engine's own downloads and must outlive this object.
  PageCommands(std::filesystem::path record_folder, DownloadNames& download_names);
  ~PageCommands();
  PageCommands(const PageCommands&) = delete;
  PageCommands& operator=(const PageCommands&) = delete;

  // False when `name` is not one of these commands.
  bool handle(std::string_view name, JSCValue* args, const Reply& reply);

  // No write of the record runs or waits.
  bool idle() const { return !queue_.busy(); }
  // Runs `then` once idle (at once when already idle).
  void when_idle(std::function<void()> then);

 private:
  struct Job {
    enum class Kind { kWrite, kRemove } kind = Kind::kWrite;
    std::string text;
    SaveMeta meta;
  };
  struct Done;

  void load(JSCValue* args, const Reply& reply);
  void save(JSCValue* args, const Reply& reply);
  void snapshots(JSCValue* args, const Reply& reply);
  void snapshot_read(JSCValue* args, const Reply& reply);
  void keep(JSCValue* args, const Reply& reply);
  void remove(JSCValue* args, const Reply& reply);
  void save_download(JSCValue* args, const Reply& reply);
  void show_download(JSCValue* args, const Reply& reply);

  void submit(Job job, const Reply& reply);
  void start(Job job);
  void finished(const Done& done);
  static void run_job(GTask* task, gpointer source, gpointer job, GCancellable* cancellable);
  static void on_job_done(GObject* source, GAsyncResult* result, gpointer self);

  std::filesystem::path folder_;
  std::unique_ptr<RecordStore> store_;
  WriteQueue<Job, Reply> queue_;
  std::vector<std::function<void()>> idle_waiters_;
  DownloadNames& download_names_;
  std::set<std::string> saved_downloads_;  // files this process wrote; only those can be shown
};

}  // namespace tavorin::gtk
