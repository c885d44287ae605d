#include "record/cache/cached_io.h"

#include <cstring>

#include "record/cache/batch.h"
#include "record/cache/journal.h"
#include "record/cache/page_pool.h"
#include "record/io/raw_io.h"

namespace record {
namespace {

constexpr int load_retries = 20;
constexpr int read_tries = 3;

// The share of one page in a range of the file.
struct page_part {
  uint32_t key;
  size_t in_page, in_range, size;
};

// Stops at the first page for which `visit` gives false.
template <typename Visit>
bool for_each_page(int64_t position, size_t size, Visit visit) {
  for (size_t done = 0; done < size;) {
    const size_t in_page = (position + done) % page_size;
    const size_t part = std::min(page_size - in_page, size - done);
    if (!visit(page_part{page_key(position + done), in_page, done, part})) return false;
    done += part;
  }
  return true;
}

// A page that the end of the file cuts short is not cached.
const uint8_t* load_page(int db, uint32_t key) {
  const int64_t position = int64_t{key} * page_size;
  uint8_t bytes[page_size];
  for (int retries = 0;; ++retries) {
    const os::transfer result = os::read_at(slot(db).handle, position, bytes, page_size);
    if (result.count == page_size) break;
    if (result.error == 0) return nullptr;
    if (retries < load_retries) {
      report(msg_flags::reopen_notice, "Reopen database or library, file=", db);
      if (reopen_file(db)) continue;
    }
    report_read_fault(db, "Error reading record\r", position, result);
    return nullptr;
  }
  return static_cast<uint8_t*>(std::memcpy(pages().add(db, key), bytes, page_size));
}

}  // namespace

// The cached pages are all of one moment, that of the last reading of the journal. A page loaded
// now may be newer, so it is used only once the journal shows that nothing has happened since; and
// while another station is in the middle of a batch there is no such moment, and the file is read.
bool cache_read(int db, int64_t position, std::span<uint8_t> destination) {
  if (!gbl().cache.is_on()) return false;
  const std::scoped_lock guard(gbl().cache.cache_lock);
  read_journal_if_due();
  for (int tries = 0; tries < read_tries; ++tries) {
    if (others_are_writing()) read_journal();
    if (others_are_writing()) return false;
    bool missed = false;
    const bool whole = for_each_page(position, destination.size(), [&](const page_part& part) {
      const uint8_t* page = pages().find(db, part.key);
      missed |= !page;
      if (!page && !(page = load_page(db, part.key))) return false;
      std::memcpy(&destination[part.in_range], page + part.in_page, part.size);
      return true;
    });
    if (!missed || !journal_has_news() || !whole) return whole;
  }
  return false;
}

bool cache_write(int db, int64_t position, std::span<const uint8_t> bytes, file_writer write) {
  const bool shared = db != temp_library_slot;
  batch_pin pin;
  if (shared && !pin.take()) return false;

  // The file is written under the lock too: a page loaded between the write and the comparison
  // would look unchanged, and the other stations would never hear of it.
  std::unique_lock pages_guard(gbl().cache.cache_lock);
  const bool written = write(db, position, bytes);
  std::vector<uint32_t> changed;
  for_each_page(position, bytes.size(), [&](const page_part& part) {
    // After a failed write nobody knows what the file holds, so the pages go.
    uint8_t* const page = written ? pages().find(db, part.key) : nullptr;
    if (page) {
      if (std::memcmp(page + part.in_page, &bytes[part.in_range], part.size) == 0) return true;
      std::memcpy(page + part.in_page, &bytes[part.in_range], part.size);
    }
    // The same file may be open in a second slot.
    if (shared || !written) pages().drop_key(part.key, written ? db : 0);
    changed.push_back(part.key);
    return true;
  });
  pages_guard.unlock();
  if (shared) list_dirty_pages(changed);
  return written;
}

void refresh_cache() {
  if (!gbl().cache.is_on()) return;
  const std::scoped_lock guard(gbl().cache.cache_lock);
  read_journal();
}

void drop_page(dma position) {
  if (!gbl().cache.is_on()) return;
  const std::scoped_lock guard(gbl().cache.cache_lock);
  pages().drop_key(page_key(position));
}

void drop_pages_of(int db) {
  if (!gbl().cache.is_on()) return;
  const std::scoped_lock guard(gbl().cache.cache_lock);
  pages().drop_database(db);
}

}  // namespace record
