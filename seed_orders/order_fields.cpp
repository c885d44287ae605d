/*
 * Writes what stands in the screen's prompts into the fields of an order record, in three separate
 * steps for the mapped texts, the dates with origins and status, and the account. All of them read
 * through the same source, a snapshot or the live screen, and change nothing but the order buffer;
 * saving it is left to the caller.
 */
#include "seed_orders/order_fields.h"

#include <algorithm>

#include "common/seed_order_records.h"
#include "platform/_glnzb/origin_text.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "seed_orders/link_lists.h"

namespace seed_orders {
namespace {

// Works on the order's own field after the texts were copied in, and replaces only exact matches
// of the picture; a '.' stays as it is.
void store_pls_marks(buf_block* order) {
  const int lines = field::fld_count(order, seed_order::pls_mark);
  for (int line = 1; line <= lines; ++line) {
    if (field::fld_text(order, seed_order::pls_mark, line) == pls_picture) {
      field::fld_put(order, seed_order::pls_mark, line, pls_stored);
    }
  }
}

}  // namespace

void store_mapped(const work_block& block, buf_block* order, buf_block* source) {
  for (size_t i = 0; i < block.map_count; ++i) {
    const uint16_t prompt = block.map_prompts[i];
    if (!prompt) continue;
    const std::string text = field::fld_text(source_of(source), prompt, 0);
    if (text.empty()) continue;
    // WVL comes after WV in the map: its text replaces WV's.
    field::fld_put(order, block.map_fields[i], 0, text);
    if (block.map_fields[i] == seed_order::pls_mark) store_pls_marks(order);
  }
}

void store_dates_and_lines(const work_block& block, buf_block* order, buf_block* source) {
  const std::pair<slot, int> dates[] = {{od, seed_order::order_date},
                                        {sd, seed_order::sd_date},
                                        {dd, seed_order::dd_date},
                                        {ddt, seed_order::ddt_date}};
  for (const auto& [s, value] : dates) {
    if (const uint16_t day = text::text_to_date(source_text(block, source, s))) {
      field::fld_put_num(order, value, seed_order::header_width, day);
    }
  }
  // The longer of the two lists decides, so a line with just one half is stored too: 2 lines of PA
  // and 3 of LOC give 3 origins.
  const int lines = std::max(
      prompt_of(block, pa) ? field::fld_count(source_of(source), prompt_of(block, pa)) : 0,
      prompt_of(block, loc) ? field::fld_count(source_of(source), prompt_of(block, loc)) : 0);
  for (int line = 1; line <= lines; ++line) {
    field::fld_put(order, seed_order::origin, line,
                   glnzb::describe_element(source_text(block, source, pa, line),
                                           source_text(block, source, loc, line)));
  }
  // Written without a test for empty, so clearing FL also clears the stored letters.
  field::fld_put(order, seed_order::status, 1, source_text(block, source, fl));
}

void store_account(const work_block& block, buf_block* order, buf_block* source) {
  dma links[seed_order::account_links] = {};
  const uint16_t first = prompt_of(block, ag);
  // The links stand in consecutive prompts from AG on; without that prompt all stay zero and
  // nothing is written.
  for (int k = 0; first && k < seed_order::account_links; ++k) {
    links[k] = field::fld_num(source_of(source), first + k, 1);
  }
  if (!links[0]) return;
  if (!links[1]) links[1] = block.order_profit_centre;
  field::fld_put_num(order, seed_order::account, 1, links[0]);
  // The last link is the job and is kept out of this chain, so a gap among the levels does not
  // lose it. With links 7, 0, 0 and profit centre 3, entries 1 and 2 become 7 and 3, and the chain
  // stops.
  for (int k = 1; k + 1 < seed_order::account_links && links[k]; ++k) {
    field::fld_put_num(order, seed_order::account, k + 1, links[k]);
  }
  const int job = seed_order::account_links - 1;
  if (links[job]) field::fld_put_num(order, seed_order::account, job + 1, links[job]);
}

}  // namespace seed_orders
