/*
 * Copies the account links held by the screen's prompts into number fields of a stored record. A
 * prompt group is read by offset: 0 is the main account, 1 to 4 the centres and 5 the job. Links
 * of 0 are not written, so what the record held there stays.
 */
#include "sales/order_accounts.h"

#include "common/sales_order_record.h"
#include "platform/field/field.h"

namespace sales {
namespace {

namespace so = sales_order;

constexpr int centre_levels = 4;  // the prompts after the main account
constexpr int job_offset = 5;

int64_t link_at(uint16_t prompt, int line, int offset) {
  return field::fld_num(0, prompt + offset, line);
}

}  // namespace

void store_line_account(buf_block* record, int line, uint16_t ac) {
  if (!ac) return;
  if (const int64_t account = link_at(ac, line, 0)) {
    field::fld_put_num(record, so::line_accounts, 2 * line - 1, account);
    if (const int64_t first = link_at(ac, line, 1)) {
      field::fld_put_num(record, so::line_accounts, 2 * line, first);
      for (int level = 2; level <= centre_levels; ++level) {
        const int64_t value = link_at(ac, line, level);
        // A gap ends the chain: a centre 4 after an empty centre 3 is not stored.
        if (!value) break;
        field::fld_put_num(record, so::first_line_level + level - 2, line, value);
      }
    }
  }
  // The job does not depend on the main account and is stored even without one.
  if (const int64_t job = link_at(ac, line, job_offset)) {
    field::fld_put_num(record, so::line_job, line, job);
  }
}

void store_receivable(buf_block* record, uint16_t ta) {
  if (!ta) return;
  if (const int64_t receivable = link_at(ta, 1, 0)) {
    field::fld_put_num(record, so::account, 1, receivable);
    for (int level = 1; level <= centre_levels; ++level) {
      const int64_t value = link_at(ta, 1, level);
      if (!value) break;
      field::fld_put_num(record, so::account, 1 + level, value);
    }
  }
  if (const int64_t job = link_at(ta, 1, job_offset)) field::fld_put_num(record, so::account, 6, job);
}

}  // namespace sales
