/*
 * Gathers the blocks of a database as sort items of one fixed size and checks where they lie. add
 * packs a block's start, size and owner into bytes for the spill_sort; check reads the items back
 * by ascending start, unpacks each with place_of and words its faults with name_of. Each block has
 * to be added before check runs, as its single pass compares a block only with those sorted ahead
 * of it.
 */
#include "tools/dbtool/block_places.h"

namespace dbtool {
namespace {

// An item: start, size, kind, file, index and mlDMA.
constexpr size_t start_at = 0, size_at = 8, kind_at = 16, file_at = 17, index_at = 25,
                 ml_dma_at = 33, item_bytes = 41;

struct place {
  dma start;
  int64_t size;
  block_owner owner;

  // The first address after the block: a block that starts exactly here does not overlap it.
  dma end() const { return start + size; }
};

place place_of(std::string_view item) {
  return {static_cast<dma>(ordered_at(item, start_at)),
          static_cast<int64_t>(ordered_at(item, size_at)),
          {static_cast<block_owner::kind>(item[kind_at]),
           static_cast<uint16_t>(ordered_at(item, file_at)),
           static_cast<uint16_t>(ordered_at(item, index_at)),
           static_cast<dma>(ordered_at(item, ml_dma_at))}};
}

std::string name_of(const place& block) {
  const block_owner& owner = block.owner;
  switch (owner.what) {
    case block_owner::kind::free_block: return text::join("Free block ", block.start);
    case block_owner::kind::entry:
      return text::join("Entry ", owner.ml_dma, " of file ", owner.file);
    case block_owner::kind::record:
      return text::join("Record ", owner.ml_dma, " of file ", owner.file, " at ", block.start);
    case block_owner::kind::index_block:
      return text::join("A block of ", index_name(owner.file, owner.index));
    case block_owner::kind::one_of_a_kind: return text::join("One-of-a-kind record ", owner.file);
  }
  return {};
}

}  // namespace

// The start goes first so that the items sort by it; order and widths must match the offsets that
// place_of reads by.
void block_places::add(dma start, int64_t size, const block_owner& owner) {
  std::string item;
  item.reserve(item_bytes);
  append_ordered(item, start);
  append_ordered(item, size);
  item += static_cast<char>(owner.what);
  append_ordered(item, owner.file);
  append_ordered(item, owner.index);
  append_ordered(item, owner.ml_dma);
  blocks_.add(item);
}

// Of the blocks met so far the one that reaches furthest is kept: a block that begins before its
// end overlaps it, however many blocks lie between.
void block_places::check(dma mark, fault_list& faults) {
  if (!blocks_.rewind()) return faults.add("The blocks could not be sorted in a temporary file");
  std::optional<place> furthest;
  for (auto item = blocks_.current(); item; blocks_.next(), item = blocks_.current()) {
    const place block = place_of(*item);
    if (block.end() > mark) {
      faults.add(name_of(block), " ends at ", block.end(), ", past the high-water mark ", mark);
    }
    if (furthest && furthest->end() > block.start) {
      faults.add(name_of(*furthest), " overlaps ", name_of(block));
    }
    // With blocks 100 to 200, 120 to 130 and 150 to 160, the first stays the furthest, so the
    // third is reported against it and not against its neighbour.
    if (!furthest || block.end() > furthest->end()) furthest = block;
  }
  // The loop ends whenever there is no current item, so a failed sort is told from a finished one
  // only here.
  if (blocks_.failed()) faults.add("The blocks could not be sorted in a temporary file");
}

}  // namespace dbtool
