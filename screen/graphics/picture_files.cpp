/*
 * Finds a picture on disk and reads it either as raw DIB bytes or, through the graphics layer, as
 * a bitmap handle. Both readers start from the same search, so a name resolves to the same file in
 * either. A missing file gives an empty result without a message; a BMP whose sizes do not add up
 * also tells the user.
 */
#include "screen/graphics/picture_files.h"

#include <array>
#include <cstring>

#include "common/gbl.h"
#include "common/little_endian.h"
#include "platform/error/messages.h"
#include "platform/gfx/gfx.h"
#include "platform/os/directory.h"
#include "record/plain_files.h"
#include "screen/graphics/picture_names.h"

namespace screen {
namespace {

constexpr size_t file_header_size = 14;
constexpr size_t file_size_offset = 2;
constexpr size_t smallest_dib_header = 12;  // a core header
constexpr size_t header_read_size = 80;
constexpr uint32_t damaged_flags = msg_flags::internal;
constexpr int seek_end = 2;

// Owns one read handle for a scope. An empty path becomes -1 without an open, so a failed search
// and a failed open meet the same `get() < 0` test.
class open_picture {
 public:
  explicit open_picture(const std::string& path)
      : file_(path.empty() ? -1 : record::open_file(path, record::open_mode::read_only)) {}
  ~open_picture() {
    if (file_ >= 0) record::close_handle(file_);
  }
  open_picture(const open_picture&) = delete;
  open_picture& operator=(const open_picture&) = delete;
  os::handle get() const { return file_; }

 private:
  os::handle file_;
};

// Tests by opening, so a file that exists but cannot be opened is passed over for the next
// directory.
bool readable(const std::string& path) {
  const open_picture file(path);
  return file.get() >= 0;
}

void show_damaged(std::string_view name) {
  error::msg_show(damaged_flags, std::string("Picture file damaged: ").append(name));
}

}  // namespace

std::string find_picture_file(std::string_view name) {
  const std::string local = local_file_name(name);
  const station_settings& station = gbl().station;
  // The first readable path wins. An unset directory yields an empty string, which the loop skips.
  for (const std::string& path :
       {local,
        station.data_directory.empty() ? std::string()
                                       : os::join_path(station.data_directory, local),
        station.second_directory.empty() ? std::string()
                                         : os::join_path(station.second_directory, local)}) {
    if (path.empty()) continue;
    const std::string spelled = os::existing_spelling(path);
    if (readable(spelled)) return spelled;
  }
  return {};
}

unique_buf read_bmp_file(std::string_view name, bool header_only, size_t& length) {
  length = 0;
  const open_picture file(find_picture_file(name));
  if (file.get() < 0) return nullptr;
  // Seeking to the end answers the real length; the second seek must follow, or the header read
  // would start at the end.
  const int64_t real_length = record::lseek_file(file.get(), 0, seek_end);
  record::lseek_file(file.get(), 0, 0);
  std::array<uint8_t, file_header_size> header{};
  if (record::read_file(file.get(), header.data(), header.size()) != header.size()) return nullptr;
  // The size the header gives is the file's own claim: it must hold the smallest DIB header and
  // lie within the file before any of it is allocated.
  const uint32_t claimed = load_le<uint32_t>(header.data() + file_size_offset);
  if (claimed < file_header_size + smallest_dib_header ||
      static_cast<int64_t>(claimed) > real_length) {
    show_damaged(name);
    return nullptr;
  }
  // The check above also keeps this subtraction from wrapping. A claim of 1078 gives 1064 bytes,
  // or 80 with `header_only`; a claim of 60 gives 46 either way.
  const size_t wanted = header_only ? std::min<size_t>(header_read_size, claimed - file_header_size)
                                    : claimed - file_header_size;
  unique_buf block(basecore::buf_alloc(wanted));
  if (!block) return nullptr;
  if (record::read_file(file.get(), block->data, wanted) != wanted) return nullptr;
  // A header-only block lacks its pixels, so it cannot be tested for wholeness.
  if (!header_only && !gfx::dib_is_whole(block->data, wanted, gfx::DIB_RGB_COLORS)) {
    show_damaged(name);
    return nullptr;
  }
  length = wanted;
  return block;
}

gdi_handle load_image_file(std::string_view name) {
  const std::string path = find_picture_file(name);
  return path.empty() ? gdi_handle::none : gfx::read_picture_file(path);
}

}  // namespace screen
