/*
 * Follows links from record to record and compares the file number of what was read with the
 * expected one before handing it out. Records of the screen's own files are checked against the
 * work block's slots, name records against the file table of the database. The caller owns each
 * record returned, and a null at one step ends a chain such as crop, grower, name with an empty
 * text.
 */
#include "advisory/records.h"

#include "common/file_tables.h"
#include "common/gbl.h"
#include "common/record_layout.h"
#include "platform/field/field.h"
#include "record/records.h"

namespace advisory {

namespace rr = recommendation_records;

uint32_t header_of(buf_block* record, rr::header_value value) {
  return static_cast<uint32_t>(field::fld_num(record, value.field, value.width));
}

unique_buf read_linked(int db, const work_block& block, file_slot file, dma link) {
  // A slot of 0 holds no file number to compare with, so nothing is read through it.
  if (!link || !block.files[file]) return nullptr;
  // Read without the engine's file check, which tells a record of another file as a fault at
  // every attempt: such a link is only none here.
  unique_buf found(record::rcred(db, link));
  if (found && file_number_of(found.get()) != block.files[file]) found.reset();
  return found;
}

unique_buf read_name(int db, dma link) {
  if (!link || db < 0 || static_cast<size_t>(db) >= gbl().file_tables.size()) return nullptr;
  const int file = gbl().file_tables[db].of(file_kind::name).file_number;
  if (!file) return nullptr;
  unique_buf found(record::rcred(db, link));
  if (found && file_number_of(found.get()) != file) found.reset();
  return found;
}

std::string name_of(int db, dma link) {
  const unique_buf name = read_name(db, link);
  // The cut leaves room for a terminator in a buffer of `name_size`.
  return name ? field::fld_text(name.get(), rr::name::name, 1).substr(0, name_limit)
              : std::string();
}

std::string grower_name_of_crop(int db, const work_block& block, dma crop) {
  const unique_buf crop_record = read_linked(db, block, crop_file, crop);
  if (!crop_record) return {};
  const unique_buf grower = read_linked(
      db, block, grower_file, field::fld_num(crop_record.get(), rr::crop::grower_link, 1));
  if (!grower) return {};
  return name_of(db, field::fld_num(grower.get(), rr::grower::name_link, 1));
}

}  // namespace advisory
