// Making database files: ordinary ones, and the station's temporary index library.
#include <algorithm>

#include "platform/os/directory.h"
#include "record/database_files.h"
#include "record/engine.h"
#include "record/io/raw_io.h"
#include "record/io/slots.h"

namespace record {
namespace {

constexpr uint16_t make_tmpidx_lib_id = 468;
constexpr int64_t new_database_size = 2 * 1'048'576;

// The high-water mark starts just past the header, the lowest value that read_sound_header
// accepts; the bytes not set here stay zero.
header_image empty_header(int64_t allocated_size) {
  header_image header{};
  file_header::allocated_size.store(header.data(), allocated_size);
  file_header::high_water.store(header.data(), file_header::bytes);
  return header;
}

// The file is made in a directory of its own that nobody else can enter, and both lose their names
// at once: the system frees the space when the handle closes, however the process ends.
os::open_result create_private_file(const std::string& parent, std::string& path) {
  const std::string name = text::join("TIX", gbl().station.station_number, ".TIX");
  int error = 0;
  const std::string directory = os::make_private_directory(parent, error);
  // The path is filled in even when no directory could be made, so that the caller's message can
  // name the place that failed.
  path = os::join_path(directory.empty() ? parent : directory, name);
  if (directory.empty()) return {os::no_handle, error};
  const os::open_result created =
      os::open(path, {.write = true, .create = os::creation::must_be_new});
  os::remove(path);
  os::remove_directory(directory);
  return created;
}

}  // namespace

bool create_database(const std::string& path) {
  // An existing file makes this open fail, so the removal further down can only take away a file
  // made by this call.
  const os::open_result created =
      os::open(path, {.write = true, .create = os::creation::must_be_new});
  const os::unique_handle file(created.file);
  if (!file) return report(msg_flags::internal, open_failure_text(path, created.error));

  header_image header = empty_header(new_database_size);
  std::ranges::copy(file_header::current_version, &header[file_header::version]);
  // These are the two descriptors that load_dictionary_indexes turns into handles when the
  // database is opened.
  for (int number : {1, 2}) {
    encode_descriptor(dictionary_descriptor(number),
                      &header[file_header::dictionary_index(number)]);
  }
  // The file grows before the header that states its size is written, as mapped reads count on the
  // allocated size not running ahead of the file.
  if (os::grow(file.get(), new_database_size) &&
      os::write_at(file.get(), 0, header.data(), header.size()).count == header.size()) {
    return true;
  }
  os::remove(path);
  return report(msg_flags::io_fault, "Can't write the new database ", path);
}

void make_tmpidx_lib() {
  if (!find_pws()) return;
  const basecore::trace_scope trace(make_tmpidx_lib_id);
  if (is_open(temp_library_slot)) empty_slot(temp_library_slot);

  std::string path;
  os::open_result created = create_private_file(os::temp_directory(), path);
  const std::string& second_directory = gbl().station.second_directory;
  // A second failure replaces both the error and the path, so the message tells of the last place
  // tried.
  if (created.error != 0 && !second_directory.empty()) {
    created = create_private_file(second_directory, path);
  }
  if (created.error != 0) {
    report(msg_flags::io_fault, open_failure_text(path, created.error),
           "\rTemp index database (tixlib) could not be created");
    return;
  }
  fill_slot(temp_library_slot, created.file, path);
  // The allocated size covers the header alone, as nothing is reserved ahead here. write_header
  // supplies the header permit that obxout asks for at position 0.
  if (!write_header(temp_library_slot, 0, empty_header(file_header::bytes))) {
    empty_slot(temp_library_slot);
  }
}

}  // namespace record
