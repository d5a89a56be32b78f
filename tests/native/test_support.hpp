// Helpers shared by the native tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "lib/asset_table.hpp"
#include "lib/perfect_hash.hpp"

namespace tavorin::test {

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder under the temporary directory (named by `prefix`, the process and a random
// number), removed with everything in it.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() /
              (prefix + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A table built in memory from keys alone (no stored bytes): enough for lookups.
struct MemoryTable {
  std::vector<std::string> keys;
  std::vector<AssetEntry> slots;
  std::vector<std::uint32_t> seeds;

  explicit MemoryTable(std::vector<std::string> k) : keys(std::move(k)) {
    const phash::Layout layout = phash::build(keys);
    slots.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      slots[layout.slot_of_key[i]] = AssetEntry{keys[i], {}, 0};
    }
    seeds = layout.seeds;
  }
  AssetTable table() const { return AssetTable{slots, seeds}; }
};

}  // namespace tavorin::test

namespace tavorin::generated {
extern const AssetTable test_assets;  // generated from tests/native/assets
}
