// `allocate_freight`: the freight not yet allocated (FA) spread over the lines by their weight, so
// that each line's amount carries its share and the shares add up to the freight.
#include <vector>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "platform/basecore/muldiv.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "purchasing/lines.h"
#include "purchasing/purchasing.h"
#include "record/records.h"
#include "sales/money.h"

namespace purchasing {
namespace {

namespace recs = purchasing_records;

constexpr int64_t weight_without_item = 20'000;
constexpr std::string_view no_weight = "Freight can't be allocated: the lines have no weight";

int64_t weight_text(buf_block* item, int field) {
  return sales::whole_of(text::text_trim(field::fld_text(item, field, 1))).value_or(0);
}

// The weight of one unit of the item: text 22 plus text 23 in parts of text 24 (22 and 24 count
// 10,000 when 0).
int64_t unit_weight(int db, dma item_link) {
  const unique_buf item(
      item_link ? record::rcredf(db, item_link,
                                 gbl().file_tables[db].of(file_kind::inventory).file_number)
                : nullptr);
  if (!item) return weight_without_item;
  int64_t whole = weight_text(item.get(), recs::inventory::first_weight);
  const int64_t part = weight_text(item.get(), recs::inventory::first_weight + 1);
  int64_t parts = weight_text(item.get(), recs::inventory::first_weight + 2);
  if (whole == 0) whole = one;
  if (parts == 0) parts = one;
  int64_t fraction = 0;
  basecore::int64_muldiv(part, one, parts, fraction);
  return whole + fraction;
}

}  // namespace

void allocate_freight_over_lines(PWS& task, work_block& block) {
  const int db = task.dataset;
  if (text::text_trim(text_at(block, fa, 1)).empty()) return;
  const std::optional<int64_t> freight = whole_at(block, fa, 1);
  if (!freight) return;

  std::vector<int64_t> weights;
  int64_t total = 0;
  const int lines = lines_on_screen(block);
  for (int line = 1; line <= lines && !text::text_trim(text_at(block, qr, line)).empty(); ++line) {
    int64_t received = sales::quantity_of(text_at(block, qr, line), 0).value_or(0);
    if (received == 0) received = one;
    int64_t weight = 0;
    if (!basecore::int64_muldiv(unit_weight(db, link_at(block, in, line)), received, one, weight) ||
        __builtin_add_overflow(total, weight, &total)) {
      error::msg_show(range_flags, out_of_range);
      return;
    }
    weights.push_back(weight);
  }
  if (total == 0) {
    error::msg_show(refusal_flags, no_weight);
    return;
  }

  const uint16_t was_at = task.cur_line;
  int64_t remainder = *freight;
  std::vector<int64_t> shares(weights.size());
  for (size_t n = 0; n < weights.size(); ++n) {
    int64_t ratio = 0;
    basecore::int64_muldiv(weights[n], one, total, ratio);
    basecore::int64_muldiv(*freight, ratio, one, shares[n]);
    remainder -= shares[n];
  }
  if (!shares.empty()) shares.back() += remainder;
  for (size_t n = 0; n < shares.size(); ++n) {
    const int line = static_cast<int>(n + 1);
    put_text(block, ad, whole_text(shares[n]), line);
    put_text(block, am, "", line);
    extend_purchase_line(task, line);
  }
  task.cur_line = was_at;
  put_text(block, fa, "", 1);
  compute_paid_amount(task, db);
}

void allocate_freight() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (block) allocate_freight_over_lines(*task, *block);
}

}  // namespace purchasing
