/*
 * Opens the two wallpaper files named by environment variables and leaves their handles and data
 * lengths in GBL, where the painting code finds them. Each file must carry the BMP signature; one
 * that does not is closed and reported once, and its set is left as it was.
 */
#include "screen/graphics/wallpaper_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "common/gbl.h"
#include "platform/error/messages.h"
#include "platform/os/directory.h"
#include "platform/string/text.h"
#include "record/plain_files.h"

namespace screen {
namespace {

constexpr int64_t bmp_file_header_size = 14;
constexpr int seek_end = 2;
// These index the same array as label_wallpaper and value_wallpaper in wallpaper.h, so the values
// must agree.
constexpr size_t label_set = 0, value_set = 1;

// Why a wallpaper file named by the environment cannot be opened.
std::string open_failure(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error) return error.message();
  if (std::filesystem::is_directory(status)) return std::strerror(EISDIR);
  return "it cannot be opened";
}

// A wallpaper that the environment names and that cannot be used is told once, and the prompts
// go without it.
void refuse(const char* variable, const char* path, std::string_view why) {
  static std::set<std::string> told;  // under `bitmap_lock`
  // The reason is not part of the entry, so the same path failing in another way stays quiet,
  // while a changed path is told again.
  if (!told.insert(text::join(variable, "=", path)).second) return;
  error::msg_show(msg_flags::warning,
                  text::join(variable, "=", path, " ", why, "; the prompts have no wallpaper"));
}

void open_one(wallpaper_set& set, const char* variable) {
  const char* const path = std::getenv(variable);
  if (set.file != 0 || !path || !*path) return;
  const std::string found = os::existing_spelling(path);
  const os::handle file = record::open_file(found, record::open_mode::read_only);
  if (file <= 0) {
    refuse(variable, path, text::join("cannot be opened: ", open_failure(found)));
    return;
  }
  const int64_t size = record::lseek_file(file, 0, seek_end);
  char signature[2] = {};
  // The size was found by seeking to the end, so the file is wound back before its signature is
  // read. A file of exactly 14 bytes is refused too, as it holds no picture data.
  const bool is_bmp = size > bmp_file_header_size && record::lseek_file(file, 0, 0) == 0 &&
                      record::read_file(file, signature, sizeof signature) == sizeof signature &&
                      signature[0] == 'B' && signature[1] == 'M';
  if (!is_bmp) {
    record::close_handle(file);
    refuse(variable, path, "is no BMP file");
    return;
  }
  // From here the set keeps the handle open, because the picture is read from it later, starting
  // behind the 14-byte header.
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
