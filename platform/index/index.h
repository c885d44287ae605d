// Index handles: opening and defining the indexes of a file, and temporary sorted indexes. (The
// namespace is not `index`, which the C library uses.)
//
// A handle that a call returns is the caller's, who frees it with `buf_free`. Those in the global
// block's `file_tables` are shared, and live as long as their database is open.
#pragma once

#include <initializer_list>
#include <string_view>

#include "common/export.h"
#include "common/file_tables.h"

namespace indexes {

OMBRIX_EXPORT void ini_G_index();

// Null after a message when there is no memory.
OMBRIX_EXPORT index_handle make_handle(const index_descriptor& descriptor);

// How many indexes a file definition has.
OMBRIX_EXPORT int index_count(buf_block* definition);

// Null when there is no such index, and after a message when its definition is damaged.
OMBRIX_EXPORT index_handle index_open_n(int db, buf_block* definition, int number);
OMBRIX_EXPORT index_handle index_open(int db, int file_number, int number);

// Builds an index from all records of its file, and enters its root in `definition`, which the
// caller then writes. The dictionary's two indexes need no definition. `name` serves the messages.
OMBRIX_EXPORT bool index_define(int db, int file_number, buf_block* definition, int number,
                                std::string_view name);

// Brings the database's `file_tables` in line with its dictionary; and empties them.
OMBRIX_EXPORT bool load_file_tables(int db);
OMBRIX_EXPORT void close_file_tables(int db);

// Follows a definition that another station may have changed, as by rebuilding a damaged index.
OMBRIX_EXPORT bool refresh_file_table(int db, file_table& table);

struct temp_segment {
  segment_type type;
  uint16_t length = 0;  // of a text; the other types have their own
};

// An empty index in the temporary index library, which is made if need be. Its elements are the
// caller's to lay out: the segments, then 8 bytes of its own in the place of a record address.
OMBRIX_EXPORT index_handle temp_index_create(std::initializer_list<temp_segment> segments);
OMBRIX_EXPORT void temp_index_free(index_handle index);

}  // namespace indexes
