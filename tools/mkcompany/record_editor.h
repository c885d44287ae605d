#pragma once

#include <stdexcept>
#include <string_view>

#include "platform/field/field.h"
#include "record/dictionary.h"
#include "record/records.h"

namespace mkcompany {

// The engine has said what went wrong by the time this is thrown.
struct failure : std::runtime_error {
  failure() : runtime_error("The company could not be made.") {}
};

inline void require(bool done) {
  if (!done) throw failure();
}

// Fills in a record and writes it, in one chain of calls.
class record_editor {
 public:
  record_editor(int db, buf_block* buffer) : db_(db), buffer_(buffer) { require(buffer); }

  static record_editor create(int db, std::string_view file_name) {
    const int file = record::dadfil(db, file_name);
    require(file != 0);
    return {db, record::rcalc(db, file)};
  }
  static record_editor change(int db, dma address) { return {db, record::rcredl(db, address)}; }

  record_editor& text(int field, std::string_view value, int occurrence = 1) {
    require(field::fld_put(buffer(), field, occurrence, value));
    return *this;
  }
  // An amount or a quantity, as the decimal text of its scaled value.
  record_editor& amount(int field, int64_t value, int occurrence = 1) {
    return text(field, std::to_string(value), occurrence);
  }
  record_editor& link(int field, dma address, int occurrence = 1) {
    require(field::fld_put_num(buffer(), field, occurrence, address));
    return *this;
  }
  record_editor& header(int field, int width, int64_t value) { return link(field, value, width); }

  dma write() {
    const dma address = record::rcwrt(db_, buffer());
    require(address != 0);
    return address;
  }

  buf_block* buffer() const { return buffer_.get(); }

 private:
  int db_;
  unique_buf buffer_;
};

}  // namespace mkcompany
