// The crop's list of its recommendations, `crop.recommendations`: newest first by the date of
// each (completion, else application), each listed once.
#include "advisory/filing.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "record/records.h"

namespace advisory {
namespace {

namespace rr = recommendation_records;

// The crop read with its lock; `gone` when there is no such crop, `failed` when it is there but
// its lock (or the read under it) was refused.
crop_change read_crop(int db, const work_block& block, dma crop, unique_buf& out) {
  const int file = block.files[crop_file];
  if (!unique_buf(record::rcredf(db, crop, file))) return crop_change::gone;
  out.reset(record::rcredlf(db, crop, file));
  return out ? crop_change::done : crop_change::failed;
}

crop_change write_crop(int db, unique_buf crop) {
  return record::rcwrtd(db, crop.release()) ? crop_change::done : crop_change::failed;
}

// Takes out every entry equal to `filed` from `from` on.
void remove_entries(buf_block* crop, dma filed, int from) {
  for (int at = from; at <= field::fld_count_num(crop, rr::crop::recommendations);) {
    if (field::fld_num(crop, rr::crop::recommendations, at) == filed) {
      field::fld_del_num(crop, rr::crop::recommendations, at);
    } else {
      ++at;
    }
  }
}

}  // namespace

uint16_t list_date_of(buf_block* recommendation) {
  namespace rec = rr::recommendation;
  const auto completed = static_cast<uint16_t>(
      field::fld_num(recommendation, rec::completion_date.field, rec::completion_date.width));
  if (completed) return completed;
  return static_cast<uint16_t>(
      field::fld_num(recommendation, rec::app_date.field, rec::app_date.width));
}

crop_change file_in_crop(int db, const work_block& block, dma crop, dma filed, uint16_t date) {
  unique_buf held;
  if (const crop_change read = read_crop(db, block, crop, held); read != crop_change::done) {
    return read;
  }
  buf_block* const list = held.get();
  const int field = rr::crop::recommendations;
  uint16_t last_date = 0;  // an entry that does not read counts with the date taken last
  bool placed = false;
  for (int at = 1; at <= field::fld_count_num(list, field);) {
    const dma entry = field::fld_num(list, field, at);
    if (entry == filed) {
      field::fld_del_num(list, field, at);
      continue;
    }
    if (const unique_buf other{record::rcredf(db, entry, block.files[advisory_file])}) {
      last_date = list_date_of(other.get());
    }
    if (date >= last_date) {
      field::fld_ins_num(list, field, at, filed);
      remove_entries(list, filed, at + 1);
      placed = true;
      break;
    }
    ++at;
  }
  if (!placed) {
    field::fld_put_num(list, field, field::fld_count_num(list, field) + 1, filed);
  }
  return write_crop(db, std::move(held));
}

crop_change remove_from_crop(int db, const work_block& block, dma crop, dma filed) {
  unique_buf held;
  if (const crop_change read = read_crop(db, block, crop, held); read != crop_change::done) {
    return read;
  }
  remove_entries(held.get(), filed, 1);
  return write_crop(db, std::move(held));
}

crop_change unlink_from_crop(PWS& task, work_block& block) {
  const dma crop = link_at(block, cr);
  if (!crop) return crop_change::done;
  const int db = task.dataset;
  unique_buf held;
  if (const crop_change read = read_crop(db, block, crop, held); read != crop_change::done) {
    return read;
  }
  buf_block* const list = held.get();
  const int field = rr::crop::recommendations;
  for (int at = 1; at <= field::fld_count_num(list, field); ++at) {
    if (field::fld_num(list, field, at) == block.current_address) {
      field::fld_del_num(list, field, at);
      return write_crop(db, std::move(held));
    }
  }
  return crop_change::done;  // not listed: the crop is only let go
}

}  // namespace advisory
