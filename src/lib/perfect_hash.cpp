#include "lib/perfect_hash.hpp"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <unordered_set>

namespace tavorin::phash {

Layout build(const std::vector<std::string>& keys) {
  const std::size_t n = keys.size();
  Layout layout;
  layout.slot_of_key.assign(n, 0);
  if (n == 0) {
    return layout;
  }
  std::unordered_set<std::string_view> unique(keys.begin(), keys.end());
  if (unique.size() != n) {
    throw std::invalid_argument("duplicate key in perfect hash input");
  }

  const std::size_t buckets = bucket_count_for(n);
  layout.seeds.assign(buckets, 1);
  std::vector<std::vector<std::size_t>> members(buckets);
  for (std::size_t i = 0; i < n; ++i) {
    members[bucket_of(keys[i], buckets)].push_back(i);
  }
  std::vector<std::size_t> order(buckets);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return members[a].size() > members[b].size();
  });

  // Largest buckets first, while most slots are still free.
  std::vector<bool> taken(n, false);
  std::vector<std::size_t> trial;
  constexpr std::uint32_t kMaxSeed = 50'000'000;
  for (std::size_t b : order) {
    const auto& keys_in_bucket = members[b];
    if (keys_in_bucket.empty()) {
      continue;
    }
    bool placed = false;
    for (std::uint32_t seed = 1; seed < kMaxSeed && !placed; ++seed) {
      trial.clear();
      bool clash = false;
      for (std::size_t k : keys_in_bucket) {
        const std::size_t slot = slot_of(keys[k], seed, n);
        if (taken[slot] || std::find(trial.begin(), trial.end(), slot) != trial.end()) {
          clash = true;
          break;
        }
        trial.push_back(slot);
      }
      if (clash) {
        continue;
      }
      for (std::size_t j = 0; j < keys_in_bucket.size(); ++j) {
        taken[trial[j]] = true;
        layout.slot_of_key[keys_in_bucket[j]] = trial[j];
      }
      layout.seeds[b] = seed;
      placed = true;
    }
    if (!placed) {
      throw std::runtime_error("no perfect hash layout found");
    }
  }
  return layout;
}

}  // namespace tavorin::phash
