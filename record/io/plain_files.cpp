/*
 * Offers simple calls on files and ports by handle, turning system results into plain counts,
 * flags and codes. open_file makes the decisions: it sends a device to the port opener, keeps
 * library files from being opened for writing, empties an existing file when creating, and falls
 * back to reading when a write open fails. Directory searches share one process-wide list under a
 * mutex: find_file fills it and next_file uses it up, so a new search replaces what was left of
 * the one before.
 */
#include "record/plain_files.h"

#include <mutex>

#include "platform/os/directory.h"
#include "platform/os/serial.h"
#include "record/io/slots.h"

namespace record {
namespace {

std::mutex search_mutex;
std::vector<std::string> names_left;  // the next one last

}  // namespace

os::handle open_file(const std::string& given, unsigned mode) {
  // A port (a customer display, say) opens without waiting for its line.
  if (os::is_character_device(given)) {
    return os::open_port(given, mode & open_mode::exclusive).file;
  }
  const std::string path = os::existing_spelling(given);
  const bool is_library = is_library_name(path);
  const bool create = mode & open_mode::create;
  os::open_options options{
      .write = !is_library && (!(mode & open_mode::read_only) || (mode & open_mode::append)),
      .append = (mode & open_mode::append) != 0,
      .create = create ? os::creation::if_missing : os::creation::must_exist,
      .share = mode & open_mode::exclusive ? os::sharing::exclusive : os::sharing::shared,
      .delete_on_close = !is_library && (mode & open_mode::delete_on_close)};
  // Creating needs write access, so a library name, or read_only without append, ends here.
  if (create && !options.write) return os::no_handle;

  os::unique_handle file(os::open(path, options).file);
  // Truncating comes after the open, so a file that someone has for exclusive use stays whole.
  if (file && create && os::length(file.get()) > 0 && !truncate_file(file.get())) {
    return os::no_handle;
  }
  // Any failure of a write open leads to one read-only try, but not when creating; the caller is
  // not told which access it got.
  if (file || create || !options.write) return file.release();
  options.write = false;
  return os::open(path, options).file;
}

bool close_handle(os::handle file) { return os::close(file); }

// An error gives 0 even when some bytes had come in, so 0 stands for the end of the file as well
// as for a failure.
size_t read_file(os::handle file, void* buffer, size_t count) {
  const os::transfer result = os::read(file, buffer, count);
  return result.error == 0 ? result.count : 0;
}

size_t write_file(os::handle file, const void* buffer, size_t count) {
  const os::transfer result = os::write(file, buffer, count);
  return result.error == 0 ? result.count : 0;
}

int64_t lseek_file(os::handle file, int64_t distance, int origin) {
  using enum os::seek_origin;
  return os::seek(file, distance, origin == 0 ? start : origin == 1 ? current : end);
}

bool truncate_file(os::handle file) {
  return os::seek(file, 0, os::seek_origin::start) == 0 && os::set_length(file, 0);
}

bool delete_file(const std::string& path) { return os::remove(os::existing_spelling(path)); }

// Failure is 0 here, whereas open_file returns os::no_handle.
os::handle dup_file(os::handle file) {
  const os::handle copy = os::duplicate(file);
  return copy == os::no_handle ? 0 : copy;
}

int find_file(const std::string& pattern, std::string& name) {
  const std::vector<std::string> names = os::matching_names(pattern);
  {
    const std::scoped_lock guard(search_mutex);
    // Names a, b, c are stored as c, b, a, so next_file takes a from the back without shifting the
    // rest.
    names_left.assign(names.rbegin(), names.rend());
  }
  // The lock is given up before this call, since next_file takes the same non-recursive mutex.
  return next_file(name);
}

int next_file(std::string& name) {
  const std::scoped_lock guard(search_mutex);
  name.clear();
  if (names_left.empty()) return -1;
  name = std::move(names_left.back());
  names_left.pop_back();
  return 0;
}

}  // namespace record
