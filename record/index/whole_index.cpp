// Building, checking and dropping an index as a whole.
#include <algorithm>
#include <unordered_set>

#include "platform/index/index.h"
#include "platform/string/key_compare.h"
#include "record/index/btree_change.h"
#include "record/index/change_bracket.h"
#include "record/index/tree_cursor.h"
#include "record/index/upkeep.h"
#include "record/indexes.h"
#include "record/io/raw_io.h"
#include "record/records.h"
#include "record/space.h"
#include "record/store/entries.h"
#include "record/store/free_chains.h"

namespace record {
namespace {

// Visits every block of a tree. Without `order`, only its shape is checked, which is all that can
// be asked of a tree built under an earlier definition. With it an element that stands twice is a
// fault too, and `each` sees every element.
class tree_walk {
 public:
  tree_walk(int db, const index_descriptor* order, const element_visitor* each = nullptr)
      : db_(db), order_(order), each_(each) {}

  std::optional<index_summary> run(dma root) {
    if (!visit(root, nullptr, 0, 1)) return std::nullopt;
    return std::move(summary_);
  }

 private:
  bool visit(dma address, const index_block* parent, size_t parent_offset, size_t level) {
    index_block block;
    if (level > max_index_levels || !is_block_address(address) || !seen_.insert(address).second ||
        !obxin(db_, address, block.size, block.bytes.data()) || !block.is_well_formed() ||
        (order_ && block.key_length() != order_->key_length)) {
      return false;
    }
    if (parent && (block.key_length() != parent->key_length() ||
                   !block.ends_with(parent->at(parent_offset)))) {
      return false;
    }
    summary_.blocks.push_back(address);
    if (!block.internal()) {  // all leaves lie on one level
      if (summary_.levels != 0 && summary_.levels != level) return false;
      summary_.levels = level;
    }

    for (size_t at = index_block::first; at < block.used(); at += block.stride()) {
      if (!(block.internal() ? visit(block.child(at), &block, at, level + 1)
                             : count(block.at(at)))) {
        return false;
      }
    }
    return true;
  }

  bool count(const uint8_t* element) {
    const bool is_first = summary_.elements++ == 0;
    if (!order_) return true;
    const size_t size = order_->element_size();
    if (!is_first && (text::key_compare(previous_.data(), element, *order_) < 0 ||
                      std::equal(element, element + size, previous_.begin()))) {
      return false;
    }
    std::copy_n(element, size, previous_.begin());
    if (each_) (*each_)(element);
    return true;
  }

  int db_;
  const index_descriptor* order_;
  const element_visitor* each_;
  index_summary summary_;
  std::unordered_set<dma> seen_;
  index_key previous_{};
};

// None for a damaged tree: its pointers may lead to blocks that are not its own.
std::vector<dma> blocks_of(int db, dma root) {
  auto summary = tree_walk(db, nullptr).run(root);
  return summary ? std::move(summary->blocks) : std::vector<dma>{};
}

void free_blocks(int db, std::span<const dma> blocks) {
  for (const dma block : blocks) free_index_block(db, block);
}

dma new_root(int db, size_t key_length) {
  index_block root{};
  root.reset(key_length, false);
  const dma address = bktalc(db);
  if (address != 0 && obxout(db, address, index_block::first, root.bytes.data())) return address;
  return report(msg_flags::structure_fault, "Can't allocate index block");
}

bool add_all_records(int db, int file, index_handle index) {
  std::unordered_set<dma> seen;
  for (auto ml_dma = read_value(db, 0, file_header::chain_head(file)); ml_dma != 0;) {
    const auto entry = ml_dma ? read_entry(db, *ml_dma) : std::nullopt;
    if (!entry || !seen.insert(*ml_dma).second) {
      return report(msg_flags::structure_fault, "Can't read MLE");
    }
    if (mle::data.load(entry->data()) != 0) {  // else its station died before the first write
      const unique_buf record(rcred(db, *ml_dma));
      const auto keys = record ? keys_or_refusal(record.get(), index) : std::nullopt;
      if (!keys) return false;
      for (const index_key& key : *keys) {
        if (!insert_element(db, index, key)) return false;
      }
    }
    ml_dma = mle::next.load(entry->data());
  }
  return true;
}

// One write of the root switches every reader from the old tree to the new one.
bool copy_root(int db, dma from, dma to) {
  index_block root;
  const auto stamp = read_value(db, to, index_block::change_stamp);
  if (!stamp || !obxin(db, from, root.size, root.bytes.data())) return false;
  const change_bracket bracket(db, to, *stamp);
  return bracket && obxout(db, to, root.without_stamp().size(), root.bytes.data());
}

// The new tree takes the old root's place, so that the handles of other stations stay right, unless
// the old tree is damaged and `keep_root` is not set; the blocks of a damaged tree are left alone.
bool build_tree(int db, index_handle handle, bool keep_root) {
  std::unique_lock reading(index_lock);
  index_descriptor index = descriptor_of(handle);
  reading.unlock();
  db = home_of(db, index);
  const write_lock lock(db, index.file_number);
  if (!lock) return false;

  index_descriptor draft = index;
  draft.file_number = 0;
  draft.root = new_root(db, index.key_length);
  const unique_buf scratch(indexes::make_handle(draft));
  if (draft.root == 0 || !scratch) return false;
  if (has_chain(index.file_number) && !add_all_records(db, index.file_number, scratch.get())) {
    ixdrop(db, scratch.get());
    return false;
  }

  std::vector<dma> old_blocks = blocks_of(db, index.root);
  if (old_blocks.empty() && !(keep_root && is_block_address(index.root))) {
    index.root = draft.root;
  } else {
    if (!copy_root(db, draft.root, index.root)) return false;
    if (old_blocks.empty()) old_blocks.push_back(0);
    old_blocks.front() = draft.root;
  }
  ixredefine(handle, index);
  free_blocks(db, old_blocks);
  return true;
}

}  // namespace

bool ixbuild(int db, index_handle handle) { return build_tree(db, handle, false); }

bool rebuild_in_place(int db, index_handle handle) { return build_tree(db, handle, true); }

void ixdrop(int db, index_handle handle) {
  std::optional<write_lock> lock;
  if (!lock_for_change(db, handle, lock)) return;
  index_descriptor& index = descriptor_of(handle);
  db = home_of(db, index);
  const std::vector<dma> blocks = blocks_of(db, index.root);
  {
    const std::scoped_lock guard(index_lock);
    index.root = 0;
  }
  free_blocks(db, blocks);
}

void ixredefine(index_handle handle, const index_descriptor& descriptor) {
  const std::lock_guard writers(record_write_lock);
  const std::lock_guard readers(index_lock);
  index_descriptor& index = descriptor_of(handle);
  index.root = descriptor.root;
  index.path = {};
  // Keys are built from the segments without a lock, so they are touched only when they differ.
  if (index.key_length != descriptor.key_length || index.segments != descriptor.segments ||
      index.file_number != descriptor.file_number ||
      index.index_number != descriptor.index_number) {
    index = descriptor;
    handle->significant_length = 0;
  }
}

std::optional<index_summary> check_tree(int db, index_handle handle, const element_visitor& each) {
  std::optional<write_lock> lock;
  if (!lock_for_change(db, handle, lock)) return std::nullopt;
  const index_descriptor& index = descriptor_of(handle);
  return tree_walk(home_of(db, index), &index, each ? &each : nullptr).run(index.root);
}

std::optional<index_summary> ixcheck(int db, index_handle handle, const element_visitor& each) {
  auto summary = check_tree(db, handle, each);
  if (!summary) report(msg_flags::structure_fault, "Index sort error file=", db);
  return summary;
}

}  // namespace record
