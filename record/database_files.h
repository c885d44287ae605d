// Opening, growing and closing database files, and reading and writing their bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/database.h"
#include "common/export.h"
#include "platform/os/file.h"

namespace record {

enum class access { read_write, read_only };

// Opens a database into a free slot and returns its number, or 0. A name without a directory lies
// in the data directory; a file that is not there is looked for in the second directory. A file
// that may not be written is opened read-only, as is every library outside maintenance.
//
// Most callers want `dbselect::open_database`, which also opens the standard files' indexes.
OMBRIX_EXPORT int obxopen(std::string_view path, access wanted = access::read_write);

// Closes a slot. Every lock on the file ends with it.
OMBRIX_EXPORT bool obxclose(int db);

// Reads and checks the header of an open slot, and upgrades a file of the old version.
OMBRIX_EXPORT bool obxdad(int db);

OMBRIX_EXPORT os::handle get_hdl_number(int db);

// The errno with which the system refused to open the database for writing (it was opened to be
// read instead); 0 when it is writable, a library, or was opened read-only as asked.
OMBRIX_EXPORT int write_refusal(int db);

// Grows the file by `bytes`, or by less when the drive is short of room. Returns its length, 0 on
// failure.
OMBRIX_EXPORT int64_t obxexpand(int db, int64_t bytes);

// Whether the header's allocated size is the length of the file on disk.
OMBRIX_EXPORT bool same_size(int db);

// Returns `buffer`, or null with the buffer zeroed. Reading past the end fails without a message.
OMBRIX_EXPORT void* obxin(int db, int64_t position, size_t size, void* buffer);

// Writing to the header needs `header_write_once`, to a library `library_write_once` or
// `library_writes_allowed`.
OMBRIX_EXPORT bool obxout(int db, int64_t position, size_t size, const void* buffer);

// Whether reads may come from shared mappings of the files (see io/mapped_reads.h); on unless
// `OMBRIX_NO_MMAP=1`. Off, every read is a `pread`, as a test that makes reads fail needs.
OMBRIX_EXPORT void use_mappings(bool on);

// Makes an empty database; never replaces a file.
OMBRIX_EXPORT bool create_database(const std::string& path);

// Starts the station's temporary index library, in slot 23, afresh.
OMBRIX_EXPORT void make_tmpidx_lib();

}  // namespace record
