// Time of one durable save: RecordStore::write (atomic write, flush to disk, snapshots, pruning)
// of a given record text, repeated into a fresh folder under the temporary directory ($TMPDIR).
//
//   tavorin-record-bench <record-file> <count>
//
// Prints one JSON line: {"bytes":B,"writes":N,"median_ms":M,"max_ms":X}. The saves are spread
// over a few days so day snapshots are replaced and every pruning path runs. The folder is
// removed afterwards. Status 1 when a write fails, 2 for wrong arguments.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "lib/record_store.hpp"

namespace {

namespace fs = std::filesystem;

int usage() {
  std::fprintf(stderr, "usage: tavorin-record-bench <record-file> <count>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    return usage();
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string_view count_arg(argv[2]);
  int count = 0;
  const auto [end, ec] =
      std::from_chars(count_arg.data(), count_arg.data() + count_arg.size(), count);
  if (ec != std::errc{} || end != count_arg.data() + count_arg.size() || count < 1) {
    return usage();
  }

  std::error_code fs_error;
  const fs::path folder = fs::temp_directory_path(fs_error) /
                          ("tavorin-record-bench-" + std::to_string(std::random_device{}()));
  tavorin::RecordStore store(folder);
  std::vector<double> times_ms;
  times_ms.reserve(static_cast<std::size_t>(count));
  int status = 0;
  for (int i = 0; i < count; ++i) {
    // Four saves a day, a minute apart, from 1 March 2026 on.
    const int day = 1 + (i / 4) % 28;
    const tavorin::SaveMeta meta{
        1772323200000 + std::int64_t{i} * 60000, i + 1, 3, 120,
        "2026-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day)};
    const auto start = std::chrono::steady_clock::now();
    const tavorin::RecordStore::WriteOutcome outcome = store.write(text, meta);
    const auto stop = std::chrono::steady_clock::now();
    if (outcome.error || outcome.snapshot_error) {
      const tavorin::StoreError& e = outcome.error ? *outcome.error : *outcome.snapshot_error;
      std::fprintf(stderr, "write %d failed (%s): %s\n", i + 1,
                   std::string(tavorin::error_code(e.kind)).c_str(), e.detail.c_str());
      status = 1;
      break;
    }
    times_ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  fs::remove_all(folder, fs_error);
  if (status != 0) {
    return status;
  }

  std::sort(times_ms.begin(), times_ms.end());
  const std::size_t n = times_ms.size();
  const double median =
      n % 2 == 1 ? times_ms[n / 2] : (times_ms[n / 2 - 1] + times_ms[n / 2]) / 2.0;
  std::printf("{\"bytes\":%zu,\"writes\":%zu,\"median_ms\":%.3f,\"max_ms\":%.3f}\n", text.size(), n,
              median, times_ms.back());
  return 0;
}
