#include "platform/os/mapping.h"

#include <linux/magic.h>
#include <sys/mman.h>
#include <fcntl.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace os {
namespace {

// Those whose files live in this machine's page cache and nowhere else.
constexpr std::array<decltype(statfs::f_type), 4> local_kinds = {
    EXT4_SUPER_MAGIC,  // also ext2 and ext3
    XFS_SUPER_MAGIC,
    BTRFS_SUPER_MAGIC,
    TMPFS_MAGIC,
};

}  // namespace

bool is_on_local_disk(handle file) {
  struct statfs status;
  return ::fstatfs(file, &status) == 0 && std::ranges::find(local_kinds, status.f_type) !=
                                              local_kinds.end();
}

const uint8_t* map_shared(handle file, size_t length) {
  void* const view = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, file, 0);
  return view == MAP_FAILED ? nullptr : static_cast<const uint8_t*>(view);
}

void unmap(const uint8_t* view, size_t length) {
  ::munmap(const_cast<uint8_t*>(view), length);
}

bool reserve_at_least(handle file, int64_t length) {
  int result;
  do {
    result = ::fallocate(file, 0, 0, length);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace os
