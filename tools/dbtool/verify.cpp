// `dbtool verify`: every check that can be made of a file from outside. It goes on after a fault,
// so that each one is named, and tells how many there were.
//
// What is checked:
// - the header: the file reaches the high-water mark;
// - the free chains, and the place of each free block;
// - each file's chain of entries, that every entry leads to a readable record of its file, and the
//   live count in the header;
// - each index: its tree, and its keys against the keys that the file's records build, both ways;
// - the one-of-a-kind records: their place and their file number;
// - that no station that died left a write unfinished, which the next writer would mend;
// - that every block that a chain, an index or the header reaches lies below the mark, and that no
//   two of them overlap.
#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/error/transcript.h"
#include "platform/string/text.h"
#include "record/database_files.h"
#include "record/dictionary.h"
#include "record/index/index_block.h"
#include "record/indexes.h"
#include "record/locks.h"
#include "record/multi_list.h"
#include "record/records.h"
#include "record/space.h"
#include "tools/dbtool/commands.h"

namespace dbtool {
namespace {

namespace file_header = record::file_header;
namespace free_block = record::free_block;
namespace mle = record::mle;

constexpr size_t most_faults_named = 40;

// A block that something reaches, and what that is, for the messages.
struct extent {
  dma start;
  int64_t size;
  std::string what;

  dma end() const { return start + size; }
};

// An index element as bytes: the key part and the record's address.
using element = std::string;

element element_of(const index_key& key, size_t size) {
  return {reinterpret_cast<const char*>(key.data()), size};
}

class survey {
 public:
  explicit survey(int db, const record::header_image& header)
      : db_(db), header_(header), mark_(file_header::high_water.load(header.data())) {}

  void free_chains();
  void file(int file);
  void one_of_a_kind(int n);
  void unfinished_writes();
  void places();

  size_t faults() const { return faults_; }
  size_t records() const { return records_; }
  size_t keys() const { return keys_; }

 private:
  using live_records = std::unordered_map<dma, unique_buf>;

  template <typename... Pieces>
  void fault(const Pieces&... pieces) {
    if (++faults_ <= most_faults_named) complain(pieces...);
  }

  std::string index_name(int file, int number) const {
    return file == dictionary_file ? text::join("Dictionary index ", number)
                                   : text::join("Index ", number, " of file ", file);
  }

  bool chain(int file, live_records& live);
  void index(int file, index_handle handle, const live_records& live);
  void keys(int file, index_handle handle, size_t elements, const live_records& live);

  int db_;
  const record::header_image& header_;
  dma mark_;
  std::vector<extent> extents_;
  size_t faults_ = 0, records_ = 0, keys_ = 0;
};

void survey::free_chains() {
  if (!record::test_freechains(db_)) return fault("A free chain is damaged");
  for (int chain = 0; chain < record::free_chain_count; ++chain) {
    for (dma block = file_header::free_chain(chain).load(header_.data()); block != 0;) {
      record::free_block_image head;
      if (!record::obxin(db_, block, head.size(), head.data())) break;
      extents_.push_back(
          {block, free_block::size.load(head.data()), text::join("Free block ", block)});
      block = free_block::next.load(head.data());
    }
  }
}

// Walks the chain of entries; false when it is broken, so that its count means nothing.
bool survey::chain(int file, live_records& live) {
  std::unordered_set<dma> seen;
  dma previous = file_header::chain_head(file).offset;
  for (dma ml_dma = record::mlfirst(db_, file); ml_dma != 0;) {
    record::mle_image entry;
    if (!record::is_block_address(ml_dma) || !seen.insert(ml_dma).second ||
        !record::obxin(db_, ml_dma, entry.size(), entry.data()) ||
        mle::previous.load(entry.data()) != previous) {
      fault("The chain of file ", file, " is broken at ", ml_dma);
      return false;
    }
    extents_.push_back({ml_dma, mle::bytes, text::join("Entry ", ml_dma, " of file ", file)});
    const dma rcd_dma = mle::data.load(entry.data());
    if (rcd_dma == 0) {
      fault("Entry ", ml_dma, " of file ", file, " leads to no record");
    } else if (unique_buf record{record::rcredf(db_, ml_dma, file)}) {
      const int64_t size = size_of(record.get());
      extents_.push_back({rcd_dma, size + size % 2,
                          text::join("Record ", ml_dma, " of file ", file, " at ", rcd_dma)});
      live.emplace(ml_dma, std::move(record));
    } else {
      fault("Record ", ml_dma, " of file ", file, " can't be read");
    }
    previous = std::exchange(ml_dma, mle::next.load(entry.data()));
  }
  return true;
}

// Holding the file's index key keeps working stations from changing it half way.
void survey::file(int file) {
  if (record::rcdlok(db_, record::lock_key::file_indexes(file)) <= 0) {
    return fault("File ", file, " could not be locked");
  }
  live_records live;
  const bool whole = chain(file, live);
  const int64_t counted = file_header::record_count(file).load(header_.data());
  const auto chained = static_cast<int64_t>(whole ? live.size() : 0);
  if (whole && counted != chained) {
    fault("File ", file, " counts ", counted, " records, but its chain has ", chained);
  }
  records_ += live.size();
  for (const unique_buf& handle : open_indexes(db_, file)) index(file, handle.get(), live);
  record::rcdunlok(db_, record::lock_key::file_indexes(file));
}

void survey::index(int file, index_handle handle, const live_records& live) {
  const index_descriptor& index = descriptor_of(handle);
  const std::string name = index_name(file, index.index_number);
  if (!record::is_block_address(index.root) ||
      index.root + dma{record::index_block::size} > mark_) {
    return fault(name, " has its root at ", index.root, ", past the high-water mark ", mark_);
  }
  const auto summary = record::ixcheck(db_, handle);
  if (!summary) return fault(name, " is damaged");
  for (const dma block : summary->blocks) {
    extents_.push_back(
        {block, int64_t{record::index_block::size}, text::join("A block of ", name)});
  }
  keys(file, handle, summary->elements, live);
}

// Compares the elements of the index with the keys that the live records build.
void survey::keys(int file, index_handle handle, size_t elements, const live_records& live) {
  const index_descriptor& index = descriptor_of(handle);
  const std::string name = index_name(file, index.index_number);
  const size_t size = index.element_size();
  const auto address_in = [&](const element& e) {
    return load_le<dma>(reinterpret_cast<const uint8_t*>(e.data()) + index.key_length);
  };

  std::set<element> built;
  for (const auto& [ml_dma, record] : live) {
    for (const index_key& key : record::keys_of(record.get(), handle)) {
      built.insert(element_of(key, size));
    }
  }
  // The tree has been checked: it holds `elements` elements, each once.
  std::set<element> found;
  for (index_key key{}; found.size() < elements && record::ixstep(db_, handle, key, 1) != 0;) {
    found.insert(element_of(key, size));
  }
  keys_ += found.size();

  for (const element& e : built) {
    if (!found.contains(e)) fault(name, " lacks a key of record ", address_in(e));
  }
  for (const element& e : found) {
    if (built.contains(e)) continue;
    if (live.contains(address_in(e))) {
      fault(name, " has a key that record ", address_in(e), " does not build");
    } else {
      fault(name, " names record ", address_in(e), ", which is not a live record of file ", file);
    }
  }
}

void survey::one_of_a_kind(int n) {
  const dma address = file_header::one_of_a_kind(n).load(header_.data());
  if (address == 0) return;
  uint8_t head[record_header::bytes];
  const bool readable = record::is_block_address(address) && address + dma{sizeof head} <= mark_ &&
                        record::obxin(db_, address, sizeof head, head);
  const int64_t size = readable ? record_header::size.load(head) : 0;
  if (!readable || size < record_header::bytes || address + size > mark_) {
    return fault("One-of-a-kind record ", n, " at ", address, " lies past the high-water mark ",
                 mark_);
  }
  const int file = record_header::file_number.load(head);
  if (file != one_of_a_kind_file_base + n) {
    return fault("One-of-a-kind record ", n, " has the file number ", file);
  }
  if (!unique_buf(record::rcone(db_, n)))
    return fault("One-of-a-kind record ", n, " can't be read");
  extents_.push_back({address, size + size % 2, text::join("One-of-a-kind record ", n)});
  ++records_;
}

void survey::unfinished_writes() {
  for (const auto& [file, ml_dma] : record::unfinished_writes(db_)) {
    fault("A write of record ", ml_dma, " of file ", file,
          " that a station did not finish is not mended yet");
  }
}

void survey::places() {
  std::ranges::sort(extents_, {}, &extent::start);
  for (size_t i = 0; i < extents_.size(); ++i) {
    const extent& block = extents_[i];
    if (block.end() > mark_) {
      fault(block.what, " ends at ", block.end(), ", past the high-water mark ", mark_);
    }
    if (i > 0 && extents_[i - 1].end() > block.start) {
      fault(extents_[i - 1].what, " overlaps ", block.what);
    }
  }
}

}  // namespace

bool verify(int db) {
  record::header_image header;
  if (!read_header(db, header)) return false;
  survey checked(db, header);
  checked.unfinished_writes();
  checked.free_chains();
  for (int file = 1; file <= record::max_file_number; ++file) checked.file(file);
  for (int n = 0; n < record::one_of_a_kind_count; ++n) checked.one_of_a_kind(n);
  checked.places();

  if (checked.faults() > most_faults_named) {
    complain("And ", checked.faults() - most_faults_named, " more");
  }
  if (checked.faults() != 0) return complain("Faults found: ", checked.faults());
  if (!nothing_was_reported()) return false;
  std::printf("%zu records and %zu index keys are sound.\n", checked.records(), checked.keys());
  return true;
}

}  // namespace dbtool
