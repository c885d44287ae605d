// Counts of record writes, by which a read without a lock tells whether another station wrote a
// record's bytes while it read them.
//
// A read takes no lock between stations, and a rewrite that keeps the size goes over the record in
// its place. Nothing in the kernel keeps a read of several pages apart from such a write, so a read
// at that moment can get the first pages of the new version and the rest of the old one: a mixture
// that every check of the record passes. Within one station every transfer is whole (`io_lock`).
//
// So each open counts its writes of records' bytes in its slot of the intents file
// (store/intents.h): the count is odd while such a write is under way. A read notes the counts of
// the other opens before it reads and looks at them again after: it stands only if none was odd
// and none has moved. Otherwise it is made again, and after a few tries under a shared hold on the
// file's index key, which every writer of the file holds exclusively.
#pragma once

#include <array>
#include <cstdint>

#include "common/database.h"
#include "record/store/intents.h"

namespace record {

// For the opening of the intents file: the own count, which a station that died in the middle of a
// write may have left odd, is made even.
void start_write_count(int db);

// Counts one write of a record's bytes (or of its header) for the length of a scope: the write
// lies wholly inside it. The caller holds the file's write lock. False, after a message, when the
// count could not be written: the write must then not be made, as other stations would not know
// of it.
class record_bytes_write {
 public:
  explicit record_bytes_write(int db);
  ~record_bytes_write();
  record_bytes_write(const record_bytes_write&) = delete;
  record_bytes_write& operator=(const record_bytes_write&) = delete;

  explicit operator bool() const { return !refused_; }

 private:
  int db_;
  bool counted_ = false;
  bool refused_ = false;
};

// The counts of the other opens of a database, as they stood when it was made.
class others_writes {
 public:
  explicit others_writes(int db);

  // False when the counts cannot be had: the open keeps no intents file.
  bool known() const { return known_; }

  // True when no other open was writing a record's bytes then, nor has begun one since.
  bool none_since() const;

 private:
  using counts = std::array<uint64_t, stored_intent::slot_count>;
  bool read(counts& into) const;

  int db_;
  intents_file log_;
  bool known_ = false;
  bool quiet_ = false;
  counts seen_;
};

// A shared hold on the byte range of a file's index key, which keeps other stations' writes of the
// file out while it lives. One-of-a-kind records count as file 0. It waits a while for a writer;
// without it (another station keeps the key far longer than a write takes) the read goes on
// unheld, as it did before there were counts.
class file_read_key {
 public:
  file_read_key(int db, int file);
  ~file_read_key();
  file_read_key(const file_read_key&) = delete;
  file_read_key& operator=(const file_read_key&) = delete;

 private:
  int db_;
  uint64_t offset_ = 0;  // of the range held; 0 for none
};

}  // namespace record
