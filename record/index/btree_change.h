// Adding and deleting elements, for callers that hold the file's `write_lock`. Each finds its own
// way down the tree; the path on the handle, which any task may have left, plays no part.
#pragma once

#include <optional>

#include "common/index_descriptor.h"
#include "record/indexes.h"
#include "record/lock/key_lock.h"

namespace record {

bool insert_element(int db, index_handle handle, const index_key& element);
bool delete_element(int db, index_handle handle, const index_key& element, int file_number,
                    int index_number);

// What `ixcheck` finds, without a message. `each` sees the elements, in order, of a sound tree
// and of the part of a damaged one before its fault.
std::optional<index_summary> check_tree(int db, index_handle handle,
                                        const element_visitor& each = {});

// Builds the index afresh as `ixbuild` does, but in its old root's place even when its old tree is
// damaged: the definitions and the header name that root.
bool rebuild_in_place(int db, index_handle handle);

// Reports a handle that cannot be used.
bool check_handle(index_handle handle);

// Takes the write lock for the index's file into `lock`.
bool lock_for_change(int db, index_handle handle, std::optional<write_lock>& lock);

}  // namespace record
