// The browse of stored documents that the sales screens share: stepping a number index in either
// direction from where the search stands, or filling the task's pick list with a row per document
// and waiting for the clerk's choice. The module names its index, what it skips, what it accepts
// and what a row shows; the browse reads nothing of the screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/buf_block.h"
#include "common/index_key.h"
#include "common/pick_list.h"
#include "common/pws.h"

namespace sales {

struct pick_column {
  const char* title;
  uint16_t width;
  uint32_t format;
};

inline constexpr uint32_t date_column = 0x1022;
inline constexpr uint32_t text_column = 18;
inline constexpr uint32_t amount_column = 0x4882;

// A day as the lists show it: month, day and year of two digits each ("02/10/26"); empty for 0.
std::string list_date(int64_t day);

// The task's pick list emptied and set up for rows of these columns (flags 0x20000, 22 rows).
pick_list_definition& begin_pick_rows(PWS& task, std::span<const pick_column> columns);

// One row of the list; the first opens it. `texts` must outlive the call only.
void post_pick_row(pick_list_definition& list, bool& opened, int64_t value,
                   std::span<const std::string> texts);

// Whether the clerk closed the list while it was being filled.
inline bool pick_closed_early(const pick_list_definition& list) {
  return (list.pick_state & ::pick_closed_early) != 0;
}

// Ends a list that has rows and waits for the choice, a wait that also ends when the task is
// being stopped: the value of the row chosen, 0 for none. With no row nothing is waited for.
int64_t end_pick_rows(pick_list_definition& list, bool opened);

// What a module tells the browse of its documents.
struct browse_rules {
  int db;
  buf_block* index;  // the number index
  int file;
  size_t key_length;  // of the index's key part
  // Entries told from their key alone, without reading the record (may be null).
  bool (*skip_key)(const index_key& key);
  // Whether a record read may be shown; `context` is the module's.
  bool (*accepts)(void* context, buf_block* record);
  // The texts of a record's row in the pick list.
  std::vector<std::string> (*row)(void* context, buf_block* record);
  std::span<const pick_column> columns;
  void* context;
  // Whether the walk has gone past the keys it is bounded to, from the key of the entry it
  // reached (an index that holds other records beyond the module's documents, or a search
  // bounded by its key text): the walk then ends there. Null for an unbounded walk.
  bool (*past_bound)(void* context, const index_key& key) = nullptr;
};

enum class browse_outcome {
  found,        // a document to load: `address`
  chosen,       // picked from the list: `address`
  none_chosen,  // the list had rows, and none was chosen
  at_end,       // no more documents that way, no rows, or the clerk interrupted
};

struct browse_result {
  browse_outcome outcome;
  int64_t address;
};

// Steps the index from `key` ('N' on, 'P' back) to the next document the rules accept, or with
// 'G' lists them all from there and waits for the choice. The key is left where the walk stopped.
browse_result browse_documents(PWS& task, char direction, index_key& key,
                               const browse_rules& rules);

// The key of the document shown, set to step back from it: its number (at most `text_length`
// characters) and an address of 1 after the whole key, so that the first step back goes to the one
// before it.
void key_before(index_key& key, std::string_view number, size_t text_length, size_t key_length);

}  // namespace sales
