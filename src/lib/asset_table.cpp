#include "lib/asset_table.hpp"

#include <brotli/decode.h>

#include "lib/perfect_hash.hpp"

namespace tavorin {

const AssetEntry* AssetTable::find(std::string_view key) const noexcept {
  if (slots.empty() || seeds.empty()) {
    return nullptr;
  }
  const std::size_t bucket = phash::bucket_of(key, seeds.size());
  const AssetEntry& candidate = slots[phash::slot_of(key, seeds[bucket], slots.size())];
  return candidate.key == key ? &candidate : nullptr;
}

void decode_into(const AssetEntry& entry, std::span<std::uint8_t> out) {
  if (out.size() != entry.size) {
    throw DecodeError("output buffer does not match the decoded size");
  }
  std::size_t decoded = out.size();
  const BrotliDecoderResult result = BrotliDecoderDecompress(
      entry.compressed.size(), reinterpret_cast<const std::uint8_t*>(entry.compressed.data()),
      &decoded, out.data());
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.size) {
    throw DecodeError("stored asset is damaged");
  }
}

std::vector<std::uint8_t> decode(const AssetEntry& entry) {
  std::vector<std::uint8_t> bytes(entry.size);
  decode_into(entry, bytes);
  return bytes;
}

}  // namespace tavorin
