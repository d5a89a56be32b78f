// Helpers shared by the native tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/asset_table.hpp"
#include "lib/perfect_hash.hpp"

namespace tavorin::test {

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
