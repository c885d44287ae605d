// The leaf in which a thread's last counted walk through an index ended.
//
// Every change of a shared index raises its root's change stamp, so while the stamp is still the
// one under which the leaf was read, the leaf is as it is in the file: the next step of a scan
// then reads the root's stamp and no block. Only the thread's last walk is kept.
#pragma once

#include <optional>

#include "common/index_descriptor.h"
#include "record/index/tree_cursor.h"

namespace record {

// Offers the thread's leaf to `cursor` if it was read in this index and the index's stamp, read
// now, is still the one under which it was read, and gives that stamp. For a shared index only.
//
// A walk that then reads no block of the file has seen the index as it was when the stamp was
// read, and needs no second look at the stamp.
std::optional<uint32_t> offer_kept_leaf(tree_cursor& cursor, index_handle handle, int db,
                                        const index_descriptor& index);

// Keeps the leaf that the cursor ended in, after a walk that counted: the handle's change stamp is
// the unmarked one read after it.
void keep_leaf(const tree_cursor& cursor, index_handle handle, int db,
               const index_descriptor& index);

}  // namespace record
