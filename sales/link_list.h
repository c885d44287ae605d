// Lists of record links kept in a number field, one link per occurrence: the documents that name
// a record (an item's open orders, a job's purchases). A list holds each link once; a 0 entry is a
// hole left by an old writer and is dropped whenever the list is edited.
#pragma once

#include "common/buf_block.h"
#include "common/record_layout.h"

namespace sales {

// What an edit did to a record's list: whether the link is now listed through this call, and
// whether the buffer changed at all (a link added or a 0 entry dropped), so the record needs a
// write.
struct link_edit {
  bool added = false;
  bool changed = false;
};

// Drops every 0 entry of the field, then appends the link after the last entry unless the field
// holds it already; an empty or all-zero list gets the link as its first entry. A 0 link adds
// nothing.
link_edit add_link_once(buf_block* record, int field, dma link);

// Removes every entry that is the link or 0; the number of entries removed (0: the buffer is
// unchanged).
int remove_links(buf_block* record, int field, dma link);

}  // namespace sales
