/*
 * Collects items in one memory block and, when that is full, writes them sorted as a run to a
 * temporary file. After the adding, rewind either sorts what is in memory or opens a reader on
 * each run, and current and next then give the items in order. While runs are merged, a heap of
 * reader indexes keeps the least item on top. Too many runs are first merged into fewer, through
 * the same current and next. A failure anywhere sets a flag that stays set and ends the output.
 */
#include "tools/dbtool/spill_sort.h"

#include <stdlib.h>

#include <algorithm>
#include <cstring>

#include "common/little_endian.h"
#include "platform/os/directory.h"

namespace dbtool {
namespace {

constexpr size_t length_bytes = sizeof(uint16_t);  // before each item, in memory and in the file
constexpr size_t most_runs_merged = 64;            // at once, each through its own buffer
constexpr size_t reader_bytes = 16 << 10;
constexpr size_t writer_bytes = 64 << 10;
// The longest item takes 1026 bytes with its length, so one refill of a reader's buffer can hold
// any item whole.
static_assert(spill_sort::most_item_bytes + length_bytes <= reader_bytes);

// Removed as soon as it is made: it goes when its handle is closed, however the program ends.
os::handle temporary_file() {
  std::string path = os::temp_directory() + "/ombrix-verify-XXXXXX";
  // mkstemp replaces the X's in place, so path then holds the real name that is removed next.
  const int file = ::mkstemp(path.data());
  if (file != os::no_handle) os::remove(path);
  return file;
}

// Items, each after its length, written in large pieces.
class run_writer {
 public:
  run_writer(os::handle file, int64_t position) : file_(file), position_(position) {
    buffer_.reserve(writer_bytes);
  }

  // Flushes first when the item would not fit, so the buffer stays within its reserved size. The
  // last items reach the file only by a final flush from the caller.
  bool put(std::string_view item) {
    if (buffer_.size() + length_bytes + item.size() > writer_bytes && !flush()) return false;
    uint8_t length[length_bytes];
    store_le(length, static_cast<uint16_t>(item.size()));
    buffer_.insert(buffer_.end(), length, length + length_bytes);
    buffer_.insert(buffer_.end(), item.begin(), item.end());
    return true;
  }

  // A short write counts as a failure. The position moves only after a full write, so it is the
  // end of the run only once everything is flushed.
  bool flush() {
    const os::transfer written = os::write_at(file_, position_, buffer_.data(), buffer_.size());
    if (written.error != 0 || written.count != buffer_.size()) return false;
    position_ += static_cast<int64_t>(buffer_.size());
    buffer_.clear();
    return true;
  }

  int64_t position() const { return position_; }

 private:
  os::handle file_;
  int64_t position_;
  std::vector<char> buffer_;
};

}  // namespace

bool spill_sort::add(std::string_view item) {
  if (failed_ || item.size() > most_item_bytes) return fail();
  // Counts the 4-byte offsets too, with that of the new item. Items of 100 bytes take 106 each, so
  // the default 4194304 bytes hold 39568 of them and the next one spills.
  const size_t held = arena_.size() + (offsets_.size() + 1) * sizeof(uint32_t);
  // The first item is taken whatever the limit, so an empty run is not written.
  if (!offsets_.empty() && held + length_bytes + item.size() > memory_ && !spill()) return false;
  if (arena_.capacity() == 0) arena_.reserve(memory_);
  offsets_.push_back(static_cast<uint32_t>(arena_.size()));
  uint8_t length[length_bytes];
  store_le(length, static_cast<uint16_t>(item.size()));
  arena_.insert(arena_.end(), length, length + length_bytes);
  arena_.insert(arena_.end(), item.begin(), item.end());
  sorted_ = false;
  return true;
}

// The view points into the arena and is good only until the arena changes.
std::string_view spill_sort::item_at(uint32_t offset) const {
  const auto length = load_le<uint16_t>(reinterpret_cast<const uint8_t*>(arena_.data() + offset));
  return {arena_.data() + offset + length_bytes, length};
}

bool spill_sort::fail() {
  failed_ = true;
  readers_.clear();
  heap_.clear();
  return false;
}

bool spill_sort::spill() {
  if (!file_) file_.emplace(temporary_file());
  if (!*file_) return fail();
  // Only the offsets move, not the items. string_view compares chars as unsigned bytes, which
  // gives the promised order.
  std::ranges::sort(offsets_, {}, [&](uint32_t offset) { return item_at(offset); });
  run_writer out(file_->get(), file_end_);
  for (const uint32_t offset : offsets_) {
    if (!out.put(item_at(offset))) return fail();
  }
  if (!out.flush()) return fail();
  // The run is recorded only after its flush has succeeded, as its end is not known before.
  runs_.push_back({file_end_, out.position()});
  file_end_ = out.position();
  arena_.clear();
  offsets_.clear();
  return true;
}

bool spill_sort::rewind() {
  if (failed_) return false;
  if (runs_.empty()) {
    if (!sorted_) std::ranges::sort(offsets_, {}, [&](uint32_t offset) { return item_at(offset); });
    sorted_ = true;
    cursor_ = 0;
    return true;
  }
  // What is still in memory becomes the last run. On a later rewind nothing is left here, and the
  // runs are simply read again.
  if (!offsets_.empty() && !spill()) return false;
  // A clear would keep the memory allocated; the swap gives it back.
  std::vector<char>().swap(arena_);  // the readers take its place
  // Each pass replaces 64 runs by one: 200 runs become 137, then 74, then 11.
  while (runs_.size() > most_runs_merged) {
    if (!merge_into_one(0, most_runs_merged)) return false;
  }
  merging_ = true;
  return open_readers(0, runs_.size());
}

bool spill_sort::open_readers(size_t first, size_t count) {
  readers_.clear();
  heap_.clear();
  for (size_t i = first; i < first + count; ++i) {
    readers_.push_back({.position = runs_[i].begin,
                        .end = runs_[i].end,
                        .buffer = std::vector<char>(reader_bytes)});
  }
  for (size_t i = 0; i < readers_.size(); ++i) {
    if (!advance(readers_[i])) return false;
    if (readers_[i].item.data()) heap_.push_back(i);
  }
  restore_heap();
  return true;
}

// Reads the reader's next item; a null `item` when its run is at its end.
bool spill_sort::advance(run_reader& reader) {
  const auto whole = [&](size_t needed) { return reader.have - reader.at >= needed; };
  const auto refill = [&] {
    // Moves an unfinished item to the front so that it becomes contiguous. With 102-byte entries,
    // 160 fill 16320 bytes of the buffer, and the 64 left over are moved before the rest is read.
    // This invalidates the reader's previous item.
    std::memmove(reader.buffer.data(), reader.buffer.data() + reader.at, reader.have - reader.at);
    reader.have -= reader.at;
    reader.at = 0;
    const size_t wanted =
        std::min<int64_t>(reader.buffer.size() - reader.have, reader.end - reader.position);
    const os::transfer read =
        os::read_at(file_->get(), reader.position, reader.buffer.data() + reader.have, wanted);
    if (read.error != 0 || read.count != wanted) return false;
    reader.position += static_cast<int64_t>(wanted);
    reader.have += wanted;
    return true;
  };
  reader.item = {};
  if (!whole(length_bytes) && !refill()) return fail();
  // At the end of the run the refill reads zero bytes and succeeds. The item stays null, whereas
  // an empty item has a non-null pointer, so callers test data() and not the size.
  if (reader.have == reader.at) return true;  // the end of the run
  if (!whole(length_bytes)) return fail();
  const auto length =
      load_le<uint16_t>(reinterpret_cast<const uint8_t*>(reader.buffer.data() + reader.at));
  // Still not whole after a refill means that the run ends inside an item.
  if (!whole(length_bytes + length) && (!refill() || !whole(length_bytes + length))) {
    return fail();
  }
  reader.item = {reader.buffer.data() + reader.at + length_bytes, length};
  reader.at += length_bytes + length;
  return true;
}

void spill_sort::restore_heap() {
  // With std::greater the heap has its least item at the front.
  std::ranges::make_heap(heap_, std::greater{}, [&](size_t i) { return readers_[i].item; });
}

std::optional<std::string_view> spill_sort::current() const {
  if (failed_) return std::nullopt;
  if (merging_) {
    if (heap_.empty()) return std::nullopt;
    return readers_[heap_.front()].item;
  }
  if (cursor_ >= offsets_.size()) return std::nullopt;
  return item_at(offsets_[cursor_]);
}

void spill_sort::next() {
  if (failed_) return;
  if (!merging_) {
    ++cursor_;
    return;
  }
  if (heap_.empty()) return;
  const auto by_item = [&](size_t i) { return readers_[i].item; };
  // The reader must leave the heap before it advances, since changing an item inside would break
  // the heap's order. Its index waits at the back, to be pushed again with the new item or
  // dropped.
  std::ranges::pop_heap(heap_, std::greater{}, by_item);
  const size_t reader = heap_.back();
  // On failure the heap has already been cleared, so it must not be touched.
  if (!advance(readers_[reader])) return;
  if (readers_[reader].item.data()) {
    std::ranges::push_heap(heap_, std::greater{}, by_item);
  } else {
    heap_.pop_back();
  }
}

// Merges `count` runs from `first` on into one new run at the end of the file.
bool spill_sort::merge_into_one(size_t first, size_t count) {
  if (!open_readers(first, count)) return false;
  // current and next read from the heap only while this is set.
  merging_ = true;
  run_writer out(file_->get(), file_end_);
  for (auto item = current(); item; next(), item = current()) {
    if (!out.put(*item)) return fail();
  }
  // The loop also ends when a reader fails, so its end alone does not show that the runs were read
  // through.
  if (failed_ || !out.flush()) return fail();
  runs_.erase(runs_.begin() + first, runs_.begin() + first + count);
  runs_.push_back({file_end_, out.position()});
  file_end_ = out.position();
  merging_ = false;
  readers_.clear();
  return true;
}

}  // namespace dbtool
