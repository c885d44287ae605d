// The memory of the page cache. Its users hold `cache_lock`.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace record {

inline constexpr size_t page_size = 1024;
constexpr uint32_t page_key(int64_t position) {
  return static_cast<uint32_t>(position / page_size);
}

// Pages by database and page key. When it is full, the longest unused ones make room.
class page_pool {
 public:
  page_pool();

  uint8_t* find(int db, uint32_t key);  // null when the page is not cached
  uint8_t* add(int db, uint32_t key);   // its bytes are the caller's to fill

  // Drops the pages with this key, of every database but `spared_db`.
  void drop_key(uint32_t key, int spared_db = 0);
  void drop_database(int db);
  void drop_all();

 private:
  static constexpr uint16_t page_count = 65'534;
  static constexpr uint16_t none = 0xFFFF;
  static constexpr size_t bucket_count = 16'384;

  struct descriptor {
    uint64_t use_stamp;
    uint32_t key;
    int16_t db;
    uint16_t next;  // in the bucket, or on the free list
  };

  uint8_t* use(uint16_t page);
  void evict();
  template <typename Predicate>
  void drop_in(uint16_t& bucket, Predicate doomed);

  std::unique_ptr<uint8_t[]> memory_;
  std::array<descriptor, page_count> descriptors_;
  std::array<uint16_t, bucket_count> buckets_;
  uint16_t first_free_ = 0;
  uint64_t use_counter_ = 0;
  uint64_t eviction_floor_ = 0;  // no page has a lower stamp
};

page_pool& pages();

}  // namespace record
