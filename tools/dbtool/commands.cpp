/*
 * Prints the header of an open database, rebuilds its indexes and lists its printer profiles, and
 * supplies helpers for reading a header, opening indexes and testing for reports. `show_info`
 * takes its figures from one header image that `read_header` fills, and opens the indexes of a
 * file just to count them. `reindex` is the one command here that takes the database lock, and it
 * holds it from before the first rebuild until after the last.
 */
#include "tools/dbtool/commands.h"

#include <cinttypes>
#include <cstdio>

#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/error/transcript.h"
#include "platform/index/index.h"
#include "platform/string/text.h"
#include "printers/listing.h"
#include "record/database_files.h"
#include "record/dictionary.h"
#include "record/file_format.h"
#include "record/indexes.h"
#include "record/locks.h"
#include "record/multi_list.h"
#include "record/records.h"
#include "record/space.h"

namespace dbtool {

namespace file_header = record::file_header;

// `complain` gives false, so the last expression is both test and message: with a length of 4096,
// a mark of 4096 passes and a mark of 8192 is reported. The header is filled by then, so a caller
// can still show it.
bool read_header(int db, record::header_image& header) {
  if (!record::obxin(db, 0, header.size(), header.data())) return complain("Can't read the header");
  const dma mark = file_header::high_water.load(header.data());
  const int64_t length = os::length(record::get_hdl_number(db));
  return mark <= length ||
         complain("The file ends at ", length, ", before its high-water mark ", mark);
}

std::vector<unique_buf> open_indexes(int db, int file) {
  std::vector<unique_buf> handles;
  // Index numbers start at 1 and follow the count of handles: after two handles, number 3 is asked
  // for. The first null ends the list, so position p holds index p + 1.
  while (const index_handle handle = indexes::index_open(db, file, handles.size() + 1)) {
    handles.emplace_back(handle);
  }
  return handles;
}

bool nothing_was_reported() { return error::take_transcript().empty(); }

bool show_info(int db) {
  record::header_image header;
  // The result is kept for the end, so that a file shorter than its mark still has its header and
  // files listed.
  const bool complete = read_header(db, header);
  const uint8_t* const bytes = header.data();
  std::printf("Version          %s\n",
              std::string(record::header_text(header, file_header::version)).c_str());
  std::printf("File length      %" PRId64 "\n", os::length(record::get_hdl_number(db)));
  std::printf("Allocated size   %" PRId64 "\n", file_header::allocated_size.load(bytes));
  std::printf("High-water mark  %" PRId64 "\n", file_header::high_water.load(bytes));

  std::printf("Free chain heads");
  for (int chain = 0; chain < record::free_chain_count; ++chain) {
    std::printf(" %" PRId64, file_header::free_chain(chain).load(bytes));
  }
  std::printf("\nOne-of-a-kind   ");
  for (int n = 0; n < record::one_of_a_kind_count; ++n) {
    if (file_header::one_of_a_kind(n).load(bytes) != 0) std::printf(" %d", n);
  }

  std::printf("\n\nFile  Name            Records  Indexes  Chain head\n");
  for (int file = 1; file <= record::max_file_number; ++file) {
    const std::string name = record::dadname(db, file);
    const int64_t count = file_header::record_count(file).load(bytes);
    const dma head = file_header::chain_head(file).load(bytes);
    // One of the three is enough for a row, so a file with records or a chain but no name still
    // shows.
    if (!name.empty() || count != 0 || head != 0) {
      std::printf("%4d  %-14s %8" PRId64 " %8zu %11" PRId64 "\n", file, name.c_str(), count,
                  open_indexes(db, file).size(), head);
    }
    // Asked for unlisted files too, as reading the name may already have reported something. The
    // first report ends the listing.
    if (!nothing_was_reported()) return false;
  }
  return complete;
}

bool reindex(int db) {
  if (record::lock_database(db, "Rebuilding the indexes") != 0) return false;
  bool rebuilt = dbselect::rebuild_indexes(db, dictionary_file);
  // `rebuilt` is part of the condition, so the first failure stops the loop and the unlock below
  // is still reached.
  for (int file = dictionary_file + 1; rebuilt && file <= record::max_file_number; ++file) {
    if (record::locate_file(db, file).address != 0) rebuilt = dbselect::rebuild_indexes(db, file);
  }
  record::unlock_database(db);
  if (rebuilt) std::puts("All indexes were built again.");
  return rebuilt;
}

bool list_printers(int db) {
  const unique_buf profiles(record::rcone(db, printer_profiles_record));
  if (!profiles) return complain("The printer profiles cannot be read.");
  const auto lines = printers::profile_lines(profiles.get());
  // An empty list is a valid answer and still succeeds; only an unreadable record fails.
  if (lines.empty()) std::puts("no printer profiles");
  for (const std::string& line : lines) std::puts(line.c_str());
  return true;
}

}  // namespace dbtool
