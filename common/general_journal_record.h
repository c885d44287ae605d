// The general journal ("GJ"): one record per journal entry that a person or a module posts
// outside a document, which its ledger transaction names in number field 1. Its index 1 is the
// entry's number (text 1, 20 key bytes) then its kind word (header -2), so that one number may
// hold entries of several kinds: a look-up by number compares the key less its last
// `number_key_tail` bytes. New numbers come from the document counter "no" of the code "gj".
#pragma once

#include <cstddef>
#include <cstdint>

namespace gj_record {

inline constexpr char file_name[] = "GJ";
inline constexpr char counter_file[] = "gj";
inline constexpr char counter_code[] = "no";
inline constexpr int number = 1;  // text: the entry's number
inline constexpr int number_index = 1;

// Header -2, 2 bytes: what kind of entry it is.
inline constexpr int kind = -2;
inline constexpr int kind_width = 2;
inline constexpr uint16_t marked = 0x8;            // an entry a statement may leave out
inline constexpr uint16_t inventory_count = 0x10;  // the count of an inventory

// The key bytes of index 1 after the number: the kind word's.
inline constexpr size_t number_key_tail = kind_width;

// The source type of the ledger transactions of journal entries.
inline constexpr uint16_t journal_source = 6;

}  // namespace gj_record
