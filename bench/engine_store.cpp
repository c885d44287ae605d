/*
 * Keeps names, notes and links in one file of the record engine, behind the name_store interface.
 * The constructor creates and opens the database and defines the file; the handle and index it
 * obtains serve the other methods until the destructor closes the database. Writes fill a buffer
 * and hand it to rcwrtd, while look_up and scan find addresses through the name index and read the
 * record at each. An id given out by insert is the record's address, which set_link takes back.
 */
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "bench/name_store.h"
#include "common/gbl.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "record/cache_writer.h"
#include "record/database_files.h"
#include "record/indexes.h"
#include "record/records.h"

namespace {

void require(bool done) {
  if (!done) throw std::runtime_error("the engine refused an operation");
}

// The text must fit in the key, because the copy has no bound of its own; the bytes after it stay
// zero.
index_key key_of(const std::string& text) {
  index_key key{};
  std::ranges::copy(text, key.begin());
  return key;
}

class engine_store final : public name_store {
 public:
  engine_store(const std::string& path, bool page_cache) {
    // Set up before the database exists and, as a member, destroyed after the destructor body has
    // closed it.
    if (page_cache) cache_.emplace(path + ".journal");
    require(record::create_database(path));
    db_ = dbselect::open_database(path);
    const std::string indexes[] = {"Name;0;1,8,30,U", "Link;0;1,11,8", "Words;0;2,8,12,UK"};
    file_ = dbselect::define_file(db_, "NAME", 0, indexes);
    require(file_ != 0);
    by_name_ = gbl().file_tables[db_].of(file_kind::name).index(1);
  }
  ~engine_store() override { record::obxclose(db_); }

  int64_t insert(const name_row& row) override {
    buf_block* const buffer = record::rcalc(db_, file_);
    field::fld_put(buffer, 1, 1, row.name);
    field::fld_put(buffer, 2, 1, row.note);
    field::fld_put_num(buffer, 1, 1, row.link);
    const dma address = record::rcwrtd(db_, buffer);
    require(address != 0);
    return address;
  }

  void set_link(int64_t id, int64_t link) override {
    buf_block* const buffer = record::rcredl(db_, id);
    require(field::fld_put_num(buffer, 1, 1, link) && record::rcwrtd(db_, buffer) != 0);
  }

  size_t look_up(const std::string& name) override {
    index_key key = key_of(name);
    const dma address = record::ixexac(db_, by_name_, key);
    return address != 0 ? read(address) : 0;
  }

  size_t scan(const std::string& prefix) override {
    size_t count = 0;
    index_key key = key_of(prefix);
    // The calls leave the key they reach in `key`, so the prefix test ends the walk at the first
    // name outside the prefix. An empty prefix matches every name.
    for (dma address = record::ixbest(db_, by_name_, key);
         address != 0 && std::equal(prefix.begin(), prefix.end(), key.begin());
         address = record::ixstep(db_, by_name_, key, 1)) {
      count += read(address);
    }
    return count;
  }

 private:
  size_t read(dma address) const {
    const unique_buf buffer(record::rcredf(db_, address, file_));
    // A record that was found still counts as 0 when its link is 0.
    return field::fld_text_end(buffer.get(), 2, 1) && field::fld_num(buffer.get(), 1, 1) != 0;
  }

  std::optional<record::cache_writer> cache_;
  int db_ = 0;
  int file_ = 0;
  index_handle by_name_ = nullptr;
};

}  // namespace

std::unique_ptr<name_store> make_engine_store(const std::string& path, bool page_cache) {
  return std::make_unique<engine_store>(path, page_cache);
}
