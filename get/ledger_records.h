// The ledger and job records as the account look-ups read them.
#pragma once

#include <cstdint>
#include <string>

#include "common/account_value.h"
#include "common/file_tables.h"
#include "common/gbl.h"

struct buf_block;

namespace get {

// A ledger account, or a profit or cost centre, whose number begins with ".".
namespace gl_field {
inline constexpr int number = 1;
inline constexpr int description = 2;
inline constexpr int notes = 11;
inline constexpr int allowed_centres = 3;  // number field: the centres the account takes
inline constexpr int balance = -16;        // 8 bytes, in hundredths
inline constexpr int balance_width = 8;
inline constexpr int flags = -20;  // 4 bytes
inline constexpr int flags_width = 4;
}  // namespace gl_field

// `gl.flags`
namespace gl_flag {
inline constexpr uint32_t centre = 0x1;
inline constexpr uint32_t header = 0x40;  // non-postable
inline constexpr uint32_t dormant = 0x4000000;
inline constexpr uint32_t non_postable = header | dormant;
inline constexpr uint32_t centre_required = 0x8000000;
}  // namespace gl_flag

namespace job_field {
inline constexpr int number = 1;
inline constexpr int title = 2;   // the description's first line
inline constexpr int title2 = 3;  // and its second
inline constexpr int flags = -2;  // 2 bytes
inline constexpr int flags_width = 2;
inline constexpr int master_link = 6;      // number field
inline constexpr int profit_centres = 20;  // number field, values 1 to 4
inline constexpr int label_link = 23;      // number field: a record whose text field 1 labels it
}  // namespace job_field

// `job.flags`
namespace job_flag {
inline constexpr uint16_t closed = 0x1 | 0x2;
inline constexpr uint16_t job_class = 0x20;
}  // namespace job_flag

inline const file_table& ledger_file(int db) { return gbl().file_tables[db].of(file_kind::ledger); }
inline const file_table& job_file(int db) { return gbl().file_tables[db].of(file_kind::job); }

uint32_t gl_flags_of(buf_block* account);

// The record at a link when it reads and belongs to the file, else null; quietly, since a link
// of another file is what the callers test for.
buf_block* read_in_file(int db, dma address, int file_number);
uint16_t job_flags_of(buf_block* job);

}  // namespace get
