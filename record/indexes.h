// B-tree indexes: building keys, searching, stepping and changing them.
//
// A caller's key buffer is its cursor: a search leaves the element it found there, and `ixstep`
// goes on from it. Record address 0 in a key stands for any record with that key part.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "common/export.h"
#include "common/index_descriptor.h"

namespace record {

enum class key_result {
  none = 0,  // no such occurrence, or no more words
  built = 1,
  skipped = 2,  // this value is empty and gives no key; later occurrences may
};

inline constexpr size_t keyword_buffer_size = 10'000;

// Builds the key that a record has in an index. `occurrence_used` is set when the index has a key
// for each occurrence. A keyword index gives one key per call: the caller starts a record with
// `restart_keywords`, and keeps `keywords` in place until the result is `none`.
OMBRIX_EXPORT key_result bldkey(buf_block* record, index_key& key, index_handle index,
                                uint16_t occurrence, bool& occurrence_used,
                                std::span<char> keywords);
OMBRIX_EXPORT void restart_keywords();

// All keys that a record has in one index, each with the record's address; none for null.
//
// Nothing when the index's descriptor is damaged: a record has no more keys in an index than it has
// bytes, as each occurrence and each word takes one at least, nor more words than the keyword
// buffer holds. A descriptor whose keyword segment lies beyond its key would otherwise give a key
// for ever.
OMBRIX_EXPORT std::optional<std::vector<index_key>> keys_of(buf_block* record, index_handle index);

// The number of key bytes that the segments fill.
OMBRIX_EXPORT uint16_t index_sig(index_handle index);

// The sub-number in a key; 0 when the index has none.
OMBRIX_EXPORT uint16_t index_sub(index_handle index, const index_key& key);

// The key offset of the sub-number segment (0 without one), and the number of segments << 32.
OMBRIX_EXPORT uint64_t is_subnum(const index_descriptor& index);

// The three searches return a record address. 0 means that there is none, unless the task's
// `index_fault` is set: then the search failed, and has said why.

// The first element at or after the key. Past the last one the key is cleared.
OMBRIX_EXPORT dma ixbest(int db, index_handle index, index_key& key);

// The element equal to the key, which stays as it is when there is none.
OMBRIX_EXPORT dma ixexac(int db, index_handle index, index_key& key);

// The first element whose leading `length` key bytes equal the key's, whatever the segments after
// them hold, passing over the one of the record at `other_than` (0: none). The key is left at the
// element found, and as it was when there is none (0). A number looked up over an index whose
// key goes on after the number (a kind, a date) finds it this way.
OMBRIX_EXPORT dma ixlead(int db, index_handle index, index_key& key, size_t length,
                         dma other_than = 0);

// The element `n` places after the key, before it when `n` is negative, at or after it for 0. The
// key need not be in the index (any more). An all-zero key lies beyond both ends.
OMBRIX_EXPORT dma ixstep(int db, index_handle index, index_key& key, int n);

// A waiting lock on the index as a whole, for callers that agree to use it.
OMBRIX_EXPORT bool ixlok(int db, index_handle index);
OMBRIX_EXPORT bool ixunlok(int db, index_handle index);

// Add and delete one element. The file and index numbers only serve the "not found" message.
OMBRIX_EXPORT bool ixela(int db, index_handle index, const index_key& element);
OMBRIX_EXPORT bool ixeld(int db, index_handle index, const index_key& element, int file_number,
                         int index_number);

inline constexpr int put_insert = 2;  // any other mode overwrites

enum class put_result {
  done = 0,  // or failed, with a message and `index_fault` set
  replace_in_parent = 1,
  insert_in_parent = 2,
};

// Puts an element into one level of the tree, for callers that work their way up themselves and
// hold the file's index key meanwhile. The result says what to do with `element`, which has been
// given its child address, at `level` - 1. A root split raises `level`.
OMBRIX_EXPORT put_result putkey(int db, int mode, index_key& element, index_handle index,
                                int16_t& level);

// The caller's block of a wildcard search: zeroed, then given a handle and a pattern.
struct wild_search {
  index_handle handle;
  // Laid out like the key: the bytes of the segments before the first text segment, then the text,
  // with "?" for any character and "*" for any ending.
  char pattern[200];
  index_key expanded;  // with "?" for everything from the "*" on
  int16_t step;
  uint16_t prefix_length;  // key bytes before the first "?"
  bool started;
  bool finished;
  index_key* key;  // the element found last
};

// The next record whose key matches; 0, with `finished` set, when there is none. A task runs one
// such search at a time.
OMBRIX_EXPORT dma idxwld(int db, wild_search* search);

// The rest serves the index library and the tools.

// Gives the index a new tree, with the keys of all records of its file (none, for file 0). It keeps
// its root's address, which other stations' handles know, unless its old tree is damaged.
OMBRIX_EXPORT bool ixbuild(int db, index_handle index);

// Frees the blocks of an index; it then no longer exists.
OMBRIX_EXPORT void ixdrop(int db, index_handle index);

// Changes what a handle, which other tasks may be using, describes.
OMBRIX_EXPORT void ixredefine(index_handle index, const index_descriptor& descriptor);

struct index_summary {
  size_t elements = 0;
  size_t levels = 0;
  std::vector<dma> blocks;  // the root first
};

using element_visitor = std::function<void(const uint8_t* element)>;

// Checks every block of an index; nothing, after a message, when it is damaged. `each` sees the
// elements, in order, of a sound tree and of the part of a damaged one before its fault.
OMBRIX_EXPORT std::optional<index_summary> ixcheck(int db, index_handle index,
                                                   const element_visitor& each = {});

}  // namespace record
