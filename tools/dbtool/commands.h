// The commands that work on an open database. Each gives false, after a message, when the file is
// not sound.
#pragma once

#include <vector>

#include "common/gbl.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/string/text.h"
#include "record/file_format.h"

namespace dbtool {

bool show_info(int db);
bool verify(int db);
bool reindex(int db);
bool list_printers(int db);
// The records of a file whose first index has the key, with their fields.
bool show_record(int db, std::string_view file_name, std::string_view key);
// A statement form as text.
bool show_form(int db, std::string_view name);

// What the commands share.

template <typename... Pieces>
bool complain(const Pieces&... pieces) {
  error::msg_show(msg_flags::structure_fault, text::join(pieces...));
  return false;
}

// False, after a message, when the header can't be read or the file ends before the mark.
bool read_header(int db, record::header_image& header);

// The handles of all indexes of a file, in their order.
std::vector<unique_buf> open_indexes(int db, int file);

// Some faults are only told, such as a record that was repaired as it was read.
bool nothing_was_reported();

}  // namespace dbtool
