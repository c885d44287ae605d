/*
 * Turns index definitions into handles that hold an index_descriptor, and builds, shares and drops
 * the indexes behind them. For ordinary files the definition is read from the file's definition
 * record, parsed and checked; the dictionary's own indexes come from the record layer instead.
 * Each database has tables of shared handles for the standard files, which load_file_tables fills,
 * refresh_file_table updates in place and close_file_tables frees. Temporary indexes are described
 * by the caller and live in a library of their own.
 */
#include "platform/index/index.h"

#include <mutex>
#include <new>

#include "common/find_pws.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index_definition.h"
#include "platform/string/text.h"
#include "record/database_files.h"
#include "record/dictionary.h"
#include "record/file_format.h"
#include "record/indexes.h"
#include "record/records.h"

namespace indexes {
namespace {

namespace definition = record::definition;

std::optional<index_descriptor> describe(buf_block* defined, int file, int number,
                                         std::string_view name) {
  // This text stands when the number is out of range, because the parser, which puts its own
  // reason here, is then not called.
  std::string fault = "a file has at most 12";
  auto index =
      number >= 1 && number <= max_indexes_per_file
          ? parse_definition(field::fld_text(defined, definition::indexes_field, number), fault)
          : std::nullopt;
  if (!index) {
    error::msg_show(msg_flags::internal,
                    text::join("Index ", number, " of ", name, " is refused: ", fault));
    return std::nullopt;
  }
  index->file_number = file;
  index->index_number = number;
  return index;
}

}  // namespace

void ini_G_index() { make_library_block(lib_slot::index); }

// Copies the descriptor into a new block that the caller owns, so the handle does not depend on
// the definition it was read from.
index_handle make_handle(const index_descriptor& descriptor) {
  const index_handle handle = basecore::buf_alloc(sizeof descriptor);
  if (!handle) {
    error::msg_show(msg_flags::io_fault, "Insufficient memory");
    return nullptr;
  }
  new (handle->data) index_descriptor(descriptor);
  handle->is_index = true;
  return handle;
}

// Counts up to the first empty definition, so the numbers in use have no gaps: with the values A,
// B, empty and D the answer is 2, and D cannot be opened.
int index_count(buf_block* defined) {
  int count = 0;
  while (count < max_indexes_per_file &&
         !field::fld_text_end(defined, definition::indexes_field, count + 1).value_or("").empty()) {
    ++count;
  }
  return count;
}

index_handle index_open_n(int, buf_block* defined, int number) {
  if (number < 1 || number > index_count(defined)) return nullptr;
  const int file = field::fld_num(defined, definition::number_value, sizeof(uint16_t));
  const auto index =
      describe(defined, file, number, field::fld_text(defined, definition::name_field, 1));
  return index ? make_handle(*index) : nullptr;
}

index_handle index_open(int db, int file_number, int number) {
  if (file_number == dictionary_file) {
    // A root of 0 means that the index has no tree yet, so no handle is given.
    const auto stored = record::stored_dictionary_index(db, number);
    return stored && stored->root != 0 ? make_handle(*stored) : nullptr;
  }
  const dma address = record::locate_file(db, file_number).address;
  // The record is freed on return, which is fine because the handle has its own copy of the
  // descriptor.
  const unique_buf defined(address != 0 ? record::rcred(db, address) : nullptr);
  return index_open_n(db, defined.get(), number);
}

bool index_define(int db, int file_number, buf_block* defined, int number, std::string_view name) {
  if (file_number == dictionary_file) return record::build_dictionary_index(db, number);
  const auto index = describe(defined, file_number, number, name);
  // This handle serves only the build and is freed on return; what lasts is the root, which is
  // written into the definition.
  const unique_buf handle(index ? make_handle(*index) : nullptr);
  if (!handle || !record::ixbuild(db, handle.get())) return false;
  const std::string text = field::fld_text(defined, definition::indexes_field, number);
  // Must follow the build, since that is what sets the root in the descriptor. After a failed
  // build the definition keeps its old text.
  return field::fld_put(defined, definition::indexes_field, number,
                        with_root(text, descriptor_of(handle.get()).root));
}

// Handles that tasks may hold already are changed in place, and never freed while the file is open.
bool refresh_file_table(int db, file_table& table) {
  const unique_buf defined(record::rcred(db, table.definition));
  if (!defined) return false;
  // A hash of the index definitions tells whether they changed, so an unchanged table needs no
  // parsing.
  const size_t hash = std::hash<std::string_view>{}(
      field::fld_text_end(defined.get(), definition::indexes_field, 0).value_or(""));
  // A file number of 0 marks a table that is not loaded, and then the hash does not count.
  if (table.file_number != 0 && hash == table.definition_hash) return true;

  for (int number = 1; number <= index_count(defined.get()); ++number) {
    unique_buf opened(index_open_n(db, defined.get(), number));
    if (!opened) return false;
    basecore::buf_disown(opened.get());
    index_handle shared = nullptr;
    // An empty slot takes the new handle, and the release keeps unique_buf from freeing it. When
    // the slot is filled, the exchange fails and puts the present handle into shared, which then
    // gets the new descriptor while the new handle is freed.
    if (table.indexes[number - 1].compare_exchange_strong(shared, opened.get())) {
      (void)opened.release();
    } else {
      record::ixredefine(shared, descriptor_of(opened.get()));
    }
  }
  // Stored last, so a call that failed halfway leaves the old hash and the next one goes through
  // the definitions again.
  table.definition_hash = hash;
  return true;
}

bool load_file_tables(int db) {
  bool loaded = true;
  for (size_t kind = 0; kind < file_kind_count; ++kind) {
    const record::definition_place place = record::locate_file(db, standard_file_names[kind]);
    // A failed lookup ends the loading at once. A file that does not exist is passed over, and one
    // whose indexes cannot be opened makes the answer false but lets the others load.
    if (place.failed) return false;
    if (place.address == 0) continue;
    file_table& table = gbl().file_tables[db][kind];
    table.definition = place.address;
    if (refresh_file_table(db, table)) {
      // Set only after success, because refresh_file_table takes a number other than 0 as a sign
      // that the table was loaded before.
      table.file_number = place.file_number;
    } else {
      loaded = false;
    }
  }
  return loaded;
}

void close_file_tables(int db) {
  for (file_table& table : gbl().file_tables[db]) {
    // Forces a full load next time, even if the definitions still have the same hash.
    table.file_number = 0;
    for (auto& handle : table.indexes) basecore::buf_free(handle.exchange(nullptr));
  }
  gbl().screen_name_index[db] = gbl().screen_number_index[db] = nullptr;
}

index_handle temp_index_create(std::initializer_list<temp_segment> segments) {
  index_descriptor index{};
  index.flags = index_descriptor::in_temp_library;
  // Stands when there are too many segments; otherwise complete_descriptor replaces it, with null
  // when the descriptor is good.
  const char* fault = "it has too many segments";
  if (segments.size() <= max_key_segments) {
    int16_t count = 0;
    for (const auto& [type, length] : segments) {
      const size_t size = value_size(type);
      key_segment& segment = index.segments[count];
      // Fields count from 1 and the array from 0: the first segment is segments[0] with field 1.
      segment.field = ++count;
      segment.flags = static_cast<uint16_t>(type);
      // A type with a size of its own ignores the length given; the length counts only where
      // value_size answers 0.
      segment.length = size != 0 ? size : length;
    }
    fault = complete_descriptor(index);
  }
  if (fault) {
    error::msg_show(msg_flags::internal, text::join("A temporary index is refused: ", fault));
    return nullptr;
  }
  {
    static spin_lock making_library;
    // Held over both the check and the creation, so that two threads cannot each make the library.
    const std::scoped_lock guard(making_library);
    if (record::get_hdl_number(temp_library_slot) == os::no_handle) record::make_tmpidx_lib();
  }
  unique_buf handle(make_handle(index));
  // The caller gets the handle only after a successful build; otherwise unique_buf frees it.
  return handle && record::ixbuild(temp_library_slot, handle.get()) ? handle.release() : nullptr;
}

void temp_index_free(index_handle index) {
  if (!index) return;
  // The index is dropped first, as this still needs the descriptor in the block that is freed
  // next.
  record::ixdrop(temp_library_slot, index);
  basecore::buf_free(index);
}

}  // namespace indexes
