// The data dictionary: file names, file numbers and file definitions.
//
// Names are looked up trimmed, upper-cased and cut to 30 characters.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/export.h"
#include "common/index_descriptor.h"

namespace record {

// A file's number, or 0 after a message. A definition that the database lacks is first copied in
// from the libraries. Under `silent_file_lookups` there is neither a copy nor a message.
OMBRIX_EXPORT int dadfil(int db, std::string_view name);

// The same, returning the definition, which the caller frees.
OMBRIX_EXPORT buf_block* dadfilEX(int db, std::string_view name, uint16_t* file_number);

// The definition, or null after a message; nothing is copied in.
OMBRIX_EXPORT buf_block* deffil(int db, std::string_view name);

// The name of a file, or with `by_record` of the file of the record at that mlDMA; else empty.
OMBRIX_EXPORT std::string dadname(int db, int64_t file_or_record, bool by_record = false);

// The rest serves the libraries that keep the definitions.

struct definition_place {
  dma address = 0;  // 0: the database has no such file
  int file_number = 0;
  bool failed = false;  // the dictionary could not be searched, which has been reported
};

// These two copy nothing in, and show no message for a file that is not there.
OMBRIX_EXPORT definition_place locate_file(int db, std::string_view name);
OMBRIX_EXPORT definition_place locate_file(int db, int file_number);

// Dictionary index 1 or 2 as the header has it now.
OMBRIX_EXPORT std::optional<index_descriptor> stored_dictionary_index(int db, int number);

// Builds dictionary index 1 or 2 and enters it in the header.
OMBRIX_EXPORT bool build_dictionary_index(int db, int number);

// Builds the dictionary's indexes if a new database does not have them yet.
OMBRIX_EXPORT bool ensure_dictionary(int db);

// Runs `change` while no station and no other task writes to the dictionary or to `file`.
OMBRIX_EXPORT bool while_defining(int db, int file, const std::function<bool()>& change);

}  // namespace record
