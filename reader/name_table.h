#pragma once
// A fixed set of names searched by hash, built by the compiler from a table
// of entries with a `Name`: a name answers the index of its first entry.
// The reader looks up every tag, attribute and entity name it meets, so a
// lookup is one hash over the name and, as a rule, one comparison.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace html {

constexpr uint32_t NameTableHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h ^ (h >> 15);
}

// Buckets: a power of two, at least twice the number of entries, so that
// probe runs stay short and an empty bucket always ends a search.
template <size_t Buckets>
class TNameTable {
  static_assert(Buckets > 0 && (Buckets & (Buckets - 1)) == 0);

 public:
  // Entry names must be non-empty; of equal names the first counts.
  template <typename Entry, size_t N>
  constexpr explicit TNameTable(const Entry (&entries)[N]) {
    static_assert(2 * N <= Buckets && N <= UINT16_MAX);
    for (size_t i = 0; i < N; ++i) {
      const std::string_view name = entries[i].Name;
      size_t b = NameTableHash(name) & (Buckets - 1);
      while (!buckets_[b].Name.empty() && buckets_[b].Name != name) b = (b + 1) & (Buckets - 1);
      if (buckets_[b].Name.empty()) buckets_[b] = {name, static_cast<uint16_t>(i)};
    }
  }

  // The index of the first entry with the name (exact bytes), or -1.
  constexpr int Find(std::string_view name) const {
    for (size_t b = NameTableHash(name) & (Buckets - 1); !buckets_[b].Name.empty(); b = (b + 1) & (Buckets - 1))
      if (buckets_[b].Name == name) return buckets_[b].Index;
    return -1;
  }

 private:
  struct TBucket {
    std::string_view Name;  // empty: a free bucket
    uint16_t Index = 0;
  };
  std::array<TBucket, Buckets> buckets_{};
};

}  // namespace html
