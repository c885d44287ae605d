// `dbtool verify`: every check that can be made of a file from outside. It goes on after a fault,
// so that each one is named, and tells how many there were.
//
// What is checked:
// - the header: the file reaches the high-water mark, and the dictionary's descriptors are its own;
// - the free chains, and the place of each free block;
// - each file's chain of entries, that every entry leads to a sound record of its file with the
//   size it gives, and the live count in the header;
// - each index: its tree, and its keys against the keys that the file's records build, both ways;
// - the one-of-a-kind records: their place, size, file number and back-pointer;
// - that no station that died left a write unfinished, which the next writer would mend;
// - that every block that a chain, an index or the header reaches lies below the mark, and that no
//   two of them overlap.
//
// It holds one record at a time, with the keys it builds. What must be compared across a file (the
// keys, the elements, the live records, the blocks) is sorted in `spill_sort`s of a few megabytes
// each, which spill to temporary files; so a file of any size is checked in bounded memory, and in
// time that grows with its size times the logarithm of it.
#include <array>
#include <cstdio>

#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/string/text.h"
#include "record/database_files.h"
#include "record/dictionary.h"
#include "record/locks.h"
#include "record/multi_list.h"
#include "record/records.h"
#include "record/space.h"
#include "tools/dbtool/block_places.h"
#include "tools/dbtool/commands.h"
#include "tools/dbtool/fault_list.h"
#include "tools/dbtool/key_comparison.h"

namespace dbtool {
namespace {

namespace definition = record::definition;
namespace file_header = record::file_header;
namespace free_block = record::free_block;
namespace mle = record::mle;

// The definition of a file that `locate_file` would find: of the lowest variant, and of those the
// one first in the index, which has the lowest address.
struct definition_found {
  int variant = 0;
  dma ml_dma = 0;
};

class survey {
 public:
  survey(int db, const record::header_image& header)
      : db_(db), header_(header), mark_(file_header::high_water.load(header.data())) {}

  void dictionary_descriptors();
  void free_chains();
  void file(int file);
  void one_of_a_kind(int n);
  void unfinished_writes();
  void places() { places_.check(mark_, faults_); }

  size_t faults() const { return faults_.count(); }
  size_t records() const { return records_; }
  size_t keys() const { return keys_; }

 private:
  bool chain(int file, key_comparison& keys, int64_t& entries);
  unique_buf record_of(int file, dma ml_dma, const record::mle_image& entry);
  void check_body(buf_block* record, const std::string& name);
  void note_definition(buf_block* record);
  std::vector<unique_buf> indexes_of(int file);

  int db_;
  const record::header_image& header_;
  dma mark_;
  fault_list faults_;
  block_places places_;
  std::array<definition_found, record::max_file_number + 1> definitions_{};
  size_t records_ = 0, keys_ = 0;
};

void survey::dictionary_descriptors() {
  for (int number : {1, 2}) {
    if (!record::is_dictionary_descriptor(&header_[file_header::dictionary_index(number)],
                                          number)) {
      faults_.add(index_name(dictionary_file, number), " has a damaged descriptor");
    }
  }
}

void survey::free_chains() {
  if (!record::test_freechains(db_)) return faults_.add("A free chain is damaged");
  for (int chain = 0; chain < record::free_chain_count; ++chain) {
    for (dma block = file_header::free_chain(chain).load(header_.data()); block != 0;) {
      record::free_block_image head;
      if (!record::obxin(db_, block, head.size(), head.data())) break;
      places_.add(block, free_block::size.load(head.data()), {block_owner::kind::free_block});
      block = free_block::next.load(head.data());
    }
  }
}

// A record's terminator and header, which a read mends in its buffer; so is this one.
void survey::check_body(buf_block* record, const std::string& name) {
  uint8_t* const bytes = record->record();
  const int32_t size = size_of(record);
  if (std::exchange(bytes[size - 1], '\0') != '\0') faults_.add(name, " does not end in a NUL");
  const int32_t header_length = record_header::length.load(bytes);
  const int32_t second_offset = record_header::second_offset.load(bytes);
  if (header_length < record_header::bytes || header_length > size || second_offset < 0 ||
      second_offset > size) {
    faults_.add(name, " has a damaged header");
    record_header::length.store(bytes, record_header::bytes);
    record_header::second_offset.store(bytes, 0);
  }
}

// The record that a chained entry leads to, as it is stored; null when it is no live record of
// the file. Each fault is named, and the block is noted wherever a record's size can be read.
unique_buf survey::record_of(int file, dma ml_dma, const record::mle_image& entry) {
  const dma at = mle::data.load(entry.data());
  const std::string entry_name = text::join("Entry ", ml_dma, " of file ", file);
  const std::string name = text::join("Record ", ml_dma, " of file ", file, " at ", at);
  if (at == 0) {
    faults_.add(entry_name, " leads to no record");
    return nullptr;
  }
  if (!record::is_block_address(at) || at + dma{record_header::bytes} > mark_) {
    faults_.add(entry_name, " leads to ", at, ", where no record can lie");
    return nullptr;
  }
  unique_buf record(record::peek_record(db_, at));
  if (!record) {
    uint8_t head[record_header::bytes];
    const bool readable = record::obxin(db_, at, sizeof head, head);
    const int32_t size = readable ? record_header::size.load(head) : 0;
    if (size == free_block::free_marker) {
      faults_.add(entry_name, " leads to a free block at ", at);
    } else if (readable && !is_record_size(size)) {
      faults_.add(name, " has an invalid size");
    } else {
      faults_.add(name, " can't be read");
    }
    return nullptr;
  }
  const int32_t size = size_of(record.get());
  if (at + size > mark_) {
    faults_.add(name, " ends at ", at + size, ", past the high-water mark ", mark_);
    return nullptr;
  }
  places_.add(at, size + size % 2,
              {block_owner::kind::record, static_cast<uint16_t>(file), 0, ml_dma});
  if (const int32_t given = mle::size.load(entry.data()); given != size) {
    faults_.add(entry_name, " gives its record the size ", given, ", but the record at ", at,
                " has ", size, " bytes");
  }
  if (ml_dma_of(record.get()) != ml_dma) {
    faults_.add(name, " points back to ", ml_dma_of(record.get()));
    return nullptr;
  }
  if (file_number_of(record.get()) != file) {
    faults_.add(name, " belongs to file ", file_number_of(record.get()));
    return nullptr;
  }
  check_body(record.get(), name);
  return record;
}

void survey::note_definition(buf_block* record) {
  if (field::fld_num(record, definition::kind_value, sizeof(uint16_t)) != definition::file_kind) {
    return;
  }
  const auto variant = field::fld_num(record, definition::variant_value, sizeof(uint16_t));
  const auto number = field::fld_num(record, definition::number_value, sizeof(uint16_t));
  if (variant > 1 || !record::has_chain(number) || number == dictionary_file) return;
  definition_found& found = definitions_[number];
  const dma ml_dma = ml_dma_of(record);
  if (found.ml_dma == 0 || variant < found.variant ||
      (variant == found.variant && ml_dma < found.ml_dma)) {
    found = {static_cast<int>(variant), ml_dma};
  }
}

// Walks the chain of entries; false when it is broken, so that its count means nothing. An entry
// must point back at the one before it, so the walk cannot run in a circle.
bool survey::chain(int file, key_comparison& keys, int64_t& entries) {
  dma previous = file_header::chain_head(file).offset;
  for (dma ml_dma = record::mlfirst(db_, file); ml_dma != 0;) {
    record::mle_image entry;
    if (!record::is_block_address(ml_dma) || ml_dma + dma{mle::bytes} > mark_ ||
        !record::obxin(db_, ml_dma, entry.size(), entry.data()) ||
        mle::previous.load(entry.data()) != previous) {
      faults_.add("The chain of file ", file, " is broken at ", ml_dma);
      return false;
    }
    ++entries;
    places_.add(ml_dma, mle::bytes,
                {block_owner::kind::entry, static_cast<uint16_t>(file), 0, ml_dma});
    if (const unique_buf record = record_of(file, ml_dma, entry)) {
      ++records_;
      keys.add(record.get(), faults_);
      if (file == dictionary_file) note_definition(record.get());
    }
    previous = std::exchange(ml_dma, mle::next.load(entry.data()));
  }
  return true;
}

// The dictionary's own two from the header; a file's from its definition, which the walk of the
// dictionary's chain has found.
std::vector<unique_buf> survey::indexes_of(int file) {
  if (file == dictionary_file) return open_indexes(db_, file);
  std::vector<unique_buf> handles;
  const dma address = definitions_[file].ml_dma;
  const unique_buf defined(address != 0 ? record::rcredf(db_, address, dictionary_file) : nullptr);
  if (!defined) return handles;
  for (int number = 1; number <= indexes::index_count(defined.get()); ++number) {
    unique_buf handle(indexes::index_open_n(db_, defined.get(), number));
    if (!handle) {
      faults_.add(index_name(file, number), " can't be opened");
      break;
    }
    handles.push_back(std::move(handle));
  }
  return handles;
}

// Holding the file's index key keeps working stations from changing it half way.
void survey::file(int file) {
  if (record::rcdlok(db_, record::lock_key::file_indexes(file)) <= 0) {
    return faults_.add("File ", file, " could not be locked");
  }
  key_comparison keys(db_, file, indexes_of(file));
  int64_t entries = 0;
  const bool whole = chain(file, keys, entries);
  uint8_t count[sizeof(int64_t)];
  const auto counted = file_header::record_count(file);
  if (whole && record::obxin(db_, counted.offset, sizeof count, count) &&
      load_le<int64_t>(count) != entries) {
    faults_.add("File ", file, " counts ", load_le<int64_t>(count), " records, but its chain has ",
                entries);
  }
  keys.compare(mark_, faults_, places_);
  keys_ += keys.elements();
  record::rcdunlok(db_, record::lock_key::file_indexes(file));
}

void survey::one_of_a_kind(int n) {
  const dma address = file_header::one_of_a_kind(n).load(header_.data());
  if (address == 0) return;
  const std::string name = text::join("One-of-a-kind record ", n);
  uint8_t head[record_header::bytes];
  const bool readable = record::is_block_address(address) && address + dma{sizeof head} <= mark_ &&
                        record::obxin(db_, address, sizeof head, head);
  const int64_t size = readable ? record_header::size.load(head) : 0;
  if (readable && !is_record_size(size)) {
    return faults_.add(name, " at ", address, " has an invalid size, ", size);
  }
  if (!readable || address + size > mark_) {
    return faults_.add(name, " at ", address, " lies past the high-water mark ", mark_);
  }
  const int file = record_header::file_number.load(head);
  if (file != one_of_a_kind_file_base + n) {
    return faults_.add(name, " has the file number ", file);
  }
  if (const dma back = record_header::ml_dma.load(head); back != dma{n}) {
    return faults_.add(name, " at ", address, " points back to ", back);
  }
  const unique_buf record(record::peek_record(db_, address));
  if (!record) return faults_.add(name, " can't be read");
  check_body(record.get(), name);
  places_.add(address, size + size % 2,
              {block_owner::kind::one_of_a_kind, static_cast<uint16_t>(n)});
  ++records_;
}

void survey::unfinished_writes() {
  for (const auto& [file, ml_dma] : record::unfinished_writes(db_)) {
    faults_.add("A write of record ", ml_dma, " of file ", file,
                " that a station did not finish is not mended yet");
  }
}

}  // namespace

bool verify(int db) {
  // Every read is a `pread`: through a mapping, the pages of the whole file would count as the
  // tool's own memory.
  record::use_mappings(false);
  record::header_image header;
  if (!read_header(db, header)) return false;
  survey checked(db, header);
  checked.unfinished_writes();
  checked.dictionary_descriptors();
  checked.free_chains();
  // The dictionary comes first: its chain gives the definitions of the other files.
  for (int file = 1; file <= record::max_file_number; ++file) checked.file(file);
  for (int n = 0; n < record::one_of_a_kind_count; ++n) checked.one_of_a_kind(n);
  checked.places();

  if (checked.faults() > fault_list::most_named) {
    complain("And ", checked.faults() - fault_list::most_named, " more");
  }
  if (checked.faults() != 0) return complain("Faults found: ", checked.faults());
  if (!nothing_was_reported()) return false;
  std::printf("%zu records and %zu index keys are sound.\n", checked.records(), checked.keys());
  return true;
}

}  // namespace dbtool
