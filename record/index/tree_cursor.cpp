/*
 * Walks a B-tree from the root to an element and from there to its neighbours. `path_` holds the
 * address, byte count and chosen offset of each level down to `depth_`, while the blocks are in
 * memory only from `loaded_from_` down. `seek` loads every level; `resume` starts from the path
 * stored by `remember` and loads just the leaf, leaving `climb` to fetch and check parents when
 * `step` needs them. Faults are stored and return false; `report_fault` gives the message.
 */
#include "record/index/tree_cursor.h"

#include "platform/string/key_compare.h"
#include "record/io/raw_io.h"

namespace record {
namespace {

constexpr char sort_error[] = "Index sort error";
constexpr char unreadable[] = "Can't read index block";

}  // namespace

int home_of(int db, const index_descriptor& index) {
  return index.flags & index_descriptor::in_temp_library ? temp_library_slot : or_current(db);
}

const char* handle_fault(index_handle handle) {
  if (!basecore::buf_valid(handle) || !handle->is_index) return "Index not open";
  if (descriptor_of(handle).root == 0) return "Index doesn't exist";
  return descriptor_of(handle).key_length > max_key_length ? "Index element size error" : nullptr;
}

// Gives the offset of the first element that does not sort before the key, or `used()` if all do.
// A positive `key_compare` means that its first argument sorts earlier. With elements 10, 20, 30,
// 40 and key 25, it tries 30, then 20, and ends at 30; with a stride of 20 that is offset 44.
size_t lower_bound(const index_block& block, const uint8_t* key, const index_descriptor& index) {
  const size_t stride = block.stride();
  size_t offset = index_block::first;
  for (size_t count = (block.used() - offset) / stride; count > 0;) {
    const size_t half = count / 2;
    if (text::key_compare(block.at(offset + half * stride), key, index) > 0) {
      offset += (half + 1) * stride;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return offset;
}

bool tree_cursor::fail(std::string text, std::string detail) {
  fault_ = std::move(text);
  fault_detail_ = std::move(detail);
  return false;
}

void tree_cursor::report_fault() const {
  report(msg_flags::structure_fault, fault_, " file=", db_, fault_detail_);
}

bool tree_cursor::load(size_t level, dma address) {
  index_block& block = blocks_[level];
  view_[level] = &block;
  // An offered block without elements is not taken, so an empty root is read from the file. Taking
  // the offered one leaves `blocks_read_` as it was.
  if (offered_ && address == offered_address_ && offered_->used() > index_block::first) {
    view_[level] = offered_;
  } else if (++blocks_read_, !is_block_address(address) ||
                                 !obxin(db_, address, block.size, block.bytes.data())) {
    return fail(unreadable, text::join(", DMA=", address, ", obxin() err"));
  }
  // A root that has never held a key may be just as `bktalc` left it.
  if (level == 0 && block.used() <= index_block::first && view_[level] == &block) {
    block.reset(index_.key_length, false);
  }
  const index_block& loaded = *view_[level];
  // Checked before any offset is worked out, since the accessors rely on these counts.
  if (!loaded.is_well_formed() || loaded.key_length() != index_.key_length) {
    return level > 0 ? fail(sort_error)
                     : fail(unreadable, text::join(", DMA=", address, ", Offset err"));
  }
  path_[level].block = address;
  path_[level].used = loaded.used();
  return true;
}

// Chooses the element in the block at `depth_`, and goes on into its child while there is one.
bool tree_cursor::descend(target where, const uint8_t* key, size_t last_level) {
  // The block at `depth_` is already loaded whenever a round begins.
  for (;; ++depth_) {
    const index_block& here = block(depth_);
    if (depth_ > 0 && !here.ends_with(block(depth_ - 1).at(offset(depth_ - 1)))) {
      // The caller of `putkey` has changed the levels below `last_level` and is not done yet.
      if (last_level == max_index_levels) return fail(sort_error);
    }
    size_t chosen = index_block::first;
    if (where == target::key) chosen = lower_bound(here, key, index_);
    if (where == target::last && !here.empty()) chosen = here.last_offset();

    const bool arrived = !here.internal() || depth_ == last_level;
    // A key above every element still belongs in the last child: with children ending in 30 and
    // 60, key 75 goes into the one for 60. On arrival the offset may be `used()`, the place where
    // such a key would be inserted.
    path_[depth_].offset = arrived ? chosen : std::min(chosen, here.last_offset());
    if (arrived) return true;
    // Also ends a walk through child addresses that lead round in a circle.
    if (depth_ + 1 == max_index_levels) return fail(sort_error);
    if (!load(depth_ + 1, here.child(offset(depth_)))) return false;
  }
}

bool tree_cursor::seek(target where, const uint8_t* key, size_t last_level) {
  fault_.clear();
  depth_ = loaded_from_ = 0;
  if (index_.key_length == 0) return fail(unreadable, ", INX header error, index handle damaged");
  if (!load(0, index_.root)) return false;
  return descend(where, key, last_level);
}

// Succeeds only if the leaf has the same byte count as before and the element at the remembered
// offset is exactly `wanted`. The levels above are not checked until `climb` reaches them.
bool tree_cursor::resume(const uint8_t* wanted) {
  path_ = index_.path;
  if (path_[0].block != index_.root) return false;
  depth_ = 0;
  while (depth_ + 1 < max_index_levels && path_[depth_ + 1].block != 0) ++depth_;
  loaded_from_ = depth_;

  // A copy, because `load` overwrites the count in `path_` with the one just read.
  const path_level leaf = path_[depth_];
  return load(depth_, leaf.block) && !block(depth_).internal() &&
         block(depth_).used() == leaf.used && element() &&
         std::memcmp(element(), wanted, index_.element_size()) == 0;
}

bool tree_cursor::climb() {
  const size_t child = depth_--;
  // This level was loaded on the way down or by an earlier climb.
  if (depth_ >= loaded_from_) return true;
  loaded_from_ = depth_;
  const path_level remembered = path_[depth_];
  if (!load(depth_, remembered.block)) return false;
  const index_block& parent = block(depth_);
  // The remembered offset is good only if the parent still has its old size, and the element there
  // still names the child and equals the child's last element.
  const bool fits = parent.internal() && parent.used() == remembered.used &&
                    parent.child(remembered.offset) == address(child) &&
                    block(child).ends_with(parent.at(remembered.offset));
  return fits || fail(sort_error);
}

bool tree_cursor::step(bool forward) {
  const size_t leaf = depth_;
  const auto move_within_block = [&] {
    const size_t stride = block(depth_).stride();
    const size_t from = offset(depth_);
    if (forward ? from + stride >= block(depth_).used() : from == index_block::first) return false;
    path_[depth_].offset = forward ? from + stride : from - stride;
    return true;
  };
  if (move_within_block()) return true;
  if (leaf == 0) return false;

  // Copied out, since loading the sibling replaces the block at this level.
  index_key left{};
  std::memcpy(left.data(), forward ? block(leaf).last() : block(leaf).at(index_block::first),
              index_.element_size());
  do {
    if (depth_ == 0) {
      // Failed moves change no offset, so with the depth put back the cursor is still on the
      // element it started from.
      depth_ = leaf;
      return false;
    }
    if (!climb()) return false;
  } while (!move_within_block());

  // The climb stopped at the lowest level with a neighbour; from there the way leads down the near
  // edge, first elements when going forward, last ones when going back.
  const dma sibling = block(depth_).child(offset(depth_));
  if (!load(++depth_, sibling) ||
      !descend(forward ? target::first : target::last, nullptr, max_index_levels)) {
    return false;
  }
  // A split that was cut short leaves two halves that overlap.
  const int order = text::key_compare(element(), left.data(), index_);
  // Equal elements pass in both directions; only one on the wrong side of the old leaf's edge is a
  // fault.
  return (forward ? order <= 0 : order >= 0) || fail(sort_error);
}

void tree_cursor::remember(index_descriptor& index) const {
  index.path = path_;
  // The zero entry marks the end of the path, from which `resume` finds the depth.
  index.path[depth_ + 1] = {};
}

}  // namespace record
