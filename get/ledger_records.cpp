#include "get/ledger_records.h"

#include "platform/field/field.h"
#include "record/records.h"

namespace get {

uint32_t gl_flags_of(buf_block* account) {
  return static_cast<uint32_t>(field::fld_num(account, gl_field::flags, gl_field::flags_width));
}

buf_block* read_in_file(int db, dma address, int file_number) {
  if (address == 0 || file_number == 0) return nullptr;
  unique_buf found(record::rcred(db, address));
  if (!found || file_number_of(found.get()) != file_number) return nullptr;
  return found.release();
}

uint16_t job_flags_of(buf_block* job) {
  return static_cast<uint16_t>(field::fld_num(job, job_field::flags, job_field::flags_width));
}

}  // namespace get
