// The shell's own page commands (the durable record copy, its snapshots, files saved into the
// Downloads folder) for a web view whose messages are JSON: arguments read and answers written as
// the page expects them, the same as on WebKitGTK. The backend only queues the writes on its
// worker and hands the answers to its web view.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "lib/downloads.hpp"
#include "lib/json.hpp"
#include "lib/record_store.hpp"

namespace tavorin::json_commands {

// { savedAt, revision, contracts, days, localDay }; nullopt when a field is missing.
std::optional<SaveMeta> save_meta_of(const Json& args);

// { ok: true }, and { ok: false, code, detail } for a store error.
Json success();
Json failure(const StoreError& error);
Json outcome(const std::optional<StoreError>& error);

// app|record_load: { ok, text (or null), meta?, problem? }. `problem` tells when the folder does
// not take writes at all (tried with a file of its own), before the user's first change.
Json load(const RecordStore& store);
// app|record_snapshots: { ok, list: [{ id, kind, savedAt, revision, contracts, days }] }.
Json snapshots(const RecordStore& store);
// app|record_snapshot_read { id }: { ok, text }, or a failure for an id snapshots() does not list.
Json snapshot_read(const RecordStore& store, const Json& args);

// Standard base64 (padding optional); nullopt for any other character.
std::optional<std::string> base64_decode(std::string_view text);

// The arguments of app|save_download { name, text | base64 }; nullopt when incomplete.
struct DownloadRequest {
  std::string name;
  std::string content;
};
std::optional<DownloadRequest> download_request_of(const Json& args);

// Writes the file whole into `folder` under a free name (claimed in `names` for good once
// written) and answers { ok, name, path, folder, folderName } or a failure. The path written is
// added to `saved`: only those may be shown later.
Json save_download(const DownloadRequest& request, const std::filesystem::path& folder,
                   DownloadNames& names, std::set<std::filesystem::path>& saved);

}  // namespace tavorin::json_commands
