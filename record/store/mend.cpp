#include "record/store/mend.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "record/index/upkeep.h"
#include "record/space.h"
#include "record/store/buffers.h"
#include "record/store/entries.h"

namespace record {
namespace {

struct file_chains {
  std::vector<int> files;
  std::vector<std::unordered_set<dma>> entries;

  explicit file_chains(const intent& unfinished) {
    for (const int file : {unfinished.file, unfinished.other_file}) {
      if (has_chain(file) && std::ranges::find(files, file) == files.end()) files.push_back(file);
    }
    entries.resize(files.size());
  }

  // False when a chain could not be walked to its end: its entries are then not all known.
  bool mend(int db) {
    bool whole = true;
    for (size_t i = 0; i < files.size(); ++i) whole &= mend_chain(db, files[i], entries[i]);
    return whole;
  }
  bool has(int file) const { return std::ranges::find(files, file) != files.end(); }

  // The file in whose chain the entry is; 0 for none.
  int chain_of(dma ml_dma) const {
    for (size_t i = 0; i < files.size(); ++i) {
      if (entries[i].contains(ml_dma)) return files[i];
    }
    return 0;
  }
};

// Leaves the entry in the chain of its stored record's file, or freed; gives that record, or null.
unique_buf settle_entry(int db, const intent& unfinished, const file_chains& chains) {
  const dma ml_dma = unfinished.ml_dma;
  const auto entry = read_entry(db, ml_dma);
  const bool live = entry && mle::next.load(entry->data()) != mle::freed;
  const dma rcd_dma = live ? mle::data.load(entry->data()) : 0;
  unique_buf stored;
  if (rcd_dma != 0) {
    std::optional<unique_buf> loaded = load_record(db, rcd_dma);
    if (loaded && *loaded && ml_dma_of(loaded->get()) == ml_dma) stored = std::move(*loaded);
  }
  const int chained = chains.chain_of(ml_dma);
  const int file = stored && chains.has(file_number_of(stored.get())) ? file_number_of(stored.get())
                                                                      : unfinished.file;
  if (!live) return nullptr;
  if (chained == 0) {
    // Cut off between its unlinking and its freeing, or between two chains.
    if (stored && unfinished.kind != intent_kind::remove && relink_entry(db, ml_dma, file)) {
      return stored;
    }
    forget_entry(db, ml_dma);
    if (stored) rcfre(db, rcd_dma);
    return nullptr;
  }
  if (stored && chained != file) move_entry(db, ml_dma, chained, file);
  return stored;
}

}  // namespace

void mend_write(int db, const intent& unfinished) {
  file_chains chains(unfinished);
  unique_buf stored;
  if (!chains.mend(db)) {
    // Without the whole chain, whether the entry is in it is not known: it is left as it is.
    const auto entry = read_entry(db, unfinished.ml_dma);
    const dma rcd_dma = entry ? mle::data.load(entry->data()) : 0;
    stored = rcd_dma > 0 ? load_record(db, rcd_dma).value_or(nullptr) : nullptr;
  } else if (is_block_address(unfinished.ml_dma)) {
    stored = settle_entry(db, unfinished, chains);
    chains.mend(db);  // for the counts
  }
  if (stored && ml_dma_of(stored.get()) != unfinished.ml_dma) stored.reset();
  for (const int file : chains.files) {
    const bool its_own = stored && file_number_of(stored.get()) == file;
    mend_keys(db, file, unfinished.ml_dma, its_own ? stored.get() : nullptr,
              unfinished.changing_file == file ? unfinished.changing_index : 0);
  }
}

}  // namespace record
