// The commands that work on an open database. Each gives false, after a message, when the file is
// not sound.
#pragma once

#include <string>
#include <string_view>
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
// With "@ADDRESS" for the key, the record at that address, when it belongs to the file.
bool show_record(int db, std::string_view file_name, std::string_view key);
// A statement form as text.
bool show_form(int db, std::string_view name);
// Whether every transaction sums to 0, every balance of an account or a customer equals its
// entries, and the invoices and their transactions name each other; each fault is named.
bool check_books(int db);
// The entries of a document's transactions: number, account, centres, amount and the field of the
// document that names the entry; then their sum.
bool show_document_entries(int db, std::string_view file_name, std::string_view number);
// The audit records, oldest first, with their lines laid out as text; only those of the record
// type when one is given.
bool show_audit(int db, std::string_view type);
// An audit line's display mark-up laid out as columns of 7 pixels.
std::string lay_out_markup(std::string_view line);
// Undoes the groups of writes that dead stations left, and mends their writes.
bool recover(int db);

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
