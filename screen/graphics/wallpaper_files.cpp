#include "screen/graphics/wallpaper_files.h"

#include <cstdlib>
#include <mutex>

#include "common/gbl.h"
#include "platform/os/directory.h"
#include "record/plain_files.h"

namespace screen {
namespace {

constexpr int64_t bmp_file_header_size = 14;
constexpr int seek_end = 2;
constexpr size_t label_set = 0, value_set = 1;

void open_one(wallpaper_set& set, const char* variable) {
  const char* const path = std::getenv(variable);
  if (set.file != 0 || !path || !*path) return;
  const os::handle file =
      record::open_file(os::existing_spelling(path), record::open_mode::read_only);
  if (file <= 0) return;
  const int64_t size = record::lseek_file(file, 0, seek_end);
  if (size <= bmp_file_header_size) {
    record::close_handle(file);
    return;
  }
  set.file = file;
  set.data_length = static_cast<int32_t>(size - bmp_file_header_size);
}

}  // namespace

void open_wallpapers() {
  GBL& global = gbl();
  const std::scoped_lock guard(global.bitmap_lock);
  open_one(global.wallpapers[label_set], "OMBRIX_WALLPAPER_LABEL");
  open_one(global.wallpapers[value_set], "OMBRIX_WALLPAPER_VALUE");
}

}  // namespace screen
