// The page's files, stored Brotli-compressed in the executable and found through a perfect hash
// generated at build time (tools/assetgen.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tavorin {

struct AssetEntry {
  std::string_view key;         // "/index.html"
  std::string_view compressed;  // Brotli stream
  std::size_t size;             // decoded size
};

struct AssetTable {
  std::span<const AssetEntry> slots;  // one per entry, in perfect-hash order
  std::span<const std::uint32_t> seeds;

  // Exact key lookup ("/index.html"); nullptr when absent.
  const AssetEntry* find(std::string_view key) const noexcept;
  std::size_t size() const noexcept { return slots.size(); }
};

class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes the entry into `out`, which must hold exactly entry.size bytes. Throws DecodeError
// when the stored stream is damaged or does not decode to entry.size bytes.
void decode_into(const AssetEntry& entry, std::span<std::uint8_t> out);
std::vector<std::uint8_t> decode(const AssetEntry& entry);

namespace generated {
// The bundled page (build/web/index.html under "/index.html").
extern const AssetTable page_assets;
}  // namespace generated

}  // namespace tavorin
