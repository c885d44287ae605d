// The work that the benchmark gives both stores: a file of names with three indexes, on the name,
// on a link to another record, and on the words of a note.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct name_row {
  std::string name;  // upper case, without blanks, at most 30 characters
  int64_t link;
  std::string note;  // distinct upper-case words
};

// Each call is one operation that other stations could see. Faults throw.
class name_store {
 public:
  virtual ~name_store() = default;

  virtual int64_t insert(const name_row& row) = 0;  // returns the record's id
  virtual void set_link(int64_t id, int64_t link) = 0;

  // These read the whole record of each name they find, and return how many that were.
  virtual size_t look_up(const std::string& name) = 0;
  virtual size_t scan(const std::string& prefix) = 0;
};

std::unique_ptr<name_store> make_engine_store(const std::string& path, bool page_cache);
std::unique_ptr<name_store> make_sqlite_store(const std::string& path);
