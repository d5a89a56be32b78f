#include "platform/gtk/page_commands.hpp"

#include <gio/gio.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>

#include <optional>
#include <utility>

#include "lib/config.hpp"
#include "lib/log.hpp"
#include "platform/gtk/command_args.hpp"
#include "platform/gtk/engine_downloads.hpp"

namespace tavorin::gtk {
namespace {

// The save's description sent along with the record; nullopt when a field is missing.
std::optional<SaveMeta> meta_arg(JSCValue* args) {
  const auto saved_at = number_arg(args, "savedAt");
  const auto revision = number_arg(args, "revision");
  const auto contracts = number_arg(args, "contracts");
  const auto days = number_arg(args, "days");
  const auto local_day = text_arg(args, "localDay");
  if (!saved_at || !revision || !contracts || !days || !local_day) {
    return std::nullopt;
  }
  return SaveMeta{static_cast<std::int64_t>(*saved_at), static_cast<std::int64_t>(*revision),
                  static_cast<int>(*contracts), static_cast<int>(*days), *local_day};
}

JsObject failure(const Reply& reply, const StoreError& error) {
  JsObject out = reply.object();
  out.boolean("ok", false).text("code", error_code(error.kind)).text("detail", error.detail);
  return out;
}

JsObject success(const Reply& reply) {
  JsObject out = reply.object();
  out.boolean("ok", true);
  return out;
}

JsObject meta_object(const Reply& reply, const SaveMeta& meta) {
  JsObject out = reply.object();
  out.number("savedAt", static_cast<double>(meta.saved_at_ms))
      .number("revision", static_cast<double>(meta.revision))
      .number("contracts", meta.contracts)
      .number("days", meta.days);
  return out;
}

StoreError error_from_errno(int code, std::string_view what) {
  StoreErrorKind kind = StoreErrorKind::kOther;
  switch (code) {
    case ENOSPC:
    case EDQUOT:
      kind = StoreErrorKind::kNoSpace;
      break;
    case EROFS:
      kind = StoreErrorKind::kReadOnly;
      break;
    case ENOENT:
    case ENOTDIR:
      kind = StoreErrorKind::kNoFolder;
      break;
    case EACCES:
    case EPERM:
      kind = StoreErrorKind::kAccessDenied;
      break;
    default:
      break;
  }
  return StoreError{kind, std::string(what) + ": " + g_strerror(code)};
}

}  // namespace

struct PageCommands::Done {
  Job::Kind kind;
  std::optional<StoreError> error;
  std::optional<StoreError> snapshot_error;
};

PageCommands::PageCommands(std::filesystem::path record_folder, DownloadNames& download_names)
    : folder_(std::move(record_folder)),
      store_(std::make_unique<RecordStore>(folder_)),
      download_names_(download_names) {}

// The shell waits for idle() before it lets go of this object, so no write outlives it.
PageCommands::~PageCommands() = default;

bool PageCommands::handle(std::string_view name, JSCValue* args, const Reply& reply) {
  using Handler = void (PageCommands::*)(JSCValue*, const Reply&);
  static const std::pair<std::string_view, Handler> kHandlers[] = {
      {commands::kRecordLoad, &PageCommands::load},
      {commands::kRecordSave, &PageCommands::save},
      {commands::kRecordSnapshots, &PageCommands::snapshots},
      {commands::kRecordSnapshotRead, &PageCommands::snapshot_read},
      {commands::kRecordKeep, &PageCommands::keep},
      {commands::kRecordRemove, &PageCommands::remove},
      {commands::kSaveDownload, &PageCommands::save_download},
      {commands::kShowDownload, &PageCommands::show_download},
  };
  for (const auto& [command, handler] : kHandlers) {
    if (command == name) {
      (this->*handler)(args, reply);
      return true;
    }
  }
  return false;
}

void PageCommands::when_idle(std::function<void()> then) {
  if (idle()) {
    then();
    return;
  }
  idle_waiters_.push_back(std::move(then));
}

// The durable copy at start, and whether its folder takes writes at all (a folder that cannot be
// created or written is reported before the user's first change, not after it).
void PageCommands::load(JSCValue* /*args*/, const Reply& reply) {
  std::optional<StoreError> read_error;
  const std::optional<std::string> text = store_->read(&read_error);
  JsObject out = reply.object();
  out.boolean("ok", true);
  if (text) {
    out.text("text", *text);
  } else {
    out.null("text");
  }
  if (const auto meta = store_->current_meta()) {
    out.object("meta", meta_object(reply, *meta));
  }
  std::optional<StoreError> problem = read_error;
  if (!problem) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
      problem = error_from_errno(ec.value(), folder_.filename().string());
    } else {
      problem = write_file_atomically(folder_ / ".write-test", "");
      std::filesystem::remove(folder_ / ".write-test", ec);
    }
  }
  if (problem) {
    out.object("problem", failure(reply, *problem));
  }
  reply.send(out);
}

void PageCommands::save(JSCValue* args, const Reply& reply) {
  auto text = text_arg(args, "text");
  const auto meta = meta_arg(args);
  if (!text || !meta) {
    reply.fail("record_save needs text, savedAt, revision, contracts, days and localDay");
    return;
  }
  submit(Job{Job::Kind::kWrite, std::move(*text), *meta}, reply);
}

void PageCommands::remove(JSCValue* /*args*/, const Reply& reply) {
  // Queued with the writes: a write already under way must not bring the copy back afterwards.
  submit(Job{Job::Kind::kRemove, {}, {}}, reply);
}

void PageCommands::snapshots(JSCValue* /*args*/, const Reply& reply) {
  g_autoptr(JSCValue) list = jsc_value_new_array(reply.context(), G_TYPE_NONE);
  guint index = 0;
  for (const Snapshot& snapshot : store_->snapshots()) {
    JsObject item = reply.object();
    item.text("id", snapshot.id)
        .text("kind", snapshot.kind)
        .number("savedAt", static_cast<double>(snapshot.saved_at_ms))
        .number("revision", static_cast<double>(snapshot.revision))
        .number("contracts", snapshot.contracts)
        .number("days", snapshot.days);
    jsc_value_object_set_property_at_index(list, index++, item.get());
  }
  JsObject out = success(reply);
  out.value("list", static_cast<JSCValue*>(g_object_ref(list)));
  reply.send(out);
}

void PageCommands::snapshot_read(JSCValue* args, const Reply& reply) {
  const auto id = text_arg(args, "id");
  const std::optional<std::string> text = id ? store_->read_snapshot(*id) : std::nullopt;
  if (!text) {
    reply.send(failure(reply, StoreError{StoreErrorKind::kNoFolder, "no such snapshot"}));
    return;
  }
  JsObject out = success(reply);
  out.text("text", *text);
  reply.send(out);
}

void PageCommands::keep(JSCValue* args, const Reply& reply) {
  const auto text = text_arg(args, "text");
  const auto meta = meta_arg(args);
  if (!text || !meta) {
    reply.fail("record_keep needs text, savedAt, revision, contracts, days and localDay");
    return;
  }
  const auto error = store_->keep(*text, *meta);
  reply.send(error ? failure(reply, *error) : success(reply));
}

void PageCommands::submit(Job job, const Reply& reply) {
  if (auto now = queue_.submit(std::move(job), reply)) {
    start(std::move(*now));
  }
}

void PageCommands::start(Job job) {
  GTask* task = g_task_new(nullptr, nullptr, on_job_done, this);
  g_task_set_task_data(task, new Job(std::move(job)),
                       [](gpointer data) { delete static_cast<Job*>(data); });
  g_task_run_in_thread(task, run_job);
  g_object_unref(task);
}

// On a worker thread: only the store is touched, and only one job runs at a time.
void PageCommands::run_job(GTask* task, gpointer /*source*/, gpointer job_data,
                           GCancellable* /*cancellable*/) {
  auto* self = static_cast<PageCommands*>(g_async_result_get_user_data(G_ASYNC_RESULT(task)));
  const auto& job = *static_cast<Job*>(job_data);
  auto* done = new Done{job.kind, std::nullopt, std::nullopt};
  if (job.kind == Job::Kind::kWrite) {
    const RecordStore::WriteOutcome outcome = self->store_->write(job.text, job.meta);
    done->error = outcome.error;
    done->snapshot_error = outcome.snapshot_error;
  } else {
    done->error = self->store_->remove_current();
  }
  g_task_return_pointer(task, done, [](gpointer data) { delete static_cast<Done*>(data); });
}

void PageCommands::on_job_done(GObject* /*source*/, GAsyncResult* result, gpointer self) {
  std::unique_ptr<Done> done(static_cast<Done*>(g_task_propagate_pointer(G_TASK(result), nullptr)));
  if (done) {
    static_cast<PageCommands*>(self)->finished(*done);
  }
}

void PageCommands::finished(const Done& done) {
  if (done.snapshot_error) {
    log_line("a snapshot of the record could not be written: " + done.snapshot_error->detail);
  }
  if (done.error) {
    log_line("the record could not be written: " + done.error->detail);
  }
  auto [waiters, next] = queue_.finished();
  for (const Reply& reply : waiters) {
    reply.send(done.error ? failure(reply, *done.error) : success(reply));
  }
  if (next) {
    start(std::move(*next));
    return;
  }
  std::vector<std::function<void()>> then = std::exchange(idle_waiters_, {});
  for (auto& fn : then) {
    fn();
  }
}

// A file the page offers the user, written whole into the Downloads folder under a free name;
// the answer says where it went, or why it could not be written.
void PageCommands::save_download(JSCValue* args, const Reply& reply) {
  const auto name = text_arg(args, "name");
  auto content = text_arg(args, "text");
  if (!content) {
    if (const auto base64 = text_arg(args, "base64")) {
      gsize size = 0;
      g_autofree guchar* bytes = g_base64_decode(base64->c_str(), &size);
      content = std::string(reinterpret_cast<const char*>(bytes), size);
    }
  }
  if (!name || !content) {
    reply.fail("save_download needs a name and a text or base64 content");
    return;
  }
  const std::filesystem::path folder = downloads_folder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    reply.send(failure(reply, error_from_errno(ec.value(), folder.filename().string())));
    return;
  }
  // Claimed for good once written: a name this process gave out is not given again.
  const std::filesystem::path path = download_names_.claim(folder, *name);
  if (const auto error = write_file_atomically(path, *content)) {
    download_names_.release(path);
    reply.send(failure(reply, *error));
    return;
  }
  saved_downloads_.insert(path.string());
  JsObject out = success(reply);
  out.text("name", path.filename().string())
      .text("path", path.string())
      .text("folder", folder.string())
      .text("folderName", folder.filename().string());
  reply.send(out);
}

// Opens the folder of a file this process saved, with the system's file manager. No other path
// is accepted from the page.
void PageCommands::show_download(JSCValue* args, const Reply& reply) {
  const auto path = text_arg(args, "path");
  if (!path || !saved_downloads_.contains(*path)) {
    reply.fail("not a file saved by this application");
    return;
  }
  g_autoptr(GFile) file = g_file_new_for_path(path->c_str());
  g_autoptr(GFile) folder = g_file_get_parent(file);
  g_autofree char* uri = g_file_get_uri(folder);
  GdkDisplay* display = gdk_display_get_default();
  g_autoptr(GdkAppLaunchContext) launch =
      display != nullptr ? gdk_display_get_app_launch_context(display) : nullptr;
  g_autoptr(GError) error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri, G_APP_LAUNCH_CONTEXT(launch), &error)) {
    log_line(std::string("no file manager could show the downloads folder: ") + error->message);
    JsObject out = reply.object();
    out.boolean("ok", false).text("code", "no-handler").text("detail", error->message);
    reply.send(out);
    return;
  }
  reply.send(success(reply));
}

}  // namespace tavorin::gtk
