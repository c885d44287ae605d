// An invoice line's stock: out when the invoice is posted, back when it is reversed.
#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "common/task_flags.h"
#include "get/inventory_fields.h"
#include "get/invmod.h"
#include "invoicing/posting.h"
#include "invoicing/screen_values.h"
#include "platform/acctutil/acctutil.h"
#include "platform/journal/transactions.h"
#include "record/library.h"
#include "record/records.h"

namespace invoicing {
namespace {

namespace inv = sales_invoice;
constexpr uint32_t cost_as_given = 0x8;  // a line code letter: the stock takes the given cost
constexpr uint16_t cash_at_sale = 0x80;
constexpr task_flag returning_stock{&PWS::flag_word_7, 0x40000};

// Whether `invmod` refused a record that is there: a gone item is passed over, a refusal fails.
bool refused(int db, int64_t item, int64_t result) {
  if (result != 0) return false;
  const int items = gbl().file_tables[db].of(file_kind::inventory).file_number;
  return unique_buf(record::rcredf(db, item, items)) != nullptr;
}

}  // namespace

int64_t post_item_quantity(int64_t* unit_cost, int64_t* quantity, PWS& task, int64_t* item,
                           int64_t* serial, int64_t* lot, int64_t* location, int line,
                           int64_t* backorder, int64_t* unit_price, bool& ok) {
  const work_block& block = *block_of(task);
  *unit_cost = screen_amount(block, uc, line);
  if ((!quantity || *quantity == 0) && (!backorder || *backorder == 0)) return *unit_cost;
  const bool given = block.refiling ||
                     (acctutil::flags_from_text(screen_text(block, kt, line)) & cost_as_given);
  const flag_scope keep_cost(task, get::keep_given_cost, given || has_flag(task, get::keep_given_cost));
  int64_t moved = quantity ? -*quantity : 0;
  const int64_t result = get::invmod(block.cost_mode, item, serial, lot, location, &moved, nullptr,
                                     backorder, unit_cost, nullptr, unit_price, 0, 0);
  if (refused(task.dataset ? task.dataset : 0, *item, result)) {
    ok = false;
    record::abort_delayed_write();
  }
  return *unit_cost;
}

bool unpost_item_quantity(int line, PWS& task, int64_t* item, int64_t* serial, int64_t* lot,
                          int64_t* location) {
  work_block& block = *block_of(task);
  buf_block* const stored = block.document.loaded_record;
  const std::string shipped = field::fld_text(stored, inv::qty_shipped, line);
  const std::string ordered_text = field::fld_text(stored, inv::qty_ordered, line);
  const bool counted = is_ordinary(shipped) || is_ordinary(ordered_text);
  int64_t quantity = counted ? quantity_of(shipped) : one_quantity;
  const auto status = static_cast<uint16_t>(
      field::fld_num(stored, inv::status.field, inv::status.width));
  int64_t backorder = 0;
  if (status & cash_at_sale) {
    backorder = -std::exchange(quantity, 0);
  } else if (!block.standing_order_mark) {
    const int64_t ordered = counted ? quantity_of(ordered_text) : one_quantity;
    if (ordered > quantity) backorder = -(ordered - quantity);
  }
  int64_t unit_cost = 0;
  const int64_t cost_entry = text::text_to_long(field::fld_text(stored, inv::cost_line, line));
  if (cost_entry != 0 && quantity != 0 && block.document.tx_record) {
    const int64_t cost = basecore::text_to_int64(
        field::fld_text(block.document.tx_record, 1, static_cast<int>(cost_entry)));
    unit_cost = muldiv_rounded(cost, price_unit, quantity);  // none for a quantity of 0
  }
  int64_t unit_price = basecore::text_to_int64(field::fld_text(stored, inv::unit_price, line));
  const flag_scope keep_cost(task, get::keep_given_cost);
  const flag_scope returning(task, returning_stock);
  int64_t moved = quantity;
  const int64_t result = get::invmod(block.cost_mode, item, serial, lot, location, &moved, nullptr,
                                     &backorder, &unit_cost, nullptr, &unit_price, 0, 0);
  if (!refused(task.dataset, *item, result)) return true;
  record::abort_delayed_write();
  return false;
}

}  // namespace invoicing
