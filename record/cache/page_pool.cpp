/*
 * Hands out pages of one fixed block of memory, found through hash buckets that chain 16-bit page
 * numbers. A page is either in a bucket's chain or on the free list, both linked through `next`:
 * `add` takes from the free list, and `drop_in` gives back to it for `evict` and the drops. `find`
 * and `add` renew the stamp by which `evict` judges age.
 */
#include "record/cache/page_pool.h"

#include <algorithm>
#include <utility>

namespace record {

page_pool::page_pool()
    : memory_(std::make_unique_for_overwrite<uint8_t[]>(page_count * page_size)) {
  buckets_.fill(none);
  for (uint16_t page = 0; page < page_count; ++page) descriptors_[page].next = page + 1;
  descriptors_.back().next = none;
}

template <typename Predicate>
void page_pool::drop_in(uint16_t& bucket, Predicate doomed) {
  for (uint16_t* link = &bucket; *link != none;) {
    const uint16_t page = *link;
    descriptor& entry = descriptors_[page];
    if (doomed(entry)) {
      *link = std::exchange(entry.next, first_free_);
      // `link` is not moved here, since it already holds the page that followed the dropped one.
      first_free_ = page;
    } else {
      link = &entry.next;
    }
  }
}

uint8_t* page_pool::use(uint16_t page) {
  descriptors_[page].use_stamp = use_counter_++;
  return &memory_[page * page_size];
}

uint8_t* page_pool::find(int db, uint32_t key) {
  for (uint16_t page = buckets_[key % bucket_count]; page != none; page = descriptors_[page].next) {
    if (descriptors_[page].key == key && descriptors_[page].db == db) return use(page);
  }
  return nullptr;
}

uint8_t* page_pool::add(int db, uint32_t key) {
  while (first_free_ == none) evict();
  const uint16_t page = first_free_;
  first_free_ = descriptors_[page].next;
  // The key is not looked up first, so the caller must have had null from `find`, or the page
  // would be in the chain twice.
  descriptors_[page] = {0, key, static_cast<int16_t>(db),
                        std::exchange(buckets_[key % bucket_count], page)};
  return use(page);
}

// Frees the oldest twelfth of the range of use stamps.
void page_pool::evict() {
  // With a floor of 0 and a counter of 65534 the threshold is 5461, so stamps 0 to 5460 go. If the
  // oldest pages have been used since, a pass may free nothing, but it raises the floor to the
  // lowest stamp left, and the next pass frees at least that page. This is why `add` calls it in a
  // loop.
  const uint64_t threshold = eviction_floor_ + (use_counter_ - eviction_floor_) / 12;
  eviction_floor_ = use_counter_;
  for (uint16_t& bucket : buckets_) {
    drop_in(bucket, [&](const descriptor& entry) {
      if (entry.use_stamp < threshold) return true;
      eviction_floor_ = std::min(eviction_floor_, entry.use_stamp);
      return false;
    });
  }
}

void page_pool::drop_key(uint32_t key, int spared_db) {
  // The bucket depends on the key alone, so this one chain holds the page of every database.
  drop_in(buckets_[key % bucket_count],
          [&](const descriptor& entry) { return entry.key == key && entry.db != spared_db; });
}

void page_pool::drop_database(int db) {
  for (uint16_t& bucket : buckets_) {
    drop_in(bucket, [&](const descriptor& entry) { return entry.db == db; });
  }
}

void page_pool::drop_all() {
  for (uint16_t& bucket : buckets_) drop_in(bucket, [](const descriptor&) { return true; });
}

page_pool& pages() {
  static auto* const pool = new page_pool;
  return *pool;
}

}  // namespace record
