/*
 * Checks the indexes of one file against its records by merging sorted lists. `add` must first see
 * each live record, and stores its address and the keys it builds; `compare` then ends that phase,
 * rewinds both sorts and takes the indexes by position. For each index, `tree` walks the blocks
 * and sorts the elements, and `merge` steps through keys and elements together. Items begin with
 * the record address in a form whose byte order is the numeric order, so plain string comparison
 * keeps the sides in step.
 */
#include "tools/dbtool/key_comparison.h"

#include <algorithm>

#include "common/record_layout.h"
#include "record/file_format.h"
#include "record/index/index_block.h"
#include "record/indexes.h"

namespace dbtool {
namespace {

constexpr size_t address_bytes = sizeof(dma);

// An element as an item: its record's address first, then its key part.
std::string item_of(const index_descriptor& index, const uint8_t* element) {
  std::string item;
  item.reserve(address_bytes + index.key_length);
  append_ordered(item, index.address_in(element));
  item.append(reinterpret_cast<const char*>(element), index.key_length);
  return item;
}

}  // namespace

// `refused_` takes its size from the member, which is filled first because it is declared first;
// swapping the two declarations would break this.
key_comparison::key_comparison(int db, int file, std::vector<unique_buf> indexes)
    : db_(db), file_(file), indexes_(std::move(indexes)), refused_(indexes_.size()) {}

void key_comparison::add(buf_block* record, fault_list& faults) {
  // Without indexes there is nothing to compare, so the addresses of the live records are not
  // collected either.
  if (indexes_.empty()) return;
  std::string address;
  append_ordered(address, ml_dma_of(record));
  live_.add(address);
  std::vector<std::string> items;
  for (size_t position = 0; position < indexes_.size(); ++position) {
    if (refused_[position]) continue;
    const index_descriptor& index = descriptor_of(indexes_[position].get());
    const auto keys = record::keys_of(record, indexes_[position].get());
    if (!keys) {
      // Stays set for the records that follow, so the fault is named once per index. `compare`
      // then leaves out the merge, since the keys collected for this index are incomplete.
      refused_[position] = true;
      faults.add(index_name(file_, index.index_number), " has a damaged descriptor: record ",
                 ml_dma_of(record), " builds more keys than it can have");
      continue;
    }
    items.clear();
    for (const index_key& key : *keys) {
      // The position goes in front as one byte, so the single sort holds the keys of index 0, then
      // those of index 1, and so on. This needs positions below 256.
      items.push_back(static_cast<char>(position) + item_of(index, key.data()));
    }
    // `unique` drops only neighbours, hence the sort. A key that one record builds twice counts
    // once; a second copy would find no element to match and be reported as lacking.
    std::ranges::sort(items);
    const auto repeated = std::ranges::unique(items);
    items.erase(repeated.begin(), repeated.end());
    for (const std::string& item : items) built_.add(item);
  }
}

void key_comparison::compare(dma mark, fault_list& faults, block_places& places) {
  if (!built_.rewind() || !live_.rewind()) {
    return faults.add("The keys of file ", file_, " could not be sorted in a temporary file");
  }
  for (size_t position = 0; position < indexes_.size(); ++position) {
    spill_sort found;
    // `tree` stands first in the condition so that a refused index still has its root and blocks
    // checked.
    if (tree(position, mark, faults, places, found) && !refused_[position]) {
      merge(position, found, faults);
    }
    // What is left of this index's keys is passed over.
    for (auto item = built_.current(); item && uint8_t((*item)[0]) <= position;
         built_.next(), item = built_.current()) {
    }
  }
}

// Checks the root and the tree, and sorts the tree's elements into `found`.
bool key_comparison::tree(size_t position, dma mark, fault_list& faults, block_places& places,
                          spill_sort& found) {
  const index_handle handle = indexes_[position].get();
  const index_descriptor& index = descriptor_of(handle);
  const std::string name = index_name(file_, index.index_number);
  // A root block may end exactly at the mark, but not one byte after it.
  if (!record::is_block_address(index.root) || index.root + dma{record::index_block::size} > mark) {
    faults.add(name, " has its root at ", index.root, ", past the high-water mark ", mark);
    return false;
  }
  // The walk meets elements in the order of the tree; `found` puts them in the order of record
  // addresses that `merge` needs.
  const auto summary = record::ixcheck(
      db_, handle, [&](const uint8_t* element) { found.add(item_of(index, element)); });
  if (!summary) {
    faults.add(name, " is damaged");
    return false;
  }
  for (const dma block : summary->blocks) {
    places.add(
        block, record::index_block::size,
        {block_owner::kind::index_block, static_cast<uint16_t>(file_), index.index_number, 0});
  }
  // Counted once the tree has passed its check, even if the sort below fails; a damaged tree adds
  // nothing.
  elements_ += summary->elements;
  if (found.rewind()) return true;
  faults.add("The elements of ", name, " could not be sorted in a temporary file");
  return false;
}

// Both sides in the order of record addresses: a key that only the records build is missing from
// the index, and an element that only the index holds names a record that does not build it, or
// one that is not live.
void key_comparison::merge(size_t position, spill_sort& found, fault_list& faults) {
  const std::string name = index_name(file_, descriptor_of(indexes_[position].get()).index_number);
  // Each index reads the live addresses from the start again, as the previous merge has moved
  // through them.
  live_.rewind();
  // Gives the current key of this index without its position byte and does not step past it, so
  // asking again gives the same key until `built_.next()`.
  const auto next_built = [&]() -> std::optional<std::string_view> {
    for (auto item = built_.current(); item; built_.next(), item = built_.current()) {
      if (uint8_t((*item)[0]) == position) return item->substr(1);
      if (uint8_t((*item)[0]) > position) break;
    }
    return std::nullopt;
  };
  // Moves forward only, so addresses must be asked for in rising order, as the sorted elements
  // supply them. The same address may be asked for again, because the cursor stays on a match.
  const auto is_live = [&](uint64_t address) {
    auto live = live_.current();
    for (; live && ordered_at(*live, 0) < address; live_.next(), live = live_.current()) {
    }
    return live && ordered_at(*live, 0) == address;
  };
  // With keys for records 100 and 200 and elements for 100 and 300, the equal pair at 100 moves
  // both sides on. Then 200 is the smaller and is reported as lacking, and 300 is left over, where
  // `is_live` decides which of the two messages fits. The loop runs until both sides are used up.
  for (auto built = next_built(), element = found.current(); built || element;
       built = next_built(), element = found.current()) {
    if (built && (!element || *built < *element)) {
      faults.add(name, " lacks a key of record ", ordered_at(*built, 0));
      built_.next();
    } else if (!built || *element < *built) {
      const uint64_t address = ordered_at(*element, 0);
      if (is_live(address)) {
        faults.add(name, " has a key that record ", address, " does not build");
      } else {
        faults.add(name, " names record ", address, ", which is not a live record of file ", file_);
      }
      found.next();
    } else {
      built_.next();
      found.next();
    }
  }
}

}  // namespace dbtool
