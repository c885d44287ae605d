#include "record/index/upkeep.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/field/field.h"
#include "platform/index/index.h"
#include "record/dictionary/definitions.h"
#include "record/index/btree_change.h"
#include "record/index/change_bracket.h"
#include "record/index/occurrence_walk.h"
#include "record/index/tree_cursor.h"
#include "record/indexes.h"
#include "record/records.h"
#include "record/stop_points.h"

namespace record {
namespace {

struct file_indexes {
  std::vector<index_handle> handles;  // of indexes 1, 2, ...; null for one that does not exist yet
  std::vector<unique_buf> opened;     // those of them that were opened for this write
};

bool open_from_definition(int db, int file, file_indexes& found) {
  PWS* const task = find_pws();
  const flag_scope working(*task, engine_working);
  const std::optional<unique_buf> defined = find_definition(db, file);
  if (!defined) return false;
  const int count = *defined ? indexes::index_count(defined->get()) : 0;
  for (int number = 1; number <= count; ++number) {
    const index_handle handle = indexes::index_open_n(db, defined->get(), number);
    if (!handle) return false;
    found.opened.emplace_back(handle);
    found.handles.push_back(handle);
  }
  return true;
}

// The definitions are looked at for every write: keys put into a tree that another station has
// replaced would be lost. False when it could not be found out which indexes the file has.
bool find_indexes(int db, int file, file_indexes& found) {
  if (file == dictionary_file) {
    for (int number : {1, 2}) {
      const auto handle = reload_dictionary_index(db, number);
      if (!handle) return false;
      found.handles.push_back(*handle);
    }
    return true;
  }
  for (file_table& table : gbl().file_tables[db]) {
    if (table.file_number != file) continue;
    if (!indexes::refresh_file_table(db, table)) return false;
    found.handles.assign(table.indexes.begin(), table.indexes.end());
    return true;
  }
  return open_from_definition(db, file, found);
}

struct key_change {
  index_handle index;
  index_key key;
};

struct key_changes {
  std::vector<key_change> added, removed;
};

// Works out the changes for one index: only the keys in which the two records differ. False when
// the index's descriptor is damaged.
bool rcix_one(index_handle index, buf_block* old_record, buf_block* new_record,
              key_changes& changes) {
  std::optional<std::vector<index_key>> old_keys = keys_or_refusal(old_record, index);
  std::optional<std::vector<index_key>> new_keys =
      old_keys ? keys_or_refusal(new_record, index) : std::nullopt;
  if (!new_keys) return false;
  std::ranges::sort(*old_keys);
  std::ranges::sort(*new_keys);
  const auto collect = [&](const auto& keys, const auto& others, std::vector<key_change>& list) {
    std::vector<index_key> only;
    std::ranges::set_difference(keys, others, std::back_inserter(only));
    for (const index_key& key : only) list.push_back({index, key});
  };
  collect(*new_keys, *old_keys, changes.added);
  collect(*old_keys, *new_keys, changes.removed);
  return true;
}

bool plan(int db, buf_block* old_record, buf_block* new_record, file_indexes& found,
          key_changes& changes) {
  if (!find_indexes(db, file_number_of(new_record ? new_record : old_record), found)) return false;
  for (size_t i = 0; i < found.handles.size(); ++i) {
    const index_handle index = found.handles[i];
    if (!index) continue;
    if (!check_handle(index)) return false;
    if (descriptor_of(index).index_number != i + 1) {
      return report(msg_flags::io_fault, "Index number mismatch");
    }
    if (!rcix_one(index, old_record, new_record, changes)) return false;
  }
  return true;
}

bool remove(int db, const key_change& change) {
  const index_descriptor& index = descriptor_of(change.index);
  return delete_element(db, change.index, change.key, index.file_number, index.index_number);
}

// The new keys go in first. Only they can need space, so a full disk is met while the change can
// still be taken back; and a reader finds the record under one key or the other at every moment.
//
// Each index is marked as changing once for the record, over all of its keys.
upkeep apply(int db, const key_changes& changes) {
  record_brackets brackets;
  const auto cover = [&](const key_change& change) {
    // A handle that cannot be used is refused by the change itself, with its message.
    return handle_fault(change.index) != nullptr ||
           brackets.cover(db, descriptor_of(change.index));
  };
  for (size_t done = 0; done < changes.added.size(); ++done) {
    if (done > 0) stop_point("key added");
    const key_change& change = changes.added[done];
    if (cover(change) && insert_element(db, change.index, change.key)) continue;
    while (done > 0) remove(db, changes.added[--done]);
    return upkeep::failed;
  }
  if (!changes.added.empty() && !changes.removed.empty()) stop_point("keys added");
  bool all_removed = true;
  for (const key_change& change : changes.removed) all_removed &= cover(change) && remove(db, change);
  return all_removed ? upkeep::done : upkeep::stale_key;
}

// The record's elements in an index, as bytes, found by a walk through all of its blocks; nothing
// when its tree is damaged.
std::optional<std::set<std::string>> elements_of(int db, index_handle index, dma ml_dma) {
  const index_descriptor& descriptor = descriptor_of(index);
  std::set<std::string> found;
  const auto collect = [&](const uint8_t* element) {
    if (descriptor.address_in(element) == ml_dma) {
      found.emplace(reinterpret_cast<const char*>(element), descriptor.element_size());
    }
  };
  if (!check_tree(db, index, collect)) return std::nullopt;
  return found;
}

bool mend_index(int db, index_handle index, dma ml_dma, buf_block* stored) {
  clear_stale_mark(db, descriptor_of(index));
  const std::optional<std::set<std::string>> had = elements_of(db, index, ml_dma);
  if (!had) return rebuild_in_place(db, index);

  const index_descriptor& descriptor = descriptor_of(index);
  const auto key_of = [](const std::string& element) {
    index_key key{};
    std::ranges::copy(element, key.begin());
    return key;
  };
  const std::optional<std::vector<index_key>> keys = keys_or_refusal(stored, index);
  if (!keys) return false;
  std::set<std::string> wanted;
  for (const index_key& key : *keys) {
    wanted.emplace(reinterpret_cast<const char*>(key.data()), descriptor.element_size());
  }
  std::set<std::string> missing = wanted;
  for (const std::string& element : *had) {
    if (!missing.erase(element)) remove(db, {index, key_of(element)});
  }
  for (const std::string& element : missing) insert_element(db, index, key_of(element));
  // What could not be put right key by key is built afresh.
  return elements_of(db, index, ml_dma) == wanted || rebuild_in_place(db, index);
}

// Each occurrence and each word of a record takes one byte of it at least, and the words are
// taken from the keyword buffer.
size_t most_keys(buf_block* record, bool by_word) {
  const auto bytes = static_cast<size_t>(std::max(size_of(record), min_record_size));
  return by_word ? std::min(bytes, keyword_buffer_size) : bytes;
}

}  // namespace

bool mend_keys(int db, int file, dma ml_dma, buf_block* stored, int changing) {
  file_indexes found;
  if (!find_indexes(db, file, found)) return false;
  bool mended = true;
  for (size_t i = 0; i < found.handles.size(); ++i) {
    const index_handle index = found.handles[i];
    if (!index || !check_handle(index)) {
      mended &= !index;
    } else if (std::cmp_equal(i + 1, changing)) {
      mended &= rebuild_in_place(db, index);
    } else {
      mended &= mend_index(db, index, ml_dma, stored);
    }
  }
  return mended;
}

std::optional<std::vector<index_key>> keys_of(buf_block* record, index_handle index) {
  std::vector<index_key> keys;
  if (!record) return keys;
  const auto segments = descriptor_of(index).key_segments();
  const bool by_word = !segments.empty() && segments.back().has(key_segment::keyword);
  const size_t most = most_keys(record, by_word);
  char words[keyword_buffer_size];
  if (by_word) restart_keywords();
  occurrence_walk occurrences;  // the record stays as it is while its keys are built

  index_key key;
  bool by_occurrence = false;
  for (uint16_t occurrence = 1; occurrence != 0; occurrence += by_word ? 0 : 1) {
    const key_result result = bldkey(record, key, index, occurrence, by_occurrence, words);
    if (result == key_result::built) {
      if (keys.size() == most) return std::nullopt;
      keys.push_back(key);
    }
    if (by_word ? result != key_result::built : !by_occurrence || result == key_result::none) break;
  }
  return keys;
}

std::optional<std::vector<index_key>> keys_or_refusal(buf_block* record, index_handle index) {
  std::optional<std::vector<index_key>> keys = keys_of(record, index);
  if (!keys) {
    report(msg_flags::structure_fault, "Index ", descriptor_of(index).index_number, " of file ",
           file_number_of(record), " has a damaged descriptor: record ", ml_dma_of(record),
           " builds more keys than it can have");
  }
  return keys;
}

upkeep rcix(int db, buf_block* old_record, buf_block* new_record) {
  if (rccmp(old_record, new_record) == 0) return upkeep::done;

  file_indexes old_indexes, new_indexes;
  key_changes changes;
  const bool changes_file =
      old_record && new_record && file_number_of(old_record) != file_number_of(new_record);
  const bool planned = changes_file ? plan(db, old_record, nullptr, old_indexes, changes) &&
                                          plan(db, nullptr, new_record, new_indexes, changes)
                                    : plan(db, old_record, new_record, new_indexes, changes);
  return planned ? apply(db, changes) : upkeep::failed;
}

}  // namespace record
