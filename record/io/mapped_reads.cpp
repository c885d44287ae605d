#include "record/io/mapped_reads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/os/mapping.h"
#include "record/database_files.h"
#include "record/engine.h"

namespace record {
namespace {

constexpr size_t spare_view = size_t{1} << 20;  // mapped beyond half as much again, for growth

struct file_view {
  enum class state { unknown, mapped, unmapped };
  state kind = state::unknown;
  const uint8_t* bytes = nullptr;
  size_t length = 0;    // of the mapping
  int64_t readable = 0; // below this the file is known to have its bytes
};

std::array<file_view, slot_count> views;  // under `io_lock`
std::atomic<bool> switched_on{true};

bool mappings_wanted() {
  const char* const setting = std::getenv("OMBRIX_NO_MMAP");
  return !setting || std::strcmp(setting, "1") != 0;
}

// The length below which reads cannot fault: the file has grown to its allocated size before the
// header says so, and is never made shorter.
int64_t safe_length(const file_view& view, os::handle file) {
  const int64_t length = os::length(file);
  if (length < static_cast<int64_t>(sizeof(int64_t))) return 0;
  const int64_t allocated = file_header::allocated_size.load(view.bytes);
  return std::min(length, allocated);
}

void unmap(file_view& view) {
  if (view.bytes) os::unmap(view.bytes, view.length);
  view = {};
}

// Maps the file so that `end` can be read, when it can be.
bool reach(int db, file_view& view, int64_t end) {
  const os::handle file = slot(db).handle;
  if (file == os::no_handle) return false;  // closed meanwhile: nothing to be learnt of it
  if (view.kind == file_view::state::unknown) {
    if (!may_map(file)) {
      view.kind = file_view::state::unmapped;
      return false;
    }
    view.kind = file_view::state::mapped;
  }
  if (view.kind == file_view::state::unmapped) return false;

  if (view.bytes) {
    const int64_t known = safe_length(view, file);
    view.readable = std::min(known, static_cast<int64_t>(view.length));
    if (end <= view.readable) return true;
    if (known <= static_cast<int64_t>(view.length)) return false;  // not that long yet
  }
  const int64_t length = os::length(file);
  if (length < end) return false;
  unmap(view);
  const size_t wanted = static_cast<size_t>(length) + static_cast<size_t>(length) / 2 + spare_view;
  view.bytes = os::map_shared(file, wanted);
  if (!view.bytes) {
    view.kind = file_view::state::unmapped;
    return false;
  }
  view.kind = file_view::state::mapped;
  view.length = wanted;
  view.readable = std::min(safe_length(view, file), static_cast<int64_t>(wanted));
  return end <= view.readable;
}

}  // namespace

bool mapped_read(int db, int64_t position, size_t size, void* buffer) {
  file_view& view = views[db];
  const int64_t end = position + static_cast<int64_t>(size);
  if (view.kind == file_view::state::unmapped || !switched_on.load(std::memory_order_relaxed))
    return false;
  if (end > view.readable && !reach(db, view, end)) return false;
  std::memcpy(buffer, view.bytes + position, size);
  slot(db).file_position = end;
  return true;
}

void forget_mapping(int db) { unmap(views[db]); }

bool may_map(os::handle file) { return mappings_wanted() && os::is_on_local_disk(file); }

bool mappings_in_use() { return switched_on.load(std::memory_order_relaxed); }

void use_mappings(bool on) { switched_on = on; }

}  // namespace record
