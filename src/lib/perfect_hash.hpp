// Minimal perfect hashing by hash-and-displace. The generator builds the layout at build time;
// lookups at run time need one bucket hash, one slot hash and one key comparison.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavorin::phash {

// FNV-1a over the key, started from a seed-dependent basis and finished with a 64-bit mixer so
// that nearby seeds give unrelated slot sequences.
constexpr std::uint64_t hash(std::string_view key, std::uint64_t seed) noexcept {
  std::uint64_t h = 0xcbf29ce484222325ULL ^ (seed * 0x9e3779b97f4a7c15ULL);
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

constexpr std::size_t bucket_of(std::string_view key, std::size_t bucket_count) noexcept {
  return static_cast<std::size_t>(hash(key, 0) % bucket_count);
}

// Seeds stored per bucket start at 1; seed 0 is the bucket hash.
constexpr std::size_t slot_of(std::string_view key, std::uint32_t seed,
                              std::size_t slot_count) noexcept {
  return static_cast<std::size_t>(hash(key, seed) % slot_count);
}

struct Layout {
  std::vector<std::uint32_t> seeds;      // one per bucket
  std::vector<std::size_t> slot_of_key;  // slot index of keys[i]; slots == keys.size()
};

// Throws std::invalid_argument for duplicate keys and std::runtime_error if no layout is found.
Layout build(const std::vector<std::string>& keys);

constexpr std::size_t bucket_count_for(std::size_t key_count) noexcept {
  return key_count < 4 ? 1 : (key_count + 3) / 4;
}

}  // namespace tavorin::phash
