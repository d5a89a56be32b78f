#include "lib/json_commands.hpp"

#include <cstdint>
#include <system_error>

#include "lib/store_files.hpp"

namespace tavorin::json_commands {
namespace {

Json meta_json(const SaveMeta& meta) {
  return JsonObject{{"savedAt", static_cast<double>(meta.saved_at_ms)},
                    {"revision", static_cast<double>(meta.revision)},
                    {"contracts", meta.contracts},
                    {"days", meta.days}};
}

std::string utf8_of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

// The folder's own name for the page ("Downloads").
std::string leaf_of(const std::filesystem::path& folder) {
  const std::filesystem::path leaf = folder.filename();
  return utf8_of(leaf.empty() ? folder.parent_path().filename() : leaf);
}

}  // namespace

std::optional<SaveMeta> save_meta_of(const Json& args) {
  const auto saved_at = number_field(args, "savedAt");
  const auto revision = number_field(args, "revision");
  const auto contracts = number_field(args, "contracts");
  const auto days = number_field(args, "days");
  auto local_day = text_field(args, "localDay");
  if (!saved_at || !revision || !contracts || !days || !local_day) {
    return std::nullopt;
  }
  return SaveMeta{static_cast<std::int64_t>(*saved_at), static_cast<std::int64_t>(*revision),
                  static_cast<int>(*contracts), static_cast<int>(*days), std::move(*local_day)};
}

Json success() {
  return JsonObject{{"ok", true}};
}

Json failure(const StoreError& error) {
  return JsonObject{{"ok", false}, {"code", error_code(error.kind)}, {"detail", error.detail}};
}

Json outcome(const std::optional<StoreError>& error) {
  return error ? failure(*error) : success();
}

Json load(const RecordStore& store) {
  std::optional<StoreError> problem;
  const std::optional<std::string> text = store.read(&problem);
  JsonObject out{{"ok", true}, {"text", text ? Json(*text) : Json(nullptr)}};
  if (const auto meta = store.current_meta()) {
    out.emplace("meta", meta_json(*meta));
  }
  if (!problem) {
    std::error_code ec;
    std::filesystem::create_directories(store.folder(), ec);
    if (ec) {
      problem = store_files::error_from(ec, store.folder());
    } else {
      const std::filesystem::path probe = store.folder() / ".write-test";
      problem = write_file_atomically(probe, "");
      std::filesystem::remove(probe, ec);
    }
  }
  if (problem) {
    out.emplace("problem", failure(*problem));
  }
  return out;
}

Json snapshots(const RecordStore& store) {
  JsonArray list;
  for (const Snapshot& s : store.snapshots()) {
    list.emplace_back(JsonObject{{"id", s.id},
                                 {"kind", s.kind},
                                 {"savedAt", static_cast<double>(s.saved_at_ms)},
                                 {"revision", static_cast<double>(s.revision)},
                                 {"contracts", s.contracts},
                                 {"days", s.days}});
  }
  return JsonObject{{"ok", true}, {"list", std::move(list)}};
}

Json snapshot_read(const RecordStore& store, const Json& args) {
  const auto id = text_field(args, "id");
  const std::optional<std::string> text = id ? store.read_snapshot(*id) : std::nullopt;
  if (!text) {
    return failure(StoreError{StoreErrorKind::kNoFolder, "no such snapshot"});
  }
  return JsonObject{{"ok", true}, {"text", *text}};
}

std::optional<std::string> base64_decode(std::string_view text) {
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  std::size_t padding = 0;
  for (const char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z') {
      value = c - 'A';
    } else if (c >= 'a' && c <= 'z') {
      value = c - 'a' + 26;
    } else if (c >= '0' && c <= '9') {
      value = c - '0' + 52;
    } else if (c == '+') {
      value = 62;
    } else if (c == '/') {
      value = 63;
    } else if (c == '=') {
      ++padding;
      continue;
    }
    if (value < 0 || padding > 0) {
      return std::nullopt;  // a stray character, or data after the padding
    }
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  if (padding > 2 || count >= 6) {
    return std::nullopt;
  }
  return out;
}

std::optional<DownloadRequest> download_request_of(const Json& args) {
  auto name = text_field(args, "name");
  std::optional<std::string> content = text_field(args, "text");
  if (!content) {
    if (const auto base64 = text_field(args, "base64")) {
      content = base64_decode(*base64);
    }
  }
  if (!name || !content) {
    return std::nullopt;
  }
  return DownloadRequest{std::move(*name), std::move(*content)};
}

Json save_download(const DownloadRequest& request, const std::filesystem::path& folder,
                   DownloadNames& names, std::set<std::filesystem::path>& saved) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    return failure(store_files::error_from(ec, folder));
  }
  const std::filesystem::path path = names.claim(folder, request.name);
  if (const auto error = write_file_atomically(path, request.content)) {
    names.release(path);
    return failure(*error);
  }
  saved.insert(path);
  return JsonObject{{"ok", true},
                    {"name", utf8_of(path.filename())},
                    {"path", utf8_of(path)},
                    {"folder", utf8_of(folder)},
                    {"folderName", leaf_of(folder)}};
}

}  // namespace tavorin::json_commands
